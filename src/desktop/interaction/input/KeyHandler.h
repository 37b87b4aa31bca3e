// The desktop's keyboard: key down and up in their order of steps, the
// Escape and Enter chains, the key shortcuts' table and messages, the hotkey
// assignment and flights, and the keys that start the line, grid and stroke
// arrangements.
//
// The handler reads and changes the interaction state and reads the marked
// icons and the active space; what it asks of other concerns goes out through
// the input commands, what it needs of the desktop's menus, overlays, top bar,
// camera and hotkey groups through `KeyDesk`; the left Windows key goes on to
// the system through the relay. All are given at construction; a test gives
// recording ones and no window. Main thread only.
#pragma once

#include "desktop/interaction/KeyTable.h"
#include "desktop/interaction/PopupMenuState.h"
#include "fund/math/Vector2.h"

#include <string>
#include <vector>

class HandlerNesting;
class Icon;
class InputCommands;
struct InteractionState;
struct SpaceState;
class WindowsKeyRelay;

// What the key handler needs of the rest of the desktop besides the commands.
class KeyDesk {
public:
    virtual ~KeyDesk() = default;

    // The question and the three gesture menus that Escape closes in turn.
    enum class Overlay { YesNoQuestion, SelectGroupMenu, NavigationMenu, SelectionMenu };
    virtual bool isOverlayShown(Overlay overlay) const = 0;
    virtual bool isOverlayClosing(Overlay overlay) const = 0;
    virtual void closeOverlay(Overlay overlay) = 0;
    // The action the shown question answers (negative: none bound).
    virtual int questionAction() const = 0;
    virtual void answerYesNoQuestion(bool yes) = 0;

    virtual bool isMenuOpen(PopupMenuId id) const = 0;
    virtual void closeMenu(PopupMenuId id) = 0;
    // The change-colour menu forgets its chosen colour.
    virtual void forgetChosenColor() = 0;
    // Any popup menu is open; a gesture overlay (selection or select-group
    // menu, sorting circle, delete gesture) is up.
    virtual bool isPopupMenuOpenForInput() const = 0;
    virtual bool isGestureOverlayUp() const = 0;

    // The top bar's move or zoom button is on; its buttons let go.
    virtual bool isMoveOrZoomButtonOn() const = 0;
    virtual void releaseBarButtons() = 0;
    // The right and middle buttons' handlers, as if the button went down or up.
    virtual void pressRightButton() = 0;
    virtual void releaseRightButton() = 0;
    virtual void pressMiddleButton() = 0;
    virtual void releaseMiddleButton() = 0;

    // The hotkey groups: the key assigned to the marked icons, the flight to
    // a key's icons, their marking; each answers whether it acted.
    virtual bool assignKeyShortcut(int key) = 0;
    virtual bool zoomToKeyShortcutIcons(int key) = 0;
    virtual bool selectKeyShortcutIcons(int key) = 0;

    virtual void unmarkAll() = 0;
    // The arrangements' steps on the marked icons.
    virtual void sortMarkedIcons() = 0;
    virtual void storeMarkedSizes() = 0;
    virtual void averageMarkedSize() = 0;
    virtual bool sortsAscending() const = 0;
    // The pointer in scene units; its y across the renderer (0 to 1).
    virtual tz2::Vector2Float pointerInScene() const = 0;
    virtual float normalizedPointerY() const = 0;

    virtual void markLayoutChanged() = 0;
    virtual void keepRunning() = 0;
    // A text of the language, and the centred message for 1.5 seconds.
    virtual std::wstring text(const wchar_t* group, const wchar_t* key) = 0;
    virtual void showCentredMessage(const std::wstring& text) = 0;
    // The labels and previews made anew at once (Q).
    virtual void renewDeviceObjects() = 0;
};

class KeyHandler {
public:
    struct Parts {
        InteractionState& input;
        HandlerNesting& nesting;
        const std::vector<Icon*>& marked;
        const SpaceState& spaces;
        WindowsKeyRelay& windowsKey;
        InputCommands& commands;
        KeyDesk& desk;
    };
    explicit KeyHandler(const Parts& parts);

    // The bound handlers: the key's virtual-key code (negative: no key
    // event, nothing happens). A key reached inside another handler's modal
    // loop only lets go of what its release lets go.
    void onKeyDown(int key);
    void onKeyUp(int key);
    // The steps of a press and a release.
    void pressKey(int key);
    void releaseKey(int key);
    // The first case of the chain that applies.
    void onEscape();
    void onEnter();

private:
    void showKeyMessage(const KeyRow& row);
    void startArrangementByKey(int key);

    InteractionState& m_In;
    HandlerNesting& m_Nesting;
    const std::vector<Icon*>& m_Marked;
    const SpaceState& m_Spaces;
    WindowsKeyRelay& m_WindowsKey;
    InputCommands& m_Commands;
    KeyDesk& m_Desk;
};
