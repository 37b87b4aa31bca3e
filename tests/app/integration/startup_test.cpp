// The real program under Wine: Orvide.exe and the shell stand-in started as
// child processes in this test's prefix (RunningPrograms.h).
//
// Every case runs in this one executable, one after the other: Orvide's
// mutex and the stand-in's desktop windows are shared by the whole prefix,
// and no other test creates them. Each case works in a folder of its own.
#include "app/integration/RunningPrograms.h"

#include "app/DirectoryManager.h"
#include "app/ProgramEntry.h"
#include "app/WindowApplication.h"
#include "app/window/WindowProc.h"
#include "fund/io/file/File.h"
#include "support/RecordingRenderer.h"
#include "support/TestSupport.h"

#include "BuildConfig.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using tz2test::helperWindowOf;

using tz2test::ChildProcess;
using tz2test::Deadline;
using tz2test::orvideExe;
using tz2test::ShellStandIn;
using tz2test::waitUntil;

// The log of an Orvide started without --user-folder, as in the cases here; with that option it is
// written below the given folder instead.
std::wstring loggerFile()
{
    wchar_t appData[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, appData);
    return std::wstring(appData) + L"/" + ORVIDE_COMPANY_NAME + L"/" + ORVIDE_PRODUCT_NAME + L"/logger/logger.log";
}

// What a wait for Orvide saw: its helper window and its log so far.
std::string orvideSeen(const ChildProcess& orvide)
{
    std::string seen = "helper window: ";
    HWND helper = helperWindowOf(orvide);
    if (!helper) {
        seen += "none";
    } else {
        RECT rect = {};
        GetWindowRect(helper, &rect);
        seen += std::string(IsWindowVisible(helper) ? "visible" : "hidden") + " at " + std::to_string(rect.left) + "," +
                std::to_string(rect.top) + " " + std::to_string(rect.right) + "," + std::to_string(rect.bottom);
    }
    // Read afresh at each call, so a wait that gives up shows the log as it stands at that moment.
    return seen + "\nOrvide's log:\n" + tz2test::readSharedFile(loggerFile());
}

::testing::AssertionResult waitUntilGone(HWND window, const ChildProcess& orvide, const Deadline& deadline)
{
    // Asks about the handle itself, so it needs no process to look in and still works after Orvide
    // has ended.
    return waitUntil(
        deadline, "the helper window to go", [&] { return !IsWindow(window); }, [&] { return orvideSeen(orvide); });
}

// Little-endian: the bytes 36 10 00 00 give 0x1036, 4150. Each char goes through uint8_t first, as
// a signed char of 0x80 or more would otherwise spread its sign over the higher bytes. There is no
// bounds check: the caller makes sure that at + 3 lies within the file.
uint32_t readU32(const std::string& file, size_t at)
{
    return uint32_t(uint8_t(file[at])) | uint32_t(uint8_t(file[at + 1])) << 8 | uint32_t(uint8_t(file[at + 2])) << 16 |
           uint32_t(uint8_t(file[at + 3])) << 24;
}

// True once `file` holds a whole BMP: as many bytes as its header says.
bool isWholeBmp(const std::string& file)
{
    // 54 bytes are the 14 of the file header and the 40 of the info header. That test comes first
    // because the others index into the string. The size the file claims for itself is at offset
    // 2, so a file still being written fails here until its last byte is in; a file that cannot be
    // opened yet reads as empty and fails too.
    return file.size() >= 54 && file[0] == 'B' && file[1] == 'M' && file.size() >= readU32(file, 2);
}

// Waits until Orvide has saved the whole screenshot `file`.
::testing::AssertionResult waitUntilWholeBmp(const std::wstring& file, const ChildProcess& orvide,
                                             const Deadline& deadline)
{
    // Each poll reads the file again from the start. The path is narrowed character by character,
    // for the failure text only.
    return waitUntil(
        deadline, "the whole screenshot " + std::string(file.begin(), file.end()),
        [&] { return isWholeBmp(tz2test::readSharedFile(file)); },
        [&] { return std::to_string(tz2test::readSharedFile(file).size()) + " bytes of it\n" + orvideSeen(orvide); });
}

