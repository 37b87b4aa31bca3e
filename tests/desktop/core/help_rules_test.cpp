// The help rules of a frame as one table of frame states against the hover
// help and the panel text, the marked files' size and date, the hovered
// icon's kinds asked once per icon, and every key the rules read against
// the installed language file.
//
// The rules read a language file of the test's own in which every text is
// "group/key", so that a wrong group or key shows in the result.
#include "desktop/core/frame/HelpRules.h"

#include "desktop/base/ColorScheme.h"
#include "desktop/interaction/PopupMenuRows.h"

#include "data/InstalledData.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Menu = PopupMenuId;

// One language group and one key in it. kRuleKeys goes through allKeys to two users: the fixture
// writes its language file from it, and the last part of the tests looks the same keys up in the
// installed file. A key the rules start to read therefore belongs in this list, or the fixture's
// file has no line for it and the installed file is not checked for it.
struct Key {
    const wchar_t* group;
    const wchar_t* key;
};

// Every group and key the rules read besides the menus' row tables.
const std::vector<Key> kRuleKeys = {
    {L"info", L"tofocaldepth"},
    {L"info", L"jumptohere"},
    {L"info", L"presskey"},
    {L"info", L"intogroup"},
    {L"info", L"intofolder"},
    {L"info", L"openwithexe1"},
    {L"info", L"openwithexe2"},
    {L"info", L"sortbydate"},
    {L"info", L"sortbyname"},
    {L"info", L"sortbytype"},
    {L"info", L"sortbysize"},
    {L"info", L"sortbydepth"},
    {L"info", L"sortascended"},
    {L"info", L"sortdescended"},
    {L"info", L"createline"},
    {L"info", L"createrect"},
    {L"info", L"createfreeline"},
    {L"info", L"zoomin"},
    {L"info", L"zoomout"},
    {L"info", L"curdragging"},
    {L"info", L"howtoungroup"},
    {L"info", L"howtocreategroup"},
    {L"info", L"moving"},
    {L"info", L"zooming"},
    {L"info", L"unzipwhereht"},
    {L"info", L"unzipwhere"},
    {L"info", L"lctrldown"},
    {L"info", L"lshiftdown"},
    {L"info", L"quitcaption"},
    {L"info", L"quittext"},
    {L"info", L"goingback"},
    {L"info", L"inscreenspace"},
    {L"info", L"inbackspace"},
    {L"info", L"toscreenspaceht"},
    {L"info", L"toscreenspace"},
    {L"info", L"tobackspaceht"},
    {L"info", L"tobackspace"},
    {L"info", L"scalingimageht"},
    {L"info", L"scalingimage"},
    {L"info", L"questiondelete"},
    {L"info", L"filesmarked"},
    {L"info", L"size"},
    {L"info", L"date"},
    {L"info", L"creatingline"},
    {L"info", L"creatingrectangle"},
    {L"info", L"creatingfreeline"},
    {L"info", L"dragginggroup"},
    {L"changecolor", L"changecolormarkediconsht"},
    {L"selectgroup", L"line"},
    {L"selectgroup", L"creatinglineht"},
    {L"selectgroup", L"rect"},
    {L"selectgroup", L"creatingrectht"},
    {L"selectgroup", L"freeline"},
    {L"selectgroup", L"creatingfreelineht"},
    {L"selectgroup", L"lineht"},
    {L"selectgroup", L"rectht"},
    {L"selectgroup", L"freelineht"},
    {L"selectgroup", L"nothingselht"},
    {L"selectgroup", L"nothingsel"},
    {L"selection", L"freelineht"},
    {L"selection", L"freeline"},
    {L"selection", L"rectht"},
    {L"selection", L"rect"},
    {L"selection", L"planeht"},
    {L"selection", L"plane"},
    {L"selection", L"brushht"},
    {L"selection", L"brush"},
    {L"selection", L"nothingselht"},
    {L"selection", L"nothingsel"},
    {L"navigation", L"zoomtoht"},
    {L"navigation", L"zoomto"},
    {L"navigation", L"prevht"},
    {L"navigation", L"prev"},
    {L"navigation", L"zoomawayht"},
    {L"navigation", L"zoomaway"},
    {L"navigation", L"nextht"},
    {L"navigation", L"next"},
    {L"navigation", L"zoominght"},
    {L"navigation", L"zooming"},
    {L"overgroup", L"overht"},
    {L"overgroup", L"over"},
};

