// The frame's phases of the selection aids, cursor, screen effects and help
// texts run on a headless desktop (renderer 1000 x 500): what they give the
// scene elements, the cursor mode, the hover help and the info panel. The
// input state the handlers will keep is set directly, the gestures are
// started and driven through their own interface.
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/gestures/BrushSelectGesture.h"
#include "desktop/interaction/input/gestures/MiddleDragGesture.h"
#include "desktop/interaction/input/gestures/RectSelectGesture.h"
#include "desktop/interaction/input/gestures/StrokeSelectGesture.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "fund/object/PropertyTags.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/graphic/Circle.h"
#include "scene/graphic/Line.h"
#include "scene/graphic/Rect.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "scene/graphic/postprocess/PostProcess.h"
#include "scene/renderop/Clear.h"
#include "scene/texture/Texture.h"
#include "support/CarryStart.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using tz2::RectFloat;
using tz2::Vector2Float;
using tz2::Vector4Float;
using tz2test::HeadlessTarvek;

// Driven time: one tick per millisecond.
int64_t g_iNow = 1000;
int64_t nowTicks() { return g_iNow; }

class AidsTarvek : public HeadlessTarvek {
public:
    HoverState& hoverState() { return hover(); }
    void setBrushTool() { mouse().selectionTools().choose(SelectionToolBrush); }
};

void expectParam(const Vector4Float& actual, const Vector4Float& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-4f) << what;
}

// The mouse's normalized position is pixel / (size - 1): near, not equal.
void expectNear(const RectFloat& actual, const RectFloat& expected, const std::string& what)
{
    EXPECT_NEAR(actual.left, expected.left, 2e-3f) << what;
    EXPECT_NEAR(actual.top, expected.top, 2e-3f) << what;
    EXPECT_NEAR(actual.right, expected.right, 2e-3f) << what;
    EXPECT_NEAR(actual.bottom, expected.bottom, 2e-3f) << what;
}

void expectNear(const Vector2Float& actual, const Vector2Float& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 2e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 2e-3f) << what;
}

class FrameAidsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Tarvek.setUp());
        ASSERT_TRUE(m_Tarvek.loadTexts(std::string(HeadlessTarvek::kIconTexts) +
                                       "info\ttofocaldepth\tTo the focal depth\n"
                                       "info\tfilesmarked\t files marked.\n"
                                       "info\tsize\t Size: \n"
                                       "info\tdate\t Date: \n"
                                       "info\tintofolder\tInto the folder\n"
                                       "info\topenwithexe1\tOpen with \n"
                                       "info\topenwithexe2\t?\n"));
        m_Tarvek.setClientArea(0, 0, 1000, 500);
    }

    // Every element the phases use, as the scene build finds them.
    void buildScene()
    {
        SceneElements& scene = m_Tarvek.scene();
        scene.m_pRect1 = tz2::makePtr<tz2::Rect>();
        scene.m_pRect2 = tz2::makePtr<tz2::Rect>();
        scene.m_pCircle1 = tz2::makePtr<tz2::Circle>();
        scene.m_pCircle2 = tz2::makePtr<tz2::Circle>();
        scene.m_pLines = tz2::makePtr<tz2::Node>();
        scene.m_pPpRect = tz2::makePtr<tz2::PostProcess>();
        scene.m_pPpScreenRect = tz2::makePtr<tz2::PostProcess>();
        scene.m_pPpWorld = tz2::makePtr<tz2::PostProcess>();
        scene.m_pClearBack = tz2::makePtr<tz2::Clear>();
        scene.m_pInfoTr = tz2::makePtr<tz2::Text>();
        scene.m_pCursorSprite = tz2::makePtr<tz2::Sprite>();
        scene.m_pCursorTexture = tz2::makePtr<tz2test::RecordingTexture>(nullptr);
        scene.m_pTransformCursorTexture = tz2::makePtr<tz2test::RecordingTexture>(nullptr);
        scene.m_pScaleCursorTexture = tz2::makePtr<tz2test::RecordingTexture>(nullptr);
        scene.m_pLoopCursorTexture = tz2::makePtr<tz2test::RecordingTexture>(nullptr);
        scene.m_pCursorSprite->setTexture(scene.m_pCursorTexture.get(), false);
    }

    // The phases of a frame this file's concern holds, in the frame's order.
    void runPhases()
    {
        m_Tarvek.frameLoop().colourSelectionAids();
        m_Tarvek.frameLoop().updateCursorMode();
        m_Tarvek.frameLoop().updateFirstHelpTexts();
        m_Tarvek.frameLoop().updateEdgesAndZoomEffect();
        m_Tarvek.frameLoop().updateSelectionRectangle();
        m_Tarvek.frameLoop().updateInfoPanelText();
        m_Tarvek.frameLoop().updateBrushAndStroke();
        m_Tarvek.frameLoop().updateGroupDrawingHints();
        m_Tarvek.frameLoop().updateCursorSprite();
        m_Tarvek.frameLoop().updateSceneEffects();
    }

    Icon* iconAt(const Vector2Float& centre, float size, const std::wstring& path = L"C:/desktop/a.txt",
                 IconKind kind = IconKind::File)
    {
        Icon* icon = m_Tarvek.makeIcon(path, kind);
        icon->setSize(size);
        icon->setCurrentSize(size);
        icon->jumpToCentre(centre);
        return icon;
    }

    SceneElements& scene() { return m_Tarvek.scene(); }
    InteractionState& input() { return m_Tarvek.input(); }
    // A selection as the first move after a press on empty space starts it:
    // the rectangle and the brush from `start` (scene units), the free-hand
    // one along `count` points (i / 2000, 0.5).
    static PointerSample inScene(const Vector2Float& scene)
    {
        PointerSample pointer;
        pointer.scene = scene;
        return pointer;
    }
    void startRectangle(const Vector2Float& start)
    {
        MouseRouter& mouse = m_Tarvek.mouse();
        mouse.gestures().start(std::make_unique<RectSelectGesture>(mouse.gestureContext(), start, inScene(start)));
    }
    void startBrush()
    {
        MouseRouter& mouse = m_Tarvek.mouse();
        mouse.gestures().start(std::make_unique<BrushSelectGesture>(mouse.gestureContext()));
    }
    void drawStroke(int count)
    {
        MouseRouter& mouse = m_Tarvek.mouse();
        const auto point = [](int i) { return Vector2Float(float(i) / 2000.0f, 0.5f); };
        mouse.gestures().start(
            std::make_unique<StrokeSelectGesture>(mouse.gestureContext(), point(0), inScene(point(1))));
        for (int i = 2; i < count; ++i) mouse.gestures().move(inScene(point(i)));
    }
    // A middle drag of the view as the middle press and its moves start it:
    // pressed at renderer pixel `from`, then at `to` (normalized: pixel /
    // 1000 x 500). `follow`: the zoom follows `to` (a rectangle spans it).
    static PointerSample atPixel(const tz2::Vector2Int& pixel)
    {
        PointerSample pointer;
        pointer.pixel = pixel;
        pointer.normalized = Vector2Float(float(pixel.x) / 1000.0f, float(pixel.y) / 500.0f);
        return pointer;
    }
    MiddleDragGesture& dragMiddle(const tz2::Vector2Int& from, const tz2::Vector2Int& to, bool follow)
    {
        MouseRouter& mouse = m_Tarvek.mouse();
        MiddleDragGesture& drag = mouse.gestures().startMiddle(mouse.gestureContext(), false);
        drag.pressAt(atPixel(from), true, false);
        drag.startZoomIfFar(atPixel(to), false);
        if (follow) drag.move(atPixel(to));
        return drag;
    }
    size_t drawnLines()
    {
        return m_Tarvek.scene().m_pLines->getLinkList(tz2::tags::PropRenderingOperationDraw()).size();
    }

    tz2test::ComScope m_Com;
    AidsTarvek m_Tarvek;
};

