// Tarvek's side of the files part: what the part may ask of the desktop, the window's drop and clipboard events bound to it.
#include "desktop/core/Tarvek.h"

#include "desktop/items/Icon.h"

// Fills the table of callbacks through which the files part reaches the window, frame, icons,
// selection, layout, gestures, menus and input. Each lambda holds only the bare `this` and looks
// its part up when called, so the table must not be used after this Tarvek is gone. Control also
// runs the other way: the drop and clipboard events below go straight on to `m_Files`.
FileCalls Tarvek::makeFileCalls()
{
    FileCalls calls;
    calls.helperWindow = [this] { return getHelperHwnd(); };
    calls.dialogOwner = [this] { return m_Shell.dialogOwner(); };
    calls.isWindowActive = [this] { return isActive(); };
    calls.setKeepRunning = [this](bool keep) { setKeepRunning(keep); };
    calls.setSystemCursorVisible = [this](bool visible) { m_Frame.setSystemCursorVisible(visible); };
    calls.pointer = [this] { return getNormalizedPosition(); };
    calls.pointerPixel = [this] {
        // Scales the normalized position by the client size read at the call, so a resize is
        // followed: x 0.25 in a 1600 wide client area gives 400. Fractions are kept.
        return tz2::Vector2Float(getNormalizedX() * static_cast<float>(getClientWidth()),
                                 getNormalizedY() * static_cast<float>(getClientHeight()));
    };
    calls.movePointerTo = [this](const tz2::Vector2Float& pixel) {
        // The casts cut the fraction off toward zero: 400.9 becomes 400.
        onMove(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    };
    calls.showMessage = [this](const wchar_t* group, const wchar_t* key, float milliseconds) {
        m_Frame.overlays().showCentredMessage(group, key, milliseconds);
    };
    calls.showMessageText = [this](const std::wstring& text, float milliseconds) {
        m_Frame.overlays().showCentredMessage(text, milliseconds);
    };
    calls.addIcon = [this](const tz2::PtrOf<Icon>& icon) { m_Icons.addIcon(icon); };
    calls.leaveGroup = [this](Icon* icon) { m_Icons.leaveGroup(icon); };
    calls.ungroupMarked = [this](bool wholeGroups) { m_Icons.ungroupMarked(wholeGroups); };
    calls.deleteGroup = [this](Group* group) { m_Icons.deleteGroup(group); };
    calls.forgetIcon = [this](Icon* icon) { m_Icons.forgetIcon(icon, true); };
    calls.forgetGroup = [this](Group* group) { m_Icons.forgetGroup(group); };
    calls.findIconByPathNoCase = [this](const std::wstring& path) { return m_Icons.findIconByPathNoCase(path); };
    calls.pruneVanishedIcons = [this](bool toPointer) { return m_Icons.pruneVanishedIcons(toPointer); };
    calls.buildSelectionRects = [this] { m_Selection.buildSelectionRects(); };
    calls.markLayoutChanged = [this] { m_Layout.markLayoutChanged(); };
    calls.reloadCurrentSnapshot = [this] { m_Layout.reloadCurrentSnapshot(); };
    // Nothing comes back through this slot; `action` goes along with the text to the gestures
    // part.
    calls.showYesNoQuestion = [this](const std::wstring& text, int action) {
        m_Gestures.showYesNoQuestion(text, action);
    };
    calls.showMoveCopyPasteMenu = [this] { m_Menus.rows().showMoveCopyPasteMenu(); };
    calls.isMoveCopyPasteMenuOpen = [this] { return m_Menus.isMoveCopyPasteMenuOpen(); };
    calls.isInputBusy = [this] {
        // One view is taken per call and all five flags are read from it. Any one of them makes
        // the input busy, so held marked icons or arranging count even with no button down.
        const InputView input = m_Input.mouse().view();
        return input.leftDown || input.middleDown || input.rightDown || input.markedHeld || input.arranging;
    };
    calls.letGoOfCtrl = [this] { m_Input.keys().letGoOfCtrl(); };
    calls.letGoOfMarked = [this] { m_Input.mouse().letGoOfMarked(); };
    calls.letGoOfButtons = [this] { m_Input.mouse().letGoOfButtons(); };
    return calls;
}

void Tarvek::onDropBegin(const tz2::Vector2Float& point) { m_Files.onDropBegin(point); }

void Tarvek::onDropFile(const std::wstring& path) { m_Files.onDropFile(path); }

void Tarvek::onClipboardUpdate() { m_Files.onClipboardUpdate(); }
