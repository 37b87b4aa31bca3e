// The top bar: its slide on driven time (a quarter of a second, turned back
// where it stands), the pointer tracking of an unpinned bar, the layout on
// the first monitor mapped into renderer pixels, the colours, the move and
// zoom toggles and their releases, and no frame asked of a bar at rest; the
// part alone on its calls, and in the desktop.
#include "desktop/base/FrameFlags.h"
#include "desktop/core/AppClock.h"
#include "desktop/core/frame/TopBar.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/TopBarLayout.h"
#include "desktop/interaction/TopBarMotion.h"
#include "desktop/interaction/TopBarState.h"
#include "desktop/items/Icon.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/postprocess/PostProcess.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using V = tz2::Vector2Float;

// Fade length in seconds, handed to the motion functions. LoneBar's fadeTime has the same value.
constexpr double kFade = 0.25;
// Positions are fractions of the renderer's size, so at 1000 pixels of width this allows a
// hundredth of a pixel.
constexpr float kTolerance = 1e-5f;

// Puts a fresh state at rest and closed. The opening and closing flags are not touched, so a state
// already in motion would stay in motion.
void makeClosed(TopBarState& bar)
{
    bar.m_bBarPinned = false;
    bar.m_bShown = false;
    bar.m_bClosed = true;
    bar.m_fBarFraction = 0.0f;
}

TEST(TopBarMotion, OpensInAQuarterSecondAndTurnsBackHalfWayInAnEighth)
{
    TopBarState bar;
    makeClosed(bar);
    ASSERT_TRUE(beginTopBarOpening(bar, 10.0, kFade));
    EXPECT_FALSE(beginTopBarOpening(bar, 10.01, kFade)) << "already opening";
    struct Frame {
        double now;
        float fraction;
        bool opening, shown;
    } opening[] = {
        {10.0, 0.0f, true, false}, {10.125, 0.5f, true, false}, {10.25, 1.0f, true, false}, {10.26, 1.0f, false, true}};
    // The fraction reaches 1 at exactly 0.25 s, but the bar still counts as opening there. Only
    // the first frame past that time, 10.26, sets it to shown, and that last frame also answers
    // true so that it gets drawn.
    for (const Frame& f : opening) {
        EXPECT_TRUE(advanceTopBar(bar, f.now, kFade)) << f.now;
        EXPECT_NEAR(bar.m_fBarFraction, f.fraction, kTolerance) << f.now;
        EXPECT_EQ(bar.m_bOpening, f.opening) << f.now;
        EXPECT_EQ(bar.m_bShown, f.shown) << f.now;
    }
    EXPECT_FALSE(advanceTopBar(bar, 10.3, kFade)) << "at rest nothing runs";
    EXPECT_FALSE(beginTopBarOpening(bar, 10.3, kFade)) << "open";

    // Closed again, then opened and turned back half-way.
    ASSERT_TRUE(beginTopBarClosing(bar, 11.0, kFade));
    // One late frame is enough: 0.3 s is past the fade, so the bar closes without any frame in
    // between.
    advanceTopBar(bar, 11.3, kFade);
    ASSERT_TRUE(bar.m_bClosed);
    ASSERT_TRUE(beginTopBarOpening(bar, 20.0, kFade));
    advanceTopBar(bar, 20.125, kFade);
    // The turn comes at fraction 0.5. Closing has to carry on from there, not from 1, so only
    // 0.125 s remain: after 0.0625 s the fraction is 0.5 - 0.0625 / 0.25 = 0.25, and at 20.25 it
    // is 0.
    ASSERT_TRUE(beginTopBarClosing(bar, 20.125, kFade));
    EXPECT_FALSE(bar.m_bOpening);
    advanceTopBar(bar, 20.1875, kFade);
    EXPECT_NEAR(bar.m_fBarFraction, 0.25f, kTolerance) << "closing from where the opening stood";
    advanceTopBar(bar, 20.25, kFade);
    EXPECT_TRUE(bar.m_bClosing) << "an eighth of a second after the turn: at its end";
    // As with opening, reaching the end value does not end the motion; the next frame past it sets
    // the closed flag.
    advanceTopBar(bar, 20.26, kFade);
    EXPECT_TRUE(bar.m_bClosed);
    EXPECT_FALSE(bar.m_bClosing);
    EXPECT_FLOAT_EQ(bar.m_fBarFraction, 0.0f);
    EXPECT_FALSE(beginTopBarClosing(bar, 20.3, kFade)) << "closed";
}

