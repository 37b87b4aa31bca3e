// The unpacking of the icon menu's archive at the next left press: the
// menu's row arms it, and that press, before anything else it would do,
// unpacks the menu icon's archive beside it and ends there. The other
// buttons leave it armed.
#pragma once

#include "desktop/interaction/input/gestures/Gesture.h"

class UnzipGesture final : public Gesture {
public:
    explicit UnzipGesture(InputDesk& desk) : m_Desk(desk) {}

    bool press(MouseButton button, const PointerSample& pointer) override;
    void describe(InputView& view) const override;

private:
    InputDesk& m_Desk;
};
