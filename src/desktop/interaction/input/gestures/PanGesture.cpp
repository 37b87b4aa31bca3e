// The right button's pan of the active view.
#include "desktop/interaction/input/gestures/PanGesture.h"

#include "desktop/base/CameraView.h"
#include "desktop/base/CameraViews.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/DragGeometry.h"

PanGesture::PanGesture(const GestureContext& context, const tz2::Vector2Float& from, bool byLeftButton)
    : m_Context(context), m_LastPoint(from), m_bByLeftButton(byLeftButton)
{}

void PanGesture::move(const PointerSample& pointer)
{
    ViewState& views = m_Context.views;
    const bool screenSpace = m_Context.spaces.m_bScreenSpaceMode;
    const tz2::Vector2Float& at = pointer.normalized;
    CameraView& view = activeView(views, screenSpace);
    view.offsetX += (m_LastPoint.x - at.x) / view.zoomX;
    view.offsetY += (m_LastPoint.y - at.y) / view.zoomY;
    // The desktop keeps overlapping the scene; the screen space has no end.
    if (!screenSpace) clampViewToBounds(view, views.m_SceneBounds);
    m_LastPoint = at;
}
