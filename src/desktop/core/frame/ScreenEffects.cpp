// The zoom-rectangle, coverage, tint and clear-colour parameters of the frame's screen effects.
#include "desktop/core/frame/ScreenEffects.h"

#include <algorithm>

// Computes effect parameters with stateless functions; rectangles travel as left, top, right,
// bottom in x, y, z, w. The coverage from sceneCoverage has the form worldTint expects, which
// fades from white to the disabled colour as the shorter covered side shrinks.
tz2::Vector4Float wholeScreenRect() { return tz2::Vector4Float(0.0f, 0.0f, 1.0f, 1.0f); }

ZoomRectParams zoomRectParams(bool zoomRectActive, int direction, const float zoomRect[4])
{
    const tz2::Vector4Float rect(zoomRect[0], zoomRect[1], zoomRect[2], zoomRect[3]);
    ZoomRectParams params;
    // At most one of the two gets the rectangle; the other keeps the whole screen.
    params.zoomIn = zoomRectActive && direction == 0 ? rect : wholeScreenRect();
    params.zoomOut = zoomRectActive && direction == 2 ? rect : wholeScreenRect();
    return params;
}

tz2::Vector4Float opaqueColorParam(const tz2::ColorRGBAUChar& color)
{
    return tz2::Vector4Float(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f);
}

tz2::ColorRGBAFloat clearColor(const tz2::ColorRGBAUChar& color)
{
    return tz2::ColorRGBAFloat(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

tz2::Vector4Float sceneCoverage(const tz2::RectFloat& bounds, const CameraView& view)
{
    tz2::Vector4Float coverage = wholeScreenRect();
    // The view spans 1 / zoom, so zoom must not be zero. With zoom 0.5, offset -0.5 and bounds 0
    // to 1, the view ends at 1.5 and the coverage runs from 0.25 to 0.75.
    const float viewRight = view.offsetX + 1.0f / view.zoomX;
    const float viewBottom = view.offsetY + 1.0f / view.zoomY;
    if (view.offsetX < bounds.left) coverage.x = (bounds.left - view.offsetX) * view.zoomX;
    if (view.offsetY < bounds.top) coverage.y = (bounds.top - view.offsetY) * view.zoomY;
    if (bounds.right < viewRight) coverage.z = 1.0f - (viewRight - bounds.right) * view.zoomX;
    if (bounds.bottom < viewBottom) coverage.w = 1.0f - (viewBottom - bounds.bottom) * view.zoomY;
    return coverage;
}

tz2::Vector4Float worldTint(const tz2::Vector4Float& coverage, const tz2::ColorRGBAUChar& disabled)
{
    tz2::Vector4Float tint(1.0f, 1.0f, 1.0f, 1.0f);
    const float side = std::min(coverage.z - coverage.x, coverage.w - coverage.y);
    if (side >= 0.4f) return tint;
    // 6.6666665 = 1 / (0.4 - 0.25): fully tinted at a quarter of the view.
    const float blend = (0.4f - side) * 6.6666665f;
    const tz2::Vector4Float target = opaqueColorParam(disabled);
    if (blend <= 1.0f) {
        tint.x = 1.0f + (target.x - 1.0f) * blend;
        tint.y = 1.0f + (target.y - 1.0f) * blend;
        tint.z = 1.0f + (target.z - 1.0f) * blend;
    } else {
        tint.x = target.x;
        tint.y = target.y;
        tint.z = target.z;
    }
    return tint;
}