TEST(TopBarMotion, ToggleOpensAClosingOrClosedBarAndClosesTheOthers)
{
    // The first four flags and the fraction describe the bar before the toggle; opens says which
    // way it must move afterwards.
    struct Case {
        const char* name;
        bool opening, closing, shown, closed;
        float fraction;
        bool opens;
    } cases[] = {
        {"closed", false, false, false, true, 0.0f, true},
        {"open", false, false, true, false, 1.0f, false},
        {"opening", true, false, false, false, 0.4f, false},
        {"closing", false, true, false, false, 0.6f, true},
    };
    for (const Case& c : cases) {
        TopBarState bar;
        bar.m_bOpening = c.opening;
        bar.m_bClosing = c.closing;
        bar.m_bShown = c.shown;
        bar.m_bClosed = c.closed;
        bar.m_fBarFraction = c.fraction;
        // The start lies 0.1 s before the toggle, which agrees with the fractions of the moving
        // cases: 0.1 / 0.25 = 0.4 when opening, and 1 - 0.4 = 0.6 when closing.
        bar.m_fBarFadeStart = 5.0 - 0.1;
        EXPECT_TRUE(toggleTopBarMotion(bar, 5.0, kFade)) << c.name;
        EXPECT_EQ(bar.m_bOpening, c.opens) << c.name;
        // Exactly one direction may be set after a toggle, so a reversed bar must also drop the
        // flag of its old motion.
        EXPECT_EQ(bar.m_bClosing, !c.opens) << c.name;
    }
}

TEST(TopBarMotion, ABarStartedClosingLongAgoIsClosedAfterItsFirstFrame)
{
    // What the start with "baropenedatstartup" 0 does.
    TopBarState bar;
    bar.m_bClosing = true;
    // A start this far back makes the elapsed time exceed any fade of normal length, so the first
    // frame is already the closing one and no slide is seen.
    bar.m_fBarFadeStart = -10000.0;
    bar.m_bBarPinned = false;
    EXPECT_TRUE(advanceTopBar(bar, 1.0, kFade));
    EXPECT_TRUE(bar.m_bClosed);
    EXPECT_FALSE(bar.m_bShown);
    EXPECT_FLOAT_EQ(bar.m_fBarFraction, 0.0f);
}

TEST(TopBarLayout, ButtonsStartAtTheCentreLessNinetySevenAndAHalfPixelsAndFollowEveryThirtyNine)
{
    const int w = 1000, h = 500;
    // The arguments are the open fraction, the centre as a fraction of the width, and the
    // renderer's size in pixels. The results are fractions of that size.
    const TopBarGeometry open = layoutTopBar(1.0f, 0.5f, w, h);
    for (int slot = 0; slot < TopBarButtonSlots; ++slot) {
        // With the centre at pixel 500, slot 0 starts at 402.5 pixels, or 0.4025, and slot 4 at
        // 558.5, or 0.5585.
        const float left = (500.0f - 97.5f + 39.0f * float(slot)) / w;
        EXPECT_NEAR(open.circles[slot].left, left, kTolerance) << slot;
        EXPECT_NEAR(open.circles[slot].right, left + 35.0f / w, kTolerance) << slot;
        EXPECT_NEAR(open.circles[slot].top, 7.5f / h, kTolerance) << slot;
        EXPECT_NEAR(open.circles[slot].bottom, 42.5f / h, kTolerance) << slot;
        EXPECT_NEAR(open.buttons[slot].x, left, kTolerance) << slot;
        // A button and its circle share the left edge but not the top: 6 pixels against 7.5.
        EXPECT_NEAR(open.buttons[slot].y, 6.0f / h, kTolerance) << slot;
    }
    // The right edge of slot 4: 402.5 + 156 + 35 = 593.5 pixels, or 0.5935. The pin's circle
    // starts exactly there and is half as wide as the others.
    const float aboutRight = (500.0f - 97.5f + 4.0f * 39.0f + 35.0f) / w;
    EXPECT_NEAR(open.pinCircle.left, aboutRight, kTolerance);
    EXPECT_NEAR(open.pinCircle.right, aboutRight + 17.5f / w, kTolerance);
    EXPECT_NEAR(open.pinButton.y, 31.8f / h, kTolerance);
    EXPECT_NEAR(open.bar.left, (500.0f - 117.0f) / w, kTolerance);
    EXPECT_NEAR(open.bar.bottom, 51.0f / h, kTolerance);
    EXPECT_NEAR(open.strip.left, open.bar.left + 6.0f / h, kTolerance);
    EXPECT_NEAR(open.strip.bottom, 62.0f / h, kTolerance);

    // At fraction 0 the circles are shifted up by the full 57 pixels. The lowest of them, the
    // pin's, then ends at 49.75 - 57 = -7.25 pixels, so nothing of it stays on the screen.
    const TopBarGeometry closed = layoutTopBar(0.0f, 0.5f, w, h);
    EXPECT_NEAR(closed.circles[0].bottom, (42.5f - 57.0f) / h, kTolerance) << "slid out above the screen";
    EXPECT_NEAR(closed.pinCircle.bottom, (49.75f - 57.0f) / h, kTolerance);
    // The bar's own bottom edge does not take the 57 pixel shift; it ends exactly at the top of
    // the screen.
    EXPECT_NEAR(closed.bar.bottom, 0.0f, kTolerance);
}