TEST_F(FrameAidsTest, EveryPhaseSkipsTheElementsTheSceneLacks)
{
    // No element at all, then a running selection of every kind and a zoom
    // rectangle: nothing to draw, nothing broken; the selection's rectangle
    // is still kept for the release.
    runPhases();
    ASSERT_TRUE(dragMiddle(tz2::Vector2Int(100, 100), tz2::Vector2Int(300, 200), true).isZooming());
    ASSERT_TRUE(m_Tarvek.mouse().view().zoomRect);
    m_Tarvek.setBrushTool();
    m_Tarvek.setPosition(500, 250);
    for (const SelectionTool tool : {SelectionToolRect, SelectionToolBrush, SelectionToolFreeLine}) {
        SCOPED_TRACE(int(tool));
        if (tool == SelectionToolRect) startRectangle(Vector2Float(0.1f, 0.2f));
        if (tool == SelectionToolBrush) startBrush();
        if (tool == SelectionToolFreeLine) drawStroke(2);
        ASSERT_TRUE(m_Tarvek.mouse().view().isSelecting(tool));
        runPhases();
        if (tool == SelectionToolRect)
            expectNear(m_Tarvek.mouse().view().selectionRect, RectFloat(0.1f, 0.2f, 0.5f, 0.5f), "selection");
    }
    EXPECT_TRUE(scene().m_StrokeLines.empty());
}

TEST_F(FrameAidsTest, TheRubberBandFollowsThePointerAndGoesWithTheSelection)
{
    buildScene();
    // The default view: scene units are normalized ones.
    startRectangle(Vector2Float(0.6f, 0.8f)); // pixel (600, 400)
    m_Tarvek.setPosition(200, 100);
    m_Tarvek.frameLoop().updateSelectionRectangle();
    EXPECT_EQ(scene().m_pRect1->getRect(), RectFloat(200.0f, 100.0f, 600.0f, 400.0f));
    EXPECT_EQ(scene().m_pRect2->getRect(), RectFloat(201.0f, 101.0f, 599.0f, 399.0f));
    expectNear(m_Tarvek.mouse().view().selectionRect, RectFloat(0.2f, 0.2f, 0.6f, 0.8f), "selection");

    // A view that moves under the resting pointer moves the rectangle's
    // free corner with it.
    m_Tarvek.views().m_DesktopView.offsetX = 0.1f;
    m_Tarvek.frameLoop().updateSelectionRectangle();
    expectNear(m_Tarvek.mouse().view().selectionRect, RectFloat(0.3f, 0.2f, 0.6f, 0.8f), "view moved");

    m_Tarvek.mouse().gestures().cancel();
    m_Tarvek.frameLoop().updateSelectionRectangle();
    EXPECT_EQ(scene().m_pRect1->getRect(), RectFloat());
    EXPECT_EQ(scene().m_pRect2->getRect(), RectFloat());
}

TEST_F(FrameAidsTest, TheSelectionColourFollowsTheLeftButton)
{
    buildScene();
    m_Tarvek.colors().m_ColorSel = tz2::ColorRGBAUChar(10, 20, 30, 255);
    m_Tarvek.colors().m_ColorSelMarked = tz2::ColorRGBAUChar(40, 50, 60, 255);
    input().m_bLeftDown = true;
    m_Tarvek.frameLoop().colourSelectionAids();
    EXPECT_EQ(scene().m_pRect1->getColor(), tz2::ColorRGBAUChar(10, 20, 30, 255));
    EXPECT_EQ(scene().m_pCircle1->getColor(), tz2::ColorRGBAUChar(10, 20, 30, 255));
    EXPECT_EQ(scene().m_pRect2->getColor(), tz2::ColorRGBAUChar(255, 255, 255, 255));
    EXPECT_EQ(scene().m_pCircle2->getColor(), tz2::ColorRGBAUChar(255, 255, 255, 255));
    input().m_bLeftDown = false;
    m_Tarvek.frameLoop().colourSelectionAids();
    EXPECT_EQ(scene().m_pRect1->getColor(), tz2::ColorRGBAUChar(40, 50, 60, 255));
}

