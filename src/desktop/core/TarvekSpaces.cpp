// Tarvek's screen space: the mode switch and label, marked icons between spaces, the edge, the grid arrangement.
#include "desktop/core/Tarvek.h"

#include "desktop/core/GridArrangement.h"
#include "desktop/core/ScreenEdges.h"
#include "desktop/interaction/SpaceMoves.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"

#include <algorithm>
#include <iterator>

namespace {

// A new line, rectangle or free-hand group is armed (or being drawn).
bool groupDrawingArmed(const InputView& input) { return input.arranging && input.drawsNewGroup; }

std::vector<Icon*> markedInSpace(const std::vector<Icon*>& marked, bool screenSpace)
{
    std::vector<Icon*> out;
    std::copy_if(marked.begin(), marked.end(), std::back_inserter(out),
                 [screenSpace](const Icon* icon) { return icon->isInScreenSpace() == screenSpace; });
    return out;
}

} // namespace

void Tarvek::setScreenSpaceMode(bool on)
{
    if (m_Camera.views().m_CameraMove.moving || isAnyPopupMenuOpen()) return;
    m_Camera.spaces().m_bEdgeShown = false;
    const bool wasOn = m_Camera.spaces().m_bScreenSpaceMode;
    m_Camera.spaces().m_bScreenSpaceMode = on;
    const InteractionState& in = m_Input;
    const bool held = m_Mouse.view().markedHeld;
    if (wasOn && !on && !held && !in.m_bLeftDown) {
        m_Selection.unmarkWhere([](const Icon& icon) { return icon.isInScreenSpace(); });
    }
    m_Frame.overlays().cornerLabel().show(on ? L"Top Space" : nullptr);
    if (held && in.m_bLeftDown && !groupDrawingArmed(m_Mouse.view()) && !in.m_bRightDown && !in.m_bMiddleDown) {
        // The held icons come along into the new space.
        setMarkedInScreenSpace(on);
    } else if (wasOn != on) {
        m_Camera.spaces().m_ScreenSpaceMarked = markedInSpace(m_Items.m_MarkedIcons, true);
        if (on) m_Camera.spaces().m_DesktopSpaceMarked = markedInSpace(m_Items.m_MarkedIcons, false);
    }
}

void Tarvek::setMarkedInScreenSpace(bool on)
{
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    // A drag may outlive the icons it held (their files vanished).
    if (marked.empty()) return;
    if (on) {
        std::vector<Icon*> pictures;
        std::copy_if(marked.begin(), marked.end(), std::back_inserter(pictures),
                     [](const Icon* icon) { return icon->isPictureOrText(); });
        for (Icon* picture : pictures) picture->setBackSpace(false);
        for (Group* group : groupsOf(pictures)) group->setBackSpaceFlag(false);
    }
    // Icons held in the back space keep their space.
    if (!marked.front()->isInBackSpace()) putInScreenSpace(marked, on);
    markLayoutChanged();
}

// The marked icons out of the screen space, then out of the back space.
void Tarvek::moveMarkedToDesktopSpace()
{
    setMarkedInScreenSpace(false);
    setMarkedInBackSpace(false);
}

// The screen-space edge while icons are dragged (the update's phase 16):
// the pointer at the left edge (in screen-space mode also the right one)
// switches the mode once per visit; the corner label "infotr" fades in
// with the approach.
void Tarvek::updateScreenEdges()
{
    if (m_Camera.spaces().m_bBackSpaceMode) return;
    int width = 0, height = 0;
    if (!getRendererSize(width, height) || width <= 0 || height <= 0) return;
    const InteractionState& in = m_Input;
    ScreenEdgeFrame frame;
    frame.x = getNormalizedX();
    frame.band = 10.0f / float(width);
    frame.margin = 2.0f / float(width);
    frame.screenSpaceMode = m_Camera.spaces().m_bScreenSpaceMode;
    const InputView gestures = m_Mouse.view();
    frame.iconsDragged = gestures.markedHeld && !in.m_bMiddleDown && !in.m_bRightDown && !groupDrawingArmed(gestures) &&
                         !gestures.selecting && !m_Camera.views().m_CameraMove.moving;
    const ScreenEdgeStep step = stepScreenEdge(m_Camera.spaces(), frame);
    if (step.toggle) setScreenSpaceMode(!m_Camera.spaces().m_bScreenSpaceMode);
    const float factor = step.bandFactor ? *step.bandFactor : (m_Camera.spaces().m_bScreenSpaceMode ? 1.0f : 0.0f);
    m_Camera.spaces().m_fEdgeFactor = factor;

    m_Frame.overlays().cornerLabel().fadeHint(L"front", factor, m_Camera.spaces().m_bEdgeShown);
}