TEST(TopBarLayout, TheCentreIsTheFirstMonitorsMappedIntoRendererPixels)
{
    // The centre is the first monitor's, less the mapping's origin, times its scale, over the
    // renderer's width. For the monitor on the left: 200 + 600 = 800 of 1000 pixels, so 0.8.
    // Scaled: 640 * 1000 / 2560 = 250 pixels, so 0.25. Without monitors the middle, 0.5, is used.
    struct Case {
        const char* name;
        std::vector<tz2::RectInt> monitors;
        ScreenToRenderer mapping;
        float centre;
    } cases[] = {
        {"one monitor at 0", {{0, 0, 1000, 500}}, {}, 0.5f},
        {"a monitor left of the first one", {{0, 0, 400, 500}, {-600, 0, 0, 500}}, {{-600, 0}, 1.0f, 1.0f}, 0.8f},
        {"scaled, the first one on the left",
         {{0, 0, 1280, 1024}, {1280, 0, 2560, 1024}},
         {{0, 0}, 1000.0f / 2560.0f, 1.0f},
         0.25f},
        {"no monitor", {}, {}, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(topBarCentreX(c.monitors, c.mapping, 1000), c.centre, kTolerance) << c.name;
}

// The part alone: a renderer of 1000 x 500 pixels, the pointer, the held
// buttons, the first monitor's centre and the run loop as recording calls.
struct LoneBar {
    // The body runs after all members exist, so bar.state() can be filled here. Only some of the
    // elements are made; the others stay unset, and the part has to work without them.
    LoneBar()
    {
        // The source reads the field at each call, so a test moves time by assigning now.
        clock.setSource([this] { return now; });
        TopBarState& state = bar.state();
        for (tz2::PtrOf<tz2::Sprite>* sprite :
             {&state.m_pBarShadowSprite, &state.m_pBarTopSprite, &state.m_pUndoButtonBack, &state.m_pAboutButtonBack})
            *sprite = tz2::makePtr<tz2::Sprite>();
        state.m_pBarCloseSprite = tz2::makePtr<tz2::Sprite>();
        // A square of 16 pixels in the top right corner: from 0.984 to 1 across and from 0 to
        // 0.032 down.
        state.m_pBarCloseSprite->setUVPosSize(tz2::RectFloat(1.0f - 16.0f / 1000.0f, 0.0f, 1.0f, 16.0f / 500.0f));
    }
    // The calls capture this and read the fields when they are made, so a test can change the
    // pointer or the held buttons between two steps. The LoneBar must therefore stay where it was
    // built.
    TopBarCalls calls()
    {
        TopBarCalls made;
        made.heldButtons = [this] { return held; };
        made.pointer = [this] { return pointer; };
        made.rendererSize = [](int& width, int& height) {
            width = 1000;
            height = 500;
            return true;
        };
        // Each layout leaves one entry in centreWidths, which makes the number of layouts
        // countable. The answer 0.3 is off the middle, so a layout that ignored it would show.
        made.barCentreX = [this](int width) {
            centreWidths.push_back(width);
            return 0.3f;
        };
        made.keepRunning = [this] { ++keepRunning; };
        return made;
    }

    IconLists items;
    HoverState hover;
    ColorScheme colors;
    SceneElements scene;
    FrameFlags flags;
    AppClock clock;
    double now = 50.0;
    float fadeTime = 0.25f;
    V pointer{0.5f, 0.5f};
    HeldButtons held;
    std::vector<int> centreWidths;
    int keepRunning = 0;
    // Declared last because its initializer uses the members above and they are initialized in
    // order of declaration; it is also destroyed before them.
    TopBar bar{TopBarParts{items, hover, colors, scene, flags, clock, fadeTime}, calls()};
};

TEST(TopBarAlone, SlidesOnItsClockAndAsksForTheFramesTheHeldButtonsAndTheMonitorsCentre)
{
    LoneBar t;
    TopBarState& state = t.bar.state();
    // Unpinning an open bar starts the closing at the clock's 50.0, so the single update at 51.0
    // finds the fade over and ends it.
    t.bar.setPinned(false);
    EXPECT_EQ(t.keepRunning, 1) << "unpinned: it closes";
    t.now = 51.0;
    t.bar.updateTopBar();
    ASSERT_TRUE(state.m_bClosed);
    EXPECT_EQ(t.centreWidths, (std::vector<int>{1000})) << "the layout asks for the centre at the renderer's width";

    // The pointer at the top edge's middle, the right button held: nothing.
    t.pointer = V(0.5f, 0.01f);
    t.held.right = true;
    // Cleared by hand so that the checks below see only what trackTopBar() sets, not what the
    // closing frame left behind.
    t.flags.m_bAnimating = false;
    t.bar.trackTopBar();
    EXPECT_FALSE(state.m_bOpening);
    EXPECT_EQ(t.keepRunning, 1);
    EXPECT_FALSE(t.flags.m_bAnimating);
    t.held.right = false;
    // The same pointer position opens the bar once the right button is up. The opening starts at
    // 51.0, which the times below count from.
    t.bar.trackTopBar();
    EXPECT_TRUE(state.m_bOpening);
    EXPECT_EQ(t.keepRunning, 2);
    EXPECT_TRUE(t.flags.m_bAnimating);

    // Half-way after an eighth of a second of the part's clock, centred where
    // the call says.
    t.now = 51.125;
    t.bar.updateTopBar();
    EXPECT_NEAR(state.m_fBarFraction, 0.5f, kTolerance);
    // Centred on 0.3 * 1000 = 300 pixels, the first circle starts at 202.5, or 0.2025.
    EXPECT_NEAR(state.m_pUndoButtonBack->getUVPosSize().left, (300.0f - 97.5f) / 1000.0f, kTolerance);
    // Half-way open, half of the 57 pixels is still missing: 7.5 - 28.5 = -21 pixels, or -0.042.
    EXPECT_NEAR(state.m_pUndoButtonBack->getUVPosSize().top, (7.5f - 0.5f * 57.0f) / 500.0f, kTolerance);
    t.now = 51.3;
    t.bar.updateTopBar();
    EXPECT_TRUE(state.m_bShown);
    // One layout each for the updates at 51.0, 51.125 and 51.3.
    EXPECT_EQ(t.centreWidths.size(), 3u);

    // At rest the layout is not asked again, and a held middle button keeps
    // the close sprite from taking the pointer.
    t.pointer = V(0.995f, 0.008f);
    t.held.middle = true;
    t.bar.updateTopBar();
    EXPECT_FALSE(t.bar.isCloseHovered());
    EXPECT_EQ(t.centreWidths.size(), 3u);
    // Only the left button is held now. Unlike the middle one, it leaves the sprite hovered and
    // changes its colour.
    t.held = HeldButtons{true, false, false};
    t.bar.updateTopBar();
    EXPECT_TRUE(t.bar.isCloseHovered());
    const tz2::ColorRGBAUChar& over = t.colors.m_ColorGroupOver;
    // The sprite takes red, green and blue from the scheme, but its alpha is a fixed 255.
    EXPECT_EQ(state.m_pBarCloseSprite->getColor(), tz2::ColorRGBAUChar(over.r, over.g, over.b, 255)) << "left held";
}

// A desktop of 1000 x 500 renderer pixels with the bar's elements made by
// the test (as the scene build makes them) and a clock the test sets.
class TopBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Tarvek.setUp());
        // The client area and the only monitor coincide, so the bar's centre is renderer pixel 500
        // until a test changes them.
        m_Tarvek.setClientArea(0, 0, 1000, 500);
        m_Tarvek.setMonitors({tz2::RectInt(0, 0, 1000, 500)});
        // Reads m_fNow at each call, so assigning it is enough to move the bar's time.
        m_Tarvek.clock().setSource([this] { return m_fNow; });
        TopBarState& bar = m_Tarvek.topBar().state();
        for (tz2::PtrOf<tz2::Sprite>* sprite :
             {&bar.m_pBarShadowSprite, &bar.m_pBarTopSprite, &bar.m_pUndoButtonBack, &bar.m_pRedoButtonBack,
              &bar.m_pMoveButtonBack, &bar.m_pZoomButtonBack, &bar.m_pAboutButtonBack, &bar.m_pHideButtonBack})
            *sprite = tz2::makePtr<tz2::Sprite>();
        bar.m_pBarCloseSprite = tz2::makePtr<tz2::Sprite>();
        bar.m_pBarCloseSprite->setUVPosSize(tz2::RectFloat(1.0f - 16.0f / 1000.0f, 0.0f, 1.0f, 16.0f / 500.0f));
        bar.m_pUndoButton = button(IconKind::UndoButton, 1.0f);
        bar.m_pRedoButton = button(IconKind::RedoButton, 1.0f);
        bar.m_pMoveButton = button(IconKind::MoveButton, 1.0f);
        bar.m_pZoomButton = button(IconKind::ZoomButton, 1.0f);
        bar.m_pAboutButton = button(IconKind::AboutButton, 1.0f);
        // The hide button is half the size of the others: 17.5 pixels instead of 35.
        bar.m_pHideButton = button(IconKind::HideButton, 0.5f);
    }

    // Makes a bar icon, stores it in m_GuiIcons and returns the bare pointer for the bar's state.
    // That pointer is good only while the list holds the icon.
    Icon* button(IconKind kind, float scale)
    {
        Icon* icon = new Icon(m_Tarvek.iconHost(), L"", kind);
        m_Tarvek.items().m_GuiIcons.push_back(tz2::PtrOf<Icon>(icon));
        icon->placeOnBar();
        icon->setSize(scale * 35.0f / 1000.0f);
        // The current size is set along with the wanted one, so the icon has its full size from
        // the first frame.
        icon->setCurrentSize(scale * 35.0f / 1000.0f);
        return icon;
    }

    TopBarState& bar() { return m_Tarvek.topBar().state(); }
    // One frame of the bar at that time; answers whether it asked for the
    // next frame.
    bool frameAt(double now)
    {
        m_fNow = now;
        // Cleared before the update, so the answer comes from this frame alone and not from an
        // earlier one.
        m_Tarvek.animating() = false;
        m_Tarvek.topBar().updateTopBar();
        return m_Tarvek.isAnimating();
    }
    // Runs the tracking only, at whatever time m_fNow holds. A motion started here is not advanced
    // until the next frameAt().
    void pointerAt(int x, int y)
    {
        m_Tarvek.setPosition(x, y);
        m_Tarvek.topBar().trackTopBar();
    }

    // Declared before m_Tarvek, so it is set up first and outlives it.
    tz2test::ComScope m_Com;
    HeadlessTarvek m_Tarvek; // renderer 1000 x 500
    double m_fNow = 100.0;
};

