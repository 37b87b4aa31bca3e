// Tarvek's side of the camera: what the camera asks of the rest of the desktop.
#include "desktop/core/Tarvek.h"

// What the camera reads of the input (the router's view, the buttons and
// the carry's and the selection tools' facts), the overlays it shows, the
// loop it keeps turning, the pick it flies to, the menus that hold the
// spaces still, the layout change, the corner label.
CameraCalls Tarvek::cameraCalls()
{
    CameraCalls calls;
    calls.input = [this] {
        CameraInput input;
        input.gestures = m_Input.mouse().view();
        input.leftDown = input.gestures.leftDown;
        input.middleDown = input.gestures.middleDown;
        input.rightDown = input.gestures.rightDown;
        input.markedDragged = m_Input.mouse().areMarkedDragged();
        input.selectsAllDepths = m_Input.mouse().selectionTools().takesAllDepths();
        return input;
    };
    calls.setKeepRunning = [this](bool keep) { setKeepRunning(keep); };
    calls.showCentredMessage = [this](const wchar_t* group, const wchar_t* key, float milliseconds) {
        m_Frame.overlays().showCentredMessage(group, key, milliseconds);
    };
    calls.hideCentredMessage = [this] { m_Frame.overlays().hideCentredMessage(); };
    calls.pickIcon = [this](const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText) {
        m_Selection.pickIcon(point, includeMarked, sameSpaceOnly, includeText);
        return m_Input.hover().m_pPickedIcon;
    };
    calls.endShortcutFlight = [this] { m_Input.keys().endShortcutFlight(); };
    calls.isAnyPopupMenuOpen = [this] { return m_Menus.isAnyPopupMenuOpen(); };
    calls.markLayoutChanged = [this] { m_Layout.markLayoutChanged(); };
    calls.showCornerLabel = [this](const wchar_t* text) { m_Frame.overlays().cornerLabel().show(text); };
    calls.fadeCornerHint = [this](const wchar_t* key, float opacity, bool& shown) {
        m_Frame.overlays().cornerLabel().fadeHint(key, opacity, shown);
    };
    calls.hasCornerLabel = [this] { return m_Scene.elements().m_pInfoTr != nullptr; };
    return calls;
}
