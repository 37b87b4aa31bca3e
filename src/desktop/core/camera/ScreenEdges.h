// The screen-space edge gesture: dragging icons to the left edge of the
// screen switches the screen space on or off (in screen-space mode the right
// edge too), once per visit to the edge; the corner label fades in as the
// pointer nears the edge.
//
// The band is 10 pixels wide inside a margin of 2 pixels; the pointer at or
// beyond the margin is at the edge. A drag that begins within the band
// waits until the pointer has left it (the disarmed byte), so that a drag
// started near the edge does not switch at once. The state lives in
// `SpaceState`; main thread only.
#pragma once

#include <optional>

struct SpaceState;

// One frame of the gesture, all lengths normalized (fractions of the
// renderer's width).
struct ScreenEdgeFrame {
    float x = 0.5f;      // the pointer
    float band = 0.0f;   // 10 pixels
    float margin = 0.0f; // 2 pixels
    bool screenSpaceMode = false;
    // Icons are dragged with the left button and nothing else runs (no
    // middle or right button, group drawing, selection or camera move).
    bool iconsDragged = false;
};

struct ScreenEdgeStep {
    bool toggle = false; // switch the mode now
    // In the band before a switch: the label's factor (0 to 1); otherwise
    // the factor is that of the mode: 1 in screen-space mode, 0 outside.
    std::optional<float> bandFactor;
};

ScreenEdgeStep stepScreenEdge(SpaceState& spaces, const ScreenEdgeFrame& frame);
