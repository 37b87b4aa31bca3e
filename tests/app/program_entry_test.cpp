// The program's life cycle with a fake application factory: single
// instance, failure boxes, call order, exit codes and the leak report.
#include "app/Application.h"
#include "app/ProgramEntry.h"
#include "fund/io/file/File.h"
#include "fund/object/Object.h"
#include "fund/object/ObjectManager.h"
#include "fund/object/Ptr.h"
#include "fund/version/CommandLine.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// The calls the fakes receive, in order, and below it the switches that steer them. They are
// globals because the factory is built from plain function addresses, which have no object to keep
// state in. SetUp puts them back before each test.
std::vector<std::string> g_calls;
bool g_initResult = true;
bool g_exitResult = true;
bool g_createFails = false;
bool g_singleInstance = true;
bool g_restart = false;
std::wstring g_mutexName;

class FakeApplication : public tz2::Application {
public:
    FakeApplication(const tz2::CommandLine& commandLine)
        : Application(commandLine, tz2::Product(L"Maker", L"Product", 1, 0), true)
    {}
    // Logged from the destructor, so "delete" in the list shows that the entry really destroyed
    // the application create() gave it.
    ~FakeApplication() override { g_calls.push_back("delete"); }
    bool init() override
    {
        g_calls.push_back("init");
        return g_initResult;
    }
    bool run() override
    {
        g_calls.push_back("run");
        // Asks for the restart from inside run, yet the tests expect startAgain only after exit
        // and delete.
        if (g_restart) restart();
        return true;
    }
    bool exit() override
    {
        g_calls.push_back("exit");
        return g_exitResult;
    }
};

std::wstring className() { return g_mutexName; }
bool singleInstance() { return g_singleInstance; }
tz2::Application* create(const tz2::CommandLine& commandLine, const tz2::StartupRecord& startup)
{
    // The pointer is a marker that is compared and never dereferenced. A startup record without
    // the instance given to runProgram changes the logged text, so the comparison of call lists
    // fails.
    g_calls.push_back(startup.instance == reinterpret_cast<void*>(0x1234) ? "create" : "create without instance");
    if (g_createFails) return nullptr;
    return new FakeApplication(commandLine);
}

// The restart's start: records whether this instance's mutex was free.
bool startAgain()
{
    // CreateMutexW also returns a handle when the name already exists; only the last error tells
    // the two apart. It has to be read before CloseHandle, which may overwrite it.
    const HANDLE next = CreateMutexW(nullptr, FALSE, g_mutexName.c_str());
    const bool free = GetLastError() != ERROR_ALREADY_EXISTS;
    CloseHandle(next);
    g_calls.push_back(free ? "start again, mutex free" : "start again, mutex held");
    return true;
}

const tz2::ApplicationFactory kFactory = {&className, &singleInstance, &create, &startAgain};

class ProgramEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int counter = 0;
        // Process id plus counter makes the name new for each test, so neither a test process
        // running in parallel nor an earlier test can look like a first instance.
        g_mutexName = L"OrvideEntryTest-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
        g_calls.clear();
        g_initResult = g_exitResult = g_singleInstance = true;
        g_createFails = g_restart = false;
        m_Folder = tz2test::makeTempFolder(L"entry");
        // The entry is given no report path, and the tests look for alloc.txt in the temporary
        // folder, so that folder has to be the working directory during run(). The previous one is
        // saved first because TearDown returns to it.
        GetCurrentDirectoryW(MAX_PATH, m_Previous);
        ASSERT_TRUE(SetCurrentDirectoryW(m_Folder.c_str()));
    }
    void TearDown() override { SetCurrentDirectoryW(m_Previous); }

    int run() { return tz2::runProgram(reinterpret_cast<void*>(0x1234), kFactory); }
    std::wstring report() const { return m_Folder + L"/alloc.txt"; }

    std::wstring m_Folder;
    wchar_t m_Previous[MAX_PATH + 1] = {};
};

TEST_F(ProgramEntryTest, FullLifeCycleRunsInOrderAndWritesTheReport)
{
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"create", "init", "run", "exit", "delete"}));
    const std::string text = tz2test::readFileBytes(report());
    tz2::ObjectManager& manager = tz2::ObjectManager::instance();
    // The counters are read after the run, so this holds only while nothing creates or destroys an
    // object between the report and here. Just the start of the file is compared, since entries
    // for live objects may follow.
    const std::string counts = "Files allocated: " + std::to_string(manager.getCreatedCount()) +
                               "\r\nFiles deleted: " + std::to_string(manager.getDestroyedCount()) + "\r\n";
    EXPECT_EQ(text.substr(0, counts.size()), counts);
}

