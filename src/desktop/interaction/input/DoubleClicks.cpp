// The left double click that opens the icon under the pointer, the middle double click that flies to it, and the X buttons' steps through the camera path.
#include "desktop/interaction/input/MouseRouter.h"

#include "desktop/base/SpaceState.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"

namespace {

// The shell's computer folder.
const wchar_t kComputerFolder[] = L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

} // namespace

void MouseRouter::onLeftDoubleClick()
{
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested() || m_Desk.isPopupMenuOpen()) return;
    if (m_Desk.isGestureOpen(PressGesture::SelectGroupMenu) && m_Items.m_MarkedIcons.size() > 1) return;
    if (m_Desk.isSortingCircleShown() || m_Desk.isDeleteGestureActive()) return;
    if (m_Spaces.m_bBackSpaceMode) {
        m_Desk.setBackSpaceMode(false);
        return;
    }
    Icon* icon = m_Hover.m_pHoveredIcon;
    if (icon) {
        m_Input.m_bOpeningByDoubleClick = true;
        if (icon->isJumper()) {
            icon->flyToStoredView();
            m_Selection.unmarkAll();
            m_Desk.buildSelectionRects();
        } else if (icon == m_Items.m_pTrashIcon) {
            const std::wstring trash = m_Desk.trashFolder();
            if (!trash.empty()) m_Desk.shellOpen(trash);
        } else if (icon == m_Items.m_pComputerIcon) {
            m_Desk.shellOpen(kComputerFolder);
        } else if (icon->isFileSystemItem()) {
            m_Desk.shellOpen(icon->getFile().getFullPath());
        }
        // The scene's own icons (the origin, notes, group markers, the top
        // bar's buttons) stand for no file: their pictures are not opened.
    } else if (m_Spaces.m_bScreenSpaceMode) {
        m_Desk.setScreenSpaceMode(false);
    }
    m_Input.m_bOpeningByDoubleClick = false;
}

void MouseRouter::onMiddleDoubleClick()
{
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) return;
    const InteractionState& in = m_Input;
    const InputView held = view();
    const bool carriedByLeft = in.m_bLeftDown && !held.middleDrag && held.markedHeld;
    if (carriedByLeft && (held.heldAnchor || m_Hover.m_pHoveredGroup))
        m_Desk.commands().run(InputCommand::ResizeMarkedLikeNearest);
    else
        m_Desk.zoomToIconAt(pointerNow().normalized, true, true, false);
    m_Desk.closeGesture(PressGesture::NavigationMenu);
}

void MouseRouter::onXButtonDown(int button)
{
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) return;
    if (button == 1) m_Desk.commands().run(InputCommand::StepCameraPathBack);
    if (button == 2) m_Desk.commands().run(InputCommand::StepCameraPathForward);
}
