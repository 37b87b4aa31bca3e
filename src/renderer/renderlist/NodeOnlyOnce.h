// A node whose links are handed out once: to the first render-list fill
// after it was enabled.
//
// Every link query of the render list's kind (`getLinks` into a vector of
// object pointers) goes through `collectLinks`: with the once flag set and
// the always flag clear, the first query clears the once flag, marks the
// render lists dirty and answers the links; later queries answer nothing.
// The fill asks a node for its "PropRenderingOperationSet", then its
// "PropRenderingOperationDraw", then its "Child" links, so a fresh node
// gives its Set links to one fill and nothing else, and the next fill runs
// again without them. With the always flag set the node answers like a plain
// Node and keeps its once flag (a search of the scene sets it while it
// gathers the node's links). With both flags clear it answers nothing, so
// its subtree is not walked.
//
// Class record "NodeOnlyOnce" (base Node, created by name). Stored record:
// exactly the Node's; a loaded node starts with once set and always clear.
#pragma once

#include "fund/object/Node.h"

#include <vector>

namespace tz2 {

class NodeOnlyOnce : public Node {
    TZ2_DECLARE_CLASS(NodeOnlyOnce)

public:
    NodeOnlyOnce() = default;

    // The once flag.
    bool isEnabled() const { return m_bOnce; }
    // Stores the once flag and marks the render lists dirty.
    void setEnabled(bool enabled);
    void setAlways(bool always) { m_bAlways = always; }
    bool isAlways() const { return m_bAlways; }

    // Appends the type's links as described above; false when it appended
    // nothing because both flags are clear.
    bool collectLinks(const Rtti& linkType, std::vector<Object*>& out) const;

    using Node::getLinks;
    void getLinks(const Rtti& linkType, std::vector<Object*>& out) const override;

private:
    // Cleared by a const query: handing the links out is what uses them up.
    mutable bool m_bOnce = true;
    bool m_bAlways = false;
};

} // namespace tz2
