// The yes/no question: its actions, sprites, opening and closing, answers by stroke, click or key.
#include "desktop/interaction/YesNoQuestion.h"

#include "desktop/base/ColorScheme.h"
#include "desktop/interaction/GestureHost.h"
#include "scene/graphic/Sprite.h"

#include <algorithm>

namespace {

// Asks one yes/no question at a time at the pointer and runs the answer bound to its action.
// Actions are bound and the three sprites attached before show can open anything. While the
// question is shown, update runs once per frame: it sizes and colours the sprites and answers when
// the pointer has moved far enough, while pick answers on a click or stroke. Both go through
// answer, which uses the action up, and then close; the frame that finishes the closing animation
// hides the sprites.
const float kClickStrokePixels = 15.0f;
const unsigned char kDiscAlpha = 230;
const unsigned char kLitAlpha = 239;
const tz2::ColorRGBAUChar kWhite{255, 255, 255, 255};

tz2::ColorRGBAUChar withAlpha(const tz2::ColorRGBAUChar& color, unsigned char alpha)
{
    return tz2::ColorRGBAUChar(color.r, color.g, color.b, alpha);
}

} // namespace

YesNoQuestion::YesNoQuestion(GestureHost& host, tz2::TickSource ticks, double frequency)
    : m_Host(host), m_Animation(ticks, frequency)
{}

YesNoQuestion::~YesNoQuestion() = default;

// An action outside the table is ignored; binding one again replaces both of its answers.
void YesNoQuestion::bind(YesNoAction action, Answer yes, Answer no)
{
    if (action < 0 || action >= YesNoActionCount) return;
    m_Yes[action] = std::move(yes);
    m_No[action] = std::move(no);
}

bool YesNoQuestion::isBound(int action) const
{
    // Only the yes answer has to exist; with an empty no answer, refusing just closes the
    // question.
    return action >= 0 && action < YesNoActionCount && bool(m_Yes[action]);
}

bool YesNoQuestion::attach(const SpriteLookup& findSprite)
{
    tz2::Sprite* disc = findSprite ? findSprite(L"yesno") : nullptr;
    tz2::Sprite* shadow = findSprite ? findSprite(L"yesnoshadow") : nullptr;
    tz2::Sprite* check = findSprite ? findSprite(L"yesnocheck") : nullptr;
    // The old sprites are let go before the check, so a failed attach leaves none of them in use.
    // Either all three are set or none is.
    m_pDisc = nullptr;
    m_pShadow = nullptr;
    m_pCheck = nullptr;
    if (!disc || !shadow || !check) {
        std::string missing;
        if (!disc) missing += " \"yesno\"";
        if (!shadow) missing += " \"yesnoshadow\"";
        if (!check) missing += " \"yesnocheck\"";
        m_Host.log("Yes/no question: the scene lacks" + missing + "; no question is asked");
        return false;
    }
    m_pDisc = disc;
    m_pShadow = shadow;
    m_pCheck = check;
    return true;
}

void YesNoQuestion::setTickSource(tz2::TickSource ticks, double frequency)
{
    m_Animation.m_AnimTimer = tz2::Timer(ticks, frequency);
}

// Angles are in degrees and both ends count as yes: 280 and 350 do, 279 and 351 do not.
bool YesNoQuestion::isYesAngle(float angle) { return angle >= 280.0f && angle <= 350.0f; }

void YesNoQuestion::setVisible(bool visible)
{
    // Sprites not attached are skipped, so hide also works before attach has succeeded.
    for (tz2::Sprite* sprite : {m_pDisc.get(), m_pShadow.get(), m_pCheck.get()})
        if (sprite) sprite->setVisible(visible);
}

void YesNoQuestion::show(const std::wstring& text, int action)
{
    // A second question while one is shown is dropped, not queued.
    if (isShown() || !isAttached()) return;
    if (!isBound(action)) {
        m_Host.log("Yes/no question of action " + std::to_string(action) + " not asked: the action is not bound");
        return;
    }
    m_iAction = action;
    m_Host.keepRunning();
    m_Host.markAnimating();
    m_Text = text;
    const tz2::Vector2Int pixel = m_Host.getPointerPixel();
    m_Animation.open(m_Host.getPointer(), pixel);
    const tz2::Vector2Int renderer = m_Host.getRendererSize();
    for (tz2::Sprite* sprite : {m_pDisc.get(), m_pShadow.get(), m_pCheck.get()}) {
        sprite->setColor(kWhite);
        // Starts at size 0, so nothing flashes at full size before update lets it grow.
        placeGestureSquare(*sprite, m_Animation.m_Centre, 0.0f, renderer);
    }
    setVisible(true);
    // Strokes count from the pixel where the question opened, the same one the animation took as
    // its centre.
    m_Host.measureStrokesFrom(pixel);
}

