// The help rules of a frame, their row tables and the marked files' information.
#include "desktop/core/HelpRules.h"

#include "fund/io/file/lang/Lang.h"
#include "fund/scalartypes/string/StringConversion.h"

namespace {

using Menu = PopupMenuId;

// Turns a snapshot of the frame's state into help texts: hover texts for the pointer and one text
// for the info panel. Three functions each take the same HelpFrame and return their own result,
// and they change nothing but the group selected in the language object. Inside them a later
// assignment replaces an earlier one, so the order of the rules is their priority. Tables map menu
// rows, gesture sectors and shapes to language keys. The constant here closes row ranges that have
// no upper limit.
const int kNoEnd = 0x7fffffff;

// Both ends of a range belong to it, and the first matching row wins, so ranges of one menu should
// not overlap. A key is looked up in the group of its menu, which is why "linkht" can stand under
// both MoveCopyPaste and Add and still have two texts.
const std::vector<MenuHelpRow> kMenuRows = {
    {Menu::ChangeColor, 1, 1, L"iconcolorht"},
    {Menu::ChangeColor, 2, 2, L"iconcoloroverht"},
    {Menu::ChangeColor, 3, 3, L"iconcolormarkedht"},
    {Menu::ChangeColor, 4, 4, L"iconcolorresetht"},
    {Menu::ChangeColor, 6, 6, L"backcolorht"},
    {Menu::ChangeColor, 7, 7, L"barcolorht"},
    {Menu::ChangeColor, 15, 15, L"icontextcolorht"},
    {Menu::ChangeColor, 16, 16, L"icontextcoloroverht"},
    {Menu::ChangeColor, 17, 17, L"icontextcolormarkedht"},
    {Menu::ChangeColor, 19, 19, L"menucolorht"},
    {Menu::ChangeColor, 20, 20, L"menucoloroverht"},
    {Menu::ChangeColor, 21, 21, L"menucolormarkedht"},
    {Menu::ChangeColor, 23, 23, L"menucolortextht"},
    {Menu::ChangeColor, 24, 24, L"menucolortextoverht"},
    {Menu::ChangeColor, 25, 25, L"menucolortextmarkedht"},
    {Menu::ChangeColor, 34, 34, L"iconcolorresetht"},
    {Menu::ChangeColor, 35, 35, L"iconhighlightht"},
    {Menu::ChangeColor, 36, 36, L"iconhighlightoverht"},
    {Menu::ChangeColor, 37, 37, L"iconhighlightmarkedht"},
    {Menu::ChangeColor, 38, 38, L"iconhighlighttextht"},
    {Menu::ChangeColor, 39, 39, L"iconhighlighttextoverht"},
    {Menu::ChangeColor, 40, 40, L"iconhighlighttextmarkedht"},
    {Menu::ChangeColor, 99, 99, L"backbordercolorht"},
    {Menu::ChangeColor, 115, 115, L"groupcolorht"},
    {Menu::ChangeColor, 116, 116, L"groupcoloroverht"},
    {Menu::ChangeColor, 117, 117, L"groupcolormarkedht"},
    {Menu::ChangeColor, 118, 118, L"selectioncolorht"},
    {Menu::ChangeColor, 119, 119, L"selectioncolormarkedht"},
    {Menu::Size, 1, 1, L"toscreensizeht"},
    {Menu::Size, 2, 2, L"toimagesizeht"},
    {Menu::Arrange, 1, 1, L"backht"},
    {Menu::Arrange, 2, 2, L"frontht"},
    {Menu::Arrange, 3, 3, L"middleht"},
    {Menu::MoveCopyPaste, 1, 1, L"linkht"},
    {Menu::MoveCopyPaste, 2, 2, L"moveht"},
    {Menu::MoveCopyPaste, 3, 3, L"copyht"},
    {Menu::Add, 1, 1, L"jumperht"},
    {Menu::Add, 2, 2, L"noteht"},
    {Menu::Add, 3, 3, L"trashht"},
    {Menu::Add, 5, 5, L"otherht"},
    {Menu::Add, 6, 6, L"directoryht"},
    {Menu::Add, 7, 7, L"linkht"},
    {Menu::Add, 8, 99, L"filetypeht"},
    {Menu::Add, 100, kNoEnd, L"deletefiletypeht"},
    {Menu::Options, 1, 1, L"picprevht"},
    {Menu::Options, 3, 3, L"fileextht"},
    {Menu::Options, 4, 4, L"langht"},
    {Menu::Options, 5, 5, L"fontht"},
    {Menu::Options, 8, 8, L"colorht"},
    {Menu::Options, 9, 9, L"selrectht"},
    {Menu::Options, 10, 10, L"showhelpht"},
    {Menu::Options, 511, 511, L"startatstartupht"},
    {Menu::Options, 800, 800, L"checkupdatesht"},
    {Menu::Options, 802, 802, L"showselectionmouseht"},
    {Menu::Options, 808, 808, L"themeht"},
    {Menu::ScreenProps, 5, 5, L"addht"},
    {Menu::ScreenProps, 8, 8, L"optionsht"},
    {Menu::ScreenProps, 9, 9, L"copyht"},
    {Menu::ScreenProps, 12, 12, L"refreshht"},
    {Menu::ScreenProps, 13, 13, L"selectallht"},
    {Menu::ScreenProps, 15, 15, L"selectallscreenht"},
    {Menu::ScreenProps, 19, 19, L"selectionmodeht"},
    {Menu::ScreenProps, 801, 801, L"searchht"},
    {Menu::IconProps, 1, 1, L"colorht"},
    {Menu::IconProps, 5, 5, L"renameht"},
    {Menu::IconProps, 6, 6, L"deleteht"},
    {Menu::IconProps, 7, 7, L"cutht"},
    {Menu::IconProps, 8, 8, L"copyht"},
    {Menu::IconProps, 9, 9, L"openht"},
    {Menu::IconProps, 10, 10, L"propht"},
    {Menu::IconProps, 11, 11, L"keyshortcutsht"},
    {Menu::IconProps, 12, 12, L"propht"},
    {Menu::IconProps, 13, 13, L"deletekeyshortcutsht"},
    {Menu::IconProps, 14, 14, L"samesizeht"},
    {Menu::IconProps, 15, 15, L"setjumplocht"},
    {Menu::IconProps, 16, 16, L"changeiconht"},
    {Menu::IconProps, 17, 17, L"removeiconht"},
    {Menu::IconProps, 21, 21, L"changesizeht"},
    {Menu::IconProps, 30, 30, L"selectallsamesizeht"},
    {Menu::IconProps, 31, 31, L"selectallsamesizescreenht"},
    {Menu::IconProps, 32, 32, L"arrangeht"},
    {Menu::IconProps, 42, 42, L"sortht"},
    {Menu::IconProps, 50, 50, L"openwithht"},
    {Menu::IconProps, 181, 181, L"emptytrashht"},
    {Menu::IconProps, 901, 901, L"fadeinht"},
    {Menu::IconProps, 902, 902, L"fadeindeleteht"},
    {Menu::OpenWith, 1, 1, L"otherprogramht"},
    {Menu::OpenWith, 10, 99, L"programchoosenht"},
    {Menu::OpenWith, 100, kNoEnd, L"deleteprogramht"},
};

// The last value tells what a row without help does to the panel: true empties it, false leaves
// the text set by earlier rules. SortingGroup has no rows in the table above, so with false its
// panel text stays whatever it was.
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
// Ties a gesture menu to the language group of its keys. The flag keeps the hovered icon's cursor
// text from replacing the gesture's hover help.
struct GestureHelpGroup {
    HelpFrame::Gesture gesture;
    const wchar_t* group;
    bool suppressesIconHelp;
};
// Tested in this order; the first menu shown gives the help.
const GestureHelpGroup kGestureGroups[] = {
    {HelpFrame::GestureSelectGroup, L"selectgroup", true},
    {HelpFrame::GestureSelection, L"selection", true},
    {HelpFrame::GestureNavigation, L"navigation", false},
};
// Each gesture needs its row with sector -1, because menuAndModeHelp uses the found row without
// testing for null.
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
    const wchar_t* armedHoverKey;
    const wchar_t* armedPanelKey;
    const wchar_t* waitingKey;
};
// Indexed by shape number, so the rows must stay in the order of HelpFrame's shape constants.
const ShapeHelp kShapes[HelpFrame::ShapeCount] = {
    {L"line", L"creatinglineht", L"creatingline"},
    {L"rect", L"creatingrectht", L"creatingrectangle"},
    {L"freeline", L"creatingfreelineht", L"creatingfreeline"},
};

