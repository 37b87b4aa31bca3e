// The middle button's drag: a middle press (key Z, or a left press while the
// top bar's zoom button is on) starts it when the middle button is not held
// yet, and it runs beside the pointer's gesture until the middle release.
// Once the pointer leaves the press point far enough it zooms the active
// view: a vertical drag zooms about the point where it began, a horizontal
// one draws a rectangle that the release zooms into (drawn rightwards) or
// out of (leftwards). While marked icons are carried instead, it gives
// their depth scaling its steps. Either way the pointer is held at the
// press point and put back there at the end.
//
// A right press suspends a vertical zoom or a depth scaling (the pointer
// back at the press point, where the pan starts) and ends a rectangle; the
// right release resumes what it suspended. A left press drops a rectangle
// to zoom into. Positions are normalized unless said otherwise; the press
// point is kept in renderer pixels. Main thread only.
#pragma once

#include "desktop/interaction/input/gestures/Gesture.h"
#include "fund/math/Rect.h"

class MiddleDragGesture final : public Gesture {
public:
    // `byLeftButton`: the left button stands in for the middle one (the
    // top bar's zoom button was on at its press); its release ends it.
    MiddleDragGesture(const GestureContext& context, bool byLeftButton);

    // A middle press while it runs, the one that started it too. `fresh`:
    // the middle button was not held, so the press point and the height the
    // steps count from start here. Without a zoom running, the next one is
    // anchored at the pointer.
    void pressAt(const PointerSample& pointer, bool fresh, bool byLeftButton);
    // The pointer moved far enough from the press point with the middle
    // button held and no icons carried (or the right button held): a zoom
    // starts, the vertical one at once while the right button is held.
    void startZoomIfFar(const PointerSample& pointer, bool rightDown);
    // A running zoom follows the pointer: the rectangle spans its anchor and
    // the pointer; the vertical zoom steps the view (faster near small
    // icons) and holds the pointer within 5 pixels of the press point.
    void move(const PointerSample& pointer) override;
    // A left press drops a rectangle to zoom into; the press goes on.
    bool press(MouseButton button, const PointerSample& pointer) override;
    // The middle release: a rectangle moves the camera into (out of) it and
    // the drag ends.
    ReleaseOutcome release(MouseButton button, const PointerSample& pointer) override;
    void describe(InputView& view) const override;

    // A zoom of the view runs.
    bool isZooming() const { return m_Zoom != Zoom::None; }
    // The left button stands in for the middle one.
    bool isByLeftButton() const { return m_bByLeftButton; }
    // The pointer has gone 3 renderer pixels or more from the press point:
    // the press is no click.
    bool isAwayFromPress(const tz2::Vector2Int& pixel) const;

    // One move's depth scaling of carried icons: the factor from the
    // pointer's vertical step since the last one, and the press point it
    // scales about (normalized).
    struct DepthStep {
        float factor = 1.0f;
        tz2::Vector2Float centre{0.0f, 0.0f};
    };
    DepthStep stepDepth(const PointerSample& pointer);
    // The pointer is held at the press point; once it strays more than
    // `limitPixels` above or below it, it is put back there.
    void holdPointer(int limitPixels, const PointerSample& pointer);

    // A right press: a vertical zoom, or a depth scaling of icons carried
    // (`carried`) with the middle button held (`middleHeld`), waits with the
    // pointer back at the press point, where `panFrom` then starts; any
    // other zoom ends without zooming.
    void suspend(bool middleHeld, bool carried, tz2::Vector2Float& panFrom);
    // The right release: a vertical zoom that ran goes on anchored at the
    // pointer; a suspended depth scaling goes on with the pointer as its
    // press point. True when the middle button counts as held again.
    bool resume(const PointerSample& pointer);
    // The pointer goes back to the press point (the end of a zoom or of a
    // depth scaling); `point` is that point, normalized, when the
    // renderer's size is known (false: it is not).
    bool putPointerBack(tz2::Vector2Float& point);

private:
    enum class Zoom { None, IntoRect, ByDrag, OutOfRect };

    // The press point, normalized (the renderer's size unknown: none).
    bool pressPoint(tz2::Vector2Float& point) const;

    GestureContext m_Context;
    bool m_bByLeftButton;
    tz2::Vector2Int m_PressPixel{0, 0};
    float m_fLastY = 0.0f;
    Zoom m_Zoom = Zoom::None;
    tz2::Vector2Float m_Anchor{0.0f, 0.0f};
    tz2::RectFloat m_Rect;
    // A vertical zoom ran in this drag, or a right press suspended a depth
    // scaling in it: every right release resumes it.
    bool m_bZoomedByDrag = false;
    bool m_bDepthScalingWaits = false;
    bool m_bPointerHeld = false;
};
