// What living icons cost at 1,000 and 5,000 icons.
//
// "listing": the start-up listing of a folder of that many files (the
// folder listed, the icons made with their labels left for later and placed
// around the origin); then its steps one at a time on a second desktop (the
// listing, the making, the placing in one batch, printed with their sum) and
// the labels those frames draw afterwards; the same placing by scanning the
// list on a third; and a resynchronisation after one new file.
// "update": one frame's icon updates and sort (`prepareIconFrame`, every
// `Icon::update`, `sortIconsForFrame`) against a same-run baseline, filling a
// render list from a scene of as many nodes with a Set and a Draw link each;
// and the frame that offers 200 finished pictures to every icon
// (`WorkerThreads::deliverLoadedPictures`).
// "requests": the picture loader's requests as a start-up makes them (its
// thread not started, so they all wait): 1,000, 2,000 and 4,000 pictures
// asked for, then each one again (as a second icon of the file asks), each
// count's time against 1,000's in the same run (a time per request that
// does not grow with the queue keeps the ratio at the count's).
// "drawing": on a Direct3D 9 device, every icon's `Icon::render` in one frame
// against the same sprites drawn in one batch (one begin, every sprite, one
// end).
// Built on the tests' support (a `Tarvek` without the desktop), so it runs
// through the tests' main; ctest never runs it:
//   scripts/wine-run.sh --build build build/tests-bin/listing_bench.exe [--gtest_filter=ListingBench.Listing]
#include "app/DirectoryManager.h"
#include "desktop/core/frame/TextureCache.h"
#include "desktop/core/frame/ThreadLoadData.h"
#include "desktop/items/DesktopListing.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "renderer/Renderer.h"
#include "renderer/renderlist/RenderingBlock.h"
#include "scene/camera/Camera.h"
#include "scene/graphic/Sprite.h"
#include "support/HeadlessTarvek.h"
#include "support/RecordingRenderer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;

constexpr int kCounts[] = {1000, 5000};

double nowMs()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * double(counter.QuadPart) / double(frequency.QuadPart);
}

class BenchTarvek : public HeadlessTarvek {
public:
    using HeadlessTarvek::HeadlessTarvek;
    // An origin in the middle of the desktop view, as the scene has one.
    void addOrigin()
    {
        Icon* origin = makeIcon(themePath(L"origin.png"), IconKind::Origin);
        origin->setSize(0.02f);
        origin->setCurrentSize(0.02f);
        origin->jumpToCentre(tz2::Vector2Float(0.5f, 0.5f));
        items().m_pOriginIcon = origin;
    }
    // The icons of a listing's entries made as the start-up makes them, their
    // labels left for later.
    std::vector<Icon*> makeListedIcons(const std::vector<DesktopEntry>& entries)
    {
        setDeferringIconLabels(true);
        std::vector<Icon*> icons;
        for (const DesktopEntry& entry : entries) {
            const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(m_Icons.iconHost(), entry.path, entry.kind, entry.size);
            m_Icons.addIcon(owned);
            icons.push_back(owned.get());
        }
        setDeferringIconLabels(false);
        return icons;
    }
    // The labels those icons left, drawn as the frames after the first draw
    // them (their pages written at the end).
    void drawLabelsLeftForLater()
    {
        const LabelAtlas::Batch batch(m_Icons.drawing().m_LabelAtlas);
        pendingLabels().drawAll();
    }
    // Placed around the origin as the start-up places them: in one batch.
    void placeInOneBatch(const std::vector<Icon*>& icons)
    {
        const IconPlacement::Batch batch(m_Icons.placement());
        for (Icon* icon : icons) m_Icons.placeNearOrigin(icon, false);
    }
};

// Files `from` to `to` - 1 in the folder, of a few types.
void addFiles(const std::wstring& folder, int from, int to)
{
    const wchar_t* types[] = {L"txt", L"doc", L"pdf", L"zip"};
    for (int i = from; i < to; ++i)
        tz2::writeFile(folder + L"/file" + std::to_wstring(i) + L"." + types[i % 4], "x", 1);
}

