// The desktop's file commands through Tarvek on a fixture desktop, without
// the recycle bin: new items are made only where nothing is and get their
// icon and records only when made, moves into folders (and drops on
// shortcuts) go only into a folder and take an icon away and push records
// only for what moved, deletes take only the icons whose items the seam
// reports gone, opening starts each item once, and each failing command
// shows one message. The recycle bin itself: file_commands_bin_test.cpp.
#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/ShellFileOperations.h"
#include "desktop/items/ShellShortcut.h"
#include "fund/io/file/File.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "support/HeadlessTarvek.h"
#include "support/RecordingFileOperations.h"
#include "desktop/core/FileDesk.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

using tz2test::emptyFolder;
using tz2test::FileDesk;
using tz2test::HeadlessTarvek;
using tz2test::isFolder;
using tz2test::kFileCommandTexts;
using tz2test::RecordingFileOperations;
using tz2test::writeText;

// The tests build paths with "/", while a shortcut's target is read back with "\", so an expected
// target has to be turned round before it is compared. The path is taken by value, so the caller's
// string keeps its own separators.
std::wstring backslashed(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// The new shortcut's chooser: answers `g_ChosenTarget`, none when empty.
std::wstring g_ChosenTarget;
int g_ChooserCalls = 0;
// Handed to the desk as a plain function pointer, so what it answers and what it counts live in
// globals, which outlast a test: one that sets g_ChosenTarget must clear it again. The call is
// counted before the empty check, so a cancelled choice counts too, and target is then left as it
// was.
bool chooseTarget(HWND, std::wstring& target)
{
    ++g_ChooserCalls;
    if (g_ChosenTarget.empty()) return false;
    target = g_ChosenTarget;
    return true;
}

// The bin as a test scripts it: each delete answers the next outcome.
class ScriptedBin : public FileOperations {
public:
    // Everything but deleting is refused, so a test on this bin can make or move items only by
    // itself, with writeText or through m_Shell, not through the desk's commands.
    bool moveItem(const std::wstring&, const std::wstring&) override { return false; }
    bool renameItem(const std::wstring&, const std::wstring&) override { return false; }
    FileOutcome createFolder(const std::wstring&) override { return FileOutcome::Failed; }
    FileOutcome createTextFile(const std::wstring&) override { return FileOutcome::Failed; }
    FileOutcome createEmptyArchive(const std::wstring&) override { return FileOutcome::Failed; }
    FileOutcome createShortcut(const std::wstring&, const std::wstring&) override { return FileOutcome::Failed; }
    bool hasRecycleBin() const override { return true; }
    // Gives exactly one outcome per path, in the order of the paths, and notes the path whatever
    // the outcome. Nothing is touched on disk. The position in the script carries on from one call
    // to the next, and once the script is used up each further path answers Done.
    std::vector<FileOutcome> deleteItems(const std::vector<std::wstring>& paths) override
    {
        std::vector<FileOutcome> outcomes;
        for (const std::wstring& path : paths) {
            deleted.push_back(path);
            outcomes.push_back(next < script.size() ? script[next++] : FileOutcome::Done);
        }
        return outcomes;
    }
    bool recycleBinHasItems() override { return full; }

    // Read from next onwards. A test that puts in a new script after a delete must also set next
    // back to 0, or the new entries are passed over and the answer is Done.
    std::vector<FileOutcome> script;
    size_t next = 0;
    std::vector<std::wstring> deleted;
    bool full = false;
};

// Runs the desk's commands against a real, emptied desktop folder. By default they go through
// m_Recording to the real shell, so the effects can be checked on disk and a chosen call can be
// made to fail. Tests that must start or delete nothing put their own FileOperations in its place.
class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tz2test::programFolders();
        m_Desktop = tz2test::desktopFolder();
        emptyFolder(m_Desktop);
        m_Tarvek = std::make_unique<FileDesk>();
        // A fatal assertion in SetUp keeps the test body from running, so no test works on a desk
        // that is only half set up.
        ASSERT_TRUE(m_Tarvek->setUp());
        ASSERT_TRUE(m_Tarvek->loadTexts(HeadlessTarvek::kIconTexts + kFileCommandTexts));
        m_Tarvek->attachMessage();
        m_Tarvek->setFileOperations(&m_Recording);
        m_Tarvek->setShortcutTargetChooser(&chooseTarget);
    }

    // The desk goes first, while the recorder, the shell operations and the COM scope it was given
    // are still alive.
    void TearDown() override { m_Tarvek.reset(); }

    std::wstring desk(const std::wstring& name) const { return m_Desktop + L"/" + name; }

    // The kind is read from the disk, so the item must exist before its icon is made: a folder
    // created later would get a file's icon. The x position comes from the length of the icon
    // list, which already holds the new icon, so the first stands at 0.1, the second at 0.2, and
    // no two share a place.
    Icon* makeIcon(const std::wstring& path)
    {
        Icon* icon = m_Tarvek->makeIcon(path, isFolder(path) ? IconKind::Folder : IconKind::File);
        icon->setSize(0.05f);
        icon->setCurrentSize(0.05f);
        icon->jumpToPosition(tz2::Vector2Float(0.1f * float(m_Tarvek->items().m_Icons.size()), 0.5f));
        return icon;
    }

    // Compares the full path as an exact string, so the path must be spelled as desk() spells it,
    // with "/" and the same case. Icons without a file are passed over before getFile is asked.
    // The pointer is borrowed from the icon list; null means that no icon in that list has the
    // path.
    Icon* iconOf(const std::wstring& path) const
    {
        for (const tz2::PtrOf<Icon>& icon : m_Tarvek->items().m_Icons)
            if (icon->isFileSystemItem() && icon->getFile().getFullPath() == path) return icon.get();
        return nullptr;
    }

    // An icon's marked flag and the list of marked icons must agree, so the old icons are
    // unflagged before the list is replaced. That reads the old list, whose icons must still
    // exist. The same icon may be given twice, which the opening test uses.
    void mark(const std::vector<Icon*>& icons)
    {
        for (Icon* icon : m_Tarvek->items().m_MarkedIcons) icon->setMarked(false);
        m_Tarvek->items().m_MarkedIcons = icons;
        for (Icon* icon : icons) icon->setMarked(true);
    }

    std::wstring takeMessage() { return m_Tarvek->takeMessage(); }

    // The records as "code|source|target" lines, forward then back.
    std::vector<std::wstring> records() const
    {
        std::vector<std::wstring> lines;
        const FileOperationLists& ops = m_Tarvek->layout().state().m_Ops;
        // One recorded command gives two lines, one from each list, which is why the tests count
        // 14 lines for seven new items. A new item shows as "2||path" among the forward lines and
        // "3|path|" among the back lines; a delete has them the other way round.
        for (const auto* list : {&ops.m_ForwardOps, &ops.m_BackOps})
            for (const FileOperationRecord& record : *list)
                lines.push_back(std::to_wstring(int(record.getCode())) + L"|" + record.getSource() + L"|" +
                                record.getTarget());
        return lines;
    }

    // Declared first, so it is built before the shell operations and the desk and destroyed after
    // them; COM has to stay initialised on the thread for as long as shell objects are in use.
    tz2test::ComScope m_Com;
    std::wstring m_Desktop;
    ShellFileOperations m_Shell;
    // Given m_Shell, it notes each call and passes it on, so the work is really done. A recorder
    // built without one, as in the opening test, only notes the calls.
    RecordingFileOperations m_Recording{&m_Shell};
    std::unique_ptr<FileDesk> m_Tarvek;
};

