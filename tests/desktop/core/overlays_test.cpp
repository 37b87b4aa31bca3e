// The overlays on the recording renderer (1000 x 700 pixels, 8 pixels per
// character, 16 per line): the centred message on fake ticks, the hover
// help's place, the info panel's place and its following of a text.
#include "desktop/base/ColorScheme.h"
#include "desktop/base/FrameFlags.h"
#include "desktop/base/LabelFont.h"
#include "desktop/base/SceneElements.h"
#include "desktop/core/frame/DesktopOverlays.h"
#include "fund/io/file/lang/Lang.h"
#include "scene/graphic/GraphicTestSupport.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "support/HeadlessTarvek.h"
#include "support/TarvekFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace {

using tz2::ColorRGBAUChar;
using tz2::RectFloat;

// Fake clock: one tick per millisecond, started away from 0 (a timer
// started at tick 0 would count as not running).
int64_t g_Now = 1000;
// Passed by address as the clock of the messages under test, so a test moves time forward by
// adding to g_Now, and nothing has to wait.
int64_t fakeTicks() { return g_Now; }

// Compares two rectangles given as fractions of the renderer, edge by edge. The tolerance of 1e-5
// is a hundredth of a pixel at a width of 1000, so it absorbs float rounding but no misplaced
// pixel. EXPECT rather than ASSERT lets all four edges report, each with the case's name.
void expectNear(const RectFloat& actual, const RectFloat& expected, const std::string& what)
{
    const float tolerance = 1e-5f;
    EXPECT_NEAR(actual.left, expected.left, tolerance) << what;
    EXPECT_NEAR(actual.top, expected.top, tolerance) << what;
    EXPECT_NEAR(actual.right, expected.right, tolerance) << what;
    EXPECT_NEAR(actual.bottom, expected.bottom, tolerance) << what;
}

// Holds the colours, the font and the scene elements that the overlays draw with. Tests that loop
// over cases attach these same elements to one overlay after another, so each case has to set what
// it checks.
class OverlaysTest : public graphictest::SceneRendererTest {
protected:
    void SetUp() override
    {
        // The base must be set up first. g_Now is a global that outlives a test, so it goes back
        // to 1000 here; the face name is set because the font checks expect Tahoma.
        SceneRendererTest::SetUp();
        g_Now = 1000;
        m_Font.m_FaceInUse = L"Tahoma";
    }

    OverlayLook look() { return OverlayLook{host(), m_Colors, m_Font}; }

    // A screen of one monitor as large as the renderer, taskbar at the bottom.
    static OverlayScreen screen()
    {
        // The units differ: the monitor is in renderer pixels, while the pointer is a fraction of
        // the renderer, so 0.5, 0.5 is its middle.
        OverlayScreen made;
        made.monitor = tz2::RectInt(0, 0, 1000, 700);
        made.pointer = tz2::Vector2Float(0.5f, 0.5f);
        return made;
    }

    ColorScheme m_Colors;
    LabelFont m_Font;
    tz2::Text m_Text;
    tz2::Text m_Text2;
    tz2::Sprite m_Back;
    tz2::Sprite m_Shadow;
};

// ---- Centred message ---------------------------------------------------------

class CentredMessageTest : public OverlaysTest {
protected:
    // Builds the message at the first call, which comes after SetUp has prepared the host and the
    // font, and returns the same object from then on. The 1000.0 goes with the fake clock: at one
    // tick per millisecond, 1000 ticks are a second.
    CentredMessage& message()
    {
        if (!m_pMessage) {
            m_pMessage = std::make_unique<CentredMessage>(look(), &fakeTicks, 1000.0);
            m_pMessage->attach(&m_Text, &m_Back, &m_Shadow);
        }
        return *m_pMessage;
    }

    // As a member of the derived fixture it is destroyed before the text and sprites of the base
    // class, so the message does not outlive the elements attached to it.
    std::unique_ptr<CentredMessage> m_pMessage;
};

