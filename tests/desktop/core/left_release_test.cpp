// The left release, driven as the user drives it: messages posted to the
// helper window of a `Tarvek` with the recording renderer, one frame
// between events, a move before each release (a release carries no
// position). The commands the release asks of other concerns are recorded
// instead of run; the hover results the frame's pick leaves are set by the
// test where the pointer is. Renderer and client area 1000 x 500 pixels, the
// desktop view 1:1.
#include "app/events/EventId.h"
#include "desktop/base/ShellLink.h"
#include "desktop/interaction/KeyTable.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/interaction/PopupMenuTable.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/graphic/Sprite.h"
#include "support/HeadlessTarvek.h"
#include "support/RecordingInputCommands.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using V = tz2::Vector2Float;
using C = InputCommand;
using Commands = std::vector<InputCommand>;

std::string names(const Commands& commands) { return tz2test::commandNames(commands); }

// A desktop whose clock, pointer and hover state the test controls. A test places icons, sets what
// is hovered, then calls `press` and `release`; every posted message is followed by one whole
// frame, so its effects are in place when the call returns.
class ReleaseTarvek : public HeadlessTarvek {
public:
    // `m_Recorded` is a member of this class and is gone before the base destructor runs, so the
    // pointer to it is taken back first, while it is still valid. The helper window goes last,
    // after the running flag is cleared.
    ~ReleaseTarvek() override
    {
        setInputCommands(nullptr);
        running() = false;
        destroyHelperWindow();
    }

    bool setUpInput()
    {
        // The event kinds the tests below post: moves, the left button, and keys up and down. If
        // this fails, the rest of the set-up is skipped and the caller's ASSERT_TRUE stops the
        // test.
        if (!setUpPostedInput({tz2::EventId::MouseMove, tz2::EventId::MouseLeftDown, tz2::EventId::MouseLeftUp,
                               tz2::EventId::KeyDown, tz2::EventId::KeyUp}))
            return false;
        setInputCommands(&m_Recorded);
        // One text per line: group, key and text, parted by tabs. The `fixture` group serves the
        // two menus built by the first test, whose rows look up "one" to "four"; the `info` texts
        // are those of the questions.
        const std::string texts = std::string(kIconTexts) + "info\topenprogramwithfiles\tOpen with it?\n"
                                                            "info\temptybinquest\tEmpty the bin?\n"
                                                            "info\tungroupquestion\tUngroup?\n"
                                                            "fixture\tone\tOne\n"
                                                            "fixture\ttwo\tTwo\n"
                                                            "fixture\tthree\tThree\n"
                                                            "fixture\tfour\tFour\n"
                                                            "iconprops\temptybin\tEmpty the bin\n";
        if (!loadTexts(texts)) return false;
        // The question's sprites, so that it can be shown; the drop on a
        // program is asked once its yes is bound.
        scene().m_pYesNo = tz2::makePtr<tz2::Sprite>();
        scene().m_pYesNoShadow = tz2::makePtr<tz2::Sprite>();
        scene().m_pYesNoCheck = tz2::makePtr<tz2::Sprite>();
        gestures().attach(scene());
        // Both callbacks only note which one ran. An empty `answers` after a release therefore
        // shows that the question was put up and left open, not answered by the same click.
        gestures().m_YesNoQuestion.bind(
            YesNoOpenWithTarget, [this] { answers.push_back("open with"); },
            [this] { answers.push_back("undo drop"); });
        // Time stands still unless a test adds to `m_fNow`, so fades and glides do not depend on
        // how fast the test runs.
        clock().setSource([this] { return m_fNow; });
        frame();
        return true;
    }

