// Three render lists under one lock, for filling one list while another is
// drawn. Nothing fills, hands over or draws them yet: the frame fills and
// draws the window's single "RenderingBlock" on the main thread.
//
// The lists are named "RenderingBlockA", "RenderingBlockB" and
// "RenderingBlockC" and linked to the manager, whose links keep them alive.
// After construction the first list is the one being filled and no list is
// ready or being drawn. No class record of its own (it answers Node's).
#pragma once

#include "fund/object/CriticalSection.h"
#include "fund/object/Node.h"

namespace tz2 {

class RenderingBlock;

class RenderingBlockManager : public Node {
public:
    RenderingBlockManager();
    ~RenderingBlockManager() override;

    RenderingBlock* getFillingBlock() const { return m_pFilling; }
    RenderingBlock* getReadyBlock() const { return m_pReady; }
    RenderingBlock* getDrawingBlock() const { return m_pDrawing; }

private:
    RenderingBlock* m_pFilling = nullptr;
    RenderingBlock* m_pReady = nullptr;
    RenderingBlock* m_pDrawing = nullptr;
    CriticalSection m_Lock;
};

} // namespace tz2