// Walks one message through its whole life on the fake clock: 100 ms of fade in, a hold up to
// 10000 ms after the show, 100 ms of fade out. The result of update() says whether another frame
// is needed, and millisecondsToDeadline() has a value during the hold.
TEST_F(CentredMessageTest, OnlyTheFadesTakeFramesAndTheHoldEndsAtItsDeadline)
{
    CentredMessage& shown = message();
    ASSERT_TRUE(shown.show(L"files added", 10000.0f, screen()));
    EXPECT_EQ(m_Text.getColor().a, 0) << "transparent until the fade in colours it";
    EXPECT_TRUE(m_Text.isVisible() && m_Back.isVisible() && m_Shadow.isVisible());

    // Fade in: frames until 100 ms have passed.
    EXPECT_TRUE(shown.update());
    g_Now += 50;
    EXPECT_TRUE(shown.update());
    // Half of the fade has passed: 255 * 50 / 100 is 127.5, which ends up as 127.
    EXPECT_EQ(m_Text.getColor().a, 127);
    g_Now += 50;
    EXPECT_FALSE(shown.update()) << "the fade in is done: no more frames";
    EXPECT_EQ(m_Text.getColor(), ColorRGBAUChar(255, 255, 255, 255)); // menu text colour
    // Each element fades to the alpha of its own colour, so the background stops at 239 while the
    // text and the shadow reach 255.
    EXPECT_EQ(m_Back.getColor(), ColorRGBAUChar(178, 178, 178, 239)); // menu colour
    EXPECT_EQ(m_Shadow.getColor(), ColorRGBAUChar(255, 255, 255, 255));

    // The hold: no frames, a deadline at the end of the duration.
    ASSERT_TRUE(shown.millisecondsToDeadline().has_value());
    // The duration counts from the show, not from the end of the fade in: 10000 - 100 = 9900.
    EXPECT_DOUBLE_EQ(*shown.millisecondsToDeadline(), 9900.0);
    g_Now += 4900;
    // 100 + 4900 = 5000 ms have passed, which leaves 5000 of the 10000.
    EXPECT_DOUBLE_EQ(*shown.millisecondsToDeadline(), 5000.0);
    EXPECT_FALSE(shown.update()) << "a frame for another reason during the hold asks for no more";

    // The deadline's wake-up begins the fade out, which takes frames again.
    g_Now += 5000;
    // At the deadline itself the value is 0 and still present. It goes away when update() has
    // begun the fade out.
    EXPECT_DOUBLE_EQ(*shown.millisecondsToDeadline(), 0.0);
    EXPECT_TRUE(shown.update());
    EXPECT_FALSE(shown.isHolding());
    EXPECT_FALSE(shown.millisecondsToDeadline().has_value());
    g_Now += 50;
    EXPECT_TRUE(shown.update());
    EXPECT_EQ(m_Text.getColor().a, 127);
    // Taken just before the last step of the fade, so that the difference below counts the
    // invalidation of the hiding alone.
    const int invalidations = host().getInvalidationCount();
    g_Now += 50;
    EXPECT_FALSE(shown.update());
    EXPECT_FALSE(shown.isShown());
    EXPECT_FALSE(m_Text.isVisible() || m_Back.isVisible() || m_Shadow.isVisible());
    EXPECT_EQ(m_Text.getColor().a, 0);
    EXPECT_EQ(host().getInvalidationCount(), invalidations + 1) << "the render lists drop the hidden message";
    EXPECT_FALSE(shown.update()) << "nothing more once hidden";
}

// A message is not queued: show() returns false and leaves the text alone until the earlier
// message is fully hidden.
TEST_F(CentredMessageTest, ASecondMessageIsDroppedWhileTheFirstIsShownOrFadesOut)
{
    CentredMessage& shown = message();
    ASSERT_TRUE(shown.show(L"first", 1000.0f, screen()));
    EXPECT_FALSE(shown.show(L"second", 1000.0f, screen()));
    EXPECT_EQ(m_Text.getText(), L"first");

    // 200 ms is past the 100 ms fade in, so this update brings the message into its hold, and
    // hide() then starts from full colour.
    g_Now += 200;
    shown.update();
    EXPECT_TRUE(shown.hide());
    EXPECT_FALSE(shown.hide()) << "already fading out";
    // Halfway through the fade out, the message still counts as shown.
    g_Now += 50;
    EXPECT_TRUE(shown.update());
    EXPECT_FALSE(shown.show(L"second", 1000.0f, screen())) << "dropped while the first fades out";
    EXPECT_EQ(m_Text.getText(), L"first");

    // The second 50 ms complete the fade. The update is needed before the next show(), since it is
    // the step that hides the elements.
    g_Now += 50;
    EXPECT_FALSE(shown.update());
    ASSERT_TRUE(shown.show(L"third", 1000.0f, screen())) << "once hidden, the next message shows";
    EXPECT_EQ(m_Text.getText(), L"third");
}

