// The animated camera move: start, steps and landing; the frame of a jump; carrying icons through a move.
#include "desktop/interaction/CameraMoves.h"

#include "desktop/base/CameraMove.h"
#include "desktop/base/CameraViews.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/SpaceMoves.h"
#include "desktop/items/Icon.h"

#include <algorithm>
#include <cmath>

namespace {

// Half the width of the square a jump shows around an icon, in its sizes.
constexpr float kFrameHalfWidth = 12.0f;

CameraView& viewOfSpace(ViewState& views, bool screenSpace)
{
    return screenSpace ? views.m_ScreenSpaceView : views.m_DesktopView;
}

// The offset at progress p for a zoom of `zoom` (already reached) on the way
// from (start, startZoom) to (target, targetZoom). Equal to moving the
// offset about the fixed point c = (target - start) x startZoom /
// (1 - startZoom / targetZoom), without dividing by that difference.
float offsetAt(float start, float target, float targetZoom, float zoom, double p)
{
    // From 0 to 10 with the zoom going from 1 to 2, p = 0.5 gives 10 x 0.5 x 2 / 1.5 = 6.67, not
    // 5. At p = 1 the zoom equals `targetZoom` and the result is the target. `zoom` must not be 0.
    return float(double(start) + (double(target) - double(start)) * p * double(targetZoom) / double(zoom));
}

void extend(tz2::RectFloat& box, const tz2::RectFloat& rect)
{
    box.left = std::min(box.left, rect.left);
    box.top = std::min(box.top, rect.top);
    box.right = std::max(box.right, rect.right);
    box.bottom = std::max(box.bottom, rect.bottom);
}

// Ends the carrying of the whole list: the carried flags are cleared first, then the icons are put
// into the given space together. `carried` is the caller's own list and comes back empty; null
// entries are skipped for the flag.
void putDown(std::vector<Icon*>& carried, bool toScreen)
{
    for (Icon* icon : carried)
        if (icon) icon->setCarried(false);
    putInScreenSpace(carried, toScreen);
    carried.clear();
}

} // namespace

// 250 ms give 0.5. The value is not capped, so it goes on above 1 after 500 ms, and the caller has
// to land the move then.
double cameraMoveProgress(const CameraMove& move)
{
    return move.moveTimer.elapsedMilliseconds() * CameraMoveProgressPerMillisecond;
}

// Sets only the target, so a move has to be aimed as well as started before stepCameraMove reads
// both ends.
void aimCameraMove(CameraMove& move, const tz2::Vector2Float& offset, float zoomX, float zoomY)
{
    move.moveTargetOffset = offset;
    move.moveZoomXTo = zoomX;
    move.moveZoomYTo = zoomY;
}

// The start values are copied, so the steps compute from them and not from the view they change;
// rounding does not add up from frame to frame.
void startCameraMove(CameraMove& move, const CameraView& from)
{
    move.moveStartOffset = tz2::Vector2Float(from.offsetX, from.offsetY);
    move.moveZoomXFrom = from.zoomX;
    move.moveZoomYFrom = from.zoomY;
    move.moving = true;
    move.moveTimer.start();
}

// Stepping and landing find their view through these two flags, so the move stays with its space
// even if the active space changes meanwhile. startCameraMove does not reset `moveOfSpace`; it
// stays set until other code clears it.
void startCameraMoveOfSpace(ViewState& views, bool screenSpace)
{
    CameraMove& move = views.m_CameraMove;
    move.moveOfSpace = true;
    move.moveSpaceIsScreen = screenSpace;
    startCameraMove(move, viewOfSpace(views, screenSpace));
}

void stepCameraMove(ViewState& views, bool screenSpaceMode, double progress)
{
    CameraMove& move = views.m_CameraMove;
    // Linear in p: from zoom 1 to 3, progress 0.25 gives 1.5.
    const float zoomX = float(move.moveZoomXFrom + (double(move.moveZoomXTo) - move.moveZoomXFrom) * progress);
    const float zoomY = float(move.moveZoomYFrom + (double(move.moveZoomYTo) - move.moveZoomYFrom) * progress);
    CameraView& view =
        move.moveOfSpace ? viewOfSpace(views, move.moveSpaceIsScreen) : activeView(views, screenSpaceMode);
    if (move.moveOfSpace) {
        view.zoomX = zoomX;
        view.zoomY = zoomY;
    } else {
        // Read back: the minimum zoom applies.
        setViewZoomX(views, screenSpaceMode, zoomX);
        setViewZoomY(views, screenSpaceMode, zoomY);
    }
    // Must come after the zooms are set: offsetAt divides by the zoom the view really has, which
    // may differ from the computed one where the minimum applies.
    view.offsetX = offsetAt(move.moveStartOffset.x, move.moveTargetOffset.x, move.moveZoomXTo, view.zoomX, progress);
    view.offsetY = offsetAt(move.moveStartOffset.y, move.moveTargetOffset.y, move.moveZoomYTo, view.zoomY, progress);
}

