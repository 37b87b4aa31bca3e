// The brush selection: the first move after a left press on empty space
// starts it with the brush tool. While it runs, the icons under the brush
// mark themselves in their frame update (Shift unmarks); the left release,
// and Escape, which keeps the marks made so far, end it with the groups'
// markers and the marked list brought up to date.
#pragma once

#include "desktop/interaction/input/gestures/Gesture.h"

class BrushSelectGesture final : public Gesture {
public:
    explicit BrushSelectGesture(const GestureContext& context);

    ReleaseOutcome release(MouseButton button, const PointerSample& pointer) override;
    void cancel() override;
    void describe(InputView& view) const override;

private:
    void finish();

    GestureContext m_Context;
};