// Every key of the rules and of the row tables, each in its group.
std::vector<std::pair<std::wstring, std::wstring>> allKeys()
{
    // The hand-kept rule keys come first, then the rows of the menu tables. Nothing removes
    // duplicates, so a pair named by two sources stands in the result twice.
    std::vector<std::pair<std::wstring, std::wstring>> keys;
    for (const Key& key : kRuleKeys) keys.emplace_back(key.group, key.key);
    for (const MenuHelpRow& row : menuHelpRows()) {
        // A row carries its menu but not its language group, so the group is looked up by menu. It
        // stays null when no entry matches, and the last match counts if there were several.
        const wchar_t* group = nullptr;
        for (const MenuHelpGroup& entry : menuHelpGroups())
            if (entry.menu == row.menu) group = entry.group;
        // EXPECT and not ASSERT, since an ASSERT can only be used in a function returning void.
        // The failure is recorded and the loop goes on.
        EXPECT_NE(group, nullptr) << "a row table without a language group";
        // After a failed expectation the code still runs on, and building a wide string from a
        // null group would be undefined.
        if (group) keys.emplace_back(group, row.key);
    }
    return keys;
}

// Each test gets a fixture of its own, with the language file written and loaded anew, so no test
// depends on what another one selected in m_Lang.
class HelpRulesTest : public ::testing::Test {
protected:
    // Builds the file text in memory, writes it into a temporary folder and loads it. A failed
    // ASSERT here keeps the test's body from running, so no case is compared against an empty
    // language.
    void SetUp() override
    {
        std::string file;
        for (const auto& key : allKeys()) {
            const std::string group = tz2::toNarrow(key.first);
            const std::string name = tz2::toNarrow(key.second);
            // One line per key: group, tab, key, tab, text. The key moving of the group info gives
            // the text "info/moving", which is what the expected results below are spelled with.
            file += group + "\t" + name + "\t" + group + "/" + name + "\r\n";
        }
        const std::wstring path = tz2test::makeTempFolder(L"helprules") + L"/english.txt";
        ASSERT_TRUE(tz2::writeFile(path, file.data(), file.size()));
        ASSERT_TRUE(m_Lang.Load(tz2::Filename(path.c_str())));
    }

    // The language every HelpFrame of these fixture tests is constructed with.
    tz2::Lang m_Lang;
};

// Stand-ins for icons: the rules only compare them.
int g_IconA = 0;
int g_IconB = 0;
// The two pointers are non-null and differ because they point to two separate ints. No Icon lives
// there, so a rule that read through one of them would be undefined behaviour; anything a rule
// needs to know of the icon has to come from a field of the frame.
Icon* const kIconA = reinterpret_cast<Icon*>(&g_IconA);
Icon* const kIconB = reinterpret_cast<Icon*>(&g_IconB);

// The file information of one marked file of 1023 bytes, written on 3 July
// 2024 at 9:05.
const wchar_t* const kOneFile = L"\n1info/filesmarkedinfo/size1023 Bytes.info/date3.7.2024 09:05.";

// Sets all that the text kOneFile is made from. The count leads its line, then come size and date;
// with the size at 1023 the text stays in bytes, one below the step to KB.
void oneMarkedFile(HelpFrame& f)
{
    f.markedCount = 1;
    f.shownMarkedCount = 1;
    f.markedSize = 1023;
    // The third argument is not the day of the month: the date test below passes 0 there and the
    // day as the fourth. Here both are 3.
    f.firstMarkedDate.set(2024, 7, 3, 3, 9, 5, 0, 0);
}

// Menus are indexed by their enum value. Opening one leaves the others as they are, so a case can
// open two and see which one the rules take first.
void openMenu(HelpFrame& f, Menu menu, int row)
{
    f.menuOpen[static_cast<int>(menu)] = true;
    f.menuRow[static_cast<int>(menu)] = row;
}

// The sector is the direction the gesture points to; the cases use -1 for none chosen yet.
void showGesture(HelpFrame& f, HelpFrame::Gesture gesture, int sector)
{
    f.gestures[gesture].shown = true;
    f.gestures[gesture].sector = sector;
}

