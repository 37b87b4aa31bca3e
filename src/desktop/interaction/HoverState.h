// What lies under the pointer, as the per-frame pick and the icon updates
// found it. One instance, the input part's (`DesktopInput::hover()`); main
// thread only. Every
// pointer is borrowed and cleared before its icon or group is deleted.
#pragma once

#include "fund/math/Vector2.h"

class Group;
class Icon;

struct HoverState {
    // The normalized pointer the frame's pick and selection aids use.
    tz2::Vector2Float m_FramePointer{0.0f, 0.0f};
    Icon* m_pHoveredIcon = nullptr;             // the icon the pick found under the pointer
    Icon* m_pHoveredUnselectableIcon = nullptr; // found there but not selectable
    Icon* m_pPickedIcon = nullptr;              // the last icon `DesktopSelection::pickIcon` found
    // The allowed icon nearest to the point of the last `DesktopSelection::pickIcon`
    // when none lay under it, else null. It belongs to the gesture whose
    // pick found it: a press with no button held forgets it.
    Icon* m_pNearestIcon = nullptr;
    bool m_bFocalDepthHint = false;         // the nearest icon's focal-depth hint is shown
    Icon* m_pFocalDepthIcon = nullptr;      // the icon the hint was shown for (the left release's nearest)
    Group* m_pHoveredGroup = nullptr;       // copied each frame from the previous marker group
    Group* m_pHoveredMarkerGroup = nullptr; // set by the icon updates, cleared at the frame's start
    Group* m_pHighlightedGroup = nullptr;
    // The icon-hover byte: set by the icon updates and the group-drawing
    // hints, cleared in the update's phase 17, so that the first help texts
    // (phase 15) read the previous frame's.
    bool m_bIconHovered = false;

    // The back-space picture under the pointer and the icons whose resize
    // handle of each corner is under it (top-left, top-right, bottom-left,
    // bottom-right).
    Icon* m_pHandlePicture = nullptr;
    bool m_bOverResizeHandle = false;
    Icon* m_pHoveredHandleIcons[4] = {nullptr, nullptr, nullptr, nullptr};
};
