// The desktop's keyboard: key down and up in their order of steps, the
// Escape and Enter chains, the key shortcuts' table and messages, the keys
// handed to the hotkey assignment and flight (gestures of their own that
// the running gestures keep), and the keys that start the line, grid and
// stroke arrangements.
//
// The handler reads and changes the interaction state and reads the marked
// icons and the active space; what it needs of the desktop's menus,
// overlays, top bar, camera and hotkey groups, and the input commands it asks
// of other concerns, go through the input desk (InputDesk.h), the mouse
// router's too; the left Windows key goes on to the system through the
// relay. All are given at construction; a test gives recording ones and no
// window. Main thread only.
#pragma once

#include "desktop/interaction/KeyTable.h"

#include <vector>

class HandlerNesting;
class Icon;
class InputDesk;
class MouseRouter;
struct InteractionState;
class RunningGestures;
class SelectionTools;
struct SpaceState;
class WindowsKeyRelay;

class KeyHandler {
public:
    struct Parts {
        InteractionState& input;
        HandlerNesting& nesting;
        const std::vector<Icon*>& marked;
        const SpaceState& spaces;
        WindowsKeyRelay& windowsKey;
        InputDesk& desk;
        // The keys D, F and G arm the mouse's arrangements.
        MouseRouter& mouse;
        // The mouse's running gesture, which Escape cancels first.
        RunningGestures& gestures;
        // Key S sizes the brush while held.
        SelectionTools& selectionTools;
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

    // The icon menu's row: the next key is assigned to the marked icons, as
    // after Ctrl's press.
    void armShortcutAssignment();
    // The camera landed: the flight to a key's icons is over, so the key's
    // next press flies again.
    void endShortcutFlight();
    // Ctrl went up where the desktop did not see it (a drop from another
    // program): it no longer counts as held.
    void letGoOfCtrl();

private:
    // What a key's release lets go of, also inside another handler's modal
    // loop: its latches and held flags, Ctrl the armed assignment, the key
    // that flew to its icons its hold.
    void letGoOf(int key);
    void showKeyMessage(const KeyRow& row);
    void startArrangementByKey(int key);

    InteractionState& m_In;
    HandlerNesting& m_Nesting;
    const std::vector<Icon*>& m_Marked;
    const SpaceState& m_Spaces;
    WindowsKeyRelay& m_WindowsKey;
    InputDesk& m_Desk;
    MouseRouter& m_Mouse;
    RunningGestures& m_Gestures;
    SelectionTools& m_SelectionTools;
};
