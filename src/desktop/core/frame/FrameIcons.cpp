// The per-frame icon update: the frame's value the icons read, each icon's update, the drawing order, the removals and the hover pick.
#include "desktop/core/frame/FrameLoop.h"

#include "desktop/base/CameraViews.h"
#include "desktop/base/FrameFlags.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/GestureState.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/PopupMenus.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/MouseRouter.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconFrameState.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/Selection.h"
#include "scene/graphic/SortOrder.h"
#include "scene/graphic/Sprite.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// Phase 18's removal list: each icon updated once, the expired ones
// forgotten and deleted afterwards.
void updateRemovedIcons(std::vector<tz2::PtrOf<Icon>>& removed, const std::function<void(Icon&)>& update)
{
    if (removed.empty()) return;
    // Each icon is updated once; the expired ones go afterwards, so that no
    // icon glides twice and a mass removal stays one pass.
    for (const tz2::PtrOf<Icon>& icon : removed) update(*icon);
    std::vector<tz2::PtrOf<Icon>> expired;
    for (const tz2::PtrOf<Icon>& icon : removed)
        if (icon->getRemovalTime() > FrameLoop::kRemovalMilliseconds) expired.push_back(icon);
    if (expired.empty()) return;
    removed.erase(std::remove_if(removed.begin(), removed.end(),
                                 [&expired](const tz2::PtrOf<Icon>& icon) {
                                     return std::find(expired.begin(), expired.end(), icon) != expired.end();
                                 }),
                  removed.end());
    // They were forgotten when they were removed; the last reference goes
    // with `expired`.
    for (const tz2::PtrOf<Icon>& icon : expired) icon->removeFromScene();
}

// Phase 18's vetoes of the pick: a popup menu (`menuOpen`) or the
// selection gesture menu is open, a right drag or a middle press that has
// not moved, a selection runs, or marked icons without a file or folder
// among them are dragged (only those can be dropped onto an icon) and no
// arrangement lays them out.
bool isHoverVetoed(bool menuOpen, bool selectionMenuOpen, const InputView& input, const std::vector<Icon*>& marked)
{
    if (menuOpen) return true;
    if (input.rightDown && input.rightDragged) return true;
    if (input.middleDrag && !input.middleDragged) return true;
    if (input.selecting || selectionMenuOpen) return true;
    if (input.leftDown && input.markedHeld && input.leftDragged && !input.arranging && !input.rightDown &&
        !input.middleDrag) {
        const bool anyFile =
            std::any_of(marked.begin(), marked.end(), [](const Icon* icon) { return icon->isFileSystemItem(); });
        if (!anyFile) return true;
    }
    return false;
}

} // namespace

// ---- Phase 18: the icon update and the hover pick ----------------------------------------

void FrameLoop::updateIconsAndHover()
{
    HoverState& hover = m_Hover;
    const InputView view = m_Mouse.view();
    const tz2::Vector2Float& pointer = hover.m_FramePointer;
    hover.m_pHoveredUnselectableIcon = nullptr;
    hover.m_pHoveredGroup = nullptr;
    Icon* candidate = nullptr;
    Icon* unselectable = nullptr;
    bool found = false;

    // What every icon's update reads of this frame.
    prepareIconFrame();
    updateRemovedIcons(m_Items.m_RemovedIcons, [this](Icon& icon) { updateIcon(icon); });

    if (!view.markedHeld && !view.arranging && !view.heldAnchor) {
        for (const tz2::PtrOf<Icon>& icon : m_Items.m_GuiIcons) {
            updateIcon(*icon);
            if (!candidate && icon->containsPoint(pointer)) candidate = icon.get();
        }
    }

    if (!view.resizing) {
        for (Icon*& slot : hover.m_pHoveredHandleIcons) slot = nullptr;
        hover.m_bOverResizeHandle = false;
    }

    const bool dragging = m_Mouse.areMarkedDragged();
    const bool markedInBackSpace = dragging && !m_Selection.noneInBackSpace();
    if (!m_Spaces.m_bBackSpaceMode) {
        for (const tz2::PtrOf<Icon>& held : m_Items.m_Icons) {
            Icon* icon = held.get();
            updateIcon(*icon);
            if (view.arranging) continue;
            if (m_Spaces.m_bScreenSpaceMode && !icon->isInScreenSpace()) continue;
            if ((icon->isInBackSpace() && !icon->isMarked()) || !icon->isShown() || !isPickableInMode(icon)) continue;
            if (!icon->isSelectable()) {
                if (icon->containsPoint(pointer)) unselectable = icon;
                continue;
            }
            if (dragging) {
                // A drop target: the front-most eligible icon.
                const Icon* pressed = m_Mouse.view().heldAnchor;
                if (icon == pressed || found || icon->isGroupMarker() || icon->isMarked() ||
                    !icon->containsPoint(pointer))
                    continue;
                if (pressed && pressed->isInScreenSpace() && !icon->isInScreenSpace()) continue;
                if (markedInBackSpace) continue;
                candidate = icon;
                found = true;
            } else if (!candidate && icon->containsPoint(pointer)) {
                candidate = icon;
            }
        }
    } else {
        for (auto it = m_Items.m_Icons.rbegin(); it != m_Items.m_Icons.rend(); ++it) {
            Icon* icon = it->get();
            updateIcon(*icon);
            if (view.selecting || view.resizing || view.arranging) continue;
            if (!icon->isInBackSpace() || !icon->isShown() || !isPickableInMode(icon) || !icon->isSelectable())
                continue;
            if (dragging || candidate) continue;
            if (std::any_of(std::begin(hover.m_pHoveredHandleIcons), std::end(hover.m_pHoveredHandleIcons),
                            [](const Icon* slot) { return slot != nullptr; }))
                continue;
            if (icon->getKind() != IconKind::Text) {
                tz2::Sprite* handles[4] = {icon->getCornerHandleTopLeft(), icon->getCornerHandleTopRight(),
                                           icon->getCornerHandleBottomLeft(), icon->getCornerHandleBottomRight()};
                for (int corner = 0; corner < 4; ++corner) {
                    if (!handles[corner] || !handles[corner]->getUVPosSize().contains(pointer)) continue;
                    hover.m_pHoveredHandleIcons[corner] = icon;
                    hover.m_pHandlePicture = icon;
                    found = true;
                    hover.m_bOverResizeHandle = true;
                    break;
                }
            }
            if (!found && icon->containsPoint(pointer)) candidate = icon;
        }
    }

    const bool menuOpen = m_Menus.isAnyOpen() || m_Menus[PopupMenuId::MoveCopyPaste].isOpen();
    if (isHoverVetoed(menuOpen, m_Gestures.m_SelectionGestureMenu.isOpen(), view, m_Items.m_MarkedIcons))
        candidate = nullptr;
    hover.m_pHoveredIcon = candidate;
    hover.m_pHoveredUnselectableIcon = unselectable;
    noteHoveredHandles();
}

