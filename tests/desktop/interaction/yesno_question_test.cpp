// The yes/no question on a recording host: answers by stroke and by click,
// one answer per question (also against Enter in the closing), a second
// question ignored, unbound actions not asked, the frames it asks for, its
// colours and missing sprites; then the actions the application binds.
#include "desktop/interaction/YesNoQuestion.h"

#include "desktop/interaction/GestureTestHost.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "support/TarvekFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using gesturetest::fakeTicks;
using gesturetest::halfWidthOf;
using tz2::ColorRGBAUChar;

class YesNoQuestionTest : public gesturetest::GestureTest {
protected:
    void SetUp() override
    {
        GestureTest::SetUp();
        m_Question = std::make_unique<YesNoQuestion>(m_Host, &fakeTicks, 1000.0);
        m_Question->bind(
            YesNoUngroupMarked, [this] { ++m_iYes; }, [this] { ++m_iNo; });
        m_Question->bind(
            YesNoDeleteMarked, [this] { ++m_iOtherYes; }, nullptr);
        EXPECT_TRUE(m_Question->attach(m_Sprites.lookup()));
    }

    // Asked at the centre, its opening over.
    YesNoQuestion& asked()
    {
        m_Host.moveBy(0, 0);
        m_Question->show(L"Ungroup?", YesNoUngroupMarked);
        advance(130);
        m_Question->update();
        return *m_Question;
    }

    std::unique_ptr<YesNoQuestion> m_Question;
    int m_iYes = 0;
    int m_iNo = 0;
    int m_iOtherYes = 0;
};

