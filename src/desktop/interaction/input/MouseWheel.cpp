// The wheel: scaling carried or arranged icons, the brush's radius, the zoom of the active view at the pointer.
#include "desktop/interaction/input/MouseRouter.h"

#include "desktop/base/CameraView.h"
#include "desktop/base/CameraViews.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/gestures/MiddleDragGesture.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"

#include <algorithm>

void MouseRouter::turnWheel(int step)
{
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested() || step == 0) return;
    InteractionState& in = m_Input;
    const MiddleDragGesture* middle = m_Gestures.middle();
    if (m_Desk.isPopupMenuOpen() || (middle && middle->isZooming()) || m_Desk.isGestureOverlayUp()) return;
    m_Desk.restartCameraPathStillTimer();
    in.m_bRightDragged = true;
    const PointerSample sample = pointerNow();
    const tz2::Vector2Float pointer = sample.normalized;

    const bool forward = step > 0;
    const float shrink = forward ? 0.8f : 1.2f;
    const InputView held = view();
    Icon* anchor = held.heldAnchor;
    const bool screenSpace = m_Spaces.m_bScreenSpaceMode;
    const auto focusOnAnchor = [this, anchor, screenSpace](bool desktopIconOnly) {
        if (!anchor) return;
        if (desktopIconOnly ? (!screenSpace && anchor->getSpace() == IconSpace::Desktop) : !screenSpace)
            m_Views.m_fFocalDepth = anchor->getSize();
    };
    // An anchored arrangement scales and lays out the icons it holds.
    if (m_Gestures.turnWheel(step, sample)) return;
    if (held.markedHeld && !in.m_bRightDown) {
        // About the pointer: the icon under it stays under it.
        scaleMarkedAbout(pointer, shrink);
        focusOnAnchor(true);
        m_Desk.markLayoutChanged();
        return;
    }
    if (m_SelectionTools.isBrushSizing()) {
        m_SelectionTools.scaleBrush(forward ? 1.2f : 0.8f);
        return;
    }

    // The view zooms at the pointer: the scene point under it stays.
    if (PanGesture* pan = m_Gestures.pan()) pan->moveFrom(pointer);
    CameraView& view = activeView(m_Views, screenSpace);
    const float minimum = minimumViewZoom(m_Views, screenSpace);
    const float factor = forward ? 1.1f : 0.9f;
    const float zoomX = forward ? view.zoomX * factor : std::max(view.zoomX * factor, minimum);
    const float zoomY = forward ? view.zoomY * factor : std::max(view.zoomY * factor, minimum);
    view.offsetX -= pointer.x * (1.0f / zoomX - 1.0f / view.zoomX);
    view.offsetY -= pointer.y * (1.0f / zoomY - 1.0f / view.zoomY);
    view.zoomX = zoomX;
    view.zoomY = zoomY;
    m_Desk.keepRunning();
}
