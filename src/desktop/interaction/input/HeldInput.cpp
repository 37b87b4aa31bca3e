// What a released button or key lets go of, for the release handlers and their nested calls.
#include "desktop/interaction/input/HeldInput.h"

#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/SelectionTools.h"

#include <windows.h>

#include <initializer_list>

// Clears the one flag and nothing else, so a repeated release of the same button changes nothing.
void releaseHeldButton(InteractionState& in, MouseButton button)
{
    switch (button) {
    case MouseButton::Left:
        in.m_bLeftDown = false;
        break;
    case MouseButton::Middle:
        in.m_bMiddleDown = false;
        break;
    case MouseButton::Right:
        in.m_bRightDown = false;
        break;
    }
}

// The result indexes `m_KeyLatches`, so a caller must rule out -1 first. `ctrl` makes a difference
// for C alone.
int keyLatchOf(int key, bool ctrl)
{
    switch (key) {
    case 'A':
        return InteractionState::LatchA;
    case VK_ESCAPE:
        return InteractionState::LatchEscape;
    case VK_RETURN:
        return InteractionState::LatchEnter;
    case VK_DELETE:
        return InteractionState::LatchDelete;
    case VK_SPACE:
        return InteractionState::LatchSpace;
    case VK_TAB:
        return InteractionState::LatchTab;
    case VK_F2:
        return InteractionState::LatchF2;
    case 'C':
        return ctrl ? InteractionState::LatchCtrlC : InteractionState::LatchC;
    case 'X':
        return InteractionState::LatchX;
    case 'V':
        return InteractionState::LatchV;
    case VK_LEFT:
        return InteractionState::LatchLeft;
    case VK_RIGHT:
        return InteractionState::LatchRight;
    case VK_UP:
        return InteractionState::LatchUp;
    case VK_DOWN:
        return InteractionState::LatchDown;
    case 'O':
        return InteractionState::LatchO;
    case 'R':
        return InteractionState::LatchR;
    default:
        return -1;
    }
}

void releaseHeldKey(InteractionState& in, SelectionTools& tools, int key)
{
    // C's press took one of its two latches, by Ctrl at that time.
    for (bool ctrl : {false, true}) {
        // Both latches go because Ctrl may have been let go before C: Ctrl+C sets `LatchCtrlC`,
        // and a lookup with Ctrl already up would give `LatchC` and leave the other set. For the
        // other keys both passes find the same latch, and clearing it twice is harmless.
        const int latch = keyLatchOf(key, ctrl);
        if (latch >= 0) in.m_KeyLatches[latch] = false;
    }
    // These keys have no latch: the loop above got -1 for them and changed nothing, so their state
    // is let go here.
    switch (key) {
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
        in.m_bCtrlHeld = false;
        break;
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
        in.m_bShiftHeld = false;
        break;
    case 'S':
        // Called on each release of S, whether or not a sizing was running.
        tools.stopBrushSizing();
        break;
    default:
        break;
    }
}