TEST_F(ProgramEntryTest, ARestartStartsTheProgramAgainOnceTheMutexIsFree)
{
    g_restart = true;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"create", "init", "run", "exit", "delete", "start again, mutex free"}));
}

TEST_F(ProgramEntryTest, ExitFailureAnswersMinusOneAndStillWritesTheReport)
{
    g_exitResult = false;
    EXPECT_EQ(run(), -1);
    EXPECT_EQ(g_calls.back(), "delete");
    // rfind with position 0 can match only at the start, so this asks whether the report begins
    // with that text.
    EXPECT_EQ(tz2test::readFileBytes(report()).rfind("Files allocated: ", 0), 0u);
}

TEST_F(ProgramEntryTest, StartFailuresShowTheirBoxAndAnswerZero)
{
    // In the first row initResult plays no part: create answers null, so init is never reached and
    // there is nothing to delete. In the second the application exists and must be deleted, but
    // without run or exit.
    struct Case {
        const char* name;
        bool createFails;
        bool initResult;
        std::vector<std::string> calls;
        std::wstring text;
    } cases[] = {
        {"no memory", true, true, {"create"}, L"Could not create application. No memory can be allocated!"},
        {"init fails", false, false, {"create", "init", "delete"}, L"Could not initialize application!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rows share one fixture and one mutex name. The log is emptied for each row, and the
        // second row reaches create only if the first run let go of the mutex on its failure path.
        g_calls.clear();
        g_createFails = c.createFails;
        g_initResult = c.initResult;
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(g_calls, c.calls);
        const auto boxes = tz2test::takeMessageBoxes();
        // Has to stop the test on a mismatch, as boxes[0] is read next.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, L"Initialization failed!");
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].type, 16);
        EXPECT_FALSE(tz2::fileExists(report()));
    }
}

TEST_F(ProgramEntryTest, SecondInstanceEndsAtOnceUnlessInstancesMayRunSideBySide)
{
    // Plays the first instance from within this process. The mutex is created unowned, because the
    // existence of the name is what counts, not who owns it.
    HANDLE first = CreateMutexW(nullptr, FALSE, g_mutexName.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(tz2::fileExists(report()));

    // The first handle is still open, so only the factory's answer differs from the run above, and
    // all five calls happen.
    g_singleInstance = false;
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(g_calls.size(), 5u);
    CloseHandle(first);
}

TEST_F(ProgramEntryTest, MutexIsHeldWhileTheApplicationRunsAndClosedAfterwards)
{
    // The entry's mutex exists while the application runs: a probe made
    // during run finds it.
    struct Probe : FakeApplication {
        using FakeApplication::FakeApplication;
        // Replaces the fake's run without calling it, so the list has "held" where "run" would
        // stand.
        bool run() override
        {
            HANDLE probe = CreateMutexW(nullptr, FALSE, g_mutexName.c_str());
            g_calls.push_back(GetLastError() == ERROR_ALREADY_EXISTS ? "held" : "not held");
            CloseHandle(probe);
            return true;
        }
    };
    // The lambda logs nothing, hence no "create" in the expected list. The restart entry is left
    // out and so is null, which is fine as Probe never asks for a restart.
    const tz2::ApplicationFactory factory = {
        &className, &singleInstance,
        [](const tz2::CommandLine& line, const tz2::StartupRecord&) -> tz2::Application* { return new Probe(line); }};
    EXPECT_EQ(tz2::runProgram(nullptr, factory), 0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"init", "held", "exit", "delete"}));

    HANDLE after = CreateMutexW(nullptr, FALSE, g_mutexName.c_str());
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    CloseHandle(after);
}

TEST_F(ProgramEntryTest, LeakReportListsLiveObjectsWithLowBytesOfTheirNames)
{
    tz2::Ptr live(new tz2::Object);
    live->setName(std::wstring(L"Leak\u0142\u20AC") + L"x");
    tz2::writeLeakReport(report());
    const std::string text = tz2test::readFileBytes(report());
    // Each character of the name is cut to its low byte: 0x0142 becomes 0x42 and 0x20AC becomes
    // 0xAC, while the plain letters stay as they are.
    const std::string entry = "obj id: " + std::to_string(live->getId()) +
                              "\r\nname: Leak\x42\xAC"
                              "x\r\ntype: Object\r\n";
    EXPECT_NE(text.find(entry), std::string::npos) << text;
}

TEST_F(ProgramEntryTest, UnwritableReportIsSkippedSilently)
{
    // The parent folder does not exist; the call must return normally and must not create the
    // folder and file itself.
    tz2::writeLeakReport(m_Folder + L"/missing-folder/alloc.txt");
    EXPECT_FALSE(tz2::fileExists(m_Folder + L"/missing-folder/alloc.txt"));
}

} // namespace
