// The open-with menu on a headless desktop with a recording renderer, time
// driven by hand and a stand-in for the program chooser: opened from the icon
// menu's row, its rows are the programs configprograms.ini keeps for the
// marked file's extension; a click opens the file with one (recorded, not
// started), chooses and stores another, or removes one, and the file is
// written whole or not at all.
#include "app/DialogCentring.h"
#include "desktop/base/ShellLink.h"
#include "desktop/core/FileDesk.h"
#include "desktop/core/ProgramStore.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/graphic/Text.h"
#include "support/HeadlessTarvek.h"
#include "support/RecordingFileOperations.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <utility>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using tz2test::RecordingFileOperations;

// Lines of group, key and text parted by tabs, joined to the other text tables in setUpMenus.
// "Choose a program" comes back as the dialog title that the chooser test compares, so the two
// must change together.
const char* const kOpenWithTexts = "openwith\totherprogram\tOther program ...\n"
                                   "openwith\tchooseprogram\tChoose a program\n";

// The chooser stand-in: what the dialog was asked, and the path it answers
// (empty: cancelled).
struct ChooserRecord {
    int calls = 0;
    // A value other than null, so that a null owner found after a call was passed by the dialog
    // request and is not left over from the reset in SetUp.
    HWND owner = reinterpret_cast<HWND>(1);
    std::wstring filter; // the pairs with "|" for each zero
    DWORD filterIndex = 0;
    DWORD bufferLength = 0;
    bool bufferEmpty = false;
    // The chooser test expects null here, which is why the start value is a real string. Just the
    // pointer is kept, not a copy of the text, so it may be compared with null after the call but
    // not read.
    const wchar_t* initialFolder = L"unset";
    DWORD flags = 0;
    LPOFNHOOKPROC hook = nullptr;
    std::wstring title;
};
// Global, because the chooser is installed as a plain function pointer and has no object to write
// to. SetUp resets it together with g_ChooserAnswer, otherwise one test's calls would count in the
// next.
ChooserRecord g_Chooser;
std::wstring g_ChooserAnswer;

// Has the signature of the system's open dialog function so that setProgramChooser can take it.
// The request is recorded in full before the answer is looked at, so a cancelled call leaves a
// complete record too.
BOOL WINAPI chooseProgramStandIn(LPOPENFILENAMEW dialog)
{
    ChooserRecord& r = g_Chooser;
    ++r.calls;
    r.owner = dialog->hwndOwner;
    r.filter.clear();
    // The filter is a row of zero-terminated strings closed by an empty one. The walk steps over
    // each text and its zero, so "Program", "*.exe" and the closing empty string become
    // "Program|*.exe|".
    for (const wchar_t* at = dialog->lpstrFilter; at && *at; at += wcslen(at) + 1) r.filter += std::wstring(at) + L"|";
    r.filterIndex = dialog->nFilterIndex;
    r.bufferLength = dialog->nMaxFile;
    r.bufferEmpty = dialog->lpstrFile && dialog->lpstrFile[0] == L'\0';
    r.initialFolder = dialog->lpstrInitialDir;
    r.flags = dialog->Flags;
    r.hook = dialog->lpfnHook;
    r.title = dialog->lpstrTitle ? dialog->lpstrTitle : L"";
    // An empty answer plays the Cancel button. The buffer must also hold the terminating zero, so
    // with the 520 characters the test expects, 519 is the longest answer that is copied; a longer
    // one counts as cancelled as well.
    if (g_ChooserAnswer.empty() || g_ChooserAnswer.size() >= dialog->nMaxFile) return FALSE;
    wcscpy(dialog->lpstrFile, g_ChooserAnswer.c_str());
    return TRUE;
}

