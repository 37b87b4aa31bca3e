// The desktop as the real program runs it under Wine, beside the shell
// stand-in, on a copy of the fixture desktop and with a per-user folder of
// each case's own: a file made while nobody touches the desktop gets its
// icon, the close message ends it cleanly, two runs put the icons at the same
// places; and, in this process, starts that must fail leave the shell as it
// was, and a file made while the start lists the folder gets its icon.
#include "app/integration/RunningPrograms.h"

#include "app/DirectoryManager.h"
#include "app/ProgramEntry.h"
#include "desktop/core/Tarvek.h"
#include "desktop/items/LayoutSnapshot.h"
#include "desktop/items/LayoutStore.h"
#include "fund/io/file/File.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/version/CommandLine.h"
#include "desktop/core/frame/ThreadCheckDepth.h"
#include "desktop/core/frame/ThreadLoadData.h"
#include "desktop/core/shell/UpdateCheck.h"
#include "desktop/items/DesktopListing.h"
#include "desktop/items/ListenToDir.h"
#include "support/LoopbackServer.h"
#include "support/RecordingRenderer.h"
#include "support/TarvekFixture.h"
#include "support/TestSupport.h"
#include "tools/SceneVariants.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using tz2test::helperWindowOf;

using tz2test::copyFolder;

using tz2test::ChildProcess;
using tz2test::Deadline;
using tz2test::orvideExe;
using tz2test::ShellStandIn;
using tz2test::waitUntil;

// One case's folders: the working folder (alloc.txt), the desktop (a copy
// of the fixture desktop) and the per-user folder.
struct CaseFolders {
    explicit CaseFolders(const wchar_t* tag)
        : work(tz2test::makeTempFolder(tag)), desktop(work + L"/Desktop"), user(work + L"/user")
    {}
    std::wstring work, desktop, user;

    bool fillDesktop() const
    {
        return copyFolder(tz2test::windowsPathOf("ORVIDE_SOURCE_DIR") + L"/tests/fixtures/desktop", desktop);
    }
    std::wstring arguments() const
    {
        return L"--no-update-check --desktop-folder \"" + desktop + L"\" --user-folder \"" + user + L"\"";
    }
    std::string log() const { return tz2test::readSharedFile(user + L"/logger/logger.log"); }
    // The current layout snapshot's icons; empty when it cannot be read.
    std::vector<IconRecord> currentIcons() const
    {
        const LayoutStore store(user + L"/config");
        LayoutHistory history;
        LayoutSnapshot snapshot;
        LayoutParseError error;
        if (store.readHistory(history, error) != LayoutFileRead::Read ||
            store.readSnapshot(history.current, snapshot, error) != LayoutFileRead::Read)
            return {};
        return snapshot.icons;
    }
    // The places of the current layout snapshot's icons by path ("size x y"
    // with the space), empty when the history or the snapshot cannot be read.
    std::map<std::wstring, std::string> currentPlaces() const
    {
        std::map<std::wstring, std::string> places;
        const LayoutStore store(user + L"/config");
        LayoutHistory history;
        LayoutSnapshot snapshot;
        LayoutParseError error;
        if (store.readHistory(history, error) != LayoutFileRead::Read ||
            store.readSnapshot(history.current, snapshot, error) != LayoutFileRead::Read)
            return places;
        for (const IconRecord& icon : snapshot.icons)
            places[icon.path] = std::to_string(icon.size) + " " + std::to_string(icon.position.x) + " " +
                                std::to_string(icon.position.y) + (icon.inScreenSpace ? " screen" : "") +
                                (icon.inBackSpace ? " back" : "");
        return places;
    }
};

uint32_t readU32(const std::string& file, size_t at)
{
    return uint32_t(uint8_t(file[at])) | uint32_t(uint8_t(file[at + 1])) << 8 | uint32_t(uint8_t(file[at + 2])) << 16 |
           uint32_t(uint8_t(file[at + 3])) << 24;
}