// ---- The icons' per-frame steps ---------------------------------------------------------------

// The frame's value the icons' updates read (`m_IconFrame`): phase 18
// fills it once before it updates the icons, from the input
// state, the pick's hover state and the derived values.
void FrameLoop::prepareIconFrame()
{
    IconFrameState& frame = m_IconFrame;
    const InputView view = m_Mouse.view();
    frame.menuOrModeActive = m_FrameFlags.m_bMenuOrModeActive;
    frame.depthRangeFactor = m_Calls.depthRangeFactor();
    frame.depthRange = ::depthRange(m_Views, frame.depthRangeFactor);
    frame.selectionGestureMenuOpen = m_Gestures.m_SelectionGestureMenu.isOpen();
    frame.pointer = m_Calls.pointer();
    frame.tool = m_Mouse.selectionTools().tool();
    frame.rectSelecting = view.isSelecting(SelectionToolRect);
    frame.brushSelecting = view.isSelecting(SelectionToolBrush);
    frame.strokeSelecting = view.isSelecting(SelectionToolFreeLine);
    frame.selectionRect = view.selectionRect;
    frame.brushCentre = m_Mouse.selectionTools().brushCentre();
    frame.brushRadius = m_Mouse.selectionTools().brushRadius();
    frame.leftDown = view.leftDown;
    frame.middleDown = view.middleDown;
    frame.shiftHeld = view.shiftHeld;
    frame.resizing = view.resizing;
    frame.hoveredIcon = m_Hover.m_pHoveredIcon;
    frame.hoveredGroup = m_Hover.m_pHoveredGroup;
    noteHoveredHandles();
}

// The resize handles the pick found this frame, for the icons' drawing.
void FrameLoop::noteHoveredHandles()
{
    m_IconFrame.handlePicture = m_Hover.m_pHandlePicture;
    m_IconFrame.overResizeHandle = m_Hover.m_bOverResizeHandle;
    for (int corner = 0; corner < 4; ++corner)
        m_IconFrame.hoveredHandleIcons[corner] = m_Hover.m_pHoveredHandleIcons[corner];
}

// One icon's update, its answer taken into the hover state (the
// icon-hover byte, the hovered marker's group).
void FrameLoop::updateIcon(Icon& icon)
{
    const Icon::Found found = icon.update();
    if (found.hovered) m_Hover.m_bIconHovered = true;
    if (found.hoveredMarkerGroup) m_Hover.m_pHoveredMarkerGroup = found.hoveredMarkerGroup;
}

// The icon list in drawing order (`compareIconsForFrame`, each icon's key
// asked once; equal keys keep their order), and each icon's place in it for
// the render blocks' order of equal depths.
void FrameLoop::sortIconsForFrame()
{
    std::vector<tz2::PtrOf<Icon>>& icons = m_Items.m_Icons;
    std::vector<tz2::KeyedIndex> entries(icons.size());
    for (size_t i = 0; i < icons.size(); ++i) entries[i] = tz2::KeyedIndex{frameSortKey(*icons[i]), uint32_t(i)};
    if (tz2::sortKeyedIndexes(entries)) tz2::reorderByKeyedIndexes(icons, entries);
    // The render blocks order equal depths by it: the icon the pick takes
    // first is drawn on top.
    for (size_t i = 0; i < icons.size(); ++i) icons[i]->setFrameOrder(unsigned(icons.size() - i));
}

// False only for a group's marker in the screen space while the desktop
// space is active: the update's pick passes it by.
bool FrameLoop::isPickableInMode(const Icon* icon) const
{
    if (!icon || m_Spaces.m_bScreenSpaceMode || !icon->isInScreenSpace()) return true;
    const Group* group = icon->getGroupConst();
    return !(group && group->isMarker(icon));
}