// Hiding by hand starts the fade out at 500 of 3000 ms. A wake-up that was already armed cannot be
// taken back, so an update at the old deadline must change nothing.
TEST_F(CentredMessageTest, HidingEarlyMakesTheDeadlineWakeUpHarmless)
{
    CentredMessage& shown = message();
    ASSERT_TRUE(shown.show(L"note", 3000.0f, screen()));
    g_Now += 100;
    EXPECT_FALSE(shown.update());
    g_Now += 400;
    ASSERT_TRUE(shown.hide());
    EXPECT_FALSE(shown.millisecondsToDeadline().has_value()) << "no wake-up is asked for any more";
    // One late update is enough to finish the fade: it goes by the elapsed time, not by the number
    // of frames.
    g_Now += 100;
    EXPECT_FALSE(shown.update());
    EXPECT_FALSE(shown.isShown());
    // The wake-up armed before the hide still arrives at the old deadline.
    g_Now += 2400;
    // 100 + 400 + 100 + 2400 = 3000 ms since the show, which is the deadline the message had
    // before it was hidden.
    EXPECT_FALSE(shown.update());
    EXPECT_FALSE(shown.isShown());
    EXPECT_FALSE(m_Text.isVisible());
}

TEST_F(CentredMessageTest, LineBreaksAndCentreOnTheMonitorUnderThePointer)
{
    struct Case {
        const char* name;
        tz2::RectInt monitor;
        float centreX;
        float centreY;
    };
    // The centres are the monitors' middles as fractions of the renderer: (500 + 1000) / 2 / 1000
    // = 0.75 for the right half, and (350 + 700) / 2 / 700 = 0.75 for the lower one.
    const Case cases[] = {
        {"first monitor", tz2::RectInt(0, 0, 1000, 700), 0.5f, 0.5f},
        {"second monitor, right half", tz2::RectInt(500, 0, 1000, 700), 0.75f, 0.5f},
        {"a monitor below", tz2::RectInt(0, 350, 500, 700), 0.25f, 0.75f},
    };
    for (const Case& c : cases) {
        // A new message for each case, because one that is still shown would drop the next text.
        CentredMessage shown(look(), &fakeTicks, 1000.0);
        shown.attach(&m_Text, &m_Back, &m_Shadow);
        OverlayScreen at = screen();
        // The pointer stays at 0.5, 0.5 in all cases, so the place checked below follows from the
        // monitor rectangle alone.
        at.monitor = c.monitor;
        ASSERT_TRUE(shown.show(L"one<endl>two<endl>three", 1000.0f, at)) << c.name;
        EXPECT_EQ(m_Text.getText(), L"one\ntwo\nthree") << c.name;
        EXPECT_EQ(m_Text.getAlignment(), tz2::Text::CenterHorizontally | tz2::Text::CenterVertically) << c.name;
        EXPECT_EQ(m_Text.getFont(), tz2::Font(L"Tahoma", 22, false)) << c.name;
        // The recording renderer measures the 13 characters as one line:
        // 104 x 16 pixels, with 17 pixels of margin on every side.
        const float halfWidth = (34.0f / 1000.0f + 104.0f / 1000.0f) * 1.1f * 0.5f;
        // The width has an extra factor of 1.1, the height has none: (34 + 16) / 700 / 2 is about
        // 0.0357, against (34 + 104) / 1000 * 1.1 / 2 = 0.0759 for the half width.
        const float halfHeight = (34.0f / 700.0f + 16.0f / 700.0f) * 0.5f;
        // For the first monitor this runs from 0.5 - 0.0759 = 0.4241 to 0.5759 across.
        const RectFloat expected(c.centreX - halfWidth, c.centreY - halfHeight, c.centreX + halfWidth,
                                 c.centreY + halfHeight);
        expectNear(m_Text.getUVPosSize(), expected, c.name);
        expectNear(m_Back.getUVPosSize(), expected, c.name);
        expectNear(m_Shadow.getUVPosSize(), expected, c.name);
    }
}

