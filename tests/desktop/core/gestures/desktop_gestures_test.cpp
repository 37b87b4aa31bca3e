// The gestures part built alone, over a mouse router of its own and recording
// slots: each question's answer runs its own slot and a question without one
// is not asked, the drop's question by the target's kind and after the
// target went, a press's gesture answered by that gesture alone, the
// navigation menu's strokes reaching the camera's slots, and the delete
// gesture's strokes: only one to the upper left deletes.
#include "desktop/core/gestures/DesktopGestures.h"

#include "desktop/base/ColorScheme.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/base/LabelFont.h"
#include "desktop/base/SceneElements.h"
#include "desktop/interaction/GestureTestHost.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/RecordingInputDesk.h"
#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconDrawing.h"
#include "desktop/items/IconFrameState.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/SortOptions.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/graphic/Sprite.h"
#include "support/RecordingFileOperations.h"
#include "support/RecordingSceneHost.h"
#include "support/StandInParts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using gesturetest::fakeTicks;

// Every sprite element of the scene list made, as the scene build finds them.
void fillSprite(tz2::PtrOf<tz2::Sprite>& element) { element = tz2::makePtr<tz2::Sprite>(); }
template <class Other>
void fillSprite(tz2::PtrOf<Other>&)
{}

class DesktopGesturesAlone : public gesturetest::GestureTest {
protected:
    void SetUp() override
    {
        GestureTest::SetUp();
        // A question not asked says so in the log.
        m_LogFile = tz2test::makeTempFolder(L"gestureslog") + L"/logger.log";
        ASSERT_TRUE(tz2::getLogger().init(tz2::Filename(m_LogFile.c_str())));
#define FILL_SPRITE(member, name, Type) fillSprite(m_Scene.member);
        ORVIDE_SCENE_ELEMENTS(FILL_SPRITE)
#undef FILL_SPRITE
        m_Rig.desk.pixel = tz2::Vector2Int(500, 250);
    }
    void TearDown() override { m_Icons.clear(); }

    // The part with every slot recording, or with only the pointer's and
    // the loop's.
    DesktopGestures& made(bool answers = true)
    {
        GestureCalls calls;
        GestureMenuCalls& menus = calls.menus;
        menus.pointer = [this] { return m_Rig.desk.pointer(); };
        menus.pointerPixel = [this] { return m_Rig.desk.pixel; };
        menus.rendererSize = [] { return tz2::Vector2Int(1000, 500); };
        menus.markAnimating = [this] { m_Log.push_back("markAnimating"); };
        menus.keepRunning = [this] { m_Log.push_back("keepRunning"); };
        menus.zoomToIconAt = [this](const tz2::Vector2Float& point, bool, bool, bool) {
            m_Log.push_back("zoomToIconAt " + std::to_string(int(point.x * 1000.0f)) + "," +
                            std::to_string(int(point.y * 500.0f)));
        };
        menus.stepCameraPathBack = [this] { m_Log.push_back("stepCameraPathBack"); };
        menus.stepCameraPathForward = [this] { m_Log.push_back("stepCameraPathForward"); };
        menus.zoomOutToTop = [this] { m_Log.push_back("zoomOutToTop"); };
        if (answers) {
            calls.openMarkedFiles = [this] { m_Log.push_back("openMarkedFiles"); };
            calls.dropMarkedOnIcon = [this](Icon* target, bool copy) {
                m_Log.push_back("dropMarkedOnIcon " + tz2::toNarrow(target->getFile().getFullPath()) +
                                (copy ? " copy" : ""));
            };
            calls.openMarkedWith = [this](const std::wstring& program) {
                m_Log.push_back("openMarkedWith " + tz2::toNarrow(program));
            };
            calls.undoDrop = [this] { m_Log.push_back("undoDrop"); };
            calls.useDefaultColors = [this] { m_Log.push_back("useDefaultColors"); };
            calls.deleteMarkedIcons = [this] { m_Log.push_back("deleteMarkedIcons"); };
            calls.ungroupMarked = [this](bool whole) { m_Log.push_back(whole ? "ungroupMarked whole" : "ungroup"); };
            calls.emptyRecycleBin = [this] { m_Log.push_back("emptyRecycleBin"); };
            calls.showHelpText = [this](const std::wstring& text) { m_Log.push_back("help " + tz2::toNarrow(text)); };
        }
        m_pGestures = std::make_unique<DesktopGestures>(
            GestureParts{m_Settings, m_Colors, m_Rig.mouse, m_Rig.items, m_SortOptions, m_Lang, m_Rig.hover, m_Scene},
            std::move(calls));
        m_pGestures->attach(m_Scene);
        m_pGestures->state().setTickSource(&fakeTicks, 1000.0);
        return *m_pGestures;
    }

