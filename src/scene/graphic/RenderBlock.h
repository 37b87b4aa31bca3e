// A node that draws many Renderables (the desktop's icons) as one entry of
// the render list, in the order of its list, which the application sets by
// sorting every frame.
//
// The list is plain: it holds no references and is neither a link nor saved,
// so whoever adds an object removes it before the object is destroyed. The
// same object may stand in the list more than once; a null entry is kept and
// skipped when drawing. In a stream the block is exactly a Node: a loaded
// block is enabled and empty. Main thread only.
#pragma once

#include "fund/object/Node.h"

#include <vector>

namespace tz2 {

class Renderable;

class RenderBlock : public Node {
    TZ2_DECLARE_CLASS(RenderBlock)
public:
    RenderBlock() = default;

    void collect(Serialization& serializer) override;

    // Appends to the end of the list.
    void addRenderable(Renderable* renderable);
    // Removes the first entry equal to `renderable`, keeping the others'
    // order; nothing when it is not in the list.
    void removeRenderable(Renderable* renderable);
    // Orders the list by Renderable::getSortKey, asked afresh of every entry
    // once per sort, and equal keys by Renderable::getSortTieBreak (the same
    // direction); a null entry counts as smaller than any key. Entries that
    // still compare equal keep their order.
    void sortRenderables(bool descending);

    const std::vector<Renderable*>& getRenderables() const { return m_Renderables; }

    bool isEnabled() const { return m_bEnabled; }
    void setEnabled(bool enabled) { m_bEnabled = enabled; }

private:
    bool m_bEnabled = true;
    std::vector<Renderable*> m_Renderables;
};

} // namespace tz2
