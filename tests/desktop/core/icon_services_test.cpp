// What the application offers on its icon and group lists: placing new
// icons around the origin without overlap (ring after ring) and at a drop
// point, leaving and ungrouping groups, the full-size pictures kept while
// shown, device loss and reset of the pictures, a chosen picture, the cursor switch and the
// pick rules of the top bar and the screen space.
#include "desktop/core/frame/TextureCache.h"
#include "desktop/core/frame/ThreadLoadData.h"
#include "fund/io/file/File.h"
#include "scene/graphic/Sprite.h"
#include "support/HeadlessTarvek.h"
#include "support/RecordingRenderer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tz2test;

// Upper bound in milliseconds for one wait in `eventually`. A wait that never succeeds then fails
// its assertion instead of hanging the run.
constexpr DWORD kDeadlineMs = 5000;

// Polls the condition about once a millisecond. The condition is tested before the clock, so one
// that already holds returns true without sleeping, and it runs at least once. It may have side
// effects: the `settle` lambdas below deliver pictures inside it.
bool eventually(const std::function<bool()>& condition)
{
    const ULONGLONG deadline = GetTickCount64() + kDeadlineMs;
    while (!condition()) {
        if (GetTickCount64() >= deadline) return false;
        Sleep(1);
    }
    return true;
}

// Recording textures of the files, loaded when the file exists.
class FileTextureMaker : public TextureMaker {
public:
    tz2::Texture* makeTexture(const tz2::Filename& file, bool) override
    {
        // Counted per call, before the load, so the tests can tell a shared picture from one that
        // was asked for twice.
        ++made;
        auto* texture = new RecordingTexture(nullptr, file, false);
        texture->load();
        return texture;
    }
    // Atomic because the test reads it while the loader may still be making textures on a thread
    // of its own.
    std::atomic<int> made{0};
};

class ServicesTarvek : public HeadlessTarvek {
public:
};

class IconServicesTest : public ::testing::Test {
protected:
    // Puts the origin, of side 0.02, in the middle at (0.5, 0.5). Target and current size are set
    // alike, so it is not still growing when a test measures distances from it. It has to be
    // entered as `m_pOriginIcon` as well, because placement does nothing while that pointer is
    // null. A failed ASSERT here makes gtest skip the test body.
    void SetUp() override
    {
        programFolders();
        ASSERT_TRUE(m_Tarvek.setUp());
        m_Origin = m_Tarvek.makeIcon(m_Tarvek.themePath(L"origin.png"), IconKind::Origin);
        m_Origin->setSize(kSize);
        m_Origin->setCurrentSize(kSize);
        m_Origin->jumpToCentre(tz2::Vector2Float(0.5f, 0.5f));
        m_Tarvek.items().m_pOriginIcon = m_Origin;
    }

    // The callers look at place, group, marks and space, so the path only has to be distinct, not
    // to name a real file.
    Icon* fileIcon(const std::wstring& name) { return m_Tarvek.makeIcon(L"C:/nowhere/" + name, IconKind::File); }

    // Side of the origin, which icons placed near it take over. The ring distance follows from it:
    // 4 * 0.02 = 0.08.
    static constexpr float kSize = 0.02f;
    ServicesTarvek m_Tarvek;
    Icon* m_Origin = nullptr;
};

