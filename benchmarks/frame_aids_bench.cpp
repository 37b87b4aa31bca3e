// What the frame's selection aids, cursor, screen effects and help texts
// cost per frame: each of their phases with 2,000 marked icons (and 2,000
// selection plates to colour), and the stroke phase with a free-line
// selection of 2,000 points (its first frame, which makes the lines, and the
// frames after it, which take them from the pool again).
//
// Built on the tests' support (a `Tarvek` without the desktop, recording
// renderer), so it runs through the tests' main; ctest never runs it:
//   scripts/wine-run.sh --build build build/tests-bin/frame_aids_bench.exe
#include "desktop/interaction/input/gestures/RectSelectGesture.h"
#include "desktop/interaction/input/gestures/StrokeSelectGesture.h"
#include "desktop/core/frame/FrameLoop.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "scene/graphic/Circle.h"
#include "scene/graphic/Line.h"
#include "scene/graphic/Rect.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "scene/graphic/postprocess/PostProcess.h"
#include "scene/renderop/Clear.h"
#include "support/BenchmarkSupport.h"
#include "support/HeadlessTarvek.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using tz2test::median;
using tz2test::nowMilliseconds;

using tz2test::HeadlessTarvek;

class Bench : public HeadlessTarvek {
public:
    SelectionPlates& plates() { return selection().plates(); }
};

using Phase = void (FrameLoop::*)();
// A label for the report and the member function to call; a phase fits the table only if it takes
// no arguments and returns nothing.
struct NamedPhase {
    const char* name;
    Phase phase;
};
// Each row is timed by itself, in this order, and adds to the "all" line. Labels longer than 26
// characters would push the figures out of their column.
const NamedPhase kPhases[] = {
    {"2 selection colours", &FrameLoop::colourSelectionAids},
    {"14 cursor mode", &FrameLoop::updateCursorMode},
    {"15 first help texts", &FrameLoop::updateFirstHelpTexts},
    {"16 edges and zoom effect", &FrameLoop::updateEdgesAndZoomEffect},
    {"17 selection rectangle", &FrameLoop::updateSelectionRectangle},
    {"19 info panel text", &FrameLoop::updateInfoPanelText},
    {"21 brush and stroke", &FrameLoop::updateBrushAndStroke},
    {"22 group drawing hints", &FrameLoop::updateGroupDrawingHints},
    {"23 cursor sprite", &FrameLoop::updateCursorSprite},
    {"24 scene effects", &FrameLoop::updateSceneEffects},
};

// Fills in the scene nodes the phases work on, so it has to run before the first phase is called.
// The nodes are bare and linked into no render tree here, so the figures hold the cost of setting
// them and not of drawing them.
void buildScene(SceneElements& scene)
{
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
}

