/*
 * Keeps a plain list of Sprite pointers and sorts it by relative width. A sort turns each width
 * into an unsigned key, has sortKeyedIndexes order the keys, and moves the pointers only if that
 * order differs from the present one.
 */
#include "scene/graphic/SpriteBlock.h"

#include "fund/object/ClassBuilder.h"
#include "fund/object/Serialization.h"
#include "scene/graphic/SortOrder.h"
#include "scene/graphic/Sprite.h"

#include <algorithm>
#include <cstdint>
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
    // Each sprite's width, asked once.
    std::vector<KeyedIndex> entries(m_Sprites.size());
    for (size_t i = 0; i < m_Sprites.size(); ++i) {
        const Sprite* sprite = m_Sprites[i];
        const RectFloat* rect = sprite ? &sprite->getUVPosSize() : nullptr;
        // The width of a null entry is NaN, which keyBits places below every number: first
        // ascending, last descending.
        const float width = rect ? rect->right - rect->left : std::numeric_limits<float>::quiet_NaN();
        // Only the low 32 bits of the key are filled, so the upper four bytes are zero in every
        // entry and the radix sort skips their passes.
        entries[i] = KeyedIndex{keyBits(width, descending), static_cast<std::uint32_t>(i)};
    }
    if (sortKeyedIndexes(entries)) reorderByKeyedIndexes(m_Sprites, entries);
}

} // namespace tz2