// A stroke from the centre: no as soon as it leaves the inner radius away
// from the check mark (280 to 350 degrees), yes when it leaves the outer
// radius towards it.
TEST_F(YesNoQuestionTest, AStrokeAnswersByItsAngleAndDistance)
{
    struct Row {
        const char* name;
        int dx, dy;
        int yes, no;
    };
    const Row rows[] = {
        {"270 on the inner radius", 0, -10, 0, 0},
        {"270 past the inner radius", 0, -11, 0, 1},
        {"279.8 past the inner radius", 5, -29, 0, 1},
        {"281.7 inside the outer radius", 6, -29, 0, 0},
        {"348.7 inside the outer radius", 30, -6, 0, 0},
        {"350.5 past the inner radius", 30, -5, 0, 1},
        {"300 on the way out", 25, -43, 0, 0}, // 49.7 pixels
        {"300 past the outer radius", 26, -45, 1, 0},
        {"(40, -40) pixels", 40, -40, 1, 0},
        {"down", 0, 60, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_iYes = m_iNo = 0;
        YesNoQuestion& question = asked();
        m_Host.moveBy(row.dx, row.dy);
        question.update();
        EXPECT_EQ(m_iYes, row.yes);
        EXPECT_EQ(m_iNo, row.no);
        EXPECT_EQ(question.isClosing(), row.yes + row.no > 0);
        question.hide();
    }
}

// A click's stroke runs from the left press pixel to the release.
TEST_F(YesNoQuestionTest, AClickAnswersYesOnlyForAStrokeLongerThanFifteenPixelsTowardsTheCheckMark)
{
    struct Row {
        const char* name;
        int dx, dy;
        int yes, no;
    };
    const Row rows[] = {
        {"no move", 0, 0, 0, 1},
        {"15 pixels at 306.9", 9, -12, 0, 1},
        {"15.8 pixels at 304.7", 9, -13, 1, 0},
        {"15.8 pixels at 235.3", -9, -13, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_iYes = m_iNo = 0;
        YesNoQuestion& question = asked();
        m_Host.pressPixel = tz2::Vector2Int(100, 600);
        m_Host.moveTo(100 + row.dx, 600 + row.dy);
        question.pick();
        EXPECT_EQ(m_iYes, row.yes);
        EXPECT_EQ(m_iNo, row.no);
        EXPECT_TRUE(question.isClosing());
        question.hide();
    }
}

// Enter answers yes during the closing of a question answered no: with one
// answer per question, nothing runs.
TEST_F(YesNoQuestionTest, AfterAnAnswerOrACloseNothingAnswersTheQuestionAgain)
{
    YesNoQuestion& question = asked();
    m_Host.moveBy(0, -20);
    question.update();
    EXPECT_EQ(m_iNo, 1);
    question.answer(true); // Enter
    m_Host.pressPixel = tz2::Vector2Int(gesturetest::kCentreX, gesturetest::kCentreY);
    m_Host.moveBy(30, -50);
    question.pick();
    question.update(); // a yes stroke of the closing
    m_Host.moveBy(0, 40);
    question.update();
    EXPECT_TRUE(question.isShown()) << "still closing";
    EXPECT_EQ(m_iYes, 0);
    EXPECT_EQ(m_iNo, 1);
    advance(130);
    question.update();
    EXPECT_FALSE(question.isShown());
    question.answer(true);
    EXPECT_EQ(m_iYes, 0);

    // Yes by a stroke, then on through the closing and Enter: once.
    YesNoQuestion& again = asked();
    m_Host.moveBy(40, -40);
    again.update();
    m_Host.moveBy(60, -60);
    again.update();
    again.answer(true);
    advance(65);
    again.update();
    EXPECT_EQ(m_iYes, 1);
    advance(65);
    again.update();
    EXPECT_FALSE(again.isShown());

    // Enter answers and closes; a second Enter runs nothing.
    YesNoQuestion& entered = asked();
    entered.answer(true);
    entered.close();
    entered.answer(true);
    EXPECT_EQ(m_iYes, 2);
    advance(130);
    entered.update();

    // Escape closes without an answer; Enter in the closing runs nothing.
    YesNoQuestion& escaped = asked();
    escaped.close();
    escaped.answer(true);
    EXPECT_EQ(m_iYes, 2);
    EXPECT_EQ(m_iNo, 1);
    EXPECT_TRUE(m_Host.closedByPress);
}

TEST_F(YesNoQuestionTest, ASecondQuestionIsIgnoredAndAnUnboundActionIsNotAsked)
{
    YesNoQuestion& question = asked();
    m_Host.moveBy(20, 0);
    question.show(L"Delete?", YesNoDeleteMarked);
    EXPECT_EQ(question.getText(), L"Ungroup?");
    EXPECT_EQ(question.getAction(), YesNoUngroupMarked);
    question.answer(true);
    EXPECT_EQ(m_iYes, 1);
    EXPECT_EQ(m_iOtherYes, 0);
    question.hide();

    for (const int action : {int(YesNoDefaultColors), int(YesNoOpenMarked), 6, -1}) {
        m_Host.logLines.clear();
        m_Host.keepRunningCalls = 0;
        question.show(L"Reset?", action);
        EXPECT_FALSE(question.isShown()) << action;
        EXPECT_EQ(m_Host.keepRunningCalls, 0);
        ASSERT_EQ(m_Host.logLines.size(), 1u);
        EXPECT_NE(m_Host.logLines[0].find("action " + std::to_string(action)), std::string::npos) << m_Host.logLines[0];
    }
    EXPECT_FALSE(m_Sprites[L"yesno"].isVisible());
}

// Full size is (10 + 50) pixels either side of the centre; the question asks
// for frames while it opens and closes, none at rest.
TEST_F(YesNoQuestionTest, ItOpensAndClosesInItsTimeAndAsksForFramesOnlyWhileItDoes)
{
    m_Host.pressPixel = tz2::Vector2Int(0, 0);
    m_Question->show(L"Ungroup?", YesNoUngroupMarked);
    EXPECT_EQ(m_Host.keepRunningCalls, 1);
    EXPECT_EQ(m_Host.pressPixel, tz2::Vector2Int(gesturetest::kCentreX, gesturetest::kCentreY));
    EXPECT_TRUE(m_Sprites[L"yesnocheck"].isVisible());
    advance(65);
    int before = m_Host.animatingCalls;
    m_Question->update();
    EXPECT_NEAR(halfWidthOf(m_Sprites[L"yesno"]), 30.0f, 1e-3f);
    EXPECT_EQ(m_Host.animatingCalls, before + 1) << "opening";
    advance(1000);
    before = m_Host.animatingCalls;
    m_Question->update();
    m_Question->update();
    EXPECT_EQ(m_Host.animatingCalls, before) << "at rest";
    EXPECT_NEAR(halfWidthOf(m_Sprites[L"yesnoshadow"]), 60.0f, 1e-3f);

    int dropped = m_Host.pendingSelectionsDropped;
    m_Question->close();
    EXPECT_EQ(m_Host.pendingSelectionsDropped, dropped + 1) << "the press that closed it starts no selection";
    advance(60);
    before = m_Host.animatingCalls;
    m_Question->update();
    EXPECT_EQ(m_Host.animatingCalls, before + 1) << "closing";
    advance(69);
    m_Question->update();
    EXPECT_TRUE(m_Question->isShown());
    dropped = m_Host.pendingSelectionsDropped;
    advance(1);
    m_Question->update();
    EXPECT_FALSE(m_Question->isShown());
    EXPECT_FALSE(m_Sprites[L"yesno"].isVisible());
    EXPECT_EQ(m_Host.pendingSelectionsDropped, dropped + 1);
}

// Towards the check mark, half-way between the radii (f = 0.5).
TEST_F(YesNoQuestionTest, TheDiscLightsTowardsTheCheckMark)
{
    YesNoQuestion& question = asked();
    EXPECT_EQ(m_Sprites[L"yesno"].getColor(), ColorRGBAUChar(10, 20, 30, 230));
    EXPECT_EQ(m_Sprites[L"yesnocheck"].getColor(), m_Host.colors.m_ColorMenuText);
    EXPECT_EQ(m_Sprites[L"yesnoshadow"].getColor(), ColorRGBAUChar(255, 255, 255, 255));
    m_Host.moveBy(21, -28); // 35 pixels at 306.9
    question.update();
    EXPECT_EQ(m_Sprites[L"yesno"].getColor(), ColorRGBAUChar(150, 50, 100, 239));
    EXPECT_EQ(m_Sprites[L"yesnocheck"].getColor(), ColorRGBAUChar(125, 100, 150, 255));
    m_Host.leftDown = true;
    question.update();
    EXPECT_EQ(m_Sprites[L"yesno"].getColor(), ColorRGBAUChar(200, 100, 0, 239));
    EXPECT_EQ(m_Sprites[L"yesnocheck"].getColor(), ColorRGBAUChar(250, 150, 50, 239));
}

TEST_F(YesNoQuestionTest, WithoutItsSpritesNoQuestionIsAsked)
{
    m_Sprites.missing = {L"yesnocheck"};
    YesNoQuestion question(m_Host, &fakeTicks, 1000.0);
    question.bind(
        YesNoUngroupMarked, [this] { ++m_iYes; }, nullptr);
    EXPECT_FALSE(question.attach(m_Sprites.lookup()));
    ASSERT_EQ(m_Host.logLines.size(), 1u);
    EXPECT_NE(m_Host.logLines[0].find("\"yesnocheck\""), std::string::npos) << m_Host.logLines[0];
    question.show(L"Ungroup?", YesNoUngroupMarked);
    question.answer(true);
    question.update();
    EXPECT_FALSE(question.isShown());
    EXPECT_EQ(m_iYes, 0);
}

// ---- Inside the application ----------------------------------------------------

// Every action is bound: opening the marked files (0, 1), the drop on a
// program (2), the built-in colours (3), deleting (4), the ungrouping (5)
// and emptying the bin (6); no action is not asked.
TEST_F(YesNoQuestionTest, TheApplicationAsksOnlyTheQuestionsItCanAnswer)
{
    const std::wstring logFile = tz2test::initTestLogger();
    tz2test::TestTarvek tarvek;
    tarvek.setScreenSize(gesturetest::kWidth, gesturetest::kHeight);
    tarvek.gestures().setTickSource(&fakeTicks, 1000.0);
    tarvek.gestures().m_YesNoQuestion.attach(m_Sprites.lookup());
    const YesNoQuestion& question = tarvek.gestures().m_YesNoQuestion;
    for (int action = 0; action < YesNoActionCount; ++action) EXPECT_TRUE(question.isBound(action)) << action;
    tarvek.desktopGestures().showYesNoQuestion(L"?", YesNoNoAction);
    EXPECT_FALSE(question.isShown());
    const std::string log = tz2test::readFileBytes(logFile);
    EXPECT_NE(log.find("action -1 not asked"), std::string::npos) << log;

    // The colour command 34 asks the colours question; its yes gives the
    // built-in scheme.
    tarvek.colors().m_ColorMenu = tz2::ColorRGBAUChar(1, 2, 3, 255);
    tarvek.colors().m_ColorGroup = tz2::ColorRGBAUChar(4, 5, 6, 255);
    tarvek.colorCommands().runColorCommand(ColorRowSchemeQuestion);
    EXPECT_TRUE(question.isShown());
    EXPECT_EQ(question.getAction(), YesNoDefaultColors);
    EXPECT_EQ(tarvek.colors().m_ColorMenu, tz2::ColorRGBAUChar(1, 2, 3, 255)) << "nothing before the answer";
    tarvek.desktopGestures().answerYesNoQuestion(true);
    EXPECT_EQ(tarvek.colors().m_ColorMenu, tz2::ColorRGBAUChar(255, 255, 255, 255));
    EXPECT_EQ(tarvek.colors().m_ColorMenuText, tz2::ColorRGBAUChar(0, 0, 0, 255));
    EXPECT_EQ(tarvek.colors().m_ColorGroup, tz2::ColorRGBAUChar(4, 5, 6, 255)) << "kept";
    tarvek.desktopGestures().hideYesNoQuestion();

    tarvek.setPosition(300, 200);
    tarvek.setKeepRunning(false);
    tarvek.desktopGestures().showYesNoQuestion(L"Ungroup the marked group?", YesNoUngroupMarked);
    EXPECT_TRUE(question.isShown());
    EXPECT_TRUE(tarvek.isKeepRunning());
    EXPECT_EQ(tarvek.input().m_LeftPressPixel, tz2::Vector2Int(300, 200));
    tarvek.desktopGestures().answerYesNoQuestion(true);
    EXPECT_EQ(question.getAction(), YesNoNoAction) << "answered";
    tarvek.desktopGestures().closeYesNoQuestion();
    EXPECT_TRUE(tarvek.input().m_bGestureClosedByPress);
    advance(130);
    tarvek.desktopGestures().updateYesNoQuestion();
    EXPECT_FALSE(question.isShown());
}

} // namespace