const wchar_t* const kInfo = L"info";

// The text of a key in its group.
std::wstring text(const HelpFrame& frame, const wchar_t* group, const wchar_t* key)
{
    // The group stays selected in the language object after the call, so each lookup selects its
    // own. That lets one expression join texts of different groups.
    frame.lang.selectGroup(group);
    return frame.lang.getText(key);
}

// The sector's row, else the gesture's row for every other sector.
const SectorHelp* sectorHelp(HelpFrame::Gesture gesture, int sector)
{
    const SectorHelp* other = nullptr;
    for (const SectorHelp& row : kSectors) {
        if (row.gesture != gesture) continue;
        if (row.sector == sector) return &row;
        // Only remembered, not returned, since the exact sector may still follow. For
        // GestureSelectGroup, sector 0 finds "rectht" and sector 3 ends with "nothingselht".
        if (row.sector < 0) other = &row;
    }
    return other;
}

const MenuHelpGroup& menuGroup(Menu menu)
{
    for (const MenuHelpGroup& entry : kMenuGroups)
        if (entry.menu == menu) return entry;
    // A menu without an entry falls back to the first one, ChangeColor, so the returned reference
    // is valid as long as the table has a row.
    return kMenuGroups.front();
}

// The panel text for the hovered row of an open menu.
void menuRowHelp(const HelpFrame& frame, Menu menu, std::wstring& panel)
{
    const MenuHelpGroup& group = menuGroup(menu);
    // Without a key the panel is either emptied or left alone, as the menu's group says; it never
    // gets the text of a neighbouring row.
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

// Holds references to the locals and the result of panelHelpTexts, so passing it by value still
// writes to the caller's variables.
struct PanelRuleOutput {
    std::wstring& panel;
    std::optional<std::wstring>& hover;
    bool& suppressIconHelp;
};

// The menus, tools and modes of the frame: the first case that matches
// gives the help.
void menuAndModeHelp(const HelpFrame& frame, PanelRuleOutput out)
{
    // Tested before the other menus because ChangeColor can be open together with IconProps. Its
    // row help then gets the extra sentence about marked icons, and the row help of IconProps is
    // not reached.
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
    for (int shape = 0; shape < HelpFrame::ShapeCount; ++shape) {
        const HelpFrame::GroupDrawing& drawing = frame.drawing[shape];
        if (!drawing.armed) continue;
        // The hover help appears only once the shape has started and the left button is up;
        // otherwise an earlier hover text stays. The panel text below is set in either case.
        if (drawing.started && !frame.leftDown) out.hover = text(frame, L"selectgroup", kShapes[shape].armedHoverKey);
        out.panel = text(frame, L"selectgroup", kShapes[shape].armedPanelKey);
        return;
    }
    for (const GestureHelpGroup& group : kGestureGroups) {
        const HelpFrame::GestureMenuShown& menu = frame.gestures[group.gesture];
        if (!menu.shown) continue;
        if (group.suppressesIconHelp) out.suppressIconHelp = true;
        // Not null, because every gesture in the table has its row with sector -1.
        const SectorHelp* found = sectorHelp(group.gesture, menu.sector);
        out.panel = text(frame, group.group, found->panelKey);
        out.hover = text(frame, group.group, found->hoverKey);
        return;
    }
    for (Menu menu : kListedMenus) {
        if (!frame.isMenuOpen(menu)) continue;
        // Even a menu whose row gives no text ends the search here, so the edge and mode hints
        // below do not show through an open menu.
        menuRowHelp(frame, menu, out.panel);
        return;
    }
    if (frame.hoveredIsGroupMarker && !frame.middleDrag && !frame.rightDown && !frame.leftDown) {
        // A fully marked group gets no text of its own, but the return still holds back the edge
        // and mode hints.
        if (!frame.hoveredGroupFullyMarked) {
            out.panel = text(frame, L"overgroup", L"overht");
            out.hover = text(frame, L"overgroup", L"over");
        }
        return;
    }
    const bool armed = anyShapeArmed(frame);
    const bool atLeft = frame.pointerX <= frame.edgeBand;
    // The pointer's x runs from 0 at the left to 1 at the right. With a band of 0.01, 0.005 counts
    // as left and 0.995 as right.
    const bool atRight = 1.0f - frame.pointerX <= frame.edgeBand;
    // Inside one of the two modes either edge leads back, so the side does not matter here. An
    // armed shape turns the edge hints off, as the drag may well run to the edge.
    if (!armed && (atLeft || atRight) && (frame.screenSpaceMode || frame.backSpaceMode)) {
        out.hover = text(frame, kInfo, L"goingback");
        out.panel = text(frame, kInfo, frame.screenSpaceMode ? L"inscreenspace" : L"inbackspace");
        return;
    }
    // Outside both modes the side picks the target: left for the screen space, right for the back
    // space. Unlike the way back, this hint is also held off while the right button is down.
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
    // Reached when no rule above matched. Only the panel changes, and should both modes be set,
    // the back space text wins because it is written last.
    if (frame.screenSpaceMode) out.panel = text(frame, kInfo, L"inscreenspace");
    if (frame.backSpaceMode) out.panel = text(frame, kInfo, L"inbackspace");
}

// The marked files: "<endl>", their count, total size and the date of the
// first of them.
std::wstring fileInformation(const HelpFrame& frame)
{
    // The pieces are joined without blanks, so any space around the number must come from the
    // language texts.
    std::wstring info = L"<endl>" + tz2::toWString(frame.markedCount) + text(frame, kInfo, L"filesmarked");
    info += text(frame, kInfo, L"size") + fileSizeText(frame.markedSize);
    info += text(frame, kInfo, L"date") + fileDateText(frame.firstMarkedDate);
    return info;
}

// 7 becomes "07", 12 stays "12".
std::wstring twoDigits(int value) { return (value < 10 ? L"0" : L"") + tz2::toWString(value); }

} // namespace

