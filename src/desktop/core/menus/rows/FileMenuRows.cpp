// The rows of the menus the files fill: the move, copy or link menu after a drop and the open-with menu.
#include "desktop/core/menus/rows/MenuRows.h"

#include "desktop/core/ProgramStore.h"
#include "desktop/core/files/DesktopFiles.h"
#include "desktop/core/menus/DesktopMenus.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/interaction/PopupMenuTable.h"

namespace {

using Id = PopupMenuId;

} // namespace

// ---- The move, copy or link menu --------------------------------------------

// After a right-button drop: three rows, hit tested only while it animates
// (and on pointer moves), opened once and not refreshed while open. Each row
// closes the menu and changes the layout; the new icons come at the drop
// point (the links around the pointer).
PopupMenuDescription moveCopyPasteMenuRows(DesktopFiles& files)
{
    PopupMenuTable t(L"movecopypaste");
    const std::vector<Id> closes = {Id::MoveCopyPaste};
    t.row(DropRowMove, L"move").runs([&files] { files.importDroppedFiles(false); }).closes(closes).changesLayout();
    t.row(DropRowCopy, L"copy").runs([&files] { files.importDroppedFiles(true); }).closes(closes).changesLayout();
    t.row(DropRowLink, L"link").runs([&files] { files.linkDroppedFiles(); }).closes(closes).changesLayout();
    PopupMenuDescription& d = t.description();
    d.hitOrder = {DropRowLink, DropRowMove, DropRowCopy};
    d.referenceRowId = DropRowLink;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return t.take();
}

// ---- The open-with menu -----------------------------------------------------

// The programs stored for the marked file's extension, each with its remove
// mark (laid out and measured at three times its width), then the row
// choosing another program. A chosen program opens the file and closes both
// menus; a cancelled choice leaves them open; a remove mark refills the
// menu in place (`refill`), one row shorter.
PopupMenuDescription openWithMenuRows(DesktopMenus& menus, DesktopFiles& files, std::function<void()> refill)
{
    PopupMenuTable t(L"openwith");
    t.row(OpenWithRowOther, L"otherprogram").runs([&menus, &files] {
        if (!files.chooseOtherProgram()) return;
        menus.closeOpenWithMenu();
        menus.closeIconPropsMenu();
    });
    t.list(OpenWithRowPrograms, OpenWithRowLastProgram)
        .before(OpenWithRowOther)
        .runs([&files](int index) { files.openMarkedWithProgram(index); })
        .closes({Id::OpenWith, Id::IconProps});
    t.removeMarks(OpenWithRowRemoveProgram, OpenWithRowRemoveProgram + ProgramStore::kSlots - 1, L"x ", 3.0f)
        .runs([&files, refill](int index) {
            files.removeProgram(index);
            runSlot(refill);
        });
    PopupMenuDescription& d = t.description();
    d.referenceRowId = OpenWithRowOther;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    return t.take();
}
