// Where new and returning icons go: the start-up listing beside the special
// icons, a burst of files the resynchronisation adds (a layout change, kept
// over a restart), items that came while the program did not run, icons
// made at a point, dropped files, and icons the arrange menu moves into
// another space. Every one takes a place where neither its picture nor its
// label lies on another icon's picture or label, nor where another one
// glides to: the tests look at the places the icons settle at, not where
// they are shown while they glide, and at the pixels each label's text was
// drawn with.
#include "desktop/core/FileDesk.h"
#include "desktop/core/IconPlacement.h"
#include "desktop/items/Icon.h"
#include "desktop/items/LayoutStore.h"
#include "fund/image/Image.h"
#include "fund/io/file/File.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/graphic/Text.h"
#include "scene/texture/Texture.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using tz2test::emptyFolder;
using tz2test::HeadlessTarvek;
using V = tz2::Vector2Float;

const std::string kTexts = "textcenter\tfilesadded\t new\n"
                           "textcenter\tfilesdel\t gone\n";

int64_t g_Ticks = 1000;
int64_t fakeTicks() { return g_Ticks; }

bool makeFile(const std::wstring& path) { return tz2::writeFile(path, "x", 1); }

class PlacementTarvek : public HeadlessTarvek {
public:
    using HeadlessTarvek::HeadlessTarvek;
    const tz2::RectFloat& sceneBounds() const { return m_Camera.views().m_SceneBounds; }
};

// What an icon shows once it has glided to its place, in screen units: its
// picture (its target square through the view of its space, square on the
// screen) and the box of the pixels its label's text was drawn with, in the
// label's square of three picture widths a tenth of a width under the
// picture.
struct Settled {
    std::string name;
    IconSpace space;
    tz2::RectFloat picture;
    tz2::RectFloat ink;
    bool hasInk = false;
};

class PlacementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folders = &tz2test::programFolders();
        m_Desktop = tz2test::desktopFolder();
        emptyFolder(m_Desktop);
        emptyFolder(m_Folders->user);
    }

    void TearDown() override
    {
        m_Tarvek.reset();
        emptyFolder(m_Desktop);
        emptyFolder(m_Folders->user);
    }

    std::wstring desk(const std::wstring& name) const { return m_Desktop + L"/" + name; }

    // A start as init makes it: the origin in the middle of the desktop
    // space, the recycle bin and the computer gliding out of it, the folder
    // listed, the last run's layout restored and the first snapshot saved.
    void start(int width = 1000, int height = 500)
    {
        m_Tarvek = std::make_unique<PlacementTarvek>(HeadlessTarvek::RendererKind::Recording, width, height);
        m_fAspect = float(width) / float(height);
        ASSERT_TRUE(m_Tarvek->setUp());
        // The installed settings' label font: no face, the default height.
        m_Tarvek->labelFont().create(L"", 0);
        ASSERT_TRUE(m_Tarvek->loadTexts(HeadlessTarvek::kIconTexts + kTexts));
        m_Message = new tz2::Text;
        m_Tarvek->overlays().centredMessage().attach(m_Message.get(), nullptr, nullptr);
        m_Tarvek->layout().state().m_LayoutChangeTimer = tz2::Timer(&fakeTicks, 1000.0);
        Icon* origin = m_Tarvek->makeIcon(m_Tarvek->themePath(L"origin.png"), IconKind::Origin);
        origin->setSize(0.027f);
        origin->setCurrentSize(0.027f);
        origin->jumpToCentre(V(0.5f, 0.5f));
        IconLists& items = m_Tarvek->items();
        items.m_pOriginIcon = origin;
        items.m_pTrashIcon = m_Tarvek->makeIcon(m_Tarvek->themePath(L"trashempty.png"), IconKind::Trash);
        m_Tarvek->icons().placeNearOrigin(items.m_pTrashIcon, true);
        items.m_pComputerIcon = m_Tarvek->makeIcon(m_Tarvek->themePath(L"computer.png"), IconKind::Computer);
        m_Tarvek->icons().placeNearOrigin(items.m_pComputerIcon, true);
        m_Tarvek->icons().collectDesktopIcons();
        m_Tarvek->layout().restoreLayoutAtStartup();
        m_Tarvek->layout().saveSnapshot();
    }

    // As quit does: the changes saved, then the program goes.
    void quit()
    {
        m_Tarvek->layout().flushLayout();
        m_Tarvek->overlays().centredMessage().attach(nullptr, nullptr, nullptr);
        m_Tarvek.reset();
    }

    std::vector<std::wstring> makeFiles(const std::wstring& stem, int count)
    {
        std::vector<std::wstring> paths;
        for (int i = 0; i < count; ++i) {
            paths.push_back(desk(stem + std::to_wstring(i) + L".txt"));
            EXPECT_TRUE(makeFile(paths.back()));
        }
        return paths;
    }

    // Every icon as it will be shown once settled, its label drawn.
    std::vector<Settled> settled()
    {
        m_Tarvek->pendingLabels().drawAll();
        std::map<tz2::Texture*, std::unique_ptr<tz2::Image>> pages;
        std::vector<Settled> out;
        for (const tz2::PtrOf<Icon>& icon : m_Tarvek->items().m_Icons) {
            const CameraView& view =
                icon->isInScreenSpace() ? m_Tarvek->views().m_ScreenSpaceView : m_Tarvek->views().m_DesktopView;
            Settled each{tz2::toNarrow(icon->getFile().getName()), icon->getSpace()};
            const float x = (icon->getPosition().x - view.offsetX) * view.zoomX;
            const float y = (icon->getPosition().y - view.offsetY) * view.zoomY;
            const float edge = icon->getTargetSize() * view.zoomX;
            each.picture = tz2::RectFloat(x, y, x + edge, y + edge * m_fAspect);
            tz2::Texture* page = icon->getLabelTexture();
            if (page && !pages.count(page)) pages[page] = page->getImage();
            const tz2::Image* pixels = page ? pages[page].get() : nullptr;
            const tz2::RectInt& cell = icon->getLabelRect();
            int left = 256, top = 256, right = -1, bottom = -1;
            for (int row = cell.top; pixels && row < cell.bottom; ++row)
                for (int column = cell.left; column < cell.right; ++column)
                    if (pixels->getPixels()[column + row * pixels->getWidth()].a > 0) {
                        left = std::min(left, column - cell.left);
                        right = std::max(right, column - cell.left + 1);
                        top = std::min(top, row - cell.top);
                        bottom = std::max(bottom, row - cell.top + 1);
                    }
            if (right > left) {
                const float squareLeft = x - edge, squareTop = each.picture.bottom + 0.1f * edge;
                const float pixel = 3.0f * edge / 256.0f;
                each.ink =
                    tz2::RectFloat(squareLeft + float(left) * pixel, squareTop + float(top) * pixel * m_fAspect,
                                   squareLeft + float(right) * pixel, squareTop + float(bottom) * pixel * m_fAspect);
                each.hasInk = true;
            }
            out.push_back(each);
        }
        return out;
    }

    // Every pair of icons of one space of which one's picture or label text
    // meets the other's (touching counts), as "a / b"; the origin takes part
    // like any other icon.
    std::vector<std::string> overlappingPairs()
    {
        std::vector<std::string> pairs;
        const std::vector<Settled> icons = settled();
        for (size_t i = 0; i < icons.size(); ++i)
            for (size_t j = i + 1; j < icons.size(); ++j) {
                const Settled& a = icons[i];
                const Settled& b = icons[j];
                if (a.space != b.space) continue;
                bool meet = !a.picture.isDisjoint(b.picture);
                meet = meet || (a.hasInk && !a.ink.isDisjoint(b.picture));
                meet = meet || (b.hasInk && !b.ink.isDisjoint(a.picture));
                meet = meet || (a.hasInk && b.hasInk && !a.ink.isDisjoint(b.ink));
                if (meet) pairs.push_back(a.name + " / " + b.name);
            }
        return pairs;
    }

    // The file icons' target places by path.
    std::map<std::wstring, V> places() const
    {
        std::map<std::wstring, V> out;
        for (const tz2::PtrOf<Icon>& icon : m_Tarvek->items().m_Icons)
            if (icon->isFileSystemItem()) out[icon->getFile().getFullPath()] = icon->getPosition();
        return out;
    }

    Icon* iconOf(const std::wstring& path) const { return m_Tarvek->icons().findIconByPath(path); }

    const tz2test::ProgramFolders* m_Folders = nullptr;
    std::wstring m_Desktop;
    tz2test::ComScope m_Com;
    std::unique_ptr<PlacementTarvek> m_Tarvek;
    float m_fAspect = 2.0f;
    tz2::PtrOf<tz2::Text> m_Message;
};

