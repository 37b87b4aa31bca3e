// Tarvek's camera operations: the active view, zoom, scene bounds, monitors and the depth tolerance.
#include "desktop/core/Tarvek.h"

#include "desktop/items/Icon.h"
#include "renderer/Renderer.h"

float Tarvek::getViewOffsetX() const { return activeView(m_Views, m_Spaces.m_bScreenSpaceMode).offsetX; }

float Tarvek::getViewOffsetY() const { return activeView(m_Views, m_Spaces.m_bScreenSpaceMode).offsetY; }

void Tarvek::setViewOffsetX(float offset) { activeView(m_Views, m_Spaces.m_bScreenSpaceMode).offsetX = offset; }

void Tarvek::setViewOffsetY(float offset) { activeView(m_Views, m_Spaces.m_bScreenSpaceMode).offsetY = offset; }

float Tarvek::getViewZoomX() const { return activeView(m_Views, m_Spaces.m_bScreenSpaceMode).zoomX; }

float Tarvek::getViewZoomY() const { return activeView(m_Views, m_Spaces.m_bScreenSpaceMode).zoomY; }

void Tarvek::setViewZoomX(float zoom) { ::setViewZoomX(m_Views, m_Spaces.m_bScreenSpaceMode, zoom); }

void Tarvek::setViewZoomY(float zoom) { ::setViewZoomY(m_Views, m_Spaces.m_bScreenSpaceMode, zoom); }

float Tarvek::minimumViewZoom() const { return ::minimumViewZoom(m_Views, m_Spaces.m_bScreenSpaceMode); }

void Tarvek::zoomViewAtPointer(float step)
{
    // The pan that may follow starts from here, not from where it last ended.
    m_Input.m_LastPanPoint = tz2::Vector2Float(getNormalizedX(), getNormalizedY());
    zoomViewAbout(m_Views, m_Spaces.m_bScreenSpaceMode, step, m_Input.m_ZoomAnchor);
}

void Tarvek::computeSceneBounds() { ::computeSceneBounds(m_Views, m_Items.m_Icons); }

void Tarvek::extendSceneBounds(const tz2::Vector2Float& point, float margin)
{
    ::extendSceneBounds(m_Views.m_SceneBounds, point, margin);
}

ScreenToRenderer Tarvek::screenToRenderer() const
{
    ScreenToRenderer mapping;
    mapping.origin = tz2::Vector2Int(getClientX(), getClientY());
    int width = 0, height = 0;
    if (getRendererSize(width, height) && getClientWidth() > 0 && getClientHeight() > 0) {
        mapping.scaleX = static_cast<float>(width) / static_cast<float>(getClientWidth());
        mapping.scaleY = static_cast<float>(height) / static_cast<float>(getClientHeight());
    }
    return mapping;
}

int Tarvek::monitorAtPointer() const
{
    return monitorAt(m_Monitors, screenToRenderer(), tz2::Vector2Int(getRendererX(), getRendererY()));
}

void Tarvek::fitViewToMonitor()
{
    if (m_Monitors.size() < 2) return;
    int width = 0, height = 0;
    if (!getRendererSize(width, height)) return;
    const tz2::RectInt monitor =
        toRendererPixels(m_Monitors[static_cast<size_t>(monitorAtPointer())], screenToRenderer());
    fitMoveToMonitor(m_Views.m_CameraMove, monitor, width, height);
}

float Tarvek::depthRangeFactor() const
{
    return ::depthRangeFactor(m_Views, m_Input, m_Input.m_bSelectAllDepths, areMarkedInDesktopSpace());
}

float Tarvek::depthRange() const { return ::depthRange(m_Views, depthRangeFactor()); }

float Tarvek::narrowDepthRange() const { return ::depthRange(m_Views, m_Views.m_fDepthFactorNarrow); }
