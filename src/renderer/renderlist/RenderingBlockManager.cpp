/*
 * Creates three named render lists and picks the first for filling.
 */
#include "renderer/renderlist/RenderingBlockManager.h"

#include "renderer/renderlist/RenderingBlock.h"

namespace tz2 {

RenderingBlockManager::RenderingBlockManager()
{
    static const wchar_t* const names[] = {L"RenderingBlockA", L"RenderingBlockB", L"RenderingBlockC"};
    for (const wchar_t* name : names) {
        const PtrOf<RenderingBlock> block = makePtr<RenderingBlock>();
        block->setName(name);
        // The link keeps the block alive once `block` goes out of scope; m_pFilling is a plain
        // pointer.
        addLink(block.get());
        if (!m_pFilling) m_pFilling = block.get();
    }
}

RenderingBlockManager::~RenderingBlockManager() = default;

} // namespace tz2