    // Messages are pumped before the update, so that an event posted just before is already part
    // of the state this frame works with.
    void frame()
    {
        setKeepRunning(true);
        pumpMessages();
        updateFrame();
        renderFrame();
    }
    // Posting only queues the message; the frame right after it takes it out. Two events therefore
    // never share a frame.
    void post(UINT message, WPARAM wParam, LPARAM lParam)
    {
        PostMessageW(getHelperHwnd(), message, wParam, lParam);
        frame();
    }
    // A move keeping what the test set as hovered (the move's frame may pick
    // anew); `set` runs after it, before the next event.
    void moveTo(int x, int y, const std::function<void()>& set = {})
    {
        // The whole hover state is copied before the move and put back after its frame, so a
        // hovered icon set by the test lasts until the test sets another.
        const HoverState hovered = hover();
        // The button flag follows what the input holds as pressed, so a move between press and
        // release arrives as a drag.
        post(WM_MOUSEMOVE, input().m_bLeftDown ? MK_LBUTTON : 0, MAKELPARAM(x, y));
        hover() = hovered;
        // Runs after the hover state is put back, otherwise the restored copy would overwrite what
        // `set` wrote.
        if (set) set();
    }
    // Set the hovered icon before calling this: the move keeps it, and the button message then
    // finds it.
    void press(int x, int y)
    {
        moveTo(x, y);
        post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    }
    // `set` is handed to the move, so it changes the state after the last frame before the button
    // goes up. The release then sees exactly that state.
    void release(int x, int y, const std::function<void()>& set = {})
    {
        moveTo(x, y, set);
        post(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // The 1 is the repeat count that a key message carries in its low bits.
    void keyDown(int key) { post(WM_KEYDOWN, WPARAM(key), 1); }
    // Bit 30 says the key was down before, bit 31 that it is being let go; Windows sets both in a
    // real WM_KEYUP, along with a repeat count of 1.
    void keyUp(int key) { post(WM_KEYUP, WPARAM(key), LPARAM(1u | (1u << 30) | (1u << 31))); }

    // Takes pixels and stores fractions of the client area. The divisors are the last pixel of
    // each axis, so x = 999 gives 1.0 and x = 100 gives about 0.1001. Size and current size are
    // set alike, and the position is jumped to, so that the icon starts at rest instead of growing
    // or gliding into place.
    Icon* icon(const std::wstring& path, IconKind kind, int x, int y, float size = 0.05f)
    {
        Icon* made = makeIcon(path, kind);
        made->setSize(size);
        made->setCurrentSize(size);
        made->jumpToPosition(V(float(x) / 999.0f, float(y) / 499.0f));
        return made;
    }
    // An icon's mark is kept twice, as its own flag and in the list of marked icons, and both have
    // to agree. The order given is the order in the list; an icon passed twice would be listed
    // twice.
    void mark(const std::vector<Icon*>& icons)
    {
        for (Icon* each : icons) {
            each->setMarked(true);
            items().m_MarkedIcons.push_back(each);
        }
    }

    // The menu opened at the pointer and run through its fade (its
    // per-frame step driven here).
    void openMenu(PopupMenuId id)
    {
        menus()[id].build();
        menus()[id].show();
        // The clock moves only here while a menu opens, a whole unit per step, and the menu's
        // update reads the new time before the frame runs.
        for (int step = 0; step < 2; ++step) {
            m_fNow += 1.0;
            menus()[id].update();
            frame();
        }
    }
    // The renderer pixel at the middle of a shown row; false when the row
    // is not shown.
    bool rowPixel(PopupMenuId id, int row, int& x, int& y) const
    {
        // The row's rectangle is in fractions of the client area. From left 0.25 and right 0.5 the
        // middle is 0.375, pixel 375 of 1000; from top 0.5 and bottom 0.75 it is 0.625, which is
        // 312.5 of 500 and is cut to 312. When the row is not shown, `x` and `y` keep their old
        // values.
        tz2::RectFloat rect;
        if (!menus()[id].getRowRect(row, rect)) return false;
        x = int((rect.left + rect.right) * 0.5f * 1000.0f);
        y = int((rect.top + rect.bottom) * 0.5f * 500.0f);
        return true;
    }
    YesNoQuestion& question() { return gestures().m_YesNoQuestion; }
    bool layoutChanged() const { return layout().state().m_bLayoutChanged; }
    void clearLayoutChanged() { layout().state().m_bLayoutChanged = false; }
    bool isRunning() const { return Tarvek::isRunning(); }

    tz2test::RecordingInputCommands m_Recorded;
    // Another name for the recorder's own list, not a copy, so it shows each command as soon as it
    // is recorded.
    Commands& commands = m_Recorded.commands;
    std::vector<std::string> answers;
    double m_fNow = 100.0;
};

// One complete set-up for a test. The order of the members matters: `com` is built before the
// desktop and destroyed after it, so COM is there for the desktop's whole life.
struct Desk {
    bool setUp()
    {
        // The folders are prepared before the desktop's input is set up.
        tz2test::programFolders();
        return tarvek.setUpInput();
    }
    tz2test::ComScope com;
    ReleaseTarvek tarvek;
};

// ---- Popup menus --------------------------------------------------------------

TEST(LeftRelease, FixtureMenuRowsRunTheirCommands)
{
    // The clicked row of the size menu and what must hold after the click. The four rows differ in
    // what they close, whether they touch the layout and whether they have a command at all.
    struct Row {
        int id;
        bool sizeMenuOpen;  // the menu itself after the click
        bool otherMenuOpen; // the screen menu, open beside it
        bool layoutChange;
        bool runs;
    };
    const Row rows[] = {
        {1, false, true, true, true},  // closes itself, changes the layout
        {2, true, true, false, true},  // keeps both
        {3, true, false, false, true}, // closes the other menu only
        {4, true, true, false, false}, // without a command: nothing
    };
    // Each row gets a fresh desktop, since a click may close a menu or change the layout and would
    // spoil the next case.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        ReleaseTarvek& t = desk.tarvek;
        std::vector<int> ran;
        // Makes a command that appends its row's id to `ran`. The id is copied into the command,
        // while the list is shared by all of them, so the list shows both which rows ran and in
        // what order.
        auto record = [&ran](int id) { return [&ran, id] { ran.push_back(id); }; };
        using Id = PopupMenuId;
        // A menu of four rows, the fourth without a command.
        PopupMenuTable size(L"fixture");
        size.row(1, L"one").runs(record(1)).closes({Id::Size}).changesLayout();
        size.row(2, L"two").runs(record(2));
        size.row(3, L"three").runs(record(3)).closes({Id::ScreenProps});
        size.row(4, L"four");
        t.menus().replace(Id::Size, size.take());
        PopupMenuTable screen(L"fixture");
        const wchar_t* const keys[] = {L"one", L"two", L"three", L"four"};
        // The screen menu has the same four ids, all of them with commands. Had the click reached
        // it as well, `ran` would hold a second entry, or a 4 in the case where the size menu's
        // row has no command.
        for (int id = 1; id <= 4; ++id) screen.row(id, keys[id - 1]).runs(record(id));
        t.menus().replace(Id::ScreenProps, screen.take());
        // Both open at one place: the size menu takes the pointer's moves.
        t.moveTo(100, 50);
        t.openMenu(Id::ScreenProps);
        int x = 0, y = 0;
        // Only the assertion counts here; the pixel is overwritten below by the one in the size
        // menu, which is where the click goes.
        ASSERT_TRUE(t.rowPixel(Id::ScreenProps, 4, x, y)) << "a row with a command is shown";
        t.openMenu(Id::Size);
        ASSERT_TRUE(t.menus()[Id::Size].isOpen());
        ASSERT_TRUE(t.menus()[Id::ScreenProps].isOpen());
        EXPECT_TRUE(t.rowPixel(Id::Size, 4, x, y)) << "the same row without one is shown too";
        ASSERT_TRUE(t.rowPixel(Id::Size, row.id, x, y));
        // Anything that set the flag while the menus were opened is wiped, so the later check
        // speaks of the click alone.
        t.clearLayoutChanged();

        t.press(x, y);
        EXPECT_TRUE(ran.empty()) << "the press only hovers";
        t.release(x, y);
        EXPECT_EQ(ran, row.runs ? std::vector<int>{row.id} : std::vector<int>())
            << "only the size menu, first of the release order, ran";
        // A menu that is fading out does not count as open, so the closing flag is checked
        // together with `isOpen`.
        EXPECT_EQ(t.menus()[Id::Size].isOpen() && !t.menus()[Id::Size].getState().m_bClosing, row.sizeMenuOpen);
        EXPECT_EQ(t.menus()[Id::ScreenProps].isOpen() && !t.menus()[Id::ScreenProps].getState().m_bClosing,
                  row.otherMenuOpen);
        EXPECT_EQ(t.layoutChanged(), row.layoutChange);
        EXPECT_FALSE(t.input().m_bSwallowRelease) << "the end of the press clears it";
        EXPECT_TRUE(t.commands.empty());
    }
}

// Emptying the bin loses its files for good: the row asks first, and only
// a yes empties it.
TEST(LeftRelease, EmptyingTheBinAsksFirstAndOnlyAYesEmptiesIt)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        ReleaseTarvek& t = desk.tarvek;
        // The icon menu's own row alone, shown whatever is marked.
        const PopupMenuRow* emptyBin = t.menus()[PopupMenuId::IconProps].getDescription().findRow(IconRowEmptyTrash);
        ASSERT_NE(emptyBin, nullptr);
        PopupMenuDescription iconMenu;
        iconMenu.languageGroup = L"iconprops";
        // The row is copied into the new description before `replace` is called, and the pointer
        // into the old one is not used after that.
        iconMenu.rows = {*emptyBin};
        iconMenu.rows.front().condition = PopupMenuRow::Always;
        t.menus().replace(PopupMenuId::IconProps, iconMenu);
        t.moveTo(100, 50);
        t.openMenu(PopupMenuId::IconProps);
        int x = 0, y = 0;
        ASSERT_TRUE(t.menus()[PopupMenuId::IconProps].isOpen());
        ASSERT_TRUE(t.rowPixel(PopupMenuId::IconProps, IconRowEmptyTrash, x, y));
        t.press(x, y);
        t.release(x, y);
        // The click must end with the question on screen and the menu on its way out, with the
        // command list still empty. Only then is the answer given.
        EXPECT_TRUE(t.commands.empty()) << "nothing emptied on the click";
        ASSERT_TRUE(t.question().isShown()) << "the question is asked";
        EXPECT_EQ(t.question().getText(), L"Empty the bin?");
        EXPECT_TRUE(t.menus()[PopupMenuId::IconProps].getState().m_bClosing);
        // The answer is given directly rather than by clicking the question, as this test is about
        // what each answer leads to. Yes must record one command, no must leave the list empty.
        t.question().answer(yes);
        EXPECT_EQ(names(t.commands), yes ? names({C::EmptyRecycleBin}) : names(Commands{}));
    }
}