TEST_F(TopBarTest, AnUnpinnedBarOpensAtTheMiddleOfTheTopEdgeAndClosesBelowItsHeight)
{
    bar().m_bBarPinned = false;
    // Starts the closing at 100.0; the frame a second later is past the fade and leaves the bar
    // closed.
    m_Tarvek.topBar().closeTopBar();
    frameAt(101.0);
    ASSERT_TRUE(bar().m_bClosed);

    pointerAt(50, 5); // 5 % of the width along the top edge
    EXPECT_FALSE(bar().m_bOpening);
    // 20 of 500 pixels is 0.04 of the height, too low to open the bar; the 5 pixels used below are
    // 0.01.
    pointerAt(500, 20); // the middle, but 20 pixels down: more than 15 / width
    EXPECT_FALSE(bar().m_bOpening);
    m_Tarvek.input().m_bRightDown = true;
    pointerAt(500, 5);
    EXPECT_FALSE(bar().m_bOpening) << "not while the right button is held";
    m_Tarvek.input().m_bRightDown = false;

    // Cleared so that the check below proves that the opening itself asked the run loop to go on.
    m_Tarvek.setKeepRunning(false);
    // The time has to be set before the tracking call, because the opening starts at the clock's
    // time of that call: 110.2 is still within the fade, 110.26 is past it.
    m_fNow = 110.0;
    pointerAt(500, 5);
    EXPECT_TRUE(bar().m_bOpening);
    EXPECT_TRUE(m_Tarvek.isKeepRunning());
    EXPECT_TRUE(frameAt(110.2));
    EXPECT_FALSE(bar().m_bShown);
    EXPECT_TRUE(frameAt(110.26));
    EXPECT_TRUE(bar().m_bShown) << "open a quarter of a second after";

    pointerAt(500, 50); // within 51 pixels: stays
    EXPECT_FALSE(bar().m_bClosing);
    m_fNow = 111.0;
    // The bar is 51 pixels high, or 0.102 of the height; 50 pixels is 0.1 and 52 is 0.104, one on
    // each side.
    pointerAt(500, 52);
    EXPECT_TRUE(bar().m_bClosing);
    frameAt(111.26);
    EXPECT_TRUE(bar().m_bClosed);

    // The flag is set directly on a closed bar, so only the pin can keep the pointer from opening
    // it at a place that worked above.
    bar().m_bBarPinned = true;
    pointerAt(500, 5);
    EXPECT_FALSE(bar().m_bOpening) << "pinned: the pointer does nothing";
}

