// What placing the start-up listing's icons around the origin costs at 2,000 to 20,000 icons, and how the result looks.
//
// The icons are made first (their labels left for later, as the listing
// leaves them), then placed as one batch, as the listing places them; only
// the placement is timed. The names are of realistic lengths (a third of
// them long enough to take two or three rows of a label). For each count it
// prints the time per icon, the ratio to the count before (2.0 is linear for
// a doubling), and the look: the radii around the origin, in icon sizes,
// that hold half, nine tenths and all of the icons, the icons per square
// size inside the nine-tenths radius, and the pairs of icons whose
// settled pictures or labels meet (0 is what placement promises).
// Built on the tests' support, so it runs through the tests' main; ctest
// never runs it:
//   scripts/wine-run.sh --build build build/tests-bin/placement_bench.exe [--counts=2000,10000]
#include "desktop/core/IconPlacement.h"
#include "desktop/items/Icon.h"
#include "support/HeadlessTarvek.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using V = tz2::Vector2Float;

constexpr float kOriginSize = 0.027f;

double nowMs()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * double(counter.QuadPart) / double(frequency.QuadPart);
}

// "--counts=2000,10000" on the command line, else 2,000, 5,000, 10,000 and
// 20,000.
std::vector<int> countsFromCommandLine()
{
    std::vector<int> counts;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; argv && i < argc; ++i)
        if (std::wcsncmp(argv[i], L"--counts=", 9) == 0)
            for (const wchar_t* p = argv[i] + 9; *p;) {
                wchar_t* end = nullptr;
                const long value = std::wcstol(p, &end, 10);
                if (end == p) break;
                if (value > 0) counts.push_back(int(value));
                p = *end == L',' ? end + 1 : end;
            }
    LocalFree(argv);
    if (counts.empty()) counts = {2000, 5000, 10000, 20000};
    return counts;
}

// A desktop's names: short ones, dated reports, and long titles.
std::wstring nameOf(int i)
{
    static const wchar_t* const kStems[] = {L"notes",
                                            L"Budget",
                                            L"letter to bank",
                                            L"Empty folder",
                                            L"Website",
                                            L"IMG_",
                                            L"Quarterly report for the board of directors",
                                            L"Minutes of the annual general meeting and the vote",
                                            L"draft",
                                            L"Holiday pictures from the summer in the mountains"};
    static const wchar_t* const kTypes[] = {L"txt", L"docx", L"pdf", L"xlsx", L"png", L"lnk", L"zip"};
    return std::wstring(kStems[i % 10]) + L" " + std::to_wstring(i) + L"." + kTypes[i % 7];
}

struct Look {
    float half = 0.0f, most = 0.0f, all = 0.0f, density = 0.0f;
    int meetingPairs = 0;
};

// The radii and the density, and the pairs that meet: each icon's settled
// footprint against its neighbours' (a sweep along x keeps it short).
Look lookOf(const std::vector<Icon*>& icons, const Icon& origin)
{
    Look look;
    std::vector<float> radii;
    for (const Icon* icon : icons) radii.push_back((icon->getCentre() - origin.getCentre()).length() / kOriginSize);
    std::sort(radii.begin(), radii.end());
    look.half = radii[radii.size() / 2];
    look.most = radii[radii.size() * 9 / 10];
    look.all = radii.back();
    look.density = float(radii.size() * 9 / 10) / (3.14159265f * look.most * look.most);

    struct Box {
        tz2::RectFloat rect;
        const Icon* owner;
    };
    std::vector<Box> boxes;
    for (const Icon* icon : icons) {
        const Icon::Footprint footprint = icon->getSettledFootprint();
        boxes.push_back(Box{footprint.picture, icon});
        if (footprint.hasLabel) boxes.push_back(Box{footprint.label, icon});
    }
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.rect.left < b.rect.left; });
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size() && boxes[j].rect.left <= boxes[i].rect.right; ++j)
            if (boxes[i].owner != boxes[j].owner && !boxes[i].rect.isDisjoint(boxes[j].rect)) ++look.meetingPairs;
    return look;
}

TEST(PlacementBench, AroundTheOrigin)
{
    tz2test::programFolders();
    double before = 0.0;
    int countBefore = 0;
    for (int count : countsFromCommandLine()) {
        HeadlessTarvek tarvek(HeadlessTarvek::RendererKind::Recording, 1920, 1080);
        ASSERT_TRUE(tarvek.setUp());
        tarvek.labelFont().create(L"", 0);
        Icon* origin = tarvek.makeIcon(tarvek.themePath(L"origin.png"), IconKind::Origin);
        origin->setSize(kOriginSize);
        origin->setCurrentSize(kOriginSize);
        origin->jumpToCentre(V(0.5f, 0.5f));
        tarvek.items().m_pOriginIcon = origin;

        tarvek.setDeferringIconLabels(true);
        std::vector<Icon*> icons;
        for (int i = 0; i < count; ++i) icons.push_back(tarvek.makeIcon(L"C:/nowhere/" + nameOf(i), IconKind::File));
        tarvek.setDeferringIconLabels(false);

        std::srand(7);
        IconPlacement placement(tarvek.items());
        const double begin = nowMs();
        placement.placeAllNearOrigin(icons, false);
        const double placing = nowMs() - begin;
        const Look look = lookOf(icons, *origin);
        std::printf("%d icons: placed in %.0f ms (%.1f us per icon)", count, placing, 1000.0 * placing / count);
        if (countBefore > 0) std::printf(", %.2f times the %d icons'", placing / before, countBefore);
        std::printf("; radii in sizes holding half, nine tenths, all: %.1f, %.1f, %.1f; %.3f icons per square size; "
                    "%d pairs meet\n",
                    look.half, look.most, look.all, look.density, look.meetingPairs);
        std::fflush(stdout);
        before = placing;
        countBefore = count;
    }
}

} // namespace
