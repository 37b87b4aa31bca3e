/*
 * Answers link queries until the once flag is used up, marking the render lists dirty whenever
 * that flag changes hands.
 */
#include "renderer/renderlist/NodeOnlyOnce.h"

#include "fund/object/ClassBuilder.h"
#include "scene/SceneHost.h"

namespace tz2 {

TZ2_DEFINE_CLASS(NodeOnlyOnce, "NodeOnlyOnce", Node)
void NodeOnlyOnce::describeClass(ClassBuilder<NodeOnlyOnce>& c)
{
    c.setFactory();
    static Rtti tagEnabled("PropNodeOnlyOnceEnabled", nullptr);
    c.addProperty("Enabled", tagEnabled, &NodeOnlyOnce::isEnabled, &NodeOnlyOnce::setEnabled);
}

void NodeOnlyOnce::setEnabled(bool enabled)
{
    m_bOnce = enabled;
    getSceneHost().invalidateRenderLists();
}

bool NodeOnlyOnce::collectLinks(const Rtti& linkType, std::vector<Object*>& out) const
{
    if (!m_bOnce && !m_bAlways) return false;
    if (!m_bAlways) {
        // RenderingBlock::fill clears its dirty flag before walking, so an invalidation made
        // during the walk lasts until the next fill, which then drops these links.
        m_bOnce = false;
        getSceneHost().invalidateRenderLists();
    }
    Node::getLinks(linkType, out);
    return true;
}

void NodeOnlyOnce::getLinks(const Rtti& linkType, std::vector<Object*>& out) const { collectLinks(linkType, out); }

} // namespace tz2
