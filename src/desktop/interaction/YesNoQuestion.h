// A question asked in the scene without a dialog: a small disc with a check
// mark opens at the pointer, the question's text shows as hover help, and
// the user answers yes by a short stroke up and to the right (280 to 350
// degrees, towards the check mark) or no by any other stroke, or by a
// click; Enter answers yes (the key handler). It opens and closes like the
// gesture menus (130 ms, the same radii and strokes, RadialGesture.h).
//
// Every question carries an action (`YesNoAction`) whose yes and no
// callables the application binds (`bind`); a question whose action has no
// yes bound is not shown, and says so in the log. A question takes one
// answer: answering uses its action up, and once the closing has begun
// (after an answer, or after a close without one) nothing answers it any
// more; strokes and clicks of the closing do nothing.
//
// The sprites are the scene elements "yesno" (disc), "yesnoshadow" and
// "yesnocheck" (check mark), found by name through `attach`; without all of
// them no question is shown. Main thread only.
#pragma once

#include "desktop/interaction/RadialGesture.h"
#include "fund/object/Ptr.h"

#include <functional>
#include <string>

class GestureHost;

namespace tz2 {
class Sprite;
}

// What a yes answer does (and, for the drop, a no answer).
enum YesNoAction : int {
    YesNoNoAction = -1,
    YesNoOpenMarked = 0,       // open every marked file with its default program
    YesNoReallyOpenMarked = 1, // the same, asked once more
    YesNoOpenWithTarget = 2,   // files dropped on a program icon: yes opens them with it, no undoes the drop
    YesNoDefaultColors = 3,    // the built-in colour scheme
    YesNoDeleteMarked = 4,     // the marked icons' files to the recycle bin
    YesNoUngroupMarked = 5,    // the marked icons out of their groups, whole groups too
    YesNoEmptyRecycleBin = 6,  // the recycle bin emptied for good
    YesNoActionCount = 7,
};

class YesNoQuestion {
public:
    using SpriteLookup = std::function<tz2::Sprite*(const wchar_t* name)>;
    using Answer = std::function<void()>;

    // The host is borrowed and outlives the question.
    explicit YesNoQuestion(GestureHost& host, tz2::TickSource ticks = &tz2::getPerformanceCounter,
                           double frequency = double(tz2::getPerformanceFrequency()));
    ~YesNoQuestion();
    YesNoQuestion(const YesNoQuestion&) = delete;
    YesNoQuestion& operator=(const YesNoQuestion&) = delete;

    // What the answers of `action` run; an empty callable does nothing. An
    // action without a yes is not asked.
    void bind(YesNoAction action, Answer yes, Answer no);
    bool isBound(int action) const;
    // Takes the three sprites; with any missing it keeps none, logs the
    // missing names in one line and answers false.
    bool attach(const SpriteLookup& findSprite);
    void setTickSource(tz2::TickSource ticks, double frequency);

    // Asks at the pointer; nothing while a question is shown (also while it
    // closes), for an unbound action (logged) or without the sprites. The
    // pointer becomes the left press pixel, where a click's stroke starts.
    void show(const std::wstring& text, int action);
    // Runs the yes or the no of the pending action, once: nothing while no
    // question is shown, once it closes, or after it was answered.
    void answer(bool yes);
    // Starts the closing animation; nothing while closed or closing.
    void close();
    // Hidden at once.
    void hide();
    // A left-button release while shown and not closing: the stroke from
    // the left press pixel answers yes when longer than 15 pixels and at 280
    // to 350 degrees, else no; then the question closes.
    void pick();
    // The per-frame step while shown: animation, colours, answering by a
    // stroke from the centre (no as soon as it leaves the inner radius in
    // any other direction than the check mark's, yes when it leaves the
    // outer radius in that direction). Asks for a frame while shown.
    void update();

    bool isShown() const { return m_Animation.m_bOpen; }
    bool isClosing() const { return m_Animation.m_bClosing; }
    bool isAttached() const { return m_pDisc.get() != nullptr; }
    // The pending action; `YesNoNoAction` once answered or hidden.
    int getAction() const { return m_iAction; }
    // Shown as the hover help while the question is shown.
    const std::wstring& getText() const { return m_Text; }

private:
    static bool isYesAngle(float angle);
    void setVisible(bool visible);

    GestureHost& m_Host;
    Answer m_Yes[YesNoActionCount];
    Answer m_No[YesNoActionCount];
    tz2::PtrOf<tz2::Sprite> m_pDisc;
    tz2::PtrOf<tz2::Sprite> m_pShadow;
    tz2::PtrOf<tz2::Sprite> m_pCheck;
    RadialAnimation m_Animation;
    int m_iAction = YesNoNoAction;
    std::wstring m_Text;
};
