// Tarvek's camera: the active view, zoom, scene bounds, monitors, depth tolerance, moves, jumps and the path.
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

// The active view (the screen-space view in screen-space mode); the
// offsets are stored as given, the zooms not below `minimumViewZoom`.
float Tarvek::getViewOffsetX() const { return activeView(m_Views, m_Spaces.m_bScreenSpaceMode).offsetX; }

float Tarvek::getViewOffsetY() const { return activeView(m_Views, m_Spaces.m_bScreenSpaceMode).offsetY; }

void Tarvek::setViewOffsetX(float offset) { activeView(m_Views, m_Spaces.m_bScreenSpaceMode).offsetX = offset; }

void Tarvek::setViewOffsetY(float offset) { activeView(m_Views, m_Spaces.m_bScreenSpaceMode).offsetY = offset; }

float Tarvek::getViewZoomX() const { return activeView(m_Views, m_Spaces.m_bScreenSpaceMode).zoomX; }

float Tarvek::getViewZoomY() const { return activeView(m_Views, m_Spaces.m_bScreenSpaceMode).zoomY; }

void Tarvek::setViewZoomX(float zoom) { ::setViewZoomX(m_Views, m_Spaces.m_bScreenSpaceMode, zoom); }

void Tarvek::setViewZoomY(float zoom) { ::setViewZoomY(m_Views, m_Spaces.m_bScreenSpaceMode, zoom); }

float Tarvek::minimumViewZoom() const { return ::minimumViewZoom(m_Views, m_Spaces.m_bScreenSpaceMode); }

// Multiplies the active zoom by 1 + step about `anchor`, where the zoom
// drag began.
void Tarvek::zoomViewAtPointer(float step, const tz2::Vector2Float& anchor)
{
    zoomViewAbout(m_Views, m_Spaces.m_bScreenSpaceMode, step, anchor);
}

void Tarvek::computeSceneBounds() { ::computeSceneBounds(m_Views, m_Items.m_Icons); }

void Tarvek::extendSceneBounds(const tz2::Vector2Float& point, float margin)
{
    ::extendSceneBounds(m_Views.m_SceneBounds, point, margin);
}

// The monitors' rectangles to renderer pixels (the client area's origin
// and scale).
ScreenToRenderer Tarvek::screenToRenderer() const
{
    ScreenToRenderer mapping;
    mapping.origin = tz2::Vector2Int(getClientX(), getClientY());
    int width = 0, height = 0;
    if (getRendererSize(width, height) && getClientWidth() > 0 && getClientHeight() > 0) {
        mapping.scaleX = static_cast<float>(width) / static_cast<float>(getClientWidth());
        mapping.scaleY = static_cast<float>(height) / static_cast<float>(getClientHeight());
    }
    return mapping;
}

// The renderer's size, the monitor under the pointer and the quit button, for
// the corner label.
CornerLabelScreen Tarvek::cornerLabelScreen() const
{
    CornerLabelScreen screen;
    if (!getRendererSize(screen.width, screen.height)) return CornerLabelScreen{};
    if (!m_Monitors.empty()) {
        screen.hasMonitor = true;
        screen.monitorRight = toRendererPixels(m_Monitors[size_t(monitorAtPointer())], screenToRenderer()).right;
    }
    const tz2::Sprite* quit = m_TopBar.m_pBarCloseSprite.get();
    if (quit && quit->isVisible()) screen.keepClear = quit->getUVPosSize();
    return screen;
}

// The monitor under the pointer, its rectangle mapped into renderer
// pixels; the pending camera move's target squeezed into it.
int Tarvek::monitorAtPointer() const { return monitorAt(m_Monitors, screenToRenderer(), getRendererPosition()); }

void Tarvek::fitViewToMonitor()
{
    if (m_Monitors.size() < 2) return;
    int width = 0, height = 0;
    if (!getRendererSize(width, height)) return;
    const tz2::RectInt monitor =
        toRendererPixels(m_Monitors[static_cast<size_t>(monitorAtPointer())], screenToRenderer());
    fitMoveToMonitor(m_Views.m_CameraMove, monitor, width, height);
}

float Tarvek::depthRangeFactor() const
{
    return ::depthRangeFactor(m_Views, m_Mouse.areMarkedDragged(), m_Mouse.view().selecting,
                              m_Mouse.selectionTools().takesAllDepths(), areMarkedInDesktopSpace());
}

