// The one animated camera move that every jump of the camera uses: from the
// view's offset and zooms at the start to a target, in 500 ms.
//
// Starting a move (the same for every caller): fill the target offset and
// the "To" zooms, copy the moving view's current offset and zooms into the
// start offset and the "From" zooms, for a move of one given space set
// `moveOfSpace` and `moveSpaceIsScreen`, set `moving`, start the timer.
// Main thread only.
#pragma once

#include "fund/math/Vector2.h"
#include "fund/time/Timer.h"

struct CameraMove {
    bool moving = false;  // a move runs
    tz2::Timer moveTimer; // started when the move starts
    tz2::Vector2Float moveStartOffset{0.0f, 0.0f};
    tz2::Vector2Float moveTargetOffset{0.0f, 0.0f};
    float moveZoomXFrom = 1.0f;
    float moveZoomXTo = 1.0f;
    float moveZoomYFrom = 1.0f;
    float moveZoomYTo = 1.0f;
    // False: the move drives the active view through the view accessors
    // (with their minimum zoom); true: the view of one given space directly.
    bool moveOfSpace = false;
    bool moveSpaceIsScreen = false; // with moveOfSpace: the screen space, else the desktop space
};
