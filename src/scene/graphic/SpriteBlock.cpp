#include "scene/graphic/SpriteBlock.h"

#include "fund/object/ClassBuilder.h"
#include "fund/object/Serialization.h"
#include "scene/graphic/SortOrder.h"
#include "scene/graphic/Sprite.h"

#include <algorithm>
#include <limits>

namespace tz2 {

TZ2_DEFINE_CLASS(SpriteBlock, "SpriteBlock", Node)
void SpriteBlock::describeClass(ClassBuilder<SpriteBlock>& c)
{
    c.setFactory();
    static Rtti tagEnabled("PropSpriteBlockEnabled", nullptr);
    c.addProperty("Enabled", tagEnabled, &SpriteBlock::isEnabled, &SpriteBlock::setEnabled);
}

void SpriteBlock::collect(Serialization& serializer)
{
    Node::collect(serializer);
    serializer.collect(this);
}

void SpriteBlock::addSprite(Sprite* sprite) { m_Sprites.push_back(sprite); }

void SpriteBlock::removeSprite(Sprite* sprite)
{
    auto it = std::find(m_Sprites.begin(), m_Sprites.end(), sprite);
    if (it != m_Sprites.end()) m_Sprites.erase(it);
}

void SpriteBlock::sortSprites(bool descending)
{
    auto width = [](const Sprite* sprite) {
        if (!sprite) return std::numeric_limits<float>::quiet_NaN();
        const RectFloat& rect = sprite->getUVPosSize();
        return rect.right - rect.left;
    };
    std::stable_sort(m_Sprites.begin(), m_Sprites.end(),
                     [&](const Sprite* a, const Sprite* b) { return isKeyBefore(width(a), width(b), descending); });
}

} // namespace tz2
