// Tarvek's arranging of the marked icons: on a line, along the stroke, sorted, resized like another icon.
#include "desktop/core/Tarvek.h"

#include "desktop/core/IconPick.h"
#include "desktop/interaction/LineArrangement.h"
#include "desktop/interaction/SpaceMoves.h"
#include "desktop/interaction/StrokeArrangement.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconOrder.h"

#include <algorithm>

namespace {

tz2::Vector2Float toSpace(const CameraView& view, const tz2::Vector2Float& normalized)
{
    return tz2::Vector2Float(view.offsetX + normalized.x / view.zoomX, view.offsetY + normalized.y / view.zoomY);
}

} // namespace

// Ends the running line, grid or stroke arrangement as it stands,
// unmarking all with `unmark`; false when none ran.
bool Tarvek::cancelGroupDrawing(bool unmark)
{
    if (!m_Input.mouse().endGroupDrawing()) return false;
    if (unmark) m_Selection.unmarkAll();
    return true;
}

// With a sort key set: the marked icons' file data read again and, for
// two or more, the marked list sorted by the current keys (the same for
// the line, grid and stroke arrangements).
void Tarvek::sortMarkedIcons()
{
    const SortOptions& keys = m_SortOptions;
    if (!keys.name && !keys.type && !keys.date && !keys.size && !keys.depth) return;
    std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    for (Icon* icon : marked) {
        icon->readFileDate();
        icon->readFileSize();
    }
    if (marked.size() < 2) return;
    const Icon* origin = m_Items.m_pOriginIcon;
    std::sort(marked.begin(), marked.end(),
              [&keys, origin](const Icon* a, const Icon* b) { return compareIcons(a, b, keys, origin); });
}

void Tarvek::storeMarkedSizes()
{
    for (Icon* icon : m_Items.m_MarkedIcons) icon->setStoredSize(icon->getSize());
}

// ---- Line and stroke ----------------------------------------------------------------

namespace {

// The pointer, normalized; while the pointer is held in place the held
// pixel position stands for it.
tz2::Vector2Float arrangementPointer(const InputView& input, float x, float y, int width, int height)
{
    if (input.pointerHeld && width > 0 && height > 0)
        return tz2::Vector2Float(float(input.heldPointer.x) / float(width), float(input.heldPointer.y) / float(height));
    return tz2::Vector2Float(x, y);
}

} // namespace

// The marked icons at equal steps from the line's fixed point to the
// pointer (interaction/LineArrangement.h); answers their number.
int Tarvek::arrangeMarkedOnLine(const LineArrangeStep& step)
{
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    if (marked.empty()) return 0;
    const Icon* anchor = step.anchorIcon ? step.anchorIcon : marked.front();
    int width = 0, height = 0;
    getRendererSize(width, height);
    const tz2::Vector2Float pointer =
        arrangementPointer(m_Input.mouse().view(), getNormalizedX(), getNormalizedY(), width, height);

    LinePlacement line;
    line.start = step.anchor;
    line.end = toSpace(activeView(m_Camera.views(), m_Camera.spaces().m_bScreenSpaceMode), pointer);
    line.anchorGroup = anchor->getGroupConst();
    line.draggedMarker = step.draggedMarker;
    line.fixedMarker = step.fixedMarker;
    // The reversed order holds for every move of the arrangement (the
    // arrangement keeps it until it ends), so that the icons keep their
    // ends from one move to the next.
    std::vector<Icon*> order = marked;
    if (step.reverse) std::reverse(order.begin(), order.end());
    placeOnLine(order, line);
    return int(order.size());
}

// The marked icons along the stroke (interaction/StrokeArrangement.h),
// the last at the pointer.
void Tarvek::arrangeAlongStroke(const StrokeArrangeStep& step)
{
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    if (marked.empty() || !step.stroke || step.stroke->size() < 2) return;
    int width = 0, height = 0;
    getRendererSize(width, height);
    const tz2::Vector2Float pointer =
        arrangementPointer(m_Input.mouse().view(), getNormalizedX(), getNormalizedY(), width, height);
    std::vector<Icon*> order = marked;
    if (step.reverse) std::reverse(order.begin(), order.end());
    placeAlongStroke(*step.stroke, order, step.group,
                     toSpace(activeView(m_Camera.views(), m_Camera.spaces().m_bScreenSpaceMode), pointer));
}

// ---- Resizing like another icon -------------------------------------------------------

// The marked icons take the reference's size and space, moving about
// the pointer by the same factor; the nearest variant takes the
// unmarked icon of the active space under the pointer, else the one
// nearest to it on the screen, else the arrangement's anchor.
void Tarvek::resizeMarkedLike(Icon* reference)
{
    if (!reference) return;
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    const float size = reference->getSize();
    const bool screenSpace = reference->isInScreenSpace();
    // Their groups come along, so that a group's frame stays in its icons'
    // space.
    putInScreenSpace(marked, screenSpace);
    const tz2::Vector2Float centre = toSpace(
        screenSpace ? m_Camera.views().m_ScreenSpaceView : m_Camera.views().m_DesktopView, getNormalizedPosition());
    for (const tz2::PtrOf<Group>& group : m_Items.m_Groups) group->setScaledThisFrame(false);

    float factor = 1.0f;
    const bool backSpace = !m_Selection.noMarkedInBackSpace();
    if (backSpace) {
        const Icon* largest = m_Selection.largestMarkedBackSpaceIcon();
        if (!largest || !(largest->getSize() > 0.0f)) return;
        factor = size / largest->getSize();
    } else if (const Icon* anchor = m_Input.mouse().view().heldAnchor) {
        if (anchor->getSize() > 0.0f) factor = size / anchor->getSize();
    }
    for (Icon* icon : marked) {
        icon->setSize(backSpace ? icon->getSize() * factor : size);
        icon->setPosition(centre + (icon->getPosition() - centre) * factor);
        Group* group = icon->getGroup();
        if (group && !group->wasScaledThisFrame() && group->isFullyMarked()) group->scaleAbout(centre, factor);
    }
    if (!m_Camera.spaces().m_bScreenSpaceMode && !screenSpace) m_Camera.views().m_fFocalDepth = size;
    m_Layout.markLayoutChanged();
}

void Tarvek::resizeMarkedLikeNearest()
{
    Icon* const anchor = m_Input.mouse().view().heldAnchor;
    const bool backSpaceMode = m_Camera.spaces().m_bBackSpaceMode;
    const bool screenSpaceMode = m_Camera.spaces().m_bScreenSpaceMode;
    const auto candidate = [anchor, backSpaceMode, screenSpaceMode](const Icon& icon) {
        return icon.isShown() && &icon != anchor && icon.getKind() != IconKind::Text &&
               icon.isInBackSpace() == backSpaceMode && icon.isInScreenSpace() == screenSpaceMode && !icon.isMarked();
    };
    // The nearest is measured on the screen, each candidate through the
    // view of its own space.
    const IconPick pick = pickIconAt(m_Items.m_Icons, m_Camera.views(), getNormalizedPosition(), candidate, true);
    if (pick.under) m_Input.hover().m_pPickedIcon = pick.under;
    Icon* reference = pick.under ? pick.under : pick.nearest ? pick.nearest : anchor;
    if (reference) resizeMarkedLike(reference);
    m_Layout.markLayoutChanged();
}
