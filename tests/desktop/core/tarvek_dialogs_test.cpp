// The shell part's native dialogs on the program's templates, on a desktop,
// driven as a user would: texts set with WM_SETTEXT, buttons with BM_CLICK,
// keys posted to the edits and pumped by the program's message pump
// (TranslateMessage makes their characters), Shift and Ctrl held through
// the thread's keyboard state. The shell's calls into other concerns (the
// icon's rename, the Search's marking and count) are recording ones.
#include "app/window/DialogPlacement.h"
#include "desktop/core/FileTemplates.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "res/ResourceIds.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;

// Each line is a group, a key and a text, parted by tabs. The "title" keys carry the button's
// words and the "button" keys the window's caption, so the values name where the text must appear:
// "renametitle" gives "Rename-button", which the tests expect on IDC_RENAMEBUTTON. Swapping the
// two keys in the program would fail these tests.
const char kDialogTexts[] = "info\trenametitle\tRename-button\n"
                            "info\trenamebutton\tRename-caption\n"
                            "info\tsettextitle\tSet-button\n"
                            "info\tsettextbutton\tSet-caption\n"
                            "info\tsearchtitle\tSearch-button\n"
                            "info\tsearchbutton\tSearch-caption\n"
                            "info\tfiletypebadname\tbad name\n"
                            "info\tfiletypebadext\tbad extension\n"
                            "info\tfiletypenotadded\tnot added\n";

class DialogTarvek : public HeadlessTarvek {
public:
    // One pass of the program's pump, polling.
    void pump()
    {
        setKeepRunning(true);
        // Handling one message can post another, so a single round may leave work behind; the
        // repeats give such messages their turn before the test looks at the result.
        for (int i = 0; i < 3; ++i) pumpMessages();
    }
    // The run loop, blocking as at rest, until `milliseconds` have passed;
    // the loop ends without the desktop's shutdown (which would take the
    // renderer the test reads).
    void runFor(UINT milliseconds)
    {
        initialized() = true;
        setKeepRunning(false);
        // The timer's callback is a lambda without captures, as a plain function pointer requires,
        // so it can reach the object only through this static. It must be set before run()
        // dispatches the timer and cleared only after KillTimer.
        s_pRunning = this;
        // With no window given, SetTimer ignores the id passed in and returns a new one, which
        // KillTimer needs later. The qualified call to quit() bypasses any override, so only the
        // base class's ending of the loop runs.
        const UINT_PTR timer = SetTimer(nullptr, 0, milliseconds,
                                        [](HWND, UINT, UINT_PTR, DWORD) { s_pRunning->WindowApplication::quit(); });
        run();
        KillTimer(nullptr, timer);
        s_pRunning = nullptr;
    }

private:
    static DialogTarvek* s_pRunning;
};
DialogTarvek* DialogTarvek::s_pRunning = nullptr;

// Posted key messages do not change the thread's key table, so held modifiers have to be written
// into it. The high bit, 0x80, means down; the other keys keep the state just read. The setting
// lasts until the next call, so whoever holds a key must also release it.
void setHeldKeys(bool shift, bool control)
{
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_SHIFT] = shift ? 0x80 : 0;
    state[VK_CONTROL] = control ? 0x80 : 0;
    SetKeyboardState(state);
}