    Icon* makeIcon(const std::wstring& path)
    {
        m_Icons.push_back(tz2::makePtr<Icon>(m_IconHost, path, IconKind::File));
        return m_Icons.back().get();
    }

    // The calls recorded since the last take, joined by ", "; forgotten then.
    std::string takeLog()
    {
        std::string out;
        for (const std::string& line : m_Log)
            if (line != "keepRunning" && line != "markAnimating") out += (out.empty() ? "" : ", ") + line;
        m_Log.clear();
        return out;
    }

    inputtest::RouterRig m_Rig;
    DesktopSettings m_Settings;
    ColorScheme m_Colors;
    SortOptions m_SortOptions;
    tz2::Lang m_Lang;
    SceneElements m_Scene;
    // What the icons of the drop's question are made with.
    tz2test::RecordingFileOperations m_Operations;
    tz2test::QuietIconServices m_IconServices{m_Operations};
    tz2test::RecordingSceneHost m_SceneHost;
    LabelFont m_Font;
    IconDrawing m_Drawing{m_SceneHost};
    IconFrameState m_Frame;
    IconHost m_IconHost{m_IconServices, m_SceneHost, m_Settings,   m_Colors, m_Font, m_Drawing,
                        m_Lang,         m_Rig.views, m_Rig.spaces, m_Scene,  m_Frame};
    std::vector<tz2::PtrOf<Icon>> m_Icons;
    std::vector<std::string> m_Log;
    std::wstring m_LogFile;
    std::unique_ptr<DesktopGestures> m_pGestures;
};

// Each action's yes runs its own slot and nothing else; the drop's no
// undoes the drop; without the slots no question is asked at all.
TEST_F(DesktopGesturesAlone, EachAnswerRunsItsOwnSlotAndAQuestionWithoutOneIsNotAsked)
{
    struct Row {
        YesNoAction action;
        const char* yes;
        const char* no;
    };
    const Row rows[] = {
        {YesNoOpenMarked, "openMarkedFiles", ""},        {YesNoReallyOpenMarked, "openMarkedFiles", ""},
        {YesNoOpenWithTarget, "", "undoDrop"}, // no target: the yes does nothing
        {YesNoDefaultColors, "useDefaultColors", ""},    {YesNoDeleteMarked, "deleteMarkedIcons", ""},
        {YesNoUngroupMarked, "ungroupMarked whole", ""}, {YesNoEmptyRecycleBin, "emptyRecycleBin", ""},
    };
    DesktopGestures& gestures = made();
    const YesNoQuestion& question = gestures.state().m_YesNoQuestion;
    for (const Row& row : rows)
        for (bool yes : {true, false}) {
            SCOPED_TRACE(std::to_string(int(row.action)) + (yes ? " yes" : " no"));
            gestures.showYesNoQuestion(L"?", row.action);
            ASSERT_TRUE(question.isShown());
            EXPECT_EQ(gestures.questionAction(), row.action);
            gestures.answerYesNoQuestion(yes);
            EXPECT_EQ(takeLog(), yes ? row.yes : row.no);
            gestures.answerYesNoQuestion(yes);
            EXPECT_EQ(takeLog(), "") << "one answer per question";
            gestures.hideYesNoQuestion();
        }

    DesktopGestures& unanswered = made(false);
    for (const Row& row : rows) {
        unanswered.showYesNoQuestion(L"?", row.action);
        EXPECT_FALSE(unanswered.state().m_YesNoQuestion.isShown()) << "action " << int(row.action);
        const std::string log = tz2test::readFileBytes(m_LogFile);
        EXPECT_NE(log.find("action " + std::to_string(int(row.action)) + " not asked"), std::string::npos) << log;
    }
}

