// The icon's per-frame update and drawing on a Tarvek without the desktop:
// the distance fade, the alphas of the spaces, hints, depth and size, the
// state colours (marked over hovered), the brush tool with and without
// Shift, the frame's sort order, and the order in which the sprites and a
// back-space picture's handles reach the renderer.
#include "desktop/interaction/input/gestures/BrushSelectGesture.h"
#include "desktop/items/Icon.h"

#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/Sprite.h"
#include "support/HeadlessTarvek.h"
#include "support/RecordingRenderer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace tz2test;

// Returns the base's iconFrame() by reference, so a test can write depth range, pointer or menu
// state straight into the value that the icons read.
class UpdateTarvek : public HeadlessTarvek {
public:
    IconFrameState& frame() { return iconFrame(); }
};

// Each test gets its own UpdateTarvek, so spaces, hover state and icons set in one test do not
// reach the next.
class IconUpdateTest : public ::testing::Test {
protected:
    // A fatal failure here keeps googletest from running the test body, so no test works on a
    // Tarvek that was not set up.
    void SetUp() override { ASSERT_TRUE(m_Tarvek.setUp()); }

    // An icon of `size` with its top-left corner at `at`, not gliding.
    Icon* icon(const std::wstring& name, float size = 0.05f, tz2::Vector2Float at = {0.4f, 0.4f})
    {
        // Both the size and the current size are set, as the icon would otherwise still have a way
        // to go to its size. The fade widths of 0.01 and 0.5 lie on either side of the default
        // 0.05, so an untouched icon is at full alpha.
        Icon* made = m_Tarvek.makeIcon(L"C:/nowhere/" + name, IconKind::File);
        made->setSize(size);
        made->setCurrentSize(size);
        made->jumpToPosition(at);
        made->setFadeInWidth(0.01f);
        made->setFadeOutWidth(0.5f);
        return made;
    }

    // Widened to unsigned so that a failed comparison prints a number and not a character.
    unsigned alphaOf(const Icon* of) const { return of->getPictureSprite()->getColor().a; }

    // The update as the frame runs it: the frame's value taken from the
    // input and hover state, the icon's answer taken back into the hover state.
    void update(Icon* of)
    {
        // Tests that set frame() by hand call Icon::update() directly instead of this helper, so
        // that prepareIconFrame() does not run between their setting and the update.
        m_Tarvek.frameLoop().prepareIconFrame();
        m_Tarvek.frameLoop().updateIcon(*of);
    }

    UpdateTarvek m_Tarvek;
};

TEST(FadeAlphaByDistance, FullUpToTwoThenAQuarterPerWidthAndNothingBeyondSix)
{
    // Past 2 the alpha drops by 63.75 per unit: 3 gives 255 - 63.75 = 191.25 and 4 gives 127.5.
    // The rows at 6.0001 and 7 check that it stays at zero there instead of turning negative,
    // which would go wrong once converted to an unsigned alpha.
    const struct {
        float x;
        float alpha;
    } rows[] = {{0.0f, 255.0f}, {2.0f, 255.0f},  {3.0f, 191.25f}, {4.0f, 127.5f},
                {6.0f, 0.0f},   {6.0001f, 0.0f}, {7.0f, 0.0f}};
    for (const auto& row : rows) EXPECT_FLOAT_EQ(fadeAlphaByDistance(row.x), row.alpha) << row.x;
}