TEST_F(PlacementTest, AStartWith300FilesAndABurstOf50LeaveNoIconOnAnother)
{
    makeFiles(L"start", 300);
    for (unsigned seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::srand(seed);
        start();
        ASSERT_EQ(places().size(), 300u);
        // The recycle bin and the computer still glide out of the origin
        // while the listing places the files around them.
        const Icon* trash = m_Tarvek->items().m_pTrashIcon;
        EXPECT_NE(trash->getCurrentPosition(), trash->getPosition());
        EXPECT_EQ(overlappingPairs(), std::vector<std::string>{}) << "at start-up";

        // Fifty files at once, found by one resynchronisation: each glides
        // out of the origin to a place of its own.
        const std::vector<std::wstring> burst = makeFiles(L"burst" + std::to_wstring(seed) + L"_", 50);
        m_Tarvek->icons().syncDesktopFolder();
        ASSERT_EQ(places().size(), 350u);
        for (const std::wstring& path : burst) {
            const Icon* icon = iconOf(path);
            ASSERT_NE(icon, nullptr);
            EXPECT_NE(icon->getCurrentPosition(), icon->getPosition()) << "it glides";
        }
        EXPECT_EQ(overlappingPairs(), std::vector<std::string>{}) << "after the burst";
        quit();
        for (const std::wstring& path : burst) DeleteFileW(path.c_str());
        emptyFolder(m_Folders->user);
    }
}

// Names as people give them: short ones, long titles that take two or
// three rows of a label, and words too long for one row.
std::wstring longName(const std::wstring& stem, int i)
{
    static const wchar_t* const kNames[] = {
        L"Empty folder",
        L"letter to bank",
        L"Website",
        L"Minutes of the annual general meeting of the tenants' association",
        L"Quarterly report for the board (final, with the corrections from March)",
        L"IMG",
        L"Supercalifragilisticexpialidocious_backup_copy_of_the_old_database",
        L"Holiday pictures from the summer in the mountains and at the lake",
        L"tax",
        L"Invoice 2024-0117 Plumbing and heating repairs in the basement flat",
    };
    static const wchar_t* const kTypes[] = {L"txt", L"pdf", L"lnk", L"docx"};
    return stem + L" " + kNames[i % 10] + L" " + std::to_wstring(i) + L"." + kTypes[i % 4];
}

