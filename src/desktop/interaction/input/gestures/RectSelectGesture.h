// The rectangle selection: the first move after a left press on empty
// space starts it with the rectangle tool; it spans the press point and the
// pointer (also when the view moves under a resting pointer); the left
// release marks what it meets (Ctrl), unmarks it (Shift) or toggles it.
// Escape ends it and marks nothing.
#pragma once

#include "desktop/interaction/input/gestures/Gesture.h"
#include "fund/math/Rect.h"

class RectSelectGesture final : public Gesture {
public:
    // `start`: the press point, scene units of the active space.
    RectSelectGesture(const GestureContext& context, const tz2::Vector2Float& start, const PointerSample& pointer);

    void move(const PointerSample& pointer) override;
    void frame(const PointerSample& pointer) override;
    ReleaseOutcome release(MouseButton button, const PointerSample& pointer) override;
    void describe(InputView& view) const override;

private:
    GestureContext m_Context;
    tz2::Vector2Float m_Start;
    tz2::RectFloat m_Rect;
};
