// What the OLE drop target hands the desktop and what the desktop answers:
// the seam between the COM side of a drop (CDropTarget.h) and the import of
// the files, which the application implements.
#pragma once

#include "desktop/items/FileDropList.h"
#include "fund/math/Vector2.h"

#include <ole2.h>
#include <windows.h>

// One drop of files onto the window.
struct FileDrop {
    FileDropList files;             // the paths read, and how many were left out
    tz2::Vector2Float point{0, 0};  // the drop point in the window's client pixels
    DWORD keyState = 0;             // MK_CONTROL, MK_SHIFT, MK_ALT at the drop
    DWORD allowedEffects = 0;       // what the source allows
    DWORD effect = DROPEFFECT_NONE; // what the keys ask of those: DROPEFFECT_COPY or DROPEFFECT_MOVE
    bool rightButton = false;       // the drag was made with the right button
};

class DropReceiver {
public:
    virtual ~DropReceiver() = default;

    // A left-button drop: import the files now with `drop.effect` (copy or
    // move into the desktop folder). Answers the effect done to every file,
    // DROPEFFECT_NONE when any one was not done (refused, failed, only
    // marked because it lies in the desktop folder already): the source
    // deletes its files on a reported move, so a move may be reported only
    // when each file has arrived. The drop target answers DROPEFFECT_NONE
    // anyway when `drop.files` left a path out.
    virtual DWORD importDrop(const FileDrop& drop) = 0;
};
