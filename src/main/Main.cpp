// The Windows entry point of Orvide and its application factory.
//
// Until the desktop application exists, the program runs the engine's plain
// window application: it attaches to the desktop and draws cleared frames.
//
// Command line: --screenshot FILE saves the renderer's picture of the third
// frame as a BMP file (used where no screen is watched, e.g. under Xvfb);
// --screenshot-on-request FILE saves the next frame's picture there whenever
// the helper window receives the screenshot request message (WindowProc.h).
#include "app/PlainWindowApplication.h"
#include "app/ProgramEntry.h"
#include "fund/version/CommandLine.h"
#include "fund/version/Product.h"

#include "BuildConfig.h"

#include <windows.h>

#include <new>

namespace {

const int kScreenshotFrame = 3;

// The single-instance mutex keeps the desktop application's class name, so
// that every build of the program shares one guard.
std::wstring getApplicationClassName() { return L"Tarvek"; }

bool isSingleInstance() { return true; }

tz2::Application* createApplication(const tz2::CommandLine& commandLine, const tz2::StartupRecord& startup)
{
    const tz2::Product product(ORVIDE_COMPANY_NAME, ORVIDE_PRODUCT_NAME, ORVIDE_VERSION_MAJOR, ORVIDE_VERSION_MINOR);
    auto* application = new (std::nothrow) tz2::PlainWindowApplication(commandLine, startup, product, L"Orvide", true);
    if (!application) return nullptr;
    for (int i = 0; i + 1 < commandLine.getCount(); ++i) {
        if (commandLine.getArgument(i) == L"--screenshot")
            application->requestScreenshot(commandLine.getArgument(i + 1), kScreenshotFrame);
        else if (commandLine.getArgument(i) == L"--screenshot-on-request")
            application->setScreenshotOnRequest(commandLine.getArgument(i + 1));
    }
    return application;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    const tz2::ApplicationFactory factory = {&getApplicationClassName, &isSingleInstance, &createApplication};
    return tz2::runProgram(instance, factory);
}