// Reads at most 255 characters and the terminator; a longer text comes back cut. Tests of long
// texts therefore compare what the rename call recorded instead.
std::wstring windowText(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// Holds a headless desktop whose dialogs are real windows, with recorders behind them: m_Renames
// takes the texts asked for, m_Marks the searched texts and m_iCounts the requests for a count. A
// test opens a dialog through the shell, drives its controls, then compares the recorders and the
// handle and flag in dialogs().
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Tarvek.setUp());
        ASSERT_TRUE(m_Tarvek.loadTexts(std::string(HeadlessTarvek::kIconTexts) + kDialogTexts));
        m_Tarvek.setMonitors({tz2::RectInt(0, 0, 1000, 500)});
        m_Tarvek.overlays().centredMessage().attach(&m_Message, &m_Back, &m_Shadow);
        ShellCalls& calls = m_Tarvek.shell().calls();
        // The icon's rename: a refused name leaves the dialogs open.
        calls.renameIcon = [this](Icon&, const std::wstring& text) {
            // The text is recorded before the answer is given, so a refused name is seen too. No
            // icon really changes its name here; the returned value alone tells the dialog whether
            // it may close.
            m_Renames.push_back(text);
            return !m_bRefuse;
        };
        calls.selectByName = [this](const std::wstring& text) { m_Marks.push_back(text); };
        calls.showFoundCount = [this] { ++m_iCounts; };
    }
    // The key table belongs to the thread, not to the fixture, so a Shift or Ctrl left down by a
    // failed test would reach the next one.
    void TearDown() override { setHeldKeys(false, false); }

    // The shown message fades out at once, so that the next one shows.
    void resetMessage()
    {
        CentredMessage& message = m_Tarvek.overlays().centredMessage();
        message.hide();
        // Hiding only starts the fade, and update() carries it on. The loop gives it up to 100
        // steps of about 5 ms, then goes on even if the message is still shown.
        for (int i = 0; i < 100 && message.isShown(); ++i) {
            Sleep(5);
            message.update();
        }
        // Without this, a text left from one case could satisfy the next: two cases in a row
        // expecting "bad name" would pass on a single message.
        m_Message.setText(L"");
    }

    // One key on the window: down (its character made by the pump), up.
    void press(HWND window, UINT key)
    {
        // The scan code lies in bits 16 to 23 and the repeat count in the low bits. Enter has scan
        // code 0x1C, so its key-down carries 0x1C0001. The key-up adds bits 30 and 31, for "was
        // down" and "is being released".
        const LPARAM scan = LPARAM(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
        // Posted, not sent: a sent message would go straight to the window procedure, past the
        // pump that makes the character. Pumping before the key-up lets the key-down act first; if
        // that closed the window, the later post simply fails.
        PostMessageW(window, WM_KEYDOWN, key, scan | 1);
        m_Tarvek.pump();
        PostMessageW(window, WM_KEYUP, key, scan | 1 | (LPARAM(3) << 30));
        m_Tarvek.pump();
    }
    void type(HWND edit, const char* letters)
    {
        // The virtual key code of a letter is its upper-case ASCII code, so 'r' is posted as 'R'.
        // The character made is still lower case while Shift is not held. Only letters, digits and
        // the space map this way, so other characters cannot be typed with this helper.
        for (const char* c = letters; *c; ++c) press(edit, static_cast<UINT>(toupper(*c)));
    }
    void setText(HWND edit, const std::wstring& text)
    {
        SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // Setting the text leaves the caret at the start. Moving it to the end makes the next
        // typed key append, as when Enter after "one" has to give "one" and a line break.
        SendMessageW(edit, EM_SETSEL, text.size(), text.size());
    }
    void click(HWND dialog, int id)
    {
        // The sent click returns once the dialog has handled the button's notification; the pump
        // then takes care of whatever that handling posted.
        SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
        m_Tarvek.pump();
    }
    // Rename, Set text, Search and Add Filetype share IDC_TEXTEDIT for their main edit; only the
    // extension's edit needs its id named.
    static HWND edit(HWND dialog, int id = IDC_TEXTEDIT) { return GetDlgItem(dialog, id); }

    // The kind decides which dialog openRenameDialogFor shows: a File icon gets Rename, a Text
    // icon gets Set text. Each call asks for another icon, so a test that needs the same target
    // twice must keep the pointer.
    Icon* fileIcon() { return m_Tarvek.makeIcon(L"C:/desktop/a.txt", IconKind::File); }
    Icon* textIcon() { return m_Tarvek.makeIcon(m_Tarvek.themePath(L"text.png"), IconKind::Text); }

    // Declared first, so COM is set up before the desktop is built and released only after it is
    // destroyed.
    tz2test::ComScope m_Com;
    DialogTarvek m_Tarvek;
    tz2::Text m_Message;
    tz2::Sprite m_Back;
    tz2::Sprite m_Shadow;
    bool m_bRefuse = false;
    std::vector<std::wstring> m_Renames;
    std::vector<std::wstring> m_Marks;
    int m_iCounts = 0;
};

// ---- Rename and Set text -------------------------------------------------------

TEST_F(DialogTest, RenameActsOnceOnEnterAndClosesWhenRenamed)
{
    Icon* icon = fileIcon();
    ASSERT_TRUE(m_Tarvek.shell().openRenameDialogFor(icon));
    const DesktopDialogs& d = m_Tarvek.dialogs();
    // The handle is copied because closing sets the member to null. The copy can still be asked
    // whether the window itself is gone, while the reference `d` shows the members as they change.
    HWND dialog = d.m_hRenameDialog;
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(d.m_bRenameDialogOpen);
    EXPECT_EQ(d.m_pRenameIcon, icon);
    EXPECT_EQ(windowText(dialog), L"Rename-caption");
    EXPECT_EQ(windowText(GetDlgItem(dialog, IDC_RENAMEBUTTON)), L"Rename-button");
    std::wstring name;
    icon->getDisplayName(name);
    EXPECT_EQ(windowText(edit(dialog)), name);

    setText(edit(dialog), L"b.txt");
    press(edit(dialog), VK_RETURN);
    EXPECT_EQ(m_Renames, std::vector<std::wstring>{L"b.txt"}) << "key-down, character and key-up: one rename";
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(d.m_hRenameDialog, nullptr);
    EXPECT_FALSE(d.m_bRenameDialogOpen);
    EXPECT_EQ(d.m_pRenameIcon, nullptr);
}

