// The camera built alone: its views and bounds, moves and jumps, the camera
// path and the spaces' edges over a pointer stand-in and recording calls.
#include "app/DirectoryManager.h"
#include "desktop/base/FrameFlags.h"
#include "desktop/core/IconPlacement.h"
#include "desktop/core/camera/DesktopCamera.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/Selection.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/Logger.h"
#include "support/StandInParts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using tz2::RectInt;
using V = tz2::Vector2Float;

// The one clock of the tests. It is paired with a rate of 1000.0 wherever it is handed over, so
// one tick is one millisecond. Nothing resets it between tests, so a test adds to it and relies on
// differences, not on its value.
int64_t g_Ticks = 1000;
int64_t fakeTicks() { return g_Ticks; }

// A camera over empty icon lists; `input` is what its input slot answers,
// the other slots record what the camera asked, in order.
struct CameraBench {
    // The order of these members matters: they are built from top to bottom, and the lists are
    // needed by the selection and the placement, and all of them by the camera. The recording
    // calls hold a pointer to this bench, so it must stay where it was built.
    IconLists items;
    Selection selection{items};
    IconPlacement placement{items};
    FrameFlags flags;
    // 1001 pixels across are numbered 0 to 1000, so 500 is the middle and 1000 the last pixel at
    // the right edge.
    tz2test::StandInPointer pointer{1001, 501};
    CameraInput input;
    bool menuOpen = false;
    bool sceneHasCornerLabel = true;
    // What the camera asked, as text, so that one comparison checks both the calls and their
    // order. Hint fades are kept out of it, because they would break these exact lists.
    std::vector<std::wstring> asked;
    // The corner hints as faded, in order.
    std::vector<std::pair<std::wstring, float>> hints;
    DesktopCamera camera{{items, selection, placement, flags, pointer}, calls()};

    CameraBench()
    {
        // Puts both clocks of the views on the tests' ticks, so that a path or a move advances
        // only when a test adds to them.
        camera.views().m_CameraPath.setTickSource(&fakeTicks, 1000.0);
        camera.views().m_CameraMove.moveTimer = tz2::Timer(&fakeTicks, 1000.0);
    }

    CameraCalls calls()
    {
        CameraCalls made;
        // The answer is a fresh copy at each call, so a test can change the bench's input between
        // two frames and the next question sees it.
        made.input = [this] { return input; };
        made.setKeepRunning = [this](bool keep) { asked.push_back(keep ? L"keep running" : L"may sleep"); };
        made.showCentredMessage = [this](const wchar_t* group, const wchar_t* key, float) {
            asked.push_back(std::wstring(L"message ") + group + L"/" + key);
        };
        made.hideCentredMessage = [this] { asked.push_back(L"hide message"); };
        // Answers null whatever is asked, which stands for a point with no icon under it.
        made.pickIcon = [this](const tz2::Vector2Float&, bool, bool, bool) {
            asked.push_back(L"pick");
            return static_cast<Icon*>(nullptr);
        };
        made.endShortcutFlight = [this] { asked.push_back(L"end shortcut flight"); };
        made.isAnyPopupMenuOpen = [this] { return menuOpen; };
        made.markLayoutChanged = [this] { asked.push_back(L"layout changed"); };
        made.showCornerLabel = [this](const wchar_t* text) {
            // A null text takes the label away and is recorded as "label none"; appending the null
            // pointer itself to a string would be undefined.
            asked.push_back(std::wstring(L"label ") + (text ? text : L"none"));
        };
        made.fadeCornerHint = [this](const wchar_t* key, float opacity, bool& shown) {
            // Keeps the fade and reports back through the reference whether the hint can be seen,
            // which is so for an opacity above 0.
            hints.emplace_back(key, opacity);
            shown = opacity > 0.0f;
        };
        made.hasCornerLabel = [this] { return sceneHasCornerLabel; };
        return made;
    }
};

// cam.orv's folder "configappdata", registered once for this program in a
// temporary folder of its own; the file itself removed.
std::wstring freshCameraPathFile()
{
    // The folder is made and registered on the first call and shared by later ones. It ends in a
    // slash because the file's name is appended to it as it stands. Deleting the file on each call
    // gives every caller a start without a saved path.
    static const std::wstring folder = [] {
        const std::wstring made = tz2test::makeTempFolder(L"camera") + L"/";
        tz2::getDirectoryManager().addDirectory("configappdata", made);
        return made;
    }();
    const std::wstring file = folder + L"cam.orv";
    tz2::deleteFile(file);
    return file;
}