TEST_F(TopBarTest, TheLayoutFollowsTheSlideAndCentresOnTheFirstMonitor)
{
    frameAt(100.0); // the first update lays the open bar out
    const float w = 1000.0f, h = 500.0f;
    EXPECT_NEAR(bar().m_pUndoButtonBack->getUVPosSize().left, (500.0f - 97.5f) / w, kTolerance);
    EXPECT_NEAR(bar().m_pRedoButtonBack->getUVPosSize().left, (500.0f - 97.5f + 39.0f) / w, kTolerance);
    EXPECT_NEAR(bar().m_pAboutButtonBack->getUVPosSize().left, (500.0f - 97.5f + 4.0f * 39.0f) / w, kTolerance);
    EXPECT_NEAR(bar().m_pMoveButton->getPosition().x, (500.0f - 97.5f + 2.0f * 39.0f) / w, kTolerance);
    EXPECT_NEAR(bar().m_pMoveButton->getCurrentPosition().y, 6.0f / h, kTolerance) << "placed without glide";
    EXPECT_NEAR(bar().m_pHideButtonBack->getUVPosSize().left, (500.0f - 97.5f + 4.0f * 39.0f + 35.0f) / w, kTolerance);
    EXPECT_NEAR(bar().m_pBarTopSprite->getUVPosSize().right, (500.0f + 117.0f) / w, kTolerance);

    // A monitor left of the first one: the client area starts 600 pixels
    // left of the first monitor, whose centre is renderer pixel 800.
    m_Tarvek.setMonitors({tz2::RectInt(0, 0, 400, 500), tz2::RectInt(-600, 0, 0, 500)});
    // The origin at -600 turns the first monitor's centre, 200, into renderer pixel 800.
    m_Tarvek.setClientArea(-600, 0, 1000, 500);
    bar().m_bBarPinned = false;
    m_Tarvek.topBar().closeTopBar();
    // The closing started at 100.0, the time of the last frame, so this one stands at half the
    // fade.
    frameAt(100.125);
    EXPECT_NEAR(bar().m_pUndoButtonBack->getUVPosSize().left, (800.0f - 97.5f) / w, kTolerance);
    EXPECT_NEAR(bar().m_pUndoButtonBack->getUVPosSize().top, (7.5f - 0.5f * 57.0f) / h, kTolerance) << "half-way up";
    // The bar's and the shadow's bottom edges scale with the fraction, to 25.5 and 31 pixels,
    // while the buttons keep their size and are shifted up.
    EXPECT_NEAR(bar().m_pBarTopSprite->getUVPosSize().bottom, 0.5f * 51.0f / h, kTolerance);
    EXPECT_NEAR(bar().m_pBarShadowSprite->getUVPosSize().bottom, 0.5f * 62.0f / h, kTolerance);
}

