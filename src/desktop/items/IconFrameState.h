// What the icons' per-frame update and drawing read beyond the member groups
// their host lends them: one value the application works out once per frame
// (`FrameLoop::prepareIconFrame`, before the icons are updated), so that each
// icon's update stays constant-time and no icon reads the input handlers'
// or the pick's own state. One instance, the icons part's
// (`DesktopIcons::frameValue`), lent to the frame loop that writes it; main
// thread only. The defaults leave every icon undimmed, unhovered and untouched by
// any tool.
#pragma once

#include "desktop/base/SelectionTool.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

class Group;
class Icon;

struct IconFrameState {
    // A popup menu, gesture menu, group drawing or selection mode is active.
    bool menuOrModeActive = false;
    // The depth tolerance and its factor (below 1 only while the narrow
    // factor is in force: then icons away from the focal depth dim).
    float depthRange = 1.8f;
    float depthRangeFactor = 1.0f;
    // The selection gesture menu is open.
    bool selectionGestureMenuOpen = false;
    // The pointer, normalized (the resize handles fade by their distance).
    tz2::Vector2Float pointer{0.0f, 0.0f};

    // The pointer's buttons and the selection tools, as the input handlers
    // hold them this frame.
    SelectionTool tool = SelectionToolRect;    // the tool a drag on empty space selects with
    bool rectSelecting = false;                // a rectangle selection runs
    bool brushSelecting = false;               // a brush selection runs
    bool strokeSelecting = false;              // a free-hand selection runs
    tz2::RectFloat selectionRect;              // the running rectangle, scene units of the active space
    tz2::Vector2Float brushCentre{0.0f, 0.0f}; // scene units of the active space
    float brushRadius = 100.0f;                // pixels
    bool leftDown = false;
    bool middleDown = false;
    bool shiftHeld = false;
    bool resizing = false; // a back-space picture is resized by a corner handle

    // What the pick found under the pointer: while the icons update, the
    // previous frame's icon and this frame's group; the resize handles as
    // the drawing finds them (taken after the pick). Borrowed, compared only.
    const Icon* hoveredIcon = nullptr;
    const Group* hoveredGroup = nullptr;
    const Icon* handlePicture = nullptr; // the back-space picture whose handles are shown
    bool overResizeHandle = false;
    // The icon whose handle of each corner is under the pointer (top-left,
    // top-right, bottom-left, bottom-right).
    const Icon* hoveredHandleIcons[4] = {nullptr, nullptr, nullptr, nullptr};
};