float Tarvek::depthRange() const { return ::depthRange(m_Views, depthRangeFactor()); }

float Tarvek::narrowDepthRange() const { return ::depthRange(m_Views, m_Views.m_fDepthFactorNarrow); }

// ---- Moves and jumps --------------------------------------------------------------

// Every jump is one animated move of 500 ms (interaction/CameraMoves.h).
// The update's phase 13: lifts icons dragged during a move into the
// other space, advances the move, lands it and puts them back.
void Tarvek::animateCameraMove()
{
    CameraMove& move = m_Views.m_CameraMove;
    const InteractionState& in = m_Input;
    const bool arranging = m_Mouse.isArranging();
    if (move.moving && !m_Views.m_bCarrying && m_Mouse.view().markedHeld && in.m_bLeftDown && !arranging &&
        !in.m_bMiddleDown && !m_Views.m_bKeepCarriedInTarget && !m_Items.m_MarkedIcons.empty())
        beginCarryingMarkedIcons();
    if (!move.moving) return;
    m_FrameFlags.m_bAnimating = true;
    const double progress = cameraMoveProgress(move);
    if (progress < 1.0) {
        stepCameraMove(m_Views, m_Spaces.m_bScreenSpaceMode, progress);
        return;
    }
    landCameraMove(m_Views, m_Spaces.m_bScreenSpaceMode);
    if (move.moveOfSpace && m_Views.m_bKeepCarriedInTarget) {
        leaveCarriedInSpace(m_Views, move.moveSpaceIsScreen);
    } else {
        endCarryingMarkedIcons();
        // A flight to a jump location that another move replaced is over too.
        m_Views.m_bKeepCarriedInTarget = false;
    }
    move.moving = false;
    move.moveOfSpace = false;
    m_Frame.overlays().hideCentredMessage();
    m_Keys.endShortcutFlight();
}

void Tarvek::beginCarryingMarkedIcons() { beginCarrying(m_Views, m_Items.m_MarkedIcons, m_Spaces.m_bScreenSpaceMode); }

void Tarvek::endCarryingMarkedIcons() { endCarrying(m_Views, m_Spaces.m_bScreenSpaceMode); }

// The active view to the whole scene ("totop"); restarts a running move,
// which then drives the active view.
void Tarvek::zoomOutToTop()
{
    CameraMove& move = m_Views.m_CameraMove;
    if (m_Spaces.m_bScreenSpaceMode) {
        aimCameraMove(move, tz2::Vector2Float(0.0f, 0.0f), 1.0f, 1.0f);
    } else {
        const tz2::RectFloat& bounds = m_Views.m_SceneBounds;
        const float extent = std::max(bounds.bottom - bounds.top, bounds.right - bounds.left);
        const float zoom = extent > 0.0f ? 1.0f / extent : 1.0f;
        aimCameraMove(move, tz2::Vector2Float(bounds.left, bounds.top), zoom, zoom);
    }
    fitViewToMonitor();
    // A running move is restarted towards the whole scene, and drives the
    // active view from here on, even when it flew one given space.
    move.moveOfSpace = false;
    startCameraMove(move, activeView(m_Views, m_Spaces.m_bScreenSpaceMode));
    setKeepRunning(true);
    m_Frame.overlays().showCentredMessage(L"info", L"totop", 1600.0f);
}

namespace {

// Starts the move of the icons' space that frames them (with the fit
// into the monitor under the pointer); "tomarkedicons" with `announce`
// when the view changes. Answers whether a move started. `views` is the
// application's.
bool flyToIcons(Tarvek& app, ViewState& views, DesktopOverlays& overlays, const std::vector<Icon*>& icons,
                bool announce)
{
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
    app.fitViewToMonitor();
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
void Tarvek::zoomToMarkedIcons() { flyToIcons(*this, m_Views, m_Frame.overlays(), m_Items.m_MarkedIcons, true); }

// The same for `m_Views.m_ZoomTargets`, without a message.
void Tarvek::zoomToTargetIcons() { flyToIcons(*this, m_Views, m_Frame.overlays(), m_Views.m_ZoomTargets, false); }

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
        m_Views, m_Items.m_pOriginIcon, [this] { zoomToTargetIcons(); },
        [this] { m_Frame.overlays().showCentredMessage(L"info", L"toorigin", 1500.0f); });
}