// A desk that a test drives by hand: mark picks the files, frameAt moves the clock and steps both
// menus, and click goes through the same hover and release as a real mouse. Nothing advances
// between these calls.
class OpenWithDesk : public tz2test::FileDesk {
public:
    bool setUpMenus()
    {
        if (!setUp() ||
            !loadTexts(std::string(kIconTexts) + tz2test::kFileCommandTexts + kIconMenuTexts + kOpenWithTexts))
            return false;
        attachMessage();
        // Menu rectangles are fractions of the screen, and click multiplies them by 1000 and 500
        // to get pixels. Another size here needs the same change there, or the pointer lands on
        // other rows.
        setScreenSize(1000, 500);
        // The clock reads the member on each query, so assigning time is enough to move it. The
        // lambda holds this object's address, which means the desk must stay where it was built.
        clock().setSource([this] { return time; });
        popupMenus().buildIconPropsMenu();
        popupMenus().buildOpenWithMenu();
        setProgramChooser(&chooseProgramStandIn);
        return menus()[PopupMenuId::OpenWith].isBuilt();
    }
    void mark(const std::vector<Icon*>& icons)
    {
        // Marks of an earlier round go first. Then the icon's own flag and the list of marked
        // icons are set side by side, since this helper bypasses the selection code that a click
        // on an icon would run.
        selection().unmarkAll();
        for (Icon* each : icons) {
            each->setMarked(true);
            items().m_MarkedIcons.push_back(each);
        }
        // The first marked icon is the one the menu is opened for; with nothing marked it is null,
        // which is the empty case of the test on marked files.
        menuIcon() = icons.empty() ? nullptr : icons.front();
    }
    // Both menus' per-frame steps at that time.
    void frameAt(double seconds)
    {
        // Has to come before the two updates, which would otherwise step their fades at the
        // previous time.
        time = seconds;
        popupMenus().updateIconPropsMenu();
        popupMenus().updateOpenWithMenu();
    }
    // The pointer on the row's middle, hovered, then the left release.
    bool click(PopupMenuId menu, int row)
    {
        tz2::RectFloat rect;
        // Rows that are not shown have no rectangle. The click then fails and the ASSERT around it
        // names the spot, where a click at a stale position could have hit something else.
        if (!menus()[menu].getRowRect(row, rect)) return false;
        // Takes the centre and scales it to pixels: a row from 0.2 to 0.3 across and 0.4 to 0.5
        // down puts the pointer at about x 250 and y 225.
        setPosition(int((rect.left + rect.right) / 2.0f * 1000.0f), int((rect.top + rect.bottom) / 2.0f * 500.0f));
        menus()[menu].hover();
        // Makes sure the pointer hit the wanted row before the release acts on it. Without this
        // check an overlapping row, such as a remove mark, could take the click and change the
        // file.
        if (menus()[menu].getHoveredId() != row) return false;
        bool handled = false;
        return popupMenus().releaseOnPopupMenu(handled);
    }
    // The icon menu at time 0, then its open-with row, both driven open.
    bool openThroughIconMenu()
    {
        // An earlier close in the same test may have left this flag set, so it is cleared to let
        // each opening start from the same state.
        input().m_bIconPropsJustClosed = false;
        time = 0.0;
        menuRows().showIconPropsMenu();
        frameAt(0.0);
        frameAt(0.3);
        if (!click(PopupMenuId::IconProps, IconRowOpenWith)) return false;
        // The row was clicked at 0.3, so the new menu gets its first step at that same time and a
        // second one 0.3 seconds later, the spacing the icon menu had above.
        frameAt(0.3);
        frameAt(0.6);
        // Both must be open: the open-with menu hangs on the icon menu, and the tests later check
        // which of the two a choice closes.
        return popupMenus().isOpenWithMenuOpen() && popupMenus().isIconPropsMenuOpen();
    }
    // Both closed, the fades run out.
    void closeAll()
    {
        // The child menu is closed before its parent. One frame a full second later ends the
        // fades, then the time goes back to 0, where openThroughIconMenu starts again.
        popupMenus().closeOpenWithMenu();
        popupMenus().closeIconPropsMenu();
        frameAt(time + 1.0);
        time = 0.0;
    }
    // The program rows' texts as shown.
    std::vector<std::wstring> programRows() const
    {
        std::vector<std::wstring> rows;
        const PopupMenuState& state = menus()[PopupMenuId::OpenWith].getState();
        // Program rows have consecutive ids from OpenWithRowPrograms, in the order of the list
        // texts. A row without a rectangle is reported but does not stop the loop, so the caller
        // still gets the texts to compare.
        for (int i = 0; i < state.m_iListCount; ++i) {
            tz2::RectFloat rect;
            EXPECT_TRUE(menus()[PopupMenuId::OpenWith].getRowRect(OpenWithRowPrograms + i, rect))
                << "row " << i << " shown";
            rows.push_back(state.m_ListTexts[size_t(i)]->getText());
        }
        return rows;
    }

    bool isSystemCursorShown() const { return systemCursorVisible(); }

    double time = 0.0;
};

// Ends each text with a semicolon, so {"  one", "  two"} becomes "  one;  two;" and an empty list
// the empty string. Two lists compare as one readable line when a check fails.
std::string join(const std::vector<std::wstring>& texts)
{
    std::string made;
    for (const std::wstring& text : texts) made += tz2::toNarrow(text) + ";";
    return made;
}

