// The help rules of a frame, their row tables and the marked files' information.
#include "desktop/core/frame/HelpRules.h"

#include "desktop/base/ColorScheme.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/scalartypes/string/StringConversion.h"

namespace {

using Menu = PopupMenuId;

// Upper end for a row range that stays open: as the largest 32-bit value it lets `row <=
// entry.last` hold for each row from `first` on.
const int kNoEnd = 0x7fffffff;

// `menuHelpKey` takes the first entry that matches, so order counts where ranges meet: an
// open-ended row belongs last in its menu, since it would hide a later entry with a higher id.
// Each key is looked up in the text group that `kMenuGroups` names for the same menu, which is why
// one key, such as "copyht", can serve several menus with different texts.
const std::vector<MenuHelpRow> kMenuRows = {
// The change-colour menu: each colour setting's cell, the reset and two
// ids without a cell.
#define ORVIDE_COLOR_CELL_HELP(Slot, key, member, r, g, b, help, menuId, otherId, variant, iconSlot) \
    {Menu::ChangeColor, menuId, L"" help},
    ORVIDE_COLOR_SETTINGS(ORVIDE_COLOR_CELL_HELP)
#undef ORVIDE_COLOR_CELL_HELP
        {Menu::ChangeColor, ColorRowReset, L"iconcolorresetht"},
    {Menu::ChangeColor, ColorHelpTopBar, L"barcolorht"},
    {Menu::ChangeColor, ColorHelpResetAgain, L"iconcolorresetht"},
    {Menu::Size, SizeRowToScreen, L"toscreensizeht"},
    {Menu::Size, SizeRowToImage, L"toimagesizeht"},
    {Menu::Arrange, ArrangeRowSendToBack, L"backht"},
    {Menu::Arrange, ArrangeRowBringToFront, L"frontht"},
    {Menu::Arrange, ArrangeRowMoveToMiddle, L"middleht"},
    {Menu::MoveCopyPaste, DropRowLink, L"linkht"},
    {Menu::MoveCopyPaste, DropRowMove, L"moveht"},
    {Menu::MoveCopyPaste, DropRowCopy, L"copyht"},
    {Menu::Add, AddRowJumper, L"jumperht"},
    {Menu::Add, AddRowNote, L"noteht"},
    {Menu::Add, AddHelpTrash, L"trashht"},
    {Menu::Add, AddRowOther, L"otherht"},
    {Menu::Add, AddRowDirectory, L"directoryht"},
    {Menu::Add, AddRowLink, L"linkht"},
    {Menu::Add, AddRowFileTypes, AddRowLastFileType, L"filetypeht"},
    {Menu::Add, AddRowRemoveFileType, kNoEnd, L"deletefiletypeht"},
    {Menu::Options, OptionsRowPicPreview, L"picprevht"},
    {Menu::Options, OptionsRowFileExt, L"fileextht"},
    {Menu::Options, OptionsRowLanguage, L"langht"},
    {Menu::Options, OptionsRowFont, L"fontht"},
    {Menu::Options, OptionsRowColor, L"colorht"},
    {Menu::Options, OptionsRowSelRect, L"selrectht"},
    {Menu::Options, OptionsRowHelp, L"showhelpht"},
    {Menu::Options, OptionsRowStartup, L"startatstartupht"},
    {Menu::Options, OptionsRowCheckUpdates, L"checkupdatesht"},
    {Menu::Options, OptionsHelpSelectionMouse, L"showselectionmouseht"},
    {Menu::Options, OptionsRowTheme, L"themeht"},
    {Menu::ScreenProps, ScreenRowNew, L"addht"},
    {Menu::ScreenProps, ScreenRowOptions, L"optionsht"},
    {Menu::ScreenProps, ScreenRowPaste, L"copyht"},
    {Menu::ScreenProps, ScreenHelpRefresh, L"refreshht"},
    {Menu::ScreenProps, ScreenRowSelectAll, L"selectallht"},
    {Menu::ScreenProps, ScreenRowSelectAllInView, L"selectallscreenht"},
    {Menu::ScreenProps, ScreenRowSelectionTool, L"selectionmodeht"},
    {Menu::ScreenProps, ScreenRowSearch, L"searchht"},
    {Menu::IconProps, IconRowColor, L"colorht"},
    {Menu::IconProps, IconRowRename, L"renameht"},
    {Menu::IconProps, IconRowDelete, L"deleteht"},
    {Menu::IconProps, IconRowCut, L"cutht"},
    {Menu::IconProps, IconRowCopy, L"copyht"},
    {Menu::IconProps, IconRowOpen, L"openht"},
    {Menu::IconProps, IconHelpProperties, L"propht"},
    {Menu::IconProps, IconRowKeyShortcut, L"keyshortcutsht"},
    {Menu::IconProps, IconRowProperties, L"propht"},
    {Menu::IconProps, IconRowRemoveKeyShortcuts, L"deletekeyshortcutsht"},
    {Menu::IconProps, IconRowSameSize, L"samesizeht"},
    {Menu::IconProps, IconRowJumpLocation, L"setjumplocht"},
    {Menu::IconProps, IconHelpChoosePicture, L"changeiconht"},
    {Menu::IconProps, IconHelpRemoveIcon, L"removeiconht"},
    {Menu::IconProps, IconRowSize, L"changesizeht"},
    {Menu::IconProps, IconRowSelectSameSize, L"selectallsamesizeht"},
    {Menu::IconProps, IconRowSelectSameSizeInView, L"selectallsamesizescreenht"},
    {Menu::IconProps, IconRowArrange, L"arrangeht"},
    {Menu::IconProps, IconRowSort, L"sortht"},
    {Menu::IconProps, IconRowOpenWith, L"openwithht"},
    {Menu::IconProps, IconRowEmptyTrash, L"emptytrashht"},
    {Menu::IconProps, IconRowFadeIn, L"fadeinht"},
    {Menu::IconProps, IconRowNoFadeIn, L"fadeindeleteht"},
    {Menu::OpenWith, OpenWithRowOther, L"otherprogramht"},
    {Menu::OpenWith, OpenWithRowPrograms, OpenWithRowLastProgram, L"programchoosenht"},
    {Menu::OpenWith, OpenWithRowRemoveProgram, kNoEnd, L"deleteprogramht"},
};

// The last value decides what a row without help does to the panel: true empties it, false keeps
// the text an earlier rule put there. The sorting menu has no entry in `kMenuRows`, so with false
// here it leaves the panel as it found it.
const std::vector<MenuHelpGroup> kMenuGroups = {
    {Menu::ChangeColor, L"changecolor", false},
    {Menu::Size, L"size", true},
    {Menu::Arrange, L"arrange", true},
    {Menu::MoveCopyPaste, L"movecopypaste", true},
    {Menu::SortingGroup, L"sortinggroup", false},
    {Menu::Add, L"add", true},
    {Menu::Options, L"options", true},
    {Menu::ScreenProps, L"screenprops", true},
    {Menu::IconProps, L"iconprops", true},
    {Menu::OpenWith, L"openwith", true},
};

// The menus whose row help one rule gives, in the order they are tested.
const Menu kListedMenus[] = {Menu::Size, Menu::Arrange, Menu::MoveCopyPaste, Menu::SortingGroup,
                             Menu::Add,  Menu::Options, Menu::ScreenProps,   Menu::IconProps};

// A gesture menu's sectors: panel and hover key; sector -1 stands for every
// sector the table lacks.
struct SectorHelp {
    HelpFrame::Gesture gesture;
    int sector;
    const wchar_t* panelKey;
    const wchar_t* hoverKey;
};
struct GestureHelpGroup {
    HelpFrame::Gesture gesture;
    const wchar_t* group;
    // When set, the hovered icon's own cursor text does not replace the gesture's hover text at
    // the end of `panelHelpTexts`.
    bool suppressesIconHelp;
};
// Tested in this order, and the first gesture shown wins. Each gesture listed here needs a row
// with sector -1 in `kSectors`, because the row found is used without a null check.
const GestureHelpGroup kGestureGroups[] = {
    {HelpFrame::GestureSelectGroup, L"selectgroup", true},
    {HelpFrame::GestureSelection, L"selection", true},
    {HelpFrame::GestureNavigation, L"navigation", false},
};
// Rows may stand in any order within a gesture: an exact sector wins even when the -1 row comes
// before it. The first two gestures share key names, yet their texts differ by the group they are
// looked up in.
const SectorHelp kSectors[] = {
    {HelpFrame::GestureSelectGroup, 1, L"lineht", L"line"},
    {HelpFrame::GestureSelectGroup, 0, L"rectht", L"rect"},
    {HelpFrame::GestureSelectGroup, 2, L"freelineht", L"freeline"},
    {HelpFrame::GestureSelectGroup, -1, L"nothingselht", L"nothingsel"},
    {HelpFrame::GestureSelection, 2, L"freelineht", L"freeline"},
    {HelpFrame::GestureSelection, 0, L"rectht", L"rect"},
    {HelpFrame::GestureSelection, 3, L"planeht", L"plane"},
    {HelpFrame::GestureSelection, 1, L"brushht", L"brush"},
    {HelpFrame::GestureSelection, -1, L"nothingselht", L"nothingsel"},
    {HelpFrame::GestureNavigation, 0, L"zoomtoht", L"zoomto"},
    {HelpFrame::GestureNavigation, 1, L"prevht", L"prev"},
    {HelpFrame::GestureNavigation, 2, L"zoomawayht", L"zoomaway"},
    {HelpFrame::GestureNavigation, 3, L"nextht", L"next"},
    {HelpFrame::GestureNavigation, -1, L"zoominght", L"zooming"},
};

// The sorting circle's options in the order the first lit one is looked for.
const wchar_t* const kSortingKeys[GestureState::SortingOptionCount] = {
    L"sortbydate",   L"sortbyname",    L"sortbytype", L"sortbysize", L"sortbydepth",
    L"sortascended", L"sortdescended", L"createline", L"createrect", L"createfreeline",
};

// Group drawing by shape: the key of the armed shape's hover help and the
// panel text in group "selectgroup", and the hover help of group "info"
// while it waits for its drag.
struct ShapeHelp {
    // Shown only once the shape is started and the left button is up; the panel text beside it
    // needs just the armed shape.
    const wchar_t* armedHoverKey;
    const wchar_t* armedPanelKey;
    // Used by `groupDrawingHelpTexts` alone, for a shape that is armed but not yet dragging.
    const wchar_t* waitingKey;
};
// Indexed by the same shape number as `HelpFrame::drawing`, so the rows must keep the order of the
// shape constants.
const ShapeHelp kShapes[HelpFrame::ShapeCount] = {
    {L"line", L"creatinglineht", L"creatingline"},
    {L"rect", L"creatingrectht", L"creatingrectangle"},
    {L"freeline", L"creatingfreelineht", L"creatingfreeline"},
};

const wchar_t* const kInfo = L"info";

// The text of a key in its group.
std::wstring text(const HelpFrame& frame, const wchar_t* group, const wchar_t* key)
{
    // The language object keeps the selected group as state, and `getText` answers from it.
    // Selecting anew on each call lets several calls stand in one expression, whatever order the
    // operands are evaluated in.
    frame.lang.selectGroup(group);
    return frame.lang.getText(key);
}

// The sector's row, else the gesture's row for every other sector.
const SectorHelp* sectorHelp(HelpFrame::Gesture gesture, int sector)
{
    // For example, the navigation gesture with sector 1 returns the "prev" row at once, while
    // sector 7 matches none and ends with the -1 row, "zooming". The result is null only for a
    // gesture that has no matching row and no -1 row.
    const SectorHelp* other = nullptr;
    for (const SectorHelp& row : kSectors) {
        if (row.gesture != gesture) continue;
        if (row.sector == sector) return &row;
        if (row.sector < 0) other = &row;
    }
    return other;
}

const MenuHelpGroup& menuGroup(Menu menu)
{
    for (const MenuHelpGroup& entry : kMenuGroups)
        if (entry.menu == menu) return entry;
    // Keeps the returned reference valid for a menu the table lacks, which then gets the colour
    // menu's group. The menus passed in this file each have their own entry.
    return kMenuGroups.front();
}

// The panel text for the hovered row of an open menu.
void menuRowHelp(const HelpFrame& frame, Menu menu, std::wstring& panel)
{
    // The panel is changed in place: a row with help replaces it, and a row without help either
    // empties it or leaves the earlier text, as the menu's group says.
    const MenuHelpGroup& group = menuGroup(menu);
    if (const wchar_t* key = menuHelpKey(menu, frame.hoveredRow(menu)))
        panel = text(frame, group.group, key);
    else if (group.missingRowEmpties)
        panel.clear();
}

bool anyShapeArmed(const HelpFrame& frame)
{
    for (const HelpFrame::GroupDrawing& shape : frame.drawing)
        if (shape.armed) return true;
    return false;
}

// References to the caller's variables, so passing the struct by value still writes through to
// `panelHelpTexts`. An unset hover means that no rule has given one, which differs from an empty
// text.
struct PanelRuleOutput {
    std::wstring& panel;
    std::optional<std::wstring>& hover;
    bool& suppressIconHelp;
};

// The menus, tools and modes of the frame: the first case that matches
// gives the help.
void menuAndModeHelp(const HelpFrame& frame, PanelRuleOutput out)
{
    // Comes before the other menus because the colour menu can be open together with the icon
    // menu, whose row help would otherwise be a candidate too. In that case a further line about
    // the marked icons is appended, even to a panel text that was kept.
    if (frame.isMenuOpen(Menu::ChangeColor)) {
        menuRowHelp(frame, Menu::ChangeColor, out.panel);
        if (frame.isMenuOpen(Menu::IconProps))
            out.panel += L"<endl>" + text(frame, L"changecolor", L"changecolormarkediconsht");
        return;
    }
    if (frame.pointerOnCloseButton) {
        out.hover = text(frame, kInfo, L"quitcaption");
        out.panel = text(frame, kInfo, L"quittext");
        return;
    }
    // The lowest armed shape decides, and its return keeps the gesture, menu and edge rules below
    // from replacing the drawing help.
    for (int shape = 0; shape < HelpFrame::ShapeCount; ++shape) {
        const HelpFrame::GroupDrawing& drawing = frame.drawing[shape];
        if (!drawing.armed) continue;
        if (drawing.started && !frame.leftDown) out.hover = text(frame, L"selectgroup", kShapes[shape].armedHoverKey);
        out.panel = text(frame, L"selectgroup", kShapes[shape].armedPanelKey);
        return;
    }
    for (const GestureHelpGroup& group : kGestureGroups) {
        const HelpFrame::GestureMenuShown& menu = frame.gestures[group.gesture];
        if (!menu.shown) continue;
        // Set before the return, since the caller reads it only after this function has finished.
        if (group.suppressesIconHelp) out.suppressIconHelp = true;
        const SectorHelp* found = sectorHelp(group.gesture, menu.sector);
        out.panel = text(frame, group.group, found->panelKey);
        out.hover = text(frame, group.group, found->hoverKey);
        return;
    }
    // With several of these menus open, the order of `kListedMenus` decides. The return follows
    // even when the hovered row has no help, so no later rule fills a panel that was just emptied.
    for (Menu menu : kListedMenus) {
        if (!frame.isMenuOpen(menu)) continue;
        menuRowHelp(frame, menu, out.panel);
        return;
    }
    // A group that is already fully marked also ends the search, but without a text: the panel
    // then keeps what the caller chose, such as the hint on how to ungroup.
    if (frame.hoveredIsGroupMarker && !frame.middleDrag && !frame.rightDown && !frame.leftDown) {
        if (!frame.hoveredGroupFullyMarked) {
            out.panel = text(frame, L"overgroup", L"overht");
            out.hover = text(frame, L"overgroup", L"over");
        }
        return;
    }
    const bool armed = anyShapeArmed(frame);
    // `pointerX` runs from 0 to 1 across the width and `edgeBand` is a fraction of it: with a band
    // of 0.25 the left edge reaches up to 0.25 and the right edge starts at 0.75.
    const bool atLeft = frame.pointerX <= frame.edgeBand;
    const bool atRight = 1.0f - frame.pointerX <= frame.edgeBand;
    // Inside either space both edges lead back, so the side does not matter here and only the
    // panel text tells the two spaces apart.
    if (!armed && (atLeft || atRight) && (frame.screenSpaceMode || frame.backSpaceMode)) {
        out.hover = text(frame, kInfo, L"goingback");
        out.panel = text(frame, kInfo, frame.screenSpaceMode ? L"inscreenspace" : L"inbackspace");
        return;
    }
    // In the normal view the sides differ: left leads to the screen space, right to the back
    // space. A held right button turns the hint off.
    if (!frame.screenSpaceMode && !frame.backSpaceMode && !armed && !frame.rightDown && (atLeft || atRight)) {
        out.panel = text(frame, kInfo, atLeft ? L"toscreenspaceht" : L"tobackspaceht");
        out.hover = text(frame, kInfo, atLeft ? L"toscreenspace" : L"tobackspace");
        return;
    }
    if (frame.handleHovered) {
        out.panel = text(frame, kInfo, L"scalingimageht");
        out.hover = text(frame, kInfo, L"scalingimage");
        return;
    }
    // The weakest rules: they are reached only when no case above has returned, and they leave the
    // hover text alone.
    if (frame.screenSpaceMode) out.panel = text(frame, kInfo, L"inscreenspace");
    if (frame.backSpaceMode) out.panel = text(frame, kInfo, L"inbackspace");
}

// The marked files: "<endl>", their count, total size and the date of the
// first of them.
std::wstring fileInformation(const HelpFrame& frame)
{
    // The leading "<endl>" sets the information apart from the panel text it is appended to. The
    // size and date parts end with their own full stop, so the next label can follow directly.
    std::wstring info = L"<endl>" + tz2::toWString(frame.shownMarkedCount) + text(frame, kInfo, L"filesmarked");
    info += text(frame, kInfo, L"size") + fileSizeText(frame.markedSize);
    info += text(frame, kInfo, L"date") + fileDateText(frame.firstMarkedDate);
    return info;
}

// Pads with one zero, so 7 gives "07" and 12 stays "12".
std::wstring twoDigits(int value) { return (value < 10 ? L"0" : L"") + tz2::toWString(value); }

} // namespace

