// What the rest of the desktop reads of the input in one turn: what the
// running gestures say of themselves. A value made anew by
// `MouseRouter::view` whenever it is asked, so that no reader sees the
// gestures' state or writes into it. Main thread only.
#pragma once

struct InputView {
    // A back-space picture is resized by one of its corner handles.
    bool resizing = false;
};