TEST(LeftRelease, ARightButtonDropsMenuRowRunsOnThePressAndReleaseOfItsRow)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    ReleaseTarvek& t = desk.tarvek;
    ASSERT_TRUE(t.loadTexts(std::string(HeadlessTarvek::kIconTexts) + "info\tcopyfiles\t - Copy\n"
                                                                      "movecopypaste\tmove\tMove here\n"
                                                                      "movecopypaste\tcopy\tCopy here\n"
                                                                      "movecopypaste\tlink\tLink here\n"));
    const std::wstring desktop = tz2test::desktopFolder();
    const std::wstring outside = tz2test::makeTempFolder(L"dropmenu");
    const std::wstring source = outside + L"/dropped.txt";
    // A file left by an earlier run would already hold the name the copy needs. That the call
    // fails when there is none does not matter.
    DeleteFileW((desktop + L"/dropped.txt").c_str());
    ASSERT_TRUE(tz2::writeFile(source, "dropped", 7));
    // `openMenu` is not used here, because `askDropChoice` does the showing. So the menu is built
    // beforehand, and the two clock steps that finish its fade are made by hand further down.
    t.menus()[PopupMenuId::MoveCopyPaste].build();

    // What the drop target hands over: the file, the drop point, a move
    // asked by the keys (the menu's choice decides).
    FileDrop drop;
    drop.files.paths = {outside + L"\\dropped.txt"};
    drop.point = V(300.0f, 200.0f);
    drop.effect = DROPEFFECT_MOVE;
    t.files().askDropChoice(drop);
    ASSERT_TRUE(t.popupMenus().isMoveCopyPasteMenuOpen());
    for (int step = 0; step < 2; ++step) {
        t.m_fNow += 1.0;
        t.frame();
    }
    int x = 0, y = 0;
    // The copy row is chosen although the drop itself asked for a move. That the source file still
    // exists after the click shows that the row won.
    ASSERT_TRUE(t.rowPixel(PopupMenuId::MoveCopyPaste, DropRowCopy, x, y));
    t.press(x, y);
    EXPECT_TRUE(t.popupMenus().isMoveCopyPasteMenuOpen()) << "the press does nothing to it";
    t.release(x, y);
    EXPECT_FALSE(t.popupMenus().isMoveCopyPasteMenuOpen());
    EXPECT_EQ(tz2test::readFileBytes(desktop + L"/dropped.txt"), "dropped") << "copied";
    EXPECT_TRUE(tz2::fileExists(source));
    Icon* arrived = nullptr;
    // The new icon is found by its full path, as the test holds no pointer to it. It must come in
    // marked.
    for (const tz2::PtrOf<Icon>& icon : t.items().m_Icons)
        if (icon->getFile().getFullPath() == desktop + L"/dropped.txt") arrived = icon.get();
    ASSERT_NE(arrived, nullptr);
    EXPECT_TRUE(arrived->isMarked());
    EXPECT_TRUE(t.commands.empty());
    DeleteFileW((desktop + L"/dropped.txt").c_str());
}