// The overlays keep their state (shown, hidden, current text) apart from the scene elements, so
// the calls must work and answer the same way when the default SceneElements is attached.
TEST_F(OverlaysTest, EveryOverlayRunsWithoutItsSceneElements)
{
    SceneElements none;
    tz2::Lang lang;
    FrameFlags flags;
    // The OverlayCalls are left empty too, so this test talks to the overlays directly and passes
    // the screen itself.
    DesktopOverlays overlays(look(), none, lang, flags, OverlayCalls{});
    overlays.attach(none);
    CentredMessage& message = overlays.centredMessage();
    EXPECT_TRUE(message.show(L"no elements", 500.0f, screen()));
    EXPECT_TRUE(message.hide());
    overlays.infoPanel().follow(L"panel", screen());
    overlays.infoPanel().update();
    EXPECT_TRUE(overlays.infoPanel().isShown());
    overlays.hoverHelp().set(L"help", screen());
    overlays.hoverHelp().set(L"", screen());
    EXPECT_EQ(overlays.hoverHelp().getText(), L"");
}

// The part alone: a message that shows or starts to fade asks for the
// frames of its fade; a command with nothing to tell shows nothing.
TEST_F(OverlaysTest, TheCentredMessageAsksForTheFramesOfItsFades)
{
    SceneElements none;
    tz2::Lang lang;
    FrameFlags flags;
    // Counts the calls of keepRunning, to show that a request is made once per fade.
    int keeps = 0;
    OverlayCalls calls;
    calls.screen = [] { return screen(); };
    calls.keepRunning = [&keeps] { ++keeps; };
    DesktopOverlays overlays(look(), none, lang, flags, calls);
    // With a null second text there is nothing to tell, so neither the flag nor the callback may
    // be touched.
    overlays.showCentredMessage(L"info", nullptr, 500.0f);
    EXPECT_FALSE(overlays.centredMessage().isShown());
    EXPECT_FALSE(flags.m_bAnimating);
    EXPECT_EQ(keeps, 0);
    overlays.showCentredMessage(L"moved", 500.0f);
    EXPECT_TRUE(overlays.centredMessage().isShown());
    EXPECT_TRUE(flags.m_bAnimating);
    EXPECT_EQ(keeps, 1);
    // Cleared by hand, so that the check after the hide proves that hiding sets the flag again.
    flags.m_bAnimating = false;
    overlays.hideCentredMessage();
    EXPECT_TRUE(flags.m_bAnimating);
    EXPECT_EQ(keeps, 2);
}

// ---- Hover help ----------------------------------------------------------------