TEST_F(HelpRulesTest, FrameStatesGiveTheirHoverHelpAndPanelText)
{
    // The rules run in three steps of a frame, and each case calls just one of them. A state meant
    // for one step says nothing about the others.
    enum Phase { First, Panel, GroupDrawing };
    struct Case {
        const char* name;
        Phase phase;
        // A std::function, as some of the set-ups capture the helper lambdas below and others
        // capture nothing.
        std::function<void(HelpFrame&)> setUp;
        const wchar_t* hover; // null: the rules set none
        const wchar_t* panel; // the panel step only
    };
    // Most panel texts need this flag. A case that leaves it out tests what is shown without it.
    const auto helpOn = [](HelpFrame& f) { f.showHelp = true; };
    // The least state of a drag over another icon: dragging, an icon pressed and icon A under the
    // pointer. It leaves showHelp off, so the cases using it show that the drag's hover help does
    // not need it.
    const auto dragOnto = [](HelpFrame& f) {
        f.iconDrag = true;
        f.pressedIcon = true;
        f.hoveredIcon = kIconA;
    };
    // Named strings and not temporaries: the cases keep bare pointers from c_str(), so both
    // strings have to live unchanged until the loop below has ended.
    const std::wstring createGroup = L"info/howtocreategroup" + std::wstring(kOneFile);
    const std::wstring dragging = L"info/curdragging" + std::wstring(kOneFile);
    // Each case starts from a fresh frame and sets only what differs from its defaults. Where two
    // states compete, both are set, and the expected text tells which one wins.
    const std::vector<Case> cases = {
        // Before the hover pick: the hovered icons are the previous frame's.
        {"a hovered unselectable icon offers its depth", First,
         [](HelpFrame& f) { f.hoveredUnselectableIcon = kIconB; }, L"info/tofocaldepth", nullptr},
        {"... not while an icon is hovered", First,
         [](HelpFrame& f) {
             // The unselectable icon alone would give the hint, as in the case before; the second
             // assignment is the one that takes it away.
             f.hoveredUnselectableIcon = kIconB;
             f.hoveredIcon = kIconA;
         },
         nullptr, nullptr},
        {"... nor while the icon-hover byte is set", First,
         [](HelpFrame& f) {
             f.hoveredUnselectableIcon = kIconB;
             f.iconHovered = true;
         },
         nullptr, nullptr},
        {"... nor while the move button acts", First,
         [](HelpFrame& f) {
             f.hoveredUnselectableIcon = kIconB;
             f.moveButtonActs = true;
         },
         nullptr, nullptr},
        {"the later rule wins: key awaited over jump location", First,
         [](HelpFrame& f) {
             // Both states give a hover text. The step returns a single one, so the rule that runs
             // later replaces the earlier text instead of adding to it.
             f.jumpPlacementPending = true;
             f.shortcutKeyAwaited = true;
         },
         L"info/presskey", nullptr},
        {"no key awaited while left Ctrl is held", First,
         [](HelpFrame& f) {
             f.shortcutKeyAwaited = true;
             f.ctrlHeld = true;
         },
         nullptr, nullptr},
        {"drag onto a folder, showhelp off", First,
         [&](HelpFrame& f) {
             dragOnto(f);
             f.hoveredIsFolder = true;
         },
         L"info/intofolder", nullptr},
        {"drag onto a program names its file", First,
         [&](HelpFrame& f) {
             dragOnto(f);
             f.hoveredIsProgram = true;
             // The name stands between the two language texts with no separator added, so any
             // spaces have to come from the texts themselves.
             f.hoveredFileName = L"notepad.exe";
         },
         L"info/openwithexe1notepad.exeinfo/openwithexe2", nullptr},
        {"a group under the drag wins over the folder", First,
         [&](HelpFrame& f) {
             dragOnto(f);
             // The folder flag alone gives info/intofolder, as above, so the expected text shows
             // that the group's rule has replaced it.
             f.hoveredIsFolder = true;
             f.groupUnderDrag = true;
         },
         L"info/intogroup", nullptr},
        {"no folder help over a marked icon", First,
         [&](HelpFrame& f) {
             dragOnto(f);
             f.hoveredIsFolder = true;
             f.hoveredMarked = true;
         },
         nullptr, nullptr},
        {"no folder help while a group is drawn", First,
         [&](HelpFrame& f) {
             dragOnto(f);
             f.hoveredIsFolder = true;
             // Dragging a free line is a drag of its own, and the folder's offer has to stay away
             // although the icon drag's flags are set too.
             f.drawing[HelpFrame::ShapeFreeLine].dragging = true;
         },
         nullptr, nullptr},
        {"the first lit sorting option", First,
         [&](HelpFrame& f) {
             helpOn(f);
             // Three options are lit and depth is set first, yet the name wins: the rules' own
             // order decides, not the order of setting.
             f.sortingLit[GestureState::SortingDepth] = true;
             f.sortingLit[GestureState::SortingName] = true;
             f.sortingLit[GestureState::SortingFreeLine] = true;
         },
         L"info/sortbyname", nullptr},
        {"sorting options need showhelp", First, [](HelpFrame& f) { f.sortingLit[GestureState::SortingName] = true; },
         nullptr, nullptr},
        {"zoom rectangle out", First,
         [&](HelpFrame& f) {
             helpOn(f);
             f.zoomRect = true;
             // 2 gives the zoom-out text. The next case leaves the direction at its default and
             // gets the zoom-in text.
             f.zoomDirection = 2;
         },
         L"info/zoomout", nullptr},
        {"zoom rectangle in", First,
         [&](HelpFrame& f) {
             helpOn(f);
             f.zoomRect = true;
         },
         L"info/zoomin", nullptr},

        // After the hover pick.
        {"nothing going on", Panel, [&](HelpFrame& f) { helpOn(f); }, nullptr, L""},
        {"showhelp off still gives the file information", Panel, oneMarkedFile, nullptr, kOneFile},
        {"one marked icon: how to create a group", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             oneMarkedFile(f);
         },
         nullptr, createGroup.c_str()},
        {"a whole group marked: how to ungroup, its members counted", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             oneMarkedFile(f);
             // Overrides the counts from oneMarkedFile. The file line counts shownMarkedCount, so
             // it begins with 3 and not with 7, while size and date stay those of the helper.
             f.markedCount = 7;
             f.shownMarkedCount = 3;
             f.markedOneWholeGroup = true;
         },
         nullptr, L"info/howtoungroup\n3info/filesmarkedinfo/size1023 Bytes.info/date3.7.2024 09:05."},
        {"only a group's markers marked: no file information", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             // shownMarkedCount is left at its default, so this one marked icon brings the ungroup
             // hint without a line of count, size and date.
             f.markedCount = 1;
             f.singleMarkedGroupMarker = true;
         },
         nullptr, L"info/howtoungroup"},
        {"one marked marker uses the marker test", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             oneMarkedFile(f);
             // With a single marked icon this flag does not decide. singleMarkedGroupMarker does,
             // and as it is unset the hint stays the one for creating a group.
             f.markedOneWholeGroup = true;
         },
         nullptr, createGroup.c_str()},
        {"dragging the marked icons", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             oneMarkedFile(f);
             // With the button down, an icon dragged and the drag moved, the dragging text takes
             // the place of the create-group hint; the file information still follows it.
             f.leftDown = f.iconDrag = f.dragMoved = true;
         },
         nullptr, dragging.c_str()},
        {"a hovered icon's help and cursor text", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.hoveredIcon = kIconA;
             // An icon has two texts with two ways out: the help text goes to the panel, the
             // cursor text to the hover help.
             f.hoveredHelpText = L"icon help";
             f.hoveredCursorText = L"cursor";
         },
         L"cursor", L"icon help"},
        {"the move button hides another icon's help", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             // The button's text replaces the icon's in the panel only; the hover help still shows
             // the icon's cursor text.
             f.moveButtonOn = true;
             f.hoveredIcon = kIconA;
             f.hoveredHelpText = L"icon help";
             f.hoveredCursorText = L"cursor";
         },
         L"cursor", L"info/moving"},
        {"... not the help of the move or zoom button itself", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.zoomButtonOn = true;
             f.hoveredIcon = kIconA;
             f.hoveredIsMoveOrZoomButton = true;
             // The cursor text is left unset here, and the case expects no hover help at all
             // instead of an empty one.
             f.hoveredHelpText = L"zoom button";
         },
         nullptr, L"zoom button"},
        {"open-with menu, chosen program row", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             // An offset inside the range of program rows and not its first row, so that the whole
             // range has to map to one table entry.
             openMenu(f, Menu::OpenWith, OpenWithRowPrograms + 32);
         },
         nullptr, L"openwith/programchoosenht"},
        {"open-with menu, a row missing from the table empties the text", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.hoveredIcon = kIconA;
             // Puts a text in the panel beforehand. Without it an empty result could not tell a
             // text that was cleared from one that was never set.
             f.hoveredHelpText = L"icon help";
             openMenu(f, Menu::OpenWith, 5);
         },
         nullptr, L""},
        {"open-with menu, delete row", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             openMenu(f, Menu::OpenWith, OpenWithRowRemoveProgram + 50);
         },
         nullptr, L"openwith/deleteprogramht"},
        {"unzip target", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.unzipPending = true;
             // Left Ctrl has a panel text of its own, info/lctrldown; the pending unzip has to win
             // over it.
             f.ctrlHeld = true;
         },
         L"info/unzipwhere", L"info/unzipwhereht"},
        {"left Shift", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.shiftHeld = true;
         },
         nullptr, L"info/lshiftdown"},
        {"change-colour row", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             openMenu(f, Menu::ChangeColor, changeColorCell(ColorSlot::GroupOver));
         },
         nullptr, L"changecolor/groupcoloroverht"},
        {"change-colour row missing from the table keeps the text", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             // Gives the panel a text to keep. A missing row behaves differently here than in the
             // open-with menu, where it clears the text.
             f.ctrlHeld = true;
             openMenu(f, Menu::ChangeColor, 48);
         },
         nullptr, L"info/lctrldown"},
        {"change colour for the marked icons", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             openMenu(f, Menu::ChangeColor, changeColorCell(ColorSlot::Background));
             // The second open menu is what adds the line about the marked icons after the
             // colour's help. Its own row, rename, gives no text here.
             openMenu(f, Menu::IconProps, IconRowRename);
         },
         nullptr, L"changecolor/backcolorht\nchangecolor/changecolormarkediconsht"},
        {"the close button", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.pointerOnCloseButton = true;
         },
         L"info/quitcaption", L"info/quittext"},
        {"an armed rectangle group with its first point", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.drawing[HelpFrame::ShapeRect].armed = true;
             // With the first point set, the shape gives both texts: its short name as hover help
             // and the longer one in the panel.
             f.drawing[HelpFrame::ShapeRect].started = true;
         },
         L"selectgroup/rect", L"selectgroup/creatingrectht"},
        {"an armed line group while the left button is down", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.leftDown = true;
             // Same state as the rectangle's case but with the button down, which drops the hover
             // help and leaves the panel text.
             f.drawing[HelpFrame::ShapeLine].armed = true;
             f.drawing[HelpFrame::ShapeLine].started = true;
         },
         nullptr, L"selectgroup/creatinglineht"},
        {"select-group gesture, line sector", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             showGesture(f, HelpFrame::GestureSelectGroup, 1);
         },
         L"selectgroup/line", L"selectgroup/lineht"},
        {"selection gesture hides the cursor text", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.hoveredIcon = kIconA;
             f.hoveredCursorText = L"cursor";
             // The gesture's own text takes the hover help from the icon's cursor text. The
             // navigation gesture below does not do this.
             showGesture(f, HelpFrame::GestureSelection, 3);
         },
         L"selection/plane", L"selection/planeht"},
        {"selection gesture, no sector", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             showGesture(f, HelpFrame::GestureSelection, -1);
         },
         L"selection/nothingsel", L"selection/nothingselht"},
        {"navigation gesture, another sector; the cursor text stays", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.hoveredIcon = kIconA;
             f.hoveredCursorText = L"cursor";
             // 9 matches none of the named directions and falls to the zooming text. It is not
             // treated like the -1 of the selection gesture.
             showGesture(f, HelpFrame::GestureNavigation, 9);
         },
         L"cursor", L"navigation/zoominght"},
        {"size menu row", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             openMenu(f, Menu::Size, SizeRowToImage);
         },
         nullptr, L"size/toimagesizeht"},
        {"add menu file-type range", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             // Again a row inside a range: the file types share one help text.
             openMenu(f, Menu::Add, AddRowFileTypes + 49);
         },
         nullptr, L"add/filetypeht"},
        {"the arrange menu comes before the icon menu", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             openMenu(f, Menu::IconProps, IconRowProperties);
             // Opened last but not therefore first: both calls merely set fields, and the rules'
             // order picks the arrange menu.
             openMenu(f, Menu::Arrange, ArrangeRowMoveToMiddle);
         },
         nullptr, L"arrange/middleht"},
        {"icon menu row", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             openMenu(f, Menu::IconProps, IconRowNoFadeIn);
         },
         nullptr, L"iconprops/fadeindeleteht"},
        {"options row missing from the table empties the text", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             // Gives the panel the left Shift text, so that the empty result shows the options
             // menu clearing it.
             f.shiftHeld = true;
             openMenu(f, Menu::Options, 2);
         },
         nullptr, L""},
        {"the sorting-group menu keeps the text and ends the list", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.shiftHeld = true;
             openMenu(f, Menu::SortingGroup, SortByName);
             // The add menu is open on a row as well, but its help is not reached: the open
             // sorting-group menu ends the search and info/lshiftdown stays.
             openMenu(f, Menu::Add, AddRowJumper);
         },
         nullptr, L"info/lshiftdown"},
        {"no menu row help without showhelp", Panel, [&](HelpFrame& f) { openMenu(f, Menu::Size, SizeRowToScreen); },
         nullptr, L""},
        {"over a group's marker", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.hoveredIsGroupMarker = true;
         },
         L"overgroup/over", L"overgroup/overht"},
        {"over a fully marked group's marker: nothing, not even the edge", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.hoveredIsGroupMarker = true;
             f.hoveredGroupFullyMarked = true;
             f.edgeBand = 0.005f;
             // 0.001 lies within the band of 0.005 and would otherwise bring the desktop's
             // left-edge texts. The empty result shows that the marker's rule ends the search even
             // when it has nothing to say.
             f.pointerX = 0.001f;
         },
         nullptr, L""},
        {"screen space, left edge band", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.screenSpaceMode = true;
             f.edgeBand = 0.005f;
             // Exactly on the limit: the left band includes its inner edge.
             f.pointerX = 0.005f;
         },
         L"info/goingback", L"info/inscreenspace"},
        {"back space, right edge band", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.backSpaceMode = true;
             f.edgeBand = 0.005f;
             // The right band begins at 1 - 0.005 = 0.995, so 0.997 is inside.
             f.pointerX = 0.997f;
         },
         L"info/goingback", L"info/inbackspace"},
        {"desktop, left edge band", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.edgeBand = 0.005f;
             f.pointerX = 0.0f;
         },
         L"info/toscreenspace", L"info/toscreenspaceht"},
        {"desktop, right edge band", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.edgeBand = 0.005f;
             f.pointerX = 1.0f;
         },
         L"info/tobackspace", L"info/tobackspaceht"},
        {"desktop edge band with the right button down", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             // The pointer is at the edge as two cases before; the held right button alone takes
             // both texts away.
             f.rightDown = true;
             f.edgeBand = 0.005f;
             f.pointerX = 0.0f;
         },
         nullptr, L""},
        {"just outside the band", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.edgeBand = 0.005f;
             // 0.006 is past the band of 0.005, so the edge gives nothing and the hovered handle's
             // texts come through. Were the edge still to count, its texts would show instead.
             f.pointerX = 0.006f;
             f.handleHovered = true;
         },
         L"info/scalingimage", L"info/scalingimageht"},
        {"screen space away from the edges", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             // The panel text of the mode does not depend on the edge; the edge only adds the
             // hover help for going back.
             f.screenSpaceMode = true;
             f.edgeBand = 0.005f;
         },
         nullptr, L"info/inscreenspace"},
        {"the question overrides the rules' hover help", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             // Gives the rules a hover text of their own, info/quitcaption, for the question to
             // replace. The panel text is not touched by the question.
             f.pointerOnCloseButton = true;
             f.yesNoShown = true;
             f.yesNoText = L"Really?";
         },
         L"Really?", L"info/quittext"},
        {"the cursor text overrides the question", Panel,
         [&](HelpFrame& f) {
             helpOn(f);
             f.yesNoShown = true;
             f.yesNoText = L"Really?";
             f.hoveredIcon = kIconA;
             // With the case before, this fixes the order of the hover help: the icon's cursor
             // text over the question, the question over the rules' texts.
             f.hoveredCursorText = L"cursor";
         },
         L"cursor", L""},
        {"the delete gesture, showhelp off", Panel, [](HelpFrame& f) { f.deleteGesture = true; },
         L"info/questiondelete", L""},
        {"no cursor text without showhelp", Panel,
         [](HelpFrame& f) {
             f.hoveredIcon = kIconA;
             f.hoveredCursorText = L"cursor";
         },
         nullptr, L""},

        // After the brush and the stroke.
        {"an armed shape waits for its drag", GroupDrawing,
         [](HelpFrame& f) { f.drawing[HelpFrame::ShapeLine].armed = true; }, L"info/creatingline", nullptr},
        {"the last shape wins: a free line being dragged", GroupDrawing,
         [](HelpFrame& f) {
             f.leftDown = true;
             f.drawing[HelpFrame::ShapeRect].armed = true;
             f.drawing[HelpFrame::ShapeFreeLine].armed = true;
             // Two shapes are armed but only the free line is dragged. Its text has to replace the
             // one the armed rectangle gives.
             f.drawing[HelpFrame::ShapeFreeLine].dragging = true;
             f.drawing[HelpFrame::ShapeFreeLine].started = true;
         },
         L"info/dragginggroup", nullptr},
        {"no group drawn", GroupDrawing, [](HelpFrame&) {}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        // A new frame for each case, so that no flag carries over to the next.
        HelpFrame frame(m_Lang);
        c.setUp(frame);
        // An optional keeps "no rule spoke" apart from an empty text.
        std::optional<std::wstring> hover;
        switch (c.phase) {
        case First:
            // Only the hover text is compared in this step; that is why its cases have null for
            // the panel.
            hover = firstHelpTexts(frame).hover;
            break;
        case Panel: {
            const PanelHelp help = panelHelpTexts(frame);
            hover = help.hover;
            // EXPECT lets the table run on after a failure, and the name added to the message
            // tells which case it was.
            EXPECT_EQ(help.panelText, c.panel) << c.name;
            break;
        }
        case GroupDrawing:
            hover = groupDrawingHelpTexts(frame).hover;
            break;
        }
        // A null expectation demands that the step set nothing at all; an empty string would fail
        // it.
        if (c.hover) {
            EXPECT_EQ(hover.value_or(L"<none>"), c.hover) << c.name;
        } else {
            EXPECT_FALSE(hover.has_value()) << c.name << ": " << tz2::toNarrow(hover.value_or(L""));
        }
    }
}

