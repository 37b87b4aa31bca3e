// What one pointer move costs while marked icons are carried, and a whole
// frame of that drag (the move, the update and the drawing), with 1,000 and
// 5,000 marked icons in 50 fully marked line groups and in one.
//
// Built on the tests' support (a `Tarvek` without the desktop, recording
// renderer), so it runs through the tests' main; ctest never runs it:
//   scripts/wine-run.sh --build build build/tests-bin/carry_bench.exe
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "support/CarryStart.h"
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
    void frame()
    {
        updateFrame();
        renderFrame();
    }
};

void carry(int count, int groups)
{
    tz2test::ComScope com;
    Bench tarvek;
    ASSERT_TRUE(tarvek.setUp());
    tarvek.setClientArea(0, 0, 1000, 500);
    std::vector<Icon*> icons;
    for (int i = 0; i < count; ++i) {
        Icon* icon = tarvek.makeIcon(L"C:/desktop/file" + std::to_wstring(i) + L".txt", IconKind::File);
        icon->setSize(0.01f);
        icon->setCurrentSize(0.01f);
        icon->jumpToPosition(tz2::Vector2Float((i % 100) / 100.0f, (i / 100) / 50.0f));
        icons.push_back(icon);
    }
    // Line groups of the icons, every icon and marker marked.
    const int perGroup = count / groups;
    for (int g = 0; g < groups; ++g) {
        std::vector<Icon*> members(icons.begin() + g * perGroup, icons.begin() + (g + 1) * perGroup);
        tarvek.makeGroup()->create(members, GroupShape::Line, true);
    }
    for (const tz2::PtrOf<Icon>& icon : tarvek.items().m_Icons) icon->setMarked(true);
    tarvek.selection().collectMarkedIcons();
    InteractionState& input = tarvek.input();
    input.m_bLeftDown = true;
    input.m_bLeftDragged = true;
    tarvek.setPosition(500, 250);
    tz2test::startCarry(tarvek.mouse(), *icons.front());

    std::vector<double> moves, frames;
    for (int i = 1; i <= 200; ++i) {
        tarvek.setPosition(500 + (i % 2), 250);
        const double start = nowMilliseconds();
        tarvek.inputPart().onMouseMove(0, nullptr);
        const double moved = nowMilliseconds();
        tarvek.frame();
        moves.push_back(moved - start);
        frames.push_back(nowMilliseconds() - start);
    }
    // The frame's help texts ask for language groups the bench does not
    // load; their failed lookups are not what is measured.
    tz2test::takeAssertions();
    std::printf(
        "%d marked icons in %d groups (%zu in the list): one carry move %.3f ms, the frame with it %.3f ms (medians)\n",
        count, groups, tarvek.items().m_MarkedIcons.size(), median(moves), median(frames));
    std::fflush(stdout);
}

TEST(CarryBench, OneMoveAndItsFrame)
{
    for (int count : {1000, 5000})
        for (int groups : {50, 1}) carry(count, groups);
}

} // namespace
