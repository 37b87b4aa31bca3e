#include "scene/graphic/RenderBlock.h"

#include "fund/object/ClassBuilder.h"
#include "fund/object/Serialization.h"
#include "scene/graphic/Renderable.h"
#include "scene/graphic/SortOrder.h"

#include <algorithm>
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
    auto key = [](Renderable* renderable) {
        return renderable ? renderable->getSortKey() : std::numeric_limits<float>::quiet_NaN();
    };
    auto tieBreak = [](Renderable* renderable) { return renderable ? renderable->getSortTieBreak() : 0u; };
    std::stable_sort(m_Renderables.begin(), m_Renderables.end(), [&](Renderable* a, Renderable* b) {
        const float keyA = key(a), keyB = key(b);
        if (isKeyBefore(keyA, keyB, descending)) return true;
        if (isKeyBefore(keyB, keyA, descending)) return false;
        return descending ? tieBreak(a) > tieBreak(b) : tieBreak(a) < tieBreak(b);
    });
}

} // namespace tz2