TEST_F(IconServicesTest, IconsPlacedNearTheOriginOverlapNothingAndTakeTheNextRingWhenCrowded)
{
    for (unsigned seed : {1u, 42u, 2024u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // Fixes the sequence of `std::rand` for the round, so that a failure can be repeated with
        // the seed named in the trace.
        std::srand(seed);
        std::vector<Icon*> placed;
        for (int i = 0; i < 40; ++i) {
            Icon* icon = fileIcon(L"f" + std::to_wstring(seed) + L"_" + std::to_wstring(i) + L".txt");
            m_Tarvek.icons().placeNearOrigin(icon, false);
            placed.push_back(icon);
        }
        int beyondFirstRing = 0;
        for (size_t i = 0; i < placed.size(); ++i) {
            const Icon* icon = placed[i];
            EXPECT_EQ(icon->getTargetSize(), kSize);
            // Every distance is a whole ring of 4 sizes.
            const float rings = (icon->getCentre() - m_Origin->getCentre()).length() / (4.0f * kSize);
            // The quotient is the ring number: a centre 0.08 away gives 0.08 / (4 * 0.02) = 1, one
            // 0.16 away gives 2. A distance of 0.1 gives 1.25 and fails.
            EXPECT_NEAR(rings, std::round(rings), 1e-3f) << i;
            EXPECT_GE(std::round(rings), 1.0f) << i;
            // Rounded before the comparison, since float error can turn a first-ring icon into
            // 1.0001 and count it as lying further out.
            if (std::round(rings) > 1.0f) ++beyondFirstRing;
            // Walks the whole icon list, so the origin and the icons placed later are compared
            // too. The icon itself is skipped because its rectangle can't be disjoint from itself.
            for (const tz2::PtrOf<Icon>& other : m_Tarvek.items().m_Icons) {
                if (other.get() == icon) continue;
                EXPECT_TRUE(icon->getScreenRect().isDisjoint(other->getScreenRect())) << i << " overlaps";
            }
        }
        EXPECT_GT(beyondFirstRing, 0) << "forty icons do not fit on the first ring";
        // Clears the rings for the next seed. Icons left behind would still take up places and
        // would be met again in the overlap walk.
        for (Icon* icon : placed) m_Tarvek.icons().forgetIcon(icon, true);
    }
    // With the glide it starts at the origin's centre.
    Icon* gliding = fileIcon(L"gliding.txt");
    m_Tarvek.icons().placeNearOrigin(gliding, true);
    // `getCentre` gives the place the icon is heading for, so the first-ring distance of 0.08
    // holds although the glide has not begun.
    EXPECT_NEAR((gliding->getCentre() - m_Origin->getCentre()).length(), 4.0f * kSize, 1e-5f);
    EXPECT_NE(gliding->getCurrentPosition(), gliding->getPosition());
    // The way still to go is compared by direction only, through a dot product with the line from
    // the origin to the target. With a target 0.08 to the right, a way of (0.08, 0) gives 0.0064,
    // while a glide coming from outside would give a negative value.
    const tz2::Vector2Float way = gliding->getPosition() - gliding->getCurrentPosition();
    const tz2::Vector2Float toTarget = gliding->getCentre() - m_Origin->getCentre();
    EXPECT_GT(way.x * toTarget.x + way.y * toTarget.y, 0.0f) << "it glides out of the origin";
}

TEST_F(IconServicesTest, AnOriginInAGroupTakesTheIconIntoItsGroup)
{
    // The origin is the sole member at first, so a count of 2 further down means the origin and
    // the new icon.
    std::vector<Icon*> members{m_Origin};
    Group* group = m_Tarvek.makeGroup();
    group->create(members, GroupShape::Rectangle, false);
    Icon* icon = fileIcon(L"joined.txt");
    // The glide is asked for here, yet joining a group settles the icon immediately, unlike the
    // placement on a ring.
    m_Tarvek.icons().placeNearOrigin(icon, true);
    EXPECT_EQ(icon->getGroup(), group);
    EXPECT_EQ(group->getMemberCount(), 2);
    EXPECT_EQ(icon->getTargetSize(), kSize);
    EXPECT_EQ(icon->getCurrentPosition(), icon->getPosition()) << "the move is finished at once";

    // Both ways of placing are tried without an origin. The group still exists at this point, so
    // the null group checked below shows that the icon did not slip into it either.
    m_Tarvek.items().m_pOriginIcon = nullptr;
    Icon* unplaced = fileIcon(L"unplaced.txt");
    const tz2::Vector2Float before = unplaced->getPosition();
    m_Tarvek.icons().placeNearOrigin(unplaced, true);
    m_Tarvek.files().placeAtDropPoint(unplaced);
    EXPECT_EQ(unplaced->getPosition(), before) << "without an origin nothing happens";
    EXPECT_EQ(unplaced->getGroup(), nullptr);
}

TEST_F(IconServicesTest, DropPlacementExactlyOrAroundThePointGlidingFromTheWholeWidth)
{
    DragDropState& drop = m_Tarvek.dragDrop();
    // The zooms differ per axis and the offsets differ in sign, so swapped axes or a lost sign
    // would shift the expected point.
    m_Tarvek.views().m_DesktopView.zoomX = 2.0f;
    m_Tarvek.views().m_DesktopView.zoomY = 4.0f;
    m_Tarvek.views().m_DesktopView.offsetX = 1.0f;
    m_Tarvek.views().m_DesktopView.offsetY = -1.0f;
    drop.m_bUseDropPoint = true;
    drop.m_DropPoint = tz2::Vector2Float(0.2f, 0.4f);
    // A drop point becomes a desktop position by dividing by the zoom and adding the offset: x = 1
    // + 0.2 / 2 = 1.1 and y = -1 + 0.4 / 4 = -0.9.
    const tz2::Vector2Float point(1.0f + 0.2f / 2.0f, -1.0f + 0.4f / 4.0f);
    // The size follows the horizontal zoom alone: 0.027 / 2 = 0.0135. The vertical zoom of 4 has
    // no part in it.
    const float size = 0.027f / 2.0f;

    drop.m_bExactDrop = true;
    Icon* exact = fileIcon(L"exact.txt");
    m_Tarvek.files().placeAtDropPoint(exact);
    EXPECT_NEAR(exact->getCentre().x, point.x, 1e-6f);
    EXPECT_NEAR(exact->getCentre().y, point.y, 1e-6f);
    EXPECT_FLOAT_EQ(exact->getTargetSize(), size);
    // The icon starts at the whole width, 1, while its target is 0.0135, so it shrinks into its
    // place.
    EXPECT_EQ(exact->getCurrentSize(), 1.0f);

    drop.m_bExactDrop = false;
    for (int i = 0; i < 6; ++i) {
        Icon* around = fileIcon(L"around" + std::to_wstring(i) + L".txt");
        m_Tarvek.files().placeAtDropPoint(around);
        const float distance = (around->getCentre() - point).length();
        // An icon put around the point stays at least 1.5 sizes away, here 0.02025, less a small
        // float tolerance.
        EXPECT_GE(distance, 1.5f * size - 1e-5f) << i;
        // The upper bound widens by 1.5 sizes for each icon placed before, since those may push
        // the next one outwards. For i = 0 it is 2 * 0.0135 = 0.027, for i = 2 it is 0.027 + 2 *
        // 0.02025 = 0.0675.
        EXPECT_LE(distance, 2.0f * size + 1e-5f + float(i) * 1.5f * size) << i;
        EXPECT_EQ(around->getCurrentSize(), 1.0f);
        // Half the target size, 0.00675, turns the starting position into a centre. The current
        // size of 1 must not be used here, as it would move the result by half a screen width.
        const tz2::Vector2Float start = around->getCurrentPosition() + tz2::Vector2Float(size / 2.0f, size / 2.0f);
        EXPECT_NEAR(start.x, point.x, 1e-5f) << "it glides from the point";
        EXPECT_NEAR(start.y, point.y, 1e-5f);
    }
}

TEST_F(IconServicesTest, LeavingAndUngroupingDeleteOnlyGroupsLeftWithoutMembers)
{
    Icon* a = fileIcon(L"a.txt");
    Icon* b = fileIcon(L"b.txt");
    Icon* c = fileIcon(L"c.txt");
    std::vector<Icon*> pair{a, b};
    Group* both = m_Tarvek.makeGroup();
    both->create(pair, GroupShape::Rectangle, false);
    std::vector<Icon*> single{c};
    Group* alone = m_Tarvek.makeGroup();
    alone->create(single, GroupShape::Line, false);
    ASSERT_EQ(m_Tarvek.items().m_Groups.size(), 2u);
    // Taken after both groups exist, so it includes the four corners of the rectangle and the two
    // end markers of the line. The subtractions below rely on that.
    const size_t iconsWithMarkers = m_Tarvek.items().m_Icons.size();

    m_Tarvek.icons().leaveGroup(a);
    EXPECT_EQ(a->getGroup(), nullptr);
    EXPECT_EQ(m_Tarvek.items().m_Groups.size(), 2u) << "b is still in it";
    m_Tarvek.icons().leaveGroup(b);
    // `both` is no longer in the list from here on, so the test doesn't touch that pointer again
    // and identifies the remaining group by comparing with `alone`.
    ASSERT_EQ(m_Tarvek.items().m_Groups.size(), 1u);
    EXPECT_EQ(m_Tarvek.items().m_Groups.front().get(), alone);
    EXPECT_EQ(m_Tarvek.items().m_Icons.size(), iconsWithMarkers - 4) << "its four corners went with it";

    // The line alone, fully marked: kept whole without `wholeGroups`.
    std::vector<Icon*> marked;
    // Collects the markers along with the member. They have to be marked too, or the group would
    // not count as fully marked.
    alone->collectIcons(marked);
    for (Icon* icon : marked) icon->setMarked(true);
    // The mark is kept twice, as a flag on the icon and in this list. Setting it by hand means
    // keeping both in step.
    m_Tarvek.items().m_MarkedIcons = marked;
    ASSERT_TRUE(alone->isFullyMarked());
    m_Tarvek.icons().ungroupMarked(false);
    EXPECT_EQ(m_Tarvek.items().m_Groups.size(), 1u);
    EXPECT_EQ(c->getGroup(), alone);
    // Leaves the flag on the member alone, which turns the line from fully marked into partly
    // marked.
    for (Icon* icon : marked) icon->setMarked(icon == c);
    m_Tarvek.items().m_MarkedIcons = {c};
    m_Tarvek.icons().ungroupMarked(false);
    EXPECT_TRUE(m_Tarvek.items().m_Groups.empty()) << "partly marked: taken apart, and empty it goes";
    EXPECT_EQ(c->getGroup(), nullptr);
    // Six markers are gone in total: four corners from the rectangle and two ends from the line.
    // The members themselves stay listed.
    EXPECT_EQ(m_Tarvek.items().m_Icons.size(), iconsWithMarkers - 6);
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, std::vector<Icon*>{c}) << "the end markers left the marked list";
    EXPECT_TRUE(m_Tarvek.layout().state().m_bLayoutChanged);
}