TEST_F(FileCommandsTest, NewItemsAreMadeOnlyWhereNothingIsWithTheirIconsAndRecords)
{
    m_Tarvek->files().setNewItemPoint(tz2::Vector2Float(0.5f, 0.25f));
    // The two zooms differ so that a mixed-up axis would show. The point (0.5, 0.25) becomes 1 +
    // 0.5 / 4 = 1.125 across and 2 + 0.25 / 2 = 2.125 down, and the icon's size 0.027 / 4 =
    // 0.00675.
    m_Tarvek->views().m_DesktopView = CameraView{1.0f, 2.0f, 4.0f, 2.0f};
    const std::wstring first = desk(L"New folder - Copy 1");
    const std::wstring second = desk(L"New folder - Copy 2");

    // Two folders count up; the second stands where nothing was, at the
    // new-item point in the desktop's units.
    m_Tarvek->files().newFolder();
    // Written between the two commands to take the next number. It is a file, not a folder, so
    // this also shows that a name counts as taken whatever kind of item holds it.
    writeText(desk(L"New folder - Copy 2"), "theirs");
    m_Tarvek->files().newFolder();
    const std::wstring third = desk(L"New folder - Copy 3");
    EXPECT_TRUE(isFolder(first));
    EXPECT_EQ(tz2test::readFileBytes(second), "theirs") << "a taken name is neither adopted nor emptied";
    EXPECT_TRUE(isFolder(third));
    ASSERT_NE(iconOf(first), nullptr);
    ASSERT_NE(iconOf(third), nullptr);
    EXPECT_EQ(iconOf(second), nullptr);
    EXPECT_EQ(iconOf(first)->getKind(), IconKind::Folder);
    EXPECT_FLOAT_EQ(iconOf(first)->getTargetSize(), 0.027f / 4.0f);
    EXPECT_FLOAT_EQ(iconOf(first)->getCentre().x, 1.0f + 0.5f / 4.0f);
    EXPECT_FLOAT_EQ(iconOf(first)->getCentre().y, 2.0f + 0.25f / 2.0f);
    EXPECT_FALSE(iconOf(first)->isMarked());
    // Undo sends a new item to the bin, redo brings it back.
    EXPECT_EQ(records(),
              (std::vector<std::wstring>{L"2||" + first, L"2||" + third, L"3|" + first + L"|", L"3|" + third + L"|"}));
    EXPECT_EQ(takeMessage(), L"");

    // Files of the add menu's types: "zip" in any case makes an empty
    // archive (the unzip row takes any case too), anything else a text
    // file; an index outside the list does nothing.
    m_Tarvek->files().setFileTypeExtensions({L"txt", L"zip", L"Zip", L"ZIP", L"zipx"});
    // The pointer is put somewhere other than the new-item point, so the x checked below tells the
    // two apart: 1 + 0 / 4 = 1.0 for the pointer against 1.125 for the point.
    m_Tarvek->pointer = tz2::Vector2Float(0.0f, 0.0f);
    for (int index : {0, 1, 2, 3, 4, 5, -1}) m_Tarvek->files().newFile(index);
    // The two bytes are the UTF-16 little-endian byte order mark and the whole content of a new
    // text file. "zipx" gets them too, since the extension must equal "zip" and not merely begin
    // with it.
    EXPECT_EQ(tz2test::readFileBytes(desk(L"New file - Copy 1.txt")), "\xFF\xFE");
    EXPECT_EQ(tz2test::readFileBytes(desk(L"New file - Copy 1.zipx")), "\xFF\xFE");
    // The file system tells no case: each later "zip" takes the next number.
    for (const wchar_t* name : {L"New file - Copy 1.zip", L"New file - Copy 2.Zip", L"New file - Copy 3.ZIP"}) {
        SCOPED_TRACE(tz2::toNarrow(name));
        const std::string archive = tz2test::readFileBytes(desk(name));
        // A ZIP archive without entries is just its end record, which is 22 bytes long when it has
        // no comment and begins with the signature checked next.
        EXPECT_EQ(archive.size(), 22u);
        EXPECT_EQ(archive.substr(0, 4), std::string("PK\x05\x06"));
    }
    ASSERT_NE(iconOf(desk(L"New file - Copy 1.txt")), nullptr);
    EXPECT_FLOAT_EQ(iconOf(desk(L"New file - Copy 1.txt"))->getCentre().x, 1.0f) << "a new file stands at the pointer";
    // Two lines for each item made: two folders and five files give 14. The two indexes outside
    // the list added none.
    EXPECT_EQ(records().size(), 14u);

    // A shortcut to the chosen program, absolute with "\"; a cancelled
    // choice makes nothing.
    const std::wstring program = desk(L"tool.exe");
    writeText(program, "MZ");
    g_ChosenTarget = program;
    m_Tarvek->files().newLink();
    g_ChosenTarget.clear();
    m_Tarvek->files().newLink();
    // Each command asks the chooser once, the cancelled one included. Only the first made a
    // shortcut, which takes the record lines from 14 to 16.
    EXPECT_EQ(g_ChooserCalls, 2);
    const std::wstring link = desk(L"New shortcut - Copy 1.lnk");
    ASSERT_NE(iconOf(link), nullptr);
    EXPECT_EQ(getLinkTarget(link), backslashed(program));
    EXPECT_FALSE(tz2::fileExists(desk(L"New shortcut - Copy 2.lnk")));
    EXPECT_EQ(records().size(), 16u);

    // In the screen space: the screen space's units and zoom.
    m_Tarvek->spaces().m_bScreenSpaceMode = true;
    // Another zoom than the desktop's, so a size worked out with the wrong view would show: 0.027
    // / 2 = 0.0135 here against 0.00675 there. Numbers 1 and 3 are folders made above and 2 is the
    // foreign file, so the new folder gets number 4.
    m_Tarvek->views().m_ScreenSpaceView = CameraView{0.0f, 0.0f, 2.0f, 2.0f};
    m_Tarvek->files().newFolder();
    Icon* inScreen = iconOf(desk(L"New folder - Copy 2"));
    EXPECT_EQ(inScreen, nullptr) << "the taken name is skipped";
    inScreen = iconOf(desk(L"New folder - Copy 4"));
    ASSERT_NE(inScreen, nullptr);
    EXPECT_TRUE(inScreen->isInScreenSpace());
    EXPECT_FLOAT_EQ(inScreen->getTargetSize(), 0.027f / 2.0f);
    EXPECT_EQ(takeMessage(), L"");
}