// The first step returns more than a text: the flag for the hint, the icon it belongs to and the
// cursor. This test checks that they are set together and cleared together.
TEST_F(HelpRulesTest, TheFocalDepthHintKeepsItsIconAndSetsTheZoomCursor)
{
    HelpFrame frame(m_Lang);
    frame.hoveredUnselectableIcon = kIconB;
    const FirstHelp shown = firstHelpTexts(frame);
    EXPECT_TRUE(shown.focalDepthHint);
    EXPECT_TRUE(shown.zoomCursor);
    EXPECT_EQ(shown.focalDepthIcon, kIconB);

    // Same frame, one flag more. The step works from the frame alone, so nothing of the shown hint
    // may remain in the second result.
    frame.rightDown = true;
    const FirstHelp hidden = firstHelpTexts(frame);
    EXPECT_FALSE(hidden.focalDepthHint) << "cleared in every frame the hint is not shown";
    EXPECT_FALSE(hidden.zoomCursor);
    EXPECT_EQ(hidden.focalDepthIcon, nullptr);
}

// Covers two results besides the texts: the open-with menu's hover flag, which does not wait for
// showHelp while its panel text does, and the icon-hover flag of the group drawing.
TEST_F(HelpRulesTest, TheOpenWithMenuHoversWithOrWithoutShowhelpAndTheGroupDrawingSetsTheIconHover)
{
    HelpFrame frame(m_Lang);
    openMenu(frame, Menu::OpenWith, OpenWithRowOther);
    const PanelHelp help = panelHelpTexts(frame);
    EXPECT_TRUE(help.hoverOpenWithMenu);
    EXPECT_EQ(help.panelText, L"");
    frame.showHelp = true;
    EXPECT_EQ(panelHelpTexts(frame).panelText, L"openwith/otherprogramht");

    HelpFrame drawing(m_Lang);
    EXPECT_FALSE(groupDrawingHelpTexts(drawing).iconHovered);
    // Armed but not yet dragged is the one state that sets the flag: it is false before arming and
    // false again once dragging is set below.
    drawing.drawing[HelpFrame::ShapeRect].armed = true;
    EXPECT_TRUE(groupDrawingHelpTexts(drawing).iconHovered);
    drawing.drawing[HelpFrame::ShapeRect].dragging = true;
    EXPECT_FALSE(groupDrawingHelpTexts(drawing).iconHovered) << "not once its drag is under way";
}