TEST_F(IconServicesTest, PicturesAfterDeviceLossAndResetAndFullSizeKeptWhileShown)
{
    ComScope com;
    m_Tarvek.settings().m_bShowPicPreview = true;
    ThreadLoadData& loader = *m_Tarvek.workers().m_ThreadLoadData;
    TextureCache& cache = *m_Tarvek.workers().m_TextureCache;
    auto maker = std::make_unique<FileTextureMaker>();
    // The maker moves into the loader on the next line, so this reference is the way left to read
    // its counter.
    FileTextureMaker& made = *maker;
    loader.setTextureMaker(std::move(maker));
    ASSERT_TRUE(loader.start());
    const std::wstring folder = makeTempFolder(L"pictures");
    const std::wstring photo = folder + L"/photo.jpg";
    // Three bytes of text are enough, because the recording texture asks for an existing file and
    // not for a real picture.
    ASSERT_TRUE(tz2::writeFile(photo, "jpg", 3));
    // Each poll first hands over what has been loaded and then asks whether the loader is still
    // busy. The test thread itself does the delivery; without it the icons would never receive
    // their pictures.
    const auto settle = [&] {
        return eventually([&] {
            m_Tarvek.workers().deliverLoadedPictures(m_Tarvek.items());
            return !loader.isBusy();
        });
    };
    const auto pictureOf = [](const Icon* icon) { return icon->getPictureSprite()->getTexture()->getFilename(); };

    Icon* first = m_Tarvek.makeIcon(photo, IconKind::File);
    Icon* second = m_Tarvek.makeIcon(photo, IconKind::File);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(first->isPreviewShown() && second->isPreviewShown());
    // Two icons on the same file share one cache entry.
    EXPECT_EQ(cache.size(), 1u);

    m_Tarvek.onDeviceLost();
    EXPECT_EQ(cache.size(), 0u) << "every picture goes with the device";
    EXPECT_FALSE(loader.isBusy());
    m_Tarvek.onDeviceReset();
    ASSERT_TRUE(settle());
    for (const Icon* icon : {first, second}) {
        EXPECT_TRUE(icon->isPreviewShown());
        EXPECT_EQ(pictureOf(icon).getFullPath(), photo) << "the same picture as before";
    }
    // One texture was made before the loss and one after the reset, although two icons asked each
    // time.
    EXPECT_EQ(made.made, 2) << "asked again once for both icons";

    // Full size: kept in the cache while another icon still shows it.
    for (Icon* icon : {first, second}) icon->setBackSpaceFlag(true);
    // Both flags are set before the first load is asked for, so neither icon is still an ordinary
    // desktop icon when the pictures arrive.
    for (Icon* icon : {first, second}) icon->loadFullPicture();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(first->isFullPictureShown() && second->isFullPictureShown());
    const tz2::Filename file(photo.c_str());
    // The flag is cleared before the release, so that the first icon no longer counts as showing
    // the full-size picture and only the second one keeps the entry.
    first->setBackSpaceFlag(false);
    m_Tarvek.icons().releaseFullSizePicture(first, false);
    EXPECT_NE(cache.find(file, true), nullptr) << "the second icon still shows it";
    second->setBackSpaceFlag(false);
    m_Tarvek.icons().releaseFullSizePicture(second, false);
    EXPECT_EQ(cache.find(file, true), nullptr);
    // The cache keeps the two sizes of a file as separate entries, told apart by the second
    // argument. Dropping the full size leaves the preview alone.
    EXPECT_NE(cache.find(file, false), nullptr) << "the preview stays";
    EXPECT_TRUE(m_Tarvek.workers().stopAll());
}

