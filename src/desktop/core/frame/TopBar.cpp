// The top bar's operations: the move and zoom toggles and their releases, the slide, the pointer tracking and the per-frame colours and layout.
#include "desktop/core/frame/TopBar.h"

#include "desktop/base/ColorScheme.h"
#include "desktop/base/FrameFlags.h"
#include "desktop/base/SceneElements.h"
#include "desktop/core/AppClock.h"
#include "desktop/core/frame/OverlayScreen.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/TopBarLayout.h"
#include "desktop/interaction/TopBarMotion.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/postprocess/PostProcess.h"

#include <algorithm>
#include <utility>

namespace {

// Runs the top bar: which buttons are on, when the bar slides, and how it is placed and coloured.
// Pointer moves and toggles only start a slide; `updateTopBar` then advances it frame by frame,
// and a changed position marks the layout as due. `layOut` places sprites and buttons from the
// slide's fraction. Both halves share the bar state, where null elements are skipped, and the
// icons' marks, which decide whether move and zoom are on.
constexpr float kPanelAlpha = 239.0f;

void placeSprite(const tz2::PtrOf<tz2::Sprite>& sprite, const tz2::RectFloat& rect)
{
    if (sprite) sprite->setUVPosSize(rect);
}

void placeButton(Icon* button, const tz2::Vector2Float& corner)
{
    if (button) button->jumpToPosition(corner);
}

// One button unmarked and out of the marked icons.
void releaseBarButton(std::vector<Icon*>& marked, Icon* button)
{
    // An unmarked button returns early, so the list is searched only when there is a mark to take
    // away.
    if (!button || !button->isMarked()) return;
    button->setMarked(false);
    // Removes every occurrence of the button and keeps the other icons in order.
    marked.erase(std::remove(marked.begin(), marked.end(), button), marked.end());
}

} // namespace

TopBar::TopBar(const TopBarParts& parts, TopBarCalls calls)
    : m_Items(parts.items), m_Hover(parts.hover), m_Colors(parts.colors), m_Scene(parts.scene),
      m_FrameFlags(parts.flags), m_Clock(parts.clock), m_fFadeTime(parts.fadeTime), m_Calls(std::move(calls))
{}

// ---- The buttons -----------------------------------------------------------------------

bool TopBar::isMoveButtonOn() const
{
    // Holding the left button only suspends the toggle: the mark stays, so it counts as on again
    // after the release.
    return !m_Calls.heldButtons().left && m_State.m_pMoveButton && m_State.m_pMoveButton->isMarked();
}

bool TopBar::isZoomButtonOn() const
{
    return !m_Calls.heldButtons().middle && m_State.m_pZoomButton && m_State.m_pZoomButton->isMarked();
}

bool TopBar::isMoveOrZoomButton(const Icon* icon) const
{
    // The null test matters: a null icon would otherwise equal a button the scene has not filled
    // in.
    return icon && (icon == m_State.m_pMoveButton || icon == m_State.m_pZoomButton);
}

void TopBar::releaseMoveButton() { releaseBarButton(m_Items.m_MarkedIcons, m_State.m_pMoveButton); }

void TopBar::releaseZoomButton() { releaseBarButton(m_Items.m_MarkedIcons, m_State.m_pZoomButton); }

void TopBar::releaseBarButtons()
{
    // The hide button is not in this list, so its mark survives the release.
    for (Icon* button : {m_State.m_pMoveButton, m_State.m_pZoomButton, m_State.m_pAboutButton, m_State.m_pUndoButton,
                         m_State.m_pRedoButton})
        releaseBarButton(m_Items.m_MarkedIcons, button);
}

bool TopBar::isTopBarElement(const Icon* icon) const
{
    if (!icon) return false;
    if (m_State.isButton(icon)) return true;
    // This looks at the pointer alone, so any icon counts as a bar element while the pointer is
    // over the close sprite.
    return m_State.m_pBarCloseSprite && m_State.m_pBarCloseSprite->getUVPosSize().contains(m_Calls.pointer());
}

void TopBar::setPinned(bool pinned)
{
    m_State.m_bBarPinned = pinned;
    // Pinning does not open the bar; only unpinning starts a slide.
    if (!pinned) closeTopBar();
}

// ---- The slide -------------------------------------------------------------------------

void TopBar::slideStarted()
{
    m_Calls.keepRunning();
    m_FrameFlags.m_bAnimating = true;
}

void TopBar::showTopBar()
{
    // A slide is announced only when the state reports that one began; otherwise no frames are
    // asked for.
    if (beginTopBarOpening(m_State, m_Clock.now(), m_fFadeTime)) slideStarted();
}

void TopBar::closeTopBar()
{
    if (beginTopBarClosing(m_State, m_Clock.now(), m_fFadeTime)) slideStarted();
}

void TopBar::toggleTopBar()
{
    if (toggleTopBarMotion(m_State, m_Clock.now(), m_fFadeTime)) slideStarted();
}

void TopBar::trackTopBar()
{
    if (m_Calls.heldButtons().right) return;
    int width = 0, height = 0;
    // Without a renderer size the pointer cannot be judged against the bar, so the state stays as
    // it is.
    if (!m_Calls.rendererSize(width, height)) return;
    switch (trackTopBarPointer(m_State, m_Calls.pointer(), width, height)) {
    case TopBarRequest::Open:
        showTopBar();
        break;
    case TopBarRequest::Close:
        closeTopBar();
        break;
    case TopBarRequest::None:
        break;
    }
}