TEST(HelpRules, SizeAndDateOfTheMarkedFiles)
{
    struct SizeCase {
        const char* name;
        std::uint64_t bytes;
        const wchar_t* text;
    };
    // The first argument is the high half: 1 there is 4 GiB, and 1u << 30 in the low half is 1 GiB
    // more. The sum crosses the 32-bit border.
    const std::uint64_t fiveGiB = fileSize64(1, 0) + fileSize64(0, 1u << 30);
    // The count is cut off and not rounded: 1048575 / 1024 gives 1023 KB, and one and a half
    // megabytes give 1 MB. GB is the last unit here, so the largest value, 2^64 - 1 bytes, gives
    // 2^34 - 1 = 17179869183, which needs more than 32 bits.
    const SizeCase sizes[] = {
        {"0 bytes", 0, L"0 Bytes."},
        {"1023 bytes", 1023, L"1023 Bytes."},
        {"1024 bytes", 1024, L"1 KB."},
        {"just below a megabyte", 1024 * 1024 - 1, L"1023 KB."},
        {"a megabyte and a half", 1024 * 1024 * 3 / 2, L"1 MB."},
        {"5 GiB from high and low halves", fiveGiB, L"5 GB."},
        {"beyond 32 bits of gigabytes", fileSize64(0xffffffffu, 0xffffffffu), L"17179869183 GB."},
    };
    // Checks the joined halves against a plain product, so a wrong helper shows here and not just
    // as a wrong text.
    EXPECT_EQ(fiveGiB, 5ull * 1024 * 1024 * 1024);
    for (const SizeCase& c : sizes) EXPECT_EQ(fileSizeText(c.bytes), c.text) << c.name;

    struct DateCase {
        const char* name;
        int year, month, day, hour, minute;
        const wchar_t* text;
    };
    // Day and month are written without a leading zero, hour and minute with two digits: 3.7. but
    // 09:05.
    const DateCase dates[] = {
        {"five past nine on the third of July", 2024, 7, 3, 9, 5, L"3.7.2024 09:05."},
        {"midnight", 1999, 12, 31, 0, 0, L"31.12.1999 00:00."},
        {"two-digit hour and minute", 2010, 10, 10, 23, 59, L"10.10.2010 23:59."},
    };
    for (const DateCase& c : dates) {
        tz2::DateTime date;
        // The 0 in third place and the 30 seconds do not appear in any expected text, so neither
        // may find its way into it.
        date.set(c.year, c.month, 0, c.day, c.hour, c.minute, 30, 0);
        EXPECT_EQ(fileDateText(date), c.text) << c.name;
    }
}