// A picture chosen in the open dialog makes the menu icon load its full
// picture; a cancelled dialog or no menu icon asks for nothing.
TEST_F(IconServicesTest, ChoosingAPictureLoadsTheMenuIconsFullPicture)
{
    ComScope com;
    m_Tarvek.settings().m_bShowPicPreview = true;
    ThreadLoadData& loader = *m_Tarvek.workers().m_ThreadLoadData;
    auto maker = std::make_unique<FileTextureMaker>();
    FileTextureMaker& made = *maker;
    loader.setTextureMaker(std::move(maker));
    ASSERT_TRUE(loader.start());
    const std::wstring photo = makeTempFolder(L"choosepicture") + L"/photo.jpg";
    ASSERT_TRUE(tz2::writeFile(photo, "jpg", 3));
    const auto settle = [&] {
        return eventually([&] {
            m_Tarvek.workers().deliverLoadedPictures(m_Tarvek.items());
            return !loader.isBusy();
        });
    };
    Icon* picture = m_Tarvek.makeIcon(photo, IconKind::File);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(picture->isPreviewShown());
    picture->setBackSpaceFlag(true);
    // The preview has been made by now. The cases compare against this count, so they see only the
    // loads they cause.
    const int before = made.made;

    int asked = 0;
    bool choose = false;
    // Stands in for the open dialog: it writes the path and returns true on a choice, and leaves
    // the path untouched on a cancel.
    m_Tarvek.pictureChooser() = [&](std::wstring& path) {
        ++asked;
        if (choose) path = photo;
        return choose;
    };
    // The loading case has to come last. It replaces the preview with the full picture, and the
    // two cases before it expect the preview to be still shown.
    struct Case {
        const char* name;
        bool chosen;
        Icon* menuIcon;
        bool loads;
    } cases[] = {
        {"cancelled", false, picture, false},
        {"chosen without a menu icon", true, nullptr, false},
        {"chosen", true, picture, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choose = c.chosen;
        m_Tarvek.menuIcon() = c.menuIcon;
        // Hidden again for each case, so a visible cursor afterwards is the work of
        // `choosePicture` and not left over from the case before.
        m_Tarvek.frameLoop().setSystemCursorVisible(false);
        asked = 0;
        m_Tarvek.menuRows().choosePicture();
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(m_Tarvek.systemCursorVisible()) << "the system cursor for the dialog";
        // Waited for even where no load is expected, so that a load started by mistake would have
        // arrived and been counted.
        ASSERT_TRUE(settle());
        EXPECT_EQ(picture->isFullPictureShown(), c.loads);
        EXPECT_EQ(picture->isPreviewShown(), !c.loads);
        EXPECT_EQ(made.made, before + (c.loads ? 1 : 0));
    }
    m_Tarvek.menuIcon() = nullptr;
    EXPECT_TRUE(m_Tarvek.workers().stopAll());
}

// One marked icon comes from the screen space and one from the back space, so both ways out are
// covered. The unmarked one shows that the move follows the marks and not the space.
TEST_F(IconServicesTest, MovingTheMarkedToTheDesktopSpaceTakesThemOutOfTheScreenAndBackSpaces)
{
    Icon* front = fileIcon(L"front.txt");
    front->setScreenSpace(true);
    Icon* picture = fileIcon(L"picture.jpg");
    picture->setBackSpace(true);
    Icon* unmarked = fileIcon(L"unmarked.txt");
    unmarked->setScreenSpace(true);
    for (Icon* icon : {front, picture}) icon->setMarked(true);
    m_Tarvek.items().m_MarkedIcons = {front, picture};
    m_Tarvek.camera().moveMarkedToDesktopSpace();
    for (Icon* icon : {front, picture}) EXPECT_EQ(icon->getSpace(), IconSpace::Desktop);
    EXPECT_TRUE(unmarked->isInScreenSpace());
}

TEST_F(IconServicesTest, CursorSwitchTopBarElementsAndPickRules)
{
    tz2::PtrOf<tz2::Sprite> cursor = new tz2::Sprite;
    // Starts hidden, so that the visible sprite below can come only from the switch.
    cursor->setVisible(false);
    m_Tarvek.scene().m_pCursorSprite = cursor;
    m_Tarvek.frameLoop().setSystemCursorVisible(false);
    EXPECT_TRUE(cursor->isVisible()) << "the own cursor shows while the system's is hidden";
    m_Tarvek.frameLoop().setSystemCursorVisible(true);
    EXPECT_FALSE(cursor->isVisible());
    m_Tarvek.scene().m_pCursorSprite = nullptr;

    Icon* button = m_Tarvek.makeIcon(m_Tarvek.themePath(L"move.png"), IconKind::MoveButton);
    Icon* plain = fileIcon(L"plain.txt");
    m_Tarvek.topBar().state().m_pMoveButton = button;
    EXPECT_TRUE(m_Tarvek.topBar().isTopBarElement(button));
    EXPECT_FALSE(m_Tarvek.topBar().isTopBarElement(plain));
    EXPECT_FALSE(m_Tarvek.topBar().isTopBarElement(nullptr));
    m_Tarvek.topBar().state().m_pMoveButton = nullptr;

    std::vector<Icon*> members{plain};
    Group* group = m_Tarvek.makeGroup();
    group->create(members, GroupShape::Rectangle, false);
    // A corner is a marker of the group, unlike `plain`, which is a member. The rows below turn on
    // that difference.
    Icon* corner = group->getCornerTopLeft();
    // A marker can be picked only in the mode of its own space, as the first two rows show. A
    // member in the screen space stays pickable in desktop mode, so the fourth row differs from
    // the first by the icon alone.
    struct Row {
        const char* name;
        bool screenSpaceMode;
        Icon* icon;
        bool inScreenSpace;
        bool pickable;
    };
    const Row rows[] = {
        {"screen-space marker, desktop mode", false, corner, true, false},
        {"screen-space marker, screen mode", true, corner, true, true},
        {"desktop marker, desktop mode", false, corner, false, true},
        {"screen-space member, desktop mode", false, plain, true, true},
    };
    for (const Row& row : rows) {
        // Mode and flag are both set anew for each row, because three rows share the same corner
        // and would otherwise inherit its last state.
        m_Tarvek.spaces().m_bScreenSpaceMode = row.screenSpaceMode;
        row.icon->setScreenSpaceFlag(row.inScreenSpace);
        EXPECT_EQ(m_Tarvek.frameLoop().isPickableInMode(row.icon), row.pickable) << row.name;
    }
}

} // namespace
