// The free-hand selection: the first move after a left press on empty space
// starts it with the free-line tool; every move adds the pointer to its
// outline, which the frame draws; the left release marks the icons the
// closed outline encloses. Escape ends it, hides the outline and marks
// nothing.
#pragma once

#include "desktop/interaction/input/gestures/Gesture.h"

#include <vector>

class StrokeSelectGesture final : public Gesture {
public:
    // The outline starts at `start` (the press, scene units) and the
    // pointer of the move that starts it.
    StrokeSelectGesture(const GestureContext& context, const tz2::Vector2Float& start, const PointerSample& pointer);

    void move(const PointerSample& pointer) override;
    ReleaseOutcome release(MouseButton button, const PointerSample& pointer) override;
    void cancel() override;
    void describe(InputView& view) const override;

private:
    GestureContext m_Context;
    std::vector<tz2::Vector2Float> m_Stroke;
};
