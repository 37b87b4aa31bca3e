// The icon clipboard and the system clipboard through the desktop: the file
// list of a copy and a cut (eligible icons only, the effect for cuts only),
// copy and paste twice (copies 1 and 2), cut and paste (the icons move, no
// file; then nothing), a folder duplicate with a dot folder, a link and a
// locked file, a failed duplicate without an icon, another program's move
// list pasted after a change in the background, and our own copy staying
// ours. The folder copy itself: every entry, no link followed, failures
// counted.
#include "desktop/items/FileDropList.h"
#include "desktop/items/FolderCopy.h"
#include "desktop/items/ShellFileOperations.h"
#include "fund/io/file/File.h"
#include "platform/UniqueHandle.h"
#include "scene/graphic/Text.h"
#include "support/HeadlessTarvek.h"
#include "support/RecordingFileOperations.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;

// The first text goes between a file's stem and the copy's number, hence its leading space: "a"
// becomes "a - Copy 1.txt". The others end in a space or not depending on whether a name follows,
// as in "incomplete: locked.txt".
const std::string kClipboardTexts = "info\tcopyfiles\t - Copy\n"
                                    "info\tcopyincomplete\tincomplete: \n"
                                    "info\tdropfailed\tdid not arrive: \n"
                                    "info\tpathtoolong\tpath too long\n";

// Both methods return references into the desktop, so the fixture can attach its own text to the
// message and read the records as they stand.
class ClipboardTarvek : public HeadlessTarvek {
public:
    FileOperationLists& records() { return layout().state().m_Ops; }
    CentredMessage& message() { return overlays().centredMessage(); }
};

