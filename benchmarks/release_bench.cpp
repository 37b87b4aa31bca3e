// What one left release costs that ends a drag: a line arrangement of 1,000
// and 5,000 marked icons made into a new line group, and 1,000 and 5,000
// carried icons dropped into a group of 1,000.
//
// Built on the tests' support (a `Tarvek` without the desktop, recording
// renderer), so it runs through the tests' main; ctest never runs it:
//   scripts/wine-run.sh --build build build/tests-bin/release_bench.exe
#include "desktop/base/CameraView.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/input/gestures/ArrangeGesture.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "support/CarryStart.h"
#include "support/BenchmarkSupport.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using tz2test::nowMilliseconds;

class Bench : public tz2test::HeadlessTarvek {
public:
    void release() { inputPart().onLeftButtonUp(0, nullptr); }
    std::vector<Icon*> makeIcons(int count, const wchar_t* prefix)
    {
        std::vector<Icon*> icons;
        for (int i = 0; i < count; ++i) {
            Icon* icon = makeIcon(std::wstring(L"C:/desktop/") + prefix + std::to_wstring(i) + L".txt", IconKind::File);
            icon->setSize(0.01f);
            icon->setCurrentSize(0.01f);
            icon->jumpToPosition(tz2::Vector2Float((i % 100) / 100.0f, (i / 100) / 50.0f));
            icons.push_back(icon);
        }
        return icons;
    }
    void markAll(const std::vector<Icon*>& icons)
    {
        for (Icon* icon : icons) {
            icon->setMarked(true);
            items().m_MarkedIcons.push_back(icon);
        }
    }
};

void lineGroup(int count)
{
    tz2test::ComScope com;
    Bench tarvek;
    ASSERT_TRUE(tarvek.setUp());
    tarvek.setClientArea(0, 0, 1000, 500);
    tarvek.markAll(tarvek.makeIcons(count, L"file"));
    InteractionState& input = tarvek.input();
    // A line anchored by its key (the marked icons held), to make its group.
    input.m_bLeftDown = input.m_bLeftDragged = true;
    tarvek.mouse().armGroupDrawing(GroupShape::Line, false);
    if (ArrangeGesture* line = tarvek.mouse().arrangement())
        line->anchorByKey(
            PointerSample{tz2::Vector2Int(500, 250), tz2::Vector2Float(0.5f, 0.5f), tz2::Vector2Float(0.5f, 0.5f)},
            false);
    const double start = nowMilliseconds();
    tarvek.release();
    const double took = nowMilliseconds() - start;
    ASSERT_EQ(tarvek.items().m_Groups.size(), size_t(1));
    std::printf("%d marked icons: the release making their line group %.3f ms\n", count, took);
    std::fflush(stdout);
}

void dropIntoGroup(int count)
{
    tz2test::ComScope com;
    Bench tarvek;
    ASSERT_TRUE(tarvek.setUp());
    tarvek.setClientArea(0, 0, 1000, 500);
    Group* group = tarvek.makeGroup();
    std::vector<Icon*> members = tarvek.makeIcons(1000, L"member");
    group->create(members, GroupShape::Rectangle, true);
    tarvek.markAll(tarvek.makeIcons(count, L"file"));
    InteractionState& input = tarvek.input();
    input.m_bLeftDown = input.m_bLeftDragged = true;
    tz2test::startCarry(tarvek.mouse(), *tarvek.items().m_MarkedIcons.front());
    // A move over the group's middle offers it (not measured).
    const tz2::RectFloat& rect = group->getRect();
    const CameraView& view = tarvek.views().m_DesktopView;
    const tz2::Vector2Float middle(((rect.left + rect.right) * 0.5f - view.offsetX) * view.zoomX,
                                   ((rect.top + rect.bottom) * 0.5f - view.offsetY) * view.zoomY);
    tarvek.setPosition(int(middle.x * 999.0f + 0.5f), int(middle.y * 499.0f + 0.5f));
    tarvek.inputPart().onMouseMove(0, nullptr);
    ASSERT_EQ(tarvek.mouse().view().dropGroup, group);
    const double start = nowMilliseconds();
    tarvek.release();
    const double took = nowMilliseconds() - start;
    ASSERT_EQ(group->getMemberCount(), 1000 + count);
    std::printf("%d carried icons dropped into a group of 1,000: the release %.3f ms\n", count, took);
    std::fflush(stdout);
}

TEST(ReleaseBench, LineGroupAndDropIntoAGroup)
{
    for (int count : {1000, 5000}) lineGroup(count);
    for (int count : {1000, 5000}) dropIntoGroup(count);
}

} // namespace
