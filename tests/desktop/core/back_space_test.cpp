// The back space: the mode switch with its label, the marked pictures and
// notes moved in and out with their groups, and the edge gesture that
// switches while they are dragged (once per visit, refused for other icons,
// harmless with nothing marked) with its hint.
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "support/CarryStart.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using V = tz2::Vector2Float;

class BackSpaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Tarvek.setUp());
        ASSERT_TRUE(m_Tarvek.loadTexts(std::string(HeadlessTarvek::kIconTexts) +
                                       "info\tback\tthe back space\n"
                                       "textcenter\tonlybmps\tOnly pictures and notes\n"));
        m_Tarvek.setClientArea(0, 0, 1000, 500);
        SceneElements& scene = m_Tarvek.scene();
        scene.m_pInfoTr = tz2::makePtr<tz2::Text>();
        scene.m_pInfoTrBack = tz2::makePtr<tz2::Sprite>();
        scene.m_pInfoTrBackShadow = tz2::makePtr<tz2::Sprite>();
        m_Message = tz2::makePtr<tz2::Text>();
        m_Tarvek.overlays().centredMessage().attach(m_Message.get(), nullptr, nullptr);
    }
    void TearDown() override { m_Tarvek.overlays().centredMessage().attach(nullptr, nullptr, nullptr); }

    SpaceState& spaces() { return m_Tarvek.spaces(); }
    InteractionState& input() { return m_Tarvek.input(); }
    bool backMode() { return spaces().m_bBackSpaceMode; }
    tz2::Text& label() { return *m_Tarvek.scene().m_pInfoTr; }

    Icon* iconAt(const wchar_t* path, IconKind kind = IconKind::File)
    {
        Icon* icon = m_Tarvek.makeIcon(path, kind);
        icon->setSize(0.05f);
        icon->setCurrentSize(0.05f);
        icon->jumpToCentre(V(0.5f, 0.5f));
        return icon;
    }
    void mark(const std::vector<Icon*>& icons)
    {
        for (Icon* icon : icons) icon->setMarked(true);
        m_Tarvek.items().m_MarkedIcons = icons;
    }
    // The marked icons carried by the left button, from the first of them
    // (from an icon that is none of them when none is marked), or let go.
    void drag(bool on)
    {
        input().m_bLeftDown = on;
        if (!on) {
            m_Tarvek.mouse().letGoOfMarked();
            return;
        }
        const std::vector<Icon*>& marked = m_Tarvek.items().m_MarkedIcons;
        tz2test::startCarry(m_Tarvek.mouse(), marked.empty() ? *iconAt(L"C:/desktop/held.png") : *marked.front());
    }
    // One frame of the edge with the pointer at that client pixel column
    // (1000 pixels wide: the margin is 2, the band 10).
    void frameAt(int x)
    {
        m_Tarvek.setPosition(x, 250);
        m_Tarvek.camera().updateBackSpaceEdge();
    }

    tz2test::ComScope m_Com;
    HeadlessTarvek m_Tarvek; // renderer 1000 x 500
    tz2::PtrOf<tz2::Text> m_Message;
};

TEST_F(BackSpaceTest, TheRightEdgeSwitchesOncePerVisitAndAgainAfterLeavingTheBand)
{
    Icon* picture = iconAt(L"C:/desktop/a.png");
    mark({picture});
    drag(true);
    struct Step {
        int x;
        bool backMode;
    } steps[] = {
        {995, false},                            // a drag that begins in the band waits
        {999, false},                            // ... also at the edge
        {500, false},                            // left of the band: ready
        {999, true},                             // at the edge: switched, the picture along
        {999, true},  {998, true},  {993, true}, // staying at or near it: no switch back
        {500, true},                             // away: ready again
        {999, false},                            // the right edge switches back
        {500, false}, {999, true},  {500, true}, // and again
        {1, false},                              // in back-space mode the left edge too
        {1, false},   {500, false},
    };
    for (const Step& step : steps) {
        frameAt(step.x);
        EXPECT_EQ(backMode(), step.backMode) << "at " << step.x;
        EXPECT_EQ(picture->isInBackSpace(), step.backMode) << "the held picture comes along, at " << step.x;
    }
    EXPECT_TRUE(spaces().m_bEdgeDisarmed) << "the left edge's switch latches the screen-space edge";
    EXPECT_TRUE(m_Tarvek.layout().state().m_bLayoutChanged);
}

TEST_F(BackSpaceTest, TheHintFadesInTowardsTheRightEdgeAndShowsInBackSpaceMode)
{
    mark({iconAt(L"C:/desktop/a.png")});
    drag(true);
    frameAt(500);
    EXPECT_FALSE(spaces().m_bBackHintShown);
    frameAt(994); // most of the band passed
    const float passed = 1.0f - ((1.0f - m_Tarvek.getNormalizedX()) - 0.002f) / 0.01f;
    ASSERT_GT(passed, 0.5f);
    ASSERT_LT(passed, 0.8f);
    EXPECT_TRUE(spaces().m_bBackHintShown);
    EXPECT_NEAR(spaces().m_fBackHintAlpha, passed, 1e-4f);
    EXPECT_EQ(label().getText(), L"the back space");
    EXPECT_EQ(label().getColor().a, int(passed * 255.0f));
    EXPECT_EQ(m_Tarvek.scene().m_pInfoTrBack->getColor().a, int(passed * 239.0f));
    EXPECT_FLOAT_EQ(label().getUVPosSize().right, 1.0f) << "at the monitor's right edge";
    EXPECT_FLOAT_EQ(label().getUVPosSize().top, 0.0f);
    frameAt(500);
    EXPECT_FALSE(spaces().m_bBackHintShown);
    EXPECT_EQ(label().getColor().a, 0);

    frameAt(999);
    ASSERT_TRUE(backMode());
    EXPECT_EQ(label().getColor().a, 255);
    drag(false);
    frameAt(500);
    EXPECT_TRUE(spaces().m_bBackHintShown) << "back-space mode without a drag: shown in full";
    EXPECT_EQ(label().getText(), L"the back space") << "in place of the mode's label";
    EXPECT_FLOAT_EQ(spaces().m_fBackHintAlpha, 1.0f);
}

