// What the marked icons cost per frame and per selection: the rebuild of
// the plates behind them (`DesktopSelection::updateSelectionRects`, every frame) and
// the end of a rectangle selection (`DesktopSelection::applySelectionRectangle`),
// with 1,000 and 5,000 marked icons, laid out apart (one plate each, the
// gathering's worst case), packed (one plate for all) and apart in one
// wholly marked rectangle group (one plate). The rebuild is
// measured in frames where one icon moved (the plates are gathered again)
// and in frames where nothing changed (they are kept).
//
// Built on the tests' support (a `Tarvek` without the desktop, on the
// recording renderer), so it runs through the tests' main; ctest never
// runs it:
//   scripts/wine-run.sh --build build build/tests-bin/selection_bench.exe [--counts=1000,5000]
#include "desktop/base/ViewState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/SelectionPlates.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "support/BenchmarkSupport.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using tz2test::nowMilliseconds;

using tz2test::HeadlessTarvek;

class BenchTarvek : public HeadlessTarvek {
public:
    SelectionPlates& plates() { return selection().plates(); }
};

struct Figures {
    double rebuildMs = 0.0; // one frame's rebuild after one icon moved, mean
    double keptMs = 0.0;    // one frame's rebuild with nothing changed, mean
    double applyMs = 0.0;   // one rectangle selection's end, mean
    size_t plates = 0;
};

Figures measure(int count, float spacing, bool grouped)
{
    Figures figures;
    BenchTarvek tarvek;
    if (!tarvek.setUp()) return figures;
    tarvek.scene().m_pLines = tz2::makePtr<tz2::Node>();
    tarvek.settings().m_bShowSelRect = true;
    tarvek.settings().m_fSelectionRectFadingOut = 1.0e6f;
    const int columns = int(std::ceil(std::sqrt(double(count))));
    std::vector<Icon*> marked;
    for (int i = 0; i < count; ++i) {
        Icon* icon = tarvek.makeIcon(L"C:/desk/a.txt", IconKind::File);
        icon->setSize(0.01f);
        icon->setCurrentSize(0.01f);
        icon->jumpToCentre(tz2::Vector2Float(float(i % columns) * spacing, float(i / columns) * spacing));
        icon->setMarked(true);
        marked.push_back(icon);
    }
    if (grouped) {
        std::vector<Icon*> members = marked;
        Group* group = tarvek.makeGroup();
        group->create(members, GroupShape::Rectangle, true);
        tarvek.selection().collectMarkedIcons();
        marked = tarvek.items().m_MarkedIcons;
    }
    tarvek.items().m_MarkedIcons = marked;
    tarvek.views().m_DesktopView = CameraView{0.0f, 0.0f, 1.0f / (float(columns) * spacing), 1.0f};

    tarvek.selection().updateSelectionRects(); // makes the frames and plates once
    constexpr int kFrames = 10;
    const tz2::Vector2Float home = marked.front()->getCentre();
    double start = nowMilliseconds();
    for (int frame = 0; frame < kFrames; ++frame) {
        marked.front()->jumpToCentre(home + tz2::Vector2Float(frame % 2 ? 0.0f : 1.0e-4f, 0.0f));
        tarvek.selection().updateSelectionRects();
    }
    figures.rebuildMs = (nowMilliseconds() - start) / kFrames;
    start = nowMilliseconds();
    for (int frame = 0; frame < kFrames; ++frame) tarvek.selection().updateSelectionRects();
    figures.keptMs = (nowMilliseconds() - start) / kFrames;
    figures.plates = tarvek.plates().m_SelectionRects.size();

    // Toggling the whole field twice leaves the marks as they were.
    const tz2::RectFloat field(-1.0f, -1.0f, float(columns) * spacing + 1.0f, float(columns) * spacing + 1.0f);
    constexpr int kSelections = 10;
    start = nowMilliseconds();
    for (int selection = 0; selection < kSelections; ++selection) {
        tarvek.selection().applySelectionRectangle(field, false, false);
        tarvek.selection().collectMarkedIcons();
    }
    figures.applyMs = (nowMilliseconds() - start) / kSelections;
    return figures;
}

TEST(SelectionBench, PlateRebuildAndRectangleSelection)
{
    for (const int count : tz2test::countsFromCommandLine(L"1000,5000")) {
        struct Layout {
            const char* name;
            float spacing;
            bool grouped;
        };
        for (const Layout& layout :
             {Layout{"apart", 0.2f, false}, Layout{"packed", 0.004f, false}, Layout{"group", 0.2f, true}}) {
            const Figures figures = measure(count, layout.spacing, layout.grouped);
            std::printf("%5d marked, %-6s: %5zu plates, per frame %8.3f ms after a move, %6.3f ms unchanged; "
                        "rectangle selection %6.3f ms\n",
                        count, layout.name, figures.plates, figures.rebuildMs, figures.keptMs, figures.applyMs);
        }
    }
}

} // namespace
