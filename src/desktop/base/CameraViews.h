// The operations on the two camera views: the active view, the zoom limit,
// the zoom about an anchor, the bounds of the scene, the monitor under the
// pointer with the fit of a camera move into it, and the depth tolerance.
//
// Plain functions over the view state, so that `Tarvek`'s camera operations
// forward to them and tests call them without a window. Screen positions
// are normalized (0 to 1 across the client area); monitor rectangles come
// in virtual-screen pixels and are mapped into renderer pixels before they
// meet the pointer. Main thread only.
#pragma once

#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

#include <vector>

struct CameraMove;
struct CameraView;
struct ViewState;

// The screen-space view in screen-space mode, else the desktop view.
CameraView& activeView(ViewState& views, bool screenSpaceMode);
const CameraView& activeView(const ViewState& views, bool screenSpaceMode);

// The smallest zoom of the active view: the fixed minimum for the screen
// space; for the desktop min(1, 1 / (8 x scene width)), not below the fixed
// minimum, so the whole scene may shrink to an eighth of the screen width.
float minimumViewZoom(const ViewState& views, bool screenSpaceMode);
// Store max(zoom, minimumViewZoom) in the active view.
void setViewZoomX(ViewState& views, bool screenSpaceMode, float zoom);
void setViewZoomY(ViewState& views, bool screenSpaceMode, float zoom);
// Multiplies the active zooms by 1 + step (each axis clamped to the
// minimum) and moves the offset so that the space point under `anchor`
// (normalized) stays under it.
void zoomViewAbout(ViewState& views, bool screenSpaceMode, float step, const tz2::Vector2Float& anchor);

// Grows the bounds to hold the square of half-width `margin` around the point.
void extendSceneBounds(tz2::RectFloat& bounds, const tz2::Vector2Float& point, float margin);

// Virtual-screen pixels to renderer pixels: (screen - origin) x scale, where
// origin is the client area's top-left corner on the virtual screen and the
// scale the renderer's size over the client area's.
struct ScreenToRenderer {
    tz2::Vector2Int origin{0, 0};
    float scaleX = 1.0f;
    float scaleY = 1.0f;
};
tz2::RectInt toRendererPixels(const tz2::RectInt& screenRect, const ScreenToRenderer& mapping);
// The first monitor whose rectangle, mapped into renderer pixels, holds the
// pointer (renderer pixels, edges included); 0 when none does or there is
// at most one monitor.
int monitorAt(const std::vector<tz2::RectInt>& monitors, const ScreenToRenderer& mapping,
              const tz2::Vector2Int& pointer);
// Squeezes the move's target into the monitor (renderer pixels): the zooms
// shrink by its share of the renderer's width and the offset moves so that
// the region the target showed on the whole window shows inside it.
void fitMoveToMonitor(CameraMove& move, const tz2::RectInt& monitor, int rendererWidth, int rendererHeight);

// The depth tolerance's factor: narrow while marked desktop-space icons are
// carried (`carryingMarked`: the left button holds them and has moved), or
// while a plane selection is drawn (`selecting`: a rectangle, brush or
// stroke selection runs and `selectAllDepths` is off) and every marked icon
// is in the desktop space; normal otherwise.
float depthRangeFactor(const ViewState& views, bool carryingMarked, bool selecting, bool selectAllDepths,
                       bool markedInDesktopSpace);
// min + (max - min) x factor.
float depthRange(const ViewState& views, float factor);
