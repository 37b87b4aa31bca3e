// Construction and destruction of the selection plates' references (where the node types are complete).
#include "desktop/interaction/SelectionPlates.h"

#include "scene/graphic/Rect.h"
#include "scene/graphic/Sprite.h"

SelectionPlates::SelectionPlates() = default;
SelectionPlates::~SelectionPlates() = default;
