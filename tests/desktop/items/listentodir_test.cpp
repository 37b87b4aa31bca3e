// The desktop-folder watcher on a folder of the test's own: which changes
// raise the flag, how changes collapse into one poll and one wake-up, and
// stopping it with nothing happening in the folder.
#include "desktop/items/ListenToDir.h"

#include "app/DirectoryManager.h"
#include "fund/io/file/File.h"
#include "support/TarvekFixture.h"
#include "support/TestSupport.h"
#include "support/WakeWindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

namespace {

using namespace tz2test;

// Long enough for the notifications of one change to have arrived.
constexpr DWORD kSettleMs = 150;
constexpr DWORD kDeadlineMs = 5000;

bool makeFile(const std::wstring& path, const std::string& bytes = "x")
{
    return tz2::writeFile(path, bytes.data(), bytes.size());
}

// Touches the folder (a probe file made and deleted) until `seen` reports a
// change: the watcher has set up its notifications then. False when it never
// does within the deadline.
bool probeUntilSeen(const std::wstring& folder, const std::function<bool()>& seen)
{
    const ULONGLONG deadline = GetTickCount64() + kDeadlineMs;
    for (int i = 0; GetTickCount64() < deadline; ++i) {
        const std::wstring probe = folder + L"/probe" + std::to_wstring(i) + L".txt";
        if (!makeFile(probe) || !DeleteFileW(probe.c_str())) return false;
        if (seen()) return true;
    }
    return false;
}

// A watcher started on a fresh folder, waking the test's window.
class WatcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Log = initTestLogger();
        m_Folder = makeTempFolder(L"watched");
        ASSERT_TRUE(makeFile(m_Folder + L"/existing.txt"));
        ASSERT_TRUE(CreateDirectoryW((m_Folder + L"/sub").c_str(), nullptr));
    }

    void start()
    {
        m_Watcher.setPath(m_Folder);
        m_Watcher.setWake(m_Window.wake());
        ASSERT_TRUE(m_Watcher.start());
        ASSERT_TRUE(probeUntilSeen(m_Folder, [&] { return m_Window.waitForWake(200); }));
        Sleep(kSettleMs);
        m_Watcher.takeChanged();
        m_Window.takeWakes();
    }

    std::wstring path(const wchar_t* name) const { return m_Folder + L"/" + name; }

    std::wstring m_Log;
    std::wstring m_Folder;
    WakeWindow m_Window;
    ListenToDir m_Watcher;
};

