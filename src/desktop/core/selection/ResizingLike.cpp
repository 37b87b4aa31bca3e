// The marking's resizing: the marked icons take another icon's size and space, about the pointer.
#include "desktop/core/selection/DesktopSelection.h"

#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/core/IconPick.h"
#include "desktop/core/camera/DesktopCamera.h"
#include "desktop/interaction/SpaceMoves.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"

// The marked icons take the reference's size and space, moving about
// the pointer by the same factor; the nearest variant takes the
// unmarked icon of the active space under the pointer, else the one
// nearest to it on the screen, else the arrangement's anchor.
void DesktopSelection::resizeMarkedLike(Icon* reference)
{
    if (!reference) return;
    const std::vector<Icon*>& marked = m_Parts.items.m_MarkedIcons;
    const float size = reference->getSize();
    const bool screenSpace = reference->isInScreenSpace();
    // Their groups come along, so that a group's frame stays in its icons'
    // space.
    putInScreenSpace(marked, screenSpace);
    ViewState& views = m_Parts.camera.views();
    const CameraView& view = screenSpace ? views.m_ScreenSpaceView : views.m_DesktopView;
    const tz2::Vector2Float pointer = m_Calls.pointer();
    const tz2::Vector2Float centre(view.offsetX + pointer.x / view.zoomX, view.offsetY + pointer.y / view.zoomY);
    for (const tz2::PtrOf<Group>& group : m_Parts.items.m_Groups) group->setScaledThisFrame(false);

    float factor = 1.0f;
    const bool backSpace = !noMarkedInBackSpace();
    if (backSpace) {
        const Icon* largest = largestMarkedBackSpaceIcon();
        if (!largest || !(largest->getSize() > 0.0f)) return;
        factor = size / largest->getSize();
    } else if (const Icon* anchor = m_Calls.input().heldAnchor) {
        if (anchor->getSize() > 0.0f) factor = size / anchor->getSize();
    }
    for (Icon* icon : marked) {
        icon->setSize(backSpace ? icon->getSize() * factor : size);
        icon->setPosition(centre + (icon->getPosition() - centre) * factor);
        Group* group = icon->getGroup();
        if (group && !group->wasScaledThisFrame() && group->isFullyMarked()) group->scaleAbout(centre, factor);
    }
    if (!m_Parts.camera.spaces().m_bScreenSpaceMode && !screenSpace) views.m_fFocalDepth = size;
    m_Calls.markLayoutChanged();
}

void DesktopSelection::resizeMarkedLikeNearest()
{
    Icon* const anchor = m_Calls.input().heldAnchor;
    const SpaceState& spaces = m_Parts.camera.spaces();
    const bool backSpaceMode = spaces.m_bBackSpaceMode;
    const bool screenSpaceMode = spaces.m_bScreenSpaceMode;
    const auto candidate = [anchor, backSpaceMode, screenSpaceMode](const Icon& icon) {
        return icon.isShown() && &icon != anchor && icon.getKind() != IconKind::Text &&
               icon.isInBackSpace() == backSpaceMode && icon.isInScreenSpace() == screenSpaceMode && !icon.isMarked();
    };
    // The nearest is measured on the screen, each candidate through the
    // view of its own space.
    const IconPick pick = pickIconAt(m_Parts.items.m_Icons, m_Parts.camera.views(), m_Calls.pointer(), candidate, true);
    if (pick.under) m_Calls.noteResizeModel(pick.under);
    Icon* reference = pick.under ? pick.under : pick.nearest ? pick.nearest : anchor;
    if (reference) resizeMarkedLike(reference);
    m_Calls.markLayoutChanged();
}
