// The add menu on a headless desktop with a recording renderer (8 pixels per
// character) and time driven by hand: the file types it lists from
// configaddfiles.ini, removing and adding them with the menu open, what a
// click on each row runs and which menus it leaves open, and the hold that
// the Add Filetype dialog puts on the menu.
#include "desktop/core/FileDesk.h"
#include "desktop/core/FileTemplates.h"
#include "desktop/core/FileTypeStore.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "scene/graphic/Text.h"
#include "support/HeadlessTarvek.h"
#include "support/RecordingFileOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tz2test::FileDesk;
using tz2test::HeadlessTarvek;
using tz2test::RecordingFileOperations;
using Id = PopupMenuId;

// The longest of these fixed texts is "Shortcut", 8 characters or 64 px in the recording renderer.
// The panel width check starts from that number, so a longer text here needs a new start value
// there.
const char* const kAddTexts = "add\tdirectory\tFolder\n"
                              "add\tlink\tShortcut\n"
                              "add\tjumper\tJump\n"
                              "add\tnote\tNote\n"
                              "add\tother\tOther\n";

// A click that makes no icon.
const IconKind kNoIcon = IconKind::Plain;

// Returns false as a cancelled choice would, so the shortcut row's case expects neither an icon
// nor a file operation.
bool cancelChooser(HWND, std::wstring&) { return false; }

// Menu rectangles are fractions of the screen, so the tests divide pixels by these sizes: 8 px is
// 0.008 across but 0.016 down.
const float kWidth = 1000.0f;
const float kHeight = 500.0f;
// A hundredth of a pixel across (1 px is 0.001) and less still down, so a panel or row that is off
// by one pixel fails.
const float kEps = 1e-5f;

// A desk with the add menu built and the clock in the test's hands. Nothing advances by itself: a
// test sets the time through frameAt or openMenu, and pointing, hovering and releasing are
// separate calls.
class AddTarvek : public FileDesk {
public:
    bool setUpMenu()
    {
        // Stops at the first step that fails. The texts are loaded before buildAddMenu runs below,
        // and the returned isBuilt lets SetUp abort the test if the menu could not be made.
        if (!setUp() || !loadTexts(std::string(kIconTexts) + tz2test::kFileCommandTexts + kAddTexts)) return false;
        setScreenSize(int(kWidth), int(kHeight));
        // The lambda reads the member at the moment the clock is asked, so assigning `time` moves
        // the clock. It holds `this`, so the object must stay where it is while the clock can
        // still call it.
        clock().setSource([this] { return time; });
        attachMessage();
        popupMenus().buildAddMenu();
        return menu().isBuilt();
    }
    PopupMenuFrame& menu() { return menus()[Id::Add]; }
    void frameAt(double seconds)
    {
        // The time is set before the update, so the menu works out its state for this moment. One
        // call is one frame.
        time = seconds;
        popupMenus().updateAddMenu();
    }
    // Shown at `seconds` and driven until fully open.
    void openMenu(double seconds = 0.0)
    {
        time = seconds;
        menuRows().showAddMenu();
        // Two frames: one at the moment of showing and one 0.3 s later, by which the menu is fully
        // open. `time` is then `seconds` + 0.3, so a test's next frame must lie beyond that.
        frameAt(seconds);
        frameAt(seconds + 0.3);
    }
    // The texts of the file-type rows shown, top to bottom.
    std::vector<std::wstring> rows() const
    {
        std::vector<std::wstring> shown;
        const PopupMenuState& s = menus()[Id::Add].getState();
        // The list count alone does not say what is on show, so texts that are not visible are
        // skipped.
        for (int i = 0; i < s.m_iListCount; ++i)
            if (s.m_ListTexts[size_t(i)]->isVisible()) shown.push_back(s.m_ListTexts[size_t(i)]->getText());
        return shown;
    }
    tz2::RectFloat rectOf(int id) const
    {
        // A missing row is recorded as a failure, but the test goes on with a default rectangle,
        // so the first message about a row is the one to read.
        tz2::RectFloat r;
        EXPECT_TRUE(menus()[Id::Add].getRowRect(id, r)) << "row " << id;
        return r;
    }
    tz2::RectFloat textRectOf(int id) const
    {
        tz2::RectFloat r;
        EXPECT_TRUE(menus()[Id::Add].getRowTextRect(id, r)) << "row " << id;
        return r;
    }
    void pointAt(int id)
    {
        const tz2::RectFloat r = rectOf(id);
        // Turns the middle of the row from fractions back into pixels: a row from 0.25 to 0.5
        // across gives 0.375 * 1000 = 375. This moves just the pointer; the hovered row changes
        // when hoverAddMenu or trackAddMenu runs afterwards.
        setPosition(int((r.left + r.right) / 2 * kWidth), int((r.top + r.bottom) / 2 * kHeight));
    }
    // The left release on the open menu with `id` hovered.
    void releaseOn(int id)
    {
        // Writes the hovered id straight into the menu's state, past the hit test. That lets a
        // test release on ids that have no row, such as -1 or a type beyond the list, wherever the
        // pointer is.
        const_cast<PopupMenuState&>(menus()[Id::Add].getState()).m_iHoveredId = id;
        bool handled = false;
        popupMenus().releaseOnPopupMenu(handled);
    }
    const std::vector<FileType>& listed() const { return addMenuFileTypes(); }