TEST_F(FrameAidsTest, TheZoomRectangleAndTheTintReachThePasses)
{
    buildScene();
    const Vector4Float whole(0.0f, 0.0f, 1.0f, 1.0f);
    m_Tarvek.colors().m_ColorDisabled = tz2::ColorRGBAUChar(51, 102, 204, 255);
    m_Tarvek.colors().m_ColorBackground = tz2::ColorRGBAUChar(255, 51, 0, 255);
    scene().m_pInfoTr->setColor(tz2::ColorRGBAUChar(1, 2, 3, 200));

    // Without a zoom rectangle all three passes get the whole screen.
    m_Tarvek.frameLoop().updateEdgesAndZoomEffect();
    expectParam(scene().m_pPpRect->getParam0(), whole, "pprect 0");
    expectParam(scene().m_pPpScreenRect->getParam0(), whole, "ppscreenrect 0");
    expectParam(scene().m_pPpWorld->getParam2(), whole, "ppworld 2");
    expectParam(scene().m_pPpWorld->getParam4(), whole, "ppworld 4");
    expectParam(scene().m_pPpWorld->getParam3(), Vector4Float(0.2f, 0.4f, 0.8f, 1.0f), "ppworld 3");
    EXPECT_EQ(scene().m_pInfoTr->getColor().a, 0);

    // Drawn leftwards: a rectangle to zoom out of.
    dragMiddle(tz2::Vector2Int(300, 200), tz2::Vector2Int(100, 100), true);
    m_Tarvek.frameLoop().updateEdgesAndZoomEffect();
    expectParam(scene().m_pPpRect->getParam0(), whole, "zoom out: pprect 0");
    expectParam(scene().m_pPpScreenRect->getParam0(), Vector4Float(0.1f, 0.2f, 0.3f, 0.4f), "zoom out: ppscreenrect 0");
    expectParam(scene().m_pPpWorld->getParam4(), Vector4Float(0.1f, 0.2f, 0.3f, 0.4f), "zoom out: ppworld 4");

    // One icon about (0.5, 0.5): seen from far away it covers a speck of the
    // view, and the world takes the disabled colour; seen from close by, the
    // scene fills the view and the world stays white.
    iconAt(Vector2Float(0.5f, 0.5f), 0.02f);
    m_Tarvek.views().m_DesktopView = CameraView{-50.0f, -50.0f, 0.01f, 0.01f};
    m_Tarvek.frameLoop().updateSceneEffects();
    const tz2::ColorRGBAFloat& clear = scene().m_pClearBack->getColor();
    EXPECT_FLOAT_EQ(clear.r, 1.0f);
    EXPECT_FLOAT_EQ(clear.g, 0.2f);
    EXPECT_FLOAT_EQ(clear.b, 0.0f);
    EXPECT_LT(scene().m_pPpWorld->getParam0().z - scene().m_pPpWorld->getParam0().x, 0.25f);
    expectParam(scene().m_pPpWorld->getParam1(), Vector4Float(0.2f, 0.4f, 0.8f, 1.0f), "far: tint");
    m_Tarvek.views().m_DesktopView = CameraView{0.45f, 0.45f, 10.0f, 10.0f};
    m_Tarvek.frameLoop().updateSceneEffects();
    expectParam(scene().m_pPpWorld->getParam0(), whole, "close: coverage");
    expectParam(scene().m_pPpWorld->getParam1(), Vector4Float(1.0f, 1.0f, 1.0f, 1.0f), "close: tint");
}

TEST_F(FrameAidsTest, TheStrokeReusesItsLinesAndTheBrushFollowsThePointer)
{
    buildScene();
    drawStroke(2000);
    m_Tarvek.frameLoop().updateBrushAndStroke();
    EXPECT_EQ(drawnLines(), 1999u);
    EXPECT_EQ(scene().m_StrokeLines.size(), 1999u);
    EXPECT_EQ(scene().m_StrokeLines[1]->getStartPoint(), Vector2Float(0.5f, 250.0f));
    // Next frame, a shorter stroke: no new line; the spare ones hidden.
    drawStroke(100);
    m_Tarvek.frameLoop().updateBrushAndStroke();
    drawStroke(2000);
    m_Tarvek.frameLoop().updateBrushAndStroke();
    EXPECT_EQ(drawnLines(), 1999u);
    // A short stroke leaves its spare lines in the pool, where the next
    // taker finds them before any new line is made.
    drawStroke(10);
    m_Tarvek.frameLoop().updateBrushAndStroke();
    EXPECT_EQ(scene().m_LinePool.size(), 1990u);
    tz2::Line* taken = m_Tarvek.frameLoop().takePooledLine();
    ASSERT_NE(taken, nullptr);
    EXPECT_FALSE(taken->isVisible());
    EXPECT_EQ(drawnLines(), 1999u);

    // The brush: its start point and rings follow the pointer.
    m_Tarvek.setBrushTool();
    m_Tarvek.mouse().selectionTools().scaleBrush(0.4f); // from 100 pixels to 40
    m_Tarvek.setPosition(300, 200);
    m_Tarvek.frameLoop().updateBrushAndStroke();
    expectNear(m_Tarvek.mouse().selectionTools().brushCentre(), Vector2Float(0.3f, 0.4f), "brush centre");
    EXPECT_EQ(scene().m_pCircle1->getRadius(), 40.0f);
    EXPECT_EQ(scene().m_pCircle1->getCenter(), Vector2Float(300.0f, 200.0f));
    EXPECT_EQ(scene().m_pCircle1->getColor(), tz2::ColorRGBAUChar(130, 130, 130, 255));
    EXPECT_EQ(scene().m_pCircle2->getCenter(), Vector2Float(301.0f, 201.0f));
    m_Tarvek.hoverState().m_pHoveredIcon = iconAt(Vector2Float(0.3f, 0.4f), 0.05f);
    m_Tarvek.frameLoop().updateBrushAndStroke();
    EXPECT_EQ(scene().m_pCircle1->getRadius(), 0.0f);
    m_Tarvek.hoverState().m_pHoveredIcon = nullptr;
}

