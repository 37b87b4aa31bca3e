/*
 * Keeps a plain list of Renderable pointers and sorts it on demand. A sort packs each entry's key
 * and tie-break into one 64-bit number, has sortKeyedIndexes order those numbers, then moves the
 * pointers to match. The list stays untouched when the numbers already stand in order.
 */
#include "scene/graphic/RenderBlock.h"

#include "fund/object/ClassBuilder.h"
#include "fund/object/Serialization.h"
#include "scene/graphic/Renderable.h"
#include "scene/graphic/SortOrder.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tz2 {

TZ2_DEFINE_CLASS(RenderBlock, "RenderBlock", Node)
void RenderBlock::describeClass(ClassBuilder<RenderBlock>& c)
{
    c.setFactory();
    static Rtti tagEnabled("PropRenderBlockEnabled", nullptr);
    c.addProperty("Enabled", tagEnabled, &RenderBlock::isEnabled, &RenderBlock::setEnabled);
}

void RenderBlock::collect(Serialization& serializer)
{
    Node::collect(serializer);
    serializer.collect(this);
}

void RenderBlock::addRenderable(Renderable* renderable) { m_Renderables.push_back(renderable); }

void RenderBlock::removeRenderable(Renderable* renderable)
{
    auto it = std::find(m_Renderables.begin(), m_Renderables.end(), renderable);
    if (it != m_Renderables.end()) m_Renderables.erase(it);
}

void RenderBlock::sortRenderables(bool descending)
{
    // Each entry's key and tie-break, asked once: the key above, the
    // tie-break below, both turned round for a descending sort.
    std::vector<KeyedIndex> entries(m_Renderables.size());
    for (size_t i = 0; i < m_Renderables.size(); ++i) {
        Renderable* renderable = m_Renderables[i];
        // NaN turns into the lowest key bits, so a null entry comes first ascending and last
        // descending.
        const float key = renderable ? renderable->getSortKey() : std::numeric_limits<float>::quiet_NaN();
        const std::uint32_t tieBreak = renderable ? renderable->getSortTieBreak() : 0u;
        // A key of 2.0 has the bits 0xC0000000, so with tie-break 5 the entry gets
        // 0xC000000000000005 ascending and 0x3FFFFFFFFFFFFFFA descending.
        entries[i].key = (std::uint64_t(keyBits(key, descending)) << 32) | (descending ? ~tieBreak : tieBreak);
        entries[i].index = static_cast<std::uint32_t>(i);
    }
    if (sortKeyedIndexes(entries)) reorderByKeyedIndexes(m_Renderables, entries);
}

} // namespace tz2
