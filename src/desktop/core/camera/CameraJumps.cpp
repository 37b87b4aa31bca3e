// The camera's moves and jumps: the animated move with the icons it carries, and the jumps to the scene and to icons.
#include "desktop/core/camera/DesktopCamera.h"

#include "desktop/base/FrameFlags.h"
#include "desktop/interaction/CameraMoves.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"

#include <algorithm>

// Every jump is one animated move of 500 ms (interaction/CameraMoves.h).
// The update's phase 13: lifts icons dragged during a move into the
// other space, advances the move, lands it and puts them back.
void DesktopCamera::animateCameraMove()
{
    CameraMove& move = m_Views.m_CameraMove;
    const CameraInput input = m_Calls.input();
    // Tested on every update, so a drag begun in mid-flight still lifts its icons. m_bCarrying
    // stops a second lift, and a flight that is to leave its icons in the target space takes on no
    // others.
    if (move.moving && !m_Views.m_bCarrying && input.gestures.markedHeld && input.leftDown &&
        !input.gestures.arranging && !input.middleDown && !m_Views.m_bKeepCarriedInTarget &&
        !m_Items.m_MarkedIcons.empty())
        beginCarryingMarkedIcons();
    if (!move.moving) return;
    m_Flags.m_bAnimating = true;
    const double progress = cameraMoveProgress(move);
    if (progress < 1.0) {
        stepCameraMove(m_Views, isScreenSpaceMode(), progress);
        return;
    }
    landCameraMove(m_Views, isScreenSpaceMode());
    if (move.moveOfSpace && m_Views.m_bKeepCarriedInTarget) {
        leaveCarriedInSpace(m_Views, move.moveSpaceIsScreen);
    } else {
        endCarryingMarkedIcons();
        // A flight to a jump location that another move replaced is over too.
        m_Views.m_bKeepCarriedInTarget = false;
    }
    // Reset only now, because moveOfSpace decided above whether the carried icons stay or return.
    // With moving false, the next update returns early and the jumps that refuse during a flight
    // are accepted again.
    move.moving = false;
    move.moveOfSpace = false;
    m_Calls.hideCentredMessage();
    m_Calls.endShortcutFlight();
}

void DesktopCamera::beginCarryingMarkedIcons() { beginCarrying(m_Views, m_Items.m_MarkedIcons, isScreenSpaceMode()); }

void DesktopCamera::endCarryingMarkedIcons() { endCarrying(m_Views, isScreenSpaceMode()); }

void DesktopCamera::zoomOutToTop()
{
    CameraMove& move = m_Views.m_CameraMove;
    if (isScreenSpaceMode()) {
        // Offset 0 and zoom 1 show the unit square, which is the whole of screen space in
        // normalized coordinates.
        aimCameraMove(move, tz2::Vector2Float(0.0f, 0.0f), 1.0f, 1.0f);
    } else {
        const tz2::RectFloat& bounds = m_Views.m_SceneBounds;
        const float extent = std::max(bounds.bottom - bounds.top, bounds.right - bounds.left);
        // The longer side sets the zoom for both axes: bounds 4 wide and 2 high give 1/4, so the
        // view spans 4 units each way. An empty scene has extent 0 and takes zoom 1 instead of
        // dividing by zero.
        const float zoom = extent > 0.0f ? 1.0f / extent : 1.0f;
        aimCameraMove(move, tz2::Vector2Float(bounds.left, bounds.top), zoom, zoom);
    }
    fitViewToMonitor();
    // A running move is restarted towards the whole scene, and drives the
    // active view from here on, even when it flew one given space.
    move.moveOfSpace = false;
    startCameraMove(move, activeView(m_Views, isScreenSpaceMode()));
    m_Calls.setKeepRunning(true);
    m_Calls.showCentredMessage(L"info", L"totop", 1600.0f);
}