TEST_F(FileCommandsTest, AFailedCreationLeavesNoItemNoIconNoRecordAndSaysSo)
{
    m_Tarvek->files().setFileTypeExtensions({L"txt"});
    const std::wstring program = desk(L"tool.exe");
    writeText(program, "MZ");
    g_ChosenTarget = program;
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"folder", [&] { m_Tarvek->files().newFolder(); }},
        {"file", [&] { m_Tarvek->files().newFile(0); }},
        {"shortcut", [&] { m_Tarvek->files().newLink(); }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.first);
        const size_t icons = m_Tarvek->items().m_Icons.size();
        // Calls are numbered from 0, so the count so far is the number of the next one. This makes
        // the first call of the coming command fail, however many calls the earlier commands made.
        m_Recording.failCall(m_Recording.calls().size());
        command.second();
        EXPECT_EQ(m_Tarvek->items().m_Icons.size(), icons);
        EXPECT_TRUE(records().empty());
        EXPECT_EQ(takeMessage(), L"createfailed");
    }
    g_ChosenTarget.clear();
    // Nothing but the shortcut's program is on the desktop.
    WIN32_FIND_DATAW found;
    // The first entry is already in found when the search opens, hence the loop that inserts
    // before it asks for the next. The pattern also matches "." and "..", which the expected names
    // therefore hold, and a set is used because the order of the entries is not fixed.
    HANDLE search = FindFirstFileW((m_Desktop + L"/*").c_str(), &found);
    std::set<std::wstring> names;
    do {
        names.insert(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    EXPECT_EQ(names, (std::set<std::wstring>{L".", L"..", L"tool.exe"}));
}

// The move table: a desk of a.txt, b.txt, file.txt, folder D (with D/x.txt
// and D/sub), the target folder F and shortcuts to F, to file.txt and one
// that is no shortcut.
TEST_F(FileCommandsTest, MovesGoOnlyIntoAFolderAndTakeAwayOnlyWhatMoved)
{
    // One row is one command on a freshly built desk. The loop below builds the desk, marks the
    // icons, runs the command and then checks the files, the icons, the records and the message,
    // so each row stands alone and may be moved or removed.
    struct Row {
        const char* name;
        std::vector<std::wstring> marked;
        std::wstring folder; // in the desk; "@name": dropped on that shortcut icon
        bool ctrl;
        int failing;                                             // the index of the shell move to fail, -1 none
        std::vector<std::pair<std::wstring, std::string>> files; // afterwards; "" a folder, "-" nothing
        std::vector<std::wstring> iconsGone;
        std::vector<std::pair<std::wstring, std::wstring>> moves; // recorded, source > target
        std::wstring message;
    };
    // Two rows show how far a failure reaches. With D marked and D/sub as the target the whole
    // command is refused, and a.txt stays although it could have gone. When the shell fails the
    // first move, only a.txt stays behind, and b.txt is still moved and recorded.
    const Row rows[] = {
        {"a file and a folder with its content",
         {L"a.txt", L"D"},
         L"F",
         false,
         -1,
         {{L"F/a.txt", "token-a"}, {L"F/D/x.txt", "token-x"}, {L"F/D/sub", ""}, {L"a.txt", "-"}, {L"D", "-"}},
         {L"a.txt", L"D"},
         {{L"a.txt", L"F/a.txt"}, {L"D", L"F/D"}},
         L""},
        {"a taken name gets the copy name",
         {L"a.txt"},
         L"G",
         false,
         -1,
         {{L"G/a.txt", "theirs"}, {L"G/a - Copy 1.txt", "token-a"}, {L"a.txt", "-"}},
         {L"a.txt"},
         {{L"a.txt", L"G/a - Copy 1.txt"}},
         L""},
        {"Ctrl copies: the icons stay, no records",
         {L"a.txt", L"b.txt"},
         L"F",
         true,
         -1,
         {{L"F/a.txt", "token-a"}, {L"F/b.txt", "token-b"}, {L"a.txt", "token-a"}, {L"b.txt", "token-b"}},
         {},
         {},
         L""},
        {"a shortcut to a folder takes them into it",
         {L"a.txt"},
         L"@toF.lnk",
         false,
         -1,
         {{L"F/a.txt", "token-a"}, {L"a.txt", "-"}},
         {L"a.txt"},
         {{L"a.txt", L"F/a.txt"}},
         L""},
        {"a shortcut to a file is refused and nothing changes",
         {L"a.txt"},
         L"@tofile.lnk",
         false,
         -1,
         {{L"a.txt", "token-a"}, {L"file.txt", "token-file"}},
         {},
         {},
         L"notafolder"},
        {"a shortcut to nothing moves nothing",
         {L"a.txt"},
         L"@broken.lnk",
         false,
         -1,
         {{L"a.txt", "token-a"}},
         {},
         {},
         L"openfailed"},
        {"no folder is a target",
         {L"a.txt"},
         L"file.txt",
         false,
         -1,
         {{L"a.txt", "token-a"}, {L"file.txt", "token-file"}},
         {},
         {},
         L"notafolder"},
        {"into a marked folder's subfolder is refused",
         {L"a.txt", L"D"},
         L"D/sub",
         false,
         -1,
         {{L"a.txt", "token-a"}, {L"D/x.txt", "token-x"}, {L"D/sub", ""}},
         {},
         {},
         L"notafolder"},
        {"a failed move keeps its icon and records nothing",
         {L"a.txt", L"b.txt"},
         L"F",
         false,
         0,
         {{L"a.txt", "token-a"}, {L"F/a.txt", "-"}, {L"F/b.txt", "token-b"}, {L"b.txt", "-"}},
         {L"b.txt"},
         {{L"b.txt", L"F/b.txt"}},
         L"movefailed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        emptyFolder(m_Desktop);
        // Drops the icons and the marked list together, so mark() below finds no pointers to icons
        // of the row before, and the list of removed icons is counted from empty.
        m_Tarvek->items() = IconLists();
        m_Tarvek->layout().state().m_Ops.clear();
        // Assigned in place because the desk holds this object's address. The fresh recorder
        // counts its calls from 0 again, which the failing index of a row relies on.
        m_Recording = RecordingFileOperations(&m_Shell);
        writeText(desk(L"a.txt"), "token-a");
        writeText(desk(L"b.txt"), "token-b");
        writeText(desk(L"file.txt"), "token-file");
        ASSERT_TRUE(CreateDirectoryW(desk(L"D").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(desk(L"D/sub").c_str(), nullptr));
        writeText(desk(L"D/x.txt"), "token-x");
        ASSERT_TRUE(CreateDirectoryW(desk(L"F").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(desk(L"G").c_str(), nullptr));
        writeText(desk(L"G/a.txt"), "theirs");
        // The shortcuts are made with m_Shell directly, so they do not count as calls of the
        // recorder: index 0 stays the first move of the command under test.
        ASSERT_EQ(m_Shell.createShortcut(desk(L"toF.lnk"), desk(L"F")), FileOutcome::Done);
        ASSERT_EQ(m_Shell.createShortcut(desk(L"tofile.lnk"), desk(L"file.txt")), FileOutcome::Done);
        writeText(desk(L"broken.lnk"), "no shortcut");
        for (const wchar_t* name :
             {L"a.txt", L"b.txt", L"file.txt", L"D", L"F", L"G", L"toF.lnk", L"tofile.lnk", L"broken.lnk"})
            makeIcon(desk(name));
        std::vector<Icon*> marked;
        for (const std::wstring& name : row.marked) marked.push_back(iconOf(desk(name)));
        mark(marked);
        if (row.failing >= 0) m_Recording.failCall(size_t(row.failing));

        // The "@" only picks the command and is cut off again: "@toF.lnk" drops the marked icons
        // on the icon of toF.lnk, while "D/sub" is passed on as a folder path.
        if (row.folder[0] == L'@')
            m_Tarvek->files().dropMarkedOnIcon(iconOf(desk(row.folder.substr(1))), row.ctrl);
        else
            m_Tarvek->files().moveMarkedIntoFolder(desk(row.folder), row.ctrl);

        for (const auto& file : row.files) {
            SCOPED_TRACE(tz2::toNarrow(file.first));
            if (file.second == "-")
                EXPECT_FALSE(tz2::fileExists(desk(file.first)));
            else if (file.second.empty())
                EXPECT_TRUE(isFolder(desk(file.first)));
            else
                EXPECT_EQ(tz2test::readFileBytes(desk(file.first)), file.second);
        }
        for (const std::wstring& name : row.marked) {
            // Checked in both directions: an icon listed in iconsGone must be gone, and any other
            // marked icon must still be there, so one taken away too many fails the row as well.
            const bool gone = std::find(row.iconsGone.begin(), row.iconsGone.end(), name) != row.iconsGone.end();
            EXPECT_EQ(iconOf(desk(name)) == nullptr, gone) << tz2::toNarrow(name);
        }
        EXPECT_EQ(m_Tarvek->items().m_RemovedIcons.size(), row.iconsGone.size());
        std::vector<std::wstring> expected;
        // The forward records come first and then the back records with the ends swapped. For
        // a.txt moved into F that is "1|a.txt|F/a.txt" and then "1|F/a.txt|a.txt", each path with
        // the desktop's folder in front.
        for (const auto& move : row.moves) expected.push_back(L"1|" + desk(move.first) + L"|" + desk(move.second));
        for (const auto& move : row.moves) expected.push_back(L"1|" + desk(move.second) + L"|" + desk(move.first));
        EXPECT_EQ(records(), expected);
        EXPECT_EQ(takeMessage(), row.message);
    }
}

// The bin's answers are scripted, so every outcome can be played without deleting anything. The
// test goes from an empty selection, through one that holds only icons that may not go, to a mixed
// one, and ends with a delete in which everything fails.
TEST_F(FileCommandsTest, ADeleteTakesOnlyTheIconsOfItemsThatLeft)
{
    ScriptedBin bin;
    m_Tarvek->setFileOperations(&bin);
    m_Tarvek->addThemeFile(L"trash.png");
    m_Tarvek->addThemeFile(L"trashempty.png");
    Icon* trash = m_Tarvek->makeIcon(m_Tarvek->themePath(L"trash.png"), IconKind::Trash);
    m_Tarvek->items().m_pTrashIcon = trash;
    Icon* origin = m_Tarvek->makeIcon(m_Tarvek->themePath(L"origin.png"), IconKind::Origin);

    // Nothing marked, and only what may not go.
    m_Tarvek->files().deleteMarkedIcons();
    EXPECT_EQ(takeMessage(), L"noiconstodel");
    Group* group = m_Tarvek->makeGroup();
    m_Tarvek->items().m_Groups.emplace_back(group);
    Icon* corner = m_Tarvek->makeIcon(m_Tarvek->themePath(L"point.png"), IconKind::GroupMarker);
    // The marker is linked both ways, the group to its corner icon and the icon back to its group,
    // so that it stands on the desk as part of a real group.
    group->setMarker(GroupMarker::CornerTopLeft, corner);
    corner->setGroup(group);
    mark({trash, origin, corner});
    m_Tarvek->files().deleteMarkedIcons();
    EXPECT_EQ(takeMessage(), L"deliconsnotpossible");
    EXPECT_TRUE(bin.deleted.empty());
    EXPECT_EQ(m_Tarvek->items().m_MarkedIcons.size(), 3u) << "a refused delete changes nothing";

    // One row per answer of the bin.
    struct Row {
        // The icon follows the item, the record follows the way back. After DeletedForGood the
        // item has gone, so the icon goes, but there is nothing to restore and so no record. The
        // last four outcomes leave both the icon and the records alone.
        FileOutcome outcome;
        bool iconGoes;
        bool recorded;
    };
    const Row rows[] = {{FileOutcome::Done, true, true},      {FileOutcome::DeletedForGood, true, false},
                        {FileOutcome::Kept, false, false},    {FileOutcome::Failed, false, false},
                        {FileOutcome::Missing, false, false}, {FileOutcome::PathTooLong, false, false}};
    // The origin may not be deleted. Among icons that may, it is simply left out: the others are
    // still handled, and it stays on the desk, no longer marked.
    std::vector<Icon*> marked = {origin};
    std::vector<std::wstring> paths;
    for (size_t i = 0; i < std::size(rows); ++i) {
        paths.push_back(desk(L"f" + std::to_wstring(i) + L".txt"));
        writeText(paths.back(), "x");
        marked.push_back(makeIcon(paths.back()));
        // File, mark and answer are added in step, so the outcome of row i belongs to the i-th
        // path: f0.txt gets Done, f1.txt DeletedForGood, and so on.
        bin.script.push_back(rows[i].outcome);
    }
    Icon* note = m_Tarvek->makeIcon(L"", IconKind::Text);
    marked.push_back(note);
    bin.full = true;
    mark(marked);
    m_Tarvek->files().deleteMarkedIcons();
    EXPECT_EQ(bin.deleted, paths) << "one delete of every file, in marked order";
    std::vector<std::wstring> expected;
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The bin removes nothing, so all six files are still on disk here. What an icon does
        // follows from the answer alone.
        EXPECT_EQ(iconOf(paths[i]) == nullptr, rows[i].iconGoes) << i;
        if (rows[i].recorded) expected.push_back(L"3|" + paths[i] + L"|");
    }
    // A loop of its own, because records() lists all forward lines before the back lines. With
    // these rows only f0.txt is recorded: "3|path|" and then "2||path".
    for (size_t i = 0; i < std::size(rows); ++i)
        if (rows[i].recorded) expected.push_back(L"2||" + paths[i]);
    EXPECT_EQ(records(), expected);
    const std::vector<tz2::PtrOf<Icon>>& icons = m_Tarvek->items().m_Icons;
    // Only addresses are compared and note is not followed, so the check holds whether or not the
    // icon object still exists.
    EXPECT_EQ(
        std::count_if(icons.begin(), icons.end(), [&](const tz2::PtrOf<Icon>& icon) { return icon.get() == note; }), 0)
        << "a note goes without a file";
    EXPECT_TRUE(
        std::any_of(icons.begin(), icons.end(), [&](const tz2::PtrOf<Icon>& icon) { return icon.get() == origin; }));
    EXPECT_TRUE(m_Tarvek->items().m_MarkedIcons.empty());
    EXPECT_FALSE(origin->isMarked());
    EXPECT_EQ(takeMessage(), L"deletedforgood") << "one message: the first failing answer's";
    EXPECT_EQ(trash->getPictureSprite()->getTexture()->getFilename().getFullPath(), m_Tarvek->themePath(L"trash.png"));
    EXPECT_TRUE(m_Tarvek->layout().state().m_bLayoutChanged);

    // The picture follows the bin, also when every delete failed.
    bin.full = false;
    bin.script = {FileOutcome::Failed};
    bin.next = 0;
    // The answer for f2.txt was Kept, so its icon is still on the desk and can be marked again.
    mark({iconOf(paths[2])});
    m_Tarvek->files().deleteMarkedIcons();
    EXPECT_EQ(takeMessage(), L"deletefailed");
    EXPECT_EQ(trash->getPictureSprite()->getTexture()->getFilename().getFullPath(),
              m_Tarvek->themePath(L"trashempty.png"));
}

TEST_F(FileCommandsTest, MakingTheComputerIconShowsTheBinAsItIs)
{
    ScriptedBin bin;
    m_Tarvek->setFileOperations(&bin);
    m_Tarvek->addThemeFile(L"trash.png");
    m_Tarvek->addThemeFile(L"trashempty.png");
    m_Tarvek->addThemeFile(L"computer.png");
    Icon* trash = m_Tarvek->makeIcon(m_Tarvek->themePath(L"trashempty.png"), IconKind::Trash);
    m_Tarvek->items().m_pTrashIcon = trash;
    auto picture = [](const Icon* icon) { return icon->getPictureSprite()->getTexture()->getFilename().getFullPath(); };
    ASSERT_EQ(picture(trash), m_Tarvek->themePath(L"trashempty.png"));
    // Something went into the bin since the trash icon was made.
    bin.full = true;
    // Making the computer icon also looks at the bin again and updates the trash icon. That one
    // was given the empty picture while the bin now reports items, so the change to trash.png can
    // only come from this call.
    m_Tarvek->desktopScene().createComputerIcon();
    ASSERT_NE(m_Tarvek->items().m_pComputerIcon, nullptr);
    EXPECT_EQ(m_Tarvek->items().m_pComputerIcon->getKind(), IconKind::Computer);
    EXPECT_EQ(picture(trash), m_Tarvek->themePath(L"trash.png"));
}

TEST_F(FileCommandsTest, TheDeleteGestureStartsWhiteAroundThePointer)
{
    m_Tarvek->setClientArea(0, 0, 1000, 500);
    m_Tarvek->setPosition(500, 250);
    // A reference to the scene's own pointer, so the assignment below puts the test's sprite into
    // the scene, where the gesture code finds it.
    tz2::PtrOf<tz2::Sprite>& question = m_Tarvek->scene().m_pDelete;
    question = tz2::makePtr<tz2::Sprite>();
    question->setVisible(false);
    GestureState& gestures = m_Tarvek->gestures();

    // Nothing marked: no gesture.
    m_Tarvek->desktopGestures().beginDeleteGesture();
    EXPECT_FALSE(gestures.m_bDeleteGestureActive);
    EXPECT_FALSE(question->isVisible());

    writeText(desk(L"a.txt"), "a");
    mark({makeIcon(desk(L"a.txt"))});
    m_Tarvek->setFileOperations(&m_Recording);
    // The second run starts from a square that the first one darkened and hid, so it shows that
    // each start sets colour, place and visibility anew.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the first gesture" : "after a gesture that darkened the square");
        m_Tarvek->setPosition(500, 250);
        m_Tarvek->desktopGestures().beginDeleteGesture();
        EXPECT_TRUE(gestures.m_bDeleteGestureActive);
        EXPECT_TRUE(question->isVisible());
        EXPECT_EQ(question->getColor(), tz2::ColorRGBAUChar(255, 255, 255, 255));
        // 0.1 of the width around the pointer, square on a 2:1 screen.
        const float x = m_Tarvek->getNormalizedX(), y = m_Tarvek->getNormalizedY();
        const tz2::RectFloat rect = question->getUVPosSize();
        // On 1000 by 500 pixels, 0.1 of the width is 100 pixels, and 100 pixels are 0.2 of the
        // height. Half of each on either side of the pointer gives 0.05 across and 0.1 down.
        EXPECT_NEAR(rect.left, x - 0.05f, 1e-6f);
        EXPECT_NEAR(rect.right, x + 0.05f, 1e-6f);
        EXPECT_NEAR(rect.top, y - 0.1f, 1e-6f);
        EXPECT_NEAR(rect.bottom, y + 0.1f, 1e-6f);
        EXPECT_EQ(gestures.m_DeleteGestureStart, tz2::Vector2Int(500, 250));

        // A second start while it runs changes nothing.
        m_Tarvek->setPosition(100, 100);
        m_Tarvek->desktopGestures().beginDeleteGesture();
        EXPECT_EQ(gestures.m_DeleteGestureStart, tz2::Vector2Int(500, 250));
        EXPECT_NEAR(question->getUVPosSize().left, x - 0.05f, 1e-6f);

        // A stroke towards the bin, 100 pixels up and left, darkens it;
        // the gesture is then given up.
        m_Tarvek->setPosition(440, 170);
        m_Tarvek->desktopGestures().trackDeleteGesture();
        EXPECT_LT(question->getColor().r, 255);
        // Without this the gesture would still count as running, and the start in the next run
        // would change nothing.
        m_Tarvek->desktopGestures().cancelDeleteGesture();
        EXPECT_FALSE(gestures.m_bDeleteGestureActive);
        EXPECT_FALSE(question->isVisible());
    }
    EXPECT_TRUE(tz2::fileExists(desk(L"a.txt"))) << "nothing was deleted";
}

TEST_F(FileCommandsTest, OpeningStartsEachItemOnceAndAFailureSaysSoOnce)
{
    writeText(desk(L"a.txt"), "a");
    writeText(desk(L"b.txt"), "b");
    writeText(desk(L"target.txt"), "t");
    ASSERT_EQ(m_Shell.createShortcut(desk(L"link.lnk"), desk(L"target.txt")), FileOutcome::Done);
    writeText(desk(L"broken.lnk"), "no shortcut");
    Icon* a = makeIcon(desk(L"a.txt"));
    Icon* b = makeIcon(desk(L"b.txt"));
    Icon* link = makeIcon(desk(L"link.lnk"));
    Icon* broken = makeIcon(desk(L"broken.lnk"));
    Icon* note = m_Tarvek->makeIcon(L"", IconKind::Text);
    RecordingFileOperations recording; // nothing starts
    m_Tarvek->setFileOperations(&recording);

    // The icon a is marked twice and the note has no file, so four entries come down to two
    // starts, in marked order.
    mark({a, note, b, a});
    m_Tarvek->files().openMarkedFiles(false);
    EXPECT_EQ(recording.calls(), (std::vector<std::wstring>{L"open " + desk(L"a.txt"), L"open " + desk(L"b.txt")}));
    EXPECT_EQ(takeMessage(), L"");
    recording = RecordingFileOperations();
    // Both starts are made to fail, yet one message is expected. The marks are still those set
    // above, as opening does not clear them.
    recording.failCall(0);
    recording.failCall(1);
    m_Tarvek->files().openMarkedFiles(false);
    EXPECT_EQ(takeMessage(), L"openfailed");

    // Open with: one start per item, a shortcut's target, none for an
    // unreadable shortcut, and one message.
    recording = RecordingFileOperations();
    mark({a, link, broken, note});
    m_Tarvek->files().openMarkedWith(L"C:/tools/viewer.exe", false);
    // The text file is passed by its own path and the shortcut by its target, which comes back
    // with "\". The unreadable shortcut causes no call at all, but it alone is the reason for the
    // message below.
    EXPECT_EQ(recording.calls(),
              (std::vector<std::wstring>{L"open C:/tools/viewer.exe with " + desk(L"a.txt"),
                                         L"open C:/tools/viewer.exe with " + backslashed(desk(L"target.txt"))}));
    EXPECT_EQ(takeMessage(), L"openfailed");

    // Properties: the first marked file or folder only.
    recording = RecordingFileOperations();
    mark({note, b, a});
    m_Tarvek->files().showFileProperties();
    EXPECT_EQ(recording.calls(), (std::vector<std::wstring>{L"properties " + desk(L"b.txt")}));
    // The recorder is kept from the check above, where the first properties call had index 0, so
    // index 1 is the coming one. A failed call is noted as well, which makes two; the note marked
    // afterwards adds none.
    recording.failCall(1);
    m_Tarvek->files().showFileProperties();
    EXPECT_EQ(takeMessage(), L"propertiesfailed") << "the properties, not the file";
    mark({note});
    m_Tarvek->files().showFileProperties();
    EXPECT_EQ(recording.calls().size(), 2u);
}

TEST_F(FileCommandsTest, TheQuestionsOfOpeningAndDeletingRunTheirCommands)
{
    std::vector<tz2::PtrOf<tz2::Sprite>> sprites;
    YesNoQuestion& question = m_Tarvek->gestures().m_YesNoQuestion;
    ASSERT_TRUE(question.attach([&](const wchar_t*) {
        // The question gets plain pointers while the vector owns the sprites. Growing the vector
        // moves only the owning pointers, so those handed out earlier stay good.
        sprites.emplace_back(new tz2::Sprite);
        return sprites.back().get();
    }));
    for (int action : {YesNoOpenMarked, YesNoReallyOpenMarked, YesNoOpenWithTarget, YesNoDeleteMarked})
        EXPECT_TRUE(question.isBound(action)) << action;

    writeText(desk(L"a.txt"), "a");
    writeText(desk(L"viewer.exe"), "MZ");
    Icon* a = makeIcon(desk(L"a.txt"));
    Icon* viewer = makeIcon(desk(L"viewer.exe"));
    RecordingFileOperations recording;
    recording.setRecycleBin(true);
    m_Tarvek->setFileOperations(&recording);

    // Open asks first; the yes opens.
    mark({a});
    // With true the command only puts the question and starts nothing until it is answered; the
    // opening test passes false and the items start at once.
    m_Tarvek->files().openMarkedFiles(true);
    EXPECT_TRUE(recording.calls().empty());
    ASSERT_TRUE(question.isShown());
    EXPECT_EQ(question.getAction(), YesNoReallyOpenMarked);
    EXPECT_EQ(question.getText(), L"reallyopenfiles");
    m_Tarvek->desktopGestures().answerYesNoQuestion(true);
    EXPECT_EQ(recording.calls(), std::vector<std::wstring>{L"open " + desk(L"a.txt")});
    m_Tarvek->desktopGestures().hideYesNoQuestion();

    // Files dropped on a program: the yes opens them with it.
    recording.clearCalls();
    // The program is handed over as an icon and is not marked itself. The marked a.txt, still
    // marked after being opened, is what gets opened with it.
    m_Tarvek->desktopGestures().askOpenMarkedWith(viewer, false);
    EXPECT_EQ(question.getAction(), YesNoOpenWithTarget);
    m_Tarvek->desktopGestures().answerYesNoQuestion(true);
    EXPECT_EQ(recording.calls(),
              std::vector<std::wstring>{L"open " + desk(L"viewer.exe") + L" with " + desk(L"a.txt")});
    m_Tarvek->desktopGestures().hideYesNoQuestion();

    // Delete: the yes sends the marked items to the bin.
    recording.clearCalls();
    // The question is shown directly with a placeholder text: the action given with it, not the
    // wording, decides which command the yes runs.
    m_Tarvek->desktopGestures().showYesNoQuestion(L"?", YesNoDeleteMarked);
    m_Tarvek->desktopGestures().answerYesNoQuestion(true);
    EXPECT_EQ(recording.calls(), std::vector<std::wstring>{L"delete items " + desk(L"a.txt")});
    EXPECT_EQ(iconOf(desk(L"a.txt")), nullptr);
    m_Tarvek->desktopGestures().hideYesNoQuestion();
}

} // namespace