// ---- Drops onto icons ------------------------------------------------------------

TEST(LeftRelease, DropsOntoIconsByWhatTheTargetIs)
{
    // This desktop is not clicked on; it is kept for its ComScope, which has COM ready for the
    // shortcuts created below. Each case makes its own desktop.
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    const std::wstring folder = tz2test::makeTempFolder(L"drops");
    // The names are chosen to mislead: a folder that seems to have an extension and a file that
    // has none. Telling folders by the dot in the name would get both of their shortcuts wrong.
    ASSERT_TRUE(CreateDirectoryW((folder + L"/a.b").c_str(), nullptr));
    ASSERT_TRUE(tz2::writeFile(folder + L"/README", "r", 1));
    ASSERT_TRUE(tz2::writeFile(folder + L"/tool.exe", "x", 1));
    ASSERT_TRUE(SUCCEEDED(createShortcut(folder + L"/a.b", folder + L"/folder.lnk", L"")));
    ASSERT_TRUE(SUCCEEDED(createShortcut(folder + L"/README", folder + L"/readme.lnk", L"")));
    ASSERT_TRUE(SUCCEEDED(createShortcut(folder + L"/tool.exe", folder + L"/tool.lnk", L"")));

    // `expected` holds the commands after a real drop, and `asks` whether the question about
    // opening with the program follows. A click without a move must give neither, whatever the row
    // says.
    struct Row {
        const char* name;
        std::wstring path;
        IconKind kind;
        Commands expected;
        bool asks;
        bool ctrl = false;
    };
    // For a program the expected command is the reload alone, which puts the carried icons back;
    // opening waits for the answer to the question. Ctrl leaves the command as it is and shows
    // only in `m_bOpenWithCopies`, or for a folder in the `copy` of the recorded target.
    const Row rows[] = {
        {"trash: deleted, nothing asked", L"C:/desktop/trash", IconKind::Trash, {C::DeleteMarkedIcons}, false},
        {"folder: moved in", folder + L"/a.b", IconKind::Folder, {C::MoveMarkedInto}, false},
        {"folder with Ctrl: copied in", folder + L"/a.b", IconKind::Folder, {C::MoveMarkedInto}, false, true},
        {"program with Ctrl: asked, copies",
         folder + L"/tool.lnk",
         IconKind::File,
         {C::ReloadCurrentSnapshot},
         true,
         true},
        {"shortcut to a folder with a dot", folder + L"/folder.lnk", IconKind::File, {C::MoveMarkedInto}, false},
        {"shortcut to README: no folder", folder + L"/readme.lnk", IconKind::File, {C::ReloadCurrentSnapshot}, false},
        {"program: back, then asked", folder + L"/tool.exe", IconKind::File, {C::ReloadCurrentSnapshot}, true},
        {"shortcut to a program", folder + L"/tool.lnk", IconKind::File, {C::ReloadCurrentSnapshot}, true},
        {"text file: back", folder + L"/README.txt", IconKind::File, {C::ReloadCurrentSnapshot}, false},
        {"note: back", L"C:/desktop/note", IconKind::Text, {C::ReloadCurrentSnapshot}, false},
    };
    for (const Row& row : rows) {
        // Every target is tried with and without a move, so the ten rows make twenty desktops.
        for (bool moved : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (moved ? ", dragged" : ", clicked"));
            Desk each;
            ASSERT_TRUE(each.setUp());
            ReleaseTarvek& t = each.tarvek;
            Icon* carried = t.icon(L"C:/desktop/a.txt", IconKind::File, 100, 100);
            Icon* target = t.icon(row.path, row.kind, 600, 300);
            // The press picks up whatever is hovered, so the carried icon is set first and the
            // target only after the press.
            t.hover().m_pHoveredIcon = carried;
            t.press(110, 110);
            ASSERT_TRUE(t.mouse().view().carrying);
            // Set on the input after the press, so that the press itself is a plain one and Ctrl
            // counts for the drop only.
            t.input().m_bCtrlHeld = row.ctrl;
            // Without a move the target comes under the still pointer (a
            // flight, a glide): a click, no drop.
            t.hover().m_pHoveredIcon = target;
            if (moved)
                t.release(610, 310);
            else
                t.post(WM_LBUTTONUP, 0, MAKELPARAM(110, 110));
            EXPECT_EQ(names(t.commands), names(moved ? row.expected : Commands{}));
            EXPECT_EQ(t.question().isShown(), moved && row.asks);
            EXPECT_TRUE(t.answers.empty()) << "the release does not answer its own question";
            // The drop's target goes with its command, or with the question.
            const bool movesInto = !row.expected.empty() && row.expected[0] == C::MoveMarkedInto;
            // Only the move into a folder hands a target to the recorder. For the other commands
            // the list of targets must stay empty, even after a real drop.
            ASSERT_EQ(t.m_Recorded.targets.size(), moved && movesInto ? 1u : 0u);
            if (moved && movesInto) {
                EXPECT_EQ(t.m_Recorded.targets[0].icon, target);
                EXPECT_EQ(t.m_Recorded.targets[0].copy, row.ctrl) << "Ctrl at the drop";
            }
            // While the question is open the gestures keep the program's icon, since the answer
            // will need it; in all other cases nothing may be left there.
            EXPECT_EQ(t.gestures().m_pOpenWithTarget, moved && row.asks ? target : nullptr);
            if (moved && row.asks) {
                EXPECT_EQ(t.gestures().m_bOpenWithCopies, row.ctrl);
            }
            EXPECT_FALSE(t.mouse().view().markedHeld);
        }
    }
}

