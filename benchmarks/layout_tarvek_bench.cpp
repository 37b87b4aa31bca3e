// What the layout history costs the desktop: saving a snapshot of the
// desktop's icons and groups through `Tarvek` (capture, plan, the files
// written in their commit order) and loading it back onto the same icons
// (files read and checked, every record found by id or path, every group
// rebuilt), for 1,000 icons in 20 groups and 5,000 icons in 100 groups, a
// third each rectangles, lines and free paths of 40 points; and the size
// of the snapshot file. The two sizes show whether a load stays linear.
//
// The icons stand for real files in the desktop folder of the tests'
// support (a `Tarvek` without the desktop, recording renderer), so it runs
// through the tests' main; ctest never runs it:
//   scripts/wine-run.sh --build build build/tests-bin/layout_tarvek_bench.exe
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/LayoutStore.h"
#include "fund/io/file/File.h"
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

void emptyFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            DeleteFileW((folder + L"/" + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

class Bench : public HeadlessTarvek {
public:
    // What a start and the update do.
    void save() { layout().saveSnapshot(); }
    bool load() { return layout().loadSnapshot(layout().state().m_CurrentSnapshotName, false, 0); }
};

void measure(int iconCount, int groupCount)
{
    const tz2test::ProgramFolders& folders = tz2test::programFolders();
    const std::wstring& desktop = tz2test::desktopFolder();
    emptyFolder(folders.user);
    emptyFolder(desktop);
    tz2test::ComScope com;
    Bench tarvek;
    ASSERT_TRUE(tarvek.setUp());
    tarvek.settings().m_iMaxHistoryEntry = 100;

    const wchar_t* stems[] = {L"Отчёт за квартал", L"報告書", L"photo \U0001F4F7", L"Budget 2024", L"notes"};
    std::vector<Icon*> icons;
    for (int i = 0; i < iconCount; ++i) {
        const std::wstring path = desktop + L"/" + stems[i % 5] + L" " + std::to_wstring(i) + L".docx";
        ASSERT_TRUE(tz2::writeFile(path, "x", 1));
        Icon* icon = tarvek.makeIcon(path, IconKind::File);
        icon->setSize(0.02f + (i % 13) * 0.00137f);
        icon->jumpToPosition(tz2::Vector2Float(i * 0.01731f, i * -0.00277f));
        if (i % 10 == 0) icon->addKeyShortcut(0x31 + i % 9, false);
        if (i % 5 == 0) icon->setColor(IconColorSlot::IconText, tz2::ColorRGBAUChar(10, uint8_t(i % 256), 200, 255));
        icons.push_back(icon);
    }
    const size_t perGroup = icons.size() / size_t(groupCount);
    for (int g = 0; g < groupCount; ++g) {
        std::vector<Icon*> members(icons.begin() + long(g * perGroup), icons.begin() + long((g + 1) * perGroup));
        const GroupShape shape = static_cast<GroupShape>(g % 3);
        Group::Path path;
        if (shape == GroupShape::FreePath)
            for (int p = 0; p < 40; ++p) path.push_back(tz2::Vector2Float(g + p * 0.0731f, g * 0.5f - p * 0.0117f));
        GroupAnchors anchors;
        anchors.grid = tz2::Vector2Float(g * 1.37f, g * 0.71f);
        anchors.gridCorner = tz2::Vector2Float(g * 1.37f + 2.2f, g * 0.71f + 1.9f);
        Group* group = path.empty() ? tarvek.makeGroup() : new Group(tarvek.groupHost(), path);
        group->setId(tarvek.layout().allocateIconId());
        group->create(members, shape, false, anchors);
        group->arrange();
    }
    tarvek.save(); // the first save of a fresh history
    const size_t listed = tarvek.items().m_Icons.size();

    std::vector<double> saves, loads;
    for (int round = 0; round < 11; ++round) {
        double start = nowMilliseconds();
        tarvek.save();
        saves.push_back(nowMilliseconds() - start);
        start = nowMilliseconds();
        ASSERT_TRUE(tarvek.load());
        loads.push_back(nowMilliseconds() - start);
    }
    ASSERT_EQ(tarvek.items().m_Icons.size(), listed) << "the load neither makes nor removes an icon";
    ASSERT_EQ(tarvek.items().m_Groups.size(), size_t(groupCount));
    const std::string bytes = tz2test::readFileBytes(folders.user + tarvek.layout().state().m_CurrentSnapshotName);
    std::printf("%d icons in %d groups: snapshot file %u bytes (%.1f KiB)\n", iconCount, groupCount,
                unsigned(bytes.size()), bytes.size() / 1024.0);
    std::printf("  save through Tarvek: median %.1f ms, best %.1f ms\n", median(saves),
                *std::min_element(saves.begin(), saves.end()));
    std::printf("  load through Tarvek: median %.1f ms, best %.1f ms (%.2f us per icon)\n", median(loads),
                *std::min_element(loads.begin(), loads.end()), 1000.0 * median(loads) / iconCount);
    std::fflush(stdout);
}

TEST(LayoutTarvekBench, SaveAndLoad)
{
    measure(1000, 20);
    measure(5000, 100);
}

} // namespace