TEST_F(DialogTest, RefusedNamesKeepTheDialogAndTheText)
{
    m_bRefuse = true;
    ASSERT_TRUE(m_Tarvek.shell().openRenameDialogFor(fileIcon()));
    HWND dialog = m_Tarvek.dialogs().m_hRenameDialog;
    // The recorder refuses these because of m_bRefuse, not because of their characters. What is
    // shown is that the dialog passes each text on unchanged and leaves the decision to the rename
    // call.
    const wchar_t* refused[] = {L"taken.txt", L"a\\b", L"..", L"x:y", L"dot."};
    for (const wchar_t* text : refused) {
        m_Renames.clear();
        setText(edit(dialog), text);
        press(edit(dialog), VK_RETURN);
        EXPECT_EQ(m_Renames, std::vector<std::wstring>{text}) << "asked once";
        ASSERT_TRUE(IsWindow(dialog));
        EXPECT_TRUE(m_Tarvek.dialogs().m_bRenameDialogOpen);
        EXPECT_EQ(windowText(edit(dialog)), text) << "the text stays";
    }
    m_Renames.clear();
    // The edit still holds "dot.", the last text of the loop, so the button has to pass on exactly
    // that.
    click(dialog, IDC_RENAMEBUTTON);
    EXPECT_EQ(m_Renames, std::vector<std::wstring>{L"dot."}) << "the button asks too";
    EXPECT_FALSE(m_Tarvek.shell().openRenameDialogFor(fileIcon())) << "one at a time";
    EXPECT_EQ(m_Tarvek.dialogs().m_hRenameDialog, dialog);
}

TEST_F(DialogTest, EscapeRenamesNothing)
{
    ASSERT_TRUE(m_Tarvek.shell().openRenameDialogFor(fileIcon()));
    HWND dialog = m_Tarvek.dialogs().m_hRenameDialog;
    // The text is changed first, so that an empty m_Renames shows a discarded edit and not merely
    // an untouched one.
    setText(edit(dialog), L"b.txt");
    press(edit(dialog), VK_ESCAPE);
    EXPECT_TRUE(m_Renames.empty());
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(m_Tarvek.dialogs().m_bRenameDialogOpen);
    EXPECT_EQ(m_Tarvek.dialogs().m_pRenameIcon, nullptr);
}

TEST_F(DialogTest, SetTextBreaksLinesWithShiftOrCtrlAndSetsOnEnter)
{
    Icon* note = textIcon();
    // The same call as for Rename, but the text icon leads to the other dialog. Both keep their
    // target in m_pRenameIcon and report through the same rename call, so m_Renames serves here
    // too.
    ASSERT_TRUE(m_Tarvek.shell().openRenameDialogFor(note));
    const DesktopDialogs& d = m_Tarvek.dialogs();
    HWND dialog = d.m_hSetTextDialog;
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(d.m_bSetTextDialogOpen);
    EXPECT_FALSE(d.m_bRenameDialogOpen);
    EXPECT_EQ(windowText(dialog), L"Set-caption");
    EXPECT_EQ(windowText(GetDlgItem(dialog, IDC_SETTEXTBUTTON)), L"Set-button");
    std::wstring label;
    note->getDisplayName(label);
    EXPECT_EQ(windowText(edit(dialog)), label);

    setText(edit(dialog), L"one");
    setHeldKeys(true, false);
    press(edit(dialog), VK_RETURN);
    // Shift has to be up before the letters are typed, or they would come out as "TWO".
    setHeldKeys(false, false);
    type(edit(dialog), "two");
    setHeldKeys(false, true);
    press(edit(dialog), VK_RETURN);
    // Ctrl is still down here, so the button must look at the held keys just as Enter does. The
    // text stands at "one", "two" and an empty third line.
    click(dialog, IDC_SETTEXTBUTTON);
    EXPECT_TRUE(m_Renames.empty()) << "no set while Shift or Ctrl is held";
    // With Ctrl held, the "x" key would make a control character instead of a letter. Once
    // released, "x" fills the third line and the plain Enter sends "one\r\ntwo\r\nx".
    setHeldKeys(false, false);
    type(edit(dialog), "x");
    press(edit(dialog), VK_RETURN);
    EXPECT_EQ(m_Renames, std::vector<std::wstring>{L"one\r\ntwo\r\nx"});
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(d.m_bSetTextDialogOpen);
    EXPECT_EQ(d.m_pRenameIcon, nullptr);
}

