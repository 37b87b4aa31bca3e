// The modes a menu row arms for the next left press: the unpacking of an archive and the placement of a jump location's view.
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/gestures/JumpPlacementGesture.h"
#include "desktop/interaction/input/gestures/UnzipGesture.h"
#include "desktop/items/Icon.h"

bool UnzipGesture::press(MouseButton button, const PointerSample&)
{
    if (button != MouseButton::Left) return false;
    m_Desk.unzipMenuIcon();
    end();
    return true;
}

void UnzipGesture::describe(InputView& view) const { view.unzipPending = true; }

bool JumpPlacementGesture::press(MouseButton button, const PointerSample&)
{
    if (button != MouseButton::Left || !m_pJumper) return false;
    m_pJumper->storeCurrentView();
    m_Desk.markLayoutChanged();
    end();
    return true;
}

void JumpPlacementGesture::forgetIcon(const Icon* icon)
{
    if (icon != m_pJumper) return;
    m_pJumper = nullptr;
    end();
}

void JumpPlacementGesture::describe(InputView& view) const { view.jumpPlacementPending = true; }
