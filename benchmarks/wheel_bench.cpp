// What one wheel notch costs while marked icons are carried: every marked
// icon and every fully marked group scaled about the pointer, with 1,000 and
// 5,000 marked icons in 100 line groups.
//
// Built on the tests' support (a `Tarvek` without the desktop, recording
// renderer), so it runs through the tests' main; ctest never runs it:
//   scripts/wine-run.sh --build build build/tests-bin/wheel_bench.exe
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "support/CarryStart.h"
#include "support/BenchmarkSupport.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using tz2test::median;
using tz2test::nowMilliseconds;

class Bench : public tz2test::HeadlessTarvek {
public:
    void notch(int step) { mouse().turnWheel(step); }
};

void wheel(int count, int groups)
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
    const int perGroup = count / groups;
    for (int g = 0; g < groups; ++g) {
        std::vector<Icon*> members(icons.begin() + g * perGroup, icons.begin() + (g + 1) * perGroup);
        tarvek.makeGroup()->create(members, GroupShape::Line, true);
    }
    for (const tz2::PtrOf<Icon>& icon : tarvek.items().m_Icons) icon->setMarked(true);
    tarvek.selection().collectMarkedIcons();
    InteractionState& input = tarvek.input();
    input.m_bLeftDown = true;
    tarvek.setPosition(500, 250);
    tz2test::startCarry(tarvek.mouse(), *icons.front());

    std::vector<double> notches;
    for (int i = 0; i < 200; ++i) {
        const double start = nowMilliseconds();
        tarvek.notch(i % 2 ? 1 : -1);
        notches.push_back(nowMilliseconds() - start);
    }
    std::printf("%d marked icons in %d groups (%zu in the list): one wheel notch %.3f ms (median)\n", count, groups,
                tarvek.items().m_MarkedIcons.size(), median(notches));
    std::fflush(stdout);
}

TEST(WheelBench, OneNotchScalingCarriedIcons)
{
    for (int count : {1000, 5000}) wheel(count, 100);
}

} // namespace
