// Tarvek's input wiring: the input desk and the input commands over the parts, with the slots for what the desktop still does itself.
#include "desktop/core/Tarvek.h"

#include "desktop/core/input/DesktopInputCommands.h"
#include "desktop/core/input/DesktopInputDesk.h"

std::unique_ptr<InputDesk> Tarvek::makeInputDesk()
{
    InputDeskCalls calls;
    calls.activateWindow = [this] { setActive(true); };
    calls.keepRunning = [this] { setKeepRunning(true); };
    calls.quit = [this] { quit(); };
    calls.isRunning = [this] { return isRunning(); };
    calls.textures = [this] { return getTextureManager(); };
    calls.renewDeviceObjects = [this] {
        onDeviceLost();
        onDeviceReset();
    };
    return makeDesktopInputDesk({*this, m_Input, m_Camera, m_Menus, m_Gestures, m_Frame, m_Shell, m_Layout, m_Files,
                                 m_Selection, m_Icons.items(), m_Icons.placement(), m_Icons, m_Scene.elements(), m_Lang,
                                 m_Icons.sortOptions(), m_FrameFlags},
                                std::move(calls));
}

std::unique_ptr<InputCommands> Tarvek::makeInputCommands()
{
    return makeDesktopInputCommands(
        {m_Camera, m_Shell, m_Files, m_SceneEditor, m_Layout, m_Selection, m_Menus, m_Gestures, m_Scene});
}