TEST_F(DialogTest, ShiftReleasedOutsideTheEditLeavesEnterWorking)
{
    ASSERT_TRUE(m_Tarvek.shell().openRenameDialogFor(textIcon()));
    HWND dialog = m_Tarvek.dialogs().m_hSetTextDialog;
    setText(edit(dialog), L"note");
    setHeldKeys(true, false);
    // The edit sees Shift go down, but the release goes to the main window. A dialog that
    // remembered Shift from the edit's own messages would believe it still held and break the line
    // instead of setting the text.
    PostMessageW(edit(dialog), WM_KEYDOWN, VK_SHIFT, 1);
    m_Tarvek.pump();
    setHeldKeys(false, false);
    PostMessageW(m_Tarvek.getHwnd(), WM_KEYUP, VK_SHIFT, 1 | (LPARAM(3) << 30));
    m_Tarvek.pump();
    press(edit(dialog), VK_RETURN);
    EXPECT_EQ(m_Renames, std::vector<std::wstring>{L"note"});
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(DialogTest, LongNotesAreReadWhole)
{
    m_bRefuse = true;
    // Each round adds 7 characters, so the loop stops after 429 rounds at 3003, far more than a
    // 256-character buffer holds. The bar, the backslash and the line breaks must arrive unchanged
    // as well.
    std::wstring note;
    while (note.size() < 3000) note += L"a|b\\c\r\n";
    ASSERT_TRUE(m_Tarvek.shell().openRenameDialogFor(textIcon()));
    HWND dialog = m_Tarvek.dialogs().m_hSetTextDialog;
    setText(edit(dialog), note);
    press(edit(dialog), VK_RETURN);
    ASSERT_EQ(m_Renames.size(), 1u);
    EXPECT_EQ(m_Renames[0], note);
}

TEST_F(DialogTest, AForgottenTargetClosesItsDialog)
{
    Icon* icon = fileIcon();
    ASSERT_TRUE(m_Tarvek.shell().openRenameDialogFor(icon));
    HWND dialog = m_Tarvek.dialogs().m_hRenameDialog;
    // This icon has the same path but is another object, so the target has to be matched by the
    // icon itself and not by its name.
    m_Tarvek.shell().forgetRenameTarget(fileIcon());
    EXPECT_TRUE(IsWindow(dialog)) << "another icon";
    m_Tarvek.shell().forgetRenameTarget(icon);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(m_Tarvek.dialogs().m_pRenameIcon, nullptr);
}

// ---- Search ---------------------------------------------------------------------

TEST_F(DialogTest, SearchMarksAfterEachChangeAndEnterCountsAndCloses)
{
    m_Tarvek.shell().openSearchDialog();
    const DesktopDialogs& d = m_Tarvek.dialogs();
    HWND dialog = d.m_hSearchDialog;
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(d.m_bSearchDialogOpen);
    EXPECT_EQ(windowText(dialog), L"Search-caption");
    EXPECT_EQ(windowText(GetDlgItem(dialog, IDC_SEARCHBUTTON)), L"Search-button");
    EXPECT_TRUE(m_Marks.empty()) << "opening marks nothing";

    type(edit(dialog), "re");
    // Marking on the key-down would record the text before the letter: an empty one first, then
    // "r". Two entries also show that the key, its character and its release mark only once
    // between them.
    EXPECT_EQ(m_Marks, (std::vector<std::wstring>{L"r", L"re"})) << "once per change, after it";
    // An undo changes the text without any key. How much it takes back is the edit's affair, so
    // the last mark is compared with what the edit now holds, not with a fixed text.
    SendMessageW(edit(dialog), WM_UNDO, 0, 0);
    m_Tarvek.pump();
    EXPECT_EQ(m_Marks.back(), windowText(edit(dialog))) << "an undo from the edit's menu marks too";
    click(dialog, IDC_SEARCHBUTTON);
    EXPECT_EQ(m_iCounts, 1);
    EXPECT_TRUE(IsWindow(dialog)) << "the button leaves it open";

    setText(edit(dialog), L"");
    type(edit(dialog), "re");
    // Drops the marks made while the text was being set up, so that the one entry expected below
    // can only come from Enter.
    m_Marks.clear();
    press(edit(dialog), VK_RETURN);
    EXPECT_EQ(m_Marks, std::vector<std::wstring>{L"re"});
    EXPECT_EQ(m_iCounts, 2);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(d.m_hSearchDialog, nullptr);
    EXPECT_FALSE(d.m_bSearchDialogOpen);
}

// The clipboard is one per Wine server and the clipboard tests of other
// programs run beside this one: like them, this case takes its turn through
// the named mutex "OrvideTestClipboard" while it puts its text there and
// pastes it.
class ClipboardTurn {
public:
    // The mutex is created unowned; an existing one of that name is opened instead. Ownership is
    // gained only by the wait below, which gives up after two minutes.
    ClipboardTurn() : m_Lock(CreateMutexW(nullptr, FALSE, L"OrvideTestClipboard"))
    {
        const DWORD waited = m_Lock ? WaitForSingleObject(m_Lock, 120000) : WAIT_FAILED;
        // An abandoned mutex means its last owner ended without releasing it, but the wait still
        // hands over ownership. That is enough here, since the test empties the clipboard before
        // using it.
        m_bTaken = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    }
    ~ClipboardTurn()
    {
        // Only an owner may release a mutex, so a wait that ran out must skip this. The release
        // has to come before the handle is closed.
        if (m_bTaken) ReleaseMutex(m_Lock);
        if (m_Lock) CloseHandle(m_Lock);
    }
    // A copy would release the mutex and close the handle a second time.
    ClipboardTurn(const ClipboardTurn&) = delete;
    ClipboardTurn& operator=(const ClipboardTurn&) = delete;
    bool taken() const { return m_bTaken; }

private:
    HANDLE m_Lock;
    bool m_bTaken = false;
};

TEST_F(DialogTest, SearchMarksAPaste)
{
    // Lives until the end of the test, past the paste, and gives the turn back on every way out,
    // the failed assertion and the skip included.
    const ClipboardTurn turn;
    ASSERT_TRUE(turn.taken());
    m_Tarvek.shell().openSearchDialog();
    HWND dialog = m_Tarvek.dialogs().m_hSearchDialog;
    bool opened = false;
    // The mutex holds back only programs that use it; others may still have the clipboard open for
    // a moment. Twenty tries 50 ms apart allow about a second before the test is skipped.
    for (int attempt = 0; attempt < 20 && !(opened = OpenClipboard(dialog)); ++attempt) Sleep(50);
    if (!opened) GTEST_SKIP() << "the clipboard stayed taken by another program";
    const wchar_t pasted[] = L"rep";
    // The size counts the terminator, which CF_UNICODETEXT requires: 4 characters, 8 bytes. The
    // clipboard takes movable memory and owns it once SetClipboardData succeeds, so it is not
    // freed here.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(pasted));
    memcpy(GlobalLock(memory), pasted, sizeof(pasted));
    GlobalUnlock(memory);
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, memory);
    // Must come before the paste, because the edit opens the clipboard itself.
    CloseClipboard();
    SendMessageW(edit(dialog), WM_PASTE, 0, 0);
    m_Tarvek.pump();
    // The whole paste is one change, so it gives one mark and not one for each letter.
    EXPECT_EQ(m_Marks, std::vector<std::wstring>{L"rep"});
}