TEST(ListingBench, Listing)
{
    tz2test::programFolders();
    const std::wstring folder = tz2test::makeTempFolder(L"bench") + L"/Desktop";
    CreateDirectoryW(folder.c_str(), nullptr);
    ASSERT_TRUE(tz2::getDirectoryManager().addDirectory("root", folder));
    int made = 0;
    for (int count : kCounts) {
        DeleteFileW((folder + L"/new.txt").c_str());
        addFiles(folder, made, count);
        made = count;
        std::srand(7);
        BenchTarvek tarvek;
        ASSERT_TRUE(tarvek.setUp());
        ASSERT_TRUE(tarvek.loadTexts(std::string(HeadlessTarvek::kIconTexts) + "textcenter\tfilesadded\t new\n" +
                                     "textcenter\tfilesdel\t gone\n"));
        tarvek.addOrigin();

        // Listed once before: the start-up below finds the folder as warm as
        // its steps do.
        std::vector<DesktopEntry> entries;
        ASSERT_TRUE(listDesktopFolder(folder, entries));
        double begin = nowMs();
        tarvek.icons().collectDesktopIcons();
        const double startup = nowMs() - begin;
        ASSERT_EQ(int(tarvek.items().m_Icons.size()), count + 1);

        tz2::writeFile(folder + L"/new.txt", "x", 1);
        begin = nowMs();
        tarvek.icons().syncDesktopFolder();
        const double resync = nowMs() - begin;
        ASSERT_EQ(int(tarvek.items().m_Icons.size()), count + 2);
        begin = nowMs();
        tarvek.icons().syncDesktopFolder();
        const double unchanged = nowMs() - begin;

        // The start-up's steps one at a time on a second desktop: the same
        // listing, making and placing, and the labels drawn afterwards.
        double listed = 0.0, making = 0.0, placing = 0.0, labels = 0.0;
        {
            BenchTarvek steps;
            ASSERT_TRUE(steps.setUp());
            steps.addOrigin();
            std::vector<DesktopEntry> again;
            begin = nowMs();
            ASSERT_TRUE(listDesktopFolder(folder, again));
            listed = nowMs() - begin;
            begin = nowMs();
            const std::vector<Icon*> made = steps.makeListedIcons(again);
            making = nowMs() - begin;
            std::srand(7);
            begin = nowMs();
            steps.placeInOneBatch(made);
            placing = nowMs() - begin;
            begin = nowMs();
            steps.drawLabelsLeftForLater();
            labels = nowMs() - begin;
        }
        // Placed one by one, each against the whole list (as outside the
        // start-up listing), on a third desktop.
        double scanned = 0.0;
        {
            BenchTarvek bare;
            ASSERT_TRUE(bare.setUp());
            bare.addOrigin();
            const std::vector<Icon*> made = bare.makeListedIcons(entries);
            std::srand(7);
            begin = nowMs();
            for (Icon* icon : made) bare.icons().placeNearOrigin(icon, false);
            scanned = nowMs() - begin;
        }

        std::printf("%d files: start-up listing with icons placed %.0f ms (%.3f ms per icon); "
                    "its steps one at a time: listing %.1f ms, making the icons %.0f ms, placing them %.0f ms "
                    "(together %.0f ms); then drawing their labels %.0f ms; placing them by scanning the list "
                    "instead of the index %.0f ms; resync after one new file %.1f ms, with nothing new %.1f ms\n",
                    count, startup, startup / count, listed, making, placing, listed + making + placing, labels,
                    scanned, resync, unchanged);
    }
}

// Milliseconds of one render-list fill of a balanced scene (8 children per
// node) of `count` nodes with a Set and a Draw link each.
double renderListFill(int count)
{
    std::vector<tz2::Node*> nodes;
    tz2::PtrOf<tz2::Node> root(new tz2::Node);
    nodes.push_back(root.get());
    for (int i = 1; i < count; ++i) {
        auto* node = new tz2::Node;
        nodes[size_t((i - 1) / 8)]->addLink(node, tz2::links::Child());
        nodes.push_back(node);
    }
    for (tz2::Node* node : nodes) {
        node->addLink(new tz2::Object, tz2::tags::PropRenderingOperationSet());
        node->addLink(new tz2::Object, tz2::tags::PropRenderingOperationDraw());
    }
    tz2::RenderingBlock list;
    tz2::PtrOf<tz2::Camera> camera(new tz2::Camera);
    const int fills = 20;
    const double begin = nowMs();
    for (int i = 0; i < fills; ++i) {
        list.setDirty();
        list.fill(camera.get(), root.get());
    }
    return (nowMs() - begin) / fills;
}