// Gives each test an empty desktop folder, a desk with both menus built and a recorder in place of
// real file operations. The two ini paths differ by folder only: one is the user's copy, the other
// the installed file.
class OpenWithTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_User = tz2test::programFolders().user + L"configprograms.ini";
        m_Installed = tz2test::programFolders().installed + L"configprograms.ini";
        m_Desktop = tz2test::desktopFolder();
        tz2test::emptyFolder(m_Desktop);
        ASSERT_TRUE(t.setUpMenus());
        t.setFileOperations(&m_Recording);
        g_Chooser = ChooserRecord();
        g_ChooserAnswer.clear();
    }
    void TearDown() override
    {
        // Both files lie in folders that outlast the test, so they are removed here. A test that
        // wrote just one of them is fine, as the failed delete of the other is ignored.
        DeleteFileW(m_User.c_str());
        DeleteFileW(m_Installed.c_str());
    }

    std::wstring desk(const std::wstring& name) const { return m_Desktop + L"/" + name; }
    // Makes the icon but writes no file; callers create the file themselves, before or after. Size
    // and current size get the same value.
    Icon* fileIcon(const std::wstring& name)
    {
        Icon* icon = t.makeIcon(desk(name), IconKind::File);
        icon->setSize(0.05f);
        icon->setCurrentSize(0.05f);
        return icon;
    }
    // The user's copy (or, with `installed`, the installed one) from 8-bit text.
    void writeFile(const std::string& text, bool installed = false)
    {
        tz2test::writeText(installed ? m_Installed : m_User, text);
    }
    // Usable once a test has stored the path from initTestLogger in m_Log, which is empty until
    // then.
    std::string log() const { return tz2test::readFileBytes(m_Log); }

    // Stands before the desk because members are destroyed in reverse order: the COM scope is
    // still there while the desk is taken down.
    tz2test::ComScope com;
    OpenWithDesk t;
    RecordingFileOperations m_Recording;
    std::wstring m_User, m_Installed, m_Desktop;
    std::wstring m_Log;
};

