// The program's message box in the scene: a text of size 22 with a
// background and its shadow, centred on the monitor under the pointer
// (beside the program's dialogs on screen, which would cover it there),
// faded in for 100 ms, held for a given time and faded out for 100 ms.
//
// Only the fades take frames: while the message holds, the run loop may
// sleep, and the caller's deadline timer wakes it when the hold ends
// (`millisecondsToDeadline`). A message that arrives while another is shown,
// also while that one fades out, is dropped.
//
// The elements ("centertext", "centerback", "centerbackshadow") are
// borrowed from the scene; a missing one is skipped. Main thread only.
#pragma once

#include "desktop/core/frame/OverlayScreen.h"
#include "fund/time/Timer.h"

#include <optional>
#include <string>

namespace tz2 {
class Sprite;
class Text;
} // namespace tz2

class CentredMessage {
public:
    static constexpr double FadeMilliseconds = 100.0;

    explicit CentredMessage(const OverlayLook& look, tz2::TickSource ticks = &tz2::getPerformanceCounter,
                            double frequency = double(tz2::getPerformanceFrequency()));

    void attach(tz2::Text* text, tz2::Sprite* back, tz2::Sprite* shadow);
    // The fades and the hold read these ticks from now on (tests drive
    // time); between messages only.
    void setTickSource(tz2::TickSource ticks, double frequency);

    // Shows `text` ("<endl>" breaks lines) for `milliseconds` after its fade
    // in; false, and nothing changes, while a message is shown. True means
    // the fade in needs frames from now on.
    bool show(const std::wstring& text, float milliseconds, const OverlayScreen& screen);
    // Starts the fade out now; false when no message holds.
    bool hide();
    // The per-frame fade and timing, while a message is shown; true while
    // the message needs further frames (it fades in or out).
    bool update();
    // A shown message takes the colour settings as they are now, at the
    // level of its fade (a held one draws no frame of its own).
    void recolor();

    // The milliseconds until a held message starts to fade out (0 when that
    // is due); none while no message holds. The run loop's deadline timer
    // takes it, so that the fade out begins without input.
    std::optional<double> millisecondsToDeadline() const;

    bool isShown() const { return m_bShown; }
    bool isHolding() const { return m_bHolding; }

private:
    void applyFade(float level);
    void setVisible(bool visible);

    OverlayLook m_Look;
    tz2::Text* m_pText = nullptr;
    tz2::Sprite* m_pBack = nullptr;
    tz2::Sprite* m_pShadow = nullptr;

    bool m_bShown = false;   // on screen
    bool m_bHolding = false; // fading in or holding; clear while fading out
    tz2::Timer m_FadeTimer;  // restarted when a fade begins
    bool m_bTimed = false;
    tz2::Timer m_DurationTimer;
    float m_fDuration = 0.0f; // milliseconds
    float m_fLevel = 0.0f;    // the fade's last level, 0 to 1
};