// A whole 24- or 32-bit BMP file: its size and pixels, top row first.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBB

    bool read(const std::string& file)
    {
        if (file.size() < 54 || file[0] != 'B' || file[1] != 'M' || file.size() < readU32(file, 2)) return false;
        const uint32_t offset = readU32(file, 10);
        width = int32_t(readU32(file, 18));
        const int rows = int32_t(readU32(file, 22));
        height = rows < 0 ? -rows : rows;
        const int bits = uint8_t(file[28]) | uint8_t(file[29]) << 8;
        if ((bits != 24 && bits != 32) || width <= 0 || height <= 0) return false;
        const size_t stride = ((size_t(width) * bits / 8) + 3) & ~size_t(3);
        if (offset + stride * size_t(height) > file.size()) return false;
        pixels.assign(size_t(width) * size_t(height), 0);
        for (int y = 0; y < height; ++y) {
            const size_t row = rows > 0 ? size_t(height - 1 - y) : size_t(y);
            for (int x = 0; x < width; ++x) {
                const size_t at = offset + row * stride + size_t(x) * bits / 8;
                pixels[size_t(y) * size_t(width) + size_t(x)] =
                    uint32_t(uint8_t(file[at + 2])) << 16 | uint32_t(uint8_t(file[at + 1])) << 8 | uint8_t(file[at]);
            }
        }
        return true;
    }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

::testing::AssertionResult waitForLog(const CaseFolders& folders, const std::string& line, const Deadline& deadline,
                                      size_t from = 0)
{
    return waitUntil(
        deadline, "the log line \"" + line + "\"", [&] { return folders.log().find(line, from) != std::string::npos; },
        [&] { return folders.log(); });
}

// The stand-in's icon list, or null.
HWND folderView()
{
    HWND progman = FindWindowW(L"Progman", L"Program Manager");
    HWND view = progman ? FindWindowExW(progman, nullptr, L"SHELLDLL_DefView", nullptr) : nullptr;
    return view ? FindWindowExW(view, nullptr, L"SysListView32", L"FolderView") : nullptr;
}

// Closes the Orvide of the case through its helper window and checks how it
// ended: exit code 0, the icon list shown again, every file it opened closed.
void closeAndCheck(ChildProcess& orvide, const CaseFolders& folders, const ShellStandIn& shell,
                   const Deadline& deadline)
{
    HWND helper = helperWindowOf(orvide);
    ASSERT_NE(helper, nullptr);
    ASSERT_TRUE(PostMessageW(helper, WM_CLOSE, 0, 0));
    EXPECT_TRUE(orvide.endsWith(0, deadline)) << folders.log();
    EXPECT_TRUE(shell.waitForLine("folderview visible", deadline, "folderview hidden"));
    const std::string report = tz2test::readFileBytes(folders.work + L"/alloc.txt");
    const size_t split = report.find("\r\n");
    ASSERT_NE(split, std::string::npos) << report;
    const std::string created = report.substr(std::string("Files allocated: ").size(), split - 17);
    EXPECT_EQ(report, "Files allocated: " + created + "\r\nFiles deleted: " + created + "\r\n");
}

TEST(Desktop, FileMadeWhileIdleGetsItsIconAndTheCloseMessageEndsCleanly)
{
    const Deadline deadline;
    const CaseFolders folders(L"idlefile");
    ASSERT_TRUE(folders.fillDesktop());
    ShellStandIn shell(folders.work, L"bottom");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    ChildProcess orvide(orvideExe(), folders.arguments(), folders.work);
    ASSERT_TRUE(orvide.started());
    ASSERT_TRUE(waitForLog(folders, "Initialization successful", deadline));
    EXPECT_TRUE(shell.waitForLine("folderview hidden", deadline));
    // Nothing touches the desktop: the watcher's wake-up and the poll's
    // deadline bring the file in.
    const size_t before = folders.log().size();
    const std::string text = "new\r\n";
    ASSERT_TRUE(tz2::writeFile(folders.desktop + L"/arrived.txt", text.data(), text.size()));
    EXPECT_TRUE(waitForLog(folders, "Desktop folder resynchronised: 1 added, 0 removed.", deadline, before));
    closeAndCheck(orvide, folders, shell, deadline);
    EXPECT_TRUE(shell.stop(deadline));
}