TEST(LeftRelease, DropOntoTheCarriedIconItselfDoesNothing)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    ReleaseTarvek& t = desk.tarvek;
    // A folder is used because it would accept a drop from any other icon. The hover state
    // survives the moves, so at the release the folder is both the carried icon and the one under
    // the pointer.
    Icon* carried = t.icon(L"C:/desktop/a", IconKind::Folder, 100, 100);
    t.hover().m_pHoveredIcon = carried;
    t.press(110, 110);
    t.release(400, 300);
    EXPECT_TRUE(t.commands.empty());
    EXPECT_EQ(t.gestures().m_pOpenWithTarget, nullptr);
    EXPECT_FALSE(t.question().isShown());
}

TEST(LeftRelease, CarriedIconsJoinTheGroupUnderThemNotTheIconThere)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    ReleaseTarvek& t = desk.tarvek;
    Icon* x = t.icon(L"C:/desktop/x.txt", IconKind::File, 500, 300);
    Icon* y = t.icon(L"C:/desktop/y", IconKind::Folder, 600, 300);
    // The group to drop on has two members, one of them a folder, so the release has two possible
    // takers at the same spot: the group and the folder icon.
    Group* group = t.makeGroup();
    std::vector<Icon*> members = {x, y};
    group->create(members, GroupShape::Line, true);
    Icon* a = t.icon(L"C:/desktop/a.txt", IconKind::File, 100, 100);
    Icon* b = t.icon(L"C:/desktop/b.txt", IconKind::File, 200, 100);
    t.mark({a, b});
    t.hover().m_pHoveredIcon = a;
    t.press(110, 110);
    t.hover().m_pHoveredIcon = nullptr;
    t.pointer = V(610.0f / 999.0f, 310.0f / 499.0f); // what the groups read
    t.moveTo(610, 310);
    // Checked before the release, because without a found group the drop would go to the icon and
    // the test would prove nothing about which comes first.
    ASSERT_EQ(t.mouse().view().dropGroup, group) << "the move finds the group under the carried icons";
    // The folder comes under the pointer as well.
    t.hover().m_pHoveredIcon = y;
    // Posted without another move, so the group found by the last move and the folder set just
    // above are both in place when the button goes up.
    t.post(WM_LBUTTONUP, 0, MAKELPARAM(610, 310));
    EXPECT_TRUE(t.commands.empty()) << "no drop onto the folder";
    EXPECT_EQ(a->getGroup(), group);
    EXPECT_EQ(b->getGroup(), group);
    // The two members from before and the two carried icons.
    EXPECT_EQ(group->getMemberCount(), 4);
    EXPECT_EQ(t.mouse().view().dropGroup, nullptr);
    EXPECT_FALSE(t.mouse().view().carrying);
}

