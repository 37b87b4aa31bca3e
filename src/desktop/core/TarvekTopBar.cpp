// Tarvek's top bar (slide, layout, colours, the move and zoom toggles) and the back-space mode with its edge.
//
// The bar's slide, layout and colours (interaction/TopBarMotion.h,
// TopBarLayout.h) work over the elements in `m_TopBar`; without them the
// bar does nothing.
#include "desktop/core/Tarvek.h"

#include "desktop/core/frame/OverlayScreen.h"
#include "desktop/interaction/BackSpaceEdge.h"
#include "desktop/interaction/SpaceMoves.h"
#include "desktop/interaction/TopBarLayout.h"
#include "desktop/interaction/TopBarMotion.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "scene/graphic/postprocess/PostProcess.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr float kPanelAlpha = 239.0f;
constexpr float kEdgeBandPixels = 10.0f;
constexpr float kEdgeMarginPixels = 2.0f;
constexpr float kRefusalMilliseconds = 2000.0f;
const tz2::ColorRGBAUChar kWhite(255, 255, 255, 255);

bool allPicturesOrNotes(const std::vector<Icon*>& icons)
{
    return std::all_of(icons.begin(), icons.end(), [](const Icon* icon) { return icon->isPictureOrText(); });
}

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
    if (!button || !button->isMarked()) return;
    button->setMarked(false);
    marked.erase(std::remove(marked.begin(), marked.end(), button), marked.end());
}

// The bar's sprites and buttons placed for its fraction, centred over
// the monitors as `mapping` puts them into the renderer's `width`.
void layOutTopBar(TopBarState& bar, const std::vector<tz2::RectInt>& monitors, const ScreenToRenderer& mapping,
                  int width, int height)
{
    const float centre = topBarCentreX(monitors, mapping, width);
    const TopBarGeometry g = layoutTopBar(bar.m_fBarFraction, centre, width, height);
    placeSprite(bar.m_pBarTopSprite, g.bar);
    placeSprite(bar.m_pBarShadowSprite, g.strip);
    const tz2::PtrOf<tz2::Sprite>* circles[TopBarButtonSlots] = {&bar.m_pUndoButtonBack, &bar.m_pRedoButtonBack,
                                                                 &bar.m_pMoveButtonBack, &bar.m_pZoomButtonBack,
                                                                 &bar.m_pAboutButtonBack};
    Icon* buttons[TopBarButtonSlots] = {bar.m_pUndoButton, bar.m_pRedoButton, bar.m_pMoveButton, bar.m_pZoomButton,
                                        bar.m_pAboutButton};
    for (int slot = 0; slot < TopBarButtonSlots; ++slot) {
        placeSprite(*circles[slot], g.circles[slot]);
        placeButton(buttons[slot], g.buttons[slot]);
    }
    placeSprite(bar.m_pHideButtonBack, g.pinCircle);
    placeButton(bar.m_pHideButton, g.pinButton);
}

} // namespace

// ---- Move and zoom toggles -------------------------------------------------------------

// The move and zoom buttons are toggles: their marked flag. On: not while the left (middle) button is held.
bool Tarvek::isMoveButtonOn() const
{
    return !m_Input.m_bLeftDown && m_TopBar.m_pMoveButton && m_TopBar.m_pMoveButton->isMarked();
}

bool Tarvek::isZoomButtonOn() const
{
    return !m_Input.m_bMiddleDown && m_TopBar.m_pZoomButton && m_TopBar.m_pZoomButton->isMarked();
}

bool Tarvek::isMoveOrZoomButton(const Icon* icon) const
{
    return icon && (icon == m_TopBar.m_pMoveButton || icon == m_TopBar.m_pZoomButton);
}

// A marked button is unmarked and leaves the marked icons; the bar's
// release takes move, zoom, about, undo and redo.
void Tarvek::releaseMoveButton() { releaseBarButton(m_Items.m_MarkedIcons, m_TopBar.m_pMoveButton); }

void Tarvek::releaseZoomButton() { releaseBarButton(m_Items.m_MarkedIcons, m_TopBar.m_pZoomButton); }

void Tarvek::releaseBarButtons()
{
    for (Icon* button : {m_TopBar.m_pMoveButton, m_TopBar.m_pZoomButton, m_TopBar.m_pAboutButton,
                         m_TopBar.m_pUndoButton, m_TopBar.m_pRedoButton})
        releaseBarButton(m_Items.m_MarkedIcons, button);
}

// ---- Slide -----------------------------------------------------------------------------

