// The files of a right-button drop, waiting until the user chooses to move,
// copy or link them (the move, copy or link menu binds the hook, and lets the
// drop go as it closes, chosen or left).
//
// A new drop replaces one still waiting. Without a hook the drop waits all
// the same and the log says so once per drop. The drop target answers such
// a drop with DROPEFFECT_NONE: nothing has been done when it returns, so the
// source must keep its files. Main thread.
#pragma once

#include "desktop/items/DropReceiver.h"

#include <functional>

class DropChoice {
public:
    // Called with the waiting drop as it arrives.
    using Hook = std::function<void(const FileDrop&)>;

    void setHook(Hook hook) { m_Hook = std::move(hook); }
    bool hasHook() const { return static_cast<bool>(m_Hook); }

    // Keeps the drop and calls the hook (or logs that none is bound).
    void offer(FileDrop drop);

    bool isPending() const { return m_bPending; }
    // The waiting drop; an empty one when none waits.
    const FileDrop& pending() const { return m_Pending; }
    // Hands the waiting drop over and forgets it; an empty one when none
    // waits.
    FileDrop take();
    void clear();

private:
    Hook m_Hook;
    FileDrop m_Pending;
    bool m_bPending = false;
};