// ---- Group drawing -----------------------------------------------------------------

TEST(LeftRelease, KeyDragsMakeLineRectangleAndFreeLineGroups)
{
    // The key held during the drag and the shape of group it must lead to.
    struct Row {
        int key;
        GroupShape shape;
    };
    for (const Row& row :
         {Row{'G', GroupShape::Line}, Row{'D', GroupShape::Rectangle}, Row{'F', GroupShape::FreePath}}) {
        SCOPED_TRACE(char(row.key));
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        ReleaseTarvek& t = desk.tarvek;
        Icon* a = t.icon(L"C:/desktop/a.txt", IconKind::File, 100, 100);
        Icon* b = t.icon(L"C:/desktop/b.txt", IconKind::File, 200, 100);
        t.mark({a, b});
        // The key goes down before the button and up after it, so it is held for the whole stroke.
        t.keyDown(row.key);
        t.press(300, 300);
        // The moves in between give the stroke points of its own besides its start and end, which
        // the free line needs to have a path to follow.
        t.moveTo(400, 320);
        t.moveTo(500, 340);
        t.release(600, 360);
        t.keyUp(row.key);
        ASSERT_EQ(t.items().m_Groups.size(), size_t(1));
        Group* group = t.items().m_Groups.front().get();
        EXPECT_EQ(group->getShape(), row.shape);
        EXPECT_EQ(group->getMemberCount(), 2);
        EXPECT_EQ(a->getGroup(), group);
        EXPECT_EQ(b->getGroup(), group);
        EXPECT_FALSE(t.mouse().isArranging());
    }
}

