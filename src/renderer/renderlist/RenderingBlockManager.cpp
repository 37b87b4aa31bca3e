#include "renderer/renderlist/RenderingBlockManager.h"

#include "renderer/renderlist/RenderingBlock.h"

namespace tz2 {

RenderingBlockManager::RenderingBlockManager()
{
    static const wchar_t* const names[] = {L"RenderingBlockA", L"RenderingBlockB", L"RenderingBlockC"};
    for (const wchar_t* name : names) {
        RenderingBlock* block = new RenderingBlock;
        block->setName(name);
        addLink(block);
        if (!m_pFilling) m_pFilling = block;
    }
}

RenderingBlockManager::~RenderingBlockManager() = default;

} // namespace tz2
