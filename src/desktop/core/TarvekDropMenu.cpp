// Tarvek's move, copy or link menu: a right-button drop waits for it, and leaving it drops the drop.
//
// The drop target hands a right-button drop to `m_DragDrop.m_DropChoice`,
// whose hook is `askDropChoice`: the drop begins at its point, the files
// join the pending list (desktop files are only marked) and, when any is
// pending, the menu opens at the drop point. A row runs the import or the
// links on the pending list (TarvekDrops.cpp) and closes the menu; however
// the menu closes (a row, the pointer leaving it, a press elsewhere), the
// waiting drop and the pending list are let go, so that nothing acts on
// them later.
#include "desktop/core/Tarvek.h"

#include "fund/io/file/logger/Logger.h"

#include <string>

namespace {

const float kDropMessageMilliseconds = 2000.0f;

} // namespace

void Tarvek::showMoveCopyPasteMenu()
{
    PopupMenuFrame& menu = m_Menus[PopupMenuId::MoveCopyPaste];
    menu.setOnClose([this] { m_DragDrop.forgetWaitingDrop(); });
    menu.show();
}

// The menu's rows (TarvekMenuRows.cpp) link, move and copy the pending
// files; each closes the menu and changes the layout.
// A right-button drop of the drop target (the hook of
// `m_DragDrop.m_DropChoice`): begin, the files, and the menu at the drop
// point when any file is pending; a drop of desktop files only marks
// them. A menu that cannot open lets the drop go (logged).
void Tarvek::askDropChoice(const FileDrop& drop)
{
    onDropBegin(drop.point);
    for (const std::wstring& path : drop.files.paths) onDropFile(path);
    if (!drop.files.isComplete())
        m_Frame.overlays().showCentredMessage(L"info", L"pathtoolong", kDropMessageMilliseconds);
    if (refuseWholeDrop() || m_DragDrop.m_DroppedFiles.empty()) {
        // Refused whole, which says so; or only desktop files: they are
        // marked, there is nothing to ask.
        m_DragDrop.m_DropChoice.clear();
        return;
    }
    processDroppedFiles(drop.effect == DROPEFFECT_COPY, true);
    if (!isMoveCopyPasteMenuOpen()) {
        tz2::getLogger().writeLine("The move, copy or link menu could not open; a right-button drop of " +
                                   std::to_string(m_DragDrop.m_DroppedFiles.size()) + " files is let go.");
        m_DragDrop.forgetWaitingDrop();
    }
}
