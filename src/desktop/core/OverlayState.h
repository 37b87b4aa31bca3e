// The state of the three overlays drawn in the scene: the centred message,
// the info panel and the hover help. Their texts and sprites are scene
// elements ("centertext", "helptext", "cursortext", ...: SceneElements).
// One instance, `Tarvek::m_Overlays`; main thread only.
#pragma once

#include "fund/time/Timer.h"

#include <string>

// The program's message box: a text centred on the monitor under the
// pointer, faded in, held for a time and faded out.
struct CentredMessage {
    bool m_bShown = false;   // on screen
    bool m_bHolding = false; // fading in or holding; clear while fading out
    tz2::Timer m_FadeTimer;  // restarted when a fade begins
    bool m_bTimed = false;
    tz2::Timer m_DurationTimer;
    float m_fDuration = 0.0f; // milliseconds
};

// Menu row help and the marked files' information, docked at a bottom corner.
struct InfoPanel {
    bool m_bShown = false;
    bool m_bVisible = false;
};

// A short text in a small panel next to the pointer.
struct HoverHelp {
    std::wstring m_Text;
};

struct OverlayState {
    CentredMessage m_CentredMessage;
    InfoPanel m_InfoPanel;
    HoverHelp m_HoverHelp;
};