TEST_F(FrameAidsTest, TheFocalDepthHintTurnsTheCursorToZoomAndKeepsItsIcon)
{
    buildScene();
    m_Tarvek.setPosition(500, 250);
    Icon* distant = iconAt(Vector2Float(0.5f, 0.5f), 0.05f);
    m_Tarvek.hoverState().m_pHoveredUnselectableIcon = distant;
    m_Tarvek.frameLoop().updateCursorMode();
    EXPECT_EQ(scene().m_iCursorMode, CursorNormal);
    m_Tarvek.frameLoop().updateFirstHelpTexts();
    EXPECT_EQ(scene().m_iCursorMode, CursorZoom);
    EXPECT_TRUE(m_Tarvek.hoverState().m_bFocalDepthHint);
    EXPECT_EQ(m_Tarvek.hoverState().m_pFocalDepthIcon, distant);
    EXPECT_EQ(m_Tarvek.overlays().hoverHelp().getText(), L"To the focal depth");
    // Zoom mode without a middle press or the zoom button: the sprite keeps
    // its picture and the system cursor is the one seen.
    m_Tarvek.frameLoop().updateCursorSprite();
    EXPECT_EQ(scene().m_pCursorSprite->getTexture(), scene().m_pCursorTexture.get());
    expectNear(scene().m_pCursorSprite->getUVPosSize(), RectFloat(0.5f, 0.5f, 0.5f + 21 / 1000.0f, 0.5f + 21 / 500.0f),
               "cursor");

    // The hint goes in the next frame without its icon; the icon stays.
    m_Tarvek.hoverState().m_pHoveredUnselectableIcon = nullptr;
    m_Tarvek.frameLoop().updateCursorMode();
    m_Tarvek.frameLoop().updateFirstHelpTexts();
    EXPECT_FALSE(m_Tarvek.hoverState().m_bFocalDepthHint);
    EXPECT_EQ(m_Tarvek.hoverState().m_pFocalDepthIcon, distant);
    EXPECT_EQ(scene().m_iCursorMode, CursorNormal);

    // A right drag that panned: the move cursor, centred on the pointer.
    input().m_bRightDown = true;
    input().m_bRightDragged = true;
    m_Tarvek.frameLoop().updateCursorMode();
    m_Tarvek.frameLoop().updateCursorSprite();
    EXPECT_EQ(scene().m_iCursorMode, CursorMove);
    EXPECT_EQ(scene().m_pCursorSprite->getTexture(), scene().m_pTransformCursorTexture.get());
    // A middle press that has not moved: the loop, or the scale while icons
    // are held.
    input().m_bRightDown = input().m_bRightDragged = false;
    input().m_bMiddleDown = true;
    // A vertical zoom has begun (not yet stepped).
    ASSERT_TRUE(dragMiddle(tz2::Vector2Int(500, 250), tz2::Vector2Int(500, 260), false).isZooming());
    m_Tarvek.frameLoop().updateCursorMode();
    m_Tarvek.frameLoop().updateCursorSprite();
    EXPECT_EQ(scene().m_pCursorSprite->getTexture(), scene().m_pLoopCursorTexture.get());
    tz2test::startCarry(m_Tarvek.mouse(), *iconAt(Vector2Float(0.5f, 0.5f), 0.05f));
    m_Tarvek.frameLoop().updateCursorSprite();
    EXPECT_EQ(scene().m_pCursorSprite->getTexture(), scene().m_pScaleCursorTexture.get());
}