// Does nothing once an answer was given or the closing has begun, so update and pick may both call
// it without running an action twice.
void YesNoQuestion::answer(bool yes)
{
    if (!isShown() || isClosing() || m_iAction < 0) return;
    // Used up before the answer runs, so that nothing the answer does can
    // answer again.
    const int action = m_iAction;
    m_iAction = YesNoNoAction;
    const Answer& run = yes ? m_Yes[action] : m_No[action];
    if (run) run();
}

// Only starts the closing animation and answers nothing; the sprites stay visible until update
// sees the size reach 0.
void YesNoQuestion::close()
{
    if (!isShown() || isClosing()) return;
    m_Host.keepRunning();
    m_Host.markAnimating();
    m_Animation.beginClosing();
    m_Host.notePressClosedGesture();
    m_Host.dropPendingSelection();
}

// Ends the question at once, without animation and without running either answer.
void YesNoQuestion::hide()
{
    m_Animation.end();
    m_iAction = YesNoNoAction;
    setVisible(false);
}

void YesNoQuestion::pick()
{
    if (!isShown() || isClosing()) return;
    const GestureStroke stroke = GestureStroke::between(m_Host.getPressPixel(), m_Host.getPointerPixel());
    // A stroke of 20 pixels at 300 degrees is yes; 10 pixels at the same angle is a mere click and
    // means no, as does a longer stroke at 90 degrees.
    answer(stroke.length() > kClickStrokePixels && isYesAngle(stroke.angle()));
    close();
}

void YesNoQuestion::update()
{
    if (!isShown()) return;
    float size = m_Animation.progress();
    // Frames while it opens and closes; at rest it changes only with the
    // pointer, whose moves bring their own frames.
    if (size <= 1.0f) m_Host.markAnimating();
    // The size is also 0 when the opening begins, so isClosing must hold too, or a new question
    // would vanish at once.
    if (isClosing() && size <= 0.0f) {
        hide();
        m_Host.dropPendingSelection();
        return;
    }
    // The progress can pass 1 once the question is fully open; the drawn size must not.
    size = std::min(size, 1.0f);

    const ColorScheme& colors = m_Host.getColors();
    // The plain colours are set anew each frame and stay while the pointer is within the inner
    // radius; the branches below replace them.
    m_pDisc->setColor(withAlpha(colors.m_ColorMenu, kDiscAlpha));
    m_pCheck->setColor(withAlpha(colors.m_ColorMenuText, 255));
    m_pShadow->setColor(kWhite);

    const float inner = m_Host.getMinRadius();
    const float outer = m_Host.getMaxRadius();
    const GestureStroke stroke = GestureStroke::between(m_Animation.m_CentrePixel, m_Host.getPointerPixel());
    const float distance = stroke.length();
    const float fraction = gestureFraction(distance, inner, outer);
    const bool towardsYes = isYesAngle(stroke.angle());
    if (distance > inner) {
        // Leaving the inner circle in a direction other than yes refuses at once, without waiting
        // for the outer radius.
        if (!towardsYes) {
            answer(false);
            close();
        } else if (m_Host.isLeftDown()) {
            m_pDisc->setColor(withAlpha(colors.m_ColorMenuMarked, kLitAlpha));
            m_pCheck->setColor(withAlpha(colors.m_ColorMenuTextMarked, kLitAlpha));
        } else {
            // With the button up, the colours shift from hovered to marked as the pointer nears
            // the outer radius, showing how close the yes is.
            m_pDisc->setColor(blendGestureColor(colors.m_ColorMenuOver, colors.m_ColorMenuMarked, fraction, kLitAlpha));
            m_pCheck->setColor(
                blendGestureColor(colors.m_ColorMenuTextOver, colors.m_ColorMenuTextMarked, fraction, 255));
        }
    }
    // Past the outer radius a yes needs no click. A no was already answered above, and its close
    // makes isClosing true, which keeps this block from running again.
    if (distance > outer && !isClosing()) {
        answer(towardsYes);
        close();
    }

    const tz2::Vector2Int renderer = m_Host.getRendererSize();
    for (tz2::Sprite* sprite : {m_pDisc.get(), m_pShadow.get(), m_pCheck.get()})
        placeGestureSquare(*sprite, m_Animation.m_Centre, (inner + outer) * size, renderer);
}