TEST_F(BackSpaceTest, ADragOfOtherIconsShowsOnlyPicturesAtTheBandAndNeverSwitches)
{
    Icon* picture = iconAt(L"C:/desktop/a.png");
    Icon* file = iconAt(L"C:/desktop/b.txt");
    mark({picture, file});
    drag(true);
    frameAt(500);
    frameAt(985); // outside the band
    EXPECT_EQ(m_Message->getText(), L"");
    frameAt(989); // entering it
    EXPECT_EQ(m_Message->getText(), L"Only pictures and notes");
    EXPECT_TRUE(spaces().m_bBackEdgeBlocked);
    for (int x : {999, 995, 999}) {
        frameAt(x);
        EXPECT_FALSE(backMode()) << "blocked until the pointer left the band, at " << x;
    }
    frameAt(500);
    EXPECT_FALSE(spaces().m_bBackEdgeBlocked);
    frameAt(999); // straight to the edge: refused there too
    EXPECT_FALSE(backMode());
    EXPECT_TRUE(spaces().m_bBackEdgeBlocked);
    EXPECT_FALSE(picture->isInBackSpace());
    EXPECT_FALSE(file->isInBackSpace());
}

TEST_F(BackSpaceTest, AnEmptyDragAtTheEdgeSwitchesWithoutMovingAnything)
{
    // The drag outlived its icons (their files vanished).
    Icon* picture = iconAt(L"C:/desktop/a.png");
    drag(true);
    frameAt(500);
    frameAt(999);
    EXPECT_TRUE(backMode());
    EXPECT_FALSE(picture->isInBackSpace());
    m_Tarvek.camera().setMarkedInBackSpace(true);
    EXPECT_FALSE(m_Tarvek.layout().state().m_bLayoutChanged) << "nothing marked: nothing changed";
}

TEST_F(BackSpaceTest, TheModeCarriesTheLabelAndLeavingItWithoutADragUnmarksBackSpaceIcons)
{
    Icon* picture = iconAt(L"C:/desktop/a.png");
    Icon* file = iconAt(L"C:/desktop/b.txt");
    Icon* note = iconAt(L"", IconKind::Text);
    picture->setBackSpace(true);
    note->setBackSpace(true);
    mark({note, file, picture});

    m_Tarvek.camera().setBackSpaceMode(true);
    EXPECT_TRUE(backMode());
    EXPECT_EQ(label().getText(), L"Back Space");
    EXPECT_EQ(label().getColor().a, 255);
    EXPECT_EQ(m_Tarvek.scene().m_pInfoTrBack->getColor().a, 239);
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons.size(), 3u) << "entering keeps the marking";

    spaces().m_bBackSpaceDrag = true;
    m_Tarvek.camera().setBackSpaceMode(false);
    EXPECT_FALSE(backMode());
    EXPECT_FALSE(spaces().m_bBackSpaceDrag);
    EXPECT_EQ(label().getText(), L"");
    EXPECT_EQ(label().getColor().a, 0);
    EXPECT_FALSE(picture->isMarked());
    EXPECT_FALSE(note->isMarked());
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, (std::vector<Icon*>{file}));

    // While the camera moves the mode stays.
    m_Tarvek.views().m_CameraMove.moving = true;
    m_Tarvek.camera().setBackSpaceMode(true);
    EXPECT_FALSE(backMode());
}

TEST_F(BackSpaceTest, MarkedPicturesAndNotesMoveWithTheirGroupsOutOfTheScreenSpaceFirst)
{
    Icon* picture = iconAt(L"C:/desktop/a.png");
    Icon* note = iconAt(L"", IconKind::Text);
    Icon* file = iconAt(L"C:/desktop/b.txt");
    Group* group = m_Tarvek.makeGroup();
    m_Tarvek.items().m_Groups.push_back(tz2::PtrOf<Group>(group));
    picture->setGroup(group);
    group->setMembers({picture});
    for (Icon* icon : {picture, note, file}) icon->setScreenSpace(true);
    group->setScreenSpaceFlag(true);
    mark({picture, note, file});

    m_Tarvek.camera().setMarkedInBackSpace(true);
    for (Icon* icon : {picture, note, file}) EXPECT_FALSE(icon->isInScreenSpace());
    EXPECT_FALSE(group->isInScreenSpace());
    EXPECT_TRUE(picture->isInBackSpace());
    EXPECT_TRUE(note->isInBackSpace());
    EXPECT_FALSE(file->isInBackSpace()) << "neither a picture nor a note";
    EXPECT_TRUE(group->isInBackSpace());
    EXPECT_TRUE(m_Tarvek.layout().state().m_bLayoutChanged);

    m_Tarvek.camera().setMarkedInBackSpace(false);
    EXPECT_FALSE(picture->isInBackSpace());
    EXPECT_FALSE(note->isInBackSpace());
    EXPECT_FALSE(group->isInBackSpace());
}

} // namespace
