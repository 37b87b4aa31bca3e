// What the mouse handlers read of the rest of the desktop and ask of it: the
// pointer, the open menus and overlays, and the operations the handlers'
// steps run. The desktop gives its own (`Tarvek`); a test records the calls.
// Main thread only.
#pragma once

#include "fund/math/Vector2.h"

class MouseDesk {
public:
    virtual ~MouseDesk() = default;

    // The pointer, normalized (0 to 1 across the client area).
    virtual tz2::Vector2Float pointer() const = 0;
    // A popup menu of the press's test is open or opening (the move-copy-paste
    // menu is none of them).
    virtual bool isPopupMenuOpen() const = 0;
    // The selection or select-group gesture menu is open, the sorting circle
    // is shown or the delete gesture runs.
    virtual bool isGestureOverlayUp() const = 0;

    // The wheel's timer of the camera path recorder starts again.
    virtual void restartCameraPathStillTimer() = 0;
    // The marked icons follow the running arrangement again.
    virtual void arrangeMarkedOnLine() = 0;
    virtual void arrangeMarkedInRect() = 0;
    virtual void arrangeAlongStroke() = 0;
    // The layout changed: it is saved after the buttons are up.
    virtual void markLayoutChanged() = 0;
    // The run loop renders the next frames (something animates).
    virtual void keepRunning() = 0;
};