TEST_F(DialogTest, EscapeClosesSearchAndKeepsTheMarks)
{
    m_Tarvek.shell().openSearchDialog();
    HWND dialog = m_Tarvek.dialogs().m_hSearchDialog;
    type(edit(dialog), "r");
    m_Tarvek.shell().openSearchDialog();
    // Windows are counted by title because a second dialog could exist without the stored handle
    // showing it.
    EXPECT_EQ(tz2test::countThreadWindowsTitled(L"Search-caption"), 1) << "opened twice: one";
    press(edit(dialog), VK_ESCAPE);
    EXPECT_EQ(m_Marks, std::vector<std::wstring>{L"r"}) << "nothing marked again, nothing unmarked";
    EXPECT_EQ(m_iCounts, 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(m_Tarvek.dialogs().m_bSearchDialogOpen);
}

// ---- Add Filetype -----------------------------------------------------------------

class AddFileTypeTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        const tz2test::ProgramFolders& folders = tz2test::programFolders();
        m_User = folders.user + L"configaddfiles.ini";
        // Without a file of the user's own, the installed list applies. It holds one pair, number
        // 0, so the first pair added by a test gets number 1.
        DeleteFileW(m_User.c_str());
        const std::string installed = "[addfiles]\nfile0=Text\nfileext0=txt\n";
        ASSERT_TRUE(tz2::writeFile(folders.installed + L"configaddfiles.ini", installed.data(), installed.size()));
    }
    void TearDown() override
    {
        DeleteFileW(m_User.c_str());
        DialogTest::TearDown();
    }
    // The per-user file's text (UTF-16 with its mark; the test's texts are
    // ASCII), empty when there is none.
    std::string userFile() const
    {
        const std::string bytes = tz2test::readFileBytes(m_User);
        std::string text;
        // Starts behind the two-byte mark and takes the low byte of each little-endian pair: FF FE
        // 66 00 69 00 becomes "fi". With a missing or empty file the loop never runs.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += bytes[i];
        return text;
    }

    std::wstring m_User;
};