// Answers true once a move is started. It is false while another move runs, when the icons lie in
// different spaces or when they cannot be framed. A list without any icon is handled before the
// check for a running move, so it turns even a flight under way towards the whole scene.
bool DesktopCamera::flyToIcons(const std::vector<Icon*>& icons, bool announce)
{
    if (std::none_of(icons.begin(), icons.end(), [](const Icon* icon) { return icon != nullptr; })) {
        zoomOutToTop();
        return true;
    }
    CameraMove& move = m_Views.m_CameraMove;
    if (move.moving) return false;
    tz2::RectFloat box;
    bool screenSpace = false;
    const IconFrame frame = frameIcons(icons, box, screenSpace);
    if (frame == IconFrame::MixedSpaces) m_Calls.showCentredMessage(L"info", L"iconsdifspaces", 2000.0f);
    if (frame != IconFrame::Framed) return false;
    // A box 0.5 wide and 0.25 high gives zoom 2, so its longer side just fills the view.
    const float zoom = 1.0f / std::max(box.bottom - box.top, box.right - box.left);
    aimCameraMove(move, tz2::Vector2Float(box.left, box.top), zoom, zoom);
    fitViewToMonitor();
    // The icons' own space is compared, which need not be the active one. If its view already
    // matches the target exactly, the message is left out, but the move still starts.
    const CameraView& from = screenSpace ? m_Views.m_ScreenSpaceView : m_Views.m_DesktopView;
    if (announce && (move.moveTargetOffset.x != from.offsetX || move.moveTargetOffset.y != from.offsetY ||
                     move.moveZoomXTo != from.zoomX || move.moveZoomYTo != from.zoomY))
        m_Calls.showCentredMessage(L"info", L"tomarkedicons", 2000.0f);
    startCameraMoveOfSpace(m_Views, screenSpace);
    m_Calls.setKeepRunning(true);
    return true;
}

// With nothing marked, this ends in zoomOutToTop.
void DesktopCamera::zoomToMarkedIcons() { flyToIcons(m_Items.m_MarkedIcons, true); }

void DesktopCamera::zoomToTargetIcons() { flyToIcons(m_Views.m_ZoomTargets, false); }

// The check comes before m_ZoomTargets is replaced, so a refused jump leaves the list as it was
// and shows no message. A null icon is ignored in the same way.
void DesktopCamera::jumpToFixedIcon(Icon* icon, const wchar_t* message)
{
    if (m_Views.m_CameraMove.moving || !icon) return;
    m_Views.m_ZoomTargets.assign(1, icon);
    zoomToTargetIcons();
    m_Calls.showCentredMessage(L"info", message, 1500.0f);
}

void DesktopCamera::zoomToOriginIcon() { jumpToFixedIcon(m_Items.m_pOriginIcon, L"toorigin"); }

void DesktopCamera::zoomToTrashIcon() { jumpToFixedIcon(m_Items.m_pTrashIcon, L"totrashicon"); }

void DesktopCamera::flyToComputerIcon() { jumpToFixedIcon(m_Items.m_pComputerIcon, L"tocomputericon"); }

bool DesktopCamera::zoomToIconAt(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly,
                                 bool includeText)
{
    if (m_Views.m_CameraMove.moving) return false;
    Icon* target = m_Calls.pickIcon(point, includeMarked, sameSpaceOnly, includeText);
    if (!target) return false;
    m_Views.m_ZoomTargets.clear();
    // An icon in a group stands for the whole group, so the flight frames all the icons the group
    // collects.
    if (Group* group = target->getGroup())
        group->collectIcons(m_Views.m_ZoomTargets);
    else
        m_Views.m_ZoomTargets.push_back(target);
    return flyToIcons(m_Views.m_ZoomTargets, false);
}

void DesktopCamera::flyToNextMarked()
{
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    if (m_Views.m_CameraMove.moving || marked.empty()) return;
    const CameraInput input = m_Calls.input();
    // While the marked icons are dragged no flight starts, since animateCameraMove could then lift
    // them to carry them along.
    if (input.gestures.markedHeld && input.leftDown) return;
    // Steps round the list: with A, B, C marked, B leads to C and C back to A. A last target that
    // is no longer marked is not found, so the round begins again at A.
    auto next = std::find(marked.begin(), marked.end(), m_Views.m_pZoomTarget);
    if (next != marked.end()) ++next;
    if (next == marked.end()) next = marked.begin();
    m_Views.m_pZoomTarget = *next;
    m_Views.m_ZoomTargets.assign(1, *next);
    zoomToTargetIcons();
}