// HoveredIconKinds calls the given function only when the icon differs from the one it holds, and
// keeps the two answers until then. The counter shows each real call.
TEST(HelpRules, TheHoveredIconsKindsAreAskedOncePerIcon)
{
    HoveredIconKinds kinds;
    int asked = 0;
    // Writes both flags through its references, as the answers are handed back that way, and
    // counts the call.
    const auto folder = [&](bool& isFolder, bool& isProgram) {
        ++asked;
        isFolder = true;
        isProgram = false;
    };
    for (int frame = 0; frame < 5; ++frame) kinds.refresh(kIconA, folder);
    EXPECT_EQ(asked, 1) << "five frames over the same icon ask once";
    EXPECT_TRUE(kinds.isFolder());
    // Another icon is asked about at once, and both answers are replaced: folder goes to false
    // along with program becoming true.
    kinds.refresh(kIconB, [&](bool& isFolder, bool& isProgram) {
        ++asked;
        isFolder = false;
        isProgram = true;
    });
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(kinds.isFolder());
    EXPECT_TRUE(kinds.isProgram());
    // Passes the folder function on purpose: had it been called, the count would rise and isFolder
    // would be true.
    kinds.refresh(nullptr, folder);
    EXPECT_EQ(asked, 2) << "nothing hovered asks nothing";
    EXPECT_FALSE(kinds.isFolder() || kinds.isProgram());
    // Asks a third time, since the null in between dropped what was held.
    kinds.refresh(kIconA, folder);
    // Icons are told apart by address. Without this, a later icon at the same address would get
    // the answers of the one that went.
    kinds.forget(kIconA);
    EXPECT_EQ(kinds.getIcon(), nullptr) << "an icon that goes away leaves no kinds behind";
    kinds.refresh(kIconA, folder);
    // Two calls before, one for the refresh after the null and one for the refresh after forget: 2
    // + 1 + 1 = 4.
    EXPECT_EQ(asked, 4);
}

