/*
 * Converts rectangles between renderer pixels and fractions of the renderer's size. The size comes
 * from the scene host at each call, except in the toPixelRect overload that takes it as an
 * argument.
 */
#include "scene/graphic/ScreenRect.h"

#include "scene/SceneHost.h"

namespace tz2 {
namespace {

// The renderer's size in whole pixels; 0 without a renderer.
float wholeWidth() { return static_cast<float>(getSceneHost().getRendererWidth()); }

float wholeHeight() { return static_cast<float>(getSceneHost().getRendererHeight()); }

} // namespace

RectFloat toRelativeRect(const RectInt& pixels)
{
    // The division is done in floats to keep the fraction: left 200 at width 800 gives 0.25. Both
    // sizes must be non-zero.
    const float width = wholeWidth();
    const float height = wholeHeight();
    return RectFloat(static_cast<float>(pixels.left) / width, static_cast<float>(pixels.top) / height,
                     static_cast<float>(pixels.right) / width, static_cast<float>(pixels.bottom) / height);
}

TargetSize rendererTargetSize()
{
    const SceneHost& host = getSceneHost();
    return TargetSize{host.getRendererWidth(), host.getRendererHeight()};
}

RectInt toPixelRect(const RectFloat& relative) { return toPixelRect(relative, rendererTargetSize()); }

RectInt toPixelRect(const RectFloat& relative, const TargetSize& target)
{
    const float width = static_cast<float>(target.width);
    const float height = static_cast<float>(target.height);
    // The casts drop the fraction: at width 800, 0.333 gives 266.4 and so 266, while -0.001 gives
    // -0.8 and so 0.
    return RectInt(static_cast<int>(width * relative.left), static_cast<int>(height * relative.top),
                   static_cast<int>(width * relative.right), static_cast<int>(height * relative.bottom));
}

} // namespace tz2