// The tests build their paths with forward slashes. Shortcut targets and the chooser's answers are
// passed with backslashes, which lets the checks see what the code under test turns them into.
std::wstring backslashed(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// The saved form of ini text written with "\n" line ends: CR LF, UTF-16.
std::string savedForm(std::string text)
{
    // The input must not contain CR yet, since each "\n" gains one. The saved file has an empty
    // line after each group, which is why the expected texts end in "\n\n" where the written ones
    // end in "\n".
    std::string lines;
    for (char c : text) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return tz2test::asUtf16(lines);
}

// A key is the extension in lower case plus one digit, and a new program takes the lowest free
// one: with txt0 and txt2 present it becomes txt1, written at the end of the group. One digit also
// keeps ps10 apart: it is the first program of ps1, never the eleventh of ps. Each round prepares
// the files, opens the menu, compares the rows, then makes the choice and compares file, log,
// starts and menus.
TEST_F(OpenWithTest, ProgramsPerExtensionAndWhatAChoiceStores)
{
    // All ten digits of txt are taken, so the next choice finds no free key. The file is still
    // opened with the chosen program, while the ini stays as it was and the log says why.
    const char* const tenTxt = "[programs]\ntxt0=C:/p/e0.exe\ntxt1=C:/p/e1.exe\ntxt2=C:/p/e2.exe\ntxt3=C:/p/e3.exe\n"
                               "txt4=C:/p/e4.exe\ntxt5=C:/p/e5.exe\ntxt6=C:/p/e6.exe\ntxt7=C:/p/e7.exe\n"
                               "txt8=C:/p/e8.exe\ntxt9=C:/p/e9.exe\n";
    struct Case {
        const char* name;
        const wchar_t* marked; // on the desktop; with `linkTo` a shortcut to that file there
        const wchar_t* linkTo;
        // A case needs this text or the installed one: with no user copy the check after showing
        // builds its expected text from the installed file, which then must not be null.
        const char* userFile;  // null: none
        const char* installed; // null: none
        // Texts as the menu shows them: two spaces, then the program's name without folder and
        // ".exe". An empty list means no program rows, though the other-program row is expected
        // even then.
        std::vector<std::wstring> rows;
        // Null: no choice; "" the dialog cancelled; "tool.lnk" and
        // "broken.lnk" stand for those shortcuts on the desktop.
        const wchar_t* choice;
        // The user's copy afterwards as saved, with "\n" and "<tool>" for the
        // program the tool shortcut leads to; null: byte for byte as written.
        const char* after;
        const char* logged; // a text the log holds afterwards, or null
    } cases[] = {
        {"txt0 and txt2 give two rows, a choice writes txt1",
         L"a.txt",
         nullptr,
         "[programs]\ntxt0=C:/p/one.exe\ntxt2=C:/p/two.exe\n",
         nullptr,
         {L"  one", L"  two"},
         L"C:\\p\\three.exe",
         "[programs]\ntxt0=C:/p/one.exe\ntxt2=C:/p/two.exe\ntxt1=C:/p/three.exe\n\n",
         nullptr},
        {"a shortcut to a jpg lists jpg, not lnk",
         L"pic.lnk",
         L"pic.jpg",
         "[programs]\nlnk0=C:/p/wrong.exe\njpg0=C:/p/view.exe\n",
         nullptr,
         {L"  view"},
         L"C:/p/paint.exe",
         "[programs]\nlnk0=C:/p/wrong.exe\njpg0=C:/p/view.exe\njpg1=C:/p/paint.exe\n\n",
         nullptr},
        {"a listed program is named as the platform reads its path",
         L"a.txt",
         nullptr,
         "[programs]\ntxt0=C:/p/one.exe.\ntxt1=C:/p/two.exe \n",
         nullptr,
         {L"  one", L"  two"},
         nullptr,
         nullptr,
         nullptr},
        {"JPG takes the keys of jpg",
         L"B.JPG",
         nullptr,
         "[programs]\njpg0=C:/p/view.exe\nJPG1=C:/p/upper.exe\n",
         nullptr,
         {L"  view"},
         nullptr,
         nullptr,
         nullptr},
        {"ps keeps its own programs",
         L"a.ps",
         nullptr,
         "[programs]\nps0=C:/p/ghost.exe\nps10=C:/p/power.exe\n",
         nullptr,
         {L"  ghost"},
         nullptr,
         nullptr,
         nullptr},
        {"ps1's first is not ps's eleventh",
         L"a.ps1",
         nullptr,
         "[programs]\nps0=C:/p/ghost.exe\nps10=C:/p/power.exe\n",
         nullptr,
         {L"  power"},
         L"C:/p/edit.exe",
         "[programs]\nps0=C:/p/ghost.exe\nps10=C:/p/power.exe\nps11=C:/p/edit.exe\n\n",
         nullptr},
        {"an eleventh choice opens the file and stores nothing",
         L"a.txt",
         nullptr,
         tenTxt,
         nullptr,
         {L"  e0", L"  e1", L"  e2", L"  e3", L"  e4", L"  e5", L"  e6", L"  e7", L"  e8", L"  e9"},
         L"C:/p/eleven.exe",
         nullptr,
         "it has 10 already"},
        {"x.a=b is no key",
         L"x.a=b",
         nullptr,
         "[programs]\na=b0=C:/p/x.exe\na0=C:/p/y.exe\n",
         nullptr,
         {},
         L"C:/p/z.exe",
         nullptr,
         "cannot be a key"},
        {"x.my ext is no key",
         L"x.my ext",
         nullptr,
         "[programs]\nmy0=C:/p/x.exe\n",
         nullptr,
         {},
         L"C:/p/z.exe",
         nullptr,
         "cannot be a key"},
        {"x.[x is no key",
         L"x.[x",
         nullptr,
         "[programs]\ntxt0=C:/p/x.exe\n",
         nullptr,
         {},
         L"C:/p/z.exe",
         nullptr,
         "cannot be a key"},
        {"a chosen shortcut gives its target",
         L"a.txt",
         nullptr,
         "[programs]\n",
         nullptr,
         {},
         L"tool.lnk",
         "[programs]\ntxt0=<tool>\n\n",
         nullptr},
        {"a chosen shortcut that cannot be read stores and opens nothing",
         L"a.txt",
         nullptr,
         "[programs]\ntxt0=C:/p/one.exe\n",
         nullptr,
         {L"  one"},
         L"broken.lnk",
         nullptr,
         "leads nowhere"},
        {"no user copy: the installed one is read and copied",
         L"a.txt",
         nullptr,
         nullptr,
         "[programs]\ntxt0=C:/p/one.exe\n",
         {L"  one"},
         nullptr,
         "[programs]\ntxt0=C:/p/one.exe\n\n",
         nullptr},
        {"a missing group programs is made",
         L"a.txt",
         nullptr,
         "[other]\nx=y\n",
         nullptr,
         {},
         L"C:/p/one.exe",
         "[other]\nx=y\n\n[programs]\ntxt0=C:/p/one.exe\n\n",
         nullptr},
        {"a shortcut that cannot be read lists and stores nothing",
         L"broken.lnk",
         nullptr,
         "[programs]\nlnk0=C:/p/x.exe\n0=C:/p/y.exe\n",
         nullptr,
         {},
         L"C:/p/z.exe",
         nullptr,
         "no extension to keep"},
        {"a cancelled choice changes nothing",
         L"a.txt",
         nullptr,
         "[programs]\ntxt0=C:/p/one.exe\n",
         nullptr,
         {L"  one"},
         L"",
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last round may have ended with both menus open, as after a cancel, so they are
        // closed before the files under them are replaced.
        t.closeAll();
        t.selection().unmarkAll();
        tz2test::emptyFolder(m_Desktop);
        DeleteFileW(m_User.c_str());
        DeleteFileW(m_Installed.c_str());
        m_Recording.clearCalls();
        m_Log = tz2test::initTestLogger();
        if (c.userFile) writeFile(c.userFile);
        if (c.installed) writeFile(c.installed, true);
        // Plain text under the name of a shortcut, so resolving it fails. It serves both as a
        // marked file and as a chosen program.
        tz2test::writeText(desk(L"broken.lnk"), "no shortcut");
        tz2test::writeText(desk(L"tool.exe"), "MZ");
        ASSERT_TRUE(SUCCEEDED(createShortcut(backslashed(desk(L"tool.exe")), desk(L"tool.lnk"), L"")));
        // The path the recorder should report as opened: the marked file itself with forward
        // slashes or, for a shortcut, its target with the backslashes it was created with.
        std::wstring opened = desk(c.marked);
        if (c.linkTo) {
            tz2test::writeText(desk(c.linkTo), "picture");
            ASSERT_TRUE(SUCCEEDED(createShortcut(backslashed(desk(c.linkTo)), desk(c.marked), L"")));
            opened = backslashed(desk(c.linkTo));
        } else if (std::wstring(c.marked) != L"broken.lnk") {
            tz2test::writeText(desk(c.marked), "file");
        }
        t.mark({fileIcon(c.marked)});
        ASSERT_TRUE(t.openThroughIconMenu());
        EXPECT_EQ(join(t.programRows()), join(c.rows));
        tz2::RectFloat rect;
        EXPECT_TRUE(t.menus()[PopupMenuId::OpenWith].getRowRect(OpenWithRowOther, rect)) << "the other-program row";
        // Showing writes only the copy of the installed file.
        const std::string before = tz2test::readFileBytes(m_User);
        // A user copy must still have its exact 8-bit bytes after the menu was shown. Where there
        // was none, the installed text is expected in saved form, with the empty line that saving
        // adds after the group.
        EXPECT_EQ(before, c.userFile ? std::string(c.userFile) : savedForm(std::string(c.installed) + "\n"));
        // Null ends the round here. An empty string goes on, since it stands for a dialog that was
        // opened and cancelled.
        if (!c.choice) continue;

        std::wstring choice = c.choice;
        if (choice == L"tool.lnk" || choice == L"broken.lnk") choice = backslashed(desk(choice));
        g_ChooserAnswer = choice;
        ASSERT_TRUE(t.click(PopupMenuId::OpenWith, OpenWithRowOther));
        std::string after = c.after ? c.after : "";
        const size_t tool = after.find("<tool>");
        // The 6 is the length of "<tool>". The inserted path has forward slashes although the
        // shortcut was made with backslashes, so this also checks the form in which a program is
        // stored.
        if (tool != std::string::npos) after.replace(tool, 6, tz2::toNarrow(desk(L"tool.exe")));
        // Without an expected text the bytes must equal those from before the click. A needless
        // save would show, because it turns the 8-bit text into UTF-16.
        EXPECT_EQ(tz2test::readFileBytes(m_User), c.after ? savedForm(after) : before);
        if (c.logged) {
            EXPECT_NE(log().find(c.logged), std::string::npos) << log();
        }

        const bool cancelled = choice.empty();
        const bool broken = choice.find(L"broken.lnk") != std::wstring::npos;
        std::wstring program = choice;
        std::replace(program.begin(), program.end(), L'\\', L'/');
        if (choice.find(L"tool.lnk") != std::wstring::npos) program = desk(L"tool.exe");
        std::vector<std::wstring> starts;
        // Here the marked file is the unreadable shortcut, not the choice. The program was chosen
        // properly, so the menus close as after a success, but there is no file to hand to it and
        // a message appears in place of a start.
        if (std::wstring(c.marked) == L"broken.lnk") {
            EXPECT_EQ(t.takeMessage(), L"openfailed") << "no target to open the program with";
        } else if (!cancelled && !broken) {
            starts.push_back(L"open " + program + L" with " + opened);
        }
        EXPECT_EQ(m_Recording.calls(), starts);
        // A chosen program closes both menus; a cancel or a failed choice neither.
        EXPECT_EQ(t.popupMenus().isOpenWithMenuOpen(), cancelled || broken);
        EXPECT_EQ(t.popupMenus().isIconPropsMenuOpen(), cancelled || broken);
    }
}

// A chosen path that names no program as the platform reads it is refused
// with a message: nothing is stored (a line break would read back as a
// second program the user never chose) and nothing starts. A shortcut's
// target goes through the same check.
TEST_F(OpenWithTest, AChosenPathThatNamesNoProgramIsRefusedAndNothingStored)
{
    const char* const before = "[programs]\ntxt0=C:/p/one.exe\n";
    // The first two would add a line of their own to the ini. CON is a reserved device name in any
    // folder, and a colon after the file name addresses a stream inside the file. The last row
    // brings a line break in through a shortcut's target.
    const std::pair<const char*, std::wstring> rows[] = {
        {"CR LF and another entry", L"C:\\p\\x.exe\r\ntxt9=C:\\evil.exe"},
        {"a line feed and another entry", L"C:\\p\\x.exe\ntxt9=C:\\evil.exe"},
        {"a device", L"C:\\p\\con"},
        {"a stream", L"C:\\p\\x.exe:hidden"},
        {"a shortcut whose target holds a line break", L"evil.lnk"},
    };
    for (const auto& [name, choice] : rows) {
        SCOPED_TRACE(name);
        t.closeAll();
        tz2test::emptyFolder(m_Desktop);
        writeFile(before);
        m_Recording.clearCalls();
        tz2test::writeText(desk(L"a.txt"), "a");
        ASSERT_TRUE(SUCCEEDED(createShortcut(L"C:\\p\\x.exe\r\ntxt9=C:\\evil.exe", desk(L"evil.lnk"), L"")));
        t.mark({fileIcon(L"a.txt")});
        ASSERT_TRUE(t.openThroughIconMenu());
        g_ChooserAnswer = choice == L"evil.lnk" ? backslashed(desk(choice)) : choice;
        ASSERT_TRUE(t.click(PopupMenuId::OpenWith, OpenWithRowOther));
        // The text was written in 8 bits and a save produces UTF-16, so equal bytes prove that no
        // save took place, not merely that the entries are the same.
        EXPECT_EQ(tz2test::readFileBytes(m_User), before) << "not even rewritten";
        EXPECT_TRUE(m_Recording.calls().empty()) << "nothing starts";
        EXPECT_EQ(t.takeMessage(), L"programrefused");
        // A refusal leaves the menu open, as a cancel does, so another program can be chosen at
        // once.
        EXPECT_TRUE(t.popupMenus().isOpenWithMenuOpen());
    }
    // The store refuses such a value too, whoever asks.
    writeFile(before);
    ProgramStore store;
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.add(L"txt", L"C:/p/x.exe\ntxt9=C:/evil.exe"), ProgramStore::Added::Refused);
    EXPECT_EQ(tz2test::readFileBytes(m_User), before);
    // Loaded again so that the check below sees what the file holds and not what the store kept in
    // memory.
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.programsFor(L"txt"), std::vector<std::wstring>{L"C:/p/one.exe"});
}