// The pixel at (x, y) of a 24- or 32-bit BMP file, top row 0; false when the
// file is no such BMP.
bool bmpPixel(const std::string& file, int x, int y, int& r, int& g, int& b)
{
    // The headers must be there before any field is read. Callers pass x and y of 0 or more; only
    // the upper bounds are tested below.
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return false;
    // Offset 10 says where the pixels start; width, height and bits per pixel follow at 18, 22 and
    // 28.
    const uint32_t offset = readU32(file, 10);
    const int width = int32_t(readU32(file, 18));
    const int height = int32_t(readU32(file, 22));
    const int bits = uint8_t(file[28]) | uint8_t(file[29]) << 8;
    if ((bits != 24 && bits != 32) || x >= width || y >= std::abs(height)) return false;
    // Rows are padded to a multiple of 4 bytes: 101 pixels of 24 bits take 303 bytes, and (303 +
    // 3) with the low two bits cleared is 304.
    const size_t stride = ((size_t(width) * bits / 8) + 3) & ~size_t(3);
    // A positive height means the bottom row is stored first: with height 768, y = 600 is stored
    // row 167. A negative height means the top row comes first.
    const size_t row = height > 0 ? size_t(height - 1 - y) : size_t(y);
    const size_t at = offset + row * stride + size_t(x) * bits / 8;
    // A file cut short inside its pixels is refused here. Three bytes are enough for 32 bits as
    // well, since the fourth is not read.
    if (at + 3 > file.size()) return false;
    // The colour bytes are stored blue, green, red.
    b = uint8_t(file[at]);
    g = uint8_t(file[at + 1]);
    r = uint8_t(file[at + 2]);
    return true;
}