const std::vector<MenuHelpRow>& menuHelpRows() { return kMenuRows; }

const std::vector<MenuHelpGroup>& menuHelpGroups() { return kMenuGroups; }

// Returns null for a row without help. In the Add menu row 12 lies in 8 to 99 and gives
// "filetypeht", while row 4 is in no range and gives null.
const wchar_t* menuHelpKey(PopupMenuId menu, int row)
{
    for (const MenuHelpRow& entry : kMenuRows)
        if (entry.menu == menu && entry.first <= row && row <= entry.last) return entry.key;
    return nullptr;
}

// Rules run from the weakest to the strongest: each one that applies overwrites the hover text of
// those before it. When none applies, the result keeps its defaults.
FirstHelp firstHelpTexts(const HelpFrame& frame)
{
    FirstHelp out;
    if (frame.hoveredUnselectableIcon && !frame.zoomRect && !frame.rightDown && !frame.iconHovered && !frame.iconDrag &&
        !frame.drawing[HelpFrame::ShapeLine].armed && !frame.hoveredIcon && !frame.moveButtonActs) {
        // These three stay set even when a later rule replaces the hover text.
        out.zoomCursor = true;
        out.focalDepthHint = true;
        out.focalDepthIcon = frame.hoveredUnselectableIcon;
        out.hover = text(frame, kInfo, L"tofocaldepth");
    }
    if (frame.jumpPlacementPending) out.hover = text(frame, kInfo, L"jumptohere");
    if (frame.shortcutKeyAwaited && !frame.ctrlHeld) out.hover = text(frame, kInfo, L"presskey");
    // A group under the drag is tested first and shuts out the folder and program hints.
    if (frame.groupUnderDrag) {
        out.hover = text(frame, kInfo, L"intogroup");
    } else if (frame.iconDrag && !frame.middleDrag && frame.pressedIcon && frame.hoveredIcon && !frame.hoveredMarked) {
        bool groupBusy = false;
        for (const HelpFrame::GroupDrawing& shape : frame.drawing)
            groupBusy = groupBusy || shape.armed || shape.dragging;
        // While a group is being drawn, a drag across a folder or program does not announce a drop
        // into it.
        if (!groupBusy) {
            if (frame.hoveredIsFolder) out.hover = text(frame, kInfo, L"intofolder");
            // Comes after the folder test, so it wins if both flags are set. The file name stands
            // between the two halves of the sentence.
            if (frame.hoveredIsProgram)
                out.hover =
                    text(frame, kInfo, L"openwithexe1") + frame.hoveredFileName + text(frame, kInfo, L"openwithexe2");
        }
    }
    // The hints above tell what the running action will do and appear even with help switched off;
    // those below need it switched on.
    if (!frame.showHelp) return out;
    for (int option = 0; option < GestureState::SortingOptionCount; ++option) {
        if (!frame.sortingLit[option]) continue;
        out.hover = text(frame, kInfo, kSortingKeys[option]);
        // Only the first lit option counts, in the order of kSortingKeys.
        break;
    }
    // Directions other than 0 and 2 leave the hover text as it is.
    if (frame.zoomRect && frame.zoomDirection == 0) out.hover = text(frame, kInfo, L"zoomin");
    if (frame.zoomRect && frame.zoomDirection == 2) out.hover = text(frame, kInfo, L"zoomout");
    return out;
}