TEST_F(OpenWithTest, TheChooserIsAskedAsTheOpenDialogAndAProgramRowOpensWithItsProgram)
{
    writeFile("[programs]\ntxt0=C:/p/one.exe\ntxt1=C:/p/two.exe\n");
    tz2test::writeText(desk(L"a.txt"), "a");
    t.mark({fileIcon(L"a.txt")});
    ASSERT_TRUE(t.openThroughIconMenu());
    // Hidden beforehand, so that the visible cursor checked after the click must be the click's
    // doing.
    t.frameLoop().setSystemCursorVisible(false);
    // The answer is still empty from SetUp, so this click is a cancel. That keeps the menu open
    // for the click on a program row further down.
    ASSERT_TRUE(t.click(PopupMenuId::OpenWith, OpenWithRowOther));
    EXPECT_TRUE(t.isSystemCursorShown()) << "for the dialog";
    EXPECT_EQ(g_Chooser.calls, 1);
    // Owned by the program's window (the helper window once there is one):
    // the chooser stays in front of the desktop.
    EXPECT_EQ(g_Chooser.owner, t.getHelperHwnd() ? t.getHelperHwnd() : t.getHwnd());
    EXPECT_EQ(g_Chooser.filter, L"Program|*.exe|");
    EXPECT_EQ(g_Chooser.filterIndex, 1u);
    EXPECT_EQ(g_Chooser.bufferLength, 520u);
    EXPECT_TRUE(g_Chooser.bufferEmpty);
    EXPECT_EQ(g_Chooser.initialFolder, nullptr);
    EXPECT_EQ(g_Chooser.flags, DWORD(OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXPLORER | OFN_DONTADDTORECENT |
                                     OFN_NOCHANGEDIR | OFN_ENABLEHOOK | OFN_ENABLESIZING));
    EXPECT_EQ(g_Chooser.hook, &tz2::centringFileDialogHook) << "centred on the work area";
    EXPECT_EQ(g_Chooser.title, L"Choose a program");
    EXPECT_TRUE(t.popupMenus().isOpenWithMenuOpen()) << "cancelled";

    // The second program row: its program, then both menus close.
    ASSERT_TRUE(t.click(PopupMenuId::OpenWith, OpenWithRowPrograms + 1));
    // The program's path goes out as the ini has it, and the marked file as the icon has it.
    EXPECT_EQ(m_Recording.calls(), std::vector<std::wstring>{L"open C:/p/two.exe with " + desk(L"a.txt")});
    EXPECT_FALSE(t.popupMenus().isOpenWithMenuOpen());
    EXPECT_FALSE(t.popupMenus().isIconPropsMenuOpen());
}

