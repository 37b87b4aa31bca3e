/*
 * Searches the scene breadth first, with a queue of objects still to be tested and a list of those
 * ever queued. Unseen links join at the back, so a match nearer the root wins over a deeper one.
 * Objects are marked when queued rather than when tested, which keeps shared objects and cycles
 * from entering twice.
 */
#include "app/EngineFunctions.h"

#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "renderer/renderlist/IgnoreNode.h"
#include "renderer/renderlist/NodeOnlyOnce.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace tz2 {

Object* findObjectByName(Object* root, const std::wstring& name)
{
    if (!root) return nullptr;
    std::deque<Object*> queue{root};
    std::vector<Object*> visited{root};
    const Rtti* linkTypes[] = {&IgnoreNode::classRtti(), &Node::classRtti(), &tags::PropRenderingOperationSet(),
                               &tags::PropRenderingOperationDraw(), &links::Child()};
    std::vector<Object*> linked;
    while (!queue.empty()) {
        Object* object = queue.front();
        queue.pop_front();
        if (object->getName() == name) return object;
        if (!object->isKindOf(Node::classRtti())) continue;
        Node* node = static_cast<Node*>(object);

        // A NodeOnlyOnce hands out its links only once per fill; the search
        // must neither miss them nor use up that once.
        NodeOnlyOnce* once = node->isKindOf(NodeOnlyOnce::classRtti()) ? static_cast<NodeOnlyOnce*>(node) : nullptr;
        const bool wasAlways = once && once->isAlways();
        if (once) once->setAlways(true);
        // Emptied once per node, outside the loop, because the calls for the five link types
        // gather into the same list.
        linked.clear();
        for (const Rtti* type : linkTypes) node->getLinks(*type, linked);
        if (once) once->setAlways(wasAlways);

        for (Object* next : linked) {
            // The scan is linear, so each link costs more as the number of objects reached grows.
            if (!next || std::find(visited.begin(), visited.end(), next) != visited.end()) continue;
            visited.push_back(next);
            queue.push_back(next);
        }
    }
    return nullptr;
}

} // namespace tz2