const std::vector<MenuHelpRow>& menuHelpRows() { return kMenuRows; }

const std::vector<MenuHelpGroup>& menuHelpGroups() { return kMenuGroups; }

const wchar_t* menuHelpKey(PopupMenuId menu, int row)
{
    // Both ends of a range count as inside. Null tells the caller that the row has no help, and
    // `menuRowHelp` then decides whether the panel is emptied or kept.
    for (const MenuHelpRow& entry : kMenuRows)
        if (entry.menu == menu && entry.first <= row && row <= entry.last) return entry.key;
    return nullptr;
}

// The rules run from weak to strong: most are independent tests, and a later match overwrites the
// hover text of an earlier one. This is the reverse of `menuAndModeHelp`, where the first match
// ends the search, so moving a rule changes its rank.
FirstHelp firstHelpTexts(const HelpFrame& frame)
{
    FirstHelp out;
    if (frame.hoveredUnselectableIcon && !frame.zoomRect && !frame.rightDown && !frame.iconHovered && !frame.iconDrag &&
        !frame.drawing[HelpFrame::ShapeLine].armed && !frame.hoveredIcon && !frame.moveButtonActs) {
        // These marks stay set even if a later rule replaces the hover text.
        out.zoomCursor = true;
        out.focalDepthHint = true;
        out.focalDepthIcon = frame.hoveredUnselectableIcon;
        out.hover = text(frame, kInfo, L"tofocaldepth");
    }
    if (frame.jumpPlacementPending) out.hover = text(frame, kInfo, L"jumptohere");
    if (frame.shortcutKeyAwaited && !frame.ctrlHeld) out.hover = text(frame, kInfo, L"presskey");
    // Dropping into a group takes precedence over the folder and program hints, which are not
    // tested at all in that case.
    if (frame.groupUnderDrag) {
        out.hover = text(frame, kInfo, L"intogroup");
    } else if (frame.iconDrag && !frame.middleDrag && frame.pressedIcon && frame.hoveredIcon && !frame.hoveredMarked) {
        // While any shape is armed or being dragged, the drag belongs to group drawing and not to
        // a drop onto the hovered icon, so the drop hints are left out.
        bool groupBusy = false;
        for (const HelpFrame::GroupDrawing& shape : frame.drawing)
            groupBusy = groupBusy || shape.armed || shape.dragging;
        if (!groupBusy) {
            // The program test comes second and wins if both hold. Its text is put together around
            // the file name, from the part before it and the part after it.
            if (frame.hoveredIsFolder) out.hover = text(frame, kInfo, L"intofolder");
            if (frame.hoveredIsProgram)
                out.hover =
                    text(frame, kInfo, L"openwithexe1") + frame.hoveredFileName + text(frame, kInfo, L"openwithexe2");
        }
    }
    // The hints up to here are given even when help is switched off; the sorting and zoom hints
    // below need it on.
    if (!frame.showHelp) return out;
    for (int option = 0; option < GestureState::SortingOptionCount; ++option) {
        if (!frame.sortingLit[option]) continue;
        out.hover = text(frame, kInfo, kSortingKeys[option]);
        break;
    }
    // Only directions 0 and 2 have a text; any other value leaves the hover text from the rules
    // above.
    if (frame.zoomRect && frame.zoomDirection == 0) out.hover = text(frame, kInfo, L"zoomin");
    if (frame.zoomRect && frame.zoomDirection == 2) out.hover = text(frame, kInfo, L"zoomout");
    return out;
}

