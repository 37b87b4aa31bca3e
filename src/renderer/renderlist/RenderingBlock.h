// The render list: the flat, ordered sequence of render operations the
// renderer executes for one frame, collected from the scene graph.
//
// `fill` rebuilds the list only when it was marked dirty; a clean list is
// drawn again unchanged every frame. Render lists are invalidated, never
// patched: whoever changes which nodes and operations are reachable from the
// rendered root marks them dirty before the next frame. The list holds plain
// pointers: the scene graph's links keep the objects alive.
//
// Fill, with a camera and a root: entry 0 is the camera, then a breadth-first
// walk from the root over "Child" links. Of every node met (an object that is
// no Node is passed over) whose first "IgnoreNode" link does not have its
// flag set, the list takes its "PropRenderingOperationSet" links, then its
// "PropRenderingOperationDraw" links, each in link order, and queues its
// "Child" links in link order. Every node of one depth comes before any node
// one level deeper. A node reachable along several paths is walked once per
// path. A loaded scene file may hold a cycle of "Child" links: the cycle is
// reported and the walk starts again without the links that close it (found
// depth first in link order from the root); a NodeOnlyOnce met before that
// has handed out its links already. The entries are not tested: the renderer
// decides what each does.
//
// No class record of its own (it answers Node's). Main thread only.
#pragma once

#include "fund/object/Node.h"

#include <cstddef>
#include <set>
#include <utility>
#include <vector>

namespace tz2 {

class Camera;

class RenderingBlock : public Node {
public:
    // Named "RenderingBlock", clean and empty.
    RenderingBlock();

    void setDirty() { m_bDirty = true; }
    bool isDirty() const { return m_bDirty; }

    // Rebuilds the list when dirty (see above); the dirty flag is cleared
    // before the walk, so a node that marks the lists dirty during it leaves
    // the list dirty for the next frame. Without a camera the assertion
    // "Cannot render the scene. You have to set a camera first!" is
    // reported and a dirty list is rebuilt without the camera entry.
    void fill(Camera* camera, Object* root);

    const std::vector<Object*>& getOperations() const { return m_Operations; }

private:
    // The list holds the camera alone and the queue the root.
    void startWalk(Camera* camera, Object* root);
    // Walks on from the queue's head; false, stopping before the head entry,
    // once the queue holds more than `limit` entries.
    bool walk(size_t limit);
    // The "Child" links (parent, child) that close a cycle below the root.
    void findCycleLinks(Object* root);

    bool m_bDirty = false;
    std::vector<Object*> m_Operations;
    std::vector<Object*> m_Children;
    std::vector<Object*> m_Queue;
    size_t m_iHead = 0;
    std::set<std::pair<const Object*, const Object*>> m_CycleLinks;
};

} // namespace tz2
