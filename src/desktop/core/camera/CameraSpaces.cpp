// The camera's spaces: the screen-space and back-space modes, the marked icons moved between spaces, the screen edges.
#include "desktop/core/camera/DesktopCamera.h"

#include "app/input/Mouse.h"
#include "desktop/core/IconPlacement.h"
#include "desktop/core/camera/ScreenEdges.h"
#include "desktop/interaction/BackSpaceEdge.h"
#include "desktop/interaction/SpaceMoves.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/Selection.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Switches the desktop between its screen-space and back-space modes and moves marked icons along
// with the switch. Each turn an update function expresses the pointer and the edge widths as
// fractions of the renderer's width, lets a step function advance the gesture flags in m_Spaces,
// then carries out the answer through a mode setter and a corner hint. Each update returns at once
// while the other gesture's mode is on, so leaving a mode is handled by its own gesture. The
// setters ask for the input again to decide whether held icons come along.
constexpr float kEdgeBandPixels = 10.0f;
constexpr float kEdgeMarginPixels = 2.0f;
constexpr float kRefusalMilliseconds = 2000.0f;

// A new line, rectangle or free-hand group is armed (or being drawn).
bool groupDrawingArmed(const InputView& input) { return input.arranging && input.drawsNewGroup; }

// Returns a new list in the marking's order, so a remembered marking does not change when the
// marked icons do.
std::vector<Icon*> markedInSpace(const std::vector<Icon*>& marked, bool screenSpace)
{
    std::vector<Icon*> out;
    std::copy_if(marked.begin(), marked.end(), std::back_inserter(out),
                 [screenSpace](const Icon* icon) { return icon->isInScreenSpace() == screenSpace; });
    return out;
}

std::vector<Icon*> picturesAndNotes(const std::vector<Icon*>& icons)
{
    std::vector<Icon*> pictures;
    std::copy_if(icons.begin(), icons.end(), std::back_inserter(pictures),
                 [](const Icon* icon) { return icon->isPictureOrText(); });
    return pictures;
}

// True for an empty list too, so a drag whose icons have all vanished does not count as carrying
// other icons.
bool allPicturesOrNotes(const std::vector<Icon*>& icons)
{
    return std::all_of(icons.begin(), icons.end(), [](const Icon* icon) { return icon->isPictureOrText(); });
}

} // namespace

// ---- Screen space ------------------------------------------------------------------

void DesktopCamera::setScreenSpaceMode(bool on)
{
    if (m_Views.m_CameraMove.moving || m_Calls.isAnyPopupMenuOpen()) return;
    m_Spaces.m_bEdgeShown = false;
    // The mode may be set to the value it already has; the former value keeps such a call from
    // overwriting the remembered markings below.
    const bool wasOn = m_Spaces.m_bScreenSpaceMode;
    m_Spaces.m_bScreenSpaceMode = on;
    const CameraInput input = m_Calls.input();
    const bool held = input.gestures.markedHeld;
    // Unmarking comes before the lists are taken below, so they hold only what is still marked.
    // With the left button down or icons held the marks must stay, since the drag works on the
    // marked icons.
    if (wasOn && !on && !held && !input.leftDown) {
        m_Selection.unmarkWhere([](const Icon& icon) { return icon.isInScreenSpace(); });
    }
    m_Calls.showCornerLabel(on ? L"Top Space" : nullptr);
    if (held && input.leftDown && !groupDrawingArmed(input.gestures) && !input.rightDown && !input.middleDown) {
        // The held icons come along into the new space.
        setMarkedInScreenSpace(on);
    } else if (wasOn != on) {
        // The screen-space list is renewed on both switches, the desktop list only on entering.
        // With three marked icons, two of them in screen space, entering stores two and one;
        // leaving keeps that one as it was.
        m_Spaces.m_ScreenSpaceMarked = markedInSpace(m_Items.m_MarkedIcons, true);
        if (on) m_Spaces.m_DesktopSpaceMarked = markedInSpace(m_Items.m_MarkedIcons, false);
    }
}

// The first marked icon decides for the whole list. With on, pictures and notes leave the back
// space before that test; with off they do not, so a first icon in the back space keeps the list
// where it is.
void DesktopCamera::setMarkedInScreenSpace(bool on)
{
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    // A drag may outlive the icons it held (their files vanished).
    if (marked.empty()) return;
    if (on) {
        const std::vector<Icon*> pictures = picturesAndNotes(marked);
        for (Icon* picture : pictures) picture->setBackSpace(false);
        for (Group* group : groupsOf(pictures)) group->setBackSpaceFlag(false);
    }
    // Icons held in the back space keep their space.
    if (!marked.front()->isInBackSpace()) putInScreenSpace(marked, on);
    m_Calls.markLayoutChanged();
}

// Icons held in the back space pass through the first call unchanged and leave by the second,
// which moves only pictures and notes.
void DesktopCamera::moveMarkedToDesktopSpace()
{
    setMarkedInScreenSpace(false);
    setMarkedInBackSpace(false);
}

// Compares each icon's space before and after the move, whatever the move does. The icon pointers
// are used again afterwards, so the move must not delete icons.
void DesktopCamera::moveMarkedKeepingThemApart(const std::function<void()>& move)
{
    std::vector<std::pair<Icon*, IconSpace>> before;
    for (Icon* icon : m_Items.m_MarkedIcons) before.emplace_back(icon, icon->getSpace());
    move();
    // An icon keeps its place on the screen as it changes space; one that
    // lands on an icon of its new space goes beside it. Grouped icons keep
    // the places of their group.
    std::vector<Icon*> arrived;
    for (const auto& [icon, space] : before)
        if (icon->getSpace() != space && !icon->getGroup()) arrived.push_back(icon);
    m_Placement.moveAllOffOthers(arrived);
}

