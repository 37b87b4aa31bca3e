// What desktop icons cost: making 1,000 and 5,000 file icons on a Direct3D 9
// device (time per icon, its label drawn at once; the process's resident
// growth per icon; texture memory as the device reports it and as the
// textures' sizes add up: the label atlas's pages with their mip-maps, many
// labels to a page, and, for the file types without a theme picture, the
// shell's icons, one per icon the shell shows), and one `getLinkTarget`
// (asked every frame of a carry), for a shortcut to a file and for one whose
// target is gone. One shell icon is made before the measuring starts: what
// the first one costs the process once is not the icons'. Then the label
// painter's threads alone: 10,000 labels' pictures (painted, banded, halved
// and packed) by one, two and three threads, in turns, the time from the
// release of the orders until the last picture waits, and each count's
// rate against one thread's in the same run. Last, the main thread's
// measure of 10,000 labels (`LabelPainter::measure`, the font kept
// selected), in the installed settings' font and in Arial 14, against the
// same boxes measured with the font selected into a context and out again
// for each label, in the same run, and whether every box is the same.
//
// The files are made in a temporary folder with a mix of types that have
// no theme picture. Built on the tests' support (a `Tarvek` without the
// desktop), so it runs through the tests' main; ctest never runs it:
//   scripts/wine-run.sh --build build build/tests-bin/icons_bench.exe [--counts=1000,5000]
#include "app/thread/Thread.h"
#include "desktop/base/LabelFont.h"
#include "desktop/base/ShellLink.h"
#include "desktop/items/Icon.h"
#include "desktop/items/LabelPainter.h"
#include "desktop/items/LabelPictureWorker.h"
#include "desktop/items/ShellShortcut.h"
#include "fund/image/Image.h"
#include "fund/io/file/File.h"
#include "renderer/rendererdx9/RendererDx9.h"
#include "scene/graphic/Sprite.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureManager.h"
#include "support/BenchmarkSupport.h"
#include "support/HeadlessTarvek.h"
#include "support/TestSupport.h"
#include "platform/UniqueHandle.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using tz2test::nowMilliseconds;

using tz2test::HeadlessTarvek;

// Bytes of a 32-bit texture of that size with `levels` mip levels.
double mippedBytes(int width, int height, int levels)
{
    double bytes = 0.0;
    for (int level = 0; level < levels; ++level)
        bytes += 4.0 * std::max(width >> level, 1) * std::max(height >> level, 1);
    return bytes;
}

double residentBytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return static_cast<double>(counters.WorkingSetSize);
}