TEST_F(OverlaysTest, HoverHelpStaysTwoPixelsInsideTheScreenAndFollowsTheHeldPointer)
{
    // One object serves all the cases: unlike the centred message, set() places a help that is
    // already shown anew each time.
    HoverHelp help(look());
    help.attach(&m_Text, &m_Text2, &m_Back, &m_Shadow);
    // "help": 32 x 16 pixels, grown by 20 and 10 pixels in widths.
    const float w = 0.032f + 0.020f;
    // The 10 pixels are taken as 10 / 1000 of the width but added to a height, where 0.010 * 700
    // makes 7 pixels. The margin of 0.002 is used the same way on both axes.
    const float h = 16.0f / 700.0f + 0.010f;
    const float m = 0.002f;
    // One pixel of the renderer's height: the text sits this much lower than its background.
    const float t = 1.0f / 700.0f;
    struct Case {
        const char* name;
        tz2::Vector2Float pointer;
        bool held;
        tz2::Vector2Int heldPointer;
        float x;
        float y;
    };
    // In free space the help lies 0.017 right of the pointer and 0.028 below it. At 0.99 that
    // would pass the right edge, so the left side becomes 1 - (0.002 + 0.052) = 0.946. Each axis
    // is limited on its own. The held pointer comes in pixels: 200 / 1000 and 140 / 700 both give
    // 0.2.
    const Case cases[] = {
        {"free space", {0.5f, 0.5f}, false, {0, 0}, 0.5f + 0.017f, 0.5f + 0.028f},
        {"right edge", {0.99f, 0.5f}, false, {0, 0}, 1.0f - (m + w), 0.5f + 0.028f},
        {"bottom edge", {0.5f, 0.99f}, false, {0, 0}, 0.5f + 0.017f, 1.0f - (m + h)},
        {"bottom right corner", {0.99f, 0.99f}, false, {0, 0}, 1.0f - (m + w), 1.0f - (m + h)},
        {"just fits at the right", {1.0f - 0.017f - w - m, 0.2f}, false, {0, 0}, 1.0f - w - m, 0.2f + 0.028f},
        {"held pointer, not the pointer", {0.99f, 0.99f}, true, {200, 140}, 0.2f + 0.017f, 0.2f + 0.028f},
    };
    for (const Case& c : cases) {
        OverlayScreen at = screen();
        at.pointer = c.pointer;
        at.pointerHeld = c.held;
        at.heldPointer = c.heldPointer;
        help.set(L"help", at);
        expectNear(m_Text.getUVPosSize(), RectFloat(c.x, c.y + t, c.x + w, c.y + h + t), c.name);
        // The background starts at the help's corner and reaches the margin further right and down
        // than the text's size.
        expectNear(m_Back.getUVPosSize(), RectFloat(c.x, c.y, c.x + w + m, c.y + h + m), c.name);
        expectNear(m_Shadow.getUVPosSize(), m_Back.getUVPosSize(), c.name);
        // The background includes the margin, so this is the outermost edge of the help; 1e-6
        // allows for float rounding.
        EXPECT_LE(m_Back.getUVPosSize().right, 1.0f + 1e-6f) << c.name;
        EXPECT_LE(m_Back.getUVPosSize().bottom, 1.0f + 1e-6f) << c.name;
    }
    EXPECT_EQ(m_Text.getText(), L"help");
    EXPECT_EQ(m_Text.getFont(), tz2::Font(L"Tahoma", 14, false));
    EXPECT_EQ(m_Text2.getFont(), tz2::Font(L"Tahoma", 14, false));
    EXPECT_EQ(m_Text2.getAlignment(), 48);
    EXPECT_EQ(m_Text2.getText(), L"") << "the second text only gets alignment and font";
    EXPECT_EQ(m_Text.getColor(), ColorRGBAUChar(255, 255, 255, 255));
    EXPECT_EQ(m_Back.getColor(), ColorRGBAUChar(178, 178, 178, 200));
    EXPECT_TRUE(m_Back.isVisible() && m_Shadow.isVisible());

    // An empty text is the way to hide the help: the two sprites become invisible, and the text is
    // made fully transparent.
    help.set(L"", screen());
    EXPECT_FALSE(m_Back.isVisible());
    EXPECT_FALSE(m_Shadow.isVisible());
    EXPECT_EQ(m_Text.getColor(), ColorRGBAUChar(0, 0, 0, 0));
    EXPECT_EQ(help.getText(), L"");
}

// ---- Info panel ------------------------------------------------------------------

