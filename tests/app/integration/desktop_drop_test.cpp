// The running program takes files dropped with the real mouse: Orvide.exe
// on a desktop folder of the case's own, and another program
// (tests/programs/dragsource) that presses the left button over Orvide's
// helper window with SendInput, drags two files there in its own OLE loop
// and lets go. The files arrive in the desktop folder and the drag hears
// that they were moved.
#include "app/integration/RunningPrograms.h"

#include "fund/io/file/File.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

using tz2test::helperWindowOf;

using tz2test::ChildProcess;
using tz2test::Deadline;
using tz2test::orvideExe;
using tz2test::ShellStandIn;
using tz2test::waitUntil;

std::wstring dragSourceExe()
{
    wchar_t self[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    const std::wstring path(self);
    return path.substr(0, path.find_last_of(L"\\/")) + L"\\dragsource.exe";
}

std::wstring backslashed(std::wstring path)
{
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

TEST(DesktopDrop, AnotherProgramDragsTwoFilesOntoTheRunningDesktop)
{
    const Deadline deadline;
    const std::wstring folder = tz2test::makeTempFolder(L"desktopdrop");
    const std::wstring desktop = folder + L"/Desktop";
    const std::wstring user = folder + L"/User";
    const std::wstring outside = folder + L"/Outside";
    for (const std::wstring& made : {desktop, user, outside}) ASSERT_TRUE(CreateDirectoryW(made.c_str(), nullptr));
    ASSERT_TRUE(tz2::writeFile(outside + L"/one.txt", "one", 3));
    ASSERT_TRUE(tz2::writeFile(outside + L"/two.txt", "two", 3));

    ShellStandIn shell(folder, L"bottom");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    ChildProcess orvide(orvideExe(),
                        L"--no-update-check --desktop-folder \"" + desktop + L"\" --user-folder \"" + user + L"\"",
                        folder);
    ASSERT_TRUE(orvide.started());
    HWND helper = nullptr;
    ASSERT_TRUE(waitUntil(
        deadline, "Orvide's helper window to show",
        [&] {
            helper = helperWindowOf(orvide);
            return helper && IsWindowVisible(helper);
        },
        [&] { return std::string(orvide.isRunning() ? "running" : "ended"); }));

    // The drop target is registered by init, before the first frame.
    const std::wstring log = user + L"/logger/logger.log";
    ASSERT_TRUE(waitUntil(
        deadline, "Orvide's first frame",
        [&] { return tz2test::readSharedFile(log).find("First frame presented.") != std::string::npos; },
        [&] { return tz2test::readSharedFile(log); }));

    // In the middle of the helper window, away from the top bar.
    RECT rect = {};
    ASSERT_TRUE(GetWindowRect(helper, &rect));
    const int x = (rect.left + rect.right) / 2;
    const int y = (rect.top + rect.bottom) / 2;
    ChildProcess drag(dragSourceExe(),
                      std::to_wstring(x) + L" " + std::to_wstring(y) + L" \"" + backslashed(outside + L"/one.txt") +
                          L"\" \"" + backslashed(outside + L"/two.txt") + L"\"",
                      folder);
    // The drag's exit code is the effect Orvide answered: 2, moved.
    EXPECT_TRUE(drag.endsWith(2, deadline)) << tz2test::readSharedFile(log);
    EXPECT_EQ(tz2test::readFileBytes(desktop + L"/one.txt"), "one");
    EXPECT_EQ(tz2test::readFileBytes(desktop + L"/two.txt"), "two");
    EXPECT_FALSE(tz2::fileExists(outside + L"/one.txt"));
    EXPECT_FALSE(tz2::fileExists(outside + L"/two.txt"));

    ASSERT_TRUE(PostMessageW(helper, WM_CLOSE, 0, 0));
    EXPECT_TRUE(orvide.endsWith(0, deadline));
    EXPECT_TRUE(shell.stop(deadline));
}

} // namespace
