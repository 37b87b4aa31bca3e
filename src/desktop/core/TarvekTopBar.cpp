// Tarvek's side of the top bar: the calls it makes into the other concerns.
//
// The bar itself is the frame's (core/frame/TopBar.h).
#include "desktop/core/Tarvek.h"

#include "desktop/core/frame/OverlayScreen.h"
#include "desktop/interaction/TopBarLayout.h"

// ---- The top bar's calls ---------------------------------------------------------------

// The held buttons from the input, the first monitor's centre from the
// camera's monitors and mapping.
TopBarCalls Tarvek::topBarCalls()
{
    TopBarCalls calls;
    calls.heldButtons = [this] {
        const InputView buttons = m_Input.mouse().view();
        return HeldButtons{buttons.leftDown, buttons.middleDown, buttons.rightDown};
    };
    calls.barCentreX = [this](int width) {
        return topBarCentreX(m_Camera.monitors(), m_Camera.screenToRenderer(), width);
    };
    calls.pointer = [this] { return getNormalizedPosition(); };
    calls.rendererSize = [this](int& width, int& height) { return getRendererSize(width, height); };
    calls.keepRunning = [this] { setKeepRunning(true); };
    return calls;
}