void DesktopCamera::updateScreenEdges()
{
    if (m_Spaces.m_bBackSpaceMode) return;
    int width = 0, height = 0;
    // Both pixel widths are divided by this width, so an unknown or zero size ends the turn here.
    if (!m_Pointer.getRendererSize(width, height) || width <= 0 || height <= 0) return;
    const CameraInput input = m_Calls.input();
    ScreenEdgeFrame frame;
    frame.x = m_Pointer.getNormalizedX();
    // At a width of 2000 pixels the band is 0.005 and the margin 0.001.
    frame.band = kEdgeBandPixels / float(width);
    frame.margin = kEdgeMarginPixels / float(width);
    frame.screenSpaceMode = m_Spaces.m_bScreenSpaceMode;
    const InputView& gestures = input.gestures;
    // When this turns false with the pointer near the left edge, for instance by a middle press,
    // stepScreenEdge disarms the edge until a drag has moved away from it.
    frame.iconsDragged = gestures.markedHeld && !input.middleDown && !input.rightDown && !groupDrawingArmed(gestures) &&
                         !gestures.selecting && !m_Views.m_CameraMove.moving;
    const ScreenEdgeStep step = stepScreenEdge(m_Spaces, frame);
    if (step.toggle) setScreenSpaceMode(!m_Spaces.m_bScreenSpaceMode);
    // Read after the switch, so without a band factor the hint follows the new mode in the same
    // frame: 1 on entering, 0 on leaving.
    const float factor = step.bandFactor ? *step.bandFactor : (m_Spaces.m_bScreenSpaceMode ? 1.0f : 0.0f);
    m_Spaces.m_fEdgeFactor = factor;
    m_Calls.fadeCornerHint(L"front", factor, m_Spaces.m_bEdgeShown);
}

// ---- Back space --------------------------------------------------------------------

void DesktopCamera::setBackSpaceMode(bool on)
{
    if (m_Views.m_CameraMove.moving || m_Calls.isAnyPopupMenuOpen()) return;
    m_Spaces.m_bBackHintShown = false;
    const CameraInput input = m_Calls.input();
    const bool held = input.gestures.markedHeld;
    if (!on && !held && !input.leftDown) {
        m_Selection.unmarkWhere([](const Icon& icon) { return icon.isInBackSpace(); });
    }
    m_Spaces.m_bBackSpaceMode = on;
    if (!on) m_Spaces.m_bBackSpaceDrag = false;
    m_Calls.showCornerLabel(on ? L"Back Space" : nullptr);
    // Any arranging keeps the held icons where they are, while the screen-space switch holds them
    // back only when a new group is drawn.
    if (held && input.leftDown && !input.gestures.arranging && !input.middleDown && !input.rightDown)
        setMarkedInBackSpace(on);
}

void DesktopCamera::setMarkedInBackSpace(bool on)
{
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    // A drag may outlive the icons it held (their files vanished).
    if (marked.empty()) return;
    // All marked icons and their groups leave the screen space, but only pictures and notes go on
    // into the back space; the others end up on the desktop.
    if (on && marked.front()->isInScreenSpace()) {
        for (Icon* icon : marked) icon->setScreenSpace(false);
        for (Group* group : groupsOf(marked)) group->setScreenSpace(false);
    }
    const std::vector<Icon*> pictures = picturesAndNotes(marked);
    for (Icon* picture : pictures) picture->setBackSpace(on);
    for (Group* group : groupsOf(pictures)) group->setBackSpace(on);
    m_Calls.markLayoutChanged();
}

void DesktopCamera::updateBackSpaceEdge()
{
    if (m_Spaces.m_bScreenSpaceMode) return;
    int width = 0, height = 0;
    if (!m_Pointer.getRendererSize(width, height) || width <= 0 || height <= 0) return;
    const CameraInput input = m_Calls.input();
    BackSpaceEdgeFrame frame;
    frame.x = m_Pointer.getNormalizedX();
    frame.band = kEdgeBandPixels / float(width);
    frame.margin = kEdgeMarginPixels / float(width);
    frame.backSpaceMode = m_Spaces.m_bBackSpaceMode;
    const bool held = input.gestures.markedHeld;
    frame.iconsDragged = held && !input.middleDown && !input.rightDown && !input.gestures.arranging &&
                         !input.gestures.selecting && !m_Views.m_CameraMove.moving;
    frame.carriesOthers = held && input.leftDown && !allPicturesOrNotes(m_Items.m_MarkedIcons);
    const BackSpaceEdgeStep step = stepBackSpaceEdge(m_Spaces, frame);
    // A refusal returns before the hint is faded, so the hint and its stored alpha keep their last
    // values for this frame.
    if (step.refused) {
        m_Calls.showCentredMessage(L"textcenter", L"onlybmps", kRefusalMilliseconds);
        return;
    }
    if (step.switchMode) {
        // The screen-space gesture shares this left edge and runs again once back-space mode is
        // off. Disarming it first keeps the same visit from also switching screen space; the
        // pointer must leave the band before that gesture reacts.
        if (step.atLeftEdge) m_Spaces.m_bEdgeDisarmed = true;
        setBackSpaceMode(!m_Spaces.m_bBackSpaceMode);
    }
    const float alpha = step.bandAlpha ? *step.bandAlpha : (m_Spaces.m_bBackSpaceMode ? 1.0f : 0.0f);
    // Stored only while positive and while there is a label, so the last visible strength remains
    // after the hint has dropped to 0.
    if (alpha > 0.0f && m_Calls.hasCornerLabel()) m_Spaces.m_fBackHintAlpha = alpha;
    m_Calls.fadeCornerHint(L"back", alpha, m_Spaces.m_bBackHintShown);
}
