// Tarvek's side of the camera (what it asks of the rest), and its moves, jumps and path.
#include "desktop/core/Tarvek.h"

#include "desktop/core/shell/UserFiles.h"
#include "desktop/interaction/CameraMoves.h"
#include "desktop/interaction/SpaceMoves.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "renderer/Renderer.h"
#include "scene/graphic/Sprite.h"

#include <algorithm>

// What the camera reads of the input: the router's view, the buttons and
// the carry's and the selection tools' facts.
CameraCalls Tarvek::cameraCalls()
{
    CameraCalls calls;
    calls.input = [this] {
        CameraInput input;
        input.gestures = m_Mouse.view();
        input.leftDown = m_Input.m_bLeftDown;
        input.middleDown = m_Input.m_bMiddleDown;
        input.rightDown = m_Input.m_bRightDown;
        input.markedDragged = m_Mouse.areMarkedDragged();
        input.selectsAllDepths = m_Mouse.selectionTools().takesAllDepths();
        return input;
    };
    return calls;
}

// ---- Moves and jumps --------------------------------------------------------------

// Every jump is one animated move of 500 ms (interaction/CameraMoves.h).
// The update's phase 13: lifts icons dragged during a move into the
// other space, advances the move, lands it and puts them back.
void Tarvek::animateCameraMove()
{
    CameraMove& move = m_Camera.views().m_CameraMove;
    const InteractionState& in = m_Input;
    const bool arranging = m_Mouse.isArranging();
    if (move.moving && !m_Camera.views().m_bCarrying && m_Mouse.view().markedHeld && in.m_bLeftDown && !arranging &&
        !in.m_bMiddleDown && !m_Camera.views().m_bKeepCarriedInTarget && !m_Items.m_MarkedIcons.empty())
        beginCarryingMarkedIcons();
    if (!move.moving) return;
    m_FrameFlags.m_bAnimating = true;
    const double progress = cameraMoveProgress(move);
    if (progress < 1.0) {
        stepCameraMove(m_Camera.views(), m_Camera.spaces().m_bScreenSpaceMode, progress);
        return;
    }
    landCameraMove(m_Camera.views(), m_Camera.spaces().m_bScreenSpaceMode);
    if (move.moveOfSpace && m_Camera.views().m_bKeepCarriedInTarget) {
        leaveCarriedInSpace(m_Camera.views(), move.moveSpaceIsScreen);
    } else {
        endCarryingMarkedIcons();
        // A flight to a jump location that another move replaced is over too.
        m_Camera.views().m_bKeepCarriedInTarget = false;
    }
    move.moving = false;
    move.moveOfSpace = false;
    m_Frame.overlays().hideCentredMessage();
    m_Keys.endShortcutFlight();
}

void Tarvek::beginCarryingMarkedIcons()
{
    beginCarrying(m_Camera.views(), m_Items.m_MarkedIcons, m_Camera.spaces().m_bScreenSpaceMode);
}

void Tarvek::endCarryingMarkedIcons() { endCarrying(m_Camera.views(), m_Camera.spaces().m_bScreenSpaceMode); }

// The active view to the whole scene ("totop"); restarts a running move,
// which then drives the active view.
void Tarvek::zoomOutToTop()
{
    CameraMove& move = m_Camera.views().m_CameraMove;
    if (m_Camera.spaces().m_bScreenSpaceMode) {
        aimCameraMove(move, tz2::Vector2Float(0.0f, 0.0f), 1.0f, 1.0f);
    } else {
        const tz2::RectFloat& bounds = m_Camera.views().m_SceneBounds;
        const float extent = std::max(bounds.bottom - bounds.top, bounds.right - bounds.left);
        const float zoom = extent > 0.0f ? 1.0f / extent : 1.0f;
        aimCameraMove(move, tz2::Vector2Float(bounds.left, bounds.top), zoom, zoom);
    }
    m_Camera.fitViewToMonitor();
    // A running move is restarted towards the whole scene, and drives the
    // active view from here on, even when it flew one given space.
    move.moveOfSpace = false;
    startCameraMove(move, activeView(m_Camera.views(), m_Camera.spaces().m_bScreenSpaceMode));
    setKeepRunning(true);
    m_Frame.overlays().showCentredMessage(L"info", L"totop", 1600.0f);
}

