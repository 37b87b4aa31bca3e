// The animated camera move that every jump of the camera uses, the frame
// around icons that a jump shows, and the carrying of dragged icons through
// a move.
//
// A move takes 500 ms: its progress is p = elapsed milliseconds x 0.002, and
// it lands on its target in the first frame with p >= 1. On the way both
// zooms change linearly, and the offset keeps in place the one screen point
// at which the start view and the target view show the same space point; a
// move without a zoom change is a straight pan. The offset is computed from
// the move's start values in closed form, o(p) = o0 + (t - o0) x p x tz / z(p)
// per axis, so that a tiny zoom change (where the fixed point lies far
// outside the screen) still follows the straight path.
//
// A move drives the active view through the view operations (with their
// minimum zoom), or, with `moveOfSpace`, the view of one given space
// directly. Carrying: icons dragged with the left button while the camera
// moves are lifted into the other space for the length of the move, so that
// they stay under the pointer, and put back when it ends. Plain functions
// over the view state; main thread only.
#pragma once

#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

#include <vector>

class Icon;
struct CameraMove;
struct CameraView;
struct ViewState;

constexpr double CameraMoveProgressPerMillisecond = 0.002;

// p of the running move.
double cameraMoveProgress(const CameraMove& move);
// The target of the next move.
void aimCameraMove(CameraMove& move, const tz2::Vector2Float& offset, float zoomX, float zoomY);
// Starts the aimed move from the view's values (moveOfSpace left as it is).
void startCameraMove(CameraMove& move, const CameraView& from);
// Starts the aimed move as a move of one space, from that space's view.
void startCameraMoveOfSpace(ViewState& views, bool screenSpace);

// The moved view at progress 0 <= p < 1.
void stepCameraMove(ViewState& views, bool screenSpaceMode, double progress);
// The moved view on the target (the active view's zooms not below its
// minimum); the move's flags stay.
void landCameraMove(ViewState& views, bool screenSpaceMode);

enum class IconFrame : int {
    Framed,
    Empty,       // no icon (null entries only)
    MixedSpaces, // some icon's screen-space flag differs from the first's
    NoExtent,    // the frame has no size (icons of size 0 at one point)
};
// The frame that a jump to the icons shows: from the first icon's centre,
// the union of each icon's rectangle (a back-space picture's own, else a
// square of half-width 12 x its size around its centre); `screenSpace` is
// the first icon's space.
IconFrame frameIcons(const std::vector<Icon*>& icons, tz2::RectFloat& box, bool& screenSpace);

// Lifts the marked icons of the active space into the other space, marked
// carried, with their groups; nothing while carrying already.
void beginCarrying(ViewState& views, const std::vector<Icon*>& marked, bool screenSpaceMode);
// Puts the carried icons back into the active space, no longer carried,
// with their groups; nothing while not carrying.
void endCarrying(ViewState& views, bool screenSpaceMode);
// The end of a flight that carries dragged icons to a jump location: they
// stay in the flight's space, no longer carried.
void leaveCarriedInSpace(ViewState& views, bool screenSpace);