TEST_F(IconUpdateTest, AlphasOfTheSpacesHintsDepthAndSize)
{
    Icon* plain = icon(L"plain.txt");
    // The fade rows are written relative to this width. A fade-out width of width - 0.055 makes
    // the icon 0.055 too wide, half of a span of 0.11, hence 127; width - 0.11 uses up the span
    // and gives 0. A fade-in width of width / 0.65 makes the icon 0.65 of that width, again 127,
    // and 0.2 of it gives 0.
    const float width = 0.05f; // the desktop view's zoom is 1
    struct Row {
        const char* name;
        // Runs after the defaults are restored, so a row names just what differs from them.
        std::function<void()> set;
        // 60 is the alpha of an icon whose space is not the active one. A hint at 0.5 stands
        // halfway between 255 and 60, which is 157.5. In the last row the 60 wins over the 0 that
        // the distance alone would give.
        unsigned alpha;
        // Selectable and shown do not simply follow the alpha. An icon dimmed to 60 is shown but
        // not selectable, one too near loses both at alpha 0, and one too far keeps both at alpha
        // 0.
        bool selectable;
        bool shown;
    };
    // These must be references: the lambdas in the rows capture them, and the resets in the loop
    // have to write through to the state that the icon reads.
    SpaceState& spaces = m_Tarvek.spaces();
    IconFrameState& frame = m_Tarvek.frame();
    const Row rows[] = {
        {"nothing special", [] {}, 255, true, true},
        {"screen space active", [&] { spaces.m_bScreenSpaceMode = true; }, 60, false, true},
        {"front hint at 0.5", [&] { spaces.m_bEdgeShown = true, spaces.m_fEdgeFactor = 0.5f; }, 157, false, true},
        {"back hint at 0.5", [&] { spaces.m_bBackHintShown = true, spaces.m_fBackHintAlpha = 0.5f; }, 157, false, true},
        {"back space active", [&] { spaces.m_bBackSpaceMode = true; }, 60, false, true},
        {"back-space pictures dragged", [&] { spaces.m_bBackSpaceDrag = true; }, 60, false, true},
        {"away from the focal depth, narrow range",
         [&] { frame.depthRangeFactor = 0.5f, frame.depthRange = 0.1f, m_Tarvek.views().m_fFocalDepth = 0.2f; }, 60,
         false, true},
        {"away from the focal depth, normal range",
         [&] { frame.depthRange = 0.1f, m_Tarvek.views().m_fFocalDepth = 0.2f; }, 255, true, true},
        {"too near by half the span", [&] { plain->setFadeOutWidth(width - 0.055f); }, 127, true, true},
        {"too near by the span", [&] { plain->setFadeOutWidth(width - 0.11f); }, 0, false, false},
        {"too far by half the fade", [&] { plain->setFadeInWidth(width / 0.65f); }, 127, true, true},
        {"too far beyond the fade", [&] { plain->setFadeInWidth(width / 0.2f); }, 0, true, true},
        {"too far, back space active", [&] { plain->setFadeInWidth(width / 0.2f), spaces.m_bBackSpaceMode = true; }, 60,
         false, true},
    };
    for (const Row& row : rows) {
        // Assigning fresh values clears whatever the previous row switched on; without it the rows
        // would add up and depend on their order.
        spaces = SpaceState();
        frame = IconFrameState();
        // The two depth rows move this to 0.2 with a range of 0.1. The icon is dimmed just in the
        // row that also sets the range factor to 0.5.
        m_Tarvek.views().m_fFocalDepth = 0.05f;
        // The fade widths live in the icon and not in the two states reset above, so they need
        // their own reset.
        plain->setFadeInWidth(0.01f);
        plain->setFadeOutWidth(0.5f);
        row.set();
        plain->update();
        // The tolerance of 1 takes in the halves, such as 157.5 and 127.5, whichever way they
        // become whole numbers.
        EXPECT_NEAR(alphaOf(plain), row.alpha, 1.0) << row.name;
        EXPECT_EQ(plain->getLabelSprite()->getColor().a, alphaOf(plain)) << row.name << ": the label fades alike";
        EXPECT_EQ(plain->isSelectable(), row.selectable) << row.name;
        EXPECT_EQ(plain->isShown(), row.shown) << row.name;
    }
}

TEST_F(IconUpdateTest, MarkersFadeByThePointersDistanceAndVanishOutsideTheirSpace)
{
    Icon* member = icon(L"member.txt");
    std::vector<Icon*> members{member};
    Group* group = m_Tarvek.makeGroup();
    group->create(members, GroupShape::Rectangle, false);
    Icon* corner = group->getCornerTopLeft();
    m_Tarvek.pointer = tz2::Vector2Float(0.0f, 0.0f);
    // The group is updated before its marker, because the marker's alpha comes from the pointer
    // distance that the group holds.
    group->update();
    corner->update();
    // The expected value is computed from the group's own distance and cut to a whole number by
    // the cast, so the test holds whatever distance the layout gives.
    EXPECT_EQ(alphaOf(corner), unsigned(fadeAlphaByDistance(group->getPointerDistance())));

    // The middle of the marker itself serves as a point inside the group, where the fade is at its
    // full 255.
    const tz2::RectFloat& own = corner->getScreenRect();
    m_Tarvek.pointer = tz2::Vector2Float((own.left + own.right) / 2.0f, (own.top + own.bottom) / 2.0f);
    group->update();
    corner->update();
    EXPECT_EQ(alphaOf(corner), 255u) << "the pointer inside the group";
    // The group is not updated again, so the distance still stands for full alpha and the drop to
    // 0 can come from this flag alone.
    m_Tarvek.frame().menuOrModeActive = true;
    corner->update();
    EXPECT_EQ(alphaOf(corner), 0u) << "hidden while a menu or mode is active";
    // Taken back first, so that the next 0 is due to the screen space and not to the menu.
    m_Tarvek.frame().menuOrModeActive = false;
    m_Tarvek.spaces().m_bScreenSpaceMode = true;
    corner->update();
    EXPECT_EQ(alphaOf(corner), 0u) << "a desktop group's markers vanish while the screen space is shown";
    // The member in the same group is merely dimmed to 60 where its marker disappears.
    member->update();
    EXPECT_EQ(alphaOf(member), 60u);
}