TEST(ListingBench, Update)
{
    tz2test::programFolders();
    for (int count : kCounts) {
        BenchTarvek tarvek;
        ASSERT_TRUE(tarvek.setUp());
        std::srand(11);
        std::vector<Icon*> icons;
        for (int i = 0; i < count; ++i) {
            Icon* icon = tarvek.makeIcon(L"C:/nowhere/file" + std::to_wstring(i) + L".txt", IconKind::File);
            const float size = 0.01f + 0.04f * float(std::rand()) / float(RAND_MAX);
            icon->setSize(size);
            icon->setCurrentSize(size);
            icon->jumpToPosition(
                tz2::Vector2Float(float(std::rand()) / float(RAND_MAX), float(std::rand()) / float(RAND_MAX)));
            icons.push_back(icon);
        }
        const int frames = 20;
        double begin = nowMs();
        for (int frame = 0; frame < frames; ++frame) {
            tarvek.frameLoop().prepareIconFrame();
            for (Icon* icon : icons) icon->update();
            tarvek.frameLoop().sortIconsForFrame();
        }
        const double update = (nowMs() - begin) / frames;
        const double fill = renderListFill(count);

        // 200 finished pictures, none of them wanted: each one is offered to
        // every icon.
        tz2::Texture* picture = new tz2test::RecordingTexture(nullptr);
        tarvek.workers().m_TextureCache->add(TextureEntry{tz2::Filename(L"C:/elsewhere/x.jpg"), picture, false});
        std::vector<TextureEntry> results;
        for (int i = 0; i < 200; ++i)
            results.push_back(TextureEntry{tz2::Filename((L"C:/elsewhere/p" + std::to_wstring(i) + L".jpg").c_str()),
                                           picture, false});
        begin = nowMs();
        for (const TextureEntry& result : results)
            for (const tz2::PtrOf<Icon>& icon : tarvek.items().m_Icons)
                icon->applyLoadedPicture(result.m_Path, result.m_pTexture.get(), result.m_bFullSize);
        const double offer = nowMs() - begin;

        std::printf("%d icons: update and sort %.2f ms per frame, render-list fill of %d nodes %.2f ms (ratio %.1f); "
                    "200 pictures offered to every icon %.1f ms\n",
                    count, update, count, fill, update / fill, offer);
    }
}

TEST(ListingBench, Requests)
{
    double first = 0.0;
    for (int count : {1000, 2000, 4000}) {
        std::vector<tz2::Filename> pictures;
        for (int i = 0; i < count; ++i) {
            tz2::Filename picture((L"C:/users/someone/Desktop/holiday photo " + std::to_wstring(i) + L".jpg").c_str());
            picture.setRelative(false);
            pictures.push_back(picture);
        }
        const int rounds = 5;
        double asked = 0.0, again = 0.0;
        for (int round = 0; round < rounds; ++round) {
            ThreadLoadData loader;
            double begin = nowMs();
            for (const tz2::Filename& picture : pictures) loader.requestTexture(picture, false);
            asked += nowMs() - begin;
            begin = nowMs();
            for (const tz2::Filename& picture : pictures) loader.requestTexture(picture, false);
            again += nowMs() - begin;
        }
        asked /= rounds;
        again /= rounds;
        if (first == 0.0) first = asked + again;
        std::printf("%d pictures asked for: %.2f ms (%.2f us each), each again %.2f ms (%.2f us each); "
                    "%.1f times the time of 1000\n",
                    count, asked, asked * 1000.0 / count, again, again * 1000.0 / count, (asked + again) / first);
    }
}

TEST(ListingBench, Drawing)
{
    tz2test::ComScope com;
    tz2test::programFolders();
    for (int count : kCounts) {
        BenchTarvek tarvek(HeadlessTarvek::RendererKind::Device, 1024, 768);
        ASSERT_TRUE(tarvek.setUp());
        tz2test::takeAssertions(); // the program folder of the tests holds no screen effect
        tz2::Renderer& renderer = *tarvek.getRenderer();
        std::srand(13);
        std::vector<Icon*> icons;
        for (int i = 0; i < count; ++i) {
            Icon* icon = tarvek.makeIcon(L"C:/nowhere/file" + std::to_wstring(i) + L".txt", IconKind::File);
            icon->setSize(0.03f);
            icon->setCurrentSize(0.03f);
            icon->jumpToPosition(tz2::Vector2Float(0.9f * float(std::rand()) / float(RAND_MAX),
                                                   0.9f * float(std::rand()) / float(RAND_MAX)));
            icon->update();
            icons.push_back(icon);
        }
        std::vector<tz2::Sprite*> sprites;
        for (Icon* icon : icons)
            for (tz2::Sprite* sprite : {icon->getPictureSprite(), icon->getLabelSprite()})
                if (sprite && sprite->getTexture()) sprites.push_back(sprite);

        const int frames = 10;
        double rendered = 0.0, batched = 0.0;
        for (int frame = 0; frame < frames; ++frame) {
            renderer.clear();
            renderer.beginScene();
            double begin = nowMs();
            for (Icon* icon : icons) icon->render();
            rendered += nowMs() - begin;
            begin = nowMs();
            renderer.beginSprites();
            for (tz2::Sprite* sprite : sprites)
                renderer.drawSpriteTinted(sprite->getTexture(), sprite->getSourceRect(), sprite->getColor(),
                                          sprite->getHighlightColor(), &sprite->getMatrix());
            renderer.endSprites();
            batched += nowMs() - begin;
            renderer.endScene();
            renderer.present();
        }
        std::printf("%d icons drawn: Icon::render %.2f ms per frame, the same %zu sprites in one batch %.2f ms "
                    "(ratio %.1f)\n",
                    count, rendered / frames, sprites.size(), batched / frames, rendered / batched);
    }
}

} // namespace
