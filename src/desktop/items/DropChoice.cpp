// A right-button drop waiting for the move, copy or link choice.
#include "desktop/items/DropChoice.h"

#include "fund/io/file/logger/Logger.h"

#include <string>

void DropChoice::offer(FileDrop drop)
{
    m_Pending = std::move(drop);
    m_bPending = true;
    if (m_Hook) {
        // A copy: the hook may take the drop (or a new one may come) while
        // it runs.
        const FileDrop offered = m_Pending;
        m_Hook(offered);
        return;
    }
    tz2::getLogger().writeLine("A right-button drop of " + std::to_string(m_Pending.files.paths.size()) +
                               " files waits: no move, copy or link menu is bound.");
}

FileDrop DropChoice::take()
{
    FileDrop drop = std::move(m_Pending);
    clear();
    return drop;
}

void DropChoice::clear()
{
    m_Pending = FileDrop();
    m_bPending = false;
}