// Files dropped on a program: a shortcut takes them as a drop (copies as
// the drop was made), a program opens them, any other file nothing; a
// target that went before the answer is not used.
TEST_F(DesktopGesturesAlone, TheDropsQuestionOpensWithAProgramOrDropsOnAShortcut)
{
    struct Row {
        const wchar_t* file;
        bool copy;
        const char* yes;
    };
    const Row rows[] = {
        {L"C:/desktop/viewer.exe", false, "openMarkedWith C:/desktop/viewer.exe"},
        {L"C:/desktop/Tool.EXE", true, "openMarkedWith C:/desktop/Tool.EXE"},
        {L"C:/desktop/editor.lnk", false, "dropMarkedOnIcon C:/desktop/editor.lnk"},
        {L"C:/desktop/editor.lnk", true, "dropMarkedOnIcon C:/desktop/editor.lnk copy"},
        {L"C:/desktop/notes.txt", true, ""},
    };
    DesktopGestures& gestures = made();
    for (const Row& row : rows) {
        SCOPED_TRACE(tz2::toNarrow(row.file));
        gestures.askOpenMarkedWith(makeIcon(row.file), row.copy);
        EXPECT_EQ(gestures.questionAction(), YesNoOpenWithTarget);
        gestures.answerYesNoQuestion(true);
        EXPECT_EQ(takeLog(), row.yes);
        gestures.hideYesNoQuestion();
    }

    Icon* program = makeIcon(L"C:/desktop/viewer.exe");
    gestures.askOpenMarkedWith(program, false);
    gestures.forgetIcon(makeIcon(L"C:/desktop/other.exe"));
    EXPECT_EQ(gestures.state().m_pOpenWithTarget, program) << "another icon going changes nothing";
    gestures.forgetIcon(program);
    EXPECT_EQ(gestures.state().m_pOpenWithTarget, nullptr);
    gestures.answerYesNoQuestion(true);
    EXPECT_EQ(takeLog(), "") << "the target went";
}

// The input handlers ask about a press's gesture by its name: only the one
// shown answers open; closing another does nothing; closing it starts its
// closing once. The selection menu and the question measure the strokes
// from where they opened (the router's press pixel).
TEST_F(DesktopGesturesAlone, APressGestureIsAnsweredByThatGestureAlone)
{
    using G = PressGesture;
    struct Row {
        const char* name;
        G gesture;
        void (*show)(DesktopGestures&);
        bool measuresFromOpening;
    } rows[] = {
        {"selection", G::SelectionMenu, [](DesktopGestures& g) { g.showSelectionGestureMenu(); }, true},
        {"navigation", G::NavigationMenu, [](DesktopGestures& g) { g.showNavigationGestureMenu(); }, false},
        {"group shape", G::SelectGroupMenu, [](DesktopGestures& g) { g.showSelectGroupGestureMenu(); }, false},
        {"question", G::Question, [](DesktopGestures& g) { g.showYesNoQuestion(L"Delete?", YesNoDeleteMarked); }, true},
    };
    const G all[] = {G::SelectionMenu, G::NavigationMenu, G::SelectGroupMenu, G::Question};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DesktopGestures& gestures = made();
        m_Rig.input.m_LeftPressPixel = tz2::Vector2Int(0, 0);
        m_Rig.desk.pixel = tz2::Vector2Int(400, 200);
        row.show(gestures);
        EXPECT_EQ(m_Rig.mouse.view().leftPressPixel,
                  row.measuresFromOpening ? tz2::Vector2Int(400, 200) : tz2::Vector2Int(0, 0));
        advance(130);
        for (G asked : all) {
            EXPECT_EQ(gestures.isGestureOpen(asked), asked == row.gesture) << int(asked);
            EXPECT_FALSE(gestures.isGestureClosing(asked)) << int(asked);
            if (asked != row.gesture) {
                EXPECT_FALSE(gestures.closeGesture(asked)) << int(asked);
            }
        }
        EXPECT_TRUE(gestures.closeGesture(row.gesture));
        EXPECT_TRUE(gestures.isGestureClosing(row.gesture));
        EXPECT_FALSE(gestures.closeGesture(row.gesture)) << "closing already";
        EXPECT_EQ(takeLog(), "") << "a close fires nothing";
    }
}