TEST_F(WatcherTest, CreatingRenamingAndDeletingGiveOneTruePollThenFalse)
{
    start();
    const struct {
        const char* name;
        std::function<bool()> change;
    } cases[] = {
        {"create a file", [&] { return makeFile(path(L"new.txt")); }},
        {"rename a file", [&] { return MoveFileW(path(L"new.txt").c_str(), path(L"renamed.txt").c_str()) != 0; }},
        {"delete a file", [&] { return DeleteFileW(path(L"renamed.txt").c_str()) != 0; }},
        {"create a folder", [&] { return CreateDirectoryW(path(L"folder").c_str(), nullptr) != 0; }},
        {"rename a folder", [&] { return MoveFileW(path(L"folder").c_str(), path(L"folder.b").c_str()) != 0; }},
        {"delete a folder", [&] { return RemoveDirectoryW(path(L"folder.b").c_str()) != 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.change());
        EXPECT_TRUE(m_Window.waitForWake(kDeadlineMs)) << "the idle pump is woken";
        Sleep(kSettleMs);
        EXPECT_TRUE(m_Watcher.takeChanged());
        Sleep(kSettleMs);
        EXPECT_FALSE(m_Watcher.takeChanged()) << "the poll cleared it";
        EXPECT_EQ(m_Window.takeWakes(), 0);
    }
}

TEST_F(WatcherTest, WritesAttributesAndSubfoldersRaiseNothing)
{
    start();
    const struct {
        const char* name;
        std::function<bool()> change;
    } cases[] = {
        {"write into a file", [&] { return tz2::appendToFile(path(L"existing.txt"), "more", 4); }},
        {"attributes of a file",
         [&] { return SetFileAttributesW(path(L"existing.txt").c_str(), FILE_ATTRIBUTE_READONLY) != 0; }},
        {"a file in a subfolder", [&] { return makeFile(path(L"sub/inner.txt")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.change());
        EXPECT_FALSE(m_Window.waitForWake(3 * kSettleMs));
        EXPECT_FALSE(m_Watcher.takeChanged());
    }
    SetFileAttributesW(path(L"existing.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WatcherTest, TenChangesBeforeAPollGiveOneTrueAndOneWake)
{
    start();
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(makeFile(path((L"burst" + std::to_wstring(i) + L".txt").c_str())));
    ASSERT_TRUE(m_Window.waitForWake(kDeadlineMs));
    Sleep(3 * kSettleMs);
    EXPECT_EQ(m_Window.takeWakes(), 0) << "one wake-up while the change waits";
    EXPECT_TRUE(m_Watcher.takeChanged());
    EXPECT_FALSE(m_Watcher.takeChanged());
}

TEST_F(WatcherTest, StopEndsItWithNothingHappeningInTheFolder)
{
    start();
    EXPECT_TRUE(m_Watcher.isRunning());
    m_Watcher.requestStop();
    EXPECT_TRUE(m_Watcher.join(2000));
    EXPECT_FALSE(m_Watcher.takeChanged());

    // Started again, and stopped before its thread got going.
    ASSERT_TRUE(m_Watcher.start());
    m_Watcher.requestStop();
    EXPECT_TRUE(m_Watcher.join(2000));

    // And once more: a stop from before does not end the new run.
    ASSERT_TRUE(m_Watcher.start());
    EXPECT_TRUE(probeUntilSeen(m_Folder, [&] { return m_Window.waitForWake(200); }));
    EXPECT_TRUE(m_Watcher.isRunning());
    m_Watcher.requestStop();
    EXPECT_TRUE(m_Watcher.join(2000));
}

// Set up before the thread runs: a change made between the set-up and the
// thread's first turn (the desktop lists its folder meanwhile) is reported.
TEST_F(WatcherTest, AChangeBetweenWatchAndTheThreadsFirstTurnIsReported)
{
    m_Watcher.setPath(m_Folder);
    m_Watcher.setWake(m_Window.wake());
    ASSERT_TRUE(m_Watcher.watch());
    EXPECT_TRUE(m_Watcher.isWatching());
    ASSERT_TRUE(makeFile(path(L"early.txt")));
    // The change is long made when the thread first runs.
    Sleep(kSettleMs);
    ASSERT_TRUE(m_Watcher.start());
    EXPECT_TRUE(m_Window.waitForWake(kDeadlineMs)) << "the idle pump is woken";
    EXPECT_TRUE(m_Watcher.takeChanged());
    m_Watcher.requestStop();
    EXPECT_TRUE(m_Watcher.join(2000));
}

TEST_F(WatcherTest, AFolderThatCannotBeWatchedEndsTheThreadAndIsLogged)
{
    for (const std::wstring& unwatchable : {m_Folder + L"/missing", path(L"existing.txt")}) {
        SCOPED_TRACE(std::string(unwatchable.begin(), unwatchable.end()));
        ListenToDir watcher;
        watcher.setPath(unwatchable);
        ASSERT_TRUE(watcher.start());
        EXPECT_TRUE(watcher.waitUntilFinished(2000)) << "ends by itself";
        EXPECT_FALSE(watcher.takeChanged());
    }
    EXPECT_NE(readFileBytes(m_Log).find("Folder watcher: cannot watch"), std::string::npos);
}

// The application's watcher runs on "root" and its poll takes the change;
// the application's stop ends it with nothing happening in the folder.
TEST_F(WatcherTest, TheApplicationWatchesRootAndItsPollTakesTheChange)
{
    programFolders();
    TestTarvek app;
    ListenToDir* watcher = app.workers().m_ListenToDir;
    ASSERT_NE(watcher, nullptr);
    EXPECT_FALSE(app.workers().startFolderWatcher(WorkerWake(app.getHelperHwnd()))) << "no \"root\" registered yet";
    EXPECT_NE(readFileBytes(m_Log).find("no folder is registered as \"root\""), std::string::npos);

    ASSERT_TRUE(tz2::getDirectoryManager().addDirectory("root", m_Folder));
    ASSERT_TRUE(app.workers().startFolderWatcher(WorkerWake(app.getHelperHwnd())));
    EXPECT_EQ(watcher->getPath(), m_Folder);
    ASSERT_TRUE(probeUntilSeen(m_Folder, [&] {
        Sleep(200);
        return watcher->takeChanged();
    }));

    ASSERT_TRUE(makeFile(path(L"second.txt")));
    Sleep(3 * kSettleMs);
    if (app.workers().takeFolderChanged()) app.icons().syncDesktopFolder();
    EXPECT_FALSE(watcher->takeChanged()) << "the poll took it";

    EXPECT_TRUE(app.workers().stopAll());
    EXPECT_FALSE(watcher->isRunning());
}

// The start-up watches "root" before it lists it and starts the thread
// after: a file made in between is a change the first poll takes.
TEST_F(WatcherTest, TheApplicationsThreadKeepsAChangeMadeAfterTheFolderWasWatched)
{
    programFolders();
    TestTarvek app;
    ListenToDir* watcher = app.workers().m_ListenToDir;
    ASSERT_NE(watcher, nullptr);
    // "root" stays with the first folder a case of this program registered.
    tz2::getDirectoryManager().addDirectory("root", m_Folder);
    std::wstring root;
    ASSERT_TRUE(tz2::getDirectoryManager().getPath(root, "root", true));
    ASSERT_TRUE(app.workers().watchFolder(WorkerWake(app.getHelperHwnd())));
    ASSERT_TRUE(makeFile(root + L"/listed-late-" + std::to_wstring(GetTickCount64()) + L".txt"));
    Sleep(kSettleMs);
    ASSERT_TRUE(app.workers().startFolderWatcher(WorkerWake(app.getHelperHwnd())));
    const ULONGLONG deadline = GetTickCount64() + kDeadlineMs;
    bool changed = false;
    while (!changed && GetTickCount64() < deadline) {
        Sleep(20);
        changed = watcher->takeChanged();
    }
    EXPECT_TRUE(changed);
    EXPECT_TRUE(app.workers().stopAll());
}

} // namespace
