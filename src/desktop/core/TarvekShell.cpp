// Tarvek's side of the shell part: what the part may ask of the desktop, and the window's tray events bound to it.
#include "desktop/core/Tarvek.h"

#include "desktop/items/Icon.h"

ShellCalls Tarvek::makeShellCalls()
{
    ShellCalls calls;
    calls.instance = [this] { return static_cast<HINSTANCE>(getInstanceHandle()); };
    calls.helperWindow = [this] { return getHelperHwnd(); };
    calls.sceneWindow = [this] { return getHwnd(); };
    calls.showCentredMessage = [this](const std::wstring& text, float milliseconds) {
        m_Frame.overlays().showCentredMessage(text, milliseconds);
    };
    calls.renameIcon = [](Icon& icon, const std::wstring& text) { return icon.rename(text); };
    calls.markLayoutChanged = [this] { m_Layout.markLayoutChanged(); };
    calls.selectByName = [this](const std::wstring& text) { m_Selection.selectByName(text); };
    calls.showFoundCount = [this] { m_Selection.showFoundCount(); };
    calls.isMoveOrZoomButton = [this](const Icon* icon) { return m_Frame.topBar().isMoveOrZoomButton(icon); };
    calls.addNewFileTemplate = [this](const std::wstring& name, const std::wstring& extension) {
        return m_Menus.rows().addNewFileTemplate(name, extension);
    };
    calls.redrawIconLabels = [this] { m_Icons.redrawIconLabels(); };
    return calls;
}

void Tarvek::onTaskbarCreated() { m_Shell.onTaskbarCreated(); }

void Tarvek::showTrayMenu(HWND window) { m_Shell.showTrayMenu(window); }

// "Show" has nothing to bring back: the desktop is always shown.
void Tarvek::onTrayShow() {}

void Tarvek::onTrayToggleStartup() { m_Shell.onTrayToggleStartup(); }

void Tarvek::onTrayExit() { quit(); }