// The navigation menu opened at the pointer: a stroke past the outer
// radius fires the item of its direction through the part's slots, once.
TEST_F(DesktopGesturesAlone, TheNavigationMenusStrokesMoveTheCameraThroughItsSlots)
{
    struct Row {
        int dx, dy;
        const char* fired;
    };
    const Row rows[] = {
        {0, -60, "zoomToIconAt 500,250"},
        {-60, 0, "stepCameraPathBack"},
        {0, 60, "zoomOutToTop"},
        {60, 0, "stepCameraPathForward"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fired);
        DesktopGestures& gestures = made();
        m_Rig.desk.pixel = tz2::Vector2Int(500, 250);
        gestures.showNavigationGestureMenu();
        advance(130);
        gestures.updateNavigationGestureMenu();
        m_Rig.desk.pixel = tz2::Vector2Int(500 + row.dx, 250 + row.dy);
        gestures.updateNavigationGestureMenu();
        gestures.updateNavigationGestureMenu();
        EXPECT_EQ(takeLog(), row.fired);
        EXPECT_TRUE(gestures.isGestureClosing(PressGesture::NavigationMenu));
        gestures.closeNavigationGestureMenuIfOpen();
        advance(130);
        gestures.updateNavigationGestureMenu();
        EXPECT_FALSE(gestures.isGestureOpen(PressGesture::NavigationMenu)) << "no restart of the closing";
    }
}