// Writes the aimed values themselves instead of a last step, so a frame that comes late, with p
// above 1, does not overshoot. The view is chosen as in stepCameraMove.
void landCameraMove(ViewState& views, bool screenSpaceMode)
{
    CameraMove& move = views.m_CameraMove;
    CameraView& view =
        move.moveOfSpace ? viewOfSpace(views, move.moveSpaceIsScreen) : activeView(views, screenSpaceMode);
    view.offsetX = move.moveTargetOffset.x;
    view.offsetY = move.moveTargetOffset.y;
    if (move.moveOfSpace) {
        view.zoomX = move.moveZoomXTo;
        view.zoomY = move.moveZoomYTo;
    } else {
        setViewZoomX(views, screenSpaceMode, move.moveZoomXTo);
        setViewZoomY(views, screenSpaceMode, move.moveZoomYTo);
    }
}

// `box` is written only for Framed, but `screenSpace` already as soon as one icon is found, so it
// is also set when MixedSpaces or NoExtent is returned.
IconFrame frameIcons(const std::vector<Icon*>& icons, tz2::RectFloat& box, bool& screenSpace)
{
    const auto first = std::find_if(icons.begin(), icons.end(), [](const Icon* icon) { return icon != nullptr; });
    if (first == icons.end()) return IconFrame::Empty;
    screenSpace = (*first)->isInScreenSpace();
    const tz2::Vector2Float& start = (*first)->getCentre();
    // Starts as a point at the first icon's centre, so the union needs no artificial start values.
    tz2::RectFloat frame(start.x, start.y, start.x, start.y);
    for (const Icon* icon : icons) {
        if (!icon) continue;
        if (icon->isInScreenSpace() != screenSpace) return IconFrame::MixedSpaces;
        if (icon->isInBackSpace()) {
            const tz2::Vector2Float& topLeft = icon->getPosition();
            const tz2::Vector2Float bottomRight = icon->getBottomRight();
            extend(frame, tz2::RectFloat(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y));
        } else {
            const tz2::Vector2Float& c = icon->getCentre();
            // An icon of size 2 gives a half-width of 24, a square 48 units wide.
            const float half = kFrameHalfWidth * icon->getSize();
            extend(frame, tz2::RectFloat(c.x - half, c.y - half, c.x + half, c.y + half));
        }
    }
    const float extent = std::max(frame.bottom - frame.top, frame.right - frame.left);
    // The negated comparison also refuses NaN, and the second test refuses an extent so small that
    // its reciprocal overflows to infinity.
    if (!(extent > 0.0f) || !std::isfinite(1.0f / extent)) return IconFrame::NoExtent;
    box = frame;
    return IconFrame::Framed;
}

// The carrying state is set even when no marked icon qualifies, so endCarrying or
// leaveCarriedInSpace has to follow in that case too. Null icons and those of the other space are
// left out of the list.
void beginCarrying(ViewState& views, const std::vector<Icon*>& marked, bool screenSpaceMode)
{
    if (views.m_bCarrying) return;
    views.m_bCarrying = true;
    views.m_CarriedIcons.clear();
    for (Icon* icon : marked) {
        if (!icon || icon->isInScreenSpace() != screenSpaceMode) continue;
        views.m_CarriedIcons.push_back(icon);
        // Carried first: a carried icon stays drawn in the layer it left.
        icon->setCarried(true);
    }
    putInScreenSpace(views.m_CarriedIcons, !screenSpaceMode);
}

// The icons go into the space that is active now, which need not be the one they were lifted from
// if the mode changed during the move.
void endCarrying(ViewState& views, bool screenSpaceMode)
{
    if (!views.m_bCarrying) return;
    views.m_bCarrying = false;
    putDown(views.m_CarriedIcons, screenSpaceMode);
}

// Unlike endCarrying this does not ask whether carrying is on, and it also resets
// `m_bKeepCarriedInTarget`. The space is the caller's choice, not the active one.
void leaveCarriedInSpace(ViewState& views, bool screenSpace)
{
    putDown(views.m_CarriedIcons, screenSpace);
    views.m_bCarrying = false;
    views.m_bKeepCarriedInTarget = false;
}
