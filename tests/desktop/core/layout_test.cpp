// The desktop's layout history through Tarvek: saves, undo and redo with
// their replays over a real desktop folder, the flush before a step, the
// messages, damaged and missing files, a failed save, restarts, and a
// seeded model of renames, moves into subfolders and in from outside,
// saves, steps, restarts, external changes and injected failures after
// which files, icons and the current snapshot still match a plain model.
//
// The desktop's own listing is not part of this test: a small stand-in
// lists the folder at each start and after an external change (one icon
// per entry), as the folder watcher's resynchronisation would. Moves into
// and out of folders, which later parts of the desktop perform, are done
// here on disk with their record pairs pushed as those parts push them.
#include "desktop/items/Icon.h"
#include "desktop/items/LayoutCodec.h"
#include "desktop/items/LayoutStore.h"
#include "fund/io/file/File.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/graphic/Text.h"
#include "support/HeadlessTarvek.h"
#include "support/RecordingFileOperations.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;

// The layout messages read as their keys.
const std::string kLayoutTexts = "info\tundo\tundo\n"
                                 "info\tredo\tredo\n"
                                 "info\tnooptoundo\tnooptoundo\n"
                                 "info\tnoredoop\tnoredoop\n"
                                 "info\tundofailed\tundofailed\n"
                                 "info\tredofailed\tredofailed\n"
                                 "textcenter\tfilesadded\t added\n"
                                 "textcenter\tfilesdel\t gone\n";

