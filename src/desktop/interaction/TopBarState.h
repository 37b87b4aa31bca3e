// The top bar: its sprites, its six buttons and its slide-in state. One
// instance, the top bar's (core/frame/TopBar.h); main thread only.
//
// The sprites hang under the scene element "bar" and are held by reference;
// the buttons are icons owned by the application (its list of bar icons,
// kept apart from the desktop's icons).
#pragma once

#include "fund/object/Ptr.h"

class Icon;

namespace tz2 {
class Sprite;
}

struct TopBarState {
    TopBarState();
    ~TopBarState();
    TopBarState(const TopBarState&) = delete;
    TopBarState& operator=(const TopBarState&) = delete;

    tz2::PtrOf<tz2::Sprite> m_pBarShadowSprite;
    tz2::PtrOf<tz2::Sprite> m_pBarTopSprite;
    tz2::PtrOf<tz2::Sprite> m_pUndoButtonBack;
    tz2::PtrOf<tz2::Sprite> m_pRedoButtonBack;
    tz2::PtrOf<tz2::Sprite> m_pMoveButtonBack;
    tz2::PtrOf<tz2::Sprite> m_pZoomButtonBack;
    tz2::PtrOf<tz2::Sprite> m_pAboutButtonBack;
    tz2::PtrOf<tz2::Sprite> m_pHideButtonBack;
    tz2::PtrOf<tz2::Sprite> m_pBarCloseSprite; // 16 x 16 pixels in the top right corner

    Icon* m_pUndoButton = nullptr;
    Icon* m_pRedoButton = nullptr;
    Icon* m_pMoveButton = nullptr;
    Icon* m_pZoomButton = nullptr;
    Icon* m_pAboutButton = nullptr;
    Icon* m_pHideButton = nullptr;
    // Whether the icon is one of the six buttons (never for null).
    bool isButton(const Icon* icon) const;
    // Each button that is the icon is forgotten (before the icon goes).
    void forgetButton(const Icon* icon);

    // Constructed shown; a bar that starts closed is moved to closing once.
    // Shown and closed are the states at rest: each is cleared as an
    // animation away from it starts (interaction/TopBarMotion.h).
    bool m_bOpening = false;
    bool m_bClosing = false;
    bool m_bShown = true;
    bool m_bClosed = false;
    double m_fBarFadeStart = 0.0; // start of the running animation, application clock, seconds
    float m_fBarFraction = 1.0f;  // 0 closed ... 1 open
    // The bar stays open whatever the pointer does (the pin button).
    bool m_bBarPinned = true;
    // The next update lays the bar out even when no animation runs (the
    // first one: the geometry of the scene build is replaced at once).
    bool m_bLayoutDue = true;
    bool m_bBarCloseHovered = false; // the pointer is over the close sprite
};