    double time = 0.0;
};

// Gives each test its own desk and starts it without either ini file. File operations go to a
// recorder and the shortcut chooser cancels, so clicks can be checked by what they ask for.
class AddMenuTest : public testing::Test {
protected:
    void SetUp() override
    {
        const tz2test::ProgramFolders& folders = tz2test::programFolders();
        m_User = folders.user + FileTypeStore::FileName;
        m_Installed = folders.installed + FileTypeStore::FileName;
        // Both copies go before the menu is built, so types left by an earlier run cannot get into
        // this one. The results are ignored because a file that is not there is fine.
        DeleteFileW(m_User.c_str());
        DeleteFileW(m_Installed.c_str());
        ASSERT_TRUE(t.setUpMenu());
        t.setFileOperations(&m_Recording);
        t.setShortcutTargetChooser(&cancelChooser);
    }
    void TearDown() override
    {
        // Covers a test that stopped early, for example at a failed ASSERT, with the dialog still
        // up.
        if (t.dialogs().m_hAddFileTypeDialog) t.shell().closeAddFileTypeDialog(true);
        DeleteFileW(m_User.c_str());
        DeleteFileW(m_Installed.c_str());
    }
    static void write(const std::wstring& path, const std::string& text)
    {
        // ASSERT leaves this function but not the test that called it. The bytes are written as
        // given, one per character, unlike the UTF-16 the menu saves.
        ASSERT_TRUE(tz2::writeFile(path, text.data(), text.size()));
    }
    std::string userBytes() const { return tz2test::readFileBytes(m_User); }
    // The per-user file's text (saved as UTF-16; the test's texts are ASCII).
    std::string userText() const
    {
        const std::string bytes = userBytes();
        std::string text;
        // Starts after the two-byte mark and keeps the low byte of each pair: FF FE 66 00 69 00
        // gives "fi". Call it after the menu has saved; on a file fresh from write() it would drop
        // every second letter.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
        return text;
    }
    // Measured on the note row, which is there whatever types are listed. Like the two panel sizes
    // below, it is a fraction of the screen and not pixels.
    float rowHeight() { return t.rectOf(AddRowNote).bottom - t.rectOf(AddRowNote).top; }
    float panelHeight() { return t.menu().getRect().bottom - t.menu().getRect().top; }
    float panelWidth() { return t.menu().getRect().right - t.menu().getRect().left; }

    // Declared before the desk, so it is constructed first and destroyed after it.
    tz2test::ComScope com;
    AddTarvek t;
    RecordingFileOperations m_Recording;
    std::wstring m_User;
    std::wstring m_Installed;
};

std::string pairs(std::initializer_list<std::pair<const char*, const char*>> list)
{
    // Keys are written in the order given and nothing is checked or filled in, so a case can leave
    // out half a pair or skip numbers. {"file0", "Text"} becomes the line file0=Text.
    std::string made = "[addfiles]\r\n";
    for (const auto& pair : list) made += std::string(pair.first) + "=" + pair.second + "\r\n";
    return made;
}