TEST_F(AddFileTypeTest, AddWritesTheUsersFileAndStaysOpen)
{
    int reopened = 0;
    m_Tarvek.reopenAddMenu() = [&] {
        ++reopened;
        return true;
    };
    m_Tarvek.shell().openAddFileTypeDialog();
    const DesktopDialogs& d = m_Tarvek.dialogs();
    HWND dialog = d.m_hAddFileTypeDialog;
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(d.m_bAddFileTypeDialogOpen);
    EXPECT_TRUE(d.m_bAddMenuHold);
    m_Tarvek.shell().openAddFileTypeDialog();
    EXPECT_EQ(d.m_hAddFileTypeDialog, dialog);
    EXPECT_EQ(tz2test::countThreadWindowsTitled(L"Add Filetype"), 1) << "opened twice: one";

    setText(edit(dialog), L"Picture");
    setText(edit(dialog, IDC_EXTENSIONEDIT), L".png");
    click(dialog, IDOK);
    EXPECT_NE(userFile().find("file1=Picture"), std::string::npos) << userFile();
    EXPECT_NE(userFile().find("fileext1=png"), std::string::npos) << "one leading dot dropped";
    // One in total, so opening the dialog twice asked for no menu and the add asked for it once.
    EXPECT_EQ(reopened, 1);
    ASSERT_TRUE(IsWindow(dialog)) << "stays open for more";
    EXPECT_EQ(windowText(edit(dialog)), L"Picture");

    // Another test's window taking the foreground on the shared display takes
    // the focus too: such a try is made again. A filter that does not move the
    // focus fails every try.
    bool moved = false;
    for (int attempt = 0; attempt < 5 && !moved; ++attempt) {
        SetForegroundWindow(dialog);
        SetFocus(edit(dialog));
        m_Tarvek.pump();
        if (GetFocus() != edit(dialog)) continue;
        press(edit(dialog), VK_TAB);
        moved = GetFocus() == edit(dialog, IDC_EXTENSIONEDIT);
    }
    EXPECT_TRUE(moved) << "Tab moves to the extension";
    setText(edit(dialog, IDC_EXTENSIONEDIT), L"gif");
    press(edit(dialog, IDC_EXTENSIONEDIT), VK_RETURN);
    // The name was left at "Picture", so only the extension differs. The pair gets number 2, after
    // the installed one and the one just added.
    EXPECT_NE(userFile().find("fileext2=gif"), std::string::npos) << "Enter adds";

    press(edit(dialog), VK_ESCAPE);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(d.m_hAddFileTypeDialog, nullptr);
    EXPECT_FALSE(d.m_bAddFileTypeDialogOpen);
    // Closing the dialog does not let go of the menu's hold; the flag has a longer life than the
    // dialog that set it.
    EXPECT_TRUE(d.m_bAddMenuHold);
}

TEST_F(AddFileTypeTest, UnsafePairsAreRefusedNamingTheField)
{
    // Each row spoils one field and keeps the other acceptable, so the message shows which check
    // refused the pair.
    struct Case {
        const char* name;
        std::wstring typeName;
        std::wstring extension;
        const wchar_t* message;
    } cases[] = {
        {"empty name", L"", L"txt", L"bad name"},
        {"a control character in the name", L"a\tb", L"txt", L"bad name"},
        {"empty extension", L"Empty", L"", L"bad extension"},
        {"a lone dot", L"Dot", L".", L"bad extension"},
        {"parent folder", L"Up", L"../x", L"bad extension"},
        {"a path", L"Path", L"x/../y", L"bad extension"},
        {"a backslash", L"Back", L"a\\b", L"bad extension"},
        {"a drive", L"Drive", L"x:y", L"bad extension"},
        {"a wildcard", L"Star", L"*", L"bad extension"},
    };
    m_Tarvek.shell().openAddFileTypeDialog();
    HWND dialog = m_Tarvek.dialogs().m_hAddFileTypeDialog;
    setText(edit(dialog), L"First");
    setText(edit(dialog, IDC_EXTENSIONEDIT), L"one");
    click(dialog, IDOK);
    // One good pair is added first, so the file exists and has content. Any write by a refused
    // pair, even an emptying one, would then show as a difference.
    const std::string written = userFile();
    ASSERT_NE(written.find("fileext1=one"), std::string::npos);
    for (const Case& c : cases) {
        resetMessage();
        setText(edit(dialog), c.typeName);
        setText(edit(dialog, IDC_EXTENSIONEDIT), c.extension);
        click(dialog, IDOK);
        EXPECT_EQ(m_Message.getText(), c.message) << c.name;
        EXPECT_EQ(windowText(edit(dialog)), c.typeName.substr(0, 255)) << c.name << ": the texts stay";
        EXPECT_EQ(windowText(edit(dialog, IDC_EXTENSIONEDIT)), c.extension) << c.name;
        EXPECT_EQ(userFile(), written) << c.name << ": the file is unchanged";
    }
}

// ---- The about box, the font list and presses in the scene -----------------------------

TEST_F(DialogTest, AboutOverRenameAndAScenePress)
{
    ASSERT_TRUE(m_Tarvek.shell().openRenameDialogFor(fileIcon()));
    HWND rename = m_Tarvek.dialogs().m_hRenameDialog;
    m_Tarvek.shell().openAboutDialog();
    HWND about = m_Tarvek.dialogs().m_hAboutDialog;
    ASSERT_TRUE(IsWindow(about));
    EXPECT_EQ(m_Tarvek.dialogs().m_hRenameDialog, rename) << "the about box has its own handle";
    m_Tarvek.shell().openAboutDialog();
    EXPECT_EQ(m_Tarvek.dialogs().m_hAboutDialog, about) << "reopening brings it to the front";
    EXPECT_EQ(tz2test::countThreadWindowsTitled(L"Orvide"), 1);
    m_Tarvek.shell().openAddFileTypeDialog();
    HWND addFileType = m_Tarvek.dialogs().m_hAddFileTypeDialog;

    // A press in the scene closes Rename but spares the other two windows, so the three are open
    // together to tell them apart.
    m_Tarvek.shell().closeDialogsOnScenePress();
    EXPECT_FALSE(IsWindow(rename));
    EXPECT_FALSE(m_Tarvek.dialogs().m_bRenameDialogOpen);
    EXPECT_TRUE(IsWindow(about)) << "a press leaves the about box";
    EXPECT_TRUE(IsWindow(addFileType)) << "and Add Filetype";
    click(about, IDOK);
    EXPECT_FALSE(IsWindow(about));
    EXPECT_EQ(m_Tarvek.dialogs().m_hAboutDialog, nullptr);
}

