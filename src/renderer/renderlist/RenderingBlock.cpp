#include "renderer/renderlist/RenderingBlock.h"

#include "fund/debug/Assert.h"
#include "fund/object/ObjectManager.h"
#include "fund/object/PropertyTags.h"
#include "renderer/renderlist/IgnoreNode.h"
#include "scene/camera/Camera.h"

#include <cstdint>
#include <unordered_map>

namespace tz2 {

namespace {

// The object as a node the walk enters: a Node whose first "IgnoreNode" link
// (when it is an IgnoreNode at all) does not have its flag set; else null.
Node* walkedNode(Object* object)
{
    if (!object || !object->isKindOf(Node::classRtti())) return nullptr;
    Node* node = dynamic_cast<Node*>(object);
    if (!node) return nullptr;
    Object* link = node->getFirstLink(IgnoreNode::classRtti());
    if (link && link->isKindOf(IgnoreNode::classRtti())) {
        const IgnoreNode* ignore = dynamic_cast<const IgnoreNode*>(link);
        if (ignore && ignore->getIgnore()) return nullptr;
    }
    return node;
}

} // namespace

RenderingBlock::RenderingBlock() { setName(L"RenderingBlock"); }

void RenderingBlock::fill(Camera* camera, Object* root)
{
    if (!camera) TZ2_FAIL("Cannot render the scene. You have to set a camera first!");
    if (!m_bDirty) return;
    m_bDirty = false;

    m_CycleLinks.clear();
    startWalk(camera, root);
    // Every walked entry is a live object, so a walk with more entries than
    // there are objects meets some node more than once: along several paths
    // of an acyclic scene, or round a cycle. Only then are the cycles looked
    // for; a scene without one is walked on as it is.
    ObjectManager& objects = ObjectManager::instance();
    const long long live = static_cast<long long>(objects.getCreatedCount()) - objects.getDestroyedCount();
    if (!walk(live > 0 ? static_cast<size_t>(live) : 1)) {
        findCycleLinks(root);
        if (!m_CycleLinks.empty()) {
            TZ2_FAIL("Error in RenderingBlock::fill. The Child links below the root form a cycle; the links closing "
                     "it are not followed.");
            startWalk(camera, root);
        }
        walk(SIZE_MAX);
    }
    m_Queue.clear();
    m_Children.clear();
}

void RenderingBlock::startWalk(Camera* camera, Object* root)
{
    m_Operations.clear();
    if (camera) m_Operations.push_back(camera);
    m_Queue.clear();
    m_iHead = 0;
    if (root) m_Queue.push_back(root);
}

bool RenderingBlock::walk(size_t limit)
{
    // A queue as a vector read from `m_iHead` on: every entry stays in it
    // until the fill ends, one pointer per visit.
    for (; m_iHead < m_Queue.size(); ++m_iHead) {
        if (m_Queue.size() > limit) return false;
        Node* node = walkedNode(m_Queue[m_iHead]);
        if (!node) continue;
        node->getLinks(tags::PropRenderingOperationSet(), m_Operations);
        node->getLinks(tags::PropRenderingOperationDraw(), m_Operations);
        m_Children.clear();
        node->getLinks(links::Child(), m_Children);
        for (Object* child : m_Children) {
            if (!m_CycleLinks.empty() && m_CycleLinks.count({node, child})) continue;
            m_Queue.push_back(child);
        }
    }
    return true;
}

void RenderingBlock::findCycleLinks(Object* root)
{
    m_CycleLinks.clear();
    // Depth first over the nodes the walk enters, without asking them for
    // their links the way the walk does (that would use up a NodeOnlyOnce).
    // A link to a node that is still on the path closes a cycle.
    std::unordered_map<const Object*, bool> onPath;
    struct Frame {
        const Node* node;
        size_t next;
    };
    std::vector<Frame> path;
    auto enter = [&](Object* object) {
        const Node* node = walkedNode(object);
        if (!node) return;
        onPath[node] = true;
        path.push_back({node, 0});
    };
    enter(root);
    while (!path.empty()) {
        const Node* node = path.back().node;
        const LinkList& children = node->getLinkList(links::Child());
        if (path.back().next >= children.size()) {
            onPath[node] = false;
            path.pop_back();
            continue;
        }
        Object* child = children[path.back().next++].get();
        auto seen = onPath.find(child);
        if (seen != onPath.end()) {
            if (seen->second) m_CycleLinks.insert({node, child});
            continue;
        }
        enter(child);
    }
}

} // namespace tz2
