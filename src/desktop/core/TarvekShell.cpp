// Tarvek's side of the shell part: what the part may ask of the desktop, and the window's tray events bound to it.
#include "desktop/core/Tarvek.h"

ShellCalls Tarvek::makeShellCalls()
{
    ShellCalls calls;
    calls.dialogOwner = [this] { return dialogOwner(); };
    calls.helperWindow = [this] { return getHelperHwnd(); };
    calls.showCentredMessage = [this](const std::wstring& text, float milliseconds) {
        showCentredMessage(text, milliseconds);
    };
    return calls;
}

void Tarvek::onTaskbarCreated() { m_Shell.onTaskbarCreated(); }

void Tarvek::showTrayMenu(HWND window) { m_Shell.showTrayMenu(window); }

// "Show" has nothing to bring back: the desktop is always shown.
void Tarvek::onTrayShow() {}

void Tarvek::onTrayToggleStartup() { m_Shell.onTrayToggleStartup(); }

void Tarvek::onTrayExit() { quit(); }
