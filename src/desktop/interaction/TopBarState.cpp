// Construction and destruction of the top bar's sprite references (where the sprite type is complete).
#include "desktop/interaction/TopBarState.h"

#include "scene/graphic/Sprite.h"

TopBarState::TopBarState() = default;
TopBarState::~TopBarState() = default;
