// The back-space edge gesture: dragging marked pictures and notes to the
// right edge of the screen switches into the back space (and they follow);
// in back-space mode the right edge or the left edge switches back. One
// switch per visit: the edge switches again only after the pointer has left
// its band. The hint fades in towards the right edge in normal mode and out
// towards either edge in back-space mode.
//
// The band is 10 pixels wide inside a margin of 2 (fractions of the
// renderer's width). A drag that begins at the right edge, or that carries
// icons the back space cannot take, waits until the pointer has moved left
// of the right band. The state lives in `SpaceState`; main thread only.
#pragma once

#include <optional>

struct SpaceState;

// One frame outside screen-space mode, lengths normalised by the width.
struct BackSpaceEdgeFrame {
    float x = 0.5f;      // the pointer
    float band = 0.0f;   // 10 pixels
    float margin = 0.0f; // 2 pixels
    bool backSpaceMode = false;
    // Marked icons are dragged and nothing else runs (no middle or right
    // button, arrangement, selection drag or camera move).
    bool iconsDragged = false;
    // Marked icons are dragged with the left button and some of them are
    // neither pictures nor notes.
    bool carriesOthers = false;
};

struct BackSpaceEdgeStep {
    // Switch the mode now; at the left edge the screen-space edge is
    // latched as well, so that it does not switch on at once.
    bool switchMode = false;
    bool atLeftEdge = false;
    // The drag carries icons the back space cannot take: say so; nothing
    // else this frame (no switch, the hint as it was).
    bool refused = false;
    // In a band: the hint's opacity. Otherwise it is that of the mode (after
    // a switch): 1 in back-space mode, 0 outside.
    std::optional<float> bandAlpha;
};

BackSpaceEdgeStep stepBackSpaceEdge(SpaceState& spaces, const BackSpaceEdgeFrame& frame);
