// Operations of other concerns that the desktop dialogs and the hotkey
// groups call, each reached through one slot: renaming the dialogs' target,
// marking by name and the found count (Search), unmarking, the lone-marker
// question and the flight to the zoom targets (hotkeys).
//
// `Tarvek::bindDesktopCalls` (TarvekDialogs.cpp), run by the constructor,
// fills each slot with a one-line forward to its `Tarvek` operation once
// that operation is built; an empty slot does nothing (a question answers
// false). A test puts recording calls in their place. One instance,
// `Tarvek::m_Calls`; main thread only.
#pragma once

#include <functional>
#include <string>

struct DesktopCalls {
    // `Tarvek::renameTargetIcon`: the Rename and Set text dialogs' text. It
    // closes both dialogs when it renames; a refused name leaves them open.
    std::function<void(const std::wstring& text)> renameTargetIcon;
    // `Tarvek::selectByName` and `Tarvek::showFoundCount`: the Search dialog.
    std::function<void(const std::wstring& text)> selectByName;
    std::function<void()> showFoundCount;
    // `Tarvek::unmarkAll`, `Tarvek::isSingleMarkedGroupMarker` and
    // `Tarvek::zoomToTargetIcons`: the hotkey groups.
    std::function<void()> unmarkAll;
    std::function<bool()> isSingleMarkedGroupMarker;
    std::function<void()> zoomToTargetIcons;
};