// ---- Per frame -------------------------------------------------------------------------

// The bar's sprites and buttons placed for its fraction, centred over the
// first monitor.
void TopBar::layOut(int width, int height)
{
    TopBarState& bar = m_State;
    const TopBarGeometry g = layoutTopBar(bar.m_fBarFraction, m_Calls.barCentreX(width), width, height);
    placeSprite(bar.m_pBarTopSprite, g.bar);
    placeSprite(bar.m_pBarShadowSprite, g.strip);
    // The two arrays must list the buttons in the same order, undo, redo, move, zoom, about, as
    // the layout's slots; a swap in one would put a button on another's circle.
    const tz2::PtrOf<tz2::Sprite>* circles[TopBarButtonSlots] = {&bar.m_pUndoButtonBack, &bar.m_pRedoButtonBack,
                                                                 &bar.m_pMoveButtonBack, &bar.m_pZoomButtonBack,
                                                                 &bar.m_pAboutButtonBack};
    Icon* buttons[TopBarButtonSlots] = {bar.m_pUndoButton, bar.m_pRedoButton, bar.m_pMoveButton, bar.m_pZoomButton,
                                        bar.m_pAboutButton};
    for (int slot = 0; slot < TopBarButtonSlots; ++slot) {
        placeSprite(*circles[slot], g.circles[slot]);
        placeButton(buttons[slot], g.buttons[slot]);
    }
    // The hide button has its own place in the layout and is not one of the slots.
    placeSprite(bar.m_pHideButtonBack, g.pinCircle);
    placeButton(bar.m_pHideButton, g.pinButton);
}

void TopBar::updateTopBar()
{
    const ColorScheme& colors = m_Colors;
    const HeldButtons held = m_Calls.heldButtons();
    const tz2::Vector2Float pointer = m_Calls.pointer();

    if (tz2::Sprite* close = m_State.m_pBarCloseSprite.get()) {
        // A held middle or right button suppresses the hover, so neither highlight nor flag shows
        // during such a drag.
        const bool over = !held.middle && !held.right && close->getUVPosSize().contains(pointer);
        const tz2::ColorRGBAUChar& color =
            over ? (held.left ? colors.m_ColorGroupOver : colors.m_ColorGroupMarked) : colors.m_ColorGroup;
        close->setColor(withAlpha(color, 255.0f));
        m_State.m_bBarCloseHovered = over;
    } else {
        // Cleared so that no hover from an earlier frame outlives the sprite.
        m_State.m_bBarCloseHovered = false;
    }

    // Advanced before the layout, so this frame already shows the new position.
    if (advanceTopBar(m_State, m_Clock.now(), m_fFadeTime)) {
        m_FrameFlags.m_bAnimating = true;
        m_State.m_bLayoutDue = true;
    }
    int width = 0, height = 0;
    // The flag is cleared only once a usable size is there; with no renderer or a size of 0 the
    // layout stays due for a later frame.
    if (m_State.m_bLayoutDue && m_Calls.rendererSize(width, height) && width > 0 && height > 0) {
        m_State.m_bLayoutDue = false;
        layOut(width, height);
    }

    // A circle shows while its button is hovered, and for move and zoom
    // while they are on; a toggle that is on looks pressed.
    const auto colorCircle = [&](const tz2::PtrOf<tz2::Sprite>& circle, const Icon* button, bool toggle) {
        if (!circle) return;
        // Reads the mark itself, not `isMoveButtonOn`, so the circle keeps its pressed look while
        // the mouse button is held.
        const bool on = toggle && button && button->isMarked();
        const bool hovered = button && m_Hover.m_pHoveredIcon == button;
        if (!hovered && !on) {
            // Hidden through alpha 0; the sprite stays in place.
            circle->setColor(withAlpha(colors.m_ColorMenu, 0.0f));
            return;
        }
        // A hovered undo circle turns pressed only while left is held; a marked move circle is
        // pressed even with the pointer elsewhere.
        const bool pressed = on || held.left;
        circle->setColor(withAlpha(pressed ? colors.m_ColorMenuMarked : colors.m_ColorMenuOver, 255.0f));
    };
    const TopBarState& bar = m_State;
    colorCircle(bar.m_pUndoButtonBack, bar.m_pUndoButton, false);
    colorCircle(bar.m_pRedoButtonBack, bar.m_pRedoButton, false);
    colorCircle(bar.m_pMoveButtonBack, bar.m_pMoveButton, true);
    colorCircle(bar.m_pZoomButtonBack, bar.m_pZoomButton, true);
    colorCircle(bar.m_pAboutButtonBack, bar.m_pAboutButton, false);
    colorCircle(bar.m_pHideButtonBack, bar.m_pHideButton, false);

    // Derived anew in each update, so a changed menu colour reaches the bar with the next one.
    m_Colors.m_ColorTopBar = withAlpha(colors.m_ColorMenu, kPanelAlpha);
    if (bar.m_pBarTopSprite) bar.m_pBarTopSprite->setColor(m_Colors.m_ColorTopBar);
    if (tz2::PostProcess* addBar = m_Scene.m_pPpAddBar.get()) {
        const tz2::ColorRGBAUChar& menu = colors.m_ColorMenu;
        // The pass takes floats from 0 to 1: the alpha 239 becomes about 0.937, matching the
        // sprite's.
        addBar->setParam0(tz2::Vector4Float(float(menu.r) / 255.0f, float(menu.g) / 255.0f, float(menu.b) / 255.0f,
                                            kPanelAlpha / 255.0f));
    }
}