TEST_F(OpenWithTest, OnlyOneMarkedFileOpensTheMenu)
{
    writeFile("[programs]\ntxt0=C:/p/one.exe\n");
    tz2test::writeText(desk(L"a.txt"), "a");
    tz2test::writeText(desk(L"b.txt"), "b");
    Icon* a = fileIcon(L"a.txt");
    Icon* b = fileIcon(L"b.txt");
    // The two counts next to the allowed one: nothing marked and two files marked. The menu is
    // asked for directly first, since the missing row in the icon menu alone would not show that
    // it refuses.
    for (const std::vector<Icon*>& marked : {std::vector<Icon*>{}, std::vector<Icon*>{a, b}}) {
        SCOPED_TRACE(marked.size());
        t.closeAll();
        t.mark(marked);
        t.menuRows().showOpenWithMenu();
        t.frameAt(0.3);
        EXPECT_FALSE(t.popupMenus().isOpenWithMenuOpen());
        // Nor does the icon menu offer it.
        t.input().m_bIconPropsJustClosed = false;
        t.menuRows().showIconPropsMenu();
        t.frameAt(0.0);
        t.frameAt(0.3);
        tz2::RectFloat rect;
        EXPECT_FALSE(t.menus()[PopupMenuId::IconProps].getRowRect(IconRowOpenWith, rect));
    }
}