// The installed language file holds every key the rules and row tables
// read: a missing one would show "!langnoentry!".
TEST(HelpRules, EveryKeyIsInTheInstalledLanguageFile)
{
    const std::wstring data = datatest::installedData();
    // ASSERT, because without the folder the load below would work on a path that leads nowhere.
    ASSERT_FALSE(data.empty()) << "ORVIDE_BIN_DIR is set by ctest";
    tz2::Lang installed;
    ASSERT_TRUE(installed.Load(tz2::Filename((data + L"/lang/english.txt").c_str())));
    // Has to exist before the lookups, as it collects the misses they cause; the texts getText
    // returns are not looked at.
    datatest::LangMissRecorder recorder;
    for (const auto& key : allKeys()) {
        // A key is looked up in the group selected last, so the group is selected anew for each
        // pair.
        installed.selectGroup(key.first);
        installed.getText(key.second);
    }
    // One failure per missing key after the whole list is through, so a single run names them all.
    for (const std::string& miss : recorder.take()) ADD_FAILURE() << "missing: " << miss;
}

// The marked icons' help stays while the button is up as much as while it
// is held on them: the installed texts tell of a click, never to release a
// button that may be up.
TEST(HelpRules, TheMarkedIconsHelpTellsOfAClick)
{
    const std::wstring data = datatest::installedData();
    ASSERT_FALSE(data.empty()) << "ORVIDE_BIN_DIR is set by ctest";
    tz2::Lang installed;
    ASSERT_TRUE(installed.Load(tz2::Filename((data + L"/lang/english.txt").c_str())));
    // Once is enough here, as both keys belong to the same group.
    installed.selectGroup(L"info");
    for (const wchar_t* key : {L"howtocreategroup", L"howtoungroup"}) {
        const std::wstring text = installed.getText(key);
        // The search minds upper and lower case: a text with only "click" in small letters fails,
        // and "release" in small letters would pass the next line.
        EXPECT_NE(text.find(L"Click"), std::wstring::npos) << tz2::toNarrow(text);
        EXPECT_EQ(text.find(L"Release"), std::wstring::npos) << tz2::toNarrow(text);
    }
}

} // namespace
