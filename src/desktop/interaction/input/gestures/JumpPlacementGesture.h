// The view of a jump location, placed by the next left press that reaches
// the scene: the icon menu's row arms it for its jump-location icon, and
// that press stores the current view in the icon, a layout change; the
// press does nothing else on release. The icon going ends it unplaced; the
// other buttons leave it armed.
#pragma once

#include "desktop/interaction/input/gestures/Gesture.h"

class JumpPlacementGesture final : public Gesture {
public:
    JumpPlacementGesture(InputDesk& desk, Icon& jumper) : m_Desk(desk), m_pJumper(&jumper) {}

    bool press(MouseButton button, const PointerSample& pointer) override;
    void forgetIcon(const Icon* icon) override;
    void describe(InputView& view) const override;

private:
    InputDesk& m_Desk;
    Icon* m_pJumper;
};