// Each case replaces both files while the menu is closed, opens it, and compares the rows, their
// pair numbers and the layout with what the files hold.
TEST_F(AddMenuTest, TheFileTypesListedAgainstTheFiles)
{
    std::string fifty = "[addfiles]\r\n";
    // Numbers 1 to 48 get a name but no extension, so they are half pairs. Pairs 49 and 50 are
    // complete, which leaves the upper limit as the one thing that tells them apart.
    for (int i = 1; i < 49; ++i) fifty += "file" + std::to_string(i) + "=T\r\n";
    fifty += "file49=Last\r\nfileext49=l\r\nfile50=Beyond\r\nfileext50=b\r\n";
    struct Case {
        const char* name;
        std::string user;      // empty: none
        std::string installed; // empty: none
        bool opens;
        std::vector<std::wstring> rows;
        std::vector<int> indices;
    } cases[] = {
        {"no per-user copy: the installed one, copied",
         "",
         pairs({{"file0", "Text"}, {"fileext0", "txt"}}),
         true,
         {L"   Text (*.txt)"},
         {0}},
        {"the per-user copy before the installed one",
         pairs({{"file0", "Mine"}, {"fileext0", "md"}}),
         pairs({{"file0", "Text"}, {"fileext0", "txt"}}),
         true,
         {L"   Mine (*.md)"},
         {0}},
        {"a half pair is not listed, a gap does not end the list",
         pairs({{"file0", "Half"},
                {"fileext1", "x"},
                {"file3", "Csv"},
                {"fileext3", "csv"},
                {"file7", "Md"},
                {"fileext7", "md"}}),
         "",
         true,
         {L"   Csv (*.csv)", L"   Md (*.md)"},
         {3, 7}},
        {"index 50 is never listed", fifty, "", true, {L"   Last (*.l)"}, {49}},
        {"two of one name, both",
         pairs({{"file0", "Note"}, {"fileext0", "txt"}, {"file1", "Note"}, {"fileext1", "md"}}),
         "",
         true,
         {L"   Note (*.txt)", L"   Note (*.md)"},
         {0, 1}},
        {"an extension that cannot end a file name is not listed",
         pairs({{"file0", "Up"},
                {"fileext0", "../x"},
                {"file1", "Sub"},
                {"fileext1", "a\\b"},
                {"file2", "Drive"},
                {"fileext2", "x:y"},
                {"file3", "Ok"},
                {"fileext3", "ok"}}),
         "",
         true,
         {L"   Ok (*.ok)"},
         {3}},
        {"no group: the five fixed rows", "[other]\r\nkey=value\r\n", "", true, {}, {}},
        {"neither file: the menu does not open", "", "", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.popupMenus().closeAddMenu();
        // A second passes so that the closing fade is over. The assertion below makes sure the
        // next case really opens the menu anew with its own files.
        t.frameAt(t.time + 1.0);
        ASSERT_TRUE(t.menu().getState().m_bClosed);
        DeleteFileW(m_User.c_str());
        DeleteFileW(m_Installed.c_str());
        if (!c.user.empty()) write(m_User, c.user);
        if (!c.installed.empty()) write(m_Installed, c.installed);
        t.openMenu(t.time + 1.0);
        EXPECT_EQ(t.popupMenus().isAddMenuOpen(), c.opens);
        if (!c.opens) {
            // With no installed file to copy, a failed opening must not leave an empty per-user
            // file behind.
            EXPECT_FALSE(tz2::fileExists(m_User));
            continue;
        }
        EXPECT_EQ(t.rows(), c.rows);
        std::vector<int> indices;
        // The index is the number in the file's keys, not the place in the list: with pairs 3 and
        // 7 the rows are 0 and 1, but the indices are 3 and 7. Removing a type depends on this
        // difference.
        for (const FileType& type : t.listed()) indices.push_back(type.index);
        EXPECT_EQ(indices, c.indices);
        EXPECT_EQ(t.fileCommands().m_FileTypeExtensions.size(), c.rows.size()) << "new files take the rows' types";
        // Among the cases that open, an empty `user` means that the installed file was the source,
        // so its pair must now be in the per-user copy.
        if (c.user.empty()) {
            EXPECT_NE(userText().find("file0=Text"), std::string::npos) << "the per-user copy made";
        }
        // Rows top to bottom: folder, shortcut, jump, note, the types, other.
        float top = t.rectOf(AddRowDirectory).top;
        std::vector<int> order = {AddRowDirectory, AddRowLink, AddRowJumper, AddRowNote};
        for (size_t i = 0; i < c.rows.size(); ++i) order.push_back(AddRowFileTypes + int(i));
        order.push_back(AddRowOther);
        for (int id : order) {
            // Each row must begin where the one before it ended, so a gap, an overlap or a wrong
            // order fails here. The first comparison holds by itself, since `top` starts from that
            // row.
            EXPECT_NEAR(t.rectOf(id).top, top, kEps) << id;
            top = t.rectOf(id).bottom;
        }
        // 8 px of padding plus five fixed rows and one for each type; two types make seven rows.
        EXPECT_NEAR(panelHeight(), 8 / kHeight + (5 + c.rows.size()) * rowHeight(), kEps);
        // The widest of the fixed texts ("Shortcut", 64 px) and each type
        // with its mark at twice its own width (" x ": 48 px), a gap (12 px)
        // apart.
        float widest = 64.0f;
        // "   Text (*.txt)" has 15 characters: 120 + 12 + 48 = 180 px, and with 16 px of padding
        // the panel is 196 px wide, or 0.196. With no types it is 64 + 16 = 80 px.
        for (const std::wstring& row : c.rows) widest = std::max(widest, 8.0f * row.size() + 12.0f + 48.0f);
        EXPECT_NEAR(panelWidth(), (16 + widest) / kWidth, kEps);
        for (size_t i = 0; i < c.rows.size(); ++i) {
            // The texts stand 12 px apart, but the clickable cells touch, so there is no dead
            // strip between a type and its mark.
            const tz2::RectFloat mark = t.textRectOf(AddRowRemoveFileType + int(i));
            const tz2::RectFloat row = t.textRectOf(AddRowFileTypes + int(i));
            EXPECT_NEAR(mark.right - mark.left, 48 / kWidth, kEps);
            EXPECT_NEAR(row.right + 12 / kWidth, mark.left, kEps);
            EXPECT_NEAR(t.rectOf(AddRowFileTypes + int(i)).right, t.rectOf(AddRowRemoveFileType + int(i)).left, kEps)
                << "the cells meet";
        }
    }
}

TEST_F(AddMenuTest, ARemoveMarkRemovesItsOwnPairInPlaceWithoutAFade)
{
    // Pair 1 is missing on purpose: rows 0, 1 and 2 stand for pairs 0, 2 and 3. Removing by row
    // number or by name would therefore hit the wrong pair.
    write(m_User, pairs({{"file0", "Note"},
                         {"fileext0", "txt"},
                         {"file2", "Note"},
                         {"fileext2", "md"},
                         {"file3", "Csv"},
                         {"fileext3", "csv"}}));
    t.setPosition(300, 100);
    t.openMenu();
    const tz2::RectFloat before = t.menu().getRect();
    const float height = panelHeight();

    // The second "Note" (pair 2), not the first of that name.
    const int secondMark = AddRowRemoveFileType + 1;
    // Here the mark is found by a real hit test with the pointer, before releaseOn sets the same
    // id by hand.
    t.pointAt(secondMark);
    t.popupMenus().hoverAddMenu();
    ASSERT_EQ(t.menu().getHoveredId(), secondMark) << "the mark is hit apart from its row";
    t.releaseOn(secondMark);
    // "file2=" does not occur inside "fileext2=", so the two keys need a check each.
    EXPECT_EQ(userText().find("file2="), std::string::npos) << userText();
    EXPECT_EQ(userText().find("fileext2="), std::string::npos);
    EXPECT_NE(userText().find("file0=Note"), std::string::npos);
    EXPECT_NE(userText().find("fileext0=txt"), std::string::npos);
    EXPECT_TRUE(t.popupMenus().isAddMenuOpen()) << "stays open";
    // A single frame after the click has to show the finished result. A menu that faded in again
    // would not be at full progress here.
    t.frameAt(1.0);
    EXPECT_EQ(t.rows(), (std::vector<std::wstring>{L"   Note (*.txt)", L"   Csv (*.csv)"}));
    const tz2::RectFloat after = t.menu().getRect();
    EXPECT_EQ(t.menu().getState().m_fProgress, 1.0f) << "no fade";
    EXPECT_TRUE(t.menu().getState().m_bOpen);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_NEAR(panelHeight(), height - rowHeight(), kEps) << "its new size at once";

    // The file changed under the open menu: row 1 now stands for pair 3,
    // which holds another type; its mark removes nothing and writes nothing.
    write(m_User, pairs({{"file0", "Note"}, {"fileext0", "txt"}, {"file3", "Tsv"}, {"fileext3", "tsv"}}));
    // The file still holds the plain bytes from write(), so even saving the same pairs again as
    // UTF-16 would show as a change.
    const std::string changed = userBytes();
    t.releaseOn(secondMark);
    EXPECT_EQ(userBytes(), changed);
    t.frameAt(2.0);
    EXPECT_EQ(t.rows(), (std::vector<std::wstring>{L"   Note (*.txt)", L"   Tsv (*.tsv)"})) << "shown anew";
}

TEST_F(AddMenuTest, AddingRefreshesTheOpenMenuAndStopsAtTheFiftiethType)
{
    write(m_User, pairs({{"file0", "Text"}, {"fileext0", "txt"}}));
    t.openMenu();
    EXPECT_TRUE(t.menuRows().addNewFileTemplate(L"Csv", L"csv"));
    t.frameAt(1.0);
    EXPECT_EQ(t.rows(), (std::vector<std::wstring>{L"   Text (*.txt)", L"   Csv (*.csv)"})) << "in place";
    EXPECT_EQ(t.menu().getState().m_fProgress, 1.0f);

    std::string full = "[addfiles]\r\n";
    // Fills every slot from 0 up with a complete pair, so the add below finds no free number.
    for (int i = 0; i < kFileTemplateSlots; ++i)
        full += "file" + std::to_string(i) + "=T\r\nfileext" + std::to_string(i) + "=t\r\n";
    write(m_User, full);
    const std::string before = userBytes();
    EXPECT_FALSE(t.menuRows().addNewFileTemplate(L"Beyond", L"b")) << "a 51st type would never show";
    EXPECT_EQ(userBytes(), before) << "nothing written";
    EXPECT_FALSE(t.menuRows().addNewFileTemplate(L"Up", L"../up"));
    EXPECT_EQ(userBytes(), before);

    // A closed menu is not opened by an add.
    t.popupMenus().closeAddMenu();
    t.frameAt(3.0);
    // Back to one pair, so there is room again and the add succeeds. What is tested is that
    // success does not open the closed menu.
    write(m_User, pairs({{"file0", "Text"}, {"fileext0", "txt"}}));
    EXPECT_TRUE(t.menuRows().addNewFileTemplate(L"Csv", L"csv"));
    EXPECT_FALSE(t.popupMenus().isAddMenuOpen());
}

TEST_F(AddMenuTest, ClicksRunTheirRowAndLeaveTheirMenusOpen)
{
    // Two types, so AddRowFileTypes + 2 is the first id past the list. The case that removes the
    // zip type stands last because the cases share this file.
    write(m_User, pairs({{"file0", "Text"}, {"fileext0", "txt"}, {"file1", "Zip"}, {"fileext1", "zip"}}));
    const std::wstring desk = tz2test::desktopFolder();
    struct Case {
        const char* name;
        int id;
        std::wstring call; // the file operation it asks for, "" for none
        IconKind newIcon;  // the kind of the new icon, `kNoIcon` for none
        bool staysOpen;
    } cases[] = {
        {"no row: only hovered again", -1, L"", kNoIcon, true},
        {"folder", AddRowDirectory, L"create folder " + desk + L"/New folder - Copy 1", IconKind::Folder, false},
        {"shortcut, its program not chosen", AddRowLink, L"", kNoIcon, false},
        {"jump location", AddRowJumper, L"", IconKind::Jumper, false},
        {"note", AddRowNote, L"", IconKind::Text, false},
        {"a text type", AddRowFileTypes, L"create text " + desk + L"/New file - Copy 1.txt", IconKind::File, false},
        {"the zip type", AddRowFileTypes + 1, L"create archive " + desk + L"/New file - Copy 1.zip", IconKind::File,
         false},
        {"a type past the list: nothing, closed", AddRowFileTypes + 2, L"", kNoIcon, false},
        {"other: the Add Filetype dialog", AddRowOther, L"", kNoIcon, true},
        {"a remove mark", AddRowRemoveFileType + 1, L"", kNoIcon, true},
    };
    double time = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.popupMenus().closeAddMenu();
        // The first case closes at 1.0 and opens at 2.0, which ends at 2.3; the next closes at
        // 3.0. Time never runs backwards and each fade has room to finish.
        t.frameAt(time += 1.0);
        t.openMenu(time += 1.0);
        ASSERT_TRUE(t.popupMenus().isAddMenuOpen());
        // releaseOn sets the hovered id itself, so this position does not choose the row. It is
        // there to be found again as the place for new items: 123 px is 0.123.
        t.setPosition(123, 45);
        t.pointer = tz2::Vector2Float(123 / kWidth, 45 / kHeight);
        // Set before each click, so that finding it cleared afterwards proves that the click did
        // it. For the "other" row the dialog must have it set at the end.
        t.dialogs().m_bAddMenuHold = true;
        m_Recording.clearCalls();
        const size_t icons = t.items().m_Icons.size();
        t.releaseOn(c.id);
        EXPECT_EQ(t.popupMenus().isAddMenuOpen(), c.staysOpen);
        EXPECT_FALSE(t.dialogs().m_bAddMenuHold && c.id != AddRowOther) << "every click lets the hold go";
        EXPECT_NEAR(t.fileCommands().m_NewItemPoint.x, 123 / kWidth, kEps) << "the place for new items";
        std::wstring calls;
        // Joined into one string, so a second, unexpected operation also breaks the match.
        for (const std::wstring& call : m_Recording.calls()) calls += call;
        EXPECT_EQ(tz2::toNarrow(calls), tz2::toNarrow(c.call));
        if (c.newIcon == kNoIcon) {
            EXPECT_EQ(t.items().m_Icons.size(), icons);
        } else {
            // ASSERT and not EXPECT, because back() below needs at least one icon.
            ASSERT_EQ(t.items().m_Icons.size(), icons + 1);
            EXPECT_EQ(t.items().m_Icons.back()->getKind(), c.newIcon);
        }
        if (c.id == AddRowOther) {
            EXPECT_TRUE(IsWindow(t.dialogs().m_hAddFileTypeDialog));
            EXPECT_TRUE(t.dialogs().m_bAddMenuHold) << "the dialog holds the menu open";
            // Closed within its own case, so that neither the dialog nor its hold reaches the next
            // one.
            t.shell().closeAddFileTypeDialog(true);
        }
        if (c.id == AddRowRemoveFileType + 1) {
            EXPECT_EQ(userText().find("file1="), std::string::npos) << "the zip type removed";
        }
    }
}