// The delete gesture, begun at the pointer (500, 250 of 1000 x 500): the
// moves and the release measure the stroke from there in renderer pixels.
// Only a stroke to the upper left (210 to 245 degrees, y down) past 15
// pixels deletes the marked icons, at the release or once past 155 pixels;
// any other direction or a cancel deletes nothing. Each ends the gesture
// with its square hidden.
TEST_F(DesktopGesturesAlone, OnlyAStrokeToTheUpperLeftDeletesTheMarkedIcons)
{
    const std::wstring texts = tz2test::makeTempFolder(L"gestureslang") + L"/english.txt";
    const std::string lines = "info\tdeletequest\tDrag to the upper left to delete\n";
    ASSERT_TRUE(tz2::writeFile(texts, lines.data(), lines.size()));
    ASSERT_TRUE(m_Lang.Load(tz2::Filename(texts.c_str())));
    const std::string help = "help Drag to the upper left to delete";
    using P = tz2::Vector2Int;
    struct Row {
        const char* name;
        std::vector<P> moves;
        // Where the stroke ends: a release there, or a cancel.
        bool cancel;
        P release;
        bool deletes;
        // Still running after the moves.
        bool runsAfterMoves;
    };
    const Row rows[] = {
        {"a drag to the upper left, released", {P(470, 210), P(440, 170)}, false, P(440, 170), true, true},
        {"released there without a move", {}, false, P(440, 170), true, true},
        {"past 155 pixels it deletes on the move", {P(440, 170), P(380, 90)}, false, P(380, 90), true, false},
        {"a short stroke released", {P(492, 244)}, false, P(492, 244), false, true},
        {"to the upper right", {P(560, 170)}, false, P(560, 170), false, false},
        {"to the lower left", {P(440, 330)}, false, P(440, 330), false, false},
        {"almost level to the left", {P(400, 240)}, false, P(400, 240), false, false},
        {"almost upright", {P(490, 150)}, false, P(490, 150), false, false},
        {"cancelled on the way to the upper left", {P(440, 170)}, true, P(440, 170), false, true},
    };
    DesktopGestures& gestures = made();
    const tz2::PtrOf<tz2::Sprite>& square = m_Scene.m_pDelete;
    square->setVisible(false);

    // Nothing marked: no gesture.
    gestures.beginDeleteGesture();
    EXPECT_FALSE(gestures.isDeleteGestureActive());
    EXPECT_FALSE(square->isVisible());
    gestures.finishDeleteGesture();
    EXPECT_EQ(takeLog(), "");

    m_Rig.items.m_MarkedIcons = {makeIcon(L"C:/desktop/a.txt")};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_Rig.desk.pixel = P(500, 250);
        gestures.beginDeleteGesture();
        ASSERT_TRUE(gestures.isDeleteGestureActive());
        EXPECT_TRUE(square->isVisible());
        EXPECT_EQ(square->getColor(), tz2::ColorRGBAUChar(255, 255, 255, 255)) << "white, whatever the last one left";
        std::string expected;
        for (const P& move : row.moves) {
            m_Rig.desk.pixel = move;
            gestures.trackDeleteGesture();
            expected += (expected.empty() ? "" : ", ") + help;
        }
        if (row.moves.size() == 2 && row.runsAfterMoves) {
            EXPECT_LT(square->getColor().r, 180) << "greyer the longer the stroke";
        }
        if (row.deletes && !row.runsAfterMoves) expected += ", deleteMarkedIcons";
        EXPECT_EQ(gestures.isDeleteGestureActive(), row.runsAfterMoves);
        m_Rig.desk.pixel = row.release;
        if (row.cancel)
            gestures.cancelDeleteGesture();
        else
            gestures.finishDeleteGesture();
        if (row.deletes && row.runsAfterMoves)
            expected += expected.empty() ? "deleteMarkedIcons" : ", deleteMarkedIcons";
        EXPECT_EQ(takeLog(), expected);
        EXPECT_FALSE(gestures.isDeleteGestureActive());
        EXPECT_FALSE(square->isVisible());
        // After its end neither a move nor a release does anything.
        m_Rig.desk.pixel = P(300, 50);
        gestures.trackDeleteGesture();
        gestures.finishDeleteGesture();
        EXPECT_EQ(takeLog(), "") << "ended";
    }

    // The square: 0.1 of the width around the pointer, square on the 2:1
    // renderer; a second begin while it runs changes nothing.
    m_Rig.desk.pixel = P(500, 250);
    gestures.beginDeleteGesture();
    const tz2::RectFloat rect = square->getUVPosSize();
    EXPECT_NEAR(rect.left, 0.45f, 1e-6f);
    EXPECT_NEAR(rect.right, 0.55f, 1e-6f);
    EXPECT_NEAR(rect.top, 0.4f, 1e-6f);
    EXPECT_NEAR(rect.bottom, 0.6f, 1e-6f);
    m_Rig.desk.pixel = P(800, 400);
    gestures.beginDeleteGesture();
    EXPECT_NEAR(square->getUVPosSize().left, 0.45f, 1e-6f);
    m_Rig.desk.pixel = P(440, 170);
    gestures.finishDeleteGesture();
    EXPECT_EQ(takeLog(), "deleteMarkedIcons") << "measured from the first begin";
    m_Rig.items.m_MarkedIcons.clear();
}

} // namespace