// Deletes what is in the folder but keeps the folder itself. Single failures are passed over, so
// an entry that is held open stays where it is.
void emptyFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"/*").c_str(), &found);
    // A folder that does not exist ends here, with nothing to do.
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"/" + name;
        // A link to a folder is not entered: that would delete the files of its target, or run in
        // circles for a link back to its own parent.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
            emptyFolder(path);
        // RemoveDirectoryW takes only empty folders, so the recursion above has to come first. On
        // a link to a folder it removes the link and leaves the target alone.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            RemoveDirectoryW(path.c_str());
        else
            DeleteFileW(path.c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// The names in a folder, sorted, folders with a trailing "/", recursively.
std::vector<std::wstring> treeOf(const std::wstring& folder, const std::wstring& prefix = L"")
{
    // A folder that is missing and one that is empty both give an empty list, so a test that must
    // tell them apart has to check for the folder as well.
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            names.push_back(prefix + name + L"/");
            // A link is listed by its name like a folder but not entered, so a loop cannot keep
            // the recursion going.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                for (const std::wstring& inner : treeOf(folder + L"/" + name, prefix + name + L"/"))
                    names.push_back(inner);
        } else {
            names.push_back(prefix + name);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    // Sorting the full relative paths makes the result independent of the order the file system
    // reports, and puts a folder directly before its contents: ".dot/", then ".dot/inside.txt".
    std::sort(names.begin(), names.end());
    return names;
}

// A symbolic link to a folder, where the platform makes them (unprivileged
// where allowed); true only when a reparse point stands there afterwards.
bool makeDirectoryLink(const std::wstring& link, const std::wstring& target)
{
    // The result is not looked at, since making links may be forbidden here; the attributes read
    // afterwards decide.
    CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2);
    const DWORD attributes = GetFileAttributesW(link.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set and would pass the reparse test, so it must be
    // ruled out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::string clipboardBlock(UINT format)
{
    std::string bytes = "<none>";
    if (!OpenClipboard(nullptr)) return "<not opened>";
    if (HANDLE block = GetClipboardData(format)) {
        const char* data = static_cast<const char*>(GlobalLock(block));
        // The block belongs to the clipboard, so its bytes are copied while it is open and locked,
        // and it is not freed. GlobalSize may report more than was asked for, which is why the
        // file list is compared by its beginning only.
        if (data) bytes.assign(data, GlobalSize(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return bytes;
}

// Runs the desktop against the real system clipboard and real files. SetUp takes a named mutex
// first, then builds an emptied desktop folder, a folder outside it, two hidden windows and the
// headless desktop; TearDown undoes this and gives up the mutex last. Tests place icons, mark
// them, copy or cut, move the pointer and paste.
class TarvekClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clipboard is the display's: the tests that use it take turns.
        m_Lock.reset(CreateMutexW(nullptr, FALSE, L"OrvideTestClipboard"));
        ASSERT_TRUE(m_Lock);
        // Waits at most two minutes for another test process, then fails instead of hanging.
        const DWORD waited = WaitForSingleObject(m_Lock.get(), 120000);
        // An abandoned mutex counts as taken: its last owner ended without releasing it, and
        // ownership has passed to this thread.
        ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED);
        // Set only once the mutex is owned, since TearDown also runs after a failed SetUp and must
        // not release what it does not hold.
        m_bLocked = true;
        tz2test::programFolders();
        m_Desktop = tz2test::desktopFolder();
        emptyFolder(m_Desktop);
        m_Outside = tz2test::makeTempFolder(L"outside");
        // The desktop puts its data on the clipboard in the helper's name; the other window plays
        // a second program. Neither is shown.
        m_Helper = CreateWindowExW(0, L"STATIC", L"helper", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        m_Other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        m_Tarvek = std::make_unique<ClipboardTarvek>();
        ASSERT_TRUE(m_Tarvek->setUp());
        ASSERT_TRUE(m_Tarvek->loadTexts(HeadlessTarvek::kIconTexts + kClipboardTexts));
        m_Tarvek->setHelperWindow(m_Helper);
        m_Tarvek->setFileOperations(&m_Recording);
        m_Tarvek->setScreenSize(1000, 500);
        m_Tarvek->views().m_DesktopView = CameraView{0.0f, 0.0f, 0.1f, 0.1f}; // 10 units across
        m_Origin = m_Tarvek->makeIcon(m_Tarvek->themePath(L"origin.png"), IconKind::Origin);
        m_Origin->setSize(0.27f);
        // Well outside the 10 units the view shows, away from the icons the tests place.
        m_Origin->jumpToCentre(tz2::Vector2Float(-20.0f, -20.0f));
        m_Tarvek->items().m_pOriginIcon = m_Origin;
        m_Message = new tz2::Text;
        m_Tarvek->message().attach(m_Message.get(), nullptr, nullptr);
    }

    // The message lets go of the text before the desktop is destroyed, and the desktop goes before
    // the helper window it was given. The clipboard is emptied while the mutex is still held, so
    // the next test finds nothing of this one.
    void TearDown() override
    {
        // There is no desktop yet when SetUp failed at the mutex.
        if (m_Tarvek) m_Tarvek->message().attach(nullptr, nullptr, nullptr);
        m_Tarvek.reset();
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        DestroyWindow(m_Helper);
        DestroyWindow(m_Other);
        if (m_bLocked) ReleaseMutex(m_Lock.get());
    }

    std::wstring desk(const std::wstring& name) const { return m_Desktop + L"/" + name; }
    std::wstring outside(const std::wstring& name) const { return m_Outside + L"/" + name; }
    void makeFile(const std::wstring& path, const std::string& bytes = "x")
    {
        ASSERT_TRUE(tz2::writeFile(path, bytes.data(), bytes.size()));
    }
    // Compares full paths exactly and returns null when no icon has this one.
    Icon* iconOf(const std::wstring& path) const
    {
        for (const tz2::PtrOf<Icon>& icon : m_Tarvek->items().m_Icons)
            if (icon->getFile().getFullPath() == path) return icon.get();
        return nullptr;
    }
    // A desktop icon of the file at a scene point, size 0.27 (2.7 % of the
    // view's 10 units).
    Icon* placed(const std::wstring& path, IconKind kind, float x, float y)
    {
        Icon* icon = m_Tarvek->makeIcon(path, kind);
        icon->setSize(0.27f);
        icon->jumpToCentre(tz2::Vector2Float(x, y));
        return icon;
    }
    // Sets the flag and the list entry of each icon, as both are needed for a mark. The order
    // given is the order in which the marked icons are later copied and placed.
    void mark(const std::vector<Icon*>& icons)
    {
        m_Tarvek->selection().unmarkAll();
        for (Icon* icon : icons) {
            icon->setMarked(true);
            m_Tarvek->items().m_MarkedIcons.push_back(icon);
        }
    }
    // The pointer at a client pixel: 100 pixels are 1 unit of the view.
    void pointAt(int x, int y) { m_Tarvek->setPosition(x, y); }

    // Returns the text shown and takes it away, so a second call gives an empty string unless a
    // new message has come.
    std::wstring takeMessage()
    {
        CentredMessage& message = m_Tarvek->message();
        if (!message.isShown()) return L"";
        const std::wstring text = m_Message->getText();
        message.hide();
        // The fade runs in real time. Waiting it out, with 20 ms to spare, and updating once more
        // brings the message to rest before the test goes on.
        Sleep(DWORD(CentredMessage::FadeMilliseconds) + 20);
        message.update();
        return text;
    }

    tz2::KernelHandle m_Lock;
    bool m_bLocked = false;
    std::wstring m_Desktop;
    std::wstring m_Outside;
    HWND m_Helper = nullptr;
    HWND m_Other = nullptr;
    // Members are built in this order and destroyed in reverse, so the COM scope encloses the
    // shell operations, and the recorder and the shell operations outlive the desktop that uses
    // them.
    tz2test::ComScope m_Com;
    ShellFileOperations m_Shell{nullptr, static_cast<IShellFolder*>(nullptr)};
    // Passes the calls on to the real shell operations, so a pasted move really moves the file,
    // besides being noted.
    tz2test::RecordingFileOperations m_Recording{&m_Shell};
    std::unique_ptr<ClipboardTarvek> m_Tarvek;
    Icon* m_Origin = nullptr;
    // The text the centred message writes into, kept here so that takeMessage can read it.
    tz2::PtrOf<tz2::Text> m_Message;
};

// The origin icon is marked along with a file and a folder in both rounds. It must stay out of the
// system clipboard's file list each time, and out of the desktop's own list only for a copy.
TEST_F(TarvekClipboardTest, CopyAndCutPutTheEligibleFilesOnTheClipboard)
{
    makeFile(desk(L"a.txt"));
    ASSERT_TRUE(CreateDirectoryW(desk(L"b").c_str(), nullptr));
    Icon* file = placed(desk(L"a.txt"), IconKind::File, 1.0f, 1.0f);
    Icon* folder = placed(desk(L"b"), IconKind::Folder, 2.0f, 1.0f);
    // Registering the same name gives the same format number everywhere in the session, so this
    // finds what the desktop stored under that name.
    const UINT effectFormat = RegisterClipboardFormatW(L"Preferred DropEffect");
    FileDropList written;
    const std::vector<unsigned char> list = encodeFileDropList({desk(L"a.txt"), desk(L"b")}, written);
    for (bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "copy");
        mark({m_Origin, file, folder});
        cut ? m_Tarvek->files().cutIcons() : m_Tarvek->files().copyIcons();
        EXPECT_EQ(GetClipboardOwner(), m_Helper);
        const std::string bytes = clipboardBlock(CF_HDROP);
        // Makes sure there are enough bytes before the next line walks over list.size() of them.
        ASSERT_GE(bytes.size(), list.size());
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + list.size()), std::string(list.begin(), list.end()));
        // The effect is a four-byte number with the low byte first, so a move, 2, reads 02 00 00
        // 00. The length is passed because the string would otherwise end at its first zero.
        EXPECT_EQ(clipboardBlock(effectFormat), cut ? std::string("\x02\x00\x00\x00", 4) : std::string("<none>"));
        // A copy holds the files; a cut every marked icon.
        const std::vector<Icon*> expected =
            cut ? std::vector<Icon*>{m_Origin, file, folder} : std::vector<Icon*>{file, folder};
        EXPECT_EQ(m_Tarvek->dragDrop().m_IconClipboard, expected);
        EXPECT_EQ(m_Tarvek->dragDrop().m_bCutPending, cut);
    }
    // Only the origin marked: an empty clipboard of icons, an empty list.
    mark({m_Origin});
    m_Tarvek->files().copyIcons();
    EXPECT_TRUE(m_Tarvek->dragDrop().m_IconClipboard.empty());
    const std::string empty = clipboardBlock(CF_HDROP);
    // The list's header takes 20 bytes and the closing wide zero 2 more. With no file in it,
    // everything from byte 20 on is zero.
    ASSERT_GE(empty.size(), 22u);
    EXPECT_EQ(empty.find_first_not_of('\0', 20), std::string::npos);
}