// Follows one Orvide through its whole life: start, first frame, screenshot on request, a second
// start beside it, close. What it leaves behind, the allocation report and the log, is read only
// after the process has ended.
TEST(Startup, AttachesDrawsStaysSingleAndEndsThroughItsHelperWindow)
{
    const Deadline deadline;
    const std::wstring folder = tz2test::makeTempFolder(L"startup");
    ShellStandIn shell(folder, L"bottom");
    ASSERT_TRUE(shell.waitUntilReady(deadline));

    const std::wstring shot = folder + L"/shot.bmp";
    const std::wstring requested = folder + L"/requested.bmp";
    const std::wstring desktop = folder + L"/Desktop";
    CreateDirectoryW(desktop.c_str(), nullptr);
    ChildProcess orvide(orvideExe(),
                        L"--no-update-check --desktop-folder \"" + desktop + L"\" --screenshot \"" + shot +
                            L"\" --screenshot-on-request \"" + requested + L"\"",
                        folder);
    ASSERT_TRUE(orvide.started());
    ASSERT_TRUE(waitUntilWholeBmp(shot, orvide, deadline));
    EXPECT_TRUE(shell.waitForLine("folderview hidden", deadline));

    // The helper window covers the work area: the screen without the taskbar.
    HWND helper = helperWindowOf(orvide);
    ASSERT_NE(helper, nullptr);
    EXPECT_TRUE(IsWindowVisible(helper));
    RECT rect = {};
    GetWindowRect(helper, &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(rect.bottom, GetSystemMetrics(SM_CYSCREEN) - 40);

    // The frame is the desktop's scene: away from the icons and the bar,
    // its clear colour, white.
    int r = 0, g = 0, b = 0;
    // The screen must be more than 600 pixels high for this point to exist. A failed read ends the
    // case, since the colours would then still be the zeros set above.
    ASSERT_TRUE(bmpPixel(tz2test::readFileBytes(shot), 20, 600, r, g, b));
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 255);

    // The test hook: a request message saves the next frame.
    EXPECT_EQ(tz2test::readFileBytes(requested), "<unreadable>");
    // The file was shown to be absent just before, so the one that appears now was saved because
    // of this message.
    ASSERT_TRUE(PostMessageW(helper, tz2::kScreenshotRequestMessage, 0, 0));
    ASSERT_TRUE(waitUntilWholeBmp(requested, orvide, deadline));
    ASSERT_TRUE(bmpPixel(tz2test::readFileBytes(requested), 20, 600, r, g, b));
    EXPECT_EQ(g, 255);

    // A second start ends at once with 0 and leaves the first running.
    {
        // The first Orvide also ends with 0 when closed, so this exit code alone does not say
        // which of the two gave way; the isRunning check after the block does.
        ChildProcess second(orvideExe(), L"", folder);
        EXPECT_TRUE(second.endsWith(0, deadline));
    }
    EXPECT_TRUE(orvide.isRunning());

    // Posting returns at once; the waits that follow see the close through.
    ASSERT_TRUE(PostMessageW(helper, WM_CLOSE, 0, 0));
    EXPECT_TRUE(orvide.endsWith(0, deadline)) << orvideSeen(orvide);
    EXPECT_TRUE(waitUntilGone(helper, orvide, deadline));
    // The search starts behind the first "folderview hidden", so a "visible" logged before Orvide
    // hid the list does not count.
    EXPECT_TRUE(shell.waitForLine("folderview visible", deadline, "folderview hidden"));

    // Found in the folder the process was started in. It is read after the exit, when the counts
    // are final.
    const std::string report = tz2test::readFileBytes(folder + L"/alloc.txt");
    const size_t split = report.find("\r\n");
    ASSERT_NE(split, std::string::npos) << report;
    // "Files allocated: " is 17 characters long, so split - 17 is the length of the number: in
    // "Files allocated: 12" the line ends at 19, which leaves 2 digits. The report is then rebuilt
    // with that number in both lines, so it matches only if as many files were deleted as
    // allocated.
    const std::string created = report.substr(std::string("Files allocated: ").size(), split - 17);
    EXPECT_EQ(report, "Files allocated: " + created + "\r\nFiles deleted: " + created + "\r\n");

    const std::string log = tz2test::readFileBytes(loggerFile());
    // Each search starts where the last line was found, which checks the order as well as the
    // presence. A missing line leaves the position alone, so the lines after it are still checked
    // and one gap is reported as one failure.
    size_t at = 0;
    for (const char* line : {"- Init application.",
                             "- Init language module.",
                             "- Read config file",
                             "- Create windows",
                             "- Create renderer",
                             "- Init device.",
                             "- Application inited",
                             "- Read Orvide configurations.",
                             "   - Options selected",
                             "   - font selected",
                             "- Read recycle bin directory.",
                             "- Add callbacks",
                             "- Init scene graph",
                             "- Add icon to desktop",
                             "- Load icons",
                             "- Check for update",
                             "- Warm up",
                             "- Initialization successful",
                             "- First frame presented.",
                             "- Screenshot saved."}) {
        const size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << "\n" << log;
        if (found != std::string::npos) at = found;
    }
    EXPECT_TRUE(shell.stop(deadline));
}

TEST(Startup, HelperWindowTakesTheWorkAreaForEveryTaskbarEdge)
{
    const Deadline deadline;
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    // The taskbar is 50 thick here, unlike the default of 40, and is taken off the side it lies
    // on: on a 1024 by 768 screen, "right" leaves 0, 0 to 974, 768.
    struct Case {
        const wchar_t* edge;
        RECT expected;
    } cases[] = {
        {L"top", {0, 50, w, h}},
        {L"left", {50, 0, w, h}},
        {L"right", {0, 0, w - 50, h}},
        {L"none", {0, 0, w, h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edge, c.edge + wcslen(c.edge)));
        const std::wstring folder = tz2test::makeTempFolder(c.edge);
        ShellStandIn shell(folder, c.edge, 50);
        ASSERT_TRUE(shell.waitUntilReady(deadline));
        ChildProcess orvide(orvideExe(), L"--no-update-check --desktop-folder \"" + folder + L"\"", folder);
        // No screenshot is asked for here, so the window becoming visible is the sign that it can
        // be measured.
        ASSERT_TRUE(waitUntil(
            deadline, "the helper window to show",
            [&] {
                HWND helper = helperWindowOf(orvide);
                return helper && IsWindowVisible(helper);
            },
            [&] { return orvideSeen(orvide); }));
        HWND helper = helperWindowOf(orvide);
        RECT rect = {};
        GetWindowRect(helper, &rect);
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
        ASSERT_TRUE(PostMessageW(helper, WM_CLOSE, 0, 0));
        EXPECT_TRUE(orvide.endsWith(0, deadline)) << orvideSeen(orvide);
        EXPECT_TRUE(waitUntilGone(helper, orvide, deadline));
        EXPECT_TRUE(shell.stop(deadline));
    }
}