// At the first start, for twenty files copied in at once while it runs, and
// for twenty dropped at a point, on desktops of several sizes and shapes:
// no icon's picture or label text lies on another's, and each icon's
// footprint holds what its label shows.
TEST_F(PlacementTest, NoPictureOrLabelLiesOnAnotherWithLongNamesAtSeveralDesktopSizes)
{
    struct Size {
        int width, height;
    } sizes[] = {{1000, 500}, {1920, 1080}, {1280, 1024}, {1080, 1920}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        std::srand(unsigned(size.width));
        for (int i = 0; i < 120; ++i) ASSERT_TRUE(makeFile(desk(longName(L"start", i))));
        start(size.width, size.height);
        ASSERT_EQ(places().size(), 120u);
        EXPECT_EQ(overlappingPairs(), std::vector<std::string>{}) << "at start-up";

        // The names take one to three rows, some wider than three pictures.
        std::vector<Settled> shown = settled();
        const auto rows = [](const Settled& each) { return each.ink.bottom - each.ink.top; };
        const auto byHeight = [&](const Settled& a, const Settled& b) { return rows(a) < rows(b); };
        const std::vector<Settled>::iterator labelled =
            std::partition(shown.begin(), shown.end(), [](const Settled& each) { return each.hasInk; });
        ASSERT_GT(labelled - shown.begin(), 100);
        const auto [lowest, highest] = std::minmax_element(shown.begin(), labelled, byHeight);
        EXPECT_GT(rows(*highest), 2.5f * rows(*lowest)) << "three rows against one";

        for (int i = 0; i < 20; ++i) ASSERT_TRUE(makeFile(desk(longName(L"copied", i))));
        m_Tarvek->icons().syncDesktopFolder();
        ASSERT_EQ(places().size(), 140u);
        EXPECT_EQ(overlappingPairs(), std::vector<std::string>{}) << "after twenty copied in";

        // Twenty dropped at once: around the drop point, as the import
        // places them.
        DragDropState& drop = m_Tarvek->dragDrop();
        drop.m_bUseDropPoint = true;
        drop.m_DropPoint = V(0.3f, 0.6f);
        {
            const IconPlacement::Batch batch(m_Tarvek->placement());
            for (int i = 0; i < 20; ++i) {
                const std::wstring path = desk(longName(L"dropped", i));
                ASSERT_TRUE(makeFile(path));
                m_Tarvek->files().placeAtDropPoint(m_Tarvek->makeIcon(path, IconKind::File));
            }
        }
        drop.m_bUseDropPoint = false;
        EXPECT_EQ(overlappingPairs(), std::vector<std::string>{}) << "after twenty dropped";

        // What placement takes for each icon's label holds the text drawn.
        shown = settled();
        for (size_t i = 0; i < shown.size(); ++i) {
            const Icon& icon = *m_Tarvek->items().m_Icons[i];
            const Icon::Footprint footprint = icon.getSettledFootprint();
            if (!shown[i].hasInk) continue;
            ASSERT_TRUE(footprint.hasLabel) << shown[i].name;
            const tz2::RectFloat& ink = shown[i].ink;
            const tz2::RectFloat& label = footprint.label;
            const float slack = 1e-5f;
            EXPECT_TRUE(label.left <= ink.left + slack && label.top <= ink.top + slack &&
                        ink.right <= label.right + slack && ink.bottom <= label.bottom + slack)
                << shown[i].name;
        }
        quit();
        emptyFolder(m_Desktop);
        emptyFolder(m_Folders->user);
    }
}

// A batch's searches go on at the ring the one before found room on: the
// icons stand as near the origin, and as close together, as when each one
// searches from the innermost ring on its own.
TEST_F(PlacementTest, ABatchPlacesAsNearTheOriginAsPlacingOneByOne)
{
    float reach[2] = {0.0f, 0.0f};
    for (const bool batched : {false, true}) {
        SCOPED_TRACE(batched ? "one batch" : "one by one");
        std::srand(5);
        start();
        std::vector<Icon*> icons;
        m_Tarvek->setDeferringIconLabels(true);
        for (int i = 0; i < 250; ++i) icons.push_back(m_Tarvek->makeIcon(desk(longName(L"", i)), IconKind::File));
        m_Tarvek->setDeferringIconLabels(false);
        if (batched) {
            m_Tarvek->placement().placeAllNearOrigin(icons, false);
        } else {
            for (Icon* icon : icons) m_Tarvek->icons().placeNearOrigin(icon, false);
        }
        EXPECT_EQ(overlappingPairs(), std::vector<std::string>{});
        // The distance from the origin that holds nine tenths of them.
        std::vector<float> distances;
        const V origin = m_Tarvek->items().m_pOriginIcon->getCentre();
        for (const Icon* icon : icons) distances.push_back((icon->getCentre() - origin).length());
        std::sort(distances.begin(), distances.end());
        reach[batched] = distances[distances.size() * 9 / 10] / 0.027f;
        m_Tarvek.reset();
    }
    // Rings lie four sizes apart.
    EXPECT_NEAR(reach[1], reach[0], 4.0f) << "in sizes: " << reach[1] << " batched, " << reach[0] << " one by one";
}