// With `themePictures` every type has a picture in the theme (a 64 x 64
// bitmap), so the icons share it and only their labels are their own.
void makeIcons(int count, bool themePictures)
{
    tz2test::ComScope com;
    HeadlessTarvek tarvek(HeadlessTarvek::RendererKind::Device, 1024, 768);
    ASSERT_TRUE(tarvek.setUp());
    tz2test::takeAssertions(); // the program folder of the tests holds no screen effect
    tarvek.shell().createLabelFont(L"Arial", 14);
    auto* renderer = dynamic_cast<tz2::RendererDx9*>(tarvek.getRenderer());
    ASSERT_NE(renderer, nullptr);

    static const wchar_t* const kTypes[] = {L"txt", L"docx", L"pdf", L"zip", L"xlsx", L"html", L"mp3", L"exe"};
    const std::wstring folder = tz2test::makeTempFolder(L"icons");
    if (themePictures) {
        const std::wstring bitmap = folder + L"/picture.bmp";
        ASSERT_TRUE(tz2::Image(64, 64).save(tz2::Filename(bitmap.c_str())));
        for (const wchar_t* type : kTypes)
            tarvek.addThemeFile(type + std::wstring(L".png"), tz2test::readFileBytes(bitmap));
    }
    std::vector<std::wstring> paths;
    for (int i = 0; i < count; ++i) {
        paths.push_back(folder + L"/file" + std::to_wstring(i) + L"." + kTypes[i % 8]);
        tz2::writeFile(paths.back(), "x", 1);
    }

    {
        tz2::PtrOf<tz2::Texture> first(renderer->createTexture(tz2::Filename((folder + L"/first.xyz").c_str()), true));
    }
    const UINT memoryBefore = renderer->getDevice()->GetAvailableTextureMem();
    const double residentBefore = residentBytes();
    const double start = nowMilliseconds();
    for (const std::wstring& path : paths) tarvek.makeIcon(path, IconKind::File);
    const double elapsed = nowMilliseconds() - start;
    const double residentAfter = residentBytes();
    const UINT memoryAfter = renderer->getDevice()->GetAvailableTextureMem();

    int labels = 0, missingLabels = 0;
    std::set<const tz2::Texture*> shellIcons, pages;
    for (const tz2::PtrOf<Icon>& icon : tarvek.items().m_Icons) {
        tz2::Texture* label = icon->getLabelTexture();
        if (label && icon->getLabelRect().right > icon->getLabelRect().left) {
            ++labels;
            pages.insert(label);
        } else {
            ++missingLabels;
        }
        const tz2::Texture* picture = icon->getPictureSprite()->getTexture();
        if (picture && picture->isShellIcon()) shellIcons.insert(picture);
    }
    double pageBytes = 0.0;
    for (const tz2::Texture* page : pages)
        pageBytes += mippedBytes(page->getTextureWidth(), page->getTextureHeight(), page->getWrittenLevels());
    const double shellBytes = static_cast<double>(shellIcons.size()) * mippedBytes(256, 256, 9);
    std::printf("%d file icons%s: %.3f ms per icon (%.0f ms in all); resident growth %.1f KB per icon\n", count,
                themePictures ? " with theme pictures" : "", elapsed / count, elapsed,
                (residentAfter - residentBefore) / 1024.0 / count);
    std::printf("  labels on the device: %d, without: %d, on %zu pages; shell-icon textures: %zu\n", labels,
                missingLabels, pages.size(), shellIcons.size());
    std::printf("  texture memory by size: %.1f MB (%.1f KB per label, %.0f KB per shell icon)\n",
                (pageBytes + shellBytes) / (1024.0 * 1024.0), labels ? pageBytes / labels / 1024.0 : 0.0,
                mippedBytes(256, 256, 9) / 1024.0);
    std::printf("  texture memory the device reports used: %.1f MB of %.1f MB available before\n",
                (double(memoryBefore) - double(memoryAfter)) / (1024.0 * 1024.0),
                double(memoryBefore) / (1024.0 * 1024.0));
    std::fflush(stdout);
}

TEST(IconsBench, MakingFileIcons)
{
    for (int count : tz2test::countsFromCommandLine(L"1000,5000")) makeIcons(count, false);
    makeIcons(1000, true);
}

TEST(IconsBench, OneLinkTarget)
{
    tz2test::ComScope com;
    const std::wstring folder = tz2test::makeTempFolder(L"links");
    const std::wstring target = folder + L"/notes.txt", gone = folder + L"/gone.txt";
    tz2::writeFile(target, "x", 1);
    tz2::writeFile(gone, "x", 1);
    const auto backslashed = [](std::wstring path) {
        std::replace(path.begin(), path.end(), L'/', L'\\');
        return path;
    };
    ASSERT_TRUE(SUCCEEDED(createShortcut(backslashed(target), backslashed(folder + L"/notes.lnk"), L"")));
    ASSERT_TRUE(SUCCEEDED(createShortcut(backslashed(gone), backslashed(folder + L"/gone.lnk"), L"")));
    DeleteFileW(gone.c_str());
    for (const wchar_t* link : {L"/notes.lnk", L"/gone.lnk"}) {
        const int rounds = 500;
        const double start = nowMilliseconds();
        for (int i = 0; i < rounds; ++i) getLinkTarget(folder + link);
        const double each = (nowMilliseconds() - start) / rounds;
        std::printf("one getLinkTarget (%ls): %.3f ms\n", link + 1, each);
    }
    std::fflush(stdout);
}

// A desktop's label names: every eighth long enough for two rows.
std::wstring labelName(int i)
{
    return i % 8 == 0 ? L"Quarterly report of the northern office " + std::to_wstring(i) + L".docx"
                      : L"notes " + std::to_wstring(i) + L".txt";
}

