// Tarvek's side of the popup menus (core/menus/DesktopMenus.h): the calls the menus, their rows and their shows make into the desktop.
#include "desktop/core/Tarvek.h"

#include "desktop/items/Icon.h"
#include "fund/math/Vector2.h"

MenuCalls Tarvek::menuCalls()
{
    MenuCalls calls;
    calls.pointer = [this] { return getNormalizedPosition(); };
    calls.isLeftDown = [this] { return m_Input.mouse().view().leftDown; };
    calls.taskbar = [this] {
        MenuTaskbar taskbar;
        taskbar.edge = getTaskbarEdge();
        taskbar.width = getTaskbarWidth();
        taskbar.height = getTaskbarHeight();
        return taskbar;
    };
    calls.markAnimating = [this] { m_FrameFlags.m_bAnimating = true; };
    calls.keepRunning = [this] { setKeepRunning(true); };
    calls.markLayoutChanged = [this] { m_Layout.markLayoutChanged(); };
    // The release on a menu does no click: the router swallows it when the
    // release lands on a menu (`swallowRelease` stays unset).
    calls.saveColors = [this] { m_Shell.saveColors(); };
    return calls;
}

// What the rows ask that is still the desktop's.
MenuRowCalls Tarvek::menuRowCalls()
{
    MenuRowCalls calls;
    calls.showMessage = [this](const wchar_t* group, const wchar_t* key, float milliseconds) {
        m_Frame.overlays().showCentredMessage(group, key, milliseconds);
    };
    calls.pointer = [this] { return getPointerPosition(); };
    calls.setSystemCursorVisible = [this](bool visible) { m_Frame.setSystemCursorVisible(visible); };
    calls.languageInUse = [this] { return getLanguageName(); };
    // Quit saves what waits (the layout among it); the entry starts the
    // program again once this one has ended and let go of its mutex.
    calls.quitAndRestart = [this] {
        quit();
        restart();
    };
    return calls;
}