TEST_F(IconUpdateTest, MarkedColoursBeatHoverAndTheMiddleButtonKeepsTheNormalOnes)
{
    Icon* plain = icon(L"plain.txt");
    const auto colour = [&] { return plain->getPictureSprite()->getColor(); };
    // Cuts off the alpha byte, since the alpha is set by the fades and not by the state colours
    // compared here.
    const auto rgb = [](tz2::ColorRGBAUChar c) { return c.toARGB() & 0xffffffu; };
    // Three different colours, so that a match tells which state was chosen.
    plain->setColor(tz2::ColorRGBAUChar(10, 20, 30, 255));
    plain->setOverColor(tz2::ColorRGBAUChar(40, 50, 60, 255));
    plain->setMarkedColor(tz2::ColorRGBAUChar(70, 80, 90, 255));
    update(plain);
    EXPECT_EQ(rgb(colour()), rgb(plain->getColor()));
    EXPECT_FALSE(plain->isHovered());

    m_Tarvek.hover().m_pHoveredIcon = plain;
    update(plain);
    EXPECT_EQ(rgb(colour()), rgb(plain->getOverColor()));
    EXPECT_TRUE(plain->isHovered());
    // This flag is the icon's answer, written back into the hover state by updateIcon().
    EXPECT_TRUE(m_Tarvek.hover().m_bIconHovered);
    EXPECT_EQ(rgb(plain->getLabelSprite()->getColor()), rgb(plain->getTextOverColor()));

    // The icon stays the hovered one in the hover state, so both conditions hold at once and the
    // colour shows which has priority. isHovered() stays true even though the hover colour is not
    // used.
    plain->setMarked(true);
    update(plain);
    EXPECT_EQ(rgb(colour()), rgb(plain->getMarkedColor())) << "marked beats hover";
    EXPECT_TRUE(plain->isHovered());

    plain->setMarked(false);
    // The hover state still points at this icon; the middle button alone makes it count as not
    // hovered.
    m_Tarvek.input().m_bMiddleDown = true;
    update(plain);
    EXPECT_EQ(rgb(colour()), rgb(plain->getColor()));
    EXPECT_FALSE(plain->isHovered());
}

TEST_F(IconUpdateTest, TheBrushLightsIconsUnderItAndMarksOrWithShiftUnmarksThem)
{
    Icon* under = icon(L"under.txt", 0.05f, {0.4f, 0.4f});
    Icon* away = icon(L"away.txt", 0.05f, {0.8f, 0.1f});
    InteractionState& input = m_Tarvek.input();
    SelectionTools& tools = m_Tarvek.mouse().selectionTools();
    tools.choose(SelectionToolBrush);
    // Checked because the later scaling by 0.1 relies on it: 100 becomes 10 pixels.
    ASSERT_EQ(tools.brushRadius(), 100.0f);
    tools.placeBrush(under->getCentre());
    // No gesture runs yet, so this pass may light the icon under the brush but must not mark it.
    for (Icon* each : {under, away}) update(each);
    EXPECT_TRUE(under->isHovered()) << "lit before any drag";
    EXPECT_FALSE(away->isHovered());
    EXPECT_FALSE(under->isMarked());

    MouseRouter& mouse = m_Tarvek.mouse();
    // From here on the same update() also marks, because a brush drag is running.
    mouse.gestures().start(std::make_unique<BrushSelectGesture>(mouse.gestureContext()));
    for (Icon* each : {under, away}) update(each);
    EXPECT_TRUE(under->isMarked());
    EXPECT_FALSE(away->isMarked());
    input.m_bShiftHeld = true;
    update(under);
    EXPECT_FALSE(under->isMarked()) << "Shift unmarks";

    // The brush keeps its place on the icon's centre but no longer reaches the corners, and an
    // icon has to lie within it with its corners to be marked.
    tools.scaleBrush(0.1f); // to 10 pixels
    // Shift must be released for this check; with it held, the icon would stay unmarked in any
    // case and the result would prove nothing.
    input.m_bShiftHeld = false;
    update(under);
    EXPECT_FALSE(under->isMarked()) << "a corner outside the brush";
}