// Builds the panel in layers: marked files, then move or zoom button, hovered icon, OpenWith menu,
// held keys, and last the menus and modes. Each layer replaces the text below it when it has
// something to say; the information on the marked files is appended at the end.
PanelHelp panelHelpTexts(const HelpFrame& frame)
{
    PanelHelp out;
    std::wstring panel;
    bool suppressIconHelp = false;
    if (frame.showHelp) {
        if (frame.markedCount >= 1) {
            // One marked icon counts as a group if it is a group marker; two or more count if
            // together they are exactly one group.
            const bool wholeGroup = frame.markedCount >= 2 ? frame.markedOneWholeGroup : frame.singleMarkedGroupMarker;
            if (frame.leftDown && frame.iconDrag && frame.dragMoved)
                panel = text(frame, kInfo, L"curdragging");
            else
                panel = text(frame, kInfo, wholeGroup ? L"howtoungroup" : L"howtocreategroup");
        }
        if (frame.moveButtonOn || frame.zoomButtonOn) {
            panel = text(frame, kInfo, frame.moveButtonOn ? L"moving" : L"zooming");
            // While the pointer is on one of these buttons, the button's own help may still
            // replace the mode's text.
            if (!frame.hoveredIsMoveOrZoomButton) suppressIconHelp = true;
        }
        if (frame.hoveredIcon && !suppressIconHelp && !frame.hoveredHelpText.empty()) panel = frame.hoveredHelpText;
    }
    // Cleared because a switched-on move or zoom button hides only the icon's panel text. From
    // here on the flag concerns the cursor text at the end, and only a gesture menu sets it.
    suppressIconHelp = false;
    // Handled apart from the other menus: its flag is set even with help off, and its row text
    // comes early enough for the key hints and the rules below to replace it.
    if (frame.isMenuOpen(Menu::OpenWith)) {
        if (frame.showHelp) menuRowHelp(frame, Menu::OpenWith, panel);
        out.hoverOpenWithMenu = true;
    }
    if (frame.showHelp) {
        // A pending unzip beats the Ctrl hint, and Ctrl beats Shift, so one of the three at most
        // is written.
        if (frame.unzipPending) {
            panel = text(frame, kInfo, L"unzipwhereht");
            out.hover = text(frame, kInfo, L"unzipwhere");
        } else if (frame.ctrlHeld) {
            panel = text(frame, kInfo, L"lctrldown");
        } else if (frame.shiftHeld) {
            panel = text(frame, kInfo, L"lshiftdown");
        }
        // Runs after the key hints, so an open menu or a mode replaces their panel text. If no
        // case matches, they stay.
        menuAndModeHelp(frame, PanelRuleOutput{panel, out.hover, suppressIconHelp});
    }
    // Questions do not depend on the help setting. The delete question is written second and so
    // wins over the yes/no text.
    if (frame.yesNoShown) out.hover = frame.yesNoText;
    if (frame.deleteGesture) out.hover = text(frame, kInfo, L"questiondelete");
    // Appended whether help is on or off; with help off and no question of its own, the panel
    // shows just this information.
    if (frame.markedCount >= 1) panel += fileInformation(frame);
    // Comes after the appending, so that the "<endl>" marks in the file information and the colour
    // hint are converted too.
    out.panelText = tz2::withLineBreaks(panel);
    // Written last, so a hovered icon's cursor text replaces even the question texts above, unless
    // a gesture menu suppresses it or help is off.
    if (frame.hoveredIcon && !suppressIconHelp && frame.showHelp && !frame.hoveredCursorText.empty())
        out.hover = frame.hoveredCursorText;
    return out;
}

