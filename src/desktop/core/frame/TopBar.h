// The top bar: its sprites and buttons (`TopBarState`), its slide, layout
// and colours, and the move and zoom toggles. One instance, the frame's
// (`FrameLoop::topBar`); main thread only.
//
// The scene build fills the elements (`state`); until then, and for any
// element the scene lacks, the bar skips it. The slide runs on the clock
// the popup menus share (interaction/TopBarMotion.h), the layout centres it
// on the first monitor (interaction/TopBarLayout.h). What it asks of the
// other concerns (the held buttons, the first monitor's centre, the run
// loop) goes through the slots of `TopBarCalls`.
#pragma once

#include "desktop/interaction/TopBarState.h"

#include "fund/math/Vector2.h"

#include <functional>

class AppClock;
class Icon;
struct ColorScheme;
struct FrameFlags;
struct HoverState;
struct IconLists;
struct SceneElements;

// The pointer's buttons as the input holds them in this turn.
struct HeldButtons {
    bool left = false;
    bool middle = false;
    bool right = false;
};

// What the bar reads and changes, borrowed for its life.
struct TopBarParts {
    // The marked icons (a released button leaves them) and the hovered one
    // (its circle shows).
    IconLists& items;
    const HoverState& hover;
    // The bar takes the menu colour (`m_ColorTopBar`), and so does the
    // scene's "ppaddbar".
    ColorScheme& colors;
    SceneElements& scene;
    // A slide that runs asks for frames (`m_bAnimating`).
    FrameFlags& flags;
    // The popup menus' clock and fade time: the slide takes as long as a
    // menu's fade.
    const AppClock& clock;
    const float& fadeTime;
};

// What the bar asks of the other concerns, one slot each; each starts as
// answering nothing held (or doing nothing) until the application binds
// its forward or a test its own.
struct TopBarCalls {
    std::function<HeldButtons()> heldButtons = [] { return HeldButtons{}; };
    // The pointer, normalised (0 to 1 across the client area), and the
    // renderer's size in pixels (false while no renderer exists).
    std::function<tz2::Vector2Float()> pointer = [] { return tz2::Vector2Float(0.0f, 0.0f); };
    std::function<bool(int& width, int& height)> rendererSize = [](int&, int&) { return false; };
    // The first monitor's centre in the renderer, normalised by its
    // `width` in pixels (the middle without monitors).
    std::function<float(int width)> barCentreX = [](int) { return 0.5f; };
    // The run loop keeps turning (a slide that starts needs its frames).
    std::function<void()> keepRunning = [] {};
};

class TopBar {
public:
    TopBar(const TopBarParts& parts, TopBarCalls calls);
    TopBar(const TopBar&) = delete;
    TopBar& operator=(const TopBar&) = delete;

    // The sprites, buttons and slide state; the scene build fills them.
    TopBarState& state() { return m_State; }
    const TopBarState& state() const { return m_State; }

    // ---- The buttons -----------------------------------------------------
    // The move and zoom buttons are toggles, on while marked; not while the
    // left (middle) button is held.
    bool isMoveButtonOn() const;
    bool isZoomButtonOn() const;
    bool isMoveOrZoomButton(const Icon* icon) const;
    // A marked button is unmarked and leaves the marked icons; the bar's
    // release takes move, zoom, about, undo and redo.
    void releaseMoveButton();
    void releaseZoomButton();
    void releaseBarButtons();
    // One of the six buttons, or the pointer on the close sprite (a right
    // release there opens no icon menu); never for null.
    bool isTopBarElement(const Icon* icon) const;
    // The pin: a bar that is unpinned closes.
    bool isPinned() const { return m_State.m_bBarPinned; }
    void setPinned(bool pinned);
    // The pointer is over the close sprite (as of the last update).
    bool isCloseHovered() const { return m_State.m_bBarCloseHovered; }

    // ---- The slide -------------------------------------------------------
    // Start the opening or closing (a running one turns back where it
    // stands); toggle opens a closing or closed bar and closes the others.
    void showTopBar();
    void closeTopBar();
    void toggleTopBar();
    // A pointer move: an unpinned bar opens near the top edge's middle and
    // closes away from it; nothing while the right button is held.
    void trackTopBar();

    // ---- Per frame -------------------------------------------------------
    // Per frame and once at the scene build: the close sprite's colour and
    // hover flag, the animation, the layout (in frames that animate, and
    // the first), the circles' and the bar's colours and "ppaddbar".
    void updateTopBar();

private:
    // A slide started: it needs frames.
    void slideStarted();
    void layOut(int width, int height);

    TopBarState m_State;
    IconLists& m_Items;
    const HoverState& m_Hover;
    ColorScheme& m_Colors;
    SceneElements& m_Scene;
    FrameFlags& m_FrameFlags;
    const AppClock& m_Clock;
    const float& m_fFadeTime;
    TopBarCalls m_Calls;
};