// Start the opening or closing (a running one turns back where it
// stands); toggle opens a closing or closed bar and closes the others.
void Tarvek::showTopBar()
{
    if (!beginTopBarOpening(m_TopBar, m_MenuContext.m_Clock.now(), m_MenuContext.m_fMenuFadeTime)) return;
    setKeepRunning(true);
    m_FrameFlags.m_bAnimating = true;
}

void Tarvek::closeTopBar()
{
    if (!beginTopBarClosing(m_TopBar, m_MenuContext.m_Clock.now(), m_MenuContext.m_fMenuFadeTime)) return;
    setKeepRunning(true);
    m_FrameFlags.m_bAnimating = true;
}

void Tarvek::toggleTopBar()
{
    if (!toggleTopBarMotion(m_TopBar, m_MenuContext.m_Clock.now(), m_MenuContext.m_fMenuFadeTime)) return;
    setKeepRunning(true);
    m_FrameFlags.m_bAnimating = true;
}

// A pointer move: an unpinned bar opens near the top edge's middle and
// closes away from it; nothing while the right button is held.
void Tarvek::trackTopBar()
{
    if (m_Input.m_bRightDown) return;
    int width = 0, height = 0;
    if (!getRendererSize(width, height)) return;
    switch (trackTopBarPointer(m_TopBar, getNormalizedPosition(), width, height)) {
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

// Per frame and once at the scene build: the close sprite's colour and
// hover flag, the animation, the layout (in frames that animate, and the
// first), the circles' and the bar's colours and "ppaddbar".
void Tarvek::updateTopBar()
{
    const ColorScheme& colors = m_Colors;
    const InteractionState& in = m_Input;
    const tz2::Vector2Float pointer = getNormalizedPosition();

    if (tz2::Sprite* close = m_TopBar.m_pBarCloseSprite.get()) {
        const bool over = !in.m_bMiddleDown && !in.m_bRightDown && close->getUVPosSize().contains(pointer);
        const tz2::ColorRGBAUChar& color =
            over ? (in.m_bLeftDown ? colors.m_ColorGroupOver : colors.m_ColorGroupMarked) : colors.m_ColorGroup;
        close->setColor(withAlpha(color, 255.0f));
        m_TopBar.m_bBarCloseHovered = over;
    } else {
        m_TopBar.m_bBarCloseHovered = false;
    }

    if (advanceTopBar(m_TopBar, m_MenuContext.m_Clock.now(), m_MenuContext.m_fMenuFadeTime)) {
        m_FrameFlags.m_bAnimating = true;
        m_TopBar.m_bLayoutDue = true;
    }
    int width = 0, height = 0;
    if (m_TopBar.m_bLayoutDue && getRendererSize(width, height) && width > 0 && height > 0) {
        m_TopBar.m_bLayoutDue = false;
        layOutTopBar(m_TopBar, m_Camera.monitors(), m_Camera.screenToRenderer(), width, height);
    }

    // A circle shows while its button is hovered, and for move and zoom
    // while they are on; a toggle that is on looks pressed.
    const auto colorCircle = [&](const tz2::PtrOf<tz2::Sprite>& circle, const Icon* button, bool toggle) {
        if (!circle) return;
        const bool on = toggle && button && button->isMarked();
        const bool hovered = button && m_Hover.m_pHoveredIcon == button;
        if (!hovered && !on) {
            circle->setColor(withAlpha(colors.m_ColorMenu, 0.0f));
            return;
        }
        const bool pressed = on || in.m_bLeftDown;
        circle->setColor(withAlpha(pressed ? colors.m_ColorMenuMarked : colors.m_ColorMenuOver, 255.0f));
    };
    const TopBarState& bar = m_TopBar;
    colorCircle(bar.m_pUndoButtonBack, bar.m_pUndoButton, false);
    colorCircle(bar.m_pRedoButtonBack, bar.m_pRedoButton, false);
    colorCircle(bar.m_pMoveButtonBack, bar.m_pMoveButton, true);
    colorCircle(bar.m_pZoomButtonBack, bar.m_pZoomButton, true);
    colorCircle(bar.m_pAboutButtonBack, bar.m_pAboutButton, false);
    colorCircle(bar.m_pHideButtonBack, bar.m_pHideButton, false);

    m_Colors.m_ColorTopBar = withAlpha(colors.m_ColorMenu, kPanelAlpha);
    if (bar.m_pBarTopSprite) bar.m_pBarTopSprite->setColor(m_Colors.m_ColorTopBar);
    if (tz2::PostProcess* addBar = m_Scene.m_pPpAddBar.get()) {
        const tz2::ColorRGBAUChar& menu = colors.m_ColorMenu;
        addBar->setParam0(tz2::Vector4Float(float(menu.r) / 255.0f, float(menu.g) / 255.0f, float(menu.b) / 255.0f,
                                            kPanelAlpha / 255.0f));
    }
}

// ---- Back space ------------------------------------------------------------------------

// Back-space mode with its label "Back Space"; not while a camera move
// runs or a popup menu is open. Leaving it without a drag unmarks the
// back-space icons; during a left drag the dragged icons follow.
void Tarvek::setBackSpaceMode(bool on)
{
    if (m_Camera.views().m_CameraMove.moving || isAnyPopupMenuOpen()) return;
    m_Camera.spaces().m_bBackHintShown = false;
    const InteractionState& in = m_Input;
    const bool held = m_Mouse.view().markedHeld;
    if (!on && !held && !in.m_bLeftDown) {
        m_Selection.unmarkWhere([](const Icon& icon) { return icon.isInBackSpace(); });
    }
    m_Camera.spaces().m_bBackSpaceMode = on;
    if (!on) m_Camera.spaces().m_bBackSpaceDrag = false;
    m_Frame.overlays().cornerLabel().show(on ? L"Back Space" : nullptr);
    if (held && in.m_bLeftDown && !m_Mouse.isArranging() && !in.m_bMiddleDown && !in.m_bRightDown)
        setMarkedInBackSpace(on);
}

// The marked pictures and notes (and their groups) into or out of the
// back space; with on, out of the screen space first. Nothing when none
// is marked.
void Tarvek::setMarkedInBackSpace(bool on)
{
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    // A drag may outlive the icons it held (their files vanished).
    if (marked.empty()) return;
    if (on && marked.front()->isInScreenSpace()) {
        for (Icon* icon : marked) icon->setScreenSpace(false);
        for (Group* group : groupsOf(marked)) group->setScreenSpace(false);
    }
    std::vector<Icon*> pictures;
    std::copy_if(marked.begin(), marked.end(), std::back_inserter(pictures),
                 [](const Icon* icon) { return icon->isPictureOrText(); });
    for (Icon* picture : pictures) picture->setBackSpace(on);
    for (Group* group : groupsOf(pictures)) group->setBackSpace(on);
    markLayoutChanged();
}

// Per frame (the update's phase 16): the edge gesture while marked icons
// are dragged (interaction/BackSpaceEdge.h) and the hint "back" in the
// corner of the monitor under the pointer.
void Tarvek::updateBackSpaceEdge()
{
    if (m_Camera.spaces().m_bScreenSpaceMode) return;
    int width = 0, height = 0;
    if (!getRendererSize(width, height) || width <= 0 || height <= 0) return;
    const InteractionState& in = m_Input;
    BackSpaceEdgeFrame frame;
    frame.x = getNormalizedX();
    frame.band = kEdgeBandPixels / float(width);
    frame.margin = kEdgeMarginPixels / float(width);
    frame.backSpaceMode = m_Camera.spaces().m_bBackSpaceMode;
    const bool held = m_Mouse.view().markedHeld;
    frame.iconsDragged = held && !in.m_bMiddleDown && !in.m_bRightDown && !m_Mouse.isArranging() &&
                         !m_Mouse.view().selecting && !m_Camera.views().m_CameraMove.moving;
    frame.carriesOthers = held && in.m_bLeftDown && !allPicturesOrNotes(m_Items.m_MarkedIcons);
    const BackSpaceEdgeStep step = stepBackSpaceEdge(m_Camera.spaces(), frame);
    if (step.refused) {
        m_Frame.overlays().showCentredMessage(L"textcenter", L"onlybmps", kRefusalMilliseconds);
        return;
    }
    if (step.switchMode) {
        if (step.atLeftEdge) m_Camera.spaces().m_bEdgeDisarmed = true;
        setBackSpaceMode(!m_Camera.spaces().m_bBackSpaceMode);
    }
    const float alpha = step.bandAlpha ? *step.bandAlpha : (m_Camera.spaces().m_bBackSpaceMode ? 1.0f : 0.0f);
    if (alpha > 0.0f && m_Scene.m_pInfoTr) m_Camera.spaces().m_fBackHintAlpha = alpha;
    m_Frame.overlays().cornerLabel().fadeHint(L"back", alpha, m_Camera.spaces().m_bBackHintShown);
}