void Tarvek::zoomToTrashIcon()
{
    jumpToFixedIcon(
        m_Views, m_Items.m_pTrashIcon, [this] { zoomToTargetIcons(); },
        [this] { m_Frame.overlays().showCentredMessage(L"info", L"totrashicon", 1500.0f); });
}

void Tarvek::flyToComputerIcon()
{
    jumpToFixedIcon(
        m_Views, m_Items.m_pComputerIcon, [this] { zoomToTargetIcons(); },
        [this] { m_Frame.overlays().showCentredMessage(L"info", L"tocomputericon", 1500.0f); });
}

// To the picked icon (with its whole group), or the nearest allowed one
// when none is under the point; answers whether a flight started.
bool Tarvek::zoomToIconAt(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText)
{
    if (m_Views.m_CameraMove.moving) return false;
    pickIcon(point, includeMarked, sameSpaceOnly, includeText);
    Icon* target = m_Hover.m_pPickedIcon;
    if (!target) return false;
    m_Views.m_ZoomTargets.clear();
    if (Group* group = target->getGroup())
        group->collectIcons(m_Views.m_ZoomTargets);
    else
        m_Views.m_ZoomTargets.push_back(target);
    return flyToIcons(*this, m_Views, m_Frame.overlays(), m_Views.m_ZoomTargets, false);
}

// To the marked icon after the last one flown to, cyclic.
void Tarvek::flyToNextMarked()
{
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    if (m_Views.m_CameraMove.moving || marked.empty() || (m_Mouse.view().markedHeld && m_Input.m_bLeftDown)) return;
    auto next = std::find(marked.begin(), marked.end(), m_Views.m_pZoomTarget);
    if (next != marked.end()) ++next;
    if (next == marked.end()) next = marked.begin();
    m_Views.m_pZoomTarget = *next;
    m_Views.m_ZoomTargets.assign(1, *next);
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
    if (m_Views.m_CameraPath.record(m_Views.m_DesktopView, m_Views.m_ScreenSpaceView,
                                    cameraPathBlocked(m_Views, m_Input)))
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
    m_Views.m_CameraPath.record(m_Views.m_DesktopView, m_Views.m_ScreenSpaceView, false, false);
    saveCameraPath(true);
}

// A wheel step: the view is not still yet.
void Tarvek::restartCameraPathStillTimer() { m_Views.m_CameraPath.restartStillTimer(); }

// For the run loop's deadline timer: when a change waiting for the
// view's stillness is due; none when nothing waits.
std::optional<double> Tarvek::millisecondsToCameraPathDeadline() const
{
    return m_Views.m_CameraPath.millisecondsToDeadline(m_Views.m_DesktopView, m_Views.m_ScreenSpaceView,
                                                       cameraPathBlocked(m_Views, m_Input));
}

// cam.orv written whole; with `onlyWhenChanged` only when it would
// differ from what the file holds.
void Tarvek::saveCameraPath(bool onlyWhenChanged)
{
    const std::string text =
        formatCameraPathFile(m_Views.m_CameraPath.toFile(m_Views.m_DesktopView, m_Views.m_ScreenSpaceView));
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
    m_Views.m_CameraPath.clear();
    m_Views.m_DesktopView = CameraView{};
    m_Views.m_ScreenSpaceView = CameraView{};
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
    m_Views.m_CameraPath.restore(file);
    m_Views.m_DesktopView = file.desktopView;
    m_Views.m_ScreenSpaceView = file.screenView;
}

// The X buttons, the arrow keys, the navigation menu: fly one entry
// older or newer; nothing while a move runs or the middle or right
// button is held.
void Tarvek::stepCameraPathBack()
{
    if (cameraPathBlocked(m_Views, m_Input)) return;
    const CameraPath::Step step = m_Views.m_CameraPath.stepBack();
    if (step.target) flyToPathEntry(m_Views, *step.target);
    if (step.message) m_Frame.overlays().showCentredMessage(L"textcenter", step.message, 1500.0f);
    setKeepRunning(true);
}

void Tarvek::stepCameraPathForward()
{
    if (cameraPathBlocked(m_Views, m_Input)) return;
    const CameraPath::Step step = m_Views.m_CameraPath.stepForward();
    if (step.target) flyToPathEntry(m_Views, *step.target);
    if (step.message) m_Frame.overlays().showCentredMessage(L"textcenter", step.message, 1500.0f);
    setKeepRunning(true);
}