// Icons the new group was drawn over and does not take in make room: each
// goes to the nearest place where its picture and label meet none of the
// group's icons, nor a rectangle group's frame, nor another icon; icons
// clear of the group stay.
TEST(LeftRelease, IconsAGroupIsDrawnOverMoveToTheNearestFreePlace)
{
    struct Row {
        int key;
        GroupShape shape;
    };
    for (const Row& row :
         {Row{'D', GroupShape::Rectangle}, Row{'G', GroupShape::Line}, Row{'F', GroupShape::FreePath}}) {
        SCOPED_TRACE(char(row.key));
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        ReleaseTarvek& t = desk.tarvek;
        std::vector<Icon*> members;
        // The members stand at x = 60, 120, 180 and 240 near the bottom, clear of the stroke from
        // 300 to 700, so they have to travel to where the group is drawn.
        for (int i = 0; i < 4; ++i)
            members.push_back(
                t.icon(L"C:/desktop/member " + std::to_wstring(i) + L".txt", IconKind::File, 60 + 60 * i, 420, 0.03f));
        t.mark(members);
        // Where the group will stand, and beside it.
        std::vector<Icon*> others;
        // Six icons at x = 330 to 630, alternating between y = 180 and 200, right along the
        // stroke. The long names give them labels, so that a place which is free for the picture
        // alone is not enough.
        for (int i = 0; i < 6; ++i)
            others.push_back(t.icon(L"C:/desktop/UPPER " + std::to_wstring(i) + L" with a long name.txt",
                                    IconKind::File, 330 + 60 * i, 180 + 20 * (i % 2), 0.03f));
        Icon* clear = t.icon(L"C:/desktop/clear.txt", IconKind::File, 900, 20, 0.03f);
        // Centres before the drag, by the same index as `others`; the distance each icon has moved
        // is measured from these.
        std::vector<V> before;
        for (Icon* icon : others) before.push_back(icon->getCentre());
        const V clearAt = clear->getCentre();
        t.clearLayoutChanged();

        t.keyDown(row.key);
        t.press(300, 200);
        t.moveTo(500, 220);
        t.moveTo(650, 230);
        t.release(700, 240);
        t.keyUp(row.key);
        ASSERT_EQ(t.items().m_Groups.size(), size_t(1));
        const Group* group = t.items().m_Groups.front().get();
        ASSERT_EQ(group->getShape(), row.shape);

        std::vector<Icon*> own;
        group->collectIcons(own);
        // The areas the others must keep out of: each member's picture and label. `frame` grows
        // along with them into the box around all members, starting from the first member's
        // rectangle.
        std::vector<tz2::RectFloat> covered;
        tz2::RectFloat frame = own.front()->getSettledScreenRect();
        for (const Icon* icon : own) {
            const Icon::Footprint footprint = icon->getSettledFootprint();
            for (const tz2::RectFloat* rect : {&footprint.picture, &footprint.label}) {
                // An icon without a label has no label area to keep free, and its rectangle must
                // not stretch the frame.
                if (rect == &footprint.label && !footprint.hasLabel) continue;
                covered.push_back(*rect);
                frame = tz2::RectFloat(std::min(frame.left, rect->left), std::min(frame.top, rect->top),
                                       std::max(frame.right, rect->right), std::max(frame.bottom, rect->bottom));
            }
        }
        // Only for a rectangle is the inside taken as well. In a line or a free path, an icon may
        // stand between the members as long as it touches none of them.
        if (row.shape == GroupShape::Rectangle) covered.push_back(frame);
        // True when the icon's picture or its label overlaps the rectangle. Settled footprints are
        // used throughout, so icons still gliding are judged by where they will end up.
        const auto meets = [](const Icon& icon, const tz2::RectFloat& rect) {
            const Icon::Footprint footprint = icon.getSettledFootprint();
            return !footprint.picture.isDisjoint(rect) || (footprint.hasLabel && !footprint.label.isDisjoint(rect));
        };
        int moved = 0;
        for (size_t i = 0; i < others.size(); ++i) {
            SCOPED_TRACE(i);
            const Icon& icon = *others[i];
            for (const tz2::RectFloat& rect : covered) EXPECT_FALSE(meets(icon, rect));
            // Tested against every icon on the desktop, the group's members and the distant one
            // included, so making room for the group may not push one icon onto another.
            for (const tz2::PtrOf<Icon>& other : t.items().m_Icons) {
                if (other.get() == &icon) continue;
                const Icon::Footprint footprint = other->getSettledFootprint();
                EXPECT_FALSE(meets(icon, footprint.picture) || (footprint.hasLabel && meets(icon, footprint.label)))
                    << tz2::toNarrow(other->getFile().getName());
            }
            const float way = (icon.getCentre() - before[i]).length();
            // An icon left where it was has exactly the same centre, so comparing with zero is
            // enough. The limit on the distance is only for those that moved.
            if (way == 0.0f) continue;
            ++moved;
            EXPECT_NE(icon.getCurrentPosition(), icon.getPosition()) << "it glides there";
            // The nearest free place: no further than straight out of the
            // group's box (the desktop view shows space units as they are)
            // by the reach of its own picture and label, and a step.
            const float out = std::min({std::fabs(before[i].x - frame.left), std::fabs(before[i].x - frame.right),
                                        std::fabs(before[i].y - frame.top), std::fabs(before[i].y - frame.bottom)});
            const Icon::Footprint footprint = icon.getSettledFootprint();
            // The farthest corner of picture or label from the centre: once the centre is outside
            // the box, this much more brings the whole icon out.
            float reach = 0.0f;
            for (const tz2::RectFloat& rect : {footprint.picture, footprint.label})
                for (const V corner : {V(rect.left, rect.top), V(rect.right, rect.bottom), V(rect.left, rect.bottom),
                                       V(rect.right, rect.top)})
                    reach = std::max(reach, (corner - icon.getCentre()).length());
            // The last term is a quarter of the icon size of 0.03, or 0.0075, allowed for the step
            // of the search. With `out` at 0.02 the icon may move at most 0.0275 plus its reach.
            EXPECT_LE(way, out + reach + 0.25f * 0.03f);
        }
        // Without this the test would pass if no icon had been in the way. Three of the six is the
        // least that must have moved.
        EXPECT_GE(moved, 3) << "the group stood on them";
        EXPECT_EQ(clear->getCentre(), clearAt);
        EXPECT_TRUE(t.layoutChanged());
    }
}

TEST(LeftRelease, NoGroupWithoutADragOrFromAOnePointStroke)
{
    for (int key : {'G', 'D', 'F'}) {
        SCOPED_TRACE(char(key));
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        ReleaseTarvek& t = desk.tarvek;
        // Two marked icons, as in the test where the same keys do make groups, so a missing group
        // is due to the stroke and not to a lack of icons.
        t.mark({t.icon(L"C:/desktop/a.txt", IconKind::File, 100, 100),
                t.icon(L"C:/desktop/b.txt", IconKind::File, 200, 100)});
        t.keyDown(key);
        t.press(300, 300);
        // The release without a move between: the stroke holds its anchor
        // alone.
        t.post(WM_LBUTTONUP, 0, MAKELPARAM(300, 300));
        t.keyUp(key);
        EXPECT_TRUE(t.items().m_Groups.empty());
    }
}

// ---- Clicks and edges ------------------------------------------------------------------