TEST_F(IconUpdateTest, TheFramesSortPutsTheScreenSpaceFirstThenTheLargerAndKeepsEqualsInOrder)
{
    // The icons are made in an order that differs from the sorted one, with the two equal ones
    // apart, so a sort that does nothing fails.
    Icon* small = icon(L"small.txt", 0.02f);
    Icon* equalFirst = icon(L"equal1.txt", 0.04f);
    Icon* large = icon(L"large.txt", 0.08f);
    Icon* equalSecond = icon(L"equal2.txt", 0.04f);
    // The smallest proper size of the six, so its first place can come from the screen space
    // alone.
    Icon* front = icon(L"front.txt", 0.01f);
    front->setScreenSpace(true);
    // A size that is not a number compares false with everything, which could break the ordering a
    // sort relies on; it has to end up last.
    Icon* broken = icon(L"broken.txt", std::numeric_limits<float>::quiet_NaN());
    for (Icon* each : {small, equalFirst, large, equalSecond, front, broken}) each->updateLayout();
    m_Tarvek.frameLoop().sortIconsForFrame();
    std::vector<Icon*> order;
    for (const tz2::PtrOf<Icon>& each : m_Tarvek.items().m_Icons) order.push_back(each.get());
    EXPECT_EQ(order, (std::vector<Icon*>{front, large, equalFirst, equalSecond, small, broken}));
    // A sort needs a comparison that is false for an element against itself, and this must hold
    // for the NaN size too.
    EXPECT_FALSE(compareIconsForFrame(*broken, *broken));
}

// Icons of one depth (one size on the screen, as a listing makes them) are
// drawn in one order in every frame, with the icon the pick takes on top:
// the blocks' sort of equal keys keeps the order the icon list has. Forty
// icons, so that the sort is not left to a small insertion sort.
TEST_F(IconUpdateTest, OverlappingIconsOfOneDepthKeepOneDrawingOrderWithThePickedOneOnTop)
{
    std::vector<Icon*> icons;
    // Steps of 0.025 keep these icons of width 0.02 clear of each other and away from the pair
    // below, so they just fill the list.
    for (int i = 0; i < 38; ++i)
        icons.push_back(icon(L"row" + std::to_wstring(i) + L".txt", 0.02f, {0.025f * float(i), 0.1f}));
    Icon* under = icon(L"under.txt", 0.02f, {0.40f, 0.40f});
    Icon* over = icon(L"over.txt", 0.02f, {0.41f, 0.41f});
    tz2::RenderBlock& block = *m_Tarvek.scene().m_pDesktopBlock;
    RecordingRenderer& renderer = *m_Tarvek.recording();
    // A label is its page and its place in it, as the renderer's log shows
    // them.
    const auto labelOf = [](const Icon* icon) {
        // The position within the label page tells two labels apart even when they share one
        // texture.
        const tz2::RectInt& place = icon->getLabelRect();
        return RecordingRenderer::label(icon->getLabelTexture()) + " " + std::to_string(place.left) + " " +
               std::to_string(place.top) + " " + std::to_string(place.right) + " " + std::to_string(place.bottom);
    };
    const std::string underLabel = labelOf(under);
    const std::string overLabel = labelOf(over);
    // With equal strings the log could not show which of the two was drawn first.
    ASSERT_NE(underLabel, overLabel);
    m_Tarvek.hover().m_FramePointer = tz2::Vector2Float(0.415f, 0.415f); // where both stand

    std::vector<std::string> firstOrder;
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        // The sort comes before the hover pass, as the pick is compared with the drawing order
        // that this sort leaves behind.
        m_Tarvek.frameLoop().sortForFrame();
        m_Tarvek.frameLoop().updateIconsAndHover();
        // Drops what was logged before drawing, so that the lines read below belong to this
        // frame's render() calls.
        renderer.takeLog();
        for (tz2::Renderable* drawn : block.getRenderables()) drawn->render();
        // The two labels in the order they were drawn.
        std::vector<std::string> order;
        // The match has to start at the beginning of the line, and the space after the label keeps
        // a last number of 12 from matching 123.
        for (const std::string& line : renderer.takeLog())
            for (const std::string* label : {&underLabel, &overLabel})
                if (line.find("drawSpriteTinted " + *label + " ") == 0) order.push_back(*label);
        ASSERT_EQ(order.size(), 2u);
        // The first frame sets the order that the other 29 must repeat.
        if (frame == 0) firstOrder = order;
        EXPECT_EQ(order, firstOrder);
        const Icon* hovered = m_Tarvek.hover().m_pHoveredIcon;
        // Stops the test on a null or unexpected icon before labelOf() dereferences it. What is
        // drawn last lies on top, hence back() in the comparison that follows.
        ASSERT_TRUE(hovered == under || hovered == over);
        EXPECT_EQ(labelOf(hovered), order.back()) << "the picked one on top";
    }
}