// The program's logger writes to a file of this test's own; answers it.
const std::wstring& testLog()
{
    // The logger is pointed at its file on the first call only, so a test calls this before the
    // camera has anything to log.
    static const std::wstring file = [] {
        const std::wstring made = tz2test::makeTempFolder(L"cameralog") + L"/logger.log";
        tz2::getLogger().init(tz2::Filename(made.c_str()));
        return made;
    }();
    return file;
}

// The lines of the log that speak of the camera path.
size_t cameraPathLogLines()
{
    // Counts mentions, so a line that said the words twice would count twice. The log grows over
    // the whole run, which is why the tests compare a count taken before a step with one taken
    // after it.
    const std::string log = tz2test::readFileBytes(testLog());
    size_t count = 0;
    for (size_t at = log.find("camera path"); at != std::string::npos; at = log.find("camera path", at + 1)) ++count;
    return count;
}

// Compares exactly, without a tolerance. That suits views that are copied, set to a target or read
// back from the file, not ones reached by arithmetic.
bool sameView(const CameraView& a, const CameraView& b)
{
    return a.offsetX == b.offsetX && a.offsetY == b.offsetY && a.zoomX == b.zoomX && a.zoomY == b.zoomY;
}

// The space point shown at normalized `at` in `view`.
V pointUnder(const CameraView& view, const V& at)
{
    return V(view.offsetX + at.x / view.zoomX, view.offsetY + at.y / view.zoomY);
}

