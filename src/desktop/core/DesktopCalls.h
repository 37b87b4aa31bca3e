// Operations of other concerns that the hotkey groups call, each reached
// through one slot: unmarking, the lone-marker question and the flight to
// the zoom targets.
//
// `Tarvek::bindDesktopCalls` (TarvekKeyShortcuts.cpp), run by the constructor,
// fills each slot with a one-line forward to its `Tarvek` operation once
// that operation is built; an empty slot does nothing (a question answers
// false). A test puts recording calls in their place. One instance,
// `Tarvek::m_Calls`; main thread only.
#pragma once

#include <functional>
#include <string>

struct DesktopCalls {
    // `DesktopSelection::unmarkAll`, `DesktopSelection::isSingleMarkedGroupMarker` and
    // `DesktopCamera::zoomToTargetIcons`.
    std::function<void()> unmarkAll;
    std::function<bool()> isSingleMarkedGroupMarker;
    std::function<void()> zoomToTargetIcons;
};