namespace {

// Starts the move of the icons' space that frames them (with the fit
// into the monitor under the pointer); "tomarkedicons" with `announce`
// when the view changes. Answers whether a move started. `views` is the
// application's.
bool flyToIcons(Tarvek& app, DesktopCamera& camera, DesktopOverlays& overlays, const std::vector<Icon*>& icons,
                bool announce)
{
    ViewState& views = camera.views();
    if (std::none_of(icons.begin(), icons.end(), [](const Icon* icon) { return icon != nullptr; })) {
        app.zoomOutToTop();
        return true;
    }
    CameraMove& move = views.m_CameraMove;
    if (move.moving) return false;
    tz2::RectFloat box;
    bool screenSpace = false;
    const IconFrame frame = frameIcons(icons, box, screenSpace);
    if (frame == IconFrame::MixedSpaces) overlays.showCentredMessage(L"info", L"iconsdifspaces", 2000.0f);
    if (frame != IconFrame::Framed) return false;
    const float zoom = 1.0f / std::max(box.bottom - box.top, box.right - box.left);
    aimCameraMove(move, tz2::Vector2Float(box.left, box.top), zoom, zoom);
    camera.fitViewToMonitor();
    const CameraView& from = screenSpace ? views.m_ScreenSpaceView : views.m_DesktopView;
    if (announce && (move.moveTargetOffset.x != from.offsetX || move.moveTargetOffset.y != from.offsetY ||
                     move.moveZoomXTo != from.zoomX || move.moveZoomYTo != from.zoomY))
        overlays.showCentredMessage(L"info", L"tomarkedicons", 2000.0f);
    startCameraMoveOfSpace(views, screenSpace);
    app.setKeepRunning(true);
    return true;
}

} // namespace

// The view of the icons' space so that they fill it ("tomarkedicons"
// when the view changes); icons in two spaces only show
// "iconsdifspaces"; nothing while a move runs; without icons the whole
// scene.
void Tarvek::zoomToMarkedIcons() { flyToIcons(*this, m_Camera, m_Frame.overlays(), m_Items.m_MarkedIcons, true); }

// The same for `m_Camera.views().m_ZoomTargets`, without a message.
void Tarvek::zoomToTargetIcons()
{
    flyToIcons(*this, m_Camera, m_Frame.overlays(), m_Camera.views().m_ZoomTargets, false);
}

namespace {

// The jump to one fixed icon of the scene, with its message; nothing while
// a move runs or when the scene has no such icon.
template <class Fly, class Show>
void jumpToFixedIcon(ViewState& views, Icon* icon, Fly fly, Show show)
{
    if (views.m_CameraMove.moving || !icon) return;
    views.m_ZoomTargets.assign(1, icon);
    fly();
    show();
}

} // namespace

void Tarvek::zoomToOriginIcon()
{
    jumpToFixedIcon(
        m_Camera.views(), m_Items.m_pOriginIcon, [this] { zoomToTargetIcons(); },
        [this] { m_Frame.overlays().showCentredMessage(L"info", L"toorigin", 1500.0f); });
}

void Tarvek::zoomToTrashIcon()
{
    jumpToFixedIcon(
        m_Camera.views(), m_Items.m_pTrashIcon, [this] { zoomToTargetIcons(); },
        [this] { m_Frame.overlays().showCentredMessage(L"info", L"totrashicon", 1500.0f); });
}

void Tarvek::flyToComputerIcon()
{
    jumpToFixedIcon(
        m_Camera.views(), m_Items.m_pComputerIcon, [this] { zoomToTargetIcons(); },
        [this] { m_Frame.overlays().showCentredMessage(L"info", L"tocomputericon", 1500.0f); });
}

// To the picked icon (with its whole group), or the nearest allowed one
// when none is under the point; answers whether a flight started.
bool Tarvek::zoomToIconAt(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText)
{
    if (m_Camera.views().m_CameraMove.moving) return false;
    pickIcon(point, includeMarked, sameSpaceOnly, includeText);
    Icon* target = m_Hover.m_pPickedIcon;
    if (!target) return false;
    m_Camera.views().m_ZoomTargets.clear();
    if (Group* group = target->getGroup())
        group->collectIcons(m_Camera.views().m_ZoomTargets);
    else
        m_Camera.views().m_ZoomTargets.push_back(target);
    return flyToIcons(*this, m_Camera, m_Frame.overlays(), m_Camera.views().m_ZoomTargets, false);
}

// To the marked icon after the last one flown to, cyclic.
void Tarvek::flyToNextMarked()
{
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    if (m_Camera.views().m_CameraMove.moving || marked.empty() || (m_Mouse.view().markedHeld && m_Input.m_bLeftDown))
        return;
    auto next = std::find(marked.begin(), marked.end(), m_Camera.views().m_pZoomTarget);
    if (next != marked.end()) ++next;
    if (next == marked.end()) next = marked.begin();
    m_Camera.views().m_pZoomTarget = *next;
    m_Camera.views().m_ZoomTargets.assign(1, *next);
    zoomToTargetIcons();
}

// ---- The path ---------------------------------------------------------------------

namespace {

void flyToPathEntry(ViewState& views, const CameraPathEntry& entry)
{
    aimCameraMove(views.m_CameraMove, tz2::Vector2Float(entry.offsetX, entry.offsetY), entry.zoomX, entry.zoomY);
    startCameraMoveOfSpace(views, entry.screenSpace);
}

bool cameraPathBlocked(const ViewState& views, const InteractionState& input)
{
    return views.m_CameraMove.moving || input.m_bMiddleDown || input.m_bRightDown;
}

} // namespace