TEST_F(OverlaysTest, InfoPanelDocksAwayFromTheTaskbarOnTheMonitorUnderThePointer)
{
    // "info": 32 x 16 pixels; margin 6 pixels left and right.
    const float w = 0.032f;
    const float h = 16.0f / 700.0f;
    const float p = 0.006f;
    const float taskbar = 40.0f / 700.0f;
    struct Case {
        const char* name;
        int edge;
        bool secondMonitor;
        RectFloat text;
        // The background reaches further left than the text, except where the fitted place is
        // kept: in the first case the text starts at 0.006 and the background at 0.
        float backLeft;
    };
    // With the taskbar at the bottom, the first monitor's panel ends at 1 - 40 / 700, about 0.943,
    // and the second's at 1, starting from 500 / 1000 = 0.5. With it at the left the text starts
    // at 60 / 1000 = 0.06. For the edges 1, 2 and 3 the place does not depend on the monitor's
    // left side.
    const Case cases[] = {
        {"bottom, first monitor: on the taskbar", 0, false, {p, 1.0f - taskbar - h, 3 * p + w, 1.0f - taskbar}, 0.0f},
        {"bottom, second monitor: no taskbar offset", 0, true, {0.5f + p, 1.0f - h, 0.5f + 3 * p + w, 1.0f}, 0.5f},
        {"top, first monitor", 1, false, {p, 1.0f - h, w + 2 * p, 1.0f}, 0.0f},
        {"top, second monitor", 1, true, {p, 1.0f - h, w + 2 * p, 1.0f}, 0.0f},
        {"left: beside the taskbar", 2, false, {0.06f, 1.0f - h, 0.06f + w + 2 * p, 1.0f}, 0.0f},
        {"left, second monitor", 2, true, {0.06f, 1.0f - h, 0.06f + w + 2 * p, 1.0f}, 0.0f},
        {"right", 3, false, {p, 1.0f - h, w + 2 * p, 1.0f}, 0.0f},
        {"an unknown edge keeps the fitted place", 7, false, {0.0f, 0.0f, w, h}, 0.0f},
    };
    for (const Case& c : cases) {
        // A new panel for each case, so that no place or text carries over from the previous edge.
        InfoPanel panel(look());
        panel.attach(&m_Text, &m_Back);
        OverlayScreen at = screen();
        at.taskbarEdge = c.edge;
        at.taskbarWidth = 60;
        at.taskbarHeight = 40;
        // The two monitors share the renderer, 500 pixels each, and the flag below must agree with
        // the rectangle chosen here.
        at.monitor = c.secondMonitor ? tz2::RectInt(500, 0, 1000, 700) : tz2::RectInt(0, 0, 500, 700);
        at.firstMonitor = !c.secondMonitor;
        ASSERT_TRUE(panel.show(L"info", at)) << c.name;
        expectNear(m_Text.getUVPosSize(), c.text, c.name);
        RectFloat back = c.text;
        // Top, right and bottom are shared with the text; the left side alone differs.
        back.left = c.backLeft;
        expectNear(m_Back.getUVPosSize(), back, c.name);
    }
    EXPECT_EQ(m_Text.getFont(), tz2::Font(L"Tahoma", 10, false));
    EXPECT_EQ(m_Text.getAlignment(), 4);
    EXPECT_EQ(m_Text.getColor(), ColorRGBAUChar(0, 0, 0, 255));       // icon text colour
    EXPECT_EQ(m_Back.getColor(), ColorRGBAUChar(255, 255, 255, 170)); // background colour
}

// Changing the text takes two frames: the first makes the panel transparent and keeps the old
// text, the second shows the new one. follow() returns whether it needs a further frame.
TEST_F(OverlaysTest, InfoPanelHidesAChangedTextForOneFrameAndNeverReshowsAnUnchangedOne)
{
    InfoPanel panel(look());
    panel.attach(&m_Text, &m_Back);
    // One frame: the update's step, then the text the frame wants.
    auto frame = [&](const std::wstring& text) {
        // Takes away what earlier frames logged, so that measured() judges this frame alone.
        renderer().takeLog();
        // The update has to come before follow(): it finishes a hide begun in the previous frame,
        // after which follow() can show the new text in the same frame.
        panel.update();
        return panel.follow(text, screen());
    };
    auto measured = [&] {
        // Showing a text has to measure it, so a log without such an entry means that the text was
        // not laid out again.
        for (const std::string& line : renderer().getLog())
            if (line.rfind("measureText", 0) == 0) return true;
        return false;
    };

    EXPECT_TRUE(frame(L"first"));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(m_Text.getText(), L"first");
    EXPECT_EQ(m_Text.getColor().a, 255);

    // Several rounds, because a panel that hid and showed itself in turns would look right in some
    // single frames.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(frame(L"first")) << "an unchanged text asks for no frame";
        EXPECT_FALSE(measured()) << "an unchanged text is not shown again";
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(m_Text.getColor().a, 255);
    }

    EXPECT_TRUE(frame(L"second"));
    EXPECT_FALSE(panel.isVisible()) << "a changed text hides the panel for one frame";
    EXPECT_EQ(m_Text.getColor().a, 0);
    EXPECT_EQ(m_Back.getColor().a, 0);
    EXPECT_EQ(m_Text.getText(), L"first") << "the old text stays until the next update";

    // The same wanted text as in the frame before, but now the update has completed the hide, so
    // follow() shows it.
    EXPECT_TRUE(frame(L"second"));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(m_Text.getText(), L"second");
    EXPECT_EQ(m_Text.getColor().a, 255);

    // An empty text hides the panel like any other change and asks for one more frame. The update
    // of that next frame empties the text and ends the shown state.
    EXPECT_TRUE(frame(L""));
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(frame(L""));
    EXPECT_FALSE(panel.isShown());
    EXPECT_EQ(m_Text.getText(), L"");
    EXPECT_FALSE(frame(L"")) << "an empty text on a hidden panel asks for nothing";
}