// Every dialog of the desktop opens centred on the work area of the monitor
// that holds the pointer (under Wine the templates' own centring put the
// about box at the screen's corner).
TEST_F(DialogTest, EachDialogOpensCentredOnThePointersWorkArea)
{
    ASSERT_TRUE(m_Tarvek.shell().openRenameDialogFor(fileIcon()));
    m_Tarvek.shell().openAboutDialog();
    m_Tarvek.shell().openSearchDialog();
    m_Tarvek.shell().openAddFileTypeDialog();
    m_Tarvek.shell().openFontListDialog();
    const DesktopDialogs& d = m_Tarvek.dialogs();
    // Read once, after the dialogs have opened, so the pointer must stay on its monitor throughout
    // the test.
    const tz2::RectInt area = tz2::pointerWorkArea();
    for (HWND dialog :
         {d.m_hRenameDialog, d.m_hAboutDialog, d.m_hSearchDialog, d.m_hAddFileTypeDialog, d.m_hFontListDialog}) {
        ASSERT_TRUE(IsWindow(dialog));
        SCOPED_TRACE(windowText(dialog));
        RECT r = {};
        GetWindowRect(dialog, &r);
        // The expected place is worked out from the window's real size, so the test holds for
        // whatever size a template gives.
        const tz2::RectInt centred = tz2::centredIn(area, r.right - r.left, r.bottom - r.top);
        EXPECT_EQ(r.left, centred.left);
        EXPECT_EQ(r.top, centred.top);
    }
}

TEST_F(DialogTest, FontListEndsOnlyWithAChoice)
{
    m_Tarvek.shell().openFontListDialog();
    HWND dialog = m_Tarvek.dialogs().m_hFontListDialog;
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(m_Tarvek.dialogs().m_bFontListDialogOpen);
    HWND combo = GetDlgItem(dialog, IDC_FONTCOMBO);
    EXPECT_GT(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0) << "the font families";
    // A fresh combo box has no selection, so the button has nothing to apply and must leave the
    // dialog open.
    click(dialog, IDC_FONTSET);
    EXPECT_TRUE(IsWindow(dialog)) << "no choice: nothing";
    // Selecting by message sends no change notification, so the dialog has to read the selection
    // when the button is clicked.
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    click(dialog, IDC_FONTSET);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(m_Tarvek.dialogs().m_bFontListDialogOpen);
}

