// The popup menu frame on a fixture menu of three rows and a list, with a
// recording renderer of 1000 x 800 pixels (8 pixels per character, rows 16
// pixels high) and time driven by hand.
#include "desktop/interaction/PopupMenuFrame.h"

#include "app/window/HelperPlacement.h"
#include "desktop/base/ColorScheme.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/object/Node.h"
#include "fund/object/ObjectManager.h"
#include "fund/object/PropertyTags.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureManager.h"
#include "support/RecordingRenderer.h"
#include "support/RecordingSceneHost.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The renderer's size, used to turn pixels into the screen fractions that rectangles and pointer
// positions are given in: 16 px across is 16 / 1000 = 0.016, and 16 px down is 16 / 800 = 0.02.
// Both must match the size given to the fixture's m_Renderer.
const float kWidth = 1000.0f;
const float kHeight = 800.0f;
// A hundredth of a pixel across (1e-5 x 1000), so a layout off by one pixel fails, while float
// rounding in sums of fractions passes.
const float kEps = 1e-5f;

// Row 3 is shown only while `showThird` is set.
const int kThirdCondition = 1;

// Answers the frame's questions from plain public fields, so a test sets the world by assignment,
// and counts the calls that ask for more frames. Nothing moves by itself: a change of time,
// pointer or button takes effect when the test next calls the frame.
class FakeHost : public PopupMenuHost {
public:
    double time = 0.0;
    // In screen fractions like the menu's rectangles, not in pixels.
    tz2::Vector2Float pointer{0.5f, 0.5f};
    bool leftDown = false;
    ColorScheme colors;
    tz2::Lang lang;
    // The node that built frames link their sprites and texts under. Frames that a test builds on
    // the same host share it, so a count of its links has to allow for those already there.
    tz2::PtrOf<tz2::Node> bar = tz2::makePtr<tz2::Node>();
    // The taskbar defaults to a 40 px strip along the bottom. Only the placement test changes it,
    // so elsewhere a menu that reaches the bottom edge stops at 1 - 40 / 800 = 0.95.
    int edge = tz2::TaskbarBottom;
    int taskbarWidth = 1000;
    int taskbarHeight = 40;
    int animating = 0;
    int keptRunning = 0;
    // Empty unless a test fills it, so no lock of a description holds by default.
    std::vector<PopupMenuId> openMenus;

    double now() const override { return time; }
    // The length of a full opening or closing in seconds. Progress after t seconds is t / 0.25, so
    // 0.1 s gives 0.4; the times and progress values in the tests follow from this figure.
    float getFadeTime() const override { return 0.25f; }
    tz2::Vector2Float getPointer() const override { return pointer; }
    bool isLeftDown() const override { return leftDown; }
    const ColorScheme& getColors() const override { return colors; }
    tz2::Lang& getLang() override { return lang; }
    std::wstring getFontFace() const override { return L"Tahoma"; }
    tz2::Node* getBar() const override { return bar.get(); }
    int getTaskbarEdge() const override { return edge; }
    int getTaskbarWidth() const override { return taskbarWidth; }
    int getTaskbarHeight() const override { return taskbarHeight; }
    void markAnimating() override { ++animating; }
    void keepRunning() override { ++keptRunning; }
    bool isMenuOpen(PopupMenuId id) const override
    {
        for (PopupMenuId open : openMenus)
            if (open == id) return true;
        return false;
    }
};

// The menu most tests start from: three rows with ids 1 to 3, the last one conditional, and a list
// that adds no lines until texts are set. The condition callback is left unset here and must be
// given before the rows are measured.
PopupMenuDescription fixtureMenu()
{
    PopupMenuDescription d;
    d.languageGroup = L"fixture";
    d.rows = {{1, L"first"}, {2, L"second"}, {3, L"third", kThirdCondition}};
    d.referenceRowId = 1;
    // List rows get ids from 10 up, clear of the fixed rows' 1 to 3, so that an id alone tells
    // which row was hit.
    d.list.firstId = 10;
    // An index into the rows, not an id: index 2 is the row with id 3.
    d.list.beforeRow = 2; // between "second" and "third"
    return d;
}

tz2::ColorRGBAUChar rgb(int r, int g, int b, int a) { return tz2::ColorRGBAUChar(r, g, b, a); }