// The texts of a dialog's controls, each followed by '|'.
std::wstring controlTexts(HWND dialog)
{
    // Walks the dialog's direct children only. A control without text adds a bare '|', and a text
    // of more than 255 characters is cut to fit the buffer.
    std::wstring texts;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t text[256] = {};
        GetWindowTextW(child, text, 256);
        texts += std::wstring(text) + L"|";
    }
    return texts;
}

TEST(Startup, WithoutTheShellWindowsStartUpFailsWithItsBoxAndExitCodeZero)
{
    const Deadline deadline;
    // A Progman window left by an earlier case would give Orvide a shell to attach to, and the box
    // would not come.
    ASSERT_TRUE(waitUntil(
        deadline, "no shell window to be left", [] { return !FindWindowW(L"Progman", nullptr); },
        [] { return "a Progman window: a shell stand-in is still running"; }));
    const std::wstring folder = tz2test::makeTempFolder(L"noshell");
    ChildProcess orvide(orvideExe(), L"", folder);
    ASSERT_TRUE(orvide.started());

    // The child's box is a real one: read it and answer it. Its title comes
    // before its texts.
    HWND box = nullptr;
    std::wstring texts;
    ASSERT_TRUE(waitUntil(
        deadline, "the box \"Initialization failed!\" saying \"Could not initialize application!\"",
        [&] {
            // The box can be found before its controls exist, so the wait goes on until the text
            // is there and not just the window. Both variables live outside the lambda: the
            // failure text reads them, and the box is answered through its handle below.
            box = FindWindowW(L"#32770", L"Initialization failed!");
            texts = box ? controlTexts(box) : L"";
            return texts.find(L"Could not initialize application!") != std::wstring::npos;
        },
        [&] { return box ? L"the box, its texts: " + texts : std::wstring(L"no box"); }));
    EXPECT_EQ(helperWindowOf(orvide), nullptr);
    // What a press of OK sends to a dialog. It is posted, so this test does not wait for the other
    // process to handle it.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(orvide.endsWith(0, deadline));
}

// The stand-in's icon list, or null.
HWND folderView()
{
    HWND progman = FindWindowW(L"Progman", L"Program Manager");
    HWND view = progman ? FindWindowExW(progman, nullptr, L"SHELLDLL_DefView", nullptr) : nullptr;
    return view ? FindWindowExW(view, nullptr, L"SysListView32", L"FolderView") : nullptr;
}

::testing::AssertionResult waitUntilIconList(bool visible, const Deadline& deadline)
{
    // The list must exist for either answer: a missing one does not count as hidden. The
    // comparison with FALSE turns the BOOL into a bool that can be compared with `visible`.
    return waitUntil(
        deadline, visible ? "the icon list to show" : "the icon list to hide",
        [&] { return folderView() && (IsWindowVisible(folderView()) != FALSE) == visible; },
        [] {
            return !folderView() ? "no icon list" : IsWindowVisible(folderView()) ? "it is visible" : "it is hidden";
        });
}