TEST_F(PlacementTest, APlacementsTryTestsWhereAJumpWouldPutTheIconAndMovesNothing)
{
    start();
    m_Tarvek->setDeferringIconLabels(true);
    Icon* icon = m_Tarvek->makeIcon(desk(longName(L"tried", 3)), IconKind::File);
    m_Tarvek->setDeferringIconLabels(false);
    icon->setSize(0.027f);
    icon->setCurrentSize(0.027f);
    icon->jumpToCentre(V(0.5f, 0.5f));
    const auto same = [](const tz2::RectFloat& a, const tz2::RectFloat& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    // Inside the scene, and beyond each of its sides (the bounds grow).
    for (const V point : {V(0.45f, 0.52f), V(3.0f, 0.5f), V(0.5f, -2.5f), V(-4.0f, 6.0f)}) {
        SCOPED_TRACE(std::to_string(point.x) + " " + std::to_string(point.y));
        const V position = icon->getPosition(), current = icon->getCurrentPosition(), centre = icon->getCentre();
        const tz2::RectFloat shown = icon->getScreenRect();
        const Icon::Footprint tried = icon->tryCentre(point);
        EXPECT_TRUE(icon->getPosition() == position && icon->getCurrentPosition() == current &&
                    icon->getCentre() == centre && same(icon->getScreenRect(), shown))
            << "the try moves nothing";
        const tz2::RectFloat boundsAfterTry = m_Tarvek->sceneBounds();
        icon->jumpToCentre(point);
        const Icon::Footprint jumped = icon->getSettledFootprint();
        ASSERT_TRUE(jumped.hasLabel);
        EXPECT_EQ(tried.hasLabel, jumped.hasLabel);
        EXPECT_TRUE(same(tried.picture, jumped.picture));
        EXPECT_TRUE(same(tried.label, jumped.label));
        EXPECT_TRUE(same(m_Tarvek->sceneBounds(), boundsAfterTry)) << "the try grew the bounds as the jump does";
    }
}

// Files the watcher brings in change the layout: saved 600 ms after, and by
// the flush at quit, so that the next start puts every icon back.
TEST_F(PlacementTest, FilesAddedWhileRunningKeepTheirPlacesOverARestart)
{
    makeFiles(L"old", 20);
    start();
    EXPECT_FALSE(m_Tarvek->layout().state().m_bLayoutChanged);
    makeFiles(L"new", 10);
    m_Tarvek->icons().syncDesktopFolder();
    EXPECT_TRUE(m_Tarvek->layout().state().m_bLayoutChanged) << "a resync that adds is a layout change";
    const std::wstring before = m_Tarvek->layout().state().m_CurrentSnapshotName;
    g_Ticks += 500;
    m_Tarvek->layout().saveLayoutWhenDue();
    EXPECT_EQ(m_Tarvek->layout().state().m_CurrentSnapshotName, before) << "not before 600 ms";
    g_Ticks += 200;
    m_Tarvek->layout().saveLayoutWhenDue();
    EXPECT_NE(m_Tarvek->layout().state().m_CurrentSnapshotName, before) << "saved after 600 ms";
    EXPECT_FALSE(m_Tarvek->layout().state().m_bLayoutChanged);

    // Ten more, and quit before their save is due: the flush keeps them.
    makeFiles(L"late", 10);
    m_Tarvek->icons().syncDesktopFolder();
    const std::map<std::wstring, V> left = places();
    ASSERT_EQ(left.size(), 40u);
    quit();
    start();
    EXPECT_EQ(places(), left) << "every icon where it stood";
    EXPECT_EQ(overlappingPairs(), std::vector<std::string>{});
}

// What came while the program did not run was placed by the listing before
// the stored icons took their places: it takes a free place among them.
TEST_F(PlacementTest, FilesThatCameWhileNotRunningTakeFreePlacesAmongTheStoredIcons)
{
    for (unsigned seed : {3u, 11u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::srand(seed);
        makeFiles(L"stored", 30);
        start();
        // The stored icons stand packed around the origin, where the
        // listing of the next start puts new files: on the free cells of a
        // grid nearest to it.
        const IconLists& items = m_Tarvek->items();
        std::multimap<float, V> cells;
        for (int row = -4; row <= 4; ++row)
            for (int column = -8; column <= 8; ++column) {
                const V centre(0.5f + 0.045f * float(column), 0.5f + 0.08f * float(row));
                bool free = true;
                for (const Icon* fixed : {items.m_pOriginIcon, items.m_pTrashIcon, items.m_pComputerIcon}) {
                    const V c = fixed->getCentre();
                    free = free && (std::fabs(c.x - centre.x) > 0.045f || std::fabs(c.y - centre.y) > 0.08f);
                }
                if (free) cells.emplace((centre - V(0.5f, 0.5f)).length(), centre);
            }
        auto cell = cells.begin();
        for (const tz2::PtrOf<Icon>& icon : items.m_Icons)
            if (icon->isFileSystemItem()) icon->jumpToCentre((cell++)->second);
        ASSERT_EQ(overlappingPairs(), std::vector<std::string>{}) << "the block itself";
        m_Tarvek->layout().markLayoutChanged();
        const std::map<std::wstring, V> stored = places();
        quit();

        const std::vector<std::wstring> arrived = makeFiles(L"arrived", 15);
        start();
        for (const auto& [path, place] : stored) EXPECT_EQ(places()[path], place) << tz2::toNarrow(path);
        EXPECT_EQ(overlappingPairs(), std::vector<std::string>{});
        quit();
        emptyFolder(m_Desktop);
        emptyFolder(m_Folders->user);
    }
}

// An icon made at a point (a new item, an unpacked archive's folder, a
// jump location, a note, a single dropped file) stands on the point when it
// is free, else beside it; a point that another icon only glides to counts
// as held.
TEST_F(PlacementTest, AnIconMadeAtAPointGoesBesideTheIconThatHoldsIt)
{
    start();
    const float size = 0.027f;
    Icon* standing = m_Tarvek->makeIcon(desk(L"standing.txt"), IconKind::File);
    standing->setSize(size);
    standing->setCurrentSize(size);
    standing->jumpToCentre(V(0.2f, 0.2f));
    Icon* gliding = m_Tarvek->makeIcon(desk(L"gliding.txt"), IconKind::File);
    gliding->setSize(size);
    gliding->setCurrentSize(size);
    gliding->jumpToCentre(V(0.8f, 0.2f));
    gliding->setCurrentPosition(V(0.1f, 0.8f)); // shown far away, on its way

    struct Case {
        const char* name;
        V point;
        bool free;
    } cases[] = {
        {"free", V(0.5f, 0.8f), true},
        {"on a standing icon", V(0.2f, 0.2f), false},
        {"where an icon glides to", V(0.8f, 0.2f), false},
        {"half over a standing icon", V(0.2f + size * 0.6f, 0.2f), false},
    };
    DragDropState& drop = m_Tarvek->dragDrop();
    for (const Case& c : cases) {
        for (const char* how : {"at the point", "exact drop"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + how);
            Icon* icon = m_Tarvek->makeIcon(desk(L"made.txt"), IconKind::File);
            if (std::string(how) == "exact drop") {
                drop.m_bUseDropPoint = drop.m_bExactDrop = true;
                drop.m_DropPoint = c.point; // the desktop view shows the unit square
                m_Tarvek->files().placeAtDropPoint(icon);
                drop.m_bUseDropPoint = drop.m_bExactDrop = false;
            } else {
                icon->setSize(size);
                m_Tarvek->icons().placeAtOrNear(icon, c.point);
            }
            const V centre = icon->getCentre();
            if (c.free) {
                EXPECT_NEAR(centre.x, c.point.x, 1e-6f);
                EXPECT_NEAR(centre.y, c.point.y, 1e-6f);
            } else {
                EXPECT_GE((centre - c.point).length(), 1.5f * size - 1e-5f) << "beside it";
            }
            EXPECT_EQ(overlappingPairs(), std::vector<std::string>{});
            icon->removeFromScene();
            m_Tarvek->icons().forgetIcon(icon, true);
        }
    }
}

// "To the desktop" and "to the front" keep an icon's place on the screen;
// one that lands on an icon of its new space goes beside it, a grouped one
// stays with its group, and an icon that was there already stays put.
TEST_F(PlacementTest, TheArrangeMenusMovesSetIconsThatLandOnOthersBeside)
{
    start();
    CameraView& screenView = m_Tarvek->views().m_ScreenSpaceView;
    screenView = CameraView{0.0f, 0.0f, 1.0f, 1.0f};
    auto iconAt = [&](const wchar_t* name, const V& centre, bool screenSpace) {
        Icon* icon = m_Tarvek->makeIcon(desk(name), IconKind::File);
        if (screenSpace) icon->setScreenSpace(true);
        icon->setSize(0.027f);
        icon->setCurrentSize(0.027f);
        icon->jumpToCentre(centre);
        return icon;
    };
    Icon* below = iconAt(L"below.txt", V(0.3f, 0.3f), false);
    Icon* above = iconAt(L"above.txt", V(0.3f, 0.3f), true);
    Icon* clear = iconAt(L"clear.txt", V(0.7f, 0.7f), true);
    Icon* already = iconAt(L"already.txt", V(0.9f, 0.9f), false);
    Icon* neighbour = iconAt(L"neighbour.txt", V(0.9f, 0.9f + 0.01f), false);
    IconLists& items = m_Tarvek->items();
    items.m_MarkedIcons = {above, clear, already};
    for (Icon* icon : items.m_MarkedIcons) icon->setMarked(true);

    const V alreadyAt = already->getCentre();
    m_Tarvek->camera().moveMarkedKeepingThemApart([&] { m_Tarvek->camera().moveMarkedToDesktopSpace(); });
    for (Icon* icon : {above, clear}) EXPECT_FALSE(icon->isInScreenSpace());
    EXPECT_GE((above->getCentre() - below->getCentre()).length(), 1.5f * 0.027f - 1e-5f) << "beside the one below";
    EXPECT_NEAR(clear->getCentre().x, 0.7f, 1e-6f) << "nothing was there";
    EXPECT_EQ(already->getCentre(), alreadyAt) << "it did not move";
    EXPECT_FALSE(neighbour->getSettledScreenRect().isDisjoint(already->getSettledScreenRect()))
        << "only the icons that changed space are moved";

    // Back to the front over an icon of the screen space.
    Icon* front = iconAt(L"front.txt", above->getCentre(), true);
    items.m_MarkedIcons = {above};
    m_Tarvek->camera().moveMarkedKeepingThemApart([&] { m_Tarvek->camera().setMarkedInScreenSpace(true); });
    EXPECT_TRUE(above->isInScreenSpace());
    EXPECT_TRUE(above->getSettledScreenRect().isDisjoint(front->getSettledScreenRect()));
}

} // namespace