// Owns the renderer, the textures, the host and one frame built from fixtureMenu(), and drives
// that frame by setting the host's clock and calling update(). The frame refers to m_Description
// and m_Host instead of copying them, so both are declared before it and a test may still change
// them after construction.
class PopupMenuFrameTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_Renderer.addRef(); // held here, never by a Ptr
        m_Renderer.init();
        m_Textures.addRef();
        const std::wstring file = tz2test::makeTempFolder(L"menulang") + L"/english.txt";
        // One line per text: group, key and text, separated by tabs. The group has to equal the
        // description's languageGroup and the keys its row names. The text lengths fix the widths
        // that the tests compute with, so a changed word changes the expected sizes.
        const std::string texts = "fixture\tfirst\tFirst\r\n"         // 5 characters: 40 px
                                  "fixture\tsecond\tSecond row\r\n"   // 10: 80 px
                                  "fixture\tthird\tThe third row\r\n" // 13: 104 px
                                  "fixture\ttwo\tAb\r\n"              // 16 px
                                  "fixture\tfour\tBbbb\r\n"           // 32 px
                                  "fixture\tone\tC\r\n";              // 8 px
        ASSERT_TRUE(tz2::writeFile(file, texts.data(), texts.size()));
        ASSERT_TRUE(m_Host.lang.Load(tz2::Filename(file.c_str())));
        // Colours that tell every use apart.
        m_Host.colors.m_ColorMenu = rgb(10, 11, 12, 255);
        m_Host.colors.m_ColorMenuOver = rgb(20, 21, 22, 255);
        m_Host.colors.m_ColorMenuMarked = rgb(30, 31, 32, 255);
        m_Host.colors.m_ColorMenuText = rgb(40, 41, 42, 255);
        m_Host.colors.m_ColorMenuTextOver = rgb(50, 51, 52, 255);
        m_Host.colors.m_ColorMenuTextMarked = rgb(60, 61, 62, 255);
        // Reads m_bShowThird at the time of the call, so a test can flip the flag later and the
        // next show() picks it up.
        m_Description.condition = [this](int condition) { return condition == kThirdCondition && m_bShowThird; };
        // Comes last because it needs the loaded language texts. Derived fixtures replace
        // m_Description in their constructors, which run before this.
        m_Frame.build();
    }

    // Time moves to `seconds` and one frame's update runs.
    void frameAt(double seconds)
    {
        m_Host.time = seconds;
        m_Frame.update();
    }
    // Shown at the pointer at time 0 and run until fully open.
    void openAt(tz2::Vector2Float pointer)
    {
        m_Host.pointer = pointer;
        m_Host.time = 0.0;
        m_Frame.show();
        frameAt(0.0);
        frameAt(0.3);
        // A fatal failure leaves only this helper; the calling test goes on.
        ASSERT_TRUE(m_Frame.getState().m_bOpen);
    }
    // The row must be shown. The check is non-fatal because a function that returns a value cannot
    // use ASSERT, so for a hidden row the test is marked failed but still runs on.
    tz2::Vector2Float centreOf(int id) const
    {
        tz2::RectFloat r;
        EXPECT_TRUE(m_Frame.getRowRect(id, r)) << "row " << id;
        return tz2::Vector2Float((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Dereferenced without a check, so the frame must have been built.
    tz2::Sprite& highlight() const { return *m_Frame.getState().m_pHighlight; }
    float panelWidth() const { return m_Frame.getRect().right - m_Frame.getRect().left; }

    tz2test::RecordingRenderer m_Renderer{1000, 800};
    tz2::TextureManager m_Textures{&m_Renderer};
    tz2test::RecordingSceneHost m_SceneHost{&m_Renderer, &m_Textures};
    FakeHost m_Host;
    // Declared before m_Frame, which keeps a reference to it: members are built in order of
    // declaration and destroyed in reverse, so the description outlives the frame.
    PopupMenuDescription m_Description = fixtureMenu();
    PopupMenuFrame m_Frame{m_Description, m_Host};
    bool m_bShowThird = false;
};

// The full size: 16 px + the widest shown row ("Second row", 80 px) across;
// 8 px + two rows of 1.3 x 16 px down.
const float kMenuWidth = (16 + 80) / kWidth;
const float kMenuHeight = (8 + 2 * 1.3f * 16) / kHeight;

TEST_F(PopupMenuFrameTest, BuildLinksPanelShadowBarAndRowsUnderTheBarHiddenOnce)
{
    std::vector<tz2::Object*> links;
    // The list has no texts yet and so adds no links. The order matters as well as the count,
    // because later links are drawn over earlier ones.
    m_Host.bar->getLinks(tz2::tags::PropRenderingOperationDraw(), links);
    ASSERT_EQ(links.size(), 6u) << "background, shadow, highlight bar, three rows";
    const PopupMenuState& s = m_Frame.getState();
    EXPECT_EQ(links[0], s.m_pBackground.get());
    EXPECT_EQ(links[1], s.m_pShadow.get());
    EXPECT_EQ(links[2], s.m_pHighlight.get());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(links[size_t(3 + i)], s.m_RowTexts[size_t(i)].get());

    struct Case {
        const tz2::Sprite* sprite;
        const char* file;
        tz2::ColorRGBAUChar color;
    } sprites[] = {
        {s.m_pBackground.get(), "data/textures/gui/menuback.dds", rgb(255, 255, 255, 255)},
        {s.m_pShadow.get(), "data/textures/gui/menubackshadow.dds", rgb(255, 255, 255, 230)},
        {s.m_pHighlight.get(), "data/textures/colors/white.dds", rgb(130, 130, 130, 180)},
    };
    for (const Case& c : sprites) {
        SCOPED_TRACE(c.file);
        ASSERT_NE(c.sprite->getTexture(), nullptr);
        // Searches for the path inside the label, so the label may hold more than the file name.
        EXPECT_NE(tz2test::RecordingRenderer::label(c.sprite->getTexture()).find(c.file), std::string::npos);
        // These are the colours given by build(). The scheme's colours replace them later: once
        // the menu is open, the panel is expected in m_ColorMenu and the bar in m_ColorMenuOver.
        EXPECT_EQ(c.sprite->getColor(), c.color);
        EXPECT_FALSE(c.sprite->isVisible());
    }
    EXPECT_EQ(s.m_RowTexts[1]->getText(), L"Second row");
    // Black is only the built state; while the menu opens, the text already has m_ColorMenuText.
    EXPECT_EQ(s.m_RowTexts[1]->getColor(), rgb(0, 0, 0, 255));
    EXPECT_FALSE(s.m_RowTexts[1]->isVisible());
    EXPECT_TRUE(m_Frame.getState().m_bClosed);

    m_Frame.build();
    links.clear();
    m_Host.bar->getLinks(tz2::tags::PropRenderingOperationDraw(), links);
    EXPECT_EQ(links.size(), 6u) << "a second build makes nothing";
}

// Near the right and bottom edges the menu moves back onto the screen and
// off a bottom or right taskbar; elsewhere its top-left corner is the
// pointer less 26 px across, the same fraction down.
TEST_F(PopupMenuFrameTest, PlacementKeepsTheMenuOnTheScreenAndOffTheTaskbar)
{
    // 26 px as a fraction of the width, 0.026, is taken off both coordinates. Down the screen that
    // is 0.026 x 800 = 20.8 px.
    const float offset = 26 / kWidth;
    struct Case {
        const char* name;
        int edge, taskbarWidth, taskbarHeight;
        tz2::Vector2Float pointer;
        // With the pointer at 0.99 the unmoved left edge would be 0.964 and the right edge 1.06,
        // off the screen, so left becomes 1 - 0.096 = 0.904. A bottom taskbar gives top 1 - 0.05 -
        // 0.062 = 0.888, and a right one left 1 - 0.05 - 0.096 = 0.854. Top and left taskbars
        // change nothing at this corner.
        float left, top;
    } cases[] = {
        {"middle", tz2::TaskbarBottom, 1000, 40, {0.5f, 0.5f}, 0.5f - offset, 0.5f - offset},
        {"bottom taskbar",
         tz2::TaskbarBottom,
         1000,
         40,
         {0.99f, 0.99f},
         1 - kMenuWidth,
         1 - 40 / kHeight - kMenuHeight},
        {"top taskbar", tz2::TaskbarTop, 1000, 40, {0.99f, 0.99f}, 1 - kMenuWidth, 1 - kMenuHeight},
        {"left taskbar", tz2::TaskbarLeft, 50, 800, {0.99f, 0.99f}, 1 - kMenuWidth, 1 - kMenuHeight},
        {"right taskbar", tz2::TaskbarRight, 50, 800, {0.99f, 0.99f}, 1 - 50 / kWidth - kMenuWidth, 1 - kMenuHeight},
        {"right taskbar, middle", tz2::TaskbarRight, 50, 800, {0.5f, 0.5f}, 0.5f - offset, 0.5f - offset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Host.edge = c.edge;
        m_Host.taskbarWidth = c.taskbarWidth;
        m_Host.taskbarHeight = c.taskbarHeight;
        openAt(c.pointer);
        const tz2::RectFloat r = m_Frame.getRect();
        EXPECT_NEAR(r.left, c.left, kEps);
        EXPECT_NEAR(r.top, c.top, kEps);
        EXPECT_NEAR(r.right - r.left, kMenuWidth, kEps);
        EXPECT_NEAR(r.bottom - r.top, kMenuHeight, kEps);
        // Shadow one 29th wider on each side, one 27th higher.
        const tz2::RectFloat shadow = m_Frame.getState().m_pShadow->getUVPosSize();
        // About 3.3 px across (96 / 29) and 1.8 px down (49.6 / 27), both scaled with the menu's
        // size.
        EXPECT_NEAR(shadow.left, r.left - kMenuWidth / 29, kEps);
        EXPECT_NEAR(shadow.bottom, r.bottom + kMenuHeight / 27, kEps);
        // Rows from 4 px below the top, each 1.3 x 16 px, across the panel.
        tz2::RectFloat first, second;
        ASSERT_TRUE(m_Frame.getRowRect(1, first));
        ASSERT_TRUE(m_Frame.getRowRect(2, second));
        EXPECT_NEAR(first.top, r.top + 4 / kHeight, kEps);
        EXPECT_NEAR(second.top, first.bottom, kEps);
        EXPECT_NEAR(second.bottom - second.top, 1.3f * 16 / kHeight, kEps);
        // Compared exactly, since a row that spans the panel takes its edges from it with no
        // further arithmetic.
        EXPECT_EQ(first.left, r.left);
        EXPECT_EQ(first.right, r.right);
        // The menu has to be fully closed before the next case, or show() would refresh it in
        // place and ignore the new pointer. The fade starts at 0.3 and is over by 0.55, well
        // before 1.0.
        m_Frame.close();
        frameAt(1.0);
        ASSERT_TRUE(m_Frame.getState().m_bClosed);
    }
}

TEST_F(PopupMenuFrameTest, CloseWhileOpeningShrinksBackInTheTimeRunSoFar)
{
    m_Host.time = 0.0;
    m_Frame.show();
    frameAt(0.1);
    // 0.1 s of the 0.25 s fade: 0.1 / 0.25 = 0.4.
    EXPECT_NEAR(m_Frame.getState().m_fProgress, 0.4f, kEps);
    const tz2::RectFloat reached = m_Frame.getRect();

    m_Frame.close();
    // isOpen() turns false as soon as close() is called, while the panel is still visible and
    // shrinking.
    EXPECT_FALSE(m_Frame.isOpen());
    // The same moment again: no time has passed since close(), so the size must not jump to the
    // full one before it shrinks.
    frameAt(0.1);
    EXPECT_NEAR(m_Frame.getState().m_fProgress, 0.4f, kEps) << "shrinks from the size reached";
    EXPECT_NEAR(m_Frame.getRect().right, reached.right, kEps);
    // Half of the 0.1 s closing has run: 0.4 - 0.05 / 0.25 = 0.2.
    frameAt(0.15);
    EXPECT_NEAR(m_Frame.getState().m_fProgress, 0.2f, kEps);
    // One millisecond on either side of 0.2, when the closing is due to end. Testing just beside
    // the limit keeps rounding of the times from deciding the result.
    frameAt(0.199);
    EXPECT_TRUE(m_Frame.getState().m_bClosing);
    frameAt(0.201);
    EXPECT_TRUE(m_Frame.getState().m_bClosed) << "closed after the 0.1 s the opening had run";
    EXPECT_FALSE(m_Frame.getState().m_pBackground->isVisible());
    EXPECT_FALSE(m_Frame.getState().m_pShadow->isVisible());
    EXPECT_FALSE(m_Frame.getState().m_RowTexts[0]->isVisible());
}

TEST_F(PopupMenuFrameTest, ShowWhileClosingGrowsAgainInPlace)
{
    openAt({0.3f, 0.3f});
    const tz2::RectFloat open = m_Frame.getRect();
    m_Host.time = 0.4;
    m_Frame.close();
    // 0.1 s into the closing: 1 - 0.1 / 0.25 = 0.6.
    frameAt(0.5);
    EXPECT_NEAR(m_Frame.getState().m_fProgress, 0.6f, kEps);

    // Moved away on purpose, so that a menu placed anew would show up in the corner checks below.
    m_Host.pointer = {0.7f, 0.7f};
    m_Frame.show();
    EXPECT_TRUE(m_Frame.isOpen());
    frameAt(0.5);
    EXPECT_NEAR(m_Frame.getState().m_fProgress, 0.6f, kEps) << "grows from the size reached";
    EXPECT_EQ(m_Frame.getRect().left, open.left) << "in place, not at the new pointer";
    EXPECT_EQ(m_Frame.getRect().top, open.top);
    // From 0.6 the remaining 0.4 takes 0.4 x 0.25 = 0.1 s, so the menu is open again just after
    // 0.6 and not after another full fade.
    frameAt(0.601);
    EXPECT_TRUE(m_Frame.getState().m_bOpen);
    EXPECT_EQ(m_Frame.getRect(), open);
}

TEST_F(PopupMenuFrameTest, NothingIsLitAndTheIdStaysMinusOneUntilOpen)
{
    // Opened once only to learn where a row lies, then closed again, so the second opening starts
    // with the pointer at a known spot.
    openAt({0.5f, 0.5f});
    const tz2::Vector2Float onFirst = centreOf(1);
    m_Frame.close();
    frameAt(1.0);

    m_Host.pointer = onFirst;
    m_Host.time = 2.0;
    m_Frame.show();
    // The pointer is over the first row all along: it stands 0.026 below the menu's top, and that
    // row spans 0.005 to 0.031. Only the unfinished opening keeps it unlit. At 2.25 exactly 0.25 s
    // have run and that is not yet enough; the opening ends with the first update after it.
    for (double t : {2.0, 2.1, 2.2, 2.25}) {
        frameAt(t);
        m_Frame.track();
        m_Frame.hover();
        EXPECT_EQ(m_Frame.getHoveredId(), -1) << t;
        EXPECT_FALSE(highlight().isVisible()) << t;
        EXPECT_EQ(m_Frame.getState().m_RowTexts[0]->getColor(), rgb(40, 41, 42, 255)) << t;
    }
    // Neither track() nor hover() is called here, so the id can only come from update() itself.
    frameAt(2.26);
    EXPECT_EQ(m_Frame.getHoveredId(), 1) << "the update's hit test once open";
    EXPECT_TRUE(highlight().isVisible());
    tz2::RectFloat first;
    ASSERT_TRUE(m_Frame.getRowRect(1, first));
    EXPECT_EQ(highlight().getUVPosSize(), first);
    // The bar takes the scheme's colour for a hovered row with alpha 200; the texts keep alpha
    // 255.
    EXPECT_EQ(highlight().getColor(), rgb(20, 21, 22, 200));
    EXPECT_EQ(m_Frame.getState().m_RowTexts[0]->getColor(), rgb(50, 51, 52, 255));
    EXPECT_EQ(m_Frame.getState().m_RowTexts[1]->getColor(), rgb(40, 41, 42, 255));
    EXPECT_EQ(m_Frame.getState().m_pBackground->getColor(), rgb(10, 11, 12, 230));
}

TEST_F(PopupMenuFrameTest, MovingOutClosesAnOpenMenuButNotAnOpeningOne)
{
    m_Host.pointer = {0.5f, 0.5f};
    m_Host.time = 0.0;
    m_Frame.show();
    frameAt(0.1);
    // Far outside the menu, whose corner is at about 0.474. Only the opening phase keeps track()
    // from closing it.
    m_Host.pointer = {0.1f, 0.1f};
    m_Frame.track();
    EXPECT_TRUE(m_Frame.getState().m_bOpening) << "never closed during its opening";

    // The pointer is still outside when this update ends the opening, and the menu stays open:
    // leaving closes it through track(), not through update().
    frameAt(0.3);
    m_Host.pointer = centreOf(2);
    m_Frame.track();
    EXPECT_TRUE(m_Frame.getState().m_bOpen);
    EXPECT_EQ(m_Frame.getHoveredId(), 2);

    const tz2::RectFloat panel = m_Frame.getRect();
    // The bottom right corner exactly. The bounds count as inside, so a pointer resting on the
    // edge does not close the menu.
    m_Host.pointer = {panel.right, panel.bottom};
    m_Frame.track();
    EXPECT_TRUE(m_Frame.getState().m_bOpen) << "the panel's edge is inside";

    m_Host.pointer = {0.1f, 0.1f};
    m_Frame.track();
    EXPECT_TRUE(m_Frame.getState().m_bClosing);
    EXPECT_FALSE(m_Frame.isOpen());
    // Closing drops the hovered row and the bar at once, without waiting for the fade to end.
    EXPECT_EQ(m_Frame.getHoveredId(), -1);
    EXPECT_FALSE(highlight().isVisible());
}

TEST_F(PopupMenuFrameTest, PressedColoursFollowTheLeftButton)
{
    openAt({0.5f, 0.5f});
    m_Host.pointer = centreOf(2);
    tz2::Text& second = *m_Frame.getState().m_RowTexts[1];
    struct Case {
        bool leftDown;
        tz2::ColorRGBAUChar bar, text;
    } cases[] = {
        {true, rgb(30, 31, 32, 200), rgb(60, 61, 62, 255)},
        {false, rgb(20, 21, 22, 200), rgb(50, 51, 52, 255)},
        {true, rgb(30, 31, 32, 200), rgb(60, 61, 62, 255)},
    };
    // The pointer stays on one row through all three cases, so hover() has to set the colours
    // again even when the hovered id has not changed. The third case checks that a second press is
    // seen as well.
    for (const Case& c : cases) {
        m_Host.leftDown = c.leftDown;
        m_Frame.hover();
        EXPECT_EQ(m_Frame.getHoveredId(), 2);
        EXPECT_EQ(highlight().getColor(), c.bar) << c.leftDown;
        EXPECT_EQ(second.getColor(), c.text) << c.leftDown;
    }
}

// A row whose condition fails takes no place and is never hit; list rows
// stand where the description puts them, with ids from its first id.
TEST_F(PopupMenuFrameTest, ConditionalRowsTakeNoPlaceAndListRowsStandAtTheirPlace)
{
    // Set before show(), which takes the list into the menu's measured size. The third row's flag
    // is still off, so four lines are laid out: two fixed rows and two list rows.
    m_Frame.setListTexts({L"  alpha", L"  beta"});
    openAt({0.5f, 0.5f});
    tz2::RectFloat second, alpha, beta, third;
    ASSERT_TRUE(m_Frame.getRowRect(2, second));
    ASSERT_TRUE(m_Frame.getRowRect(10, alpha));
    ASSERT_TRUE(m_Frame.getRowRect(11, beta));
    EXPECT_FALSE(m_Frame.getRowRect(3, third)) << "its condition does not hold";
    EXPECT_NEAR(alpha.top, second.bottom, kEps);
    EXPECT_NEAR(beta.top, alpha.bottom, kEps);
    // Four lines: (8 + 4 x 20.8) / 800 = 0.114.
    EXPECT_NEAR(m_Frame.getRect().bottom - m_Frame.getRect().top, (8 + 4 * 1.3f * 16) / kHeight, kEps);
    m_Host.pointer = centreOf(11);
    m_Frame.hover();
    EXPECT_EQ(m_Frame.getHoveredId(), 11);

    // Refreshed in place with the third row and a shorter list.
    m_bShowThird = true;
    // With one text left, id 11 has no row any more and the third row moves up to stand right
    // below id 10.
    m_Frame.setListTexts({L"  gamma"});
    m_Host.time = 0.5;
    // The menu is open, so this measures the rows again without a new opening.
    m_Frame.show();
    frameAt(0.5);
    ASSERT_TRUE(m_Frame.getRowRect(3, third));
    ASSERT_TRUE(m_Frame.getRowRect(10, alpha));
    EXPECT_FALSE(m_Frame.getRowRect(11, beta));
    EXPECT_NEAR(third.top, alpha.bottom, kEps);
    EXPECT_EQ(m_Frame.getState().m_ListTexts.size(), 2u) << "the pool never shrinks";
    EXPECT_FALSE(m_Frame.getState().m_ListTexts[1]->isVisible());
    // "The third row" is now the widest: 16 + 104 = 120 px, against 96 px before.
    EXPECT_NEAR(m_Frame.getRect().right - m_Frame.getRect().left, (16 + 104) / kWidth, kEps) << "the widest row";
}

TEST_F(PopupMenuFrameTest, RefreshInPlaceKeepsThePositionAndTakesTheNewSizeAtTheNextFrame)
{
    openAt({0.4f, 0.4f});
    const tz2::RectFloat before = m_Frame.getRect();
    // Outside the menu and away from the first pointer: it must neither move the menu nor, as only
    // update() runs afterwards, close it.
    m_Host.pointer = {0.8f, 0.2f};
    m_bShowThird = true;
    m_Host.time = 1.0;
    m_Frame.show();
    EXPECT_TRUE(m_Frame.isOpen());
    // Runs at the very time of the show(). A restarted fade would stand at progress 0 here, so a
    // progress of 1 shows that none was started.
    frameAt(1.0);
    EXPECT_TRUE(m_Frame.getState().m_bOpen);
    EXPECT_FALSE(m_Frame.getState().m_bOpening);
    EXPECT_EQ(m_Frame.getState().m_fProgress, 1.0f) << "no visible animation";
    const tz2::RectFloat after = m_Frame.getRect();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_NEAR(after.right - after.left, (16 + 104) / kWidth, kEps);
    // Three lines: (8 + 62.4) / 800 = 0.088, up from 0.062.
    EXPECT_NEAR(after.bottom - after.top, (8 + 3 * 1.3f * 16) / kHeight, kEps);
}

TEST_F(PopupMenuFrameTest, ShowDoesNothingWhileOpenWhenTheMenuSaysSo)
{
    PopupMenuDescription ignoring = fixtureMenu();
    ignoring.reshow = PopupMenuReshow::Ignore;
    ignoring.condition = [this](int) { return m_bShowThird; };
    // A frame of its own, since this test needs another description. The description is declared
    // first because the frame refers to it for as long as it lives.
    PopupMenuFrame frame(ignoring, m_Host);
    frame.build();
    m_Host.time = 0.0;
    frame.show();
    m_Host.time = 0.3;
    frame.update();
    const tz2::RectFloat open = frame.getRect();
    // Taken after the first show(), so that only calls made by the second one would count.
    const int kept = m_Host.keptRunning;
    // With this row shown, a refresh would widen the menu from 96 to 120 px and add a line, so an
    // unchanged rectangle proves that nothing was measured again.
    m_bShowThird = true;
    frame.show();
    m_Host.time = 0.4;
    frame.update();
    EXPECT_EQ(m_Host.keptRunning, kept) << "the show did nothing at all";
    EXPECT_EQ(frame.getRect(), open);
}

TEST_F(PopupMenuFrameTest, MenusWithoutRowsOrUnbuiltNeverOpen)
{
    m_Host.keptRunning = 0;
    // A default description has neither rows nor a list, so there is nothing to open even after
    // build().
    PopupMenuDescription empty;
    PopupMenuFrame rowless(empty, m_Host);
    rowless.build();
    rowless.show();
    EXPECT_FALSE(rowless.isOpen());

    // This one has rows but no build(), so each call must return without touching the sprites and
    // texts that were never made.
    PopupMenuFrame unbuilt(m_Description, m_Host);
    unbuilt.show();
    unbuilt.update();
    unbuilt.hover();
    unbuilt.track();
    EXPECT_FALSE(unbuilt.isOpen());
    EXPECT_EQ(m_Host.keptRunning, 0);

    // A list, even an empty one, is rows enough: the panel opens.
    PopupMenuDescription listed;
    // 0 is already a valid first id: setting it is what makes the description have a list, though
    // no texts are given.
    listed.list.firstId = 0;
    PopupMenuFrame list(listed, m_Host);
    list.build();
    list.show();
    EXPECT_TRUE(list.isOpen());
}

// The frame's animation flag: in the frames of the opening and of the
// closing, never at rest, open or closed: a menu at rest draws no frames.
// A menu hit-tested in animated frames only is hovered by the track step.
TEST_F(PopupMenuFrameTest, AnimationFlagOnlyInTheFramesOfTheFades)
{
    m_Host.pointer = {0.5f, 0.5f};
    m_Host.time = 0.0;
    m_Frame.show();
    // Cleared after show(), so that only the updates are counted and not a request that show()
    // itself may make.
    m_Host.animating = 0;
    frameAt(0.1);
    EXPECT_EQ(m_Host.animating, 1) << "opening";
    frameAt(0.3);
    // The final update counts too, because it still changes the picture, from the last partial
    // size to the full one.
    EXPECT_EQ(m_Host.animating, 2) << "the frame that ends the opening";
    ASSERT_TRUE(m_Frame.getState().m_bOpen);
    // Updates go on at rest without raising the flag, however long the gaps between them are.
    for (double t : {0.4, 1.0, 10.0}) frameAt(t);
    EXPECT_EQ(m_Host.animating, 2) << "open at rest";
    m_Host.pointer = centreOf(2);
    frameAt(10.1);
    EXPECT_EQ(m_Frame.getHoveredId(), 2) << "hit-tested in every frame, at rest too";
    EXPECT_EQ(m_Host.animating, 2) << "a hover change asks for no further frame";
    m_Frame.close();
    // Read after close() for the same reason as the reset above: only the updates that follow are
    // to be counted.
    const int closing = m_Host.animating;
    frameAt(10.2);
    EXPECT_EQ(m_Host.animating, closing + 1) << "closing";
    // 0.4 s after the close() at 10.1, past the 0.25 s fade, so this one update ends the closing.
    frameAt(10.5);
    EXPECT_EQ(m_Host.animating, closing + 2) << "the frame that ends the closing";
    ASSERT_TRUE(m_Frame.getState().m_bClosed);
    frameAt(11.0);
    EXPECT_EQ(m_Host.animating, closing + 2) << "closed";

    PopupMenuDescription quiet = fixtureMenu();
    quiet.hitTest = PopupMenuFrames::AnimatedOnly;
    PopupMenuFrame frame(quiet, m_Host);
    frame.build();
    m_Host.pointer = {0.5f, 0.5f};
    m_Host.time = 0.0;
    frame.show();
    m_Host.time = 0.3;
    // The update that ends the opening is still an animated frame, so it runs the hit test even
    // with AnimatedOnly.
    frame.update();
    EXPECT_EQ(frame.getHoveredId(), 1) << "the pointer opened it on its first row";
    tz2::RectFloat second;
    ASSERT_TRUE(frame.getRowRect(2, second));
    m_Host.pointer = {(second.left + second.right) / 2, (second.top + second.bottom) / 2};
    // The clock moves on but nothing fades, so update() skips the hit test and the old id stays,
    // although the pointer is already on the second row.
    m_Host.time = 0.4;
    frame.update();
    EXPECT_EQ(frame.getHoveredId(), 1) << "no hit test in a frame at rest";
    frame.track();
    EXPECT_EQ(frame.getHoveredId(), 2) << "the track step hovers";
}

TEST_F(PopupMenuFrameTest, OpeningAndClosingAHundredTimesCreatesNoObjectAfterTheFirst)
{
    tz2::ObjectManager& objects = tz2::ObjectManager::instance();
    m_Frame.setListTexts({L"one", L"two"});
    // One full round: fill the list, open, hover a list row, close and run the fade out. The
    // closing starts at start + 0.3 and ends by start + 0.55, so the round fits into the one
    // second between two starts.
    auto cycle = [&](double start) {
        m_Host.time = start;
        m_Frame.setListTexts({L"one", L"two"});
        m_Frame.show();
        for (double t : {0.0, 0.1, 0.2, 0.3}) frameAt(start + t);
        // The pointer stays here for the next round, so each opening starts from a new place,
        // about 22 px further right and 35 px further down, until the screen's edges hold the
        // menu.
        m_Host.pointer = centreOf(10);
        m_Frame.track();
        EXPECT_EQ(m_Frame.getHoveredId(), 10);
        m_Frame.close();
        for (double t : {0.4, 0.5, 0.6}) frameAt(start + t);
        EXPECT_TRUE(m_Frame.getState().m_bClosed);
    };
    // The first round may create objects, such as the texts for the list rows. The count is taken
    // only after it, and from then on everything has to be reused.
    cycle(0.0);
    const int created = objects.getCreatedCount();
    // Starts at 1 so that the time keeps rising from the first round, which began at 0.
    for (int i = 1; i <= 100; ++i) cycle(i);
    EXPECT_EQ(objects.getCreatedCount(), created);
}

} // namespace

// ---- Cells, partner bars and locks ------------------------------------------

// Lines of cells: "first" alone; "Ab" (own width) and "Bbbb" (the rest,
// lighting "Ab" too); "Bbbb" (the rest) and "C" (2 x its width at the right,
// 3 x under `kWide`, shown with `kThirdCondition`); a hidden "C" whose line
// takes its place under `kPlace`.
const int kWide = 2;
const int kPlace = 3;
// A condition that no callback in this fixture answers with true, so the row that carries it is
// never shown.
const int kNever = 4;

// Describes the lines listed above, one setting per width rule. A cell with joinsLine continues
// the line of the row before it, so the order of the rows decides which cells stand side by side.
PopupMenuDescription cellMenu()
{
    PopupMenuDescription d;
    d.languageGroup = L"fixture";
    PopupMenuRow own{20, L"two"};
    own.width = PopupMenuCellWidth::Own;
    PopupMenuRow rest{21, L"four"};
    rest.joinsLine = true;
    rest.width = PopupMenuCellWidth::Rest;
    // Works one way only: a hit on 21 lights 20 as well, but row 20 names no partner.
    rest.partnerId = 20;
    PopupMenuRow left{22, L"four"};
    left.width = PopupMenuCellWidth::Rest;
    PopupMenuRow right{23, L"one", kThirdCondition};
    right.joinsLine = true;
    right.width = PopupMenuCellWidth::Multiple;
    // "C" is 8 px wide, so the cell takes 16 px, or 24 px with the wider factor.
    right.factor = 2.0f;
    right.widerCondition = kWide;
    right.widerFactor = 3.0f;
    PopupMenuRow placeHolder{24, L"one", kNever};
    placeHolder.placeCondition = kPlace;
    d.rows = {{1, L"first"}, own, rest, left, right, placeHolder};
    d.referenceRowId = 1;
    // While the ChangeColor menu is open, row 21 stays lit. The id -1 names no row: while Arrange
    // is open, whatever was lit stays as it was.
    d.locks = {{PopupMenuId::ChangeColor, 21}, {PopupMenuId::Arrange, -1}};
    return d;
}

class PopupMenuCellsTest : public PopupMenuFrameTest {
protected:
    // The frame holds the description by reference: swapped before SetUp builds it.
    PopupMenuCellsTest() { m_Description = cellMenu(); }
    // Replaces the callback set by SetUp, so m_bShowThird has no effect after this. The values are
    // copied into the callback, so it has to be called again for each new combination, and before
    // the show() that is to use it.
    void useConditions(bool third, bool wide, bool place)
    {
        m_Description.condition = [=](int c) {
            return (c == kThirdCondition && third) || (c == kWide && wide) || (c == kPlace && place);
        };
    }
    tz2::RectFloat rectOf(int id) const
    {
        tz2::RectFloat r;
        EXPECT_TRUE(m_Frame.getRowRect(id, r)) << "row " << id;
        return r;
    }
};

// The texts of a line stand 8 px (the margin) inside the panel's edges and
// 12 px (the gap, 0.75 x the 16 px text height) apart, each at its width
// rule; the cells, what hits and lights, meet in the gaps' middles and
// reach the panel's edges.
TEST_F(PopupMenuCellsTest, CellsTakeTheirWidthRulesAndTheMenuIsMeasuredAsLaidOut)
{
    const float rowH = 1.3f * 16 / kHeight;
    const float margin = 8 / kWidth, gap = 12 / kWidth;
    struct Case {
        const char* name;
        bool third, wide, place;
        float rightCellPx; // 0: hidden
        int lines;
    } cases[] = {
        {"right cell hidden: the rest spans", false, false, false, 0, 3},
        {"right cell at 2 x", true, false, false, 16, 3},
        {"right cell at 3 x", true, true, false, 24, 3},
        {"a hidden row keeps its place", false, false, true, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useConditions(c.third, c.wide, c.place);
        // Ends the previous case's menu, so that openAt() measures and places a new one under the
        // new conditions. In the first case the menu is closed already and this changes nothing.
        m_Frame.close();
        frameAt(10.0);
        openAt({0.5f, 0.5f});
        const tz2::RectFloat panel = m_Frame.getRect();
        // Widest line: "first" 40 px, "Ab" + gap + "Bbbb" 60 px,
        // "Bbbb" + gap + k x "C".
        const float widest = std::max(60.0f, c.rightCellPx > 0 ? 32.0f + 12.0f + c.rightCellPx : 32.0f);
        EXPECT_NEAR(panelWidth(), (16 + widest) / kWidth, kEps);
        EXPECT_NEAR(panel.bottom - panel.top, 8 / kHeight + c.lines * rowH, kEps);

        const tz2::RectFloat own = rectOf(20), rest = rectOf(21), left = rectOf(22);
        tz2::RectFloat ownText, restText, leftText;
        ASSERT_TRUE(m_Frame.getRowTextRect(20, ownText));
        ASSERT_TRUE(m_Frame.getRowTextRect(21, restText));
        ASSERT_TRUE(m_Frame.getRowTextRect(22, leftText));
        // Traced in pixels from the left edge of a 76 px panel: "Ab" spans 8 to 24, the gap 24 to
        // 36 and "Bbbb" 36 to 68, with the margin up to 76. The cells meet at 30, the middle of
        // the gap.
        EXPECT_NEAR(ownText.left, panel.left + margin, kEps) << "the margin";
        EXPECT_NEAR(ownText.right - ownText.left, 16 / kWidth, kEps) << "its own width";
        EXPECT_NEAR(restText.left, ownText.right + gap, kEps) << "the gap";
        EXPECT_NEAR(restText.right, panel.right - margin, kEps);
        EXPECT_NEAR(own.left, panel.left, kEps);
        EXPECT_NEAR(own.right, ownText.right + gap / 2, kEps);
        EXPECT_NEAR(rest.left, own.right, kEps) << "no seam";
        EXPECT_NEAR(rest.right, panel.right, kEps);
        EXPECT_NEAR(rest.top, own.top, kEps) << "one line";
        EXPECT_EQ(restText.top, rest.top);
        EXPECT_EQ(restText.bottom, rest.bottom);
        // Either side of the cells' seam hits its own cell.
        const float seamY = (own.top + own.bottom) / 2;
        // One pixel to the left of the seam and then one to the right. Both points lie in the gap
        // between the two texts, so the hit test must use the cells and not the text rectangles.
        m_Host.pointer = {own.right - 1 / kWidth, seamY};
        m_Frame.hover();
        EXPECT_EQ(m_Frame.getHoveredId(), 20);
        m_Host.pointer = {own.right + 1 / kWidth, seamY};
        m_Frame.hover();
        EXPECT_EQ(m_Frame.getHoveredId(), 21);

        tz2::RectFloat right, rightText;
        EXPECT_NEAR(leftText.left, panel.left + margin, kEps);
        if (c.rightCellPx == 0) {
            EXPECT_FALSE(m_Frame.getRowRect(23, right));
            EXPECT_NEAR(left.right, panel.right, kEps);
            EXPECT_NEAR(leftText.right, panel.right - margin, kEps);
        } else {
            // At 2 x the right text spans 52 to 68 px of the 76 px panel, and the left one keeps 8
            // to 40, so this seam is at 46 and not at the 30 of the line above.
            right = rectOf(23);
            ASSERT_TRUE(m_Frame.getRowTextRect(23, rightText));
            EXPECT_NEAR(right.right, panel.right, kEps);
            EXPECT_NEAR(rightText.right, panel.right - margin, kEps);
            EXPECT_NEAR(rightText.right - rightText.left, c.rightCellPx / kWidth, kEps);
            EXPECT_NEAR(rightText.left, leftText.right + gap, kEps);
            EXPECT_NEAR(left.right, right.left, kEps);
        }
        // The variable only serves as the output argument here. Even where the line keeps its
        // place and adds to the height, the row has no rectangle to hit.
        EXPECT_FALSE(m_Frame.getRowRect(24, right)) << "placed, never shown";
    }
}

TEST_F(PopupMenuCellsTest, AHitOnACellWithAPartnerLightsItWithTheSecondBar)
{
    openAt({0.5f, 0.5f});
    const PopupMenuState& s = m_Frame.getState();
    ASSERT_NE(s.m_pSecondHighlight.get(), nullptr);
    const tz2::ColorRGBAUChar over = rgb(50, 51, 52, 255), plain = rgb(40, 41, 42, 255);

    m_Host.pointer = centreOf(21);
    m_Frame.hover();
    EXPECT_EQ(m_Frame.getHoveredId(), 21);
    // Two bars are needed because the two cells are lit apart, each at its own rectangle.
    EXPECT_TRUE(s.m_pSecondHighlight->isVisible());
    EXPECT_EQ(s.m_pSecondHighlight->getUVPosSize(), rectOf(20));
    EXPECT_EQ(highlight().getUVPosSize(), rectOf(21));
    EXPECT_EQ(m_Frame.findRowText(20)->getColor(), over);

    m_Host.pointer = centreOf(20);
    m_Frame.hover();
    EXPECT_EQ(m_Frame.getHoveredId(), 20);
    EXPECT_FALSE(s.m_pSecondHighlight->isVisible()) << "the partner lights only one way";
    EXPECT_EQ(m_Frame.findRowText(21)->getColor(), plain);
}

TEST_F(PopupMenuCellsTest, AnOpenSubMenuKeepsItsRowLitOrFreezesTheHitTest)
{
    openAt({0.5f, 0.5f});
    const tz2::ColorRGBAUChar pressedText = rgb(60, 61, 62, 255);
    // From here the lock on row 21 decides, so the pointer placed on row 1 must have no say.
    m_Host.openMenus = {PopupMenuId::ChangeColor};
    m_Host.pointer = centreOf(1);
    m_Frame.hover();
    EXPECT_EQ(m_Frame.getHoveredId(), 21) << "the row that opened it, wherever the pointer is";
    EXPECT_EQ(highlight().getUVPosSize(), rectOf(21));
    // The pressed colours, although the left button is up: a row whose sub-menu is open looks held
    // down.
    EXPECT_EQ(highlight().getColor(), rgb(30, 31, 32, 200));
    EXPECT_EQ(m_Frame.findRowText(21)->getColor(), pressedText);
    EXPECT_EQ(m_Frame.findRowText(20)->getColor(), pressedText) << "its partner too";

    // The lock is lifted and another row hovered first, so that the frozen state below cannot be
    // mistaken for what the lock on 21 left behind.
    m_Host.openMenus.clear();
    m_Host.pointer = centreOf(22);
    m_Frame.hover();
    ASSERT_EQ(m_Frame.getHoveredId(), 22);
    m_Host.openMenus = {PopupMenuId::Arrange};
    m_Host.pointer = centreOf(1);
    // Uses track() instead of hover(), so the freeze is shown to hold for that path too.
    m_Frame.track();
    EXPECT_EQ(m_Frame.getHoveredId(), 22) << "frozen";
    EXPECT_EQ(highlight().getUVPosSize(), rectOf(22));
    EXPECT_TRUE(highlight().isVisible());
}

// ---- Check markers ----------------------------------------------------------

// "first" and "second" carry markers under `kMarkFirst` and `kMarkSecond`;
// "third", a marker under `kMarkFirst` too, shown only under
// `kThirdCondition`.
const int kMarkFirst = 5;
const int kMarkSecond = 6;

PopupMenuDescription markerMenu(bool hideWhileHovered)
{
    PopupMenuDescription d = fixtureMenu();
    // Takes the list out, so the expected links are those of the three fixed rows alone.
    d.list = PopupMenuListRows();
    d.rows[0].markerCondition = kMarkFirst;
    d.rows[1].markerCondition = kMarkSecond;
    // Shares its condition with the first row while its row is normally hidden, to show that a
    // marker needs both: the condition met and the row shown.
    d.rows[2].markerCondition = kMarkFirst;
    d.locks = {{PopupMenuId::Language, 2}};
    d.markersHideWhileHovered = hideWhileHovered;
    return d;
}

TEST_F(PopupMenuFrameTest, CheckMarkersFollowTheirConditionsAndHideWhileTheirRowIsHoveredWhenAsked)
{
    for (bool hideWhileHovered : {false, true}) {
        SCOPED_TRACE(hideWhileHovered ? "hidden while hovered" : "shown while hovered");
        // The description and the two flags are declared before the frame, which refers to the
        // description and through its callback to the flags, so they outlive it in each pass.
        PopupMenuDescription description = markerMenu(hideWhileHovered);
        bool first = true, second = false;
        description.condition = [&](int c) {
            return (c == kMarkFirst && first) || (c == kMarkSecond && second) || (c == kThirdCondition && m_bShowThird);
        };
        PopupMenuFrame frame(description, m_Host);
        std::vector<tz2::Object*> links;
        m_Host.bar->getLinks(tz2::tags::PropRenderingOperationDraw(), links);
        // The fixture's own frame already has its links on the bar, so the new ones are counted
        // from here.
        const size_t linksBefore = links.size();
        frame.build();
        links.clear();
        m_Host.bar->getLinks(tz2::tags::PropRenderingOperationDraw(), links);
        ASSERT_EQ(links.size(), linksBefore + 9) << "panel, shadow, bar, three markers, three rows";
        for (int id : {1, 2, 3}) {
            tz2::Sprite* marker = frame.findRowMarker(id);
            ASSERT_NE(marker, nullptr);
            // Ids start at 1, so the markers take the places 3 to 5 after the first new link, and
            // the row texts come after them from 6.
            EXPECT_EQ(links[linksBefore + 2 + size_t(id)], marker) << "drawn under the rows' texts";
            EXPECT_EQ(marker->getColor(), rgb(130, 130, 130, 180));
            EXPECT_FALSE(marker->isVisible());
            EXPECT_NE(tz2test::RecordingRenderer::label(marker->getTexture()).find("data/textures/colors/white.dds"),
                      std::string::npos);
        }
        // Hides the fixture's helper of the same name: that one would drive m_Frame, while this
        // test runs its own frame.
        auto frameAt = [&](double t) {
            m_Host.time = t;
            frame.update();
        };
        auto rectOf = [&](int id) {
            tz2::RectFloat r;
            EXPECT_TRUE(frame.getRowRect(id, r)) << id;
            return r;
        };
        auto centre = [&](int id) {
            const tz2::RectFloat r = rectOf(id);
            return tz2::Vector2Float((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        };
        // A marker lies over its row's text rectangle, as that is laid out
        // at the progress.
        auto expectMarkerOverText = [&](int id) {
            tz2::RectFloat text;
            ASSERT_TRUE(frame.getRowTextRect(id, text));
            // Keeps the comparison below from passing on two empty rectangles.
            EXPECT_GT(text.right - text.left, 0.0f) << id;
            EXPECT_EQ(frame.findRowMarker(id)->getUVPosSize(), text) << id;
        };
        m_Host.pointer = {0.2f, 0.2f};
        m_Host.time = 0.0;
        frame.show();
        frameAt(0.1);
        EXPECT_TRUE(frame.findRowMarker(1)->isVisible()) << "with the rows while opening";
        expectMarkerOverText(1);
        frameAt(0.3);
        ASSERT_TRUE(frame.getState().m_bOpen);
        EXPECT_NEAR(frame.getRect().right - frame.getRect().left, (16 + 80) / kWidth, kEps)
            << "the markers take no room beside the widest row";
        // Moved off the first row, on which the menu opened: with hiding asked for, its marker
        // would be out of sight. hover() does not close the menu although the pointer is outside
        // it.
        m_Host.pointer = {0.9f, 0.9f};
        frame.hover();
        tz2::Sprite& one = *frame.findRowMarker(1);
        tz2::Sprite& two = *frame.findRowMarker(2);
        EXPECT_TRUE(one.isVisible());
        expectMarkerOverText(1);
        // The scheme's marked colour with alpha 200, as on a pressed bar, in place of the grey
        // given by build().
        EXPECT_EQ(one.getColor(), rgb(30, 31, 32, 200)) << "the marked colour";
        EXPECT_FALSE(two.isVisible());
        // Its condition holds at this point; only the missing row keeps it hidden.
        EXPECT_FALSE(frame.findRowMarker(3)->isVisible()) << "its row is not shown";

        // A condition turned follows at the next hit test.
        first = false;
        second = true;
        frame.hover();
        EXPECT_FALSE(one.isVisible());
        EXPECT_TRUE(two.isVisible());
        expectMarkerOverText(2);

        m_Host.pointer = centre(2);
        frame.hover();
        EXPECT_EQ(frame.getHoveredId(), 2);
        EXPECT_EQ(two.isVisible(), !hideWhileHovered);
        // Any other row would do. Row 1 also leaves row 2 unhovered before the lock below takes
        // over.
        m_Host.pointer = centre(1);
        frame.hover();
        EXPECT_TRUE(two.isVisible()) << "back once the pointer leaves the row";

        // The sub-menu's lock keeps row 2 lit and counted as hovered.
        m_Host.openMenus = {PopupMenuId::Language};
        // The pointer is still on row 1, so the id 2 can come only from the lock, and the marker
        // has to hide as it would under the pointer.
        frame.hover();
        EXPECT_EQ(frame.getHoveredId(), 2);
        EXPECT_EQ(two.isVisible(), !hideWhileHovered);
        // Lifted before closing, so that no lock is held while the menu fades out.
        m_Host.openMenus.clear();

        frame.close();
        frameAt(0.4);
        frameAt(1.0);
        ASSERT_TRUE(frame.getState().m_bClosed);
        EXPECT_FALSE(two.isVisible()) << "hidden with the rows";
    }
}

// ---- List rows with a remove cell -------------------------------------------

// "first", then list rows (ids 10 + i), each with a remove cell " x " (ids
// 100 + i) at 2 x its own width (3 characters: 24 px, laid out at 48 px),
// one gap (12 px) right of its row's text.
PopupMenuDescription removableListMenu()
{
    PopupMenuDescription d;
    d.languageGroup = L"fixture";
    d.rows = {{1, L"first"}};
    d.referenceRowId = 1;
    // The rows count up from 10 and their remove cells from 100, so the two ranges stay apart for
    // lists of up to 90 rows.
    d.list.firstId = 10;
    d.list.removeFirstId = 100;
    d.list.removeText = L" x ";
    d.list.removeFactor = 2.0f;
    return d;
}

class PopupMenuRemoveCellsTest : public PopupMenuCellsTest {
protected:
    // Runs after the base constructor, so this description replaces cellMenu() before SetUp builds
    // the frame. The base class is used for its rectOf().
    PopupMenuRemoveCellsTest() { m_Description = removableListMenu(); }
};

TEST_F(PopupMenuRemoveCellsTest, ARemoveCellStandsAtTheRightOfItsRowIsHitApartAndCountsAsLaidOut)
{
    m_Frame.setListTexts({L"  alpha", L"  a longer row"}); // 56 px and 112 px
    openAt({0.3f, 0.3f});
    const tz2::RectFloat panel = m_Frame.getRect();
    // 8 + 112 + 12 + 48 + 8 = 188 px. The mark counts with its doubled width of 48 px, not with
    // the 24 px of its text.
    EXPECT_NEAR(panelWidth(), (16 + 112 + 12 + 48) / kWidth, kEps)
        << "the row, the gap and its mark at their laid-out widths";
    EXPECT_NEAR(panel.bottom - panel.top, (8 + 3 * 1.3f * 16) / kHeight, kEps);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // On the 188 px panel the mark's text spans 132 to 180 px and its cell 126 to 188, so the
        // row's cell runs from 0 to 126. The shorter row gets the same cells, since its own cell
        // fills what the mark leaves.
        const tz2::RectFloat row = rectOf(10 + i), mark = rectOf(100 + i);
        tz2::RectFloat markText;
        ASSERT_TRUE(m_Frame.getRowTextRect(100 + i, markText));
        EXPECT_NEAR(mark.right, panel.right, kEps);
        EXPECT_NEAR(markText.right, panel.right - 8 / kWidth, kEps);
        EXPECT_NEAR(markText.right - markText.left, 48 / kWidth, kEps);
        EXPECT_NEAR(mark.left, markText.left - 6 / kWidth, kEps) << "half the gap";
        EXPECT_NEAR(row.left, panel.left, kEps);
        EXPECT_NEAR(row.right, mark.left, kEps);
        EXPECT_EQ(row.top, mark.top) << "one line";
        m_Host.pointer = centreOf(100 + i);
        m_Frame.hover();
        EXPECT_EQ(m_Frame.getHoveredId(), 100 + i);
        EXPECT_EQ(highlight().getUVPosSize(), mark) << "the mark lit apart from its row";
        m_Host.pointer = centreOf(10 + i);
        m_Frame.hover();
        EXPECT_EQ(m_Frame.getHoveredId(), 10 + i);
    }

    // Refreshed in place with one row fewer: same corner, the new size at
    // once, the surplus row and mark hidden.
    m_Frame.setListTexts({L"  alpha"});
    m_Host.time = 1.0;
    // Called on the open menu, so it refreshes in place. The pointer is still on the second list
    // row, which is about to go, and must not affect the corner.
    m_Frame.show();
    frameAt(1.0);
    const tz2::RectFloat after = m_Frame.getRect();
    EXPECT_EQ(m_Frame.getState().m_fProgress, 1.0f);
    EXPECT_EQ(after.left, panel.left);
    EXPECT_EQ(after.top, panel.top);
    // 16 + 56 + 12 + 48 = 132 px: the remaining row is now the widest line.
    EXPECT_NEAR(panelWidth(), (16 + 56 + 12 + 48) / kWidth, kEps);
    EXPECT_NEAR(after.bottom - after.top, (8 + 2 * 1.3f * 16) / kHeight, kEps);
    tz2::RectFloat gone;
    // The mark goes with its row, though its text object stays in the pool for a longer list.
    EXPECT_FALSE(m_Frame.getRowRect(101, gone));
    EXPECT_EQ(m_Frame.getState().m_RemoveTexts.size(), 2u) << "the pool never shrinks";

    // Half open, the mark is laid out at its width x the progress, the
    // margin and the gap too.
    m_Frame.close();
    // 0.125 s into the closing: 1 - 0.125 / 0.25 = 0.5. The 48 px mark is then 24 px wide, the 8
    // px margin 4 px and the 6 px half gap 3 px.
    frameAt(1.0 + 0.125);
    tz2::RectFloat half;
    ASSERT_TRUE(m_Frame.getRowTextRect(100, half));
    // A tolerance of one pixel across (1e-3 x 1000), wider than kEps, for sizes taken in the
    // middle of a fade.
    EXPECT_NEAR(half.right - half.left, 24 / kWidth, 1e-3f);
    EXPECT_NEAR(half.right, m_Frame.getRect().right - 4 / kWidth, 1e-3f);
    EXPECT_NEAR(rectOf(100).left, half.left - 3 / kWidth, 1e-3f);
}
