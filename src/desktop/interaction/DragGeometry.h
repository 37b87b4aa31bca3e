// The arithmetic of the pointer's drags: the motion filter, the pan clamp,
// depth scaling by the middle button, the resize of a back-space picture by
// a corner handle and the start of a middle drag of the view. Plain values
// in and out, so that the mouse handlers stay a sequence of steps and these
// rules are tested without a window.
//
// Units: renderer pixels are ints; normalized positions run 0 to 1 across
// the client area; scene units are those of a `CameraView`
// (scene = offset + normalized / zoom).
#pragma once

#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

struct CameraView;

// Drops a pointer move that lands on the renderer pixel handled last; both
// values start at -1, so the first move always passes.
struct MotionFilter {
    tz2::Vector2Int last{-1, -1};
    // True (and the pixel remembered) when the pixel differs from the last.
    bool accept(const tz2::Vector2Int& pixel);
};

// The point of a view under a normalized screen position, and back.
tz2::Vector2Float screenToScene(const CameraView& view, const tz2::Vector2Float& normalized);
tz2::Vector2Float sceneToScreen(const CameraView& view, const tz2::Vector2Float& scene);

// A renderer pixel as a normalized position, as the mouse maps them (the
// last pixel of a row is 1).
tz2::Vector2Float pixelToNormalized(const tz2::Vector2Int& pixel, int width, int height);

// The pointer's normalized x lies in the left or the right edge band.
bool isAtLeftEdge(float x, float band);
bool isAtRightEdge(float x, float band);

// The desktop view after a pan keeps overlapping the scene bounds: an
// offset whose view ends left of (above) the bounds is moved so that its
// right (bottom) edge meets them; one past the right (bottom) bound stops
// there.
void clampViewToBounds(CameraView& view, const tz2::RectFloat& bounds);

// Depth scaling of carried icons by a vertical middle drag: each move
// multiplies sizes by 1 + dy x 3.1, dy the pointer's normalized vertical
// step since the last one. A fast flick upwards (moves coalesce; the
// pointer is warped back only afterwards) would give a factor of zero or
// below, and so sizes of zero or below: the factor never goes below
// `kMinimumDepthScale`.
constexpr float kMinimumDepthScale = 0.05f;
float depthScaleFactor(float pointerStepY);

// The speed-up of a vertical-drag zoom over small icons: the step times
// 1 + 3 x (1/s - 1) / 199, s the nearest icon's size on the screen (size x
// zoom) clamped to 0.005 .. 1.
float zoomStepOverIcon(float step, float iconScreenSize);

// The resize of a back-space picture by one of its corner handles. The
// corners and points are scene units; the handle is the dragged corner's
// side of the fixed one. Per axis the scale factor is (fixed - pointer) /
// (fixed - press point), at least 0.1 (a handle dragged past the opposite
// corner stops at a tenth); 1 on an axis where the press lay on the fixed
// corner. The picture's top-left moves so that the fixed corner stays.
struct PictureResize {
    tz2::Vector2Float fixedCorner;
    tz2::Vector2Float draggedCorner;
    tz2::Vector2Float pressPoint;
    tz2::Vector2Float startScale;
};
struct PictureResizeStep {
    tz2::Vector2Float scale;
    tz2::Vector2Float position; // the picture's new top-left
};
constexpr float kMinimumResizeFactor = 0.1f;
PictureResizeStep resizePicture(const PictureResize& resize, const tz2::Vector2Float& pointer,
                                const tz2::Vector2Float& ownPosition);

// The start of a middle drag of the view from the offset `v` (renderer
// pixels) between the middle press and the pointer: kind 1 (zoom by
// vertical drag) beyond 3 pixels mostly vertically, or at once while the
// right button is held; else beyond 25 pixels kind 2 (leftwards, zoom out
// of a rectangle) or 0 (rightwards, zoom into one); -1 while none starts.
int middleModeKindToStart(const tz2::Vector2Int& v, bool rightDown);

// A press at `pixel` is still a middle click while the pointer stays
// nearer than 3 renderer pixels to it.
bool isMiddleDrag(const tz2::Vector2Int& pressPixel, const tz2::Vector2Int& pixel);