TEST_F(FrameAidsTest, WithoutShowhelpThePanelStillShowsTheMarkedFiles)
{
    buildScene();
    const std::wstring folder = tz2test::makeTempFolder(L"frameaids");
    const std::wstring file = folder + L"/a.txt";
    const std::string bytes(1500, 'x');
    ASSERT_TRUE(tz2::writeFile(file, bytes.data(), bytes.size()));
    Icon* icon = iconAt(Vector2Float(0.5f, 0.5f), 0.05f, file);
    ASSERT_TRUE(icon->readFileSize());
    icon->setMarked(true);
    m_Tarvek.items().m_MarkedIcons = {icon};
    m_Tarvek.settings().m_bShowHelp = false;

    m_Tarvek.frameLoop().updateInfoPanelText();
    const std::wstring text = m_Tarvek.overlays().infoPanel().getText();
    EXPECT_EQ(text.find(L"\n1 files marked. Size: 1 KB. Date: "), 0u) << text;
    const std::wstring date = fileDateText(icon->getDate());
    EXPECT_EQ(text.substr(text.size() - date.size()), date) << text;
    // The same text next frame: the panel stays as it is.
    m_Tarvek.overlays().updateFileInfoPanel();
    m_Tarvek.frameLoop().updateInfoPanelText();
    EXPECT_TRUE(m_Tarvek.overlays().infoPanel().isVisible());
    EXPECT_EQ(m_Tarvek.overlays().infoPanel().getText(), text);

    m_Tarvek.items().m_MarkedIcons.clear();
    icon->setMarked(false);
    m_Tarvek.frameLoop().updateInfoPanelText();
    EXPECT_FALSE(m_Tarvek.overlays().infoPanel().isVisible());
    DeleteFileW(file.c_str());
}

// Grouping three files marks the group: its three members and its four
// corner markers. The panel counts, sizes and dates what the user marked.
TEST_F(FrameAidsTest, AMarkedGroupIsCountedByItsMembersNotItsMarkers)
{
    buildScene();
    const std::wstring folder = tz2test::makeTempFolder(L"markedgroup");
    const tz2::PtrOf<Group> group = m_Tarvek.makeGroup();
    std::vector<Icon*> members;
    for (const wchar_t* name : {L"/a.txt", L"/b.txt", L"/c.txt"}) {
        const std::string bytes(1000, 'x');
        ASSERT_TRUE(tz2::writeFile(folder + name, bytes.data(), bytes.size()));
        Icon* member = iconAt(Vector2Float(0.5f, 0.5f), 0.05f, folder + name);
        ASSERT_TRUE(member->readFileSize());
        group->addMember(member);
        member->setGroup(group.get());
        members.push_back(member);
    }
    std::vector<Icon*> marked;
    for (GroupMarker slot : {GroupMarker::CornerTopLeft, GroupMarker::CornerTopRight, GroupMarker::CornerBottomLeft,
                             GroupMarker::CornerBottomRight}) {
        Icon* corner = m_Tarvek.makeIcon(m_Tarvek.themePath(L"point.png"), IconKind::GroupMarker);
        group->setMarker(slot, corner);
        corner->setGroup(group.get());
        marked.push_back(corner);
    }
    // A press on a marker marks it first, then the group's icons.
    marked.insert(marked.end(), members.begin(), members.end());
    for (Icon* icon : marked) icon->setMarked(true);
    m_Tarvek.items().m_MarkedIcons = marked;

    m_Tarvek.frameLoop().updateInfoPanelText();
    const std::wstring text = m_Tarvek.overlays().infoPanel().getText();
    EXPECT_EQ(text.find(L"\n3 files marked. Size: 2 KB. Date: "), 0u) << tz2::toNarrow(text);
    const std::wstring date = fileDateText(members.front()->getDate());
    EXPECT_EQ(text.substr(text.size() - date.size()), date) << "the first member's date";
    for (Icon* icon : marked) icon->setGroup(nullptr);
}