TEST_F(OpenWithTest, ARemoveMarkTakesItsProgramOutAndTheMenuShrinksInPlace)
{
    // The last name is the widest line.
    writeFile("[programs]\ntxt0=C:/p/one.exe\ntxt1=C:/p/two.exe\ntxt2=C:/p/a rather longer program name.exe\n");
    tz2test::writeText(desk(L"a.txt"), "a");
    t.mark({fileIcon(L"a.txt")});
    ASSERT_TRUE(t.openThroughIconMenu());
    PopupMenuFrame& menu = t.menus()[PopupMenuId::OpenWith];
    // The mark stands at the row's right end, three times its own width wide,
    // and is hit apart from its row.
    tz2::RectFloat row, mark, markText, panel = menu.getRect();
    ASSERT_TRUE(menu.getRowRect(OpenWithRowPrograms + 1, row));
    ASSERT_TRUE(menu.getRowRect(OpenWithRowRemoveProgram + 1, mark));
    ASSERT_TRUE(menu.getRowTextRect(OpenWithRowRemoveProgram + 1, markText));
    // The row ends exactly where its mark begins, so a click next to the name cannot remove the
    // program and a click on the mark cannot start it.
    EXPECT_FLOAT_EQ(row.right, mark.left);
    EXPECT_FLOAT_EQ(mark.right, panel.right);
    EXPECT_LT(markText.right, panel.right) << "the margin inside the panel";
    const float markWidth = menu.getState().m_RemoveOwnWidths[1];
    EXPECT_NEAR(markText.right - markText.left, 3.0f * markWidth, 1e-6f);
    EXPECT_EQ(menu.getState().m_RemoveTexts[1]->getText(), L"x ");
    // The menu is measured with the mark at that width: the name still fits,
    // clear of the mark.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(menu.getRowTextRect(OpenWithRowPrograms + i, row));
        EXPECT_GE(row.right - row.left + 1e-6f, menu.getState().m_ListOwnWidths[size_t(i)]) << "row " << i;
        ASSERT_TRUE(menu.getRowTextRect(OpenWithRowRemoveProgram + i, markText));
        EXPECT_LT(row.right, markText.left) << "row " << i;
    }
    ASSERT_TRUE(menu.getRowRect(OpenWithRowPrograms + 1, row));
    // Kept from before the removal; the shrunken panel is measured against it.
    const float rowHeight = menu.getState().m_fRowHeight;

    // The last program's mark: its key goes, the file is written whole, and
    // the menu stays open at its place, one row shorter, without a new fade.
    ASSERT_TRUE(t.click(PopupMenuId::OpenWith, OpenWithRowRemoveProgram + 2));
    // The other programs keep their digits. Removing from the middle would leave a gap, which a
    // later choice fills.
    EXPECT_EQ(tz2test::readFileBytes(m_User), savedForm("[programs]\ntxt0=C:/p/one.exe\ntxt1=C:/p/two.exe\n\n"));
    EXPECT_TRUE(t.popupMenus().isOpenWithMenuOpen());
    EXPECT_TRUE(t.popupMenus().isIconPropsMenuOpen());
    EXPECT_EQ(m_Recording.calls(), std::vector<std::wstring>{});
    t.frameAt(t.time + 0.01);
    // Only 0.01 seconds have passed, so a fade started again would still be well below 1 here.
    EXPECT_FLOAT_EQ(menu.getState().m_fProgress, 1.0f);
    const tz2::RectFloat shrunk = menu.getRect();
    EXPECT_FLOAT_EQ(shrunk.left, panel.left);
    EXPECT_FLOAT_EQ(shrunk.top, panel.top);
    EXPECT_NEAR(shrunk.bottom - shrunk.top, panel.bottom - panel.top - rowHeight, 1e-6f);
    EXPECT_EQ(join(t.programRows()), join({L"  one", L"  two"}));
    EXPECT_FALSE(menu.getRowRect(OpenWithRowRemoveProgram + 2, mark));

    // The same path twice: the lower index goes.
    writeFile("[programs]\ntxt0=C:/p/one.exe\ntxt3=C:/p/one.exe\n");
    t.menuRows().showOpenWithMenu();
    t.frameAt(t.time + 0.01);
    ASSERT_TRUE(t.click(PopupMenuId::OpenWith, OpenWithRowRemoveProgram + 1));
    // The second row's mark was clicked, yet txt0 is gone and txt3 stays: the entry is found by
    // its path, and the lowest digit with that path is taken. The list looks the same either way.
    EXPECT_EQ(tz2test::readFileBytes(m_User), savedForm("[programs]\ntxt3=C:/p/one.exe\n\n"));
    t.frameAt(t.time + 0.01);
    EXPECT_EQ(join(t.programRows()), join({L"  one"}));
}

