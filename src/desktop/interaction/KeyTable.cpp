// The key shortcut table and its lookup.
#include "desktop/interaction/KeyTable.h"

#include "desktop/interaction/InteractionState.h"

#include <windows.h>

#include <iterator>

namespace {

using IS = InteractionState;

// These conditions tell apart the rows that share a key. `withCtrl` and `withoutCtrl` split 'C'
// between copying and flying to the computer icon.
bool withCtrl(const KeyContext& c) { return c.ctrl; }
bool withoutCtrl(const KeyContext& c) { return !c.ctrl; }
bool ctrlButtonsUp(const KeyContext& c) { return c.ctrl && !c.anyButtonDown; }
bool buttonsUp(const KeyContext& c) { return !c.anyButtonDown; }
bool noneMarked(const KeyContext& c) { return c.markedCount == 0; }
// Together with `noneMarked` this and the next split the up arrow. With icons marked and the left
// button down none of the three holds, so the key finds no row.
bool markedLeftUpCtrl(const KeyContext& c) { return c.markedCount > 0 && !c.leftDown && c.ctrl; }
bool markedLeftUpNoCtrl(const KeyContext& c) { return c.markedCount > 0 && !c.leftDown && !c.ctrl; }
bool inScreenSpace(const KeyContext& c) { return c.screenSpace; }
// The four Tab conditions cover every context exactly once: screen space is asked first, then back
// space, and only outside both does Ctrl choose which one to enter.
bool inBackSpace(const KeyContext& c) { return !c.screenSpace && c.backSpace; }
bool enteringBackSpace(const KeyContext& c) { return !c.screenSpace && !c.backSpace && c.ctrl; }
bool enteringScreenSpace(const KeyContext& c) { return !c.screenSpace && !c.backSpace && !c.ctrl; }

// Letters stand for their own virtual-key codes, and a null condition matches in any context. Rows
// of one key have conditions that exclude each other, so their order does not matter now; a new
// row that overlaps an earlier one of its key would be reached only where the earlier one fails.
const KeyRow kRows[] = {
    {'A', ctrlButtonsUp, IS::LatchA, InputCommand::SelectAll, KeyMessage::None, nullptr, nullptr},
    {VK_DELETE, buttonsUp, IS::LatchDelete, InputCommand::AskDeleteMarked, KeyMessage::None, nullptr, nullptr},
    {VK_LEFT, nullptr, IS::LatchLeft, InputCommand::StepCameraPathBack, KeyMessage::None, nullptr, nullptr},
    {VK_RIGHT, nullptr, IS::LatchRight, InputCommand::StepCameraPathForward, KeyMessage::None, nullptr, nullptr},
    {VK_UP, noneMarked, IS::LatchUp, InputCommand::MessageOnly, KeyMessage::Text, L"textcenter", L"noiconsmarked"},
    {VK_UP, markedLeftUpCtrl, IS::LatchUp, InputCommand::FlyToNextMarked, KeyMessage::Text, L"textcenter",
     L"tonextmarked"},
    {VK_UP, markedLeftUpNoCtrl, IS::LatchUp, InputCommand::ZoomToMarkedIcons, KeyMessage::Text, L"info",
     L"tomarkedicons"},
    {VK_DOWN, nullptr, IS::LatchDown, InputCommand::ZoomOutToTop, KeyMessage::Text, L"info", L"zoomout"},
    {'O', nullptr, IS::LatchO, InputCommand::ZoomToOriginIcon, KeyMessage::None, nullptr, nullptr},
    {'R', nullptr, IS::LatchR, InputCommand::ZoomToTrashIcon, KeyMessage::None, nullptr, nullptr},
    {'C', withoutCtrl, IS::LatchC, InputCommand::FlyToComputerIcon, KeyMessage::None, nullptr, nullptr},
    {VK_F2, nullptr, IS::LatchF2, InputCommand::OpenRenameDialog, KeyMessage::None, nullptr, nullptr},
    {VK_SPACE, nullptr, IS::LatchSpace, InputCommand::OpenSearchDialog, KeyMessage::None, nullptr, nullptr},
    {VK_TAB, inScreenSpace, IS::LatchTab, InputCommand::LeaveScreenSpace, KeyMessage::None, nullptr, nullptr},
    {VK_TAB, inBackSpace, IS::LatchTab, InputCommand::LeaveBackSpace, KeyMessage::None, nullptr, nullptr},
    {VK_TAB, enteringBackSpace, IS::LatchTab, InputCommand::EnterBackSpace, KeyMessage::None, nullptr, nullptr},
    {VK_TAB, enteringScreenSpace, IS::LatchTab, InputCommand::EnterScreenSpace, KeyMessage::None, nullptr, nullptr},
    {'C', withCtrl, IS::LatchCtrlC, InputCommand::CopyIcons, KeyMessage::CountElseNoneMarked, L"textcenter",
     L"iconscopied"},
    {'X', withCtrl, IS::LatchX, InputCommand::CutIcons, KeyMessage::CountWhenMarked, L"textcenter", L"iconscut"},
    {'V', withCtrl, IS::LatchV, InputCommand::PasteIcons, KeyMessage::CountWhenMarked, L"textcenter", L"iconspasted"},
};

} // namespace

// With `keyRowsEnd` this lets other code walk the table; the end pointer lies one past the last
// row and must not be read.
const KeyRow* keyRowsBegin() { return std::begin(kRows); }
const KeyRow* keyRowsEnd() { return std::end(kRows); }

// The result points into the static table and stays valid. Null means that the key has no row or
// that none of its conditions holds, as for 'A' without Ctrl.
const KeyRow* findKeyRow(int key, const KeyContext& context)
{
    // The first match wins. For Ctrl+C the `withoutCtrl` row is passed over and the search runs on
    // to `CopyIcons`.
    for (const KeyRow& row : kRows)
        if (row.key == key && (!row.when || row.when(context))) return &row;
    return nullptr;
}

bool isModifierKey(int key)
{
    // Windows reports Ctrl, Shift and Alt by a general code or by one for each side, depending on
    // the source, so both kinds are listed.
    switch (key) {
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
        return true;
    default:
        return false;
    }
}

// Judges the key alone, whatever the modifiers: 'C' is refused with and without Ctrl. The list is
// kept by hand and differs from `kRows`: `VK_RETURN` has no row there, while 'O', 'R', `VK_F2` and
// `VK_DELETE` have rows and yet return false here.
bool isUnassignableKey(int key)
{
    switch (key) {
    case 'C':
    case VK_SPACE:
    case VK_TAB:
    case VK_RETURN:
    case 'V':
    case 'X':
    case 'A':
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        return true;
    default:
        // Modifiers are refused as well, so a key added to `isModifierKey` becomes unassignable
        // too.
        return isModifierKey(key);
    }
}