// Builds the panel text in a local string that each stronger rule replaces, then appends the file
// information and converts the line breaks once at the end. With help off, the panel can still
// show the file information, and the question texts still reach the hover.
PanelHelp panelHelpTexts(const HelpFrame& frame)
{
    PanelHelp out;
    std::wstring panel;
    bool suppressIconHelp = false;
    if (frame.showHelp) {
        if (frame.markedCount >= 1) {
            // A single marked icon counts as a group when it is a group's marker; from two on, the
            // marked icons must be exactly one whole group. This picks between the hints for
            // ungrouping and for creating a group.
            const bool wholeGroup = frame.markedCount >= 2 ? frame.markedOneWholeGroup : frame.singleMarkedGroupMarker;
            if (frame.leftDown && frame.iconDrag && frame.dragMoved)
                panel = text(frame, kInfo, L"curdragging");
            else
                panel = text(frame, kInfo, wholeGroup ? L"howtoungroup" : L"howtocreategroup");
        }
        if (frame.moveButtonOn || frame.zoomButtonOn) {
            panel = text(frame, kInfo, frame.moveButtonOn ? L"moving" : L"zooming");
            // Keeps the hovered icon's help from replacing the moving or zooming text, except over
            // the move and zoom buttons themselves, whose help is wanted.
            if (!frame.hoveredIsMoveOrZoomButton) suppressIconHelp = true;
        }
        if (frame.hoveredIcon && !suppressIconHelp && !frame.hoveredHelpText.empty()) panel = frame.hoveredHelpText;
    }
    // The flag is used twice with separate meanings: above it guarded the panel text, from here on
    // it guards the hover text. Without the reset, an active move or zoom button would also hold
    // back the icon's cursor text.
    suppressIconHelp = false;
    if (frame.isMenuOpen(Menu::OpenWith)) {
        if (frame.showHelp) menuRowHelp(frame, Menu::OpenWith, panel);
        // Reported even when help is off, unlike the row help of the same menu.
        out.hoverOpenWithMenu = true;
    }
    if (frame.showHelp) {
        // An unzip that waits for its place ranks above the held keys, and Ctrl above Shift. These
        // texts are only a base: a matching rule in `menuAndModeHelp` can still replace them.
        if (frame.unzipPending) {
            panel = text(frame, kInfo, L"unzipwhereht");
            out.hover = text(frame, kInfo, L"unzipwhere");
        } else if (frame.ctrlHeld) {
            panel = text(frame, kInfo, L"lctrldown");
        } else if (frame.shiftHeld) {
            panel = text(frame, kInfo, L"lshiftdown");
        }
        menuAndModeHelp(frame, PanelRuleOutput{panel, out.hover, suppressIconHelp});
    }
    // Independent of the help setting, because the text is part of a question the user has to
    // answer. The delete gesture's question wins over it.
    if (frame.yesNoShown) out.hover = frame.yesNoText;
    if (frame.deleteGesture) out.hover = text(frame, kInfo, L"questiondelete");
    // Must come after the rules that replace the panel, which would otherwise wipe it out, and
    // before the line breaks are converted, since it brings an "<endl>" of its own.
    if (frame.shownMarkedCount >= 1) panel += fileInformation(frame);
    out.panelText = tz2::withLineBreaks(panel);
    // Runs last, so the hovered icon's own text outranks the other hover texts unless a selection
    // gesture has set the flag.
    if (frame.hoveredIcon && !suppressIconHelp && frame.showHelp && !frame.hoveredCursorText.empty())
        out.hover = frame.hoveredCursorText;
    return out;
}

