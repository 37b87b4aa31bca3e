// Construction and destruction of the scene element references (where the node types are complete).
#include "desktop/base/SceneElements.h"

#include "fund/object/Node.h"
#include "scene/graphic/Circle.h"
#include "scene/graphic/Line.h"
#include "scene/graphic/Rect.h"
#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/SpriteBlock.h"
#include "scene/graphic/Text.h"
#include "scene/graphic/postprocess/PostProcess.h"
#include "scene/renderop/Clear.h"
#include "scene/texture/Texture.h"

#include <cwchar>

namespace {

tz2::Sprite* asSprite(const tz2::PtrOf<tz2::Sprite>& element) { return element.get(); }

// Chosen for every element type but Sprite, for which the plain overload is the better match. The
// macro below can thus treat all rows alike without a cast.
template <class Other>
tz2::Sprite* asSprite(const tz2::PtrOf<Other>&)
{
    return nullptr;
}

} // namespace

// Defaulted here because the header only forward-declares the node types that the members refer
// to.
SceneElements::SceneElements() = default;
SceneElements::~SceneElements() = default;

tz2::Sprite* SceneElements::findSprite(const wchar_t* name) const
{
    if (!name) return nullptr;
// Each row becomes one comparison, with the name made a wide literal. "bar" matches a Node row and
// returns null at once.
#define ORVIDE_SCENE_ELEMENT_SPRITE(member, elementName, Type) \
    if (std::wcscmp(name, L"" elementName) == 0) return asSprite(member);
    ORVIDE_SCENE_ELEMENTS(ORVIDE_SCENE_ELEMENT_SPRITE)
#undef ORVIDE_SCENE_ELEMENT_SPRITE
    return nullptr;
}