// The update's phase 3: records the views the user rests on
// (base/CameraPath.h) and writes cam.orv once when it did.
void Tarvek::recordCameraPath()
{
    if (m_Camera.views().m_CameraPath.record(m_Camera.views().m_DesktopView, m_Camera.views().m_ScreenSpaceView,
                                             cameraPathBlocked(m_Camera.views(), m_Input)))
        saveCameraPath();
}

// Quit: a change still waiting is recorded now, and cam.orv written
// when it differs from the file (a step's index and where its flight
// landed), so that the next start shows the view the user left.
void Tarvek::recordCameraPathAtQuit()
{
    // A step through the path moves the index, and its flight lands on a
    // view that counts as recorded: neither writes the file. So quit writes
    // whatever differs from it, and the next start stands where this one
    // was left.
    m_Camera.views().m_CameraPath.record(m_Camera.views().m_DesktopView, m_Camera.views().m_ScreenSpaceView, false,
                                         false);
    saveCameraPath(true);
}

// A wheel step: the view is not still yet.
void Tarvek::restartCameraPathStillTimer() { m_Camera.views().m_CameraPath.restartStillTimer(); }

// For the run loop's deadline timer: when a change waiting for the
// view's stillness is due; none when nothing waits.
std::optional<double> Tarvek::millisecondsToCameraPathDeadline() const
{
    return m_Camera.views().m_CameraPath.millisecondsToDeadline(m_Camera.views().m_DesktopView,
                                                                m_Camera.views().m_ScreenSpaceView,
                                                                cameraPathBlocked(m_Camera.views(), m_Input));
}

// cam.orv written whole; with `onlyWhenChanged` only when it would
// differ from what the file holds.
void Tarvek::saveCameraPath(bool onlyWhenChanged)
{
    const std::string text = formatCameraPathFile(
        m_Camera.views().m_CameraPath.toFile(m_Camera.views().m_DesktopView, m_Camera.views().m_ScreenSpaceView));
    // A path in its first start's state (no file stands for it) has nothing
    // to keep.
    const std::string fresh = formatCameraPathFile(CameraPathFile{});
    if (onlyWhenChanged && text == fresh) return;
    std::wstring path;
    if (!userFile("configappdata", L"cam.orv", true, path)) {
        tz2::getLogger().writeLine("Could not write the camera path: no folder \"configappdata\".");
        return;
    }
    if (onlyWhenChanged && tz2::fileExists(path)) {
        std::vector<char> bytes;
        size_t size = 0;
        if (tz2::readWholeFile(path, bytes, size) && std::string(bytes.data(), size) == text) return;
    }
    if (!tz2::replaceFile(path, text.data(), text.size()))
        tz2::getLogger().writeLine("Could not write the camera path to " + tz2::toNarrow(path) + ".");
}

// The start-up listing's "Load camera path": cam.orv read all or
// nothing; a damaged file gives the default views, an empty history and
// one log line.
void Tarvek::loadCameraPath()
{
    m_Camera.views().m_CameraPath.clear();
    m_Camera.views().m_DesktopView = CameraView{};
    m_Camera.views().m_ScreenSpaceView = CameraView{};
    std::wstring path;
    std::vector<char> bytes;
    size_t size = 0;
    // No file yet: the first start.
    if (!userFile("configappdata", L"cam.orv", false, path) || !tz2::fileExists(path)) return;
    CameraPathFile file;
    if (!tz2::readWholeFile(path, bytes, size) || !parseCameraPathFile(std::string(bytes.data(), size), file)) {
        tz2::getLogger().writeLine("The camera path in " + tz2::toNarrow(path) +
                                   " is damaged or unreadable; the views start afresh.");
        return;
    }
    m_Camera.views().m_CameraPath.restore(file);
    m_Camera.views().m_DesktopView = file.desktopView;
    m_Camera.views().m_ScreenSpaceView = file.screenView;
}

// The X buttons, the arrow keys, the navigation menu: fly one entry
// older or newer; nothing while a move runs or the middle or right
// button is held.
void Tarvek::stepCameraPathBack()
{
    if (cameraPathBlocked(m_Camera.views(), m_Input)) return;
    const CameraPath::Step step = m_Camera.views().m_CameraPath.stepBack();
    if (step.target) flyToPathEntry(m_Camera.views(), *step.target);
    if (step.message) m_Frame.overlays().showCentredMessage(L"textcenter", step.message, 1500.0f);
    setKeepRunning(true);
}

void Tarvek::stepCameraPathForward()
{
    if (cameraPathBlocked(m_Camera.views(), m_Input)) return;
    const CameraPath::Step step = m_Camera.views().m_CameraPath.stepForward();
    if (step.target) flyToPathEntry(m_Camera.views(), *step.target);
    if (step.message) m_Frame.overlays().showCentredMessage(L"textcenter", step.message, 1500.0f);
    setKeepRunning(true);
}