TEST_F(TopBarTest, ThePinnedBarAtRestAsksForNoFrame)
{
    int frames = 0;
    // The first of the 120 frames also lays the bar out, and even that must not ask for another
    // frame.
    for (int i = 0; i < 120; ++i) frames += frameAt(100.0 + i / 60.0) ? 1 : 0;
    EXPECT_EQ(frames, 0) << "pinned and open, first frame included";

    // Closing and opening again: frames while the bar moves, none after.
    m_fNow = 102.0;
    // The toggle reads the clock, so the closing starts at the 102.0 set just before.
    m_Tarvek.topBar().toggleTopBar();
    frames = 0;
    for (int i = 0; i < 60; ++i) frames += frameAt(102.0 + i / 60.0) ? 1 : 0;
    // Frames 0 to 15 lie within 0.25 s and frame 16 is the first past it, which makes 17 at most;
    // the lower bound leaves room for rounding.
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 17) << "a quarter of a second at 60 frames, and the one that ends it";
    EXPECT_TRUE(bar().m_bClosed);
    // The clock still shows the last frame's time, just under 103.0, so the opening starts there
    // and ends well within the 30 frames that follow.
    m_Tarvek.topBar().toggleTopBar();
    for (int i = 0; i < 30; ++i) frameAt(103.0 + i / 60.0);
    ASSERT_TRUE(bar().m_bShown);
    frames = 0;
    m_Tarvek.setPosition(500, 250);
    for (int i = 0; i < 120; ++i) frames += frameAt(104.0 + i / 60.0) ? 1 : 0;
    EXPECT_EQ(frames, 0);
}

