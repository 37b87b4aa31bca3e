// The right button's pan of the active view: started by the right press,
// it moves the view with the pointer until the right release. It runs
// beside whatever else the pointer does (a carry goes on under it; the
// middle button held pauses it). With the top bar's move button on, the
// left button stands in for the right one: its press starts the pan and its
// release ends it.
#pragma once

#include "desktop/interaction/input/gestures/Gesture.h"

class PanGesture final : public Gesture {
public:
    // `from`: the normalized point the first move pans from;
    // `byLeftButton`: the left button stands in for the right one.
    PanGesture(const GestureContext& context, const tz2::Vector2Float& from, bool byLeftButton);

    // The view moves by the pointer's step since the last one, over the
    // active view's zoom; the desktop keeps overlapping the scene.
    void move(const PointerSample& pointer) override;
    // The pointer was put at `point` (normalized) without a move of the
    // view: the next step starts there.
    void moveFrom(const tz2::Vector2Float& point) { m_LastPoint = point; }
    const tz2::Vector2Float& lastPoint() const { return m_LastPoint; }
    bool isByLeftButton() const { return m_bByLeftButton; }

private:
    GestureContext m_Context;
    tz2::Vector2Float m_LastPoint;
    bool m_bByLeftButton;
};
