// The camera views' operations: active view, zoom limit and anchor, scene bounds, monitors, depth tolerance.
#include "desktop/base/CameraViews.h"

#include "desktop/base/CameraMove.h"
#include "desktop/base/ViewState.h"

#include <algorithm>
#include <cmath>

// Each camera function picks one of two stored views by the screen-space flag and reads or changes
// it in place. Zoom writes pass through the zoom limit, which on the desktop depends on the scene
// bounds, so growing the bounds lowers the limit for the next zoom without touching the current
// one. For several monitors, rectangles are mapped to renderer pixels first, then matched with the
// pointer or used to fit a camera move. The depth tolerance is a chosen factor turned into a
// range.
CameraView& activeView(ViewState& views, bool screenSpaceMode)
{
    return screenSpaceMode ? views.m_ScreenSpaceView : views.m_DesktopView;
}

const CameraView& activeView(const ViewState& views, bool screenSpaceMode)
{
    return screenSpaceMode ? views.m_ScreenSpaceView : views.m_DesktopView;
}

float minimumViewZoom(const ViewState& views, bool screenSpaceMode)
{
    // The scene bounds play no part in the screen space.
    if (screenSpaceMode) return views.m_fMinViewZoom;
    const float width = views.m_SceneBounds.right - views.m_SceneBounds.left;
    // A scene 4 units wide gives 1 / 32 = 0.03125; one 0.1 wide would give 1.25 and is held at 1.
    // Only the width counts, and both axes share the result.
    const float candidate = std::min(1.0f, 1.0f / (8.0f * width));
    return std::max(candidate, views.m_fMinViewZoom);
}

void setViewZoomX(ViewState& views, bool screenSpaceMode, float zoom)
{
    activeView(views, screenSpaceMode).zoomX = std::max(zoom, minimumViewZoom(views, screenSpaceMode));
}

void setViewZoomY(ViewState& views, bool screenSpaceMode, float zoom)
{
    activeView(views, screenSpaceMode).zoomY = std::max(zoom, minimumViewZoom(views, screenSpaceMode));
}

void zoomViewAbout(ViewState& views, bool screenSpaceMode, float step, const tz2::Vector2Float& anchor)
{
    CameraView& view = activeView(views, screenSpaceMode);
    const float oldZoomX = view.zoomX, oldZoomY = view.zoomY;
    const float factor = 1.0f + step;
    const float minimum = minimumViewZoom(views, screenSpaceMode);
    // Each axis is clamped by itself, so near the limit the two can change by different ratios.
    view.zoomX = std::max(view.zoomX * factor, minimum);
    view.zoomY = std::max(view.zoomY * factor, minimum);
    // Keeps anchor / zoom + offset constant. With offset 0, anchor 0.5 and zoom going from 1 to 2,
    // the offset becomes 0.25, and 0.5 / 2 + 0.25 is still 0.5. It uses the clamped zoom, so a
    // zoom already at the limit doesn't drift.
    view.offsetX -= anchor.x * (1.0f / view.zoomX - 1.0f / oldZoomX);
    view.offsetY -= anchor.y * (1.0f / view.zoomY - 1.0f / oldZoomY);
}

void extendSceneBounds(tz2::RectFloat& bounds, const tz2::Vector2Float& point, float margin)
{
    bounds.left = std::min(bounds.left, point.x - margin);
    bounds.right = std::max(bounds.right, point.x + margin);
    bounds.top = std::min(bounds.top, point.y - margin);
    bounds.bottom = std::max(bounds.bottom, point.y + margin);
}

tz2::RectInt toRendererPixels(const tz2::RectInt& screenRect, const ScreenToRenderer& mapping)
{
    // Edges are rounded one by one, not as origin and size, so monitors that share an edge still
    // share it after mapping.
    const auto mapX = [&](int x) { return static_cast<int>(std::lround((x - mapping.origin.x) * mapping.scaleX)); };
    const auto mapY = [&](int y) { return static_cast<int>(std::lround((y - mapping.origin.y) * mapping.scaleY)); };
    return tz2::RectInt(mapX(screenRect.left), mapY(screenRect.top), mapX(screenRect.right), mapY(screenRect.bottom));
}

int monitorAt(const std::vector<tz2::RectInt>& monitors, const ScreenToRenderer& mapping,
              const tz2::Vector2Int& pointer)
{
    // An empty list also gives 0, so the result is a valid index only when there are monitors.
    if (monitors.size() <= 1) return 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const tz2::RectInt r = toRendererPixels(monitors[i], mapping);
        if (r.left <= pointer.x && pointer.x <= r.right && r.top <= pointer.y && pointer.y <= r.bottom)
            return static_cast<int>(i);
    }
    return 0;
}

void fitMoveToMonitor(CameraMove& move, const tz2::RectInt& monitor, int rendererWidth, int rendererHeight)
{
    // Leaves the move unchanged rather than dividing by zero.
    if (rendererWidth <= 0 || rendererHeight <= 0) return;
    const float left = static_cast<float>(monitor.left) / static_cast<float>(rendererWidth);
    const float right = static_cast<float>(monitor.right) / static_cast<float>(rendererWidth);
    const float top = static_cast<float>(monitor.top) / static_cast<float>(rendererHeight);
    const float share = right - left;
    move.moveZoomXTo *= share;
    // The height zoom shrinks by the width share too, which keeps the picture's proportions.
    move.moveZoomYTo *= share;
    // Needs the already reduced zoom. For a monitor covering the right half and a target zoom of
    // 1, the zoom is now 0.5 and the offset drops by 0.5 / 0.5 = 1, so the old left edge lands at
    // 0.5.
    if (left > 0.0f) move.moveTargetOffset.x -= left / move.moveZoomXTo;
    if (top > 0.0f) move.moveTargetOffset.y -= top / move.moveZoomYTo;
}

float depthRangeFactor(const ViewState& views, bool carryingMarked, bool selecting, bool selectAllDepths,
                       bool markedInDesktopSpace)
{
    // Carrying is tested first, so it narrows the range even when all depths are selectable.
    if (carryingMarked && markedInDesktopSpace) return views.m_fDepthFactorNarrow;
    if (!selectAllDepths && selecting && markedInDesktopSpace) return views.m_fDepthFactorNarrow;
    return views.m_fDepthFactorNormal;
}

float depthRange(const ViewState& views, float factor)
{
    // The factor is not clamped: 0 gives the minimum, 1 the maximum, and values outside
    // extrapolate.
    return views.m_fDepthRangeMin + (views.m_fDepthRangeMax - views.m_fDepthRangeMin) * factor;
}