// Walks through the hold in order: dialog open, dialog closed with the pointer outside, pointer
// inside, pointer outside again. The same point outside first keeps the menu and at the end closes
// it.
TEST_F(AddMenuTest, TheAddFiletypeDialogHoldsTheMenu)
{
    write(m_User, pairs({{"file0", "Text"}, {"fileext0", "txt"}}));
    t.openMenu();
    DesktopDialogs& d = t.dialogs();

    // While the dialog is open, moves neither hover nor close.
    t.pointAt(AddRowFileTypes);
    t.popupMenus().hoverAddMenu();
    ASSERT_EQ(t.menu().getHoveredId(), AddRowFileTypes);
    // The two flags are set by hand and no dialog window is made, so trackAddMenu is tested on the
    // flags alone.
    d.m_bAddFileTypeDialogOpen = true;
    d.m_bAddMenuHold = true;
    t.pointAt(AddRowNote);
    t.popupMenus().trackAddMenu();
    EXPECT_EQ(t.menu().getHoveredId(), AddRowFileTypes) << "not hovered";
    t.setPosition(900, 450);
    t.popupMenus().trackAddMenu();
    EXPECT_TRUE(t.popupMenus().isAddMenuOpen());

    // Closed: outside, still held until the pointer has entered once.
    d.m_bAddFileTypeDialogOpen = false;
    // Tracking works again, so the hovered row is cleared, yet the hold still keeps the menu from
    // closing.
    t.popupMenus().trackAddMenu();
    EXPECT_TRUE(t.popupMenus().isAddMenuOpen()) << "held";
    EXPECT_EQ(t.menu().getHoveredId(), -1) << "hovered again";
    t.pointAt(AddRowNote);
    // Entering the panel is what ends the hold. Without this step the last move outside would find
    // the menu still held.
    t.popupMenus().trackAddMenu();
    EXPECT_FALSE(d.m_bAddMenuHold) << "entered";
    EXPECT_EQ(t.menu().getHoveredId(), AddRowNote);
    t.setPosition(900, 450);
    t.popupMenus().trackAddMenu();
    EXPECT_FALSE(t.popupMenus().isAddMenuOpen()) << "left after entering: closed";
}

} // namespace