TEST_F(TopBarTest, CirclesShowForTheHoveredButtonAndTheTogglesThatAreOn)
{
    const ColorScheme& colors = m_Tarvek.colors();
    // Takes a scheme colour with another alpha, since a circle is shown or hidden by its alpha
    // alone.
    const auto rgb = [](const tz2::ColorRGBAUChar& c, int alpha) {
        return tz2::ColorRGBAUChar(c.r, c.g, c.b, static_cast<std::uint8_t>(alpha));
    };
    m_Tarvek.colors().m_ColorMenu = tz2::ColorRGBAUChar(10, 20, 30, 255);
    // The hovered icon is set directly, so the circle depends on the hover state and not on where
    // the pointer is.
    m_Tarvek.hover().m_pHoveredIcon = bar().m_pUndoButton;
    bar().m_pZoomButton->setMarked(true);
    frameAt(100.0);
    EXPECT_EQ(bar().m_pUndoButtonBack->getColor(), rgb(colors.m_ColorMenuOver, 255));
    EXPECT_EQ(bar().m_pZoomButtonBack->getColor(), rgb(colors.m_ColorMenuMarked, 255)) << "on: pressed";
    // An unlit circle is checked by its alpha only; its other channels do not matter while it is
    // invisible.
    EXPECT_EQ(bar().m_pRedoButtonBack->getColor().a, 0);
    EXPECT_EQ(bar().m_pMoveButtonBack->getColor().a, 0);
    EXPECT_EQ(bar().m_pHideButtonBack->getColor().a, 0);
    // Holding the left button moves the hovered circle from the hover colour to the marked one,
    // the same colour a toggle has while it is on.
    m_Tarvek.input().m_bLeftDown = true;
    frameAt(100.1);
    EXPECT_EQ(bar().m_pUndoButtonBack->getColor(), rgb(colors.m_ColorMenuMarked, 255)) << "held";

    // The bar takes the menu colour, and so does "ppaddbar".
    EXPECT_EQ(bar().m_pBarTopSprite->getColor(), tz2::ColorRGBAUChar(10, 20, 30, 239));
    // The update writes the bar's colour back to the scheme: red, green and blue of the menu
    // colour, with alpha 239 in place of the menu's 255.
    EXPECT_EQ(m_Tarvek.colors().m_ColorTopBar, tz2::ColorRGBAUChar(10, 20, 30, 239));
    // Made only now: the two frames above ran without it, so the update has to accept its absence.
    m_Tarvek.scene().m_pPpAddBar = tz2::makePtr<tz2::PostProcess>();
    frameAt(100.2);
    // The colour arrives as channels divided by 255, alpha in w, so the menu's 10 becomes 10 /
    // 255, about 0.039.
    const tz2::Vector4Float& param = m_Tarvek.scene().m_pPpAddBar->getParam0();
    EXPECT_FLOAT_EQ(param.x, 10.0f / 255.0f);
    EXPECT_FLOAT_EQ(param.y, 20.0f / 255.0f);
    EXPECT_FLOAT_EQ(param.z, 30.0f / 255.0f);
    EXPECT_FLOAT_EQ(param.w, 239.0f / 255.0f);
}

TEST_F(TopBarTest, TheCloseSpriteColoursAndSaysWhenThePointerIsOnIt)
{
    const ColorScheme& colors = m_Tarvek.colors();
    struct Case {
        const char* name;
        int x;
        bool left, middle;
        // Points into the scheme, so the expected colour is the one the scheme has when it is
        // checked.
        const tz2::ColorRGBAUChar* color;
        bool hovered;
    } cases[] = {
        {"on it", 995, false, false, &colors.m_ColorGroupMarked, true},
        {"on it, left held", 995, true, false, &colors.m_ColorGroupOver, true},
        {"on it, middle held", 995, false, true, &colors.m_ColorGroup, false},
        {"beside it", 980, false, false, &colors.m_ColorGroup, false},
    };
    for (const Case& c : cases) {
        m_Tarvek.input().m_bLeftDown = c.left;
        m_Tarvek.input().m_bMiddleDown = c.middle;
        // Only the position is set, without tracking: the update itself decides whether the close
        // sprite is hovered. 995 pixels is 0.995, inside the sprite that starts at 0.984; 980 is
        // outside.
        m_Tarvek.setPosition(c.x, 4);
        frameAt(100.0);
        const tz2::ColorRGBAUChar& color = bar().m_pBarCloseSprite->getColor();
        EXPECT_EQ(color, tz2::ColorRGBAUChar(c.color->r, c.color->g, c.color->b, 255)) << c.name;
        EXPECT_EQ(bar().m_bBarCloseHovered, c.hovered) << c.name;
    }
}

