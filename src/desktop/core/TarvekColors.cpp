// Tarvek's wiring of the colours part (core/colors/DesktopColors.h): the calls it makes into the desktop.
#include "desktop/core/Tarvek.h"

// Builds the table of callbacks through which the colours part reaches the frame, menus, shell and
// gestures; they capture `this` as a plain pointer, so the table must not be called after this
// Tarvek is gone.
ColorCalls Tarvek::colorCalls()
{
    ColorCalls calls;
    calls.beforeDialog = [this] {
        m_Frame.setSystemCursorVisible(true);
        renderFrame();
    };
    calls.dialogOwner = [this] { return m_Shell.dialogOwner(); };
    // Looked up at call time, not when the table is built.
    calls.menuIcon = [this] { return m_Menus.context().m_pMenuIcon; };
    calls.seedIcon = [this] { return m_Menus.context().m_pSeedIcon; };
    calls.recolorOverlays = [this] { m_Frame.overlays().recolorOverlays(); };
    calls.loadColors = [this](bool fromDefaults) { m_Shell.loadColors(fromDefaults); };
    calls.saveColors = [this] { m_Shell.saveColors(); };
    calls.askQuestion = [this](const std::wstring& text, int action) { m_Gestures.showYesNoQuestion(text, action); };
    return calls;
}