TEST_F(OpenWithTest, AUserCopyThatCannotBeReadIsLeftAloneAnEmptyOneTakesTheInstalled)
{
    // The two files name different programs, so the row shown tells which of them was read.
    writeFile("[programs]\ntxt0=C:/p/mine.exe\n");
    writeFile("[programs]\ntxt0=C:/p/installed.exe\n", true);
    tz2test::writeText(desk(L"a.txt"), "a");
    t.mark({fileIcon(L"a.txt")});
    m_Log = tz2test::initTestLogger();
    // A share mode of 0 locks others out of the file until the handle is closed. The menu is shown
    // within that time, and the handle is closed before the bytes are read back.
    HANDLE held = CreateFileW(m_User.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    t.menuRows().showOpenWithMenu();
    t.frameAt(0.3);
    CloseHandle(held);
    // No menu, although the installed file could be read: falling back to it would lead to a save
    // over the user's own programs.
    EXPECT_FALSE(t.popupMenus().isOpenWithMenuOpen());
    EXPECT_EQ(tz2test::readFileBytes(m_User), "[programs]\ntxt0=C:/p/mine.exe\n");
    EXPECT_NE(log().find("left as it is"), std::string::npos) << log();

    // CREATE_ALWAYS cuts the existing file to zero bytes. Unlike the locked file, an empty one
    // holds nothing to lose, so the installed text takes its place.
    HANDLE emptied = CreateFileW(m_User.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(emptied, INVALID_HANDLE_VALUE);
    CloseHandle(emptied);
    t.menuRows().showOpenWithMenu();
    t.frameAt(0.6);
    EXPECT_TRUE(t.popupMenus().isOpenWithMenuOpen());
    EXPECT_EQ(join(t.programRows()), join({L"  installed"}));
    EXPECT_EQ(tz2test::readFileBytes(m_User), savedForm("[programs]\ntxt0=C:/p/installed.exe\n\n"));
}

} // namespace
