// Construction and destruction of the top bar's sprite references (where the sprite type is complete), and
// the list of its buttons.
#include "desktop/interaction/TopBarState.h"

#include "scene/graphic/Sprite.h"

TopBarState::TopBarState() = default;
TopBarState::~TopBarState() = default;

namespace {

// The six buttons, as the bar shows them.
Icon* TopBarState::*const kButtons[] = {&TopBarState::m_pUndoButton,  &TopBarState::m_pRedoButton,
                                        &TopBarState::m_pMoveButton,  &TopBarState::m_pZoomButton,
                                        &TopBarState::m_pAboutButton, &TopBarState::m_pHideButton};

} // namespace

bool TopBarState::isButton(const Icon* icon) const
{
    if (!icon) return false;
    for (Icon* TopBarState::*button : kButtons)
        if (this->*button == icon) return true;
    return false;
}

void TopBarState::forgetButton(const Icon* icon)
{
    for (Icon* TopBarState::*button : kButtons)
        if (this->*button == icon) this->*button = nullptr;
}