// Sets up one heavy state, with 2,000 marked icons, as many plates and a running rectangle
// selection, then calls every phase of the table 200 times directly on the frame loop, without
// whole frames around them.
TEST(FrameAidsBench, PhasesWith2000MarkedIcons)
{
    tz2test::ComScope com;
    Bench tarvek;
    ASSERT_TRUE(tarvek.setUp());
    tarvek.setClientArea(0, 0, 1000, 500);
    buildScene(tarvek.scene());
    // Help is switched on and its texts are loaded, since failed text lookups would otherwise be
    // counted in the phases that write help.
    tarvek.settings().m_bShowHelp = true;
    ASSERT_TRUE(tarvek.loadTexts("info\thowtocreategroup\tG makes a group\n"
                                 "info\thowtoungroup\tU ungroups\n"
                                 "info\tfilesmarked\t files marked.\n"
                                 "info\tsize\t Size: \n"
                                 "info\tdate\t Date: \n"));

    // The first marked icon stands for a real file: its date is read in
    // every frame of the info panel.
    const std::wstring file = tz2test::makeTempFolder(L"frameaidsbench") + L"/first.txt";
    ASSERT_TRUE(tz2::writeFile(file, "x", 1));
    std::vector<Icon*> marked;
    for (int i = 0; i < 2000; ++i) {
        // Only the first path names a file that is made here; the other 1,999 are just names.
        Icon* icon = tarvek.makeIcon(i == 0 ? file : L"C:/desktop/file" + std::to_wstring(i) + L".txt", IconKind::File);
        icon->setSize(0.01f);
        icon->setCurrentSize(0.01f);
        // 50 columns by 40 rows inside the unit square: the last icon, 1999, falls in column 49 of
        // row 39, at (0.98, 0.975).
        icon->jumpToCentre(tz2::Vector2Float((i % 50) / 50.0f, (i / 50) / 40.0f));
        icon->setMarked(true);
        marked.push_back(icon);
    }
    // The list is set directly and has to agree with the flags set in the loop above, as nothing
    // here collects the marked icons.
    tarvek.items().m_MarkedIcons = marked;
    // One frame and one plate sprite for each marked icon, put straight into the lists so that the
    // colouring phase has its full load.
    for (int i = 0; i < 2000; ++i) {
        tarvek.plates().m_SelectionFrames.push_back(tz2::makePtr<tz2::Rect>());
        tarvek.plates().m_SelectionPlateSprites.push_back(tz2::makePtr<tz2::Sprite>());
    }
    // A rectangle selection over them, the pointer in the middle.
    MouseRouter& mouse = tarvek.mouse();
    // The gesture is handed over to the router's gestures and stays active through all the timed
    // phases, since nothing here ends it.
    mouse.gestures().start(
        std::make_unique<RectSelectGesture>(mouse.gestureContext(), tz2::Vector2Float(0.1f, 0.1f), PointerSample{}));
    tarvek.setPosition(500, 250);

    const int frames = 200;
    std::printf("2000 marked icons, %d frames (median per frame):\n", frames);
    double total = 0.0;
    // One phase runs all its frames before the next begins, so it meets the state its own last
    // call left, not that of a whole frame.
    for (const NamedPhase& named : kPhases) {
        std::vector<double> times;
        for (int frame = 0; frame < frames; ++frame) {
            const double start = nowMilliseconds();
            (tarvek.frameLoop().*named.phase)();
            times.push_back(nowMilliseconds() - start);
        }
        // The total is a sum of medians and not the median of whole frames: phases of 0.2 ms and
        // 0.3 ms add 0.5 ms.
        total += median(times);
        std::printf("  %-26s %8.3f ms\n", named.name, median(times));
    }
    std::printf("  %-26s %8.3f ms\n", "all", total);
    std::fflush(stdout);
    DeleteFileW(file.c_str());
}

// Feeds a free-line selection through the gesture itself, then times only the phase that turns its
// points into lines.
TEST(FrameAidsBench, StrokeOf2000Points)
{
    tz2test::ComScope com;
    Bench tarvek;
    ASSERT_TRUE(tarvek.setUp());
    tarvek.setClientArea(0, 0, 1000, 500);
    buildScene(tarvek.scene());
    MouseRouter& mouse = tarvek.mouse();
    // Points run from left to right in steps of 0.0005 while the height climbs through seven
    // levels and falls back: point 6 is at about 0.586, point 7 at 0.5 again. No two points
    // coincide, and neighbours always differ in height.
    const auto point = [](int i) {
        PointerSample pointer;
        pointer.scene = tz2::Vector2Float(i / 2000.0f, 0.5f + 0.1f * (i % 7) / 7.0f);
        return pointer;
    };
    // The start takes points 0 and 1 and the loop sends 2 to 1999, which makes 2,000 in all.
    mouse.gestures().start(std::make_unique<StrokeSelectGesture>(mouse.gestureContext(), point(0).scene, point(1)));
    for (int i = 2; i < 2000; ++i) mouse.gestures().move(point(i));

    // The first call is kept out of `times`: among 200 later frames its cost would vanish in the
    // median.
    double start = nowMilliseconds();
    tarvek.frameLoop().updateBrushAndStroke();
    const double first = nowMilliseconds() - start;
    std::vector<double> times;
    for (int frame = 0; frame < 200; ++frame) {
        start = nowMilliseconds();
        tarvek.frameLoop().updateBrushAndStroke();
        times.push_back(nowMilliseconds() - start);
    }
    // 2,000 points are joined by 1,999 lines. As the count is taken after all 201 calls, it also
    // shows that the later frames left no extra lines in the list. A wrong count ends the test
    // before any figure is printed.
    ASSERT_EQ(tarvek.scene().m_StrokeLines.size(), 1999u);
    std::printf("stroke of 2000 points: first frame (1999 lines made) %.3f ms, later frames median %.3f ms, best "
                "%.3f ms\n",
                first, median(times), *std::min_element(times.begin(), times.end()));
    std::fflush(stdout);
}

} // namespace