// An application of this test process, started against the stand-in with a
// recording renderer whose init succeeds or fails as asked.
class InProcessStart : public tz2::WindowApplication {
public:
    // The helper window's class is this name with "helper" added, which the last case looks for
    // once the application is gone.
    explicit InProcessStart(bool rendererStarts)
        : WindowApplication(tz2::CommandLine(L"test"), tz2::StartupRecord{}, tz2::Product(L"Maker", L"Product", 1, 0),
                            L"IntegrationTest", 0, 0, 0, true),
          m_bRendererStarts(rendererStarts)
    {}
    void onDeviceLost() override {}
    void onDeviceReset() override {}

protected:
    // Called on the finished object, during init, so the flag set by the constructor is there to
    // read.
    tz2::Renderer* newRenderer(HWND, int width, int height, bool) override
    {
        class Renderer : public tz2test::RecordingRenderer {
        public:
            Renderer(int w, int h, bool starts) : RecordingRenderer(w, h), m_bStarts(starts) {}
            // When the start is to fail, the && stops before the recording renderer's own init,
            // which then does not run.
            bool init() override { return m_bStarts && RecordingRenderer::init(); }

        private:
            bool m_bStarts;
        };
        return new Renderer(width, height, m_bRendererStarts);
    }

private:
    bool m_bRendererStarts;
};

// The named folders of this process, in a temporary folder, with a config
// and a language file that let the application start.
void prepareFolders()
{
    // The directory manager is shared by the whole process, so the folders are set up once and
    // later calls return here.
    static bool done = false;
    if (done) return;
    done = true;
    const std::wstring root = tz2test::makeTempFolder(L"folders");
    tz2::DirectoryManager& dirs = tz2::getDirectoryManager();
    dirs.addDirectory("data", root + L"/data");
    dirs.addDirectory("lang", root + L"/data/lang");
    dirs.addDirectory("configdata", root + L"/data/config");
    dirs.addDirectory("appdata", root + L"/user");
    dirs.addDirectory("logger", root + L"/user/logger");
    dirs.addDirectory("configappdata", root + L"/user/config");
    dirs.setInitialized(true);
    // root/data is not made by a call of its own, so these calls have to create the parent folder
    // too.
    tz2::createDirectory(root + L"/data/config", true);
    tz2::createDirectory(root + L"/data/lang", true);
    // The language "test" goes with the test.txt written below.
    const std::string config =
        "[graphics]\r\nlanguage=test\r\nshowwincursor=true\r\nshowmenu=false\r\nshowwindows=false\r\n"
        "showcursor=true\r\nshowloadingsprite=true\r\npainted=true\r\n[sound]\r\n[renderer]\r\n";
    // One entry of three fields separated by tabs.
    const std::string language = "info\thello\tHello\n";
    tz2::writeFile(root + L"/data/config/config.ini", config.data(), config.size());
    tz2::writeFile(root + L"/data/lang/test.txt", language.data(), language.size());
}

TEST(Startup, FailedStartAfterTheAttachAndTheWindowsEndShowTheIconListAgain)
{
    const Deadline deadline;
    prepareFolders();
    const std::wstring folder = tz2test::makeTempFolder(L"inprocess");
    ShellStandIn shell(folder, L"none");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    ASSERT_NE(folderView(), nullptr);

    {
        // The block destroys the failed application before the second one is built.
        InProcessStart failing(false);
        EXPECT_FALSE(failing.init());
        // In this process the boxes are recorded and not shown, so nothing has to answer them. The
        // count is asserted before the first is indexed.
        const auto boxes = tz2test::takeMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, L"Error!");
        EXPECT_EQ(boxes[0].text, L"Initialization failed! Could not create the directx 9 renderer.");
        // Shown again before init answered, while the object still exists.
        EXPECT_TRUE(waitUntilIconList(true, deadline));
    }

    // On the heap, so that it can be deleted before the checks that follow instead of at the end
    // of the case.
    InProcessStart* started = new InProcessStart(true);
    ASSERT_TRUE(started->init());
    // Without seeing the list hidden first, the wait for it to show again would prove nothing: it
    // was visible before this start.
    EXPECT_TRUE(waitUntilIconList(false, deadline));
    EXPECT_TRUE(started->exit());
    delete started;
    EXPECT_TRUE(waitUntilIconList(true, deadline));
    // Checked once, with no wait: the window belonged to an object of this process that is already
    // deleted.
    EXPECT_EQ(FindWindowW(L"IntegrationTesthelper", nullptr), nullptr);
    EXPECT_TRUE(shell.stop(deadline));
}

} // namespace