// Every way each dialog ends leaves its handle and flag clear and its
// window destroyed.
TEST_F(DialogTest, EveryEndingClearsTheMembers)
{
    // Not const, because the table below stores the addresses of the handles and flags. The
    // addresses stay the same while the values change with each opening and ending.
    DesktopDialogs& d = m_Tarvek.dialogs();
    auto rename = [&] { m_Tarvek.shell().openRenameDialogFor(fileIcon()); };
    // This lambda hides the fixture's setText for the rest of the test, which is why the "renamed"
    // row calls DialogTest::setText by its full name.
    auto setText = [&] { m_Tarvek.shell().openRenameDialogFor(textIcon()); };
    auto search = [&] { m_Tarvek.shell().openSearchDialog(); };
    auto addFileType = [&] { m_Tarvek.shell().openAddFileTypeDialog(); };
    auto fontList = [&] { m_Tarvek.shell().openFontListDialog(); };
    auto about = [&] { m_Tarvek.shell().openAboutDialog(); };
    auto closeCommand = [&](HWND dialog) {
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        m_Tarvek.pump();
    };
    // Sends the key to IDC_TEXTEDIT, so it suits only the dialogs that have that edit.
    auto escape = [&](HWND dialog) { press(edit(dialog), VK_ESCAPE); };
    auto scenePress = [&](HWND) { m_Tarvek.shell().closeDialogsOnScenePress(); };
    struct Ending {
        const char* name;
        std::function<void()> open;
        HWND* handle;
        bool* flag; // none for the about box
        std::function<void(HWND)> end;
    } endings[] = {
        {"Rename, close command", rename, &d.m_hRenameDialog, &d.m_bRenameDialogOpen, closeCommand},
        {"Rename, Escape", rename, &d.m_hRenameDialog, &d.m_bRenameDialogOpen, escape},
        {"Rename, scene press", rename, &d.m_hRenameDialog, &d.m_bRenameDialogOpen, scenePress},
        {"Rename, renamed", rename, &d.m_hRenameDialog, &d.m_bRenameDialogOpen,
         [&](HWND dialog) {
             // A name no other icon shows: the rename goes through.
             DialogTest::setText(edit(dialog), L"renamed.txt");
             click(dialog, IDC_RENAMEBUTTON);
         }},
        {"Set text, close command", setText, &d.m_hSetTextDialog, &d.m_bSetTextDialogOpen, closeCommand},
        {"Set text, Escape", setText, &d.m_hSetTextDialog, &d.m_bSetTextDialogOpen, escape},
        {"Set text, scene press", setText, &d.m_hSetTextDialog, &d.m_bSetTextDialogOpen, scenePress},
        {"Search, close command", search, &d.m_hSearchDialog, &d.m_bSearchDialogOpen, closeCommand},
        {"Search, scene press", search, &d.m_hSearchDialog, &d.m_bSearchDialogOpen, scenePress},
        {"Search, Enter at the dialog", search, &d.m_hSearchDialog, &d.m_bSearchDialogOpen,
         [&](HWND dialog) { press(dialog, VK_RETURN); }},
        {"Add Filetype, Close", addFileType, &d.m_hAddFileTypeDialog, &d.m_bAddFileTypeDialogOpen,
         [&](HWND dialog) { click(dialog, IDCANCEL); }},
        {"Add Filetype, close command", addFileType, &d.m_hAddFileTypeDialog, &d.m_bAddFileTypeDialogOpen,
         closeCommand},
        {"Add Filetype, from outside", addFileType, &d.m_hAddFileTypeDialog, &d.m_bAddFileTypeDialogOpen,
         [&](HWND) { m_Tarvek.shell().closeAddFileTypeDialog(true); }},
        {"font list, close command", fontList, &d.m_hFontListDialog, &d.m_bFontListDialogOpen, closeCommand},
        {"font list, scene press", fontList, &d.m_hFontListDialog, &d.m_bFontListDialogOpen, scenePress},
        {"about, close command", about, &d.m_hAboutDialog, nullptr, closeCommand},
    };
    // All rows run on one desktop, so each also shows that the dialog can be opened again after
    // the ending before it. Rename, for example, goes through four rows, and a flag left set would
    // stop the next opening.
    for (const Ending& ending : endings) {
        ending.open();
        // Copied before the ending runs, since the member is expected to be null afterwards.
        HWND dialog = *ending.handle;
        ASSERT_TRUE(IsWindow(dialog)) << ending.name;
        if (ending.flag) {
            EXPECT_TRUE(*ending.flag) << ending.name;
        }
        ending.end(dialog);
        EXPECT_FALSE(IsWindow(dialog)) << ending.name;
        EXPECT_EQ(*ending.handle, nullptr) << ending.name;
        if (ending.flag) {
            EXPECT_FALSE(*ending.flag) << ending.name;
        }
        EXPECT_EQ(d.m_pRenameIcon, nullptr) << ending.name;
    }
}

// The caret blinks through the system's timer, which changes nothing of the
// scene: the loop at rest renders no frame for it. Another test's window
// taking the foreground sends messages of its own (and takes the caret), and
// the shared display may send one now and then: such a rest is measured
// again. A blinking caret that woke the loop would give frames in every rest.
TEST_F(DialogTest, AnOpenDialogWithABlinkingCaretRendersNoFrameAtRest)
{
    m_Tarvek.shell().openSearchDialog();
    HWND dialog = m_Tarvek.dialogs().m_hSearchDialog;
    ASSERT_TRUE(IsWindow(dialog));
    bool rested = false;
    long frames = 0;
    // Stops at the first rest that kept the focus and gave no frame. Twelve tries of 1.5 seconds
    // make about 18 seconds at worst.
    for (int attempt = 0; attempt < 12 && !(rested && frames == 0); ++attempt) {
        SetForegroundWindow(dialog);
        SetFocus(edit(dialog));
        m_Tarvek.pump();
        // Painting and other work left from opening the dialog is done now, so that it cannot wake
        // the loop during the measured rest.
        UpdateWindow(dialog);
        m_Tarvek.pump();
        // Takes out the earlier entries, so that the log read below holds only what the rest
        // itself adds.
        m_Tarvek.recording()->takeLog();
        m_Tarvek.runFor(1500);
        const auto& log = m_Tarvek.recording()->getLog();
        frames = static_cast<long>(std::count(log.begin(), log.end(), std::string("present")));
        // The caret belongs to the focused edit. Without the focus there is no blinking, and a
        // count of zero frames would prove nothing.
        rested = GetFocus() == edit(dialog);
    }
    ASSERT_TRUE(rested) << "the edit kept losing the focus to other windows";
    EXPECT_EQ(frames, 0);
}

} // namespace