// Pastes one copied file again and again: each paste makes the next free number, and the icon it
// makes becomes the only marked one.
TEST_F(TarvekClipboardTest, CopyPastePasteMakesCopiesOneAndTwo)
{
    makeFile(desk(L"a.txt"), "content a");
    Icon* file = placed(desk(L"a.txt"), IconKind::File, 1.0f, 1.0f);
    mark({file});
    m_Tarvek->files().copyIcons();
    pointAt(500, 250);
    m_Tarvek->files().pasteIcons(false);
    Icon* first = iconOf(desk(L"a - Copy 1.txt"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tz2test::readFileBytes(desk(L"a - Copy 1.txt")), "content a");
    EXPECT_EQ(m_Tarvek->items().m_MarkedIcons, std::vector<Icon*>{first});
    EXPECT_FALSE(file->isMarked());
    // Normalized position divided by the view's scale gives scene units: pixel 500 of 1000 is
    // about 0.5, and 0.5 / 0.1 is about 5.
    const float pointX = m_Tarvek->getNormalizedX() / 0.1f;
    EXPECT_NEAR(first->getCentre().x, pointX, 1e-4f) << "the first icon lands on the pointer";
    EXPECT_NEAR(first->getSize(), 0.27f, 1e-5f);

    pointAt(700, 250);
    m_Tarvek->files().pasteIcons(false);
    Icon* second = iconOf(desk(L"a - Copy 2.txt"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(m_Tarvek->items().m_MarkedIcons, std::vector<Icon*>{second});
    // The clipboard still holds the original and not the first copy, so the second paste is named
    // "a - Copy 2" and not after "a - Copy 1".
    EXPECT_EQ(m_Tarvek->dragDrop().m_IconClipboard, std::vector<Icon*>{file});
    EXPECT_TRUE(m_Tarvek->layout().state().m_bLayoutChanged);
    EXPECT_TRUE(m_Recording.calls().empty()) << "duplicates are copies, not shell operations";

    // Held buttons wait, unless forced.
    m_Tarvek->input().m_bLeftDown = true;
    // With the left button down an unforced paste does nothing; the same call with true goes
    // through and makes copy 3.
    m_Tarvek->files().pasteIcons(false);
    EXPECT_FALSE(tz2::fileExists(desk(L"a - Copy 3.txt")));
    m_Tarvek->files().pasteIcons(true);
    EXPECT_TRUE(tz2::fileExists(desk(L"a - Copy 3.txt")));
}

// A cut pasted on the same desktop only changes where the icons are, so the folder's listing must
// be the same afterwards.
TEST_F(TarvekClipboardTest, CutPasteMovesTheIconsOnceAndTouchesNoFile)
{
    makeFile(desk(L"a.txt"));
    makeFile(desk(L"b.txt"));
    Icon* a = placed(desk(L"a.txt"), IconKind::File, 1.0f, 1.0f);
    Icon* b = placed(desk(L"b.txt"), IconKind::File, 2.0f, 1.0f);
    mark({a, b});
    m_Tarvek->files().cutIcons();
    pointAt(500, 300);
    const tz2::Vector2Float point(m_Tarvek->getNormalizedX() / 0.1f, m_Tarvek->getNormalizedY() / 0.1f);
    m_Tarvek->files().pasteIcons(false);
    EXPECT_NEAR(a->getCentre().x, point.x, 1e-4f);
    EXPECT_NEAR(a->getCentre().y, point.y, 1e-4f);
    // The first icon goes to the pointer and the others follow by the same shift: b was 1 unit to
    // the right of a, and still is.
    EXPECT_NEAR(b->getCentre().x, point.x + 1.0f, 1e-4f) << "b keeps its distance at the same size";
    EXPECT_EQ(m_Tarvek->items().m_MarkedIcons, (std::vector<Icon*>{a, b}));
    EXPECT_TRUE(m_Tarvek->dragDrop().m_IconClipboard.empty());
    EXPECT_EQ(treeOf(m_Desktop), (std::vector<std::wstring>{L"a.txt", L"b.txt"}));

    pointAt(100, 100);
    // The pointer is somewhere else now, so a second move would be seen in a's position. The first
    // paste emptied the clipboard of icons.
    m_Tarvek->files().pasteIcons(false);
    EXPECT_NEAR(a->getCentre().x, point.x, 1e-4f) << "a cut pastes once";
}

// A cut pasted in the other space: the icons are moved into the active
// space first, then placed about the pointer at that space's size, with
// their whole group; both ways. The desktop view shows 10 units across,
// the screen space's view 1.
TEST_F(TarvekClipboardTest, ACutPastedInTheOtherSpaceLandsAtThePointerAtThatSpacesSizeWithItsGroup)
{
    m_Tarvek->views().m_ScreenSpaceView = CameraView{0.0f, 0.0f, 1.0f, 1.0f};
    for (const bool toScreen : {true, false}) {
        SCOPED_TRACE(toScreen ? "desktop to screen space" : "screen space to desktop");
        SpaceState& spaces = m_Tarvek->spaces();
        // The cut is made in the space that is not the target; the mode is switched over between
        // cut and paste.
        spaces.m_bScreenSpaceMode = !toScreen;
        // Units per screen width of the space the cut is made in, and of the
        // one it is pasted in.
        const float from = toScreen ? 10.0f : 1.0f, to = toScreen ? 1.0f : 10.0f;
        // Gives the two rounds different file names, "da.txt" and "sa.txt", since the first
        // round's files and icons are still there in the second.
        const std::wstring tag = toScreen ? L"d" : L"s";
        std::vector<Icon*> icons;
        for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) {
            makeFile(desk(tag + name));
            Icon* icon = m_Tarvek->makeIcon(desk(tag + name), IconKind::File);
            icon->setScreenSpace(!toScreen);
            // The same 2.7 % of the screen's width in either space: 0.27 units on the desktop,
            // 0.027 in screen space.
            icon->setSize(0.027f * from);
            icon->setCurrentSize(0.027f * from);
            icons.push_back(icon);
        }
        Icon* a = icons[0];
        // A tenth of the screen's width in both directions: (1, 1) on the desktop, (0.1, 0.1) in
        // screen space.
        a->jumpToCentre(tz2::Vector2Float(0.1f, 0.1f) * from);
        // b and c in a rectangle group from (0.3, 0.1) to (0.5, 0.2) on the
        // screen, made in the cut's space.
        GroupAnchors anchors;
        anchors.grid = tz2::Vector2Float(0.3f, 0.1f) * from;
        anchors.gridCorner = tz2::Vector2Float(0.5f, 0.2f) * from;
        Group* group = m_Tarvek->makeGroup();
        group->setId(m_Tarvek->layout().allocateIconId());
        std::vector<Icon*> members{icons[1], icons[2]};
        group->create(members, GroupShape::Rectangle, false, anchors);
        group->arrange();
        ASSERT_EQ(group->isInScreenSpace(), !toScreen) << "the group knows its space";
        // The list starts with a, because the first icon cut is the one that lands on the pointer;
        // the group's members are appended after it.
        std::vector<Icon*> cut{a};
        group->collectIcons(cut);
        mark(cut);
        // Divides by the units across, which makes points of the two spaces comparable: (3, 1) on
        // the desktop is (0.3, 0.1) of the screen's width.
        auto onScreen = [&](const tz2::Vector2Float& point, float unitsAcross) { return point * (1.0f / unitsAcross); };
        const tz2::Vector2Float bBefore = onScreen(icons[1]->getCentre(), from);
        const tz2::RectFloat rectBefore = group->getRect();
        m_Tarvek->files().cutIcons();

        // Switched only after the cut, so that the paste finds icons that belong to the other
        // space.
        spaces.m_bScreenSpaceMode = toScreen;
        pointAt(500, 250); // the middle of the screen
        const tz2::Vector2Float pointer(m_Tarvek->getNormalizedX(), m_Tarvek->getNormalizedY());
        m_Tarvek->files().pasteIcons(false);
        for (Icon* icon : cut) EXPECT_EQ(icon->isInScreenSpace(), toScreen);
        EXPECT_EQ(group->isInScreenSpace(), toScreen);
        // The tolerances grow with the space's units, so both rounds are held to the same accuracy
        // on the screen.
        EXPECT_NEAR(a->getCentre().x, pointer.x * to, 1e-4f * to) << "on the pointer";
        EXPECT_NEAR(a->getCentre().y, pointer.y * to, 1e-4f * to);
        EXPECT_NEAR(a->getSize(), 0.027f * to, 1e-5f * to) << "2.7 % of the screen's width";
        // The group keeps its place beside a on the screen.
        const tz2::Vector2Float shift = pointer - tz2::Vector2Float(0.1f, 0.1f);
        // What a moved by on the screen, b and the group's rectangle must have moved by too,
        // although their coordinates changed by a factor of ten.
        const tz2::Vector2Float bAfter = onScreen(icons[1]->getCentre(), to);
        EXPECT_NEAR(bAfter.x, bBefore.x + shift.x, 1e-4f);
        EXPECT_NEAR(bAfter.y, bBefore.y + shift.y, 1e-4f);
        EXPECT_NEAR(icons[1]->getSize(), 0.027f * to, 1e-5f * to);
        const tz2::RectFloat rect = group->getRect();
        EXPECT_NEAR(rect.left / to, rectBefore.left / from + shift.x, 1e-4f);
        EXPECT_NEAR(rect.bottom / to, rectBefore.bottom / from + shift.y, 1e-4f);
        EXPECT_EQ(m_Tarvek->items().m_MarkedIcons, cut);
        // Clears the marks so that the next round begins with its own icons only.
        m_Tarvek->selection().unmarkAll();
    }
}

// A folder copied in part still counts as a paste, with an icon and a message, while a single file
// that cannot be read leaves nothing but the message.
TEST_F(TarvekClipboardTest, AFolderDuplicateCopiesEveryEntryFollowsNoLinkAndCountsWhatFailed)
{
    const std::wstring folder = desk(L"tree");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((folder + L"/.dot").c_str(), nullptr));
    makeFile(folder + L"/.dot/inside.txt", "dot");
    ASSERT_TRUE(CreateDirectoryW((folder + L"/sub").c_str(), nullptr));
    makeFile(folder + L"/sub/deep.txt", "deep");
    makeFile(folder + L"/locked.txt", "locked");
    makeFile(folder + L"/shortcut.lnk", "link file");
    // A link back to the folder itself, where links can be made.
    const bool linked = makeDirectoryLink(folder + L"\\loop", folder);
    // Opened with no sharing, so every other attempt to open the file fails until the handle is
    // closed; this makes one entry fail for certain.
    tz2::FileHandle locked(CreateFileW((folder + L"/locked.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(locked);

    Icon* icon = placed(folder, IconKind::Folder, 1.0f, 1.0f);
    mark({icon});
    m_Tarvek->files().copyIcons();
    pointAt(500, 250);
    m_Tarvek->files().pasteIcons(false);
    const std::wstring copy = desk(L"tree - Copy 1");
    EXPECT_NE(iconOf(copy), nullptr) << "a folder copied in part is there: it gets its icon";
    std::vector<std::wstring> expected = {L".dot/", L".dot/inside.txt", L"shortcut.lnk", L"sub/", L"sub/deep.txt"};
    // Neither locked.txt nor loop is in the list: the first could not be read, the second is a
    // link. The order is that of treeOf.
    EXPECT_EQ(treeOf(copy), expected);
    EXPECT_EQ(tz2test::readFileBytes(copy + L"/.dot/inside.txt"), "dot");
    EXPECT_EQ(takeMessage(), L"incomplete: tree - Copy 1");
    if (!linked) std::printf("[  NOTE    ] symbolic links cannot be made here: the link case was not run\n");

    // A file that cannot be read gives no duplicate and no icon.
    Icon* lockedIcon = placed(folder + L"/locked.txt", IconKind::File, 2.0f, 1.0f);
    mark({lockedIcon});
    m_Tarvek->files().copyIcons();
    const size_t icons = m_Tarvek->items().m_Icons.size();
    m_Tarvek->files().pasteIcons(false);
    // The failed copy must leave the number of icons as it was; the mark on the original goes as
    // well.
    EXPECT_EQ(m_Tarvek->items().m_Icons.size(), icons);
    EXPECT_FALSE(tz2::fileExists(folder + L"/locked - Copy 1.txt"));
    EXPECT_TRUE(m_Tarvek->items().m_MarkedIcons.empty());
    EXPECT_EQ(takeMessage(), L"incomplete: locked.txt");
    // Closed before the test ends, since nobody can delete the file while this handle is open.
    locked.reset();
    emptyFolder(copy);
}

// Calls the copy function directly, without the fixture: it needs neither a desktop nor the
// clipboard, and so not the mutex either.
TEST(FolderCopy, EveryEntryNoLinkFollowedNothingOverwritten)
{
    const std::wstring root = tz2test::makeTempFolder(L"foldercopy");
    const std::wstring source = root + L"/source";
    ASSERT_TRUE(CreateDirectoryW(source.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((source + L"/.hidden").c_str(), nullptr));
    ASSERT_TRUE(tz2::writeFile(source + L"/.hidden/h.txt", "h", 1));
    ASSERT_TRUE(tz2::writeFile(source + L"/top.txt", "t", 1));
    // A hidden file has to be copied like the rest; one passed over would be missing from the
    // count of 2.
    SetFileAttributesW((source + L"/top.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
    // Leads to the parent, which will also hold the copy, so following it would make the copy take
    // in itself.
    const bool linked = makeDirectoryLink(source + L"\\up", root);
    if (!linked) std::printf("[  NOTE    ] no symbolic link could be made here: the link case was not run\n");

    FolderCopyReport report = copyDirectoryTree(source, root + L"/copy");
    EXPECT_EQ(report.result, FolderCopyReport::Result::Copied);
    // h.txt and top.txt make 2 files and .hidden makes 1 folder; the top folder is not counted. A
    // link is counted apart from the failures, yet it still makes the copy incomplete.
    EXPECT_EQ(report.files, 2u);
    EXPECT_EQ(report.folders, 1u);
    EXPECT_EQ(report.failed, 0u);
    EXPECT_EQ(report.links, linked ? 1u : 0u);
    EXPECT_EQ(report.isComplete(), !linked);
    EXPECT_EQ(treeOf(root + L"/copy"), (std::vector<std::wstring>{L".hidden/", L".hidden/h.txt", L"top.txt"}));

    // A destination that exists is taken: nothing is copied into it.
    ASSERT_TRUE(tz2::writeFile(root + L"/copy/top.txt", "mine", 4));
    // The source's top.txt holds "t" and the one in the destination now "mine", so even a single
    // file written over would be noticed.
    report = copyDirectoryTree(source, root + L"/copy");
    EXPECT_EQ(report.result, FolderCopyReport::Result::Taken);
    EXPECT_EQ(tz2test::readFileBytes(root + L"/copy/top.txt"), "mine");
    // A source that is missing is reported as no folder, and the destination is not created for
    // it.
    EXPECT_EQ(copyDirectoryTree(root + L"/missing", root + L"/copy2").result, FolderCopyReport::Result::NotFolder);
    EXPECT_FALSE(tz2::pathExists(root + L"/copy2"));
}

// Two pastes in a row tell the sources apart: first a list put there by a foreign window, which is
// moved with a record, then the desktop's own copy, which is duplicated without one.
TEST_F(TarvekClipboardTest, AnotherProgramsMoveListIsPastedAndOurOwnCopyStaysOurs)
{
    makeFile(outside(L"theirs.txt"), "theirs");
    // Another program cuts a file while the desktop is in the background.
    ASSERT_TRUE(OpenClipboard(m_Other));
    // Emptying also makes m_Other the clipboard's owner, so it must come after opening and before
    // the data is set.
    EmptyClipboard();
    // The clipboard owns each block once it has been set, so the test does not free them.
    SetClipboardData(RegisterClipboardFormatW(L"Preferred DropEffect"), makeDropEffectBlock(DROPEFFECT_MOVE));
    FileDropList written;
    SetClipboardData(CF_HDROP, makeFileDropBlock({outside(L"theirs.txt")}, written));
    CloseClipboard();
    m_Tarvek->setActive(false);
    // The headless desktop is told of the change by hand, after being put in the background, as it
    // would be when another program cuts a file.
    m_Tarvek->onClipboardUpdate();
    pointAt(500, 250);
    m_Tarvek->files().pasteIcons(false);
    // The effect said move, so the file is gone from its old place and stands on the desktop with
    // the same content.
    EXPECT_FALSE(tz2::fileExists(outside(L"theirs.txt")));
    EXPECT_EQ(tz2test::readFileBytes(desk(L"theirs.txt")), "theirs");
    Icon* theirs = iconOf(desk(L"theirs.txt"));
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(m_Tarvek->items().m_MarkedIcons, std::vector<Icon*>{theirs});
    // Exactly one record for the move; the last check of the test counts from this.
    ASSERT_EQ(m_Tarvek->records().m_ForwardOps.size(), 1u);

    // Our own copy: the helper window owns the clipboard, so the notice
    // that follows (even in the background) leaves the paste with us.
    mark({theirs});
    m_Tarvek->files().copyIcons();
    m_Tarvek->onClipboardUpdate();
    m_Tarvek->files().pasteIcons(false);
    EXPECT_TRUE(tz2::fileExists(desk(L"theirs - Copy 1.txt")));
    EXPECT_EQ(m_Tarvek->records().m_ForwardOps.size(), 1u) << "a duplicate is no move";
}

} // namespace