TEST(Desktop, TwoRunsOnTheFixtureDesktopPutTheIconsAtTheSamePlaces)
{
    const Deadline deadline;
    const CaseFolders folders(L"tworuns");
    ASSERT_TRUE(folders.fillDesktop());
    ShellStandIn shell(folders.work, L"bottom");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    std::map<std::wstring, std::string> places[2];
    for (std::map<std::wstring, std::string>& place : places) {
        ChildProcess orvide(orvideExe(), folders.arguments(), folders.work);
        ASSERT_TRUE(orvide.started());
        ASSERT_TRUE(waitUntil(
            deadline, "the run's start",
            [&] {
                return helperWindowOf(orvide) && folders.log().find("Initialization successful") != std::string::npos;
            },
            [&] { return folders.log(); }));
        closeAndCheck(orvide, folders, shell, deadline);
        place = folders.currentPlaces();
        // The fixture's five entries and the three special icons.
        ASSERT_EQ(place.size(), 8u) << folders.log();
    }
    EXPECT_EQ(places[0], places[1]);
    EXPECT_TRUE(shell.stop(deadline));
}

// Runs Orvide on the case's desktop until its screenshot of the third frame
// is whole, then closes it.
void takeScreenshot(const CaseFolders& folders, const ShellStandIn& shell, const std::wstring& shot,
                    const Deadline& deadline, Bitmap& bitmap)
{
    ChildProcess orvide(orvideExe(), folders.arguments() + L" --screenshot \"" + shot + L"\"", folders.work);
    ASSERT_TRUE(orvide.started());
    ASSERT_TRUE(waitUntil(
        deadline, "the whole screenshot", [&] { return bitmap.read(tz2test::readSharedFile(shot)); },
        [&] { return folders.log(); }));
    closeAndCheck(orvide, folders, shell, deadline);
}

TEST(Desktop, EveryFixtureFileIsDrawnWhereTheFirstSnapshotPutsIt)
{
    const Deadline deadline;
    const CaseFolders empty(L"emptydesktop");
    const CaseFolders full(L"fixturedesktop");
    ASSERT_TRUE(CreateDirectoryW(empty.desktop.c_str(), nullptr));
    ASSERT_TRUE(full.fillDesktop());
    ShellStandIn shell(full.work, L"bottom");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    Bitmap without, with;
    takeScreenshot(empty, shell, empty.work + L"/shot.bmp", deadline, without);
    takeScreenshot(full, shell, full.work + L"/shot.bmp", deadline, with);
    ASSERT_EQ(without.width, with.width);
    ASSERT_EQ(without.height, with.height);

    // Each file's picture square (the desktop view at the start shows the
    // space's unit square) holds pixels the empty desktop does not have.
    int files = 0;
    const float aspect = float(with.width) / float(with.height);
    for (const IconRecord& icon : full.currentIcons()) {
        if (icon.kind != 0 && icon.kind != 1) continue;
        ++files;
        SCOPED_TRACE(std::string(icon.path.begin(), icon.path.end()));
        const int left = int(icon.position.x * with.width), top = int(icon.position.y * with.height);
        const int right = int((icon.position.x + icon.size) * with.width);
        const int bottom = int((icon.position.y + icon.size * aspect) * with.height);
        int differing = 0;
        for (int y = std::max(0, top); y < std::min(with.height, bottom); ++y)
            for (int x = std::max(0, left); x < std::min(with.width, right); ++x)
                differing += with.at(x, y) != without.at(x, y);
        EXPECT_GT(differing, 0) << "square " << left << "," << top << " " << right << "," << bottom;
    }
    EXPECT_EQ(files, 5);
    EXPECT_TRUE(shell.stop(deadline));
}

// A desktop of this process on the stand-in with a recording renderer: the
// starts that must fail.
class InProcessDesktop : public tz2test::TestTarvek {
public:
    explicit InProcessDesktop(const std::wstring& arguments = L"--no-update-check") : TestTarvek(arguments) {}
    // The messages that wait for the loop (the workers' wakes among them).
    using tz2::WindowApplication::pumpMessages;

protected:
    tz2::Renderer* newRenderer(HWND, int width, int height, bool) override
    {
        return new tz2test::RecordingRenderer(width, height);
    }
};

// The program's start of an in-process desktop, whose scene file is the
// one named here (the factory's functions take no state).
const wchar_t* g_pFailingStartScene = nullptr;

const tz2::ApplicationFactory kFailingStartFactory = {
    [] { return std::wstring(L"OrvideFailingStartTest"); },
    [] { return false; },
    [](const tz2::CommandLine&, const tz2::StartupRecord&) -> tz2::Application* {
        InProcessDesktop* desktop = new InProcessDesktop;
        if (g_pFailingStartScene) desktop->desktopScene().setSceneFile(g_pFailingStartScene);
        return desktop;
    },
};