// The painter's time for `count` labels of names as a desktop holds them
// (every eighth of two rows), from the release until the last picture waits.
double paintLabels(int threads, int count)
{
    LabelPictureWorker painter(threads);
    LOGFONTW font = {};
    font.lfHeight = -11;
    font.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(font.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
    for (int i = 0; i < count; ++i) {
        LabelOrder order;
        order.text = labelName(i);
        order.format = DT_EDITCONTROL | DT_WORDBREAK | DT_CENTER;
        order.color = RGB(255, 255, 255);
        order.width = 256;
        order.rows = i % 8 == 0 ? 32 : 16;
        order.hasFont = true;
        order.font = font;
        painter.order(std::move(order));
    }
    const double start = nowMilliseconds();
    painter.paint();
    while (painter.getOrdersWaiting() > 0) Sleep(1);
    const double elapsed = nowMilliseconds() - start;
    painter.requestStop();
    painter.join(tz2::Thread::WaitForever);
    return elapsed;
}

TEST(IconsBench, LabelPainterThreads)
{
    constexpr int kLabels = 10000, kRounds = 2;
    const int counts[] = {1, 2, 3};
    double best[3] = {1e30, 1e30, 1e30};
    for (int round = 0; round < kRounds; ++round)
        for (int i = 0; i < 3; ++i) best[i] = std::min(best[i], paintLabels(counts[i], kLabels));
    for (int i = 0; i < 3; ++i)
        std::printf(
            "label painter, %d thread%s: %d labels in %.0f ms (%.1f us a label), %.2f times one thread's time\n",
            counts[i], counts[i] == 1 ? "" : "s", kLabels, best[i], best[i] * 1000.0 / kLabels, best[i] / best[0]);
    std::fflush(stdout);
}

// The main thread's measure of `kLabels` labels in the font against the same
// boxes measured with the font selected in and out for each, printed.
void measureLabels(const char* name, const std::wstring& face, int height)
{
    constexpr int kLabels = 10000, kRounds = 3;
    constexpr unsigned kFormat = DT_EDITCONTROL | DT_WORDBREAK | DT_CENTER;
    LabelFont font;
    ASSERT_TRUE(font.create(face, height));
    std::vector<std::wstring> names;
    for (int i = 0; i < kLabels; ++i) names.push_back(labelName(i));

    std::vector<tz2::RectInt> kept(kLabels), each(kLabels);
    double keptBest = 1e30, eachBest = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        {
            LabelPainter painter;
            const double start = nowMilliseconds();
            for (int i = 0; i < kLabels; ++i) kept[i] = painter.measure(names[i], kFormat, font.get(), 256, 256);
            keptBest = std::min(keptBest, nowMilliseconds() - start);
        }
        {
            const tz2::UniqueHandle<tz2::OwnDcTraits<HDC>> dc{CreateCompatibleDC(nullptr)};
            const double start = nowMilliseconds();
            for (int i = 0; i < kLabels; ++i) {
                HGDIOBJ before = SelectObject(dc.get(), font.get());
                RECT box = {0, 0, 256, 256};
                DrawTextW(dc.get(), names[i].c_str(), static_cast<int>(names[i].size()), &box, kFormat | DT_CALCRECT);
                SelectObject(dc.get(), before);
                each[i] = tz2::RectInt(box.left, box.top, box.right, box.bottom);
            }
            eachBest = std::min(eachBest, nowMilliseconds() - start);
        }
    }
    int differing = 0;
    for (int i = 0; i < kLabels; ++i)
        if (!(kept[i] == each[i])) ++differing;
    std::printf("label measure, %s: %d labels in %.0f ms (%.1f us a label) with the font kept selected, %.0f ms "
                "(%.1f us) selected in and out for each: %.2f times; %d boxes differ\n",
                name, kLabels, keptBest, keptBest * 1000.0 / kLabels, eachBest, eachBest * 1000.0 / kLabels,
                keptBest / eachBest, differing);
    std::fflush(stdout);
    EXPECT_EQ(differing, 0) << name;
}

TEST(IconsBench, LabelMeasure)
{
    measureLabels("the installed settings' font (no face, height 0)", L"", 0);
    measureLabels("Arial 14", L"Arial", 14);
}

} // namespace