// Removes everything inside the folder (not the folder).
void emptyFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"/" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            emptyFolder(path);
            RemoveDirectoryW(path.c_str());
        } else {
            DeleteFileW(path.c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// The names of the entries of a folder, sorted; folders too.
std::set<std::wstring> entriesOf(const std::wstring& folder)
{
    std::set<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.insert(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool isFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

class LayoutHistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folders = &tz2test::programFolders();
        m_Desktop = tz2test::desktopFolder();
        emptyFolder(m_Folders->user);
        emptyFolder(m_Desktop);
        m_Outside = tz2test::makeTempFolder(L"outside");
    }

    void TearDown() override { m_Tarvek.reset(); }

    std::wstring desk(const std::wstring& name) const { return m_Desktop + L"/" + name; }
    std::wstring outside(const std::wstring& name) const { return m_Outside + L"/" + name; }
    std::wstring layoutFile(const std::wstring& name) const { return m_Folders->user + name; }

    void makeFile(const std::wstring& path) { ASSERT_TRUE(tz2::writeFile(path, "x", 1)); }

    // A start of the desktop: the folder listed (each entry an icon, in a
    // row), the history's layout restored, the first snapshot saved.
    void start()
    {
        m_Tarvek = std::make_unique<HeadlessTarvek>();
        ASSERT_TRUE(m_Tarvek->setUp());
        ASSERT_TRUE(m_Tarvek->loadTexts(HeadlessTarvek::kIconTexts + kLayoutTexts));
        m_Tarvek->setFileOperations(&m_Recording);
        m_Tarvek->settings().m_iMaxHistoryEntry = m_iMaxEntries;
        m_Message = new tz2::Text;
        m_Tarvek->overlays().centredMessage().attach(m_Message.get(), nullptr, nullptr);
        int column = 0;
        for (const std::wstring& name : entriesOf(m_Desktop)) makeIcon(desk(name), float(column++));
        m_Tarvek->layout().restoreLayoutAtStartup();
        m_Tarvek->layout().saveSnapshot();
    }

    // As quit does: the pending changes saved, then the desktop goes.
    void restart()
    {
        m_Tarvek->layout().flushLayout();
        m_Tarvek->overlays().centredMessage().attach(nullptr, nullptr, nullptr);
        m_Tarvek.reset();
        start();
    }

    Icon* makeIcon(const std::wstring& path, float column)
    {
        Icon* icon = m_Tarvek->makeIcon(path, isFolder(path) ? IconKind::Folder : IconKind::File);
        icon->setSize(0.05f);
        icon->setCurrentSize(0.05f);
        icon->jumpToPosition(tz2::Vector2Float(column * 0.1f, 0.5f));
        return icon;
    }

    Icon* iconOf(const std::wstring& path) const
    {
        for (const tz2::PtrOf<Icon>& icon : m_Tarvek->items().m_Icons)
            if (icon->isFileSystemItem() && icon->getFile().getFullPath() == path) return icon.get();
        return nullptr;
    }

    // The icon goes as the desktop lets an icon go.
    void dropIcon(Icon* icon)
    {
        tz2::PtrOf<Icon> keep(icon);
        m_Tarvek->icons().forgetIcon(icon, true);
        icon->setRemoved(true);
        m_Tarvek->items().m_RemovedIcons.push_back(keep);
    }

    bool rename(const std::wstring& name, const std::wstring& newName)
    {
        Icon* icon = iconOf(desk(name));
        EXPECT_NE(icon, nullptr) << "no icon of " << tz2::toNarrow(name);
        if (!icon || !icon->rename(newName)) return false;
        m_Tarvek->layout().markLayoutChanged();
        return true;
    }

    // A move into a folder of the desktop, as the desktop's drop on a
    // folder does it: the file moves, the pair is pushed, the icon goes.
    void moveIntoFolder(const std::wstring& name, const std::wstring& folder)
    {
        const std::wstring from = desk(name), to = desk(folder + L"/" + name);
        ASSERT_TRUE(m_Disk.moveItem(from, to));
        ASSERT_TRUE(m_Tarvek->layout().state().m_Ops.pushMove(from, to));
        dropIcon(iconOf(from));
        m_Tarvek->layout().markLayoutChanged();
    }

    // A file brought onto the desktop from outside, as a drop does it.
    void moveInFromOutside(const std::wstring& name)
    {
        const std::wstring from = outside(name), to = desk(name);
        ASSERT_TRUE(m_Disk.moveItem(from, to));
        ASSERT_TRUE(m_Tarvek->layout().state().m_Ops.pushMove(from, to));
        makeIcon(to, 9.0f);
        m_Tarvek->layout().markLayoutChanged();
    }

    // What the folder watcher's resynchronisation does after a change by
    // another program: icons of vanished entries go, new entries get one.
    void resync()
    {
        std::vector<Icon*> vanished;
        for (const tz2::PtrOf<Icon>& icon : m_Tarvek->items().m_Icons)
            if (icon->isFileSystemItem() && !tz2::pathExists(icon->getFile().getFullPath()))
                vanished.push_back(icon.get());
        for (Icon* icon : vanished) dropIcon(icon);
        for (const std::wstring& name : entriesOf(m_Desktop))
            if (!iconOf(desk(name))) makeIcon(desk(name), 8.0f);
    }

    // The message shown since the last call ("" for none); the next one can
    // show afterwards.
    std::wstring takeMessage()
    {
        CentredMessage& message = m_Tarvek->overlays().centredMessage();
        if (!message.isShown()) return L"";
        const std::wstring text = m_Message->getText();
        message.hide();
        Sleep(DWORD(CentredMessage::FadeMilliseconds) + 20);
        message.update();
        return text;
    }

    // The file-system icons' names, which must be one per entry.
    std::set<std::wstring> iconNames() const
    {
        std::set<std::wstring> names;
        for (const tz2::PtrOf<Icon>& icon : m_Tarvek->items().m_Icons) {
            if (!icon->isFileSystemItem()) continue;
            const std::wstring& path = icon->getFile().getFullPath();
            EXPECT_EQ(path.substr(0, m_Desktop.size() + 1), m_Desktop + L"/");
            EXPECT_TRUE(names.insert(path.substr(m_Desktop.size() + 1)).second)
                << "two icons of " << tz2::toNarrow(path);
        }
        return names;
    }

    void expectDesktop(const std::set<std::wstring>& entries)
    {
        EXPECT_EQ(entriesOf(m_Desktop), entries);
        EXPECT_EQ(iconNames(), entries) << "one icon per entry, none without";
    }

    LayoutHistory historyOnDisk() const
    {
        LayoutHistory history;
        LayoutParseError error;
        std::wstring folder = m_Folders->user;
        folder.pop_back();
        EXPECT_EQ(LayoutStore(folder).readHistory(history, error), LayoutFileRead::Read);
        return history;
    }

    const tz2test::ProgramFolders* m_Folders = nullptr;
    std::wstring m_Desktop;        // "root"
    std::string m_MoveDesktopAway; // an operation file whose record moves "root" itself away
    std::wstring m_Outside;
    int m_iMaxEntries = 50;
    tz2test::ComScope m_Com;
    DiskFileOperations m_Disk;
    tz2test::RecordingFileOperations m_Recording{&m_Disk};
    std::unique_ptr<HeadlessTarvek> m_Tarvek;
    tz2::PtrOf<tz2::Text> m_Message;
};

TEST_F(LayoutHistoryTest, TwoDependentOperationsInOneStepAreUndoneLastFirstAndRedoneInOrder)
{
    makeFile(desk(L"a.txt"));
    ASSERT_TRUE(tz2::createDirectory(desk(L"F"), false));
    start();
    moveIntoFolder(L"a.txt", L"F");
    ASSERT_TRUE(rename(L"F", L"G"));
    expectDesktop({L"G"});
    EXPECT_TRUE(tz2::fileExists(desk(L"G/a.txt")));

    m_Tarvek->layout().undoLayout(); // within 600 ms: the step is saved first
    EXPECT_EQ(takeMessage(), L"undo");
    expectDesktop({L"F", L"a.txt"});
    EXPECT_TRUE(m_Tarvek->layout().state().m_Ops.isEmpty()) << "a replay records nothing anew";
    EXPECT_FALSE(m_Tarvek->layout().state().m_bLayoutChanged) << "applying is no change";

    m_Tarvek->layout().redoLayout();
    EXPECT_EQ(takeMessage(), L"redo");
    expectDesktop({L"G"});
    EXPECT_TRUE(tz2::fileExists(desk(L"G/a.txt")));
}

TEST_F(LayoutHistoryTest, RenameUndoChangeUndo)
{
    makeFile(desk(L"a.txt"));
    start();
    ASSERT_TRUE(rename(L"a.txt", L"b"));
    iconOf(desk(L"b.txt"))->setPosition(tz2::Vector2Float(3.0f, 3.0f));
    m_Tarvek->layout().saveSnapshot(); // after 600 ms
    m_Tarvek->layout().undoLayout();
    EXPECT_EQ(takeMessage(), L"undo");
    expectDesktop({L"a.txt"});
    EXPECT_EQ(iconOf(desk(L"a.txt"))->getPosition(), tz2::Vector2Float(0.0f, 0.5f)) << "back in its place";

    ASSERT_TRUE(rename(L"a.txt", L"c"));
    m_Tarvek->layout().undoLayout();
    EXPECT_EQ(takeMessage(), L"undo");
    expectDesktop({L"a.txt"});
    m_Tarvek->layout().redoLayout();
    EXPECT_EQ(takeMessage(), L"redo");
    expectDesktop({L"c.txt"});
    m_Tarvek->layout().redoLayout();
    EXPECT_EQ(takeMessage(), L"noredoop") << "the first change's branch is gone";
    EXPECT_EQ(historyOnDisk().names.size(), 2u);
}

TEST_F(LayoutHistoryTest, UndoResyncRedo)
{
    makeFile(desk(L"a.txt"));
    start();
    ASSERT_TRUE(rename(L"a.txt", L"b"));
    m_Tarvek->layout().undoLayout();
    EXPECT_EQ(takeMessage(), L"undo");
    const std::wstring current = m_Tarvek->layout().state().m_CurrentSnapshotName;

    // Another program takes the file away; the watcher's resync follows.
    ASSERT_TRUE(m_Disk.moveItem(desk(L"a.txt"), desk(L"x.txt")));
    resync();
    expectDesktop({L"x.txt"});
    // Forgetting the vanished icon is a layout change: redo saves it first,
    // as a step of its own, and the undone branch is gone.
    EXPECT_TRUE(m_Tarvek->layout().state().m_bLayoutChanged);
    m_Recording.clearCalls();
    m_Tarvek->layout().redoLayout();
    EXPECT_EQ(takeMessage(), L"noredoop");
    EXPECT_TRUE(m_Recording.calls().empty()) << "nothing is replayed";
    expectDesktop({L"x.txt"});
    EXPECT_NE(m_Tarvek->layout().state().m_CurrentSnapshotName, current) << "the resync's step is current";
    EXPECT_EQ(historyOnDisk().current, m_Tarvek->layout().state().m_CurrentSnapshotName);
}

TEST_F(LayoutHistoryTest, RecordsLeftByAReloadGetAStepOfTheirOwn)
{
    makeFile(desk(L"a.txt"));
    ASSERT_TRUE(tz2::createDirectory(desk(L"F"), false));
    start();
    moveIntoFolder(L"a.txt", L"F");
    m_Tarvek->layout().reloadCurrentSnapshot();
    EXPECT_TRUE(m_Tarvek->layout().state().m_bLayoutChanged) << "the records still wait for their save";
    expectDesktop({L"F"});
    m_Tarvek->layout().undoLayout();
    EXPECT_EQ(takeMessage(), L"undo");
    expectDesktop({L"F", L"a.txt"});
}

TEST_F(LayoutHistoryTest, NothingToStepMissingAndDamagedFiles)
{
    makeFile(desk(L"a.txt"));
    m_Tarvek = std::make_unique<HeadlessTarvek>();
    ASSERT_TRUE(m_Tarvek->setUp());
    ASSERT_TRUE(m_Tarvek->loadTexts(HeadlessTarvek::kIconTexts + kLayoutTexts));
    m_Message = new tz2::Text;
    m_Tarvek->overlays().centredMessage().attach(m_Message.get(), nullptr, nullptr);
    m_Tarvek->layout().undoLayout();
    EXPECT_EQ(takeMessage(), L"") << "no history: undo says nothing";
    m_Tarvek->layout().redoLayout();
    EXPECT_EQ(takeMessage(), L"noredoop");
    m_Tarvek.reset();

    start();
    m_Tarvek->layout().undoLayout();
    EXPECT_EQ(takeMessage(), L"nooptoundo");
    ASSERT_TRUE(rename(L"a.txt", L"b"));
    m_Tarvek->layout().saveSnapshot();
    const LayoutHistory history = historyOnDisk();
    const std::string away = tz2::toNarrow(tz2test::makeTempFolder(L"away") + L"/desktop");
    m_MoveDesktopAway = "1|1|" + away + "|" + tz2::toNarrow(m_Desktop) + "/. .|";

    struct Case {
        const char* name;
        std::wstring file;
        const char* bytes; // null: the file is deleted
        const wchar_t* message;
        std::set<std::wstring> after;
    } cases[] = {
        {"a damaged operation file", backOperationsFileName(history.names[0]), "3|", L"undofailed", {L"b.txt"}},
        {"a damaged snapshot", history.names[0], "1|2|", L"undofailed", {L"b.txt"}},
        // A record that, as the platform reads it, moves the desktop folder
        // itself away: refused whole, nothing moves.
        {"the desktop folder moved away",
         backOperationsFileName(history.names[0]),
         m_MoveDesktopAway.c_str(),
         L"undofailed",
         {L"b.txt"}},
        // No records saved for the step: the snapshot alone; the file stays
        // and keeps its icon.
        {"no operation file", backOperationsFileName(history.names[0]), nullptr, L"undo", {L"b.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = tz2test::readFileBytes(layoutFile(c.file));
        if (c.bytes)
            ASSERT_TRUE(tz2::writeFile(layoutFile(c.file), c.bytes, std::strlen(c.bytes)));
        else
            ASSERT_TRUE(tz2::deleteFile(layoutFile(c.file)));
        m_Tarvek->layout().undoLayout();
        EXPECT_EQ(takeMessage(), c.message);
        expectDesktop(c.after);
        if (std::wstring(c.message) == L"undofailed") {
            EXPECT_TRUE(historyOnDisk() == history) << "no step";
        }
        ASSERT_TRUE(tz2::writeFile(layoutFile(c.file), saved.data(), saved.size()));
    }

    // A damaged history is set aside and counts as missing; the snapshots
    // it named are left as they are, for a look: the save takes a new name.
    std::vector<std::string> kept;
    for (const std::wstring& name : history.names) kept.push_back(tz2test::readFileBytes(layoutFile(name)));
    ASSERT_TRUE(tz2::writeFile(layoutFile(kLayoutHistoryFileName), "icons0.orv x ", 13));
    m_Tarvek->layout().saveSnapshot();
    EXPECT_TRUE(tz2::fileExists(layoutFile(std::wstring(kLayoutHistoryFileName) + L".damaged")));
    const LayoutHistory fresh = historyOnDisk();
    ASSERT_EQ(fresh.names.size(), 1u);
    for (size_t i = 0; i < history.names.size(); ++i) {
        EXPECT_NE(fresh.current, history.names[i]);
        EXPECT_EQ(tz2test::readFileBytes(layoutFile(history.names[i])), kept[i]) << "not overwritten";
    }
}

TEST_F(LayoutHistoryTest, AFailedSaveKeepsTheRecordsAndRefusesTheStep)
{
    makeFile(desk(L"a.txt"));
    start();
    ASSERT_TRUE(rename(L"a.txt", L"b"));
    // Another program holds the history open without sharing it.
    HANDLE held = CreateFileW(layoutFile(kLayoutHistoryFileName).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    m_Tarvek->layout().undoLayout();
    CloseHandle(held);
    EXPECT_EQ(takeMessage(), L"undofailed");
    EXPECT_FALSE(m_Tarvek->layout().state().m_Ops.isEmpty()) << "the records wait";
    expectDesktop({L"b.txt"});

    m_Tarvek->layout().undoLayout();
    EXPECT_EQ(takeMessage(), L"undo");
    expectDesktop({L"a.txt"});
}

// A save that failed while another program held the history leaves the
// desktop ahead of the disk: the flush at quit writes it even with no
// change after the failure.
TEST_F(LayoutHistoryTest, AChangeWhoseSaveFailedIsWrittenByTheFlushAtQuit)
{
    makeFile(desk(L"b.txt"));
    start();
    iconOf(desk(L"b.txt"))->setPosition(tz2::Vector2Float(7.0f, 8.0f));
    m_Tarvek->layout().markLayoutChanged();
    HANDLE held = CreateFileW(layoutFile(kLayoutHistoryFileName).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    m_Tarvek->layout().saveSnapshot();
    CloseHandle(held);
    restart();
    Icon* b = iconOf(desk(L"b.txt"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPosition(), tz2::Vector2Float(7.0f, 8.0f)) << "the place whose save failed";
}

TEST_F(LayoutHistoryTest, TheLayoutAndUndoSurviveARestart)
{
    makeFile(desk(L"a.txt"));
    makeFile(desk(L"b.txt"));
    start();
    ASSERT_TRUE(rename(L"a.txt", L"c"));
    iconOf(desk(L"b.txt"))->setPosition(tz2::Vector2Float(7.0f, 8.0f));
    iconOf(desk(L"b.txt"))->setSize(0.2f);
    restart();
    Icon* b = iconOf(desk(L"b.txt"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPosition(), tz2::Vector2Float(7.0f, 8.0f)) << "the place of the last run";
    EXPECT_EQ(b->getTargetSize(), 0.2f);
    EXPECT_EQ(b->getCurrentPosition(), tz2::Vector2Float(7.0f, 8.0f)) << "no glide at start-up";
    expectDesktop({L"b.txt", L"c.txt"});

    m_Tarvek->layout().undoLayout(); // to the snapshot the restart restored
    EXPECT_EQ(takeMessage(), L"undo");
    expectDesktop({L"b.txt", L"c.txt"});
    m_Tarvek->layout().undoLayout(); // and over the rename of the last run
    EXPECT_EQ(takeMessage(), L"undo");
    expectDesktop({L"a.txt", L"b.txt"});
}

// ---- The seeded model -----------------------------------------------------------------

// The plain model: files as relative paths ("D/x" on the desktop, "O/x"
// outside), the history as entries with the moves that led to them, and
// the moves that wait for the next save.
struct ModelMove {
    std::wstring from, to;
};

struct ModelEntry {
    std::wstring name;
    std::vector<ModelMove> moves; // from the entry before; empty when none were saved
};

struct Model {
    std::set<std::wstring> files;
    std::vector<ModelEntry> entries;
    size_t current = 0;
    std::wstring currentName = L"notset";
    std::vector<ModelMove> pending;
    bool changed = false;
    int maxEntries = 4;

    static std::wstring parentOf(const std::wstring& path) { return path.substr(0, path.rfind(L'/')); }
    bool has(const std::wstring& path) const { return files.count(path) > 0; }
    bool isTop(const std::wstring& path) const { return path.size() > 2 && path.find(L'/', 2) == std::wstring::npos; }

    bool canMove(const ModelMove& move) const
    {
        const std::wstring parent = parentOf(move.to);
        return has(move.from) && !has(move.to) && (parent == L"D" || parent == L"O" || has(parent));
    }
    void doMove(const ModelMove& move)
    {
        std::set<std::wstring> moved;
        for (const std::wstring& file : files) {
            if (file == move.from)
                moved.insert(move.to);
            else if (file.compare(0, move.from.size() + 1, move.from + L"/") == 0)
                moved.insert(move.to + file.substr(move.from.size()));
            else
                moved.insert(file);
        }
        files = moved;
    }
    // All or nothing, as the replay is.
    bool replay(const std::vector<ModelMove>& moves)
    {
        const std::set<std::wstring> before = files;
        for (const ModelMove& move : moves) {
            if (!canMove(move)) {
                files = before;
                return false;
            }
            doMove(move);
        }
        return true;
    }

    void save()
    {
        entries.erase(entries.begin() + std::min(entries.size(), current + 1), entries.end());
        while (int(entries.size()) > maxEntries) entries.erase(entries.begin());
        const bool follows = !entries.empty() && entries.back().name == currentName;
        std::wstring name;
        for (int n = 0;; ++n) {
            name = L"icons" + std::to_wstring(n) + L".orv";
            if (std::none_of(entries.begin(), entries.end(), [&](const ModelEntry& e) { return e.name == name; }))
                break;
        }
        entries.push_back(ModelEntry{name, follows ? pending : std::vector<ModelMove>()});
        current = entries.size() - 1;
        currentName = name;
        pending.clear();
        changed = false;
    }
    void flush()
    {
        if (changed || !pending.empty()) save();
    }
    // What undo (back) or redo does; false when it fails.
    bool step(bool back, bool& moved)
    {
        flush();
        moved = false;
        if (back ? current == 0 : current + 1 >= entries.size()) return true;
        std::vector<ModelMove> moves;
        if (back) {
            for (auto it = entries[current].moves.rbegin(); it != entries[current].moves.rend(); ++it)
                moves.push_back(ModelMove{it->to, it->from});
        } else {
            moves = entries[current + 1].moves;
        }
        if (!replay(moves)) return false;
        current = back ? current - 1 : current + 1;
        currentName = entries[current].name;
        moved = true;
        return true;
    }
    size_t movesOfStep(bool back) const
    {
        if (back) return current == 0 ? 0 : entries[current].moves.size();
        return current + 1 >= entries.size() ? 0 : entries[current + 1].moves.size();
    }
    std::set<std::wstring> desktop() const
    {
        std::set<std::wstring> names;
        for (const std::wstring& file : files)
            if (file.compare(0, 2, L"D/") == 0 && isTop(file)) names.insert(file.substr(2));
        return names;
    }
};

TEST_F(LayoutHistoryTest, SeededModelKeepsFilesIconsAndTheCurrentSnapshotInAgreement)
{
    const unsigned seeds[] = {7u, 23u, 1999u, std::random_device{}()};
    const wchar_t* pool[] = {L"a.txt", L"b.txt", L"c.doc", L"Отчёт.txt", L"報告", L"e f.txt", L"g", L"h.png"};
    m_iMaxEntries = 4;
    for (unsigned seed : seeds) {
        std::printf("layout model seed %u\n", seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        auto pick = [&](size_t count) { return size_t(random() % count); };

        m_Tarvek.reset();
        emptyFolder(m_Folders->user);
        emptyFolder(m_Desktop);
        emptyFolder(m_Outside);
        Model model;
        model.maxEntries = m_iMaxEntries;
        for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.doc"}) {
            makeFile(desk(name));
            model.files.insert(std::wstring(L"D/") + name);
        }
        for (const wchar_t* name : {L"dir1", L"dir2"}) {
            ASSERT_TRUE(tz2::createDirectory(desk(name), false));
            model.files.insert(std::wstring(L"D/") + name);
        }
        int outsideCount = 0;
        auto addOutside = [&] {
            const std::wstring name = L"in" + std::to_wstring(outsideCount++) + L".txt";
            makeFile(outside(name));
            model.files.insert(L"O/" + name);
        };
        addOutside();
        addOutside();
        start();
        model.save();

        auto topFiles = [&](bool foldersToo) {
            std::vector<std::wstring> names;
            for (const std::wstring& name : model.desktop())
                if (foldersToo || !isFolder(desk(name))) names.push_back(name);
            return names;
        };
        auto topFolders = [&] {
            std::vector<std::wstring> names;
            for (const std::wstring& name : model.desktop())
                if (isFolder(desk(name))) names.push_back(name);
            return names;
        };

        std::map<std::string, int> tally;
        for (int stepNumber = 0; stepNumber < 200; ++stepNumber) {
            SCOPED_TRACE(testing::Message() << "step " << stepNumber);
            const size_t action = pick(12);
            std::string what;
            if (action <= 2) { // rename, now and then refused or failing
                const std::vector<std::wstring> names = topFiles(true);
                if (names.empty()) continue;
                const std::wstring name = names[pick(names.size())];
                const std::wstring wanted = pool[pick(8)];
                Icon* icon = iconOf(desk(name));
                ASSERT_NE(icon, nullptr);
                // The name after the rename: extensions are hidden, so the
                // item keeps its own.
                const std::wstring extension = icon->getExtension();
                const std::wstring target = extension.empty() ? wanted : wanted + L"." + extension;
                const bool fail = target != name && pick(6) == 0;
                if (fail) m_Recording.failCall(m_Recording.calls().size());
                const bool free = !model.has(L"D/" + target) || target == name;
                const bool renamed = rename(name, wanted);
                what = "rename";
                EXPECT_EQ(renamed, !fail && free) << tz2::toNarrow(name) << " to " << tz2::toNarrow(target);
                if (renamed && target != name) {
                    model.pending.push_back(ModelMove{L"D/" + name, L"D/" + target});
                    model.doMove(model.pending.back());
                    model.changed = true;
                } else if (renamed) {
                    model.changed = true;
                }
            } else if (action == 3) { // into a subfolder
                const std::vector<std::wstring> names = topFiles(false);
                const std::vector<std::wstring> folders = topFolders();
                if (names.empty() || folders.empty()) continue;
                const std::wstring name = names[pick(names.size())];
                const std::wstring folder = folders[pick(folders.size())];
                if (model.has(L"D/" + folder + L"/" + name)) continue;
                moveIntoFolder(name, folder);
                model.pending.push_back(ModelMove{L"D/" + name, L"D/" + folder + L"/" + name});
                model.doMove(model.pending.back());
                model.changed = true;
                what = "into a folder";
                if (pick(2) == 0) {
                    m_Tarvek->layout().reloadCurrentSnapshot();
                    what += ", reload";
                }
            } else if (action == 4) { // in from outside
                std::vector<std::wstring> names;
                for (const std::wstring& file : model.files)
                    if (file.compare(0, 2, L"O/") == 0 && !model.has(L"D/" + file.substr(2)))
                        names.push_back(file.substr(2));
                if (names.empty()) {
                    addOutside();
                    continue;
                }
                const std::wstring name = names[pick(names.size())];
                moveInFromOutside(name);
                model.pending.push_back(ModelMove{L"O/" + name, L"D/" + name});
                model.doMove(model.pending.back());
                model.changed = true;
                what = "in from outside";
            } else if (action == 5) { // the per-frame save, 600 ms after a change
                if (m_Tarvek->layout().state().m_bLayoutChanged) {
                    m_Tarvek->layout().saveSnapshot();
                    model.save();
                }
                what = "save";
            } else if (action <= 9) { // undo or redo, now and then with a failing step
                const bool back = action <= 7;
                Model flushed = model;
                flushed.flush();
                const size_t moves = flushed.movesOfStep(back);
                // A step is failed only where it would succeed, so that the
                // failure falls on one of its moves.
                Model probe = flushed;
                bool probeMoved = false;
                const bool fail = moves > 0 && probe.step(back, probeMoved) && pick(5) == 0;
                if (fail) m_Recording.failCall(m_Recording.calls().size() + pick(moves));
                bool moved = false;
                const bool modelOk = model.step(back, moved) && !fail;
                if (fail) model = flushed; // the roll-back: as after the flush
                if (back)
                    m_Tarvek->layout().undoLayout();
                else
                    m_Tarvek->layout().redoLayout();
                what = back ? "undo" : "redo";
                if (!modelOk)
                    what += fail ? " failed by the seam" : " failed by the files";
                else if (moves > 0 && moved)
                    what += " with moves";
            } else if (action == 10) { // a restart
                model.flush();
                restart();
                model.save();
                what = "restart";
            } else { // another program takes an entry away; the resync follows
                const std::vector<std::wstring> names = topFiles(false);
                if (names.empty()) continue;
                const std::wstring name = names[pick(names.size())];
                ASSERT_TRUE(tz2::deleteFile(desk(name)));
                model.files.erase(L"D/" + name);
                resync();
                model.changed = true; // forgetting its icon is a layout change
                what = "removed meanwhile";
            }

            SCOPED_TRACE(what);
            ++tally[what];
            std::set<std::wstring> outsideFiles;
            for (const std::wstring& file : model.files)
                if (file.compare(0, 2, L"O/") == 0) outsideFiles.insert(file.substr(2));
            EXPECT_EQ(entriesOf(m_Outside), outsideFiles);
            for (const std::wstring& folder : topFolders()) {
                std::set<std::wstring> inside;
                const std::wstring prefix = L"D/" + folder + L"/";
                for (const std::wstring& file : model.files)
                    if (file.compare(0, prefix.size(), prefix) == 0) inside.insert(file.substr(prefix.size()));
                EXPECT_EQ(entriesOf(desk(folder)), inside) << tz2::toNarrow(folder);
            }
            expectDesktop(model.desktop());
            EXPECT_EQ(m_Tarvek->layout().state().m_CurrentSnapshotName, model.currentName);
            const LayoutHistory history = historyOnDisk();
            EXPECT_EQ(history.current, model.currentName);
            std::vector<std::wstring> names;
            for (const ModelEntry& entry : model.entries) names.push_back(entry.name);
            EXPECT_EQ(history.names, names);
            if (HasFailure()) return;
        }
        for (const auto& [name, count] : tally) std::printf("  %s: %d\n", name.c_str(), count);
    }
}

} // namespace
