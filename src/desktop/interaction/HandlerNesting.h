// The desktop's entry points (the input handlers bound in the event channel
// and the frame update) counted while they run, so that one reached again
// inside a modal loop of another can tell.
//
// A handler or the update may wait in a modal loop: a message box (they have
// no owner, so the input window stays enabled), a colour, font or file
// dialog, OLE's drag loop, shell UI. Input posted to the helper window in
// that time reaches the handlers nested in the waiting one, whose state they
// would change under it (a second quit box, a drop while one is asked). A
// nested entry therefore only lets go of what the user let go: a released
// button clears its held flag, a released key its latch and the held flags
// that follow it; nothing else runs.
//
// Usage at the top of every entry point:
//     const HandlerNesting::Entry entry(m_Nesting);
//     if (entry.isNested()) { releaseHeldKey(m_Input, m_Tools, key); return; }
// (what a nested entry lets go of: input/HeldInput.h).
// Main thread only.
#pragma once

class HandlerNesting {
public:
    // One running entry point, from construction to destruction.
    class Entry {
    public:
        explicit Entry(HandlerNesting& nesting) : m_Nesting(nesting), m_bNested(nesting.m_iDepth > 0)
        {
            ++nesting.m_iDepth;
        }
        ~Entry() { --m_Nesting.m_iDepth; }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

        // Another entry point was running (waiting) when this one began.
        bool isNested() const { return m_bNested; }

    private:
        HandlerNesting& m_Nesting;
        bool m_bNested;
    };

    // Some entry point is running.
    bool isBusy() const { return m_iDepth > 0; }

private:
    int m_iDepth = 0;
};

// The mouse's buttons, as the input handlers and their gestures name them.
enum class MouseButton { Left, Middle, Right };
