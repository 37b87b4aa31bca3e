// Tarvek's move, copy or link menu: a right-button drop waits for it, its rows move, copy or link the dropped files, and leaving it drops the drop.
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

#include "desktop/interaction/PopupMenuRows.h"
#include "fund/io/file/logger/Logger.h"

#include <string>

namespace {

const float kDropMessageMilliseconds = 2000.0f;

} // namespace

std::vector<PopupMenuEntry> Tarvek::moveCopyPasteMenuEntries()
{
    // Each row closes the menu and changes the layout; the new icons come
    // at the drop point (the links around the pointer).
    const std::vector<PopupMenuId> closes = {PopupMenuId::MoveCopyPaste};
    return {
        {DropRowLink, DropRowLink, [this](int) { linkDroppedFiles(); }, closes, true},
        {DropRowMove, DropRowMove, [this](int) { importDroppedFiles(false); }, closes, true},
        {DropRowCopy, DropRowCopy, [this](int) { importDroppedFiles(true); }, closes, true},
    };
}

void Tarvek::showMoveCopyPasteMenu()
{
    PopupMenuFrame& menu = m_Menus[PopupMenuId::MoveCopyPaste];
    menu.setOnClose([this] { forgetWaitingDrop(); });
    menu.show();
}

void Tarvek::askDropChoice(const FileDrop& drop)
{
    onDropBegin(drop.point);
    for (const std::wstring& path : drop.files.paths) onDropFile(path);
    if (!drop.files.isComplete()) showCentredMessage(L"info", L"pathtoolong", kDropMessageMilliseconds);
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
        forgetWaitingDrop();
    }
}

void Tarvek::forgetWaitingDrop()
{
    m_DragDrop.m_bDropAsksMenu = false;
    m_DragDrop.m_DropChoice.clear();
    m_DragDrop.m_DroppedFiles.clear();
}
