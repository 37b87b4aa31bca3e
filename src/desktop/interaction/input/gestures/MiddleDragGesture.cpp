// The middle button's drag: the zooms of the view, the depth scaling's steps and the pointer held at the press point.
#include "desktop/interaction/input/gestures/MiddleDragGesture.h"

#include "desktop/base/CameraView.h"
#include "desktop/base/CameraViews.h"
#include "desktop/base/SelectionAids.h"
#include "desktop/base/SpaceState.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/items/Icon.h"

#include <cstdlib>

// Turns the travel of a held middle button into zooms of the active view or depth-scaling steps,
// and keeps the pointer parked where it was pressed. `pressAt` sets the press pixel and the base
// height, `startZoomIfFar` picks the mode, `move` applies it and `release` carries out a rectangle
// zoom. Vertical steps are differences from `m_fLastY`, so putting the pointer back at the press
// point also resets that height when the renderer's size is known. `suspend` and `resume` bracket
// a right-button pan, using two flags that last until the middle release.
MiddleDragGesture::MiddleDragGesture(const GestureContext& context, bool byLeftButton)
    : m_Context(context), m_bByLeftButton(byLeftButton)
{}

void MiddleDragGesture::pressAt(const PointerSample& pointer, bool fresh, bool byLeftButton)
{
    // Once set, this stays for the life of the drag: a later press by the real middle button does
    // not clear it.
    m_bByLeftButton = m_bByLeftButton || byLeftButton;
    if (fresh) m_PressPixel = pointer.pixel;
    // A repeated press during a zoom keeps the last height and the anchor: a new height would
    // swallow the travel since the last step, a new anchor would shift the point zoomed about.
    if (fresh || !isZooming()) m_fLastY = pointer.normalized.y;
    if (!isZooming()) m_Anchor = pointer.normalized;
}

void MiddleDragGesture::startZoomIfFar(const PointerSample& pointer, bool rightDown)
{
    if (isZooming()) return;
    const tz2::Vector2Int offset(pointer.pixel.x - m_PressPixel.x, pointer.pixel.y - m_PressPixel.y);
    switch (middleModeKindToStart(offset, rightDown)) {
    case 0:
        m_Zoom = Zoom::IntoRect;
        break;
    case 1:
        m_Zoom = Zoom::ByDrag;
        // The rectangle kinds keep the anchor from `pressAt`; the vertical zoom starts afresh
        // here, so the travel that triggered it does not count as its first step.
        m_Anchor = pointer.normalized;
        m_fLastY = pointer.normalized.y;
        // Outlives `m_Zoom`, which `suspend` clears: `resume` reads it to know that a vertical
        // zoom has to go on.
        m_bZoomedByDrag = true;
        break;
    case 2:
        m_Zoom = Zoom::OutOfRect;
        break;
    default:
        break;
    }
}

void MiddleDragGesture::move(const PointerSample& pointer)
{
    if (m_Zoom == Zoom::None) return;
    if (m_Zoom != Zoom::ByDrag) {
        // Only recorded here; the view stays as it is until `release` hands the rectangle to the
        // desk.
        m_Rect = orderedRect(m_Anchor, pointer.normalized);
        return;
    }
    // A falling normalized y gives a positive step: from 0.50 to 0.45 it is 0.05 * 2.4 = 0.12.
    float step = (m_fLastY - pointer.normalized.y) * 2.4f;
    // Small icons on the screen near the gesture's pick zoom faster.
    if (const Icon* nearest = m_Context.hover.m_pNearestIcon) {
        const CameraView& view = activeView(m_Context.views, m_Context.spaces.m_bScreenSpaceMode);
        step = zoomStepOverIcon(step, nearest->getSize() * view.zoomX);
    }
    m_Context.desk.zoomViewAtPointer(step, m_Anchor);
    // Has to come before `holdPointer`, which may replace this height with the press point's.
    m_fLastY = pointer.normalized.y;
    holdPointer(5, pointer);
}

bool MiddleDragGesture::press(MouseButton button, const PointerSample&)
{
    if (button == MouseButton::Left && m_Zoom == Zoom::IntoRect) m_Zoom = Zoom::None;
    return false;
}