// The names of the textures drawn, in order, with the theme folder cut off.
std::vector<std::string> drawnPictures(RecordingRenderer& renderer)
{
    // Taking the log also uses it up, so a caller gets the draws since the log was last taken.
    std::vector<std::string> drawn;
    for (const std::string& line : renderer.takeLog()) {
        if (line.compare(0, 17, "drawSpriteTinted ") != 0) continue;
        // 17 is the length of the prefix with its space. From "drawSpriteTinted a/b/cornertr.png 1
        // 2" this takes "a/b/cornertr.png", and the next line leaves "cornertr.png". A name
        // without a slash stays whole, because npos + 1 wraps to 0.
        std::string name = line.substr(17, line.find(' ', 17) - 17);
        drawn.push_back(name.substr(name.find_last_of('/') + 1));
    }
    return drawn;
}

TEST_F(IconUpdateTest, SpritesAndHandlesReachTheRendererInTheirOrder)
{
    RecordingRenderer& renderer = *m_Tarvek.recording();
    Icon* plain = icon(L"plain.txt", 0.1f, {0.2f, 0.2f});
    // Gives the icon the badge that is counted as its third sprite.
    plain->addKeyShortcut('K', true);
    plain->update();
    renderer.takeLog();
    plain->render();
    const std::vector<std::string> drawn = drawnPictures(renderer);
    EXPECT_EQ(drawn.size(), 3u) << "picture, label, badge";

    Icon* picture = icon(L"photo.jpg", 0.2f, {0.3f, 0.3f});
    picture->setBackSpace(true);
    // Flat, so that the pointer at its centre is near enough to all four
    // handles for them to show.
    picture->setScaleY(0.1f);
    picture->jumpToPosition(tz2::Vector2Float(0.3f, 0.3f));
    m_Tarvek.spaces().m_bBackSpaceMode = true;
    picture->update();
    const tz2::RectFloat& box = picture->getScreenRect();
    // Set after update(), directly in the frame's value, since render() is what places and fades
    // the handles by this pointer.
    m_Tarvek.frame().pointer = tz2::Vector2Float((box.left + box.right) / 2.0f, (box.top + box.bottom) / 2.0f);
    renderer.takeLog();
    picture->render();
    const std::vector<std::string> handles = drawnPictures(renderer);
    // Fatal on purpose: the range begin() + 4 below would run past the end of a shorter list.
    ASSERT_EQ(handles.size(), 5u) << "four handles and the picture, no label";
    EXPECT_EQ(std::vector<std::string>(handles.begin(), handles.begin() + 4),
              (std::vector<std::string>{"cornertr.png", "cornerbl.png", "cornertl.png", "cornerbr.png"}));
    const tz2::RectFloat& topLeft = picture->getCornerHandleTopLeft()->getUVPosSize();
    // The handle's radius is 0.07 of the picture's width, so a box 0.2 wide gives r = 0.014. The
    // handle's centre lies r to the left of the box and it is 2r wide, so its right edge meets the
    // box's left edge.
    const float r = (box.right - box.left) * 0.07f;
    EXPECT_NEAR((topLeft.left + topLeft.right) / 2.0f, box.left - r, 1e-5f);
    EXPECT_NEAR(topLeft.right - topLeft.left, 2.0f * r, 1e-5f);

    // The pointer on a handle lights it and the picture.
    m_Tarvek.hover().m_pHoveredHandleIcons[3] = picture;
    // No update() runs between this and render(), so the lit colours have to come from these two
    // calls.
    m_Tarvek.frameLoop().noteHoveredHandles();
    m_Tarvek.frame().pointer = tz2::Vector2Float(box.right + r, box.bottom + r * 2.0f);
    picture->render();
    const tz2::ColorRGBAUChar over = m_Tarvek.colors().m_ColorGroupOver;
    EXPECT_EQ(picture->getCornerHandleBottomRight()->getColor().toARGB() & 0xffffffu, over.toARGB() & 0xffffffu);
    // The pointer was moved close to this handle, so its distance fade is at full alpha.
    EXPECT_EQ(picture->getCornerHandleBottomRight()->getColor().a, 255u);
    EXPECT_EQ(picture->getPictureSprite()->getColor().toARGB() & 0xffffffu,
              picture->getOverColor().toARGB() & 0xffffffu);
}

} // namespace