// The grid's cell: twice the marked icons' average size; answers their
// number (0: nothing marked, `cellSize` left as it was).
int Tarvek::averageMarkedSize(float& cellSize) const
{
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    if (marked.empty()) return 0;
    float sum = 0.0f;
    for (const Icon* icon : marked) sum += icon->getSize();
    cellSize = 2.0f * sum / float(marked.size());
    return int(marked.size());
}

// The marked icons as a grid in the rectangle from the grid's fixed corner
// to the pointer (the mouse-move and wheel handlers); answers the corner at
// the pointer and the cell.
GridArranged Tarvek::arrangeMarkedInRect(const GridArrangeStep& step)
{
    GridArranged laid;
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    if (marked.empty()) return laid;
    Icon* anchor = step.anchorIcon ? step.anchorIcon : marked.front();
    float sum = 0.0f;
    for (const Icon* icon : marked) sum += icon->getSize();
    const float averageSize = sum / float(marked.size());
    laid.cellSize = 2.2f * averageSize;

    // The corner at the pointer, in the active space.
    Group* group = step.group;
    tz2::Vector2Float pointer = getNormalizedPosition();
    int width = 0, height = 0;
    const InputView input = m_Mouse.view();
    if (input.pointerHeld && getRendererSize(width, height) && width > 0 && height > 0)
        pointer =
            tz2::Vector2Float(float(input.heldPointer.x) / float(width), float(input.heldPointer.y) / float(height));
    if (group) pointer += step.cornerOffset;
    const CameraView& view = activeView(m_Camera.views(), m_Camera.spaces().m_bScreenSpaceMode);
    const tz2::Vector2Float corner(view.offsetX + pointer.x / view.zoomX, view.offsetY + pointer.y / view.zoomY);
    laid.corner = corner;

    const tz2::Vector2Float start(std::min(step.anchor.x, corner.x), std::min(step.anchor.y, corner.y));
    const tz2::Vector2Float end(std::max(step.anchor.x, corner.x), std::max(step.anchor.y, corner.y));
    if (group) {
        group->setRect(tz2::RectFloat(start.x, start.y, end.x, end.y));
        // The corner markers frame the box with a margin.
        const float margin = 1.3f * averageSize;
        const auto place = [](Icon* marker, float x, float y) {
            if (marker) marker->setCentre(tz2::Vector2Float(x, y));
        };
        place(group->getCornerTopLeft(), start.x - margin, start.y - margin);
        place(group->getCornerTopRight(), end.x + margin, start.y - margin);
        place(group->getCornerBottomLeft(), start.x - margin, end.y + margin);
        place(group->getCornerBottomRight(), end.x + margin, end.y + margin);
    }

    const int count = int(marked.size()) - (group ? 4 : 0);
    if (count < 1) return laid;
    if (count == 1 && !group) {
        anchor->setCentre((start + end) * 0.5f);
        return laid;
    }
    const std::vector<tz2::Vector2Float> places = gridPlaces(count, start, end, laid.cellSize);
    const std::vector<Icon*>& icons = group ? group->getMembers() : marked;
    const size_t placed = std::min(places.size(), icons.size());
    const bool ascending = m_SortOptions.ascending;
    for (size_t i = 0; i < placed; ++i) icons[ascending ? i : icons.size() - 1 - i]->setCentre(places[i]);
    return laid;
}