TEST(LeftRelease, CtrlClickUnmarksAndAClickOnAWholeGroupAsksToUngroup)
{
    {
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        ReleaseTarvek& t = desk.tarvek;
        Icon* a = t.icon(L"C:/desktop/a.txt", IconKind::File, 100, 100);
        Icon* b = t.icon(L"C:/desktop/b.txt", IconKind::File, 200, 100);
        t.mark({a, b});
        // Ctrl arrives as a key message here, before the press, so press and release both happen
        // with it held.
        t.keyDown(VK_CONTROL);
        t.hover().m_pHoveredIcon = a;
        t.press(110, 110);
        t.release(110, 110);
        t.keyUp(VK_CONTROL);
        EXPECT_FALSE(a->isMarked());
        // The mark must be gone from the list as well as from the icon, and the other icon must
        // keep its own.
        EXPECT_EQ(t.items().m_MarkedIcons, std::vector<Icon*>{b});
    }
    {
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        ReleaseTarvek& t = desk.tarvek;
        Icon* a = t.icon(L"C:/desktop/a.txt", IconKind::File, 100, 100);
        Icon* b = t.icon(L"C:/desktop/b.txt", IconKind::File, 200, 100);
        std::vector<Icon*> members = {a, b};
        t.makeGroup()->create(members, GroupShape::Line, true);
        // Only one of the two members is marked, so the first click completes the marking and the
        // second is the first to meet a group that is marked as a whole.
        t.mark({b});
        t.hover().m_pHoveredIcon = a;
        t.press(110, 110); // the last unmarked member: the whole group marked
        t.release(110, 110);
        ASSERT_TRUE(b->isMarked());
        EXPECT_FALSE(t.question().isShown()) << "the press marked it: no click on a marked icon";
        t.press(110, 110);
        t.release(110, 110);
        EXPECT_TRUE(t.commands.empty());
        EXPECT_TRUE(t.question().isShown()) << "the ungroup question, not answered by its release";
        // With the question still open, the group must be untouched: both icons share one, and it
        // is not null.
        EXPECT_EQ(a->getGroup(), b->getGroup());
        EXPECT_NE(a->getGroup(), nullptr);
    }
}

TEST(LeftRelease, AClickBesideTheFocalDepthHintTakesItsIconsDepth)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    ReleaseTarvek& t = desk.tarvek;
    Icon* nearest = t.icon(L"C:/desktop/a.txt", IconKind::File, 100, 100, 0.2f);
    // Clears the hover state and sets only the nearest icon and the hint, so that no icon is under
    // the pointer. It is applied anew before each button message, as the frame of the move may
    // pick something else.
    const auto hint = [&t, nearest] {
        t.hover() = HoverState();
        t.hover().m_pNearestIcon = nearest;
        t.hover().m_bFocalDepthHint = true;
        t.hover().m_pFocalDepthIcon = nearest;
    };
    // Starts well away from the 0.2 the icon was created with, so the value found at the end can
    // only come from the click.
    t.views().m_fFocalDepth = 1.0f;
    t.moveTo(500, 250, hint);
    // Posted directly, because `press` makes its own move and has no place to apply the hint after
    // it.
    t.post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(500, 250));
    t.release(500, 250, hint);
    EXPECT_EQ(t.views().m_fFocalDepth, 0.2f);
}

TEST(LeftRelease, AClickAtTheLeftEdgeEntersTheScreenSpaceADragThereDoesNot)
{
    // Both cases release at the same edge pixel, x = 0; only the start of the press differs, at
    // 300 or at 0. The result must therefore hang on the travel and not on where the button goes
    // up.
    for (bool dragged : {false, true}) {
        SCOPED_TRACE(dragged ? "dragged" : "clicked");
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        ReleaseTarvek& t = desk.tarvek;
        t.press(dragged ? 300 : 0, 250);
        t.release(0, 250);
        EXPECT_EQ(t.spaces().m_bScreenSpaceMode, !dragged);
        EXPECT_FALSE(t.spaces().m_bBackSpaceMode);
    }
}

// ---- The quit question ---------------------------------------------------------------

TEST(LeftRelease, CloseSpriteAsksToQuit)
{
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        ReleaseTarvek& t = desk.tarvek;
        // The answer is set before the click, as the box is asked for during the release and the
        // test cannot step in there.
        tz2test::setMessageBoxAnswer(answer);
        t.press(990, 5);
        // The close sprite's hover flag is set after the last move, so that the frame of that move
        // cannot clear it before the release looks at it.
        t.release(990, 5, [&t] { t.topBar().state().m_bBarCloseHovered = true; });
        const auto boxes = tz2test::takeMessageBoxes();
        ASSERT_EQ(boxes.size(), size_t(1));
        EXPECT_EQ(boxes[0].type, MB_YESNO);
        // Owned by the helper window, the box stays in front of the desktop
        // (a click on the scene reaches no disabled owner).
        ASSERT_NE(t.getHelperHwnd(), nullptr);
        EXPECT_EQ(boxes[0].owner, t.getHelperHwnd());
        // No leaves the desktop running, yes ends it.
        EXPECT_EQ(t.isRunning(), answer == IDNO);
        // The answer is not kept in the desktop, so it is set back here for whichever test comes
        // next.
        tz2test::setMessageBoxAnswer(IDOK);
    }
}

} // namespace
