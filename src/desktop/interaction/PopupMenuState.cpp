// Construction and destruction of a popup menu's state (where the scene node types are complete).
#include "desktop/interaction/PopupMenuState.h"

#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"

PopupMenuState::PopupMenuState() = default;
PopupMenuState::~PopupMenuState() = default;