ReleaseOutcome MiddleDragGesture::release(MouseButton button, const PointerSample&)
{
    if (button != MouseButton::Middle) return {};
    m_bPointerHeld = false;
    m_bZoomedByDrag = false;
    m_bDepthScalingWaits = false;
    const Zoom zoom = m_Zoom;
    m_Zoom = Zoom::None;
    if (zoom == Zoom::IntoRect || zoom == Zoom::OutOfRect)
        m_Context.desk.zoomIntoRectangle(m_Rect, zoom == Zoom::IntoRect);
    return {};
}

void MiddleDragGesture::describe(InputView& view) const
{
    view.middleDrag = isZooming();
    view.zoomRect = m_Zoom == Zoom::IntoRect || m_Zoom == Zoom::OutOfRect;
    view.zoomDirection = m_Zoom == Zoom::OutOfRect ? 2 : 0;
    view.zoomRectangle = m_Rect;
    view.pointerHeld = m_bPointerHeld;
    view.heldPointer = m_PressPixel;
}

bool MiddleDragGesture::isAwayFromPress(const tz2::Vector2Int& pixel) const
{
    return isMiddleDrag(m_PressPixel, pixel);
}

MiddleDragGesture::DepthStep MiddleDragGesture::stepDepth(const PointerSample& pointer)
{
    DepthStep step;
    // The difference is taken the other way round than in `move`: here a growing y counts as
    // positive.
    step.factor = depthScaleFactor(pointer.normalized.y - m_fLastY);
    m_fLastY = pointer.normalized.y;
    const tz2::Vector2Int size = m_Context.desk.rendererSize();
    step.centre = pixelToNormalized(m_PressPixel, size.x, size.y);
    return step;
}

void MiddleDragGesture::holdPointer(int limitPixels, const PointerSample& pointer)
{
    // Only the vertical distance counts. With a limit of 5, a pointer 5 pixels off is left alone
    // and one 6 pixels off is put back.
    if (std::abs(pointer.pixel.y - m_PressPixel.y) > limitPixels) {
        tz2::Vector2Float press;
        // Without this the next move would read the jump back as a step and undo part of the zoom
        // or scaling.
        if (pressPoint(press)) m_fLastY = press.y;
        m_Context.desk.movePointerTo(m_PressPixel);
    }
    m_bPointerHeld = true;
}

void MiddleDragGesture::suspend(bool middleHeld, bool carried, tz2::Vector2Float& panFrom)
{
    // A rectangle meets neither condition, so it is dropped at the early return below, with the
    // pointer left where it is.
    const bool zoomWaits = m_Zoom == Zoom::ByDrag && middleHeld;
    const bool scalingWaits = !zoomWaits && carried && middleHeld && m_Zoom == Zoom::None;
    m_Zoom = Zoom::None;
    if (!zoomWaits && !scalingWaits) return;
    if (scalingWaits) m_bDepthScalingWaits = true;
    m_bPointerHeld = false;
    m_Context.desk.movePointerTo(m_PressPixel);
    tz2::Vector2Float press;
    // With the renderer's size unknown, `panFrom` keeps the value the caller gave it.
    if (!pressPoint(press)) return;
    m_fLastY = press.y;
    panFrom = press;
}

bool MiddleDragGesture::resume(const PointerSample& pointer)
{
    bool held = false;
    if (m_bZoomedByDrag) {
        m_Zoom = Zoom::ByDrag;
        m_Anchor = pointer.normalized;
        m_fLastY = pointer.normalized.y;
        m_bPointerHeld = true;
        held = true;
    }
    if (m_bDepthScalingWaits) {
        m_bPointerHeld = true;
        // The depth scaling takes a new press pixel and so scales about the place where the pan
        // left the pointer; the zoom above moves only its anchor.
        m_PressPixel = pointer.pixel;
        m_fLastY = pointer.normalized.y;
        held = true;
    }
    return held;
}

bool MiddleDragGesture::putPointerBack(tz2::Vector2Float& point)
{
    const bool known = pressPoint(point);
    if (known) m_fLastY = point.y;
    m_Context.desk.movePointerTo(m_PressPixel);
    return known;
}

bool MiddleDragGesture::pressPoint(tz2::Vector2Float& point) const
{
    const tz2::Vector2Int size = m_Context.desk.rendererSize();
    if (size.x <= 0 || size.y <= 0) return false;
    point = pixelToNormalized(m_PressPixel, size.x, size.y);
    return true;
}
