// The arithmetic of the pointer's drags: motion filter, pan clamp, depth scaling, picture resize, middle-drag start.
#include "desktop/interaction/DragGeometry.h"

#include "desktop/base/CameraView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Compares with the last accepted pixel only, so moving from A to B and back to A passes each
// time, while a repeated A is dropped.
bool MotionFilter::accept(const tz2::Vector2Int& pixel)
{
    if (pixel.x == last.x && pixel.y == last.y) return false;
    last = pixel;
    return true;
}

// One zoom unit divides the screen into scene units: offset 10, zoom 2 and position 0.5 give
// 10.25. Neither zoom may be zero.
tz2::Vector2Float screenToScene(const CameraView& view, const tz2::Vector2Float& normalized)
{
    return tz2::Vector2Float(view.offsetX + normalized.x / view.zoomX, view.offsetY + normalized.y / view.zoomY);
}

tz2::Vector2Float sceneToScreen(const CameraView& view, const tz2::Vector2Float& scene)
{
    return tz2::Vector2Float((scene.x - view.offsetX) * view.zoomX, (scene.y - view.offsetY) * view.zoomY);
}

tz2::Vector2Float pixelToNormalized(const tz2::Vector2Int& pixel, int width, int height)
{
    // Dividing by width - 1 puts the last pixel at 1: pixel 50 of 101 gives 0.5. A side of one
    // pixel or less gives 0 instead of a division by zero.
    return tz2::Vector2Float(width > 1 ? float(pixel.x) / float(width - 1) : 0.0f,
                             height > 1 ? float(pixel.y) / float(height - 1) : 0.0f);
}

bool isAtLeftEdge(float x, float band) { return x <= band; }
// The band's border counts, and so do positions beyond the client area.
bool isAtRightEdge(float x, float band) { return 1.0f - x <= band; }

void clampViewToBounds(CameraView& view, const tz2::RectFloat& bounds)
{
    // The view is 1 / zoom wide. With zoom 2 and a left bound of 0, offset -0.8 ends at -0.3 and
    // is moved to -0.5, so the two just touch.
    if (view.offsetX + 1.0f / view.zoomX < bounds.left) view.offsetX = bounds.left - 1.0f / view.zoomX;
    if (view.offsetX > bounds.right) view.offsetX = bounds.right;
    if (view.offsetY + 1.0f / view.zoomY < bounds.top) view.offsetY = bounds.top - 1.0f / view.zoomY;
    if (view.offsetY > bounds.bottom) view.offsetY = bounds.bottom;
}

// A step of 0.1 gives 1.31; a step of -0.5 would give -0.55 and is raised to the minimum.
float depthScaleFactor(float pointerStepY) { return std::max(1.0f + pointerStepY * 3.1f, kMinimumDepthScale); }

float zoomStepOverIcon(float step, float iconScreenSize)
{
    // The clamp prevents a division by zero and bounds the factor: size 1 gives 1, and size 0.005
    // gives 1 + 3 x 199 / 199 = 4.
    const float s = std::min(std::max(iconScreenSize, 0.005f), 1.0f);
    return step * (1.0f + 3.0f * (1.0f / s - 1.0f) / 199.0f);
}

namespace {

// Fixed 10, press 2 and pointer 6 give 4 / 8 = 0.5. The signs cancel for a handle on either side;
// pointer 12 gives a negative ratio, raised to the minimum.
float resizeFactor(float fixed, float press, float pointer)
{
    const float span = fixed - press;
    if (span == 0.0f) return 1.0f;
    return std::max((fixed - pointer) / span, kMinimumResizeFactor);
}

} // namespace

PictureResizeStep resizePicture(const PictureResize& resize, const tz2::Vector2Float& pointer,
                                const tz2::Vector2Float& ownPosition)
{
    const tz2::Vector2Float& fixed = resize.fixedCorner;
    const tz2::Vector2Float& dragged = resize.draggedCorner;
    const float fx = resizeFactor(fixed.x, resize.pressPoint.x, pointer.x);
    const float fy = resizeFactor(fixed.y, resize.pressPoint.y, pointer.y);
    PictureResizeStep step;
    // Scales from the start scale, not the current one, so successive moves of one drag do not
    // compound.
    step.scale = tz2::Vector2Float(resize.startScale.x * fx, resize.startScale.y * fy);
    // A left (top) handle moves the picture's left (top) edge; a right
    // (bottom) one leaves it where it is.
    const bool leftHandle = dragged.x < fixed.x;
    const bool topHandle = dragged.y < fixed.y;
    // Fixed 10, dragged 2 and factor 0.5 put the left edge at 6: its distance to the fixed corner
    // halves from 8 to 4.
    step.position.x = leftHandle ? fixed.x + (dragged.x - fixed.x) * fx : ownPosition.x;
    step.position.y = topHandle ? fixed.y + (dragged.y - fixed.y) * fy : ownPosition.y;
    return step;
}

int middleModeKindToStart(const tz2::Vector2Int& v, bool rightDown)
{
    // Converting before multiplying keeps large offsets from overflowing int.
    const float length = std::sqrt(float(v.x) * float(v.x) + float(v.y) * float(v.y));
    // The vertical test comes first: (3, 4) starts kind 1 at length 5. Equal components are not
    // vertical, so (20, 20) falls through to the 25 pixel test.
    if ((length > 3.0f && std::abs(v.y) > std::abs(v.x)) || rightDown) return 1;
    if (length > 25.0f) return v.x < 0 ? 2 : 0;
    return -1;
}

bool isMiddleDrag(const tz2::Vector2Int& pressPixel, const tz2::Vector2Int& pixel)
{
    const float dx = float(pixel.x - pressPixel.x);
    const float dy = float(pixel.y - pressPixel.y);
    // Compares squares, so no root is needed: (3, 0) gives 9 and is a drag, (2, 2) gives 8 and is
    // not.
    return dx * dx + dy * dy >= 9.0f;
}