// Goes through all shapes without stopping, so if several apply the last one gives the hover text.
// A shape that waits for its drag also reports an icon as hovered; a running drag sets only the
// text.
GroupDrawingHelp groupDrawingHelpTexts(const HelpFrame& frame)
{
    GroupDrawingHelp out;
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

std::wstring fileSizeText(std::uint64_t bytes)
{
    struct Unit {
        // Exclusive limit: 1023 bytes are still "1023 Bytes.", 1024 are "1 KB.". The units must
        // stand in ascending order, since the first limit above the size is taken.
        std::uint64_t below;
        std::uint64_t divisor;
        const wchar_t* name;
    };
    static const Unit units[] = {
        {1024ull, 1ull, L" Bytes."},
        {1024ull * 1024, 1024ull, L" KB."},
        {1024ull * 1024 * 1024, 1024ull * 1024, L" MB."},
    };
    for (const Unit& unit : units)
        if (bytes < unit.below) return std::to_wstring(bytes / unit.divisor) + unit.name;
    // Everything from 1024 MB up is given in GB, however large.
    return std::to_wstring(bytes / (1024ull * 1024 * 1024)) + L" GB.";
}

std::wstring fileDateText(const tz2::DateTime& date)
{
    // Day and month are not padded, hour and minute are: day 3, month 7, 9 hours and 5 minutes
    // give "3.7.", the year, a blank and "09:05.".
    return tz2::toWString(date.getDay()) + L"." + tz2::toWString(date.getMonth()) + L"." +
           tz2::toWString(date.getYear()) + L" " + twoDigits(date.getHour()) + L":" + twoDigits(date.getMinute()) +
           L".";
}
