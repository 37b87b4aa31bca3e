// Construction and destruction of the scene element references (where the node types are complete).
#include "desktop/core/SceneElements.h"

#include "fund/object/Node.h"
#include "scene/graphic/Circle.h"
#include "scene/graphic/Line.h"
#include "scene/graphic/Rect.h"
#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/SpriteBlock.h"
#include "scene/graphic/Text.h"
#include "scene/texture/Texture.h"

SceneElements::SceneElements() = default;
SceneElements::~SceneElements() = default;