// A dialog of the program lies in front of the scene: a message that would
// be under it goes beside it on the same monitor (renderer 1000 x 700).
TEST_F(CentredMessageTest, AMessageKeepsOutOfTheDialogsOnScreen)
{
    using tz2::RectInt;
    struct Case {
        const char* name;
        RectInt monitor;
        std::vector<RectInt> dialogs;
    };
    // The message has 35 characters, 280 pixels, and with margins and the factor of 1.1 takes
    // about 345 x 50. Centred it would overlap a dialog in each case. The side-by-side dialogs
    // leave 200 pixels at either side and the one on the second monitor 100, so there the message
    // has to go above or below.
    const Case cases[] = {
        {"a dialog at the centre", RectInt(0, 0, 1000, 700), {RectInt(350, 275, 650, 425)}},
        {"a dialog as wide as the monitor", RectInt(0, 0, 1000, 700), {RectInt(0, 250, 1000, 450)}},
        {"two dialogs side by side",
         RectInt(0, 0, 1000, 700),
         {RectInt(200, 250, 500, 450), RectInt(500, 250, 800, 450)}},
        {"a dialog on the second monitor", RectInt(500, 0, 1000, 700), {RectInt(600, 300, 900, 400)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CentredMessage shown(look(), &fakeTicks, 1000.0);
        shown.attach(&m_Text, &m_Back, &m_Shadow);
        OverlayScreen at = screen();
        at.monitor = c.monitor;
        at.dialogs = c.dialogs;
        ASSERT_TRUE(shown.show(L"Another icon has this name already.", 1000.0f, at));
        const RectFloat& place = m_Text.getUVPosSize();
        // Back to pixels, the unit of the monitor and the dialogs.
        const float left = place.left * 1000.0f, right = place.right * 1000.0f;
        const float top = place.top * 700.0f, bottom = place.bottom * 700.0f;
        // Half a pixel of slack here and below covers the rounding of the conversion; touching
        // edges are allowed.
        EXPECT_GE(left, c.monitor.left - 0.5f);
        EXPECT_LE(right, c.monitor.right + 0.5f);
        EXPECT_GE(top, c.monitor.top - 0.5f);
        EXPECT_LE(bottom, c.monitor.bottom + 0.5f);
        for (const RectInt& dialog : c.dialogs) {
            // Two rectangles are apart when one lies wholly to the left, right, top or bottom of
            // the other, so one true comparison is enough.
            const bool apart = right <= dialog.left + 0.5f || left >= dialog.right - 0.5f ||
                               bottom <= dialog.top + 0.5f || top >= dialog.bottom - 0.5f;
            EXPECT_TRUE(apart) << "message " << left << ", " << top << " - " << right << ", " << bottom;
        }
        expectNear(m_Back.getUVPosSize(), place, "the background with the text");
        expectNear(m_Shadow.getUVPosSize(), place, "the shadow with the text");
    }
}

// ---- Through the application ---------------------------------------------------------

// A desktop whose centred message starts afresh on request (a shown one
// would drop the next).
class MonitorTarvek : public tz2test::HeadlessTarvek {
public:
    // 1000 pixels wide, so that a thousandth of the width is one pixel in the values expected
    // below.
    MonitorTarvek() : HeadlessTarvek(RendererKind::Recording, 1000, 500) {}
    // The message belongs to the overlays and is replaced in place: destroyed, then built again in
    // the same storage, so that the overlays go on using it at the same address. Nothing may use
    // it between the two steps. The new object has no elements yet, hence the attach; its clock is
    // the constructor's default, not the fake one.
    void resetMessage(tz2::Text* text, tz2::Sprite* back, tz2::Sprite* shadow)
    {
        CentredMessage& message = overlays().centredMessage();
        message.~CentredMessage();
        new (&message) CentredMessage(OverlayLook{sceneHost(), colors(), labelFont()});
        message.attach(text, back, shadow);
    }
};

// The application tells the overlays the monitor under the pointer as the
// camera finds it: in renderer pixels. A monitor left of the first one
// gives the client area a negative origin on the virtual screen; the
// renderer's pixels start at the window's left edge.
TEST(TarvekOverlays, TheMonitorUnderThePointerIsInRendererPixelsWithAMonitorLeftOfTheFirst)
{
    MonitorTarvek tarvek;
    ASSERT_TRUE(tarvek.setUp());
    // The first monitor, 400 pixels wide, and one of 600 left of it.
    tarvek.setMonitors({tz2::RectInt(0, 0, 400, 500), tz2::RectInt(-600, 0, 0, 500)});
    // The client area begins at -600 on the virtual screen, so renderer x is virtual x + 600: the
    // first monitor covers 600 to 1000 and the other one 0 to 600.
    tarvek.setClientArea(-600, 0, 1000, 500);
    tz2::Text message, panel;
    tz2::Sprite back, shadow, panelBack;
    // Expected centres are the middles of those ranges: (600 + 1000) / 2 / 1000 = 0.8 and (0 +
    // 600) / 2 / 1000 = 0.3.
    struct Case {
        const char* name;
        int pointerX;
        float centreX;   // of the message
        float panelLeft; // the panel's text: its monitor's left edge and the 6-pixel margin
    } cases[] = {
        {"on the first monitor", 800, 0.8f, 0.6f + 0.006f},
        {"on the monitor to the left", 300, 0.3f, 0.006f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer is in renderer pixels: 800 lies on the first monitor, 300 on the one to its
        // left.
        tarvek.setPosition(c.pointerX, 250);
        tarvek.resetMessage(&message, &back, &shadow);
        tarvek.overlays().showCentredMessage(L"moved", 1000.0f);
        const RectFloat& place = message.getUVPosSize();
        // The middle of the two edges is checked, so the result does not depend on how wide the
        // text is.
        EXPECT_NEAR((place.left + place.right) / 2.0f, c.centreX, 1e-5f);
        InfoPanel& info = tarvek.overlays().infoPanel();
        info.attach(&panel, &panelBack);
        tarvek.overlays().showFileInfoPanel(L"info " + std::to_wstring(c.pointerX));
        EXPECT_NEAR(panel.getUVPosSize().left, c.panelLeft, 1e-5f);
        // Hidden, and emptied by the next frame: the next case shows afresh.
        tarvek.overlays().hideFileInfoPanel();
        tarvek.overlays().updateFileInfoPanel();
        // Detached before the next case attaches the panel's elements again, and before they go
        // out of scope at the end.
        info.attach(nullptr, nullptr);
    }
    // The text and sprites are locals declared after tarvek, so they are destroyed before it.
    // Without this the overlays would still hold pointers to them during its destruction.
    tarvek.resetMessage(nullptr, nullptr, nullptr);
}

TEST(TarvekOverlays, AMessageKeepsTheLoopRunningForItsFadeEvenFromALatePhase)
{
    tz2test::TestTarvek tarvek;
    // Starts from a cleared flag, so that a true value afterwards can come from the message alone.
    tarvek.setKeepRunning(false);
    tarvek.overlays().showCentredMessage(L"files added", 2000.0f);
    EXPECT_TRUE(tarvek.isKeepRunning()) << "the fade in needs frames without input";
    EXPECT_TRUE(tarvek.overlays().centredMessage().isShown());
    // Cleared again while the first message is still shown: the second one is dropped, and the
    // flag must stay false.
    tarvek.setKeepRunning(false);
    tarvek.overlays().showCentredMessage(L"another", 2000.0f);
    EXPECT_FALSE(tarvek.isKeepRunning()) << "a dropped message asks for nothing";
    tarvek.overlays().hideCentredMessage();
    EXPECT_TRUE(tarvek.isKeepRunning()) << "the fade out needs frames";
}

} // namespace
