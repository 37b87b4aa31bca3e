// The camera's views and bounds: the active view, its zoom, the scene bounds, the monitors and the depth tolerance.
#include "desktop/core/camera/DesktopCamera.h"

#include "app/input/Mouse.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/Selection.h"

#include <utility>

// Gives access to the active view and relates the monitors to the renderer, mostly by handing the
// camera's own state to free functions. The screen-space flag picks which view in m_Views is read
// or written, so the same getter may answer differently after a mode switch. The monitor functions
// build on each other: the pointer gives an index, the index a rectangle in renderer pixels, and
// the rectangle the fit of the pending move. The borrowed parts are kept as references and must
// outlive the camera.
DesktopCamera::DesktopCamera(const CameraParts& parts, CameraCalls calls)
    : m_Items(parts.items), m_Selection(parts.selection), m_Placement(parts.placement), m_Flags(parts.flags),
      m_Pointer(parts.pointer), m_Calls(std::move(calls))
{}

float DesktopCamera::getViewOffsetX() const { return activeView(m_Views, isScreenSpaceMode()).offsetX; }

float DesktopCamera::getViewOffsetY() const { return activeView(m_Views, isScreenSpaceMode()).offsetY; }

void DesktopCamera::setViewOffsetX(float offset) { activeView(m_Views, isScreenSpaceMode()).offsetX = offset; }

void DesktopCamera::setViewOffsetY(float offset) { activeView(m_Views, isScreenSpaceMode()).offsetY = offset; }

float DesktopCamera::getViewZoomX() const { return activeView(m_Views, isScreenSpaceMode()).zoomX; }

float DesktopCamera::getViewZoomY() const { return activeView(m_Views, isScreenSpaceMode()).zoomY; }

// The leading :: reaches the free function; without it the name would find this one-argument
// member.
void DesktopCamera::setViewZoomX(float zoom) { ::setViewZoomX(m_Views, isScreenSpaceMode(), zoom); }

void DesktopCamera::setViewZoomY(float zoom) { ::setViewZoomY(m_Views, isScreenSpaceMode(), zoom); }

float DesktopCamera::minimumViewZoom() const { return ::minimumViewZoom(m_Views, isScreenSpaceMode()); }

void DesktopCamera::zoomViewAtPointer(float step, const tz2::Vector2Float& anchor)
{
    zoomViewAbout(m_Views, isScreenSpaceMode(), step, anchor);
}

void DesktopCamera::computeSceneBounds() { ::computeSceneBounds(m_Views, m_Items.m_Icons); }

void DesktopCamera::extendSceneBounds(const tz2::Vector2Float& point, float margin)
{
    ::extendSceneBounds(m_Views.m_SceneBounds, point, margin);
}

// Built anew on each call, so it follows a moved or resized window. A renderer 1920 wide over a
// client area 960 wide gives a scaleX of 2; if a size is unknown or the client area is empty, both
// scales keep their defaults.
ScreenToRenderer DesktopCamera::screenToRenderer() const
{
    ScreenToRenderer mapping;
    mapping.origin = tz2::Vector2Int(m_Pointer.getClientX(), m_Pointer.getClientY());
    int width = 0, height = 0;
    const int clientWidth = m_Pointer.getClientWidth();
    const int clientHeight = m_Pointer.getClientHeight();
    if (m_Pointer.getRendererSize(width, height) && clientWidth > 0 && clientHeight > 0) {
        mapping.scaleX = static_cast<float>(width) / static_cast<float>(clientWidth);
        mapping.scaleY = static_cast<float>(height) / static_cast<float>(clientHeight);
    }
    return mapping;
}

int DesktopCamera::monitorAtPointer() const
{
    return monitorAt(m_Monitors, screenToRenderer(), m_Pointer.getRendererPosition());
}

std::optional<tz2::RectInt> DesktopCamera::monitorRectAtPointer() const
{
    // The cast turns a negative index into a huge one, so the single range test below covers that
    // case as well as an empty monitor list.
    const size_t index = static_cast<size_t>(monitorAtPointer());
    if (index >= m_Monitors.size()) return std::nullopt;
    return toRendererPixels(m_Monitors[index], screenToRenderer());
}

// Changes only m_CameraMove, so the move's target must be set before this call.
void DesktopCamera::fitViewToMonitor()
{
    if (m_Monitors.size() < 2) return;
    int width = 0, height = 0;
    if (!m_Pointer.getRendererSize(width, height)) return;
    if (const std::optional<tz2::RectInt> monitor = monitorRectAtPointer())
        fitMoveToMonitor(m_Views.m_CameraMove, *monitor, width, height);
}

float DesktopCamera::depthRangeFactor() const
{
    const CameraInput input = m_Calls.input();
    return ::depthRangeFactor(m_Views, input.markedDragged, input.gestures.selecting, input.selectsAllDepths,
                              m_Selection.allInDesktopSpace());
}

float DesktopCamera::depthRange() const { return ::depthRange(m_Views, depthRangeFactor()); }

// Uses the narrow factor whatever gesture is running, unlike depthRange, which asks for the input
// on each call.
float DesktopCamera::narrowDepthRange() const { return ::depthRange(m_Views, m_Views.m_fDepthFactorNarrow); }