// The named folders of this process, with the installed files given.
struct InProcessFolders {
    std::wstring root, log;
};

const InProcessFolders& prepareInProcessFolders()
{
    static const InProcessFolders folders = [] {
        InProcessFolders made;
        made.root = tz2test::makeTempFolder(L"inprocessdesktop");
        tz2::DirectoryManager& dirs = tz2::getDirectoryManager();
        dirs.addDirectory("data", tz2::getProgramFolder() + L"/data");
        dirs.addDirectory("lang", tz2::getProgramFolder() + L"/data/lang");
        dirs.addDirectory("textures", tz2::getProgramFolder() + L"/data/textures");
        dirs.addDirectory("configdata", made.root + L"/installed");
        dirs.addDirectory("appdata", made.root + L"/user");
        dirs.addDirectory("logger", made.root + L"/user/logger");
        dirs.addDirectory("configappdata", made.root + L"/user/config");
        dirs.addDirectory("root", made.root + L"/Desktop");
        dirs.setInitialized(true);
        tz2::createDirectory(made.root + L"/installed", true);
        tz2::createDirectory(made.root + L"/Desktop", true);
        made.log = made.root + L"/user/logger/logger.log";
        return made;
    }();
    return folders;
}

// The installed config.ini with `from` replaced by `to`, as the installed
// copy; no user copy.
void writeConfig(const InProcessFolders& folders, const std::string& from, const std::string& to)
{
    std::string config = tz2test::readFileBytes(tz2::getProgramFolder() + L"/data/config/config.ini");
    if (!from.empty()) {
        const size_t at = config.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        config.replace(at, from.size(), to);
    }
    ASSERT_TRUE(tz2::writeFile(folders.root + L"/installed/config.ini", config.data(), config.size()));
    DeleteFileW((folders.root + L"/user/config/config.ini").c_str());
}

TEST(Desktop, StartsThatMustFailShowTheIconListAgainAndSayWhy)
{
    const Deadline deadline;
    const InProcessFolders& folders = prepareInProcessFolders();
    const std::wstring work = tz2test::makeTempFolder(L"failingstarts");
    ShellStandIn shell(work, L"none");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    // The installed scene with the corner label a sprite: a required
    // element the typed lookups would not find. Beside the installed scene,
    // whose effects and pictures it names.
    const std::wstring wrongClass =
        tz2::getProgramFolder() + L"/data/scene/infotrsprite" + std::to_wstring(GetCurrentProcessId()) + L".qv";
    const tooltest::ToolRun made = tooltest::writeScene(
        work + L"/infotrsprite.scn", tooltest::withClass(tooltest::installedSceneDescription(), "infotr", "Sprite"),
        wrongClass);
    ASSERT_EQ(made.exitCode, 0u) << made.errors;
    struct Case {
        const char* name;
        std::string from, to;
        const wchar_t* sceneFile;
        const char* logged;
    } cases[] = {
        {"no [options]", "[options]", "[elsewhere]", nullptr, "lack the group [options]"},
        {"no themedirectory", "themedirectory=", "themefolder=", nullptr, "\"themedirectory\""},
        {"no scene file", "", "", L"Z:/nowhere/scene.qv", "could not be loaded"},
        {"a required element of another class", "", "", wrongClass.c_str(), "\"infotr\" is a Sprite, not a Text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeConfig(folders, c.from, c.to);
        {
            // As the program runs it: the start ends with the box, and the
            // application is gone.
            g_pFailingStartScene = c.sceneFile;
            EXPECT_EQ(tz2::runProgram(nullptr, kFailingStartFactory), 0);
            tz2test::takeAssertions();
            const auto boxes = tz2test::takeMessageBoxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, L"Initialization failed!");
            EXPECT_EQ(boxes[0].text, L"Could not initialize application!");
            ASSERT_NE(folderView(), nullptr);
            EXPECT_TRUE(waitUntil(
                deadline, "the icon list to show", [] { return IsWindowVisible(folderView()) != FALSE; },
                [] { return "it is hidden"; }));
            // Each start begins the log anew.
            const std::string log = tz2test::readSharedFile(folders.log);
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
            // No worker started.
            EXPECT_EQ(log.find("Check for update"), std::string::npos);
        }
    }
    DeleteFileW(wrongClass.c_str());
    EXPECT_TRUE(shell.stop(deadline));
}