// The step is relative: the new zoom is the old one times 1 + step. In the first case the point
// under x 0.3 is 2 + 0.3 / 0.5 = 2.6. The zoom grows to 0.625, so the offset has to move to 2.6 -
// 0.3 / 0.625 = 2.12 for 2.6 to stay under the pointer.
TEST(DesktopCamera, ZoomAtThePointerKeepsThePointUnderItInTheActiveView)
{
    struct Case {
        const char* name;
        bool screenSpaceMode;
        float step;
    } cases[] = {
        {"desktop, in", false, 0.25f},
        {"desktop, out", false, -0.2f},
        {"screen space, in", true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraBench bench;
        DesktopCamera& camera = bench.camera;
        camera.views().m_DesktopView = CameraView{2.0f, -1.0f, 0.5f, 0.25f};
        camera.views().m_ScreenSpaceView = CameraView{0.5f, 0.5f, 2.0f, 2.0f};
        camera.spaces().m_bScreenSpaceMode = c.screenSpaceMode;
        // A copy taken before the zoom, while `active` below is a reference and shows the view as
        // it is after it.
        const CameraView other = c.screenSpaceMode ? camera.views().m_DesktopView : camera.views().m_ScreenSpaceView;
        const V anchor(0.3f, 0.7f);
        const CameraView& active = c.screenSpaceMode ? camera.views().m_ScreenSpaceView : camera.views().m_DesktopView;
        const V before = pointUnder(active, anchor);
        // Copied as well, since the zoom changes the value behind `active`.
        const float zoomX = active.zoomX;
        camera.zoomViewAtPointer(c.step, anchor);
        EXPECT_FLOAT_EQ(camera.getViewZoomX(), zoomX * (1.0f + c.step));
        EXPECT_NEAR(pointUnder(active, anchor).x, before.x, 1e-5f);
        EXPECT_NEAR(pointUnder(active, anchor).y, before.y, 1e-5f);
        const CameraView& untouched =
            c.screenSpaceMode ? camera.views().m_DesktopView : camera.views().m_ScreenSpaceView;
        EXPECT_EQ(untouched.zoomX, other.zoomX) << "the other space's view stays";
        EXPECT_EQ(untouched.offsetX, other.offsetX);
    }
}

// A zoom of 0 is raised to the minimum, for positions in space are found by dividing by the zoom.
// The bounds are 100 wide, so the expected minimum of 1/800 is an eighth of the 1/100 that would
// just show them whole. Values above it, such as 0.5, and offsets pass unchanged.
TEST(DesktopCamera, SettersKeepTheZoomAboveTheMinimum)
{
    CameraBench bench;
    DesktopCamera& camera = bench.camera;
    camera.views().m_SceneBounds = tz2::RectFloat(0.0f, 0.0f, 100.0f, 1.0f);
    camera.setViewZoomX(0.0f);
    camera.setViewZoomY(0.5f);
    camera.setViewOffsetX(-3.0f);
    EXPECT_FLOAT_EQ(camera.minimumViewZoom(), 1.0f / 800.0f);
    EXPECT_FLOAT_EQ(camera.getViewZoomX(), 1.0f / 800.0f);
    EXPECT_FLOAT_EQ(camera.getViewZoomY(), 0.5f);
    EXPECT_EQ(camera.getViewOffsetX(), -3.0f);
    EXPECT_EQ(camera.views().m_DesktopView.offsetX, -3.0f);
}

TEST(DesktopCamera, MonitorsMapIntoRendererPixelsAndTheMoveFitsTheOneUnderThePointer)
{
    CameraBench bench;
    DesktopCamera& camera = bench.camera;
    EXPECT_FALSE(camera.monitorRectAtPointer()) << "no monitors yet";
    // A client area of 2000 x 1000 from the left monitor's left edge, a
    // renderer of half that.
    bench.pointer.clientX = -1000;
    // One more than the span of 2000, as the pixels run from 0 to 2000; the renderer's sizes below
    // follow the same rule.
    bench.pointer.clientWidth = 2001;
    bench.pointer.clientHeight = 1001;
    bench.pointer.rendererWidth = 1001;
    bench.pointer.rendererHeight = 501;
    camera.setMonitors({RectInt(0, 0, 1000, 1000), RectInt(-1000, 0, 0, 1000)});
    const ScreenToRenderer mapping = camera.screenToRenderer();
    EXPECT_EQ(mapping.origin, tz2::Vector2Int(-1000, 0));
    EXPECT_NEAR(mapping.scaleX, 1001.0f / 2001.0f, 1e-6f);

    bench.pointer.setPosition(200, 300); // on the left monitor
    EXPECT_EQ(camera.monitorAtPointer(), 1);
    ASSERT_TRUE(camera.monitorRectAtPointer());
    EXPECT_EQ(camera.monitorRectAtPointer()->left, 0);
    // The left monitor ends 1000 client pixels from the origin, and 1000 * 1001 / 2001 is about
    // 500.2. The bound of 501 leaves room for rounding either way.
    EXPECT_LE(camera.monitorRectAtPointer()->right, 501);
    bench.pointer.setPosition(1600, 300);
    EXPECT_EQ(camera.monitorAtPointer(), 0);

    CameraMove& move = camera.views().m_CameraMove;
    // The move is aimed by hand at the unit square from 0 to 1. To show it in the right half only,
    // the zoom halves to 0.5, and the offset becomes about -1, since -1 + 0.5 / 0.5 = 0 puts the
    // square's left side at the middle of the renderer.
    move.moveTargetOffset = V(0.0f, 0.0f);
    move.moveZoomXTo = move.moveZoomYTo = 1.0f;
    camera.fitViewToMonitor();
    EXPECT_NEAR(move.moveZoomXTo, 0.5f, 1e-3f) << "squeezed into the right half";
    EXPECT_LT(move.moveTargetOffset.x, -0.9f);

    camera.setMonitors({RectInt(0, 0, 1000, 1000)});
    move.moveZoomXTo = 1.0f;
    camera.fitViewToMonitor();
    EXPECT_EQ(move.moveZoomXTo, 1.0f) << "one monitor: the move is left as aimed";
}

// Carrying marked icons or selecting in a plane cuts the range to a quarter, 1.8 * 0.25 = 0.45,
// and selecting at every depth lifts that cut. The narrow range is 0.45 in each case, whatever the
// input says.
TEST(DesktopCamera, TheDepthToleranceFollowsWhatTheInputSays)
{
    struct Case {
        const char* name;
        bool markedDragged;
        bool selecting;
        bool allDepths;
        float factor;
    } cases[] = {
        {"nothing runs", false, false, false, 1.0f},
        {"marked icons carried", true, false, false, 0.25f},
        {"a plane selection", false, true, false, 0.25f},
        {"a selection of every depth", false, true, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraBench bench;
        bench.input.markedDragged = c.markedDragged;
        bench.input.gestures.selecting = c.selecting;
        bench.input.selectsAllDepths = c.allDepths;
        EXPECT_FLOAT_EQ(bench.camera.depthRangeFactor(), c.factor);
        EXPECT_FLOAT_EQ(bench.camera.depthRange(), 1.8f * c.factor);
        EXPECT_FLOAT_EQ(bench.camera.narrowDepthRange(), 0.45f);
    }
}

// The scene is 4 wide and 2 high. The zoom on both axes is the width's 1/4 and not the height's
// 1/2, so that the whole width fits, and the offset is the scene's lower corner. The start asks
// for the loop and the message; the end takes the message away.
TEST(DesktopCamera, AJumpToTheWholeSceneIsOneMoveThatLandsOnItsTarget)
{
    CameraBench bench;
    DesktopCamera& camera = bench.camera;
    camera.views().m_SceneBounds = tz2::RectFloat(-2.0f, -1.0f, 2.0f, 1.0f);
    camera.zoomToMarkedIcons(); // nothing marked: the whole scene
    EXPECT_EQ(bench.asked, (std::vector<std::wstring>{L"keep running", L"message info/totop"}));
    const CameraMove& move = camera.views().m_CameraMove;
    ASSERT_TRUE(move.moving);
    EXPECT_EQ(move.moveTargetOffset, V(-2.0f, -1.0f));
    EXPECT_FLOAT_EQ(move.moveZoomXTo, 0.25f);

    bench.asked.clear();
    // After 250 ms the move is still under way, and after 550 ms in all it is over, so its length
    // lies between the two.
    g_Ticks += 250;
    camera.animateCameraMove();
    EXPECT_TRUE(move.moving) << "half way";
    EXPECT_TRUE(bench.flags.m_bAnimating);
    EXPECT_TRUE(bench.asked.empty());
    g_Ticks += 300;
    camera.animateCameraMove();
    EXPECT_FALSE(move.moving);
    // The landing is exact: the view takes the target's own values instead of ending close to
    // them.
    EXPECT_TRUE(sameView(camera.views().m_DesktopView, CameraView{-2.0f, -1.0f, 0.25f, 0.25f}));
    EXPECT_EQ(bench.asked, (std::vector<std::wstring>{L"hide message", L"end shortcut flight"}));
}

TEST(DesktopCamera, JumpsToIconsAskTheirQuestionsAndStartNoMoveWithoutATarget)
{
    CameraBench bench;
    DesktopCamera& camera = bench.camera;
    // The flight is refused after the one question, with no message and no call to keep the loop
    // running.
    EXPECT_FALSE(camera.zoomToIconAt(V(0.5f, 0.5f), true, false, false));
    EXPECT_EQ(bench.asked, std::vector<std::wstring>{L"pick"}) << "no icon there: no flight";
    bench.asked.clear();
    camera.zoomToOriginIcon();
    camera.zoomToTrashIcon();
    camera.flyToComputerIcon();
    camera.flyToNextMarked();
    EXPECT_TRUE(bench.asked.empty()) << "the scene has none of them, nothing is marked";
    EXPECT_FALSE(camera.views().m_CameraMove.moving);
}

TEST(DesktopCamera, APathIsSavedAndLoadedWhole)
{
    testLog();
    const std::wstring file = freshCameraPathFile();
    CameraBench first;
    first.camera.views().m_DesktopView = CameraView{0.25f, -3.5f, 0.5f, 0.125f};
    // 1e-7 would become 0 in a text with six fixed decimals, so the exact comparisons below also
    // check that the file keeps small values.
    first.camera.views().m_ScreenSpaceView = CameraView{1e-7f, 2.5f, 3.0f, 0.75f};
    g_Ticks += 600;
    first.camera.recordCameraPath(); // the views rested: recorded and written
    first.camera.views().m_DesktopView = CameraView{4.0f, 4.0f, 2.0f, 2.0f};
    g_Ticks += 600;
    first.camera.recordCameraPath();
    // One path holds the views of both spaces, told apart by each entry's screenSpace mark; the
    // two recordings leave three entries here.
    ASSERT_EQ(first.camera.views().m_CameraPath.getEntries().size(), 3u);
    const std::string written = tz2test::readFileBytes(file);
    ASSERT_FALSE(written.empty());

    CameraBench second;
    // Values that occur nowhere in the file, so a load that left the view alone would be noticed.
    second.camera.views().m_DesktopView = CameraView{9.0f, 9.0f, 9.0f, 9.0f};
    second.camera.loadCameraPath();
    EXPECT_TRUE(sameView(second.camera.views().m_DesktopView, first.camera.views().m_DesktopView));
    EXPECT_TRUE(sameView(second.camera.views().m_ScreenSpaceView, first.camera.views().m_ScreenSpaceView));
    EXPECT_EQ(second.camera.views().m_CameraPath.getIndex(), first.camera.views().m_CameraPath.getIndex());
    const auto& before = first.camera.views().m_CameraPath.getEntries();
    const auto& after = second.camera.views().m_CameraPath.getEntries();
    // Must stop the test when the sizes differ, because the walk below advances `entry` without
    // checking for its end.
    ASSERT_EQ(after.size(), before.size());
    auto entry = before.begin();
    for (const CameraPathEntry& read : after) {
        EXPECT_EQ(read.screenSpace, entry->screenSpace);
        EXPECT_EQ(read.offsetX, entry->offsetX);
        EXPECT_EQ(read.offsetY, entry->offsetY);
        EXPECT_EQ(read.zoomX, entry->zoomX);
        EXPECT_EQ(read.zoomY, entry->zoomY);
        ++entry;
    }
    second.camera.saveCameraPath();
    EXPECT_EQ(tz2test::readFileBytes(file), written) << "what was read is written back unchanged";

    // A step back flies to the older entry, with its message and the loop
    // kept turning; none while the middle button is held.
    second.input.middleDown = true;
    second.camera.stepCameraPathBack();
    EXPECT_FALSE(second.camera.views().m_CameraMove.moving);
    EXPECT_TRUE(second.asked.empty());
    second.input.middleDown = false;
    second.camera.stepCameraPathBack();
    EXPECT_TRUE(second.camera.views().m_CameraMove.moving);
    ASSERT_FALSE(second.asked.empty());
    EXPECT_EQ(second.asked.back(), L"keep running");
    tz2::deleteFile(file);
}

// A write of cam.orv that another program's open file refuses (a reader
// holding it just while it is replaced) keeps the path waiting: it is
// written again once the pause is over, not while a button holds, and the
// file never holds a half.
TEST(DesktopCamera, AWriteOfThePathThatFailsIsTriedAgainUntilItGoesThrough)
{
    testLog();
    const std::wstring file = freshCameraPathFile();
    CameraBench bench;
    ViewState& views = bench.camera.views();
    // The bench puts only the path and the move on the tests' clock; the retry's pauses need it
    // too, or they could not be stepped over by hand.
    views.m_CameraPathSave = SaveRetry(&fakeTicks, 1000.0);
    views.m_DesktopView = CameraView{0.25f, -3.5f, 0.5f, 0.125f};
    g_Ticks += 600;
    bench.camera.recordCameraPath();
    const std::string before = tz2test::readFileBytes(file);
    ASSERT_FALSE(before.empty());

    // Sharing for reading only lets the test still read the file while Windows refuses to have it
    // replaced under this handle.
    HANDLE reader = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    const size_t logged = cameraPathLogLines();
    views.m_DesktopView = CameraView{4.0f, 4.0f, 2.0f, 2.0f};
    g_Ticks += 600;
    bench.camera.recordCameraPath(); // recorded; the write is refused
    // Built from the path in memory, which the refused write has not lost. It has to differ from
    // the old bytes, or the comparisons below would prove nothing.
    const std::string wanted =
        formatCameraPathFile(views.m_CameraPath.toFile(views.m_DesktopView, views.m_ScreenSpaceView));
    ASSERT_NE(wanted, before);
    EXPECT_EQ(tz2test::readFileBytes(file), before);
    EXPECT_EQ(cameraPathLogLines(), logged + 1) << "one line says it waits";
    EXPECT_EQ(bench.camera.millisecondsToCameraPathDeadline(), std::optional<double>(250.0));

    // Before the pause is over nothing is tried; then the file is still
    // held: one more failure, the pause doubles, nothing more logged.
    g_Ticks += 100;
    bench.camera.recordCameraPath();
    EXPECT_EQ(views.m_CameraPathSave.failures(), 1);
    // 100 of the 250 ms have gone, so 150 are left, and the failure count stays at 1 because no
    // write was tried.
    EXPECT_EQ(bench.camera.millisecondsToCameraPathDeadline(), std::optional<double>(150.0));
    g_Ticks += 150;
    bench.camera.recordCameraPath();
    EXPECT_EQ(views.m_CameraPathSave.failures(), 2);
    EXPECT_EQ(bench.camera.millisecondsToCameraPathDeadline(), std::optional<double>(500.0));
    EXPECT_EQ(cameraPathLogLines(), logged + 1);
    // From here a write can succeed, but the path still has to wait out its pause of 500 ms.
    CloseHandle(reader);

    // Due while the middle button holds: it waits for the release, and the
    // loop's timer is not set for it meanwhile.
    g_Ticks += 600;
    bench.input.middleDown = true;
    EXPECT_EQ(bench.camera.millisecondsToCameraPathDeadline(), std::nullopt);
    bench.camera.recordCameraPath();
    EXPECT_EQ(tz2test::readFileBytes(file), before);
    bench.input.middleDown = false;
    // 600 ms have passed against a pause of 500, and the overdue write reads as 0 and not as -100.
    // No value at all means that there is nothing to set a timer for, as while the button is held
    // or once the path is saved.
    EXPECT_EQ(bench.camera.millisecondsToCameraPathDeadline(), std::optional<double>(0.0));
    bench.camera.recordCameraPath();
    EXPECT_EQ(tz2test::readFileBytes(file), wanted);
    EXPECT_FALSE(views.m_CameraPathSave.isPending());
    EXPECT_EQ(bench.camera.millisecondsToCameraPathDeadline(), std::nullopt);
    EXPECT_EQ(cameraPathLogLines(), logged + 2) << "one line says it went through";
    tz2::deleteFile(file);
}

// A refused file leaves nothing behind in memory: the view falls back to the default one, not to
// the 9s set before, and the path is empty with index -1. Quitting with such an empty path must
// not write, or the damaged file would be replaced.
TEST(DesktopCamera, ADamagedPathFileIsRefusedAndLeftAsItIs)
{
    testLog();
    const std::wstring file = freshCameraPathFile();
    for (const std::string& damaged :
         {std::string("1 1 2 0.5 0.5 0 0 1"), std::string("camera path"), std::string("-1 1 2 0 0.5 0 0 1 1 0 ")}) {
        SCOPED_TRACE(damaged);
        ASSERT_TRUE(tz2::replaceFile(file, damaged.data(), damaged.size()));
        CameraBench bench;
        bench.camera.views().m_DesktopView = CameraView{9.0f, 9.0f, 9.0f, 9.0f};
        const size_t logged = cameraPathLogLines();
        bench.camera.loadCameraPath();
        EXPECT_EQ(cameraPathLogLines(), logged + 1) << "one line says why";
        EXPECT_TRUE(sameView(bench.camera.views().m_DesktopView, CameraView{}));
        EXPECT_TRUE(bench.camera.views().m_CameraPath.getEntries().empty());
        EXPECT_EQ(bench.camera.views().m_CameraPath.getIndex(), -1);
        bench.camera.recordCameraPathAtQuit();
        EXPECT_EQ(tz2test::readFileBytes(file), damaged) << "a quit with nothing to keep leaves the file";
    }
    tz2::deleteFile(file);
}

// The pointer at renderer pixel x of the stand-in's 1001 pixels, then one
// frame of both edges.
void edgeFrameAt(CameraBench& bench, int x)
{
    bench.pointer.setPosition(x, 250);
    bench.camera.updateScreenEdges();
    bench.camera.updateBackSpaceEdge();
}

// A drag here is both the marked icons held and the left button down. The hint grows as the
// pointer nears the edge, 0.7 at pixel 5 and 1.0 at pixel 0, and the switch comes only at pixel 0.
TEST(DesktopCamera, DraggingToTheLeftEdgeSwitchesTheScreenSpaceOncePerVisit)
{
    CameraBench bench;
    const SpaceState& spaces = bench.camera.spaces();
    bench.input.gestures.markedHeld = true;
    bench.input.leftDown = true;
    edgeFrameAt(bench, 500); // away from the edge: armed
    EXPECT_FALSE(spaces.m_bScreenSpaceMode);
    // Drops the fades of the arming frame, so that the count of one below belongs to the frame in
    // the band.
    bench.hints.clear();
    bench.pointer.setPosition(5, 250); // in the band: the hint fades in
    bench.camera.updateScreenEdges();
    ASSERT_EQ(bench.hints.size(), 1u);
    EXPECT_EQ(bench.hints[0].first, L"front");
    EXPECT_NEAR(bench.hints[0].second, 0.7f, 1e-3f);
    EXPECT_FALSE(spaces.m_bScreenSpaceMode);

    bench.pointer.setPosition(0, 250);
    bench.camera.updateScreenEdges();
    EXPECT_TRUE(spaces.m_bScreenSpaceMode);
    // The full list is compared, so it also shows that the arming frame and the frame in the band
    // asked for nothing.
    EXPECT_EQ(bench.asked, std::vector<std::wstring>{L"label Top Space"});
    EXPECT_EQ(bench.hints.back(), (std::pair<std::wstring, float>(L"front", 1.0f)));
    bench.camera.updateScreenEdges();
    EXPECT_TRUE(spaces.m_bScreenSpaceMode) << "one switch per visit";

    // Without a drag the edge switches nothing.
    CameraBench still;
    edgeFrameAt(still, 500);
    edgeFrameAt(still, 0);
    EXPECT_FALSE(still.camera.spaces().m_bScreenSpaceMode);
    EXPECT_TRUE(still.asked.empty());
}

// The mirror of the left edge: pixel 995 is 5 from the last pixel, 1000, and gives the same 0.7.
// Without a corner label the hint is still faded and the space still switches; only the alpha kept
// for the icons stays 0.
TEST(DesktopCamera, DraggingToTheRightEdgeSwitchesTheBackSpace)
{
    for (const bool hasLabel : {true, false}) {
        SCOPED_TRACE(hasLabel ? "the scene has the corner label" : "no corner label");
        CameraBench bench;
        bench.sceneHasCornerLabel = hasLabel;
        const SpaceState& spaces = bench.camera.spaces();
        bench.input.gestures.markedHeld = true;
        bench.input.leftDown = true;
        edgeFrameAt(bench, 500);
        bench.pointer.setPosition(995, 250); // in the right band
        bench.camera.updateBackSpaceEdge();
        ASSERT_FALSE(bench.hints.empty());
        EXPECT_EQ(bench.hints.back().first, L"back");
        EXPECT_NEAR(bench.hints.back().second, 0.7f, 1e-3f);
        EXPECT_EQ(spaces.m_fBackHintAlpha, hasLabel ? bench.hints.back().second : 0.0f)
            << "the icons fade by the hint only when it is shown";
        bench.pointer.setPosition(1000, 250);
        bench.camera.updateBackSpaceEdge();
        EXPECT_TRUE(spaces.m_bBackSpaceMode);
        EXPECT_EQ(bench.asked, std::vector<std::wstring>{L"label Back Space"});
        bench.camera.updateBackSpaceEdge();
        EXPECT_TRUE(spaces.m_bBackSpaceMode) << "one switch per visit";
    }
}

// While held, a mode neither changes nor touches the corner label, so the list of calls stays
// empty.
TEST(DesktopCamera, TheModesHoldStillWhileAMenuIsOpenOrTheCameraMoves)
{
    struct Case {
        const char* name;
        bool menuOpen;
        bool moving;
        bool switches;
    } cases[] = {
        {"free", false, false, true},
        {"a popup menu is open", true, false, false},
        {"a camera move runs", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraBench bench;
        bench.menuOpen = c.menuOpen;
        // Setting the mark by hand is enough to hold the modes; no move has to be started.
        bench.camera.views().m_CameraMove.moving = c.moving;
        bench.camera.setScreenSpaceMode(true);
        EXPECT_EQ(bench.camera.spaces().m_bScreenSpaceMode, c.switches);
        // The first space is left before the other is entered, which accounts for "label none"
        // between the two names.
        bench.camera.setScreenSpaceMode(false);
        bench.camera.setBackSpaceMode(true);
        EXPECT_EQ(bench.camera.spaces().m_bBackSpaceMode, c.switches);
        const std::vector<std::wstring> labels = {L"label Top Space", L"label none", L"label Back Space"};
        EXPECT_EQ(bench.asked, c.switches ? labels : std::vector<std::wstring>{});
    }
}

} // namespace
