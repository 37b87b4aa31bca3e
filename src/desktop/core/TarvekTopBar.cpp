// Tarvek's side of the top bar (the calls it makes into the other concerns) and the back-space mode with its edge.
//
// The bar itself is the frame's (core/frame/TopBar.h).
#include "desktop/core/Tarvek.h"

#include "desktop/core/frame/OverlayScreen.h"
#include "desktop/interaction/BackSpaceEdge.h"
#include "desktop/interaction/SpaceMoves.h"
#include "desktop/interaction/TopBarLayout.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr float kEdgeBandPixels = 10.0f;
constexpr float kEdgeMarginPixels = 2.0f;
constexpr float kRefusalMilliseconds = 2000.0f;

bool allPicturesOrNotes(const std::vector<Icon*>& icons)
{
    return std::all_of(icons.begin(), icons.end(), [](const Icon* icon) { return icon->isPictureOrText(); });
}

} // namespace

// ---- The top bar's calls ---------------------------------------------------------------

// The held buttons from the input, the first monitor's centre from the
// camera's monitors and mapping.
TopBarCalls Tarvek::topBarCalls()
{
    TopBarCalls calls;
    calls.heldButtons = [this] {
        return HeldButtons{m_Input.m_bLeftDown, m_Input.m_bMiddleDown, m_Input.m_bRightDown};
    };
    calls.barCentreX = [this](int width) {
        return topBarCentreX(m_Camera.monitors(), m_Camera.screenToRenderer(), width);
    };
    calls.pointer = [this] { return getNormalizedPosition(); };
    calls.rendererSize = [this](int& width, int& height) { return getRendererSize(width, height); };
    calls.keepRunning = [this] { setKeepRunning(true); };
    return calls;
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