TEST(Desktop, AFileMadeWhileTheStartListsTheFolderGetsItsIcon)
{
    const Deadline deadline;
    const InProcessFolders& folders = prepareInProcessFolders();
    const std::wstring work = tz2test::makeTempFolder(L"listingrace");
    ShellStandIn shell(work, L"none");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    writeConfig(folders, "", "");
    std::wstring root;
    ASSERT_TRUE(tz2::getDirectoryManager().getPath(root, "root", true));
    const std::wstring late = root + L"/made while listing.txt";
    DeleteFileW(late.c_str());
    {
        InProcessDesktop desktop;
        // Another program makes the file just after the start-up listing
        // read the folder, before its icons are made: only a watch armed
        // before the listing sees it.
        int listings = 0;
        desktop.setDesktopFolderLister([&](const std::wstring& folder, std::vector<DesktopEntry>& entries) {
            const bool listed = ::listDesktopFolder(folder, entries);
            if (listings++ == 0) {
                EXPECT_TRUE(tz2::writeFile(late, "x", 1));
            }
            return listed;
        });
        ASSERT_TRUE(desktop.init());
        tz2test::takeAssertions(); // the recording renderer loads no effects
        tz2::toForwardSlashes(root);
        const std::wstring path = root + L"/made while listing.txt";
        // The watcher's change reaches the next poll within a second; a
        // missed one never comes.
        EXPECT_TRUE(waitUntil(
            Deadline(20000), "the icon of the file made while the start listed the folder",
            [&] {
                desktop.pumpMessages();
                desktop.frameLoop().pollFolderWhenDue();
                return desktop.icons().findIconByPath(path) != nullptr;
            },
            [&] { return "no icon; the log:\n" + tz2test::readSharedFile(folders.log); }));
        EXPECT_GE(listings, 2) << "a resynchronisation brought it in";
        desktop.quit();
        EXPECT_TRUE(desktop.exit());
    }
    DeleteFileW(late.c_str());
    EXPECT_TRUE(shell.stop(deadline));
}

TEST(Desktop, QuitWhileTheUpdateCheckWaitsOnASilentServerJoinsIt)
{
    const Deadline deadline;
    WSADATA sockets;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &sockets), 0);
    const InProcessFolders& folders = prepareInProcessFolders();
    const std::wstring work = tz2test::makeTempFolder(L"silentserver");
    ShellStandIn shell(work, L"none");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    {
        std::atomic<bool> connected{false};
        tz2test::LoopbackServer server([&](SOCKET s) {
            connected = true;
            tz2test::waitForClientToLeave(s);
        });
        writeConfig(folders, "server=\nport=80", "server=127.0.0.1\nport=" + std::to_string(server.port()));
        InProcessDesktop desktop(L"");
        ASSERT_TRUE(desktop.init());
        tz2test::takeAssertions(); // the recording renderer loads no effects
        ASSERT_TRUE(waitUntil(
            deadline, "the update check to connect", [&] { return connected.load(); }, [] { return "no connection"; }));
        ThreadCheckVersion* check = desktop.workers().m_ThreadCheckVersion;
        ASSERT_NE(check, nullptr);
        EXPECT_TRUE(check->isRunning());
        EXPECT_EQ(desktop.workers().m_ThreadCheckDepth->getThreadId(), 0u) << "the start leaves the depth check be";
        desktop.quit();
        // Joined by quit, before the renderer went.
        EXPECT_FALSE(check->isRunning());
        EXPECT_FALSE(desktop.workers().m_ThreadLoadData->isRunning());
        EXPECT_FALSE(desktop.workers().m_ListenToDir->isRunning());
        EXPECT_EQ(desktop.getRenderer(), nullptr);
        EXPECT_TRUE(waitUntil(
            deadline, "the icon list to show", [] { return IsWindowVisible(folderView()) != FALSE; },
            [] { return "it is hidden"; }));
        // A second quit does nothing more.
        desktop.quit();
        EXPECT_TRUE(desktop.exit());
    }
    writeConfig(folders, "", "");
    WSACleanup();
    EXPECT_TRUE(shell.stop(deadline));
}

} // namespace