GroupDrawingHelp groupDrawingHelpTexts(const HelpFrame& frame)
{
    GroupDrawingHelp out;
    // There is no early exit, so if several shapes qualify the last one gives the hover text. The
    // help setting is not consulted here.
    for (int shape = 0; shape < HelpFrame::ShapeCount; ++shape) {
        const HelpFrame::GroupDrawing& drawing = frame.drawing[shape];
        if (drawing.armed && !drawing.dragging) {
            out.hover = text(frame, kInfo, kShapes[shape].waitingKey);
            out.iconHovered = true;
        } else if (frame.leftDown && drawing.dragging && drawing.started) {
            out.hover = text(frame, kInfo, L"dragginggroup");
        }
    }
    return out;
}

// Divides in whole numbers and drops the remainder: 1023 gives "1023 Bytes.", 1536 gives "1 KB."
// and 1048575 gives "1023 KB.".
std::wstring fileSizeText(std::uint64_t bytes)
{
    struct Unit {
        std::uint64_t below;
        std::uint64_t divisor;
        const wchar_t* name;
    };
    // Must stay in ascending order, because the first limit above the size picks the unit. Each
    // limit is exclusive and equals the next row's divisor, so a size at the limit starts the next
    // unit at 1.
    static const Unit units[] = {
        {1024ull, 1ull, L" Bytes."},
        {1024ull * 1024, 1024ull, L" KB."},
        {1024ull * 1024 * 1024, 1024ull * 1024, L" MB."},
    };
    for (const Unit& unit : units)
        if (bytes < unit.below) return std::to_wstring(bytes / unit.divisor) + unit.name;
    // The largest unit has no upper limit, so 2048 times 1024³ bytes reads "2048 GB.".
    return std::to_wstring(bytes / (1024ull * 1024 * 1024)) + L" GB.";
}

std::wstring fileDateText(const tz2::DateTime& date)
{
    // Day and month are not padded but hour and minute are: 5 March 2021 at 9:07 gives "5.3.2021
    // 09:07.".
    return tz2::toWString(date.getDay()) + L"." + tz2::toWString(date.getMonth()) + L"." +
           tz2::toWString(date.getYear()) + L" " + twoDigits(date.getHour()) + L":" + twoDigits(date.getMinute()) +
           L".";
}
