// Tarvek's wiring of the gestures part (core/gestures/DesktopGestures.h): what the gesture menus and the question ask of the rest of the desktop.
#include "desktop/core/Tarvek.h"

// Builds the callbacks for the gestures part in two layers: the nested `menus` table serves
// pointer, size and camera moves, and the outer one acts on files, icons, colours and layout.
// Slots with fixed arguments settle a choice here that the gestures part cannot change.
GestureCalls Tarvek::gestureCalls()
{
    GestureCalls calls;
    // Has to be a reference: the slots set through it land in `calls.menus`, while a copy would be
    // lost on return.
    GestureMenuCalls& menus = calls.menus;
    menus.pointer = [this] { return getNormalizedPosition(); };
    menus.pointerPixel = [this] { return getRendererPosition(); };
    menus.rendererSize = [this] {
        int width = 0;
        int height = 0;
        // Without a renderer size the answer is (0, 0), so a caller must check before dividing by
        // it.
        if (!getRendererSize(width, height)) return tz2::Vector2Int(0, 0);
        return tz2::Vector2Int(width, height);
    };
    menus.markAnimating = [this] { m_FrameFlags.m_bAnimating = true; };
    menus.keepRunning = [this] { setKeepRunning(true); };
    menus.zoomToIconAt = [this](const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly,
                                bool includeText) {
        m_Camera.zoomToIconAt(point, includeMarked, sameSpaceOnly, includeText);
    };
    menus.stepCameraPathBack = [this] { m_Camera.stepCameraPathBack(); };
    menus.stepCameraPathForward = [this] { m_Camera.stepCameraPathForward(); };
    menus.zoomOutToTop = [this] { m_Camera.zoomOutToTop(); };

    calls.openMarkedFiles = [this] { m_Files.openMarkedFiles(false); };
    calls.dropMarkedOnIcon = [this](Icon* target, bool copy) { m_Files.dropMarkedOnIcon(target, copy); };
    calls.openMarkedWith = [this](const std::wstring& program) { m_Files.openMarkedWith(program, true); };
    calls.undoDrop = [this] { m_Layout.reloadCurrentSnapshot(); };
    calls.useDefaultColors = [this] {
        // The scheme comes first, so that `saveColors` runs with the defaults already applied.
        m_Colors.applyDefaultColorScheme();
        m_Shell.saveColors();
        m_Layout.markLayoutChanged();
    };
    calls.deleteMarkedIcons = [this] { m_Files.deleteMarkedIcons(); };
    calls.ungroupMarked = [this](bool wholeGroups) { m_Icons.ungroupMarked(wholeGroups); };
    // Runs as an input command, unlike the neighbouring slots, which call their part directly.
    calls.emptyRecycleBin = [this] { m_Input.commands().run(InputCommand::EmptyRecycleBin); };
    calls.markLayoutChanged = [this] { m_Layout.markLayoutChanged(); };
    calls.showHelpText = [this](const std::wstring& text) { m_Frame.overlays().setHelpText(text); };
    return calls;
}