TEST_F(TopBarTest, MoveAndZoomAreOnWhileMarkedAndTheirButtonIsNotHeldAndReleasesUnmarkThem)
{
    TopBarState& b = bar();
    InteractionState& in = m_Tarvek.input();
    EXPECT_FALSE(m_Tarvek.topBar().isMoveButtonOn());
    b.m_pMoveButton->setMarked(true);
    b.m_pZoomButton->setMarked(true);
    EXPECT_TRUE(m_Tarvek.topBar().isMoveButtonOn());
    EXPECT_TRUE(m_Tarvek.topBar().isZoomButtonOn());
    // Each toggle gives way to its own button only: left suspends move and middle suspends zoom.
    // The icons stay marked, so both are on again after the release.
    in.m_bLeftDown = true;
    EXPECT_FALSE(m_Tarvek.topBar().isMoveButtonOn()) << "the left button held";
    EXPECT_TRUE(m_Tarvek.topBar().isZoomButtonOn());
    in.m_bMiddleDown = true;
    EXPECT_FALSE(m_Tarvek.topBar().isZoomButtonOn()) << "the middle button held";
    in.m_bLeftDown = in.m_bMiddleDown = false;
    EXPECT_TRUE(m_Tarvek.topBar().isMoveOrZoomButton(b.m_pMoveButton));
    EXPECT_TRUE(m_Tarvek.topBar().isMoveOrZoomButton(b.m_pZoomButton));
    EXPECT_FALSE(m_Tarvek.topBar().isMoveOrZoomButton(b.m_pAboutButton));
    EXPECT_FALSE(m_Tarvek.topBar().isMoveOrZoomButton(nullptr));

    Icon* file = m_Tarvek.makeIcon(L"C:/desktop/a.txt", IconKind::File);
    file->setMarked(true);
    b.m_pUndoButton->setMarked(true);
    // A file stands between the bar's buttons, so a release has to pick out its entries and keep
    // the order of the rest.
    m_Tarvek.items().m_MarkedIcons = {b.m_pMoveButton, file, b.m_pZoomButton, b.m_pUndoButton};
    // A release has two things to keep in step: the icon's own mark and its entry in
    // m_MarkedIcons.
    m_Tarvek.topBar().releaseMoveButton();
    EXPECT_FALSE(b.m_pMoveButton->isMarked());
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, (std::vector<Icon*>{file, b.m_pZoomButton, b.m_pUndoButton}));
    // This releases the undo button as well as the toggles, but a marked icon that is not on the
    // bar keeps its mark and its entry.
    m_Tarvek.topBar().releaseBarButtons();
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, (std::vector<Icon*>{file}));
    EXPECT_FALSE(b.m_pZoomButton->isMarked());
    EXPECT_FALSE(b.m_pUndoButton->isMarked());
    EXPECT_TRUE(file->isMarked());

    // A scene without the buttons: nothing is on, nothing to release.
    b.m_pMoveButton = b.m_pZoomButton = b.m_pUndoButton = b.m_pRedoButton = b.m_pAboutButton = b.m_pHideButton =
        nullptr;
    EXPECT_FALSE(m_Tarvek.topBar().isMoveButtonOn());
    EXPECT_FALSE(m_Tarvek.topBar().isZoomButtonOn());
    m_Tarvek.topBar().releaseBarButtons();
    // The circles still exist while their buttons are null, so this frame passes only if the
    // update checks each button before it uses it.
    frameAt(100.0);
}

TEST(TopBarWithoutElements, IsInertAndAsksForNoFrame)
{
    tz2test::TestTarvek tarvek;
    tarvek.setScreenSize(1000, 500);
    // The middle of the top edge, where the pointer would open an unpinned bar. With no elements
    // made, neither the update nor the tracking may ask for a frame.
    tarvek.setPosition(500, 2);
    tarvek.topBar().updateTopBar();
    tarvek.topBar().trackTopBar();
    EXPECT_FALSE(tarvek.isAnimating());
    EXPECT_FALSE(tarvek.topBar().isMoveButtonOn());
    EXPECT_FALSE(tarvek.topBar().state().m_bBarCloseHovered);
}

} // namespace
