// The Windows entry point of Orvide and its application factory: the
// desktop application `Tarvek`.
//
// Command line:
//   --screenshot FILE             saves the renderer's picture of the third
//                                 frame as a BMP file (where no screen is
//                                 watched, e.g. under Xvfb);
//   --screenshot-on-request FILE  saves the next frame's picture there
//                                 whenever the helper window receives the
//                                 screenshot request message (WindowProc.h);
//   --desktop-folder DIR          shows DIR in place of the user's desktop;
//   --user-folder DIR             keeps the per-user files (config.ini, the
//                                 log, the layout) in DIR in place of the
//                                 user's application data;
//   --no-update-check             no update check at start-up.
// The folder switches let tests and development runs keep away from the
// user's own desktop and settings.
#include "app/ProgramEntry.h"
#include "desktop/core/Tarvek.h"
#include "fund/version/CommandLine.h"

#include <windows.h>

#include <new>

namespace {

const int kScreenshotFrame = 3;

// The single-instance mutex is named after the desktop application's class.
std::wstring getApplicationClassName() { return L"Tarvek"; }

bool isSingleInstance() { return true; }

tz2::Application* createApplication(const tz2::CommandLine& commandLine, const tz2::StartupRecord& startup)
{
    auto* application = new (std::nothrow) Tarvek(commandLine, startup);
    if (!application) return nullptr;
    for (int i = 0; i + 1 < commandLine.getCount(); ++i) {
        const std::wstring& argument = commandLine.getArgument(i);
        const std::wstring& value = commandLine.getArgument(i + 1);
        if (argument == L"--screenshot")
            application->requestScreenshot(value, kScreenshotFrame);
        else if (argument == L"--screenshot-on-request")
            application->setScreenshotOnRequest(value);
        else if (argument == L"--desktop-folder")
            application->desktopScene().setDesktopFolder(value);
        else if (argument == L"--user-folder")
            application->setUserFolder(value);
    }
    return application;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    const tz2::ApplicationFactory factory = {&getApplicationClassName, &isSingleInstance, &createApplication};
    return tz2::runProgram(instance, factory);
}