// Gives the file or folder the last-write time of that local date.
bool setLocalWriteTime(const std::wstring& path, WORD year, WORD month, WORD day, WORD hour, WORD minute)
{
    SYSTEMTIME local = {};
    local.wYear = year;
    local.wMonth = month;
    local.wDay = day;
    local.wHour = hour;
    local.wMinute = minute;
    SYSTEMTIME utc = {};
    FILETIME time = {};
    if (!TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc) || !SystemTimeToFileTime(&utc, &time)) return false;
    HANDLE item = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (item == INVALID_HANDLE_VALUE) return false;
    const bool set = SetFileTime(item, nullptr, nullptr, &time) != FALSE;
    CloseHandle(item);
    return set;
}

TEST_F(FrameAidsTest, TheFirstMarkedItemShowsItsOwnDateAFolderToo)
{
    buildScene();
    const std::wstring folder = tz2test::makeTempFolder(L"itemdates");
    const std::wstring file = folder + L"/a.txt";
    const std::wstring subfolder = folder + L"/photos";
    ASSERT_TRUE(tz2::writeFile(file, "x", 1));
    ASSERT_TRUE(tz2::createDirectory(subfolder, false));
    // A time with a one-digit day, month and hour: no leading zeros but
    // the hour's and the minute's.
    ASSERT_TRUE(setLocalWriteTime(subfolder, 2021, 7, 3, 9, 5));
    ASSERT_TRUE(setLocalWriteTime(file, 2019, 12, 24, 18, 30));
    struct Case {
        const char* name;
        std::wstring path;
        IconKind kind;
        const wchar_t* date;
    } cases[] = {
        {"a folder", subfolder, IconKind::Folder, L"Date: 3.7.2021 09:05."},
        {"a file", file, IconKind::File, L"Date: 24.12.2019 18:30."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Icon* icon = iconAt(Vector2Float(0.5f, 0.5f), 0.05f, c.path, c.kind);
        icon->setMarked(true);
        m_Tarvek.items().m_MarkedIcons = {icon};
        m_Tarvek.frameLoop().updateInfoPanelText();
        const std::wstring text = m_Tarvek.overlays().infoPanel().getText();
        ASSERT_GE(text.size(), wcslen(c.date)) << tz2::toNarrow(text);
        EXPECT_EQ(text.substr(text.size() - wcslen(c.date)), c.date) << tz2::toNarrow(text);
        // Nothing marked: the panel goes (by the next frame), and shows the
        // next text at once.
        icon->setMarked(false);
        m_Tarvek.items().m_MarkedIcons.clear();
        m_Tarvek.frameLoop().updateInfoPanelText();
        m_Tarvek.overlays().updateFileInfoPanel();
        EXPECT_FALSE(m_Tarvek.overlays().infoPanel().isVisible());
    }
}

TEST_F(FrameAidsTest, ADragOverAnIconNamesWhatItDropsIntoFromTheKindsKeptForIt)
{
    buildScene();
    Icon* dragged = iconAt(Vector2Float(0.2f, 0.2f), 0.05f);
    Icon* folder = iconAt(Vector2Float(0.5f, 0.5f), 0.05f, L"C:/desktop/folder", IconKind::Folder);
    Icon* program = iconAt(Vector2Float(0.7f, 0.5f), 0.05f, L"C:/desktop/tool.exe");
    HoveredIconKinds& kinds = m_Tarvek.overlays().hoveredKinds();

    // Hovering without a drag asks nothing.
    m_Tarvek.hoverState().m_pHoveredIcon = folder;
    m_Tarvek.frameLoop().updateFirstHelpTexts();
    EXPECT_EQ(kinds.getIcon(), nullptr);

    dragged->setMarked(true);
    m_Tarvek.items().m_MarkedIcons = {dragged};
    input().m_bLeftDown = true;
    tz2test::startCarry(m_Tarvek.mouse(), *dragged);
    struct Step {
        Icon* hovered;
        const wchar_t* help;
    };
    const Step steps[] = {{folder, L"Into the folder"}, {folder, L"Into the folder"}, {program, L"Open with tool?"}};
    for (const Step& step : steps) {
        m_Tarvek.hoverState().m_pHoveredIcon = step.hovered;
        m_Tarvek.overlays().setHelpText(L"");
        m_Tarvek.frameLoop().updateFirstHelpTexts();
        EXPECT_EQ(kinds.getIcon(), step.hovered);
        EXPECT_EQ(m_Tarvek.overlays().hoverHelp().getText(), step.help);
    }
    EXPECT_TRUE(kinds.isProgram());
    EXPECT_FALSE(kinds.isFolder());
    // The icon goes: its kinds with it.
    m_Tarvek.icons().forgetIcon(program, true);
    EXPECT_EQ(kinds.getIcon(), nullptr);
}

TEST_F(FrameAidsTest, TheMoveButtonShowsItsCursorExceptOverTheBarsButtons)
{
    buildScene();
    m_Tarvek.setPosition(500, 250);
    Icon* move = iconAt(Vector2Float(0.9f, 0.05f), 0.02f);
    Icon* undo = iconAt(Vector2Float(0.8f, 0.05f), 0.02f);
    Icon* file = iconAt(Vector2Float(0.5f, 0.5f), 0.05f);
    m_Tarvek.topBar().state().m_pMoveButton = move;
    m_Tarvek.topBar().state().m_pUndoButton = undo;
    move->setMarked(true); // toggled on
    struct Step {
        const char* name;
        Icon* hovered;
        int mode;
        bool spriteSeen; // the sprite is seen exactly while the system cursor is hidden
        tz2::Texture* picture;
    };
    const Step steps[] = {
        {"over a file", file, CursorMove, true, scene().m_pTransformCursorTexture.get()},
        {"over nothing", nullptr, CursorMove, true, scene().m_pTransformCursorTexture.get()},
        {"over the undo button", undo, CursorMove, false, scene().m_pTransformCursorTexture.get()},
        {"over the move button", move, CursorNormal, false, scene().m_pCursorTexture.get()},
    };
    for (const Step& step : steps) {
        m_Tarvek.hoverState().m_pHoveredIcon = step.hovered;
        m_Tarvek.frameLoop().updateCursorMode();
        m_Tarvek.frameLoop().updateCursorSprite();
        EXPECT_EQ(scene().m_iCursorMode, step.mode) << step.name;
        EXPECT_EQ(scene().m_pCursorSprite->isVisible(), step.spriteSeen) << step.name;
        EXPECT_EQ(scene().m_pCursorSprite->getTexture(), step.picture) << step.name;
    }
    m_Tarvek.hoverState().m_pHoveredIcon = nullptr;
    m_Tarvek.topBar().state().m_pMoveButton = nullptr;
    m_Tarvek.topBar().state().m_pUndoButton = nullptr;
}

// A message held for 10 s takes frames only for its two fades: the loop
// sleeps through the hold and the deadline timer wakes it for the fade out.
TEST_F(FrameAidsTest, AHeldMessageTakesFramesOnlyForItsFades)
{
    CentredMessage& message = m_Tarvek.overlays().centredMessage();
    message.setTickSource(&nowTicks, 1000.0);
    m_Tarvek.overlays().showCentredMessage(L"files added", 10000.0f);
    // Frames 10 ms apart while the loop keeps running.
    const auto runWhileKeptRunning = [this] {
        int frames = 0;
        do {
            m_Tarvek.updateFrame();
            ++frames;
            g_iNow += 10;
        } while (m_Tarvek.isKeepRunning() && frames < 100);
        return frames;
    };
    const int fadeIn = runWhileKeptRunning();
    EXPECT_GE(fadeIn, 10);
    EXPECT_LE(fadeIn, 12);
    EXPECT_TRUE(message.isHolding());
    EXPECT_TRUE(m_Tarvek.isDeadlineTimerSet());
    ASSERT_TRUE(m_Tarvek.frameLoop().millisecondsToNextDeadline());
    // The 10 s count from the show; the fade in and one frame have passed.
    EXPECT_NEAR(*m_Tarvek.frameLoop().millisecondsToNextDeadline(), 10000.0 - 110.0, 20.0);

    // The wake-up at the deadline: the fade out, then nothing.
    g_iNow += int64_t(*m_Tarvek.frameLoop().millisecondsToNextDeadline());
    const int fadeOut = runWhileKeptRunning();
    EXPECT_GE(fadeOut, 10);
    EXPECT_LE(fadeOut, 12);
    EXPECT_FALSE(message.isShown());
    EXPECT_FALSE(m_Tarvek.isDeadlineTimerSet());
}

} // namespace
