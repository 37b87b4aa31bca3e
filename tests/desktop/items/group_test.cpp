// Groups: making them with their markers (ids, spaces, places by shape and
// the guards of a degenerate path), the member list, the three layouts, the
// hit tests and insert positions, the pointer distance, sorting by the
// group's own keys with the file data read first, moves, scaling and the
// change of space.
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/items/Group.h"
#include "desktop/items/HistoryEntry.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconOrder.h"
#include "fund/io/file/File.h"
#include "fund/object/Rtti.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "fund/time/DateTime.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using V = tz2::Vector2Float;

// A tenth of a pixel on the 1000-pixel-wide renderer at the 1:1 view, where one pixel is 0.001.
// Wide enough for rounding in the layout sums, narrow enough to notice a misplaced icon.
constexpr float kTolerance = 1e-4f;

::testing::AssertionResult isNear(const V& actual, const V& expected)
{
    // A NaN coordinate makes its comparison false, so a point spoilt by a division by zero fails
    // here and does not slip through.
    if (std::fabs(actual.x - expected.x) <= kTolerance && std::fabs(actual.y - expected.y) <= kTolerance)
        return ::testing::AssertionSuccess();
    // The message carries both points, since a bare EXPECT_TRUE would tell no more than that the
    // result was false.
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

// A macro and not a function, so that a failure is reported at the line of the test that used it.
// A point written as V(x, y) is one macro argument because its comma stands inside parentheses.
#define EXPECT_POINT_NEAR(actual, expected) EXPECT_TRUE(isNear((actual), (expected)))

// Gives every test its own application without a window, a temporary folder for icon files, and
// the anchors that stand in for a drawing by the pointer. A test sets m_Anchors first and then
// calls make(), because create() reads them while it places the markers.
class GroupTest : public ::testing::Test {
protected:
    // A failed ASSERT here ends SetUp and googletest then skips the test body, so the tests may
    // take m_Tarvek as ready.
    void SetUp() override
    {
        tz2test::programFolders();
        ASSERT_TRUE(m_Tarvek.setUp());
        m_Folder = tz2test::makeTempFolder(L"groupfiles");
    }

    // A file icon at rest, centred at `centre`.
    Icon* icon(const V& centre, float size = 0.1f, const std::wstring& name = L"f.txt")
    {
        // The icon gets a path, but no file is written for it. Tests that depend on file size,
        // date or content must write the file themselves, and icons made with the default name
        // share one path.
        Icon* made = m_Tarvek.makeIcon(m_Folder + L"/" + name, IconKind::File);
        made->setSize(size);
        // setSize gives the size the icon is headed for, and this the size it has now. With both
        // equal nothing is left to glide, and the centre set next belongs to the final size.
        made->setCurrentSize(size);
        made->jumpToCentre(centre);
        return made;
    }

    // Icons at (0, 0), (1, 0), (2, 0) and so on. With the usual size of 0.1 they don't overlap,
    // and a line made of them has a step of 1.
    std::vector<Icon*> row(int count, float size = 0.1f)
    {
        std::vector<Icon*> icons;
        for (int i = 0; i < count; ++i) icons.push_back(icon(V(float(i), 0.0f), size));
        return icons;
    }

    // A made group, owned by the group list.
    Group* make(std::vector<Icon*>& icons, GroupShape shape, const Group::Path& path = {}, bool mark = false)
    {
        // The icons must not be empty: create() puts a group into the group list only if it has
        // icons, and without that entry nothing would own the raw pointer returned here.
        Group* group = path.empty() ? m_Tarvek.makeGroup() : new Group(m_Tarvek.groupHost(), path);
        // create() appends the new markers to the caller's vector. A line or path of n icons
        // leaves n + 2 entries, start marker then end marker; a rectangle leaves n + 4. Tests that
        // need the plain icons copy them before the call.
        group->create(icons, shape, mark, m_Anchors);
        return group;
    }

    // The markers at rest where they are headed.
    void settleMarkers(Group& group)
    {
        // New markers start at size 0 and grow. This takes that growth to its end at once: the
        // current size is set to the target first, so that the jump is made with the size the
        // marker will keep.
        std::vector<Icon*> markers;
        group.collectMarkers(markers);
        for (Icon* marker : markers) {
            marker->setCurrentSize(marker->getTargetSize());
            marker->jumpToPosition(marker->getPosition());
        }
    }

    // Declared before m_Tarvek, so it is constructed first and destroyed last: COM stays
    // initialised for the whole life of the application object. Keep this order.
    tz2test::ComScope m_Com;
    HeadlessTarvek m_Tarvek; // renderer 1000 x 500, desktop view 1:1
    // Where the arrangement that draws a group began: its markers' places.
    GroupAnchors m_Anchors;
    std::wstring m_Folder;
};

// The cases share one application, so list sizes and ids are compared with values read just before
// the group is made, not with fixed numbers.
TEST_F(GroupTest, CreatingALineGivesItsEndMarkersIdsAndPlaces)
{
    m_Tarvek.framesPerSecond = 0.0; // no glide: the markers' sizes stay as made
    m_Anchors.line = V(0.5f, 1.0f);
    // With several icons, the step is the way from the first to the last divided by their count
    // less one, and icons between them have no say. For (0, 0), (5, 5), (2, 0) it is (2, 0) / 2 =
    // (1, 0), giving -1 and 3 on the x axis. A single icon has no step, so the end mirrors the
    // anchor: 2 x (1, 1) - (0.5, 1) = (1.5, 1).
    struct Case {
        const char* name;
        std::vector<V> centres;
        V start, end;
    } cases[] = {
        {"one icon: the anchor and its mirror", {V(1.0f, 1.0f)}, V(0.5f, 1.0f), V(1.5f, 1.0f)},
        {"two icons: one step beyond each end", {V(1.0f, 1.0f), V(2.0f, 1.5f)}, V(0.0f, 0.5f), V(3.0f, 2.0f)},
        {"three icons", {V(0.0f, 0.0f), V(5.0f, 5.0f), V(2.0f, 0.0f)}, V(-1.0f, 0.0f), V(3.0f, 0.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Icon*> icons;
        for (const V& centre : c.centres) icons.push_back(icon(centre, 0.2f));
        // Copied now, because make() adds the markers to `icons` and the plain list is needed
        // afterwards.
        const std::vector<Icon*> given = icons;
        const size_t groupsBefore = m_Tarvek.items().m_Groups.size();
        // Despite its name, the counter holds the last id given out: the first marker is expected
        // to get this value plus one. It is read after the icons are made, since they take ids
        // too.
        const int lastId = m_Tarvek.iconIds().m_iNextIconId;
        Group* line = make(icons, GroupShape::Line, {}, true);

        Icon* start = line->getLineStart();
        Icon* end = line->getLineEnd();
        // The markers are dereferenced below. ASSERT leaves the whole test, so later cases are not
        // run once one has no markers.
        ASSERT_TRUE(start && end);
        std::vector<Icon*> withMarkers = given;
        withMarkers.push_back(start);
        withMarkers.push_back(end);
        EXPECT_EQ(icons, withMarkers) << "the caller's vector gets the markers";
        // The orders differ: the group's own list puts the markers around the icons, while the
        // caller's vector has both at its end.
        EXPECT_EQ(line->getMembers().front(), start);
        EXPECT_EQ(line->getMembers().back(), end);
        EXPECT_EQ(line->getMemberCount(), int(given.size()));
        EXPECT_EQ(start->getId(), lastId + 1);
        EXPECT_EQ(end->getId(), lastId + 2);
        EXPECT_EQ(line->getMarkerId(GroupMarker::LineStart), start->getId());
        EXPECT_TRUE(start->isMarked() && end->isMarked());
        EXPECT_EQ(start->getGroup(), line);
        EXPECT_EQ(given.front()->getGroup(), line);
        EXPECT_EQ(m_Tarvek.items().m_Groups.size(), groupsBefore + 1);
        EXPECT_EQ(m_Tarvek.items().m_Groups.back().get(), line);
        EXPECT_NEAR(start->getTargetSize(), 0.2f, kTolerance) << "the average size";
        EXPECT_EQ(start->getCurrentSize(), 0.0f) << "it grows in";
        EXPECT_POINT_NEAR(start->getCentre(), c.start);
        EXPECT_POINT_NEAR(end->getCentre(), c.end);
    }
}

TEST_F(GroupTest, ARectangleDrawnUpAndLeftIsStoredInOrderWithItsCornersOutside)
{
    // The drag goes from (3, 3) to (1, 2), so each coordinate falls. The stored rectangle must
    // still have left below right and top below bottom: 1, 2, 3, 3.
    m_Anchors.grid = V(3.0f, 3.0f);
    m_Anchors.gridCorner = V(1.0f, 2.0f);
    m_Tarvek.spaces().m_bScreenSpaceMode = true;
    // Two different sizes, so that the markers' size shows the average, (0.1 + 0.3) / 2 = 0.2, and
    // not the size of either icon.
    std::vector<Icon*> icons = {icon(V(0.0f, 0.0f), 0.1f), icon(V(1.0f, 0.0f), 0.3f)};
    Group* rectangle = make(icons, GroupShape::Rectangle);

    const tz2::RectFloat& rect = rectangle->getRect();
    EXPECT_EQ(rect.left, 1.0f);
    EXPECT_EQ(rect.top, 2.0f);
    EXPECT_EQ(rect.right, 3.0f);
    EXPECT_EQ(rect.bottom, 3.0f);
    EXPECT_EQ(rectangle->getMemberCount(), 2) << "the corners are no members";
    // Two icons and four corners. Fewer would mean that a corner is missing, and the getters below
    // are dereferenced without another check.
    ASSERT_EQ(icons.size(), 6u);
    // The corners stand 1.3 average icon sizes outside the rectangle on both axes: 0.26 here, so
    // the top left centre is (0.74, 1.74) and the bottom right one (3.26, 3.26).
    const float m = 1.3f * 0.2f;
    EXPECT_POINT_NEAR(rectangle->getCornerTopLeft()->getCentre(), V(1.0f - m, 2.0f - m));
    EXPECT_POINT_NEAR(rectangle->getCornerBottomRight()->getCentre(), V(3.0f + m, 3.0f + m));
    for (Icon* corner : {rectangle->getCornerTopLeft(), rectangle->getCornerTopRight(),
                         rectangle->getCornerBottomLeft(), rectangle->getCornerBottomRight()}) {
        EXPECT_TRUE(corner->isInScreenSpace()) << "markers go into the active space";
        EXPECT_FALSE(corner->isMarked());
    }
    EXPECT_EQ(rectangle->getCornerTopRight()->getId(), rectangle->getCornerTopLeft()->getId() + 1);

    std::vector<Icon*> none;
    Group* empty = m_Tarvek.makeGroup();
    // Holds the group for the rest of the test. Since create() is expected to leave it out of the
    // group list, nothing else would own it.
    tz2::PtrOf<Group> owner = empty;
    const size_t groups = m_Tarvek.items().m_Groups.size();
    empty->create(none, GroupShape::Line, true, m_Anchors);
    EXPECT_EQ(m_Tarvek.items().m_Groups.size(), groups) << "no icons: not registered";
    EXPECT_TRUE(empty->getMembers().empty());
}

TEST_F(GroupTest, AFreePathPlacesItsMarkersOutwardsAndSurvivesDegeneratePaths)
{
    // The stroke's anchor matters just for the case with one icon. It lies away from the other
    // expected places, so a start marker wrongly put there would be noticed.
    m_Anchors.stroke = V(-1.0f, -1.0f);
    // With a spacing (path length / (icons + 1)) each marker stands one
    // spacing out from its end of the path, in the direction given.
    struct Case {
        // In the first case the length is about 2.001, so with 3 icons the spacing is about 0.5
        // and the markers stand near (0, -0.5) and (1.5, 1). `pathSize` is the number of points
        // after create(): two more than given when the markers' centres are joined to the ends.
        // Without points it is 4, the two icon centres and the two marker centres, with a spacing
        // of 1 / 3.
        const char* name;
        Group::Path path;
        int icons;    // in a row from (0, 0), one apart
        V start, end; // directions, or with `fixed` the target centres
        bool fixed;
        size_t pathSize;
    } cases[] = {
        // The point 1 pixel from the start is passed over: the start points
        // away from (0, 1), up; the end away from (0, 1), right.
        {"first points within 5 pixels",
         {V(0.0f, 0.0f), V(0.001f, 0.0f), V(0.0f, 1.0f), V(1.0f, 1.0f)},
         3,
         V(0.0f, -1.0f),
         V(1.0f, 0.0f),
         false,
         6},
        {"a path that never gets 5 pixels away points away from its other end",
         {V(0.0f, 0.0f), V(0.001f, 0.0f), V(0.002f, 0.0f)},
         2,
         V(-1.0f, 0.0f),
         V(1.0f, 0.0f),
         false,
         5},
        {"all points equal: spacing 0, markers on the end icons",
         {V(2.0f, 2.0f), V(2.0f, 2.0f)},
         2,
         V(0.0f, 0.0f),
         V(1.0f, 0.0f),
         true,
         2},
        {"no points: the path runs between the end icons", {}, 2, V(-1.0f / 3.0f, 0.0f), V(4.0f / 3.0f, 0.0f), true, 4},
        {"one icon: the stroke's anchor and the path's end",
         {V(0.0f, 0.0f), V(3.0f, 0.0f)},
         1,
         V(-1.0f, -1.0f),
         V(3.0f, 0.0f),
         true,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Icon*> icons = row(c.icons);
        // Constructed directly, as make() reads an empty path as "no path given" and would take
        // another way for the case without points.
        Group* path = new Group(m_Tarvek.groupHost(), c.path);
        path->create(icons, GroupShape::FreePath, false, m_Anchors);
        ASSERT_TRUE(path->getLineStart() && path->getLineEnd());
        V start = c.start, end = c.end;
        if (!c.fixed) {
            float length = 0.0f;
            // Starting at 1 keeps the loop from touching a path that has no points or just one;
            // the length then stays 0.
            for (size_t i = 1; i < c.path.size(); ++i) length += (c.path[i] - c.path[i - 1]).length();
            const float spacing = length / float(c.icons + 1);
            start = c.path.front() + c.start * spacing;
            end = c.path.back() + c.end * spacing;
        }
        EXPECT_POINT_NEAR(path->getLineStart()->getCentre(), start);
        EXPECT_POINT_NEAR(path->getLineEnd()->getCentre(), end);
        ASSERT_EQ(path->getPath().size(), c.pathSize);
        // The ends are compared with the markers just where points were added. In the other cases
        // the path keeps the points it was given.
        if (c.pathSize > c.path.size()) {
            EXPECT_POINT_NEAR(path->getPath().front(), start) << "the path starts at the start marker";
            EXPECT_POINT_NEAR(path->getPath().back(), end);
        }
        // A length or spacing of 0 used as a divisor would show up here as NaN or infinity.
        for (const V& point : path->getPath()) EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
        path->arrange();
        // `icons` holds the markers as well by now, so arranging a degenerate path is checked for
        // them too.
        for (Icon* icon : icons) EXPECT_TRUE(std::isfinite(icon->getCentre().x) && std::isfinite(icon->getCentre().y));
    }
}

TEST_F(GroupTest, MembersAreInsertedBetweenTheEndMarkersAndCounted)
{
    // Names for the three icons are taken before make(), after which icons[3] is the start marker
    // and icons[4] the end marker.
    std::vector<Icon*> icons = row(3);
    Icon* a = icons[0];
    Icon* b = icons[1];
    Icon* c = icons[2];
    Group* line = make(icons, GroupShape::Line);
    Icon* start = line->getLineStart();
    Icon* end = line->getLineEnd();
    EXPECT_EQ(line->getMembers().size(), 5u);
    EXPECT_EQ(line->getMemberCount(), 3) << "markers are not counted";

    Icon* x = icon(V(9.0f, 9.0f));
    Icon* y = icon(V(9.0f, 9.0f));
    Icon* z = icon(V(9.0f, 9.0f));
    // Sort options are descending by default, and this object is switched to ascending further
    // down in spite of its name.
    SortOptions descending;
    line->setSortOptions(descending);
    // The start marker as insert position means the beginning of the layout. Descending, the
    // layout runs from the end marker, so the new icon goes last in the list; ascending, it goes
    // right behind the start marker.
    line->insertMember(x, start);
    EXPECT_EQ(line->getMembers(), (std::vector<Icon*>{start, a, b, c, x, end})) << "descending: before the end";
    descending.ascending = true;
    line->setSortOptions(descending);
    line->insertMember(y, start);
    // An ordinary member as insert position puts the new icon directly before it, here z between a
    // and b.
    line->insertMember(z, b);
    EXPECT_EQ(line->getMembers(), (std::vector<Icon*>{start, y, a, z, b, c, x, end}));
    line->removeMember(z);
    // Removing an icon that is no longer a member must do nothing. The count stays at 5: a, b, c,
    // x and y.
    line->removeMember(z);
    EXPECT_EQ(line->getMemberCount(), 5);

    EXPECT_TRUE(line->contains(a));
    EXPECT_TRUE(line->contains(start));
    // Two inserted icons, the start marker and an original member, then a stranger. Markers count
    // as the group's own here, although getMemberCount() leaves them out.
    std::vector<Icon*> others = {x, icons[3], a, y};
    Icon* stranger = icon(V(0.0f, 0.0f));
    others.push_back(stranger);
    line->excludeOwnIcons(others);
    EXPECT_EQ(others, std::vector<Icon*>{stranger});
    std::vector<Icon*> markers;
    line->collectMarkers(markers);
    EXPECT_EQ(markers, (std::vector<Icon*>{start, end}));

    // A group whose markers a snapshot did not bring counts its icons alone.
    line->setMarker(GroupMarker::LineStart, nullptr);
    EXPECT_EQ(line->getMemberCount(), 6) << "the unattached start icon counts as an icon";
    EXPECT_FALSE(line->hasAllMarkers());
}

// A group counts as being in the clipboard when its icons and its markers are all there. Other
// icons beside them and the order make no difference.
TEST_F(GroupTest, AGroupIsInTheIconClipboardWithAllItsIconsAndMarkers)
{
    m_Anchors.grid = V(0.0f, 0.0f);
    m_Anchors.gridCorner = V(2.0f, 1.0f);
    // After make() this vector holds two icons and then four corners, and lineIcons below two
    // icons and then its two end markers. The tables rely on these positions.
    std::vector<Icon*> rectIcons = row(2);
    Group* rectangle = make(rectIcons, GroupShape::Rectangle);
    std::vector<Icon*> lineIcons = row(2);
    Group* line = make(lineIcons, GroupShape::Line);
    Icon* stranger = icon(V(7.0f, 7.0f));

    // The second getters answer the same markers for readers.
    const Group& constRect = *rectangle;
    const Group& constLine = *line;
    EXPECT_EQ(constRect.getCornerTopLeftConst(), rectangle->getCornerTopLeft());
    EXPECT_EQ(constRect.getCornerTopRightConst(), rectangle->getCornerTopRight());
    EXPECT_EQ(constRect.getCornerBottomLeftConst(), rectangle->getCornerBottomLeft());
    EXPECT_EQ(constRect.getCornerBottomRightConst(), rectangle->getCornerBottomRight());
    // A group has just the markers of its own shape. The getters for the other shape's markers
    // answer null, so callers must expect that.
    EXPECT_EQ(constRect.getLineStartConst(), nullptr);
    EXPECT_EQ(constLine.getLineStartConst(), line->getLineStart());
    EXPECT_EQ(constLine.getLineEndConst(), line->getLineEnd());
    EXPECT_EQ(constLine.getCornerTopLeftConst(), nullptr);
    ASSERT_NE(constLine.getLineEndConst(), nullptr);

    std::vector<Icon*>& clipboard = m_Tarvek.dragDrop().m_IconClipboard;
    // The first two entries are the icons alone, without the corners, for the case that must fail
    // because the markers are missing.
    const std::vector<Icon*> rectMembers(rectIcons.begin(), rectIcons.begin() + 2);
    struct Case {
        const char* name;
        std::vector<Icon*> clipboard;
        bool rectangleIn, lineIn;
    } cases[] = {
        {"empty", {}, false, false},
        {"the rectangle's icons and corners", rectIcons, true, false},
        {"its icons without the corners", rectMembers, false, false},
        {"the line's icons and end markers, and another icon",
         {lineIcons[0], lineIcons[1], lineIcons[2], lineIcons[3], stranger},
         false,
         true},
        {"both, in any order",
         {lineIcons[3], rectIcons[5], lineIcons[0], rectIcons[1], lineIcons[1], rectIcons[4], rectIcons[3],
          rectIcons[2], lineIcons[2], rectIcons[0]},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clipboard = c.clipboard;
        EXPECT_EQ(rectangle->isInIconClipboard(), c.rectangleIn);
        EXPECT_EQ(line->isInIconClipboard(), c.lineIn);
    }
    // A member taken out leaves a group wholly in the clipboard again.
    clipboard = lineIcons;
    // One icon is gone from the clipboard but still in the group, so the answer is no. Once the
    // group gives up that icon too, the three entries left cover it again.
    clipboard.erase(clipboard.begin());
    EXPECT_FALSE(line->isInIconClipboard());
    line->removeMember(lineIcons[0]);
    EXPECT_TRUE(line->isInIconClipboard());
    clipboard.clear();

    // The factory's group knows no clipboard.
    tz2::PtrOf<Group> bare = new Group();
    EXPECT_FALSE(bare->isInIconClipboard());
}

// Members fill the grid row by row, and the outer columns and rows stand on the edges of the
// rectangle. Five icons in 3 columns and 2 rows over 4.4 x 4.4 stand at x 0, 2.2 and 4.4 in the
// first row and at 0 and 2.2 in the second, whose y is 4.4.
TEST_F(GroupTest, GridLayouts)
{
    struct Case {
        const char* name;
        int count;
        tz2::RectFloat rect; // icons of size 1: a cell is 2.2
        bool ascending;
        size_t cols;
        size_t rows;
    } cases[] = {
        {"5 in a square of one cell or more", 5, tz2::RectFloat(0.0f, 0.0f, 4.4f, 4.4f), true, 3, 2},
        {"10 in three cells wide, ten tall", 10, tz2::RectFloat(0.0f, 0.0f, 6.6f, 22.0f), true, 3, 4},
        {"a point: one row", 4, tz2::RectFloat(1.0f, 1.0f, 1.0f, 1.0f), true, 4, 1},
        {"one icon", 1, tz2::RectFloat(2.0f, 3.0f, 8.0f, 9.0f), true, 1, 1},
        {"descending fills from the last member", 5, tz2::RectFloat(0.0f, 0.0f, 4.4f, 4.4f), false, 3, 2},
        {"stored the wrong way round", 5, tz2::RectFloat(4.4f, 4.4f, 0.0f, 0.0f), true, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This group gets its members and rectangle by setters and not by create(). It is thus not
        // in the group list and this pointer owns it, and it has no markers.
        tz2::PtrOf<Group> group = m_Tarvek.makeGroup();
        std::vector<Icon*> members;
        // All start at (50, 50), far from any expected place, so a member that the layout forgets
        // is noticed.
        for (int i = 0; i < c.count; ++i) members.push_back(icon(V(50.0f, 50.0f), 1.0f));
        group->setMembers(members);
        group->setRect(c.rect);
        SortOptions options;
        options.ascending = c.ascending;
        group->setSortOptions(options);
        group->arrange();

        // The smaller edge is taken as the origin and the sizes as absolute values, so a rectangle
        // stored the wrong way round must give the same places as the proper one.
        const float left = std::min(c.rect.left, c.rect.right), top = std::min(c.rect.top, c.rect.bottom);
        float width = std::fabs(c.rect.right - c.rect.left);
        const float height = std::fabs(c.rect.bottom - c.rect.top);
        // A rectangle without any extent gets the width of one cell. Four icons at the point (1,
        // 1) then stand 2.2 / 3 apart, from x 1 to x 3.2.
        if (width == 0.0f && height == 0.0f) width = 2.2f;
        // With a single column there is no gap to divide by, so the step is 0 and the icon stands
        // on the left edge. The same holds for a single row.
        const float stepX = c.cols > 1 ? width / float(c.cols - 1) : 0.0f;
        const float stepY = c.rows > 1 ? height / float(c.rows - 1) : 0.0f;
        for (int i = 0; i < c.count; ++i) {
            // Descending turns round which member gets a place, not the places themselves: with
            // five members, place 0 goes to the one at index 4.
            const Icon* member = members[size_t(c.ascending ? i : c.count - 1 - i)];
            // The remainder gives the column and the quotient the row. In the case of ten icons,
            // place 9 is column 0 of row 3, at (0, 22).
            EXPECT_POINT_NEAR(member->getCentre(),
                              V(left + float(size_t(i) % c.cols) * stepX, top + float(size_t(i) / c.cols) * stepY))
                << "place " << i;
        }
    }
}

TEST_F(GroupTest, LineAndPathLayouts)
{
    std::vector<Icon*> icons = row(3);
    const std::vector<Icon*> members = icons;
    Group* line = make(icons, GroupShape::Line);
    // The markers' present places decide the layout, not those they were created at (-1 and 3).
    // Between 0 and 4 three members have a step of 4 / (3 + 1) = 1.
    line->getLineStart()->jumpToCentre(V(0.0f, 0.0f));
    line->getLineEnd()->jumpToCentre(V(4.0f, 0.0f));
    SortOptions options;
    options.ascending = true;
    line->setSortOptions(options);
    line->arrange();
    for (int i = 0; i < 3; ++i) EXPECT_POINT_NEAR(members[size_t(i)]->getCentre(), V(float(i + 1), 0.0f));
    options.ascending = false;
    line->setSortOptions(options);
    line->arrange();
    EXPECT_POINT_NEAR(members[0]->getCentre(), V(3.0f, 0.0f)) << "descending: the first stands by the end marker";
    EXPECT_POINT_NEAR(line->getLineEnd()->getCentre(), V(4.0f, 0.0f)) << "markers stay";

    // An L-shaped path of length 4 with 3 members and 2 markers: spacing 1.
    icons = row(3);
    const std::vector<Icon*> onPath = icons;
    Group* path = new Group(m_Tarvek.groupHost(), Group::Path{V(0.0f, 0.0f), V(2.0f, 0.0f), V(2.0f, 2.0f)});
    path->create(icons, GroupShape::FreePath, false, m_Anchors);
    // create() has joined the markers' centres to the path and so made it longer. Setting the
    // three points again brings the length back to 4, on which the places below rest.
    path->setPath({V(0.0f, 0.0f), V(2.0f, 0.0f), V(2.0f, 2.0f)});
    options.ascending = true;
    path->setSortOptions(options);
    path->arrange();
    // Places are measured along the path: after 1 the first icon is still on the first leg, after
    // 2 the next stands on the bend, and after 3 the last is halfway down the second leg.
    EXPECT_POINT_NEAR(onPath[0]->getCentre(), V(1.0f, 0.0f));
    EXPECT_POINT_NEAR(onPath[1]->getCentre(), V(2.0f, 0.0f));
    EXPECT_POINT_NEAR(onPath[2]->getCentre(), V(2.0f, 1.0f));
    // Arranging a path moves its markers too, unlike a line: the end marker was created one
    // spacing beyond the path, at (2, 3), and now stands on its last point.
    EXPECT_POINT_NEAR(path->getLineEnd()->getCentre(), V(2.0f, 2.0f));

    // A path of length 0 leaves everything where it was.
    const V before = onPath[1]->getCentre();
    // Two equal points give no length to share out. The layout must then be left alone, as a
    // spacing of 0 would heap the icons on one point.
    path->setPath({V(7.0f, 7.0f), V(7.0f, 7.0f)});
    path->arrange();
    EXPECT_POINT_NEAR(onPath[1]->getCentre(), before);
}

// The pointer is in screen coordinates. With a zoom of 0.5 it is doubled to get the desktop place,
// so (0.75, 0.75) is (1.5, 1.5), the middle of the rectangle.
TEST_F(GroupTest, HitTestsAndInsertPositions)
{
    m_Anchors.grid = V(1.0f, 1.0f);
    m_Anchors.gridCorner = V(2.0f, 2.0f);
    std::vector<Icon*> boxed = {icon(V(1.0f, 1.5f), 0.1f), icon(V(2.0f, 1.5f), 0.1f)};
    Group* rectangle = make(boxed, GroupShape::Rectangle); // corners of size 0.1: the frame reaches 0.2 out
    std::vector<Icon*> lined = {icon(V(5.0f, 5.0f), 0.1f), icon(V(6.0f, 5.0f), 0.1f)};
    Group* line = make(lined, GroupShape::Line);
    line->getLineStart()->jumpToCentre(V(4.0f, 5.0f));
    line->getLineEnd()->jumpToCentre(V(7.0f, 5.0f));

    // The frame begins at 1 - 0.2 = 0.8 on the desktop: 0.41 on the screen is 0.82 and inside,
    // 0.39 is 0.78 and outside. The line at y 5 takes hits up to 0.2 away: 2.59 is 5.18 and on it,
    // 2.62 is 5.24 and off it. 3.65 is 7.3, beyond the end marker at 7.
    struct Case {
        const char* name;
        Group* group;
        V pointer; // normalized; the desktop view is zoomed by 0.5
        bool on;
    } cases[] = {
        {"inside the rectangle", rectangle, V(0.75f, 0.75f), true},
        {"within the frame's reach", rectangle, V(0.41f, 0.5f), true},
        {"beyond it", rectangle, V(0.39f, 0.5f), false},
        {"on the line", line, V(2.75f, 2.5f), true},
        {"less than twice the marker size off the line", line, V(2.75f, 2.59f), true},
        {"further off", line, V(2.75f, 2.62f), false},
        {"past the end marker", line, V(3.65f, 2.5f), false},
    };
    CameraView& view = m_Tarvek.views().m_DesktopView;
    view.zoomX = view.zoomY = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Tarvek.pointer = c.pointer;
        EXPECT_EQ(c.group->hitTest(), c.on);
    }
    // The same place as in the first case, which was a hit, so the misses that follow come from
    // the mode and from the missing marker.
    m_Tarvek.pointer = V(0.75f, 0.75f);
    m_Tarvek.spaces().m_bScreenSpaceMode = true;
    EXPECT_FALSE(rectangle->hitTest()) << "in screen-space mode the markers must be in the screen space";
    // Switched off again before the marker is taken away, as the mode alone would be enough for a
    // miss.
    m_Tarvek.spaces().m_bScreenSpaceMode = false;
    rectangle->setMarker(GroupMarker::CornerBottomRight, nullptr);
    EXPECT_FALSE(rectangle->hitTest()) << "a group without its markers has no frame";

    // Insert positions: the nearest member, or for a rectangle the one after
    // it when the pointer is right of its centre.
    m_Tarvek.pointer = V(0.4f, 0.75f);
    // On the desktop the pointer is at x 0.8, left of the first icon's centre at 1, so a new icon
    // would go before it. The next pointer, at 1.2, is right of that centre and gives the second
    // icon.
    EXPECT_EQ(rectangle->findInsertPosition(), boxed[0]);
    m_Tarvek.pointer = V(0.6f, 0.75f);
    EXPECT_EQ(rectangle->findInsertPosition(), boxed[1]);
    m_Tarvek.pointer = V(1.2f, 0.75f);
    EXPECT_EQ(rectangle->findInsertPosition(), nullptr) << "right of the last: the end";
    m_Tarvek.pointer = V(3.1f, 2.5f);
    // The pointer is at x 6.2, right of the icon at 6, yet a line answers the nearest member
    // itself and not the one after it.
    EXPECT_EQ(line->findInsertPosition(), lined[1]);
}

TEST_F(GroupTest, PointerDistanceInMarkerWidthsAndNewMarkersOfNoWidth)
{
    m_Tarvek.framesPerSecond = 0.0; // no glide: new markers keep their size 0
    m_Anchors.grid = V(0.2f, 0.2f);
    m_Anchors.gridCorner = V(0.4f, 0.4f);
    std::vector<Icon*> icons = {icon(V(0.3f, 0.3f), 0.05f)};
    Group* rectangle = make(icons, GroupShape::Rectangle);
    m_Tarvek.pointer = V(0.0f, 0.3f);
    // The distance is worked out in update() and kept. After moving the pointer, call update()
    // again before getPointerDistance().
    rectangle->update();
    EXPECT_EQ(rectangle->getPointerDistance(), Group::kFarAway) << "markers still of width 0: far, no division";

    settleMarkers(*rectangle);
    // Corner centres on screen: x 0.135 and 0.465 (the marker box), width 0.05.
    rectangle->update();
    // The distance runs from the pointer to the marker box in units of marker width. Here just the
    // horizontal part counts: 0.135 / 0.05 = 2.7.
    EXPECT_NEAR(rectangle->getPointerDistance(), 0.135f / 0.05f, 1e-3f) << "left of the box, between top and bottom";
    m_Tarvek.pointer = V(0.3f, 0.3f);
    rectangle->update();
    EXPECT_EQ(rectangle->getPointerDistance(), 0.0f);

    std::vector<Icon*> lined = {icon(V(0.8f, 0.1f), 0.05f), icon(V(0.9f, 0.1f), 0.05f)};
    Group* line = make(lined, GroupShape::Line);
    settleMarkers(*line);
    // The pointer is set from the icon's own screen rectangle, so this check doesn't repeat the
    // conversion from desktop to screen.
    const tz2::RectFloat& onScreen = lined[1]->getScreenRect();
    m_Tarvek.pointer = V((onScreen.left + onScreen.right) / 2.0f, (onScreen.top + onScreen.bottom) / 2.0f);
    line->update();
    EXPECT_NEAR(line->getPointerDistance(), 0.0f, 1e-4f);
}

// The markers' own measure: the nearest marker's on-screen centre, in that
// marker's width (each marker its own), the members not counted; 1000
// without markers.
TEST_F(GroupTest, MarkerPointerDistanceCountsTheNearestMarkerInItsOwnWidth)
{
    m_Tarvek.framesPerSecond = 0.0;
    std::vector<Icon*> lined = {icon(V(0.3f, 0.2f), 0.05f), icon(V(0.5f, 0.2f), 0.05f)};
    Group* line = make(lined, GroupShape::Line);
    Icon* start = line->getLineStart();
    Icon* end = line->getLineEnd();
    start->jumpToCentre(V(0.1f, 0.2f));
    end->jumpToCentre(V(0.7f, 0.2f));
    settleMarkers(*line);
    // The end marker twice as wide as the start marker.
    end->setSize(start->getSize() * 2.0f);
    end->setCurrentSize(end->getSize());
    end->jumpToCentre(V(0.7f, 0.2f));
    const auto centre = [](const Icon* icon) {
        const tz2::RectFloat& r = icon->getScreenRect();
        return V((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
    };
    const auto width = [](const Icon* icon) { return icon->getScreenRect().right - icon->getScreenRect().left; };
    // The start width is a divisor further down, and a marker without width would make the
    // expected values meaningless.
    ASSERT_GT(width(start), 0.0f);
    ASSERT_NEAR(width(end), 2.0f * width(start), 1e-4f);

    // The smallest distance in the marker's own width wins, not the shortest way. From x 0.38 the
    // start at 0.1 is 0.28 away, which is 5.6 of its widths of 0.05. The end at 0.7 is 0.32 away,
    // but just 3.2 of its widths of 0.1, so 3.2 is the answer.
    struct Case {
        const char* name;
        V pointer;
        float expected;
    } cases[] = {
        {"on the start marker", centre(start), 0.0f},
        {"one start width right of it", centre(start) + V(width(start), 0.0f), 1.0f},
        {"one end width below the end marker", centre(end) + V(0.0f, width(end)), 1.0f},
        {"nearer the start, yet more of the end's widths away: in the end's", V(0.38f, centre(end).y),
         (centre(end).x - 0.38f) / width(end)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Tarvek.pointer = c.pointer;
        EXPECT_NEAR(line->markerPointerDistance(), c.expected, 1e-3f);
    }

    // On a member the frame's distance is 0, the markers' is not.
    m_Tarvek.pointer = centre(lined[0]);
    line->update();
    EXPECT_NEAR(line->getPointerDistance(), 0.0f, 1e-4f);
    EXPECT_NEAR(line->markerPointerDistance(), (centre(lined[0]).x - centre(start).x) / width(start), 1e-3f);

    line->setMarker(GroupMarker::LineStart, nullptr);
    line->setMarker(GroupMarker::LineEnd, nullptr);
    EXPECT_EQ(line->markerPointerDistance(), 1000.0f) << "no markers";
    EXPECT_EQ(Group().markerPointerDistance(), 1000.0f) << "a group of no desktop";
    // The markers go back to the group for its end.
    line->setMarker(GroupMarker::LineStart, start);
    line->setMarker(GroupMarker::LineEnd, end);
}

// A file of `bytes` bytes whose last write was in that month of 2020.
void writeFile(const std::wstring& path, size_t bytes, int month)
{
    // The content is of no interest; its length is what sorting by size reads.
    const std::string content(bytes, 'x');
    ASSERT_TRUE(tz2::writeFile(path, content.data(), content.size()));
    // Noon on the 15th keeps the month the same in any time zone, should the stamp, which is UTC,
    // be read as local time. The weekday can stay 0, as SystemTimeToFileTime ignores it.
    SYSTEMTIME time = {};
    time.wYear = 2020;
    time.wMonth = WORD(month);
    time.wDay = 15;
    time.wHour = 12;
    FILETIME stamp;
    ASSERT_TRUE(SystemTimeToFileTime(&time, &stamp));
    // Access to the attributes is enough for SetFileTime. The null pointers passed to it leave the
    // creation and access times as they are. This comes after the content is written, since
    // writing would set a new time.
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    // In a helper, ASSERT leaves just the helper: the calling test goes on with the failure
    // recorded.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // EXPECT and not ASSERT, so that the handle is closed even when setting the time fails.
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &stamp));
    CloseHandle(file);
}

TEST_F(GroupTest, AGroupSortsByItsOwnKeysOnWhatTheFilesSayNow)
{
    // Made in the order a, b, c; the files change after the icons read them.
    writeFile(m_Folder + L"/a.txt", 1, 1);
    writeFile(m_Folder + L"/b.txt", 1, 1);
    writeFile(m_Folder + L"/c.txt", 1, 1);
    // At this moment the three files are alike. Sorting by what the icons read now would leave a,
    // b, c, so the other order expected below shows that the files were read again.
    std::vector<Icon*> icons = {icon(V(0.0f, 0.0f), 0.1f, L"a.txt"), icon(V(1.0f, 0.0f), 0.1f, L"b.txt"),
                                icon(V(2.0f, 0.0f), 0.1f, L"c.txt")};
    const std::vector<Icon*> made = icons;
    writeFile(m_Folder + L"/a.txt", 30, 3);
    writeFile(m_Folder + L"/b.txt", 10, 1);
    writeFile(m_Folder + L"/c.txt", 20, 2);
    Group* line = make(icons, GroupShape::Line);

    m_Tarvek.sortOptions() = SortOptions();
    // By name the order would be a, b, c, which differs from the expected order by size and date.
    // The group must use its own options and not these.
    m_Tarvek.sortOptions().name = true; // the application's keys play no part
    // The cases build on one another: "no key" expects the order left by the case before it, so
    // don't reorder them. By size it is b (10), c (20), a (30). The smallest comes first although
    // the options are descending, so the direction does not turn the member list round.
    struct Case {
        const char* name;
        SortOptions options;
        std::vector<int> order;
    } cases[] = {
        {"size",
         [] {
             SortOptions o;
             o.size = true;
             return o;
         }(),
         {1, 2, 0}},
        {"date",
         [] {
             SortOptions o;
             o.date = true;
             return o;
         }(),
         {1, 2, 0}},
        {"no key: unsorted", SortOptions(), {1, 2, 0}},
        {"depth: all alike, the order of making",
         [] {
             SortOptions o;
             o.depth = true;
             return o;
         }(),
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line->setSortOptions(c.options);
        line->sortMembers();
        const std::vector<Icon*>& members = line->getMembers();
        // The loop below reads places 1 to 3, so the size has to be right first.
        ASSERT_EQ(members.size(), 5u);
        EXPECT_EQ(members.front(), line->getLineStart()) << "the ends keep their markers";
        EXPECT_EQ(members.back(), line->getLineEnd());
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(members[i + 1], made[size_t(c.order[i])]) << "place " << i;
    }
}

TEST(IconOrder, StringsDatesAndSets)
{
    // The result is exactly -1, 0 or 1, as the test compares for equality. A string that is the
    // beginning of the other comes first, and capitals come before small letters because their
    // values are smaller.
    struct Case {
        const wchar_t* a;
        const wchar_t* b;
        int expected;
    } strings[] = {
        {L"ab", L"abc", -1}, {L"abc", L"ab", 1}, {L"B", L"a", -1},
        {L"ab", L"ab", 0},   {L"", L"a", -1},    {L"\u00e9", L"z", 1}, // by the 16-bit value, not the alphabet
    };
    for (const Case& c : strings) EXPECT_EQ(compareWideStrings(c.a, c.b), c.expected) << tz2::toNarrow(c.a);

    // April has the smaller day, hour, minute, second and millisecond, so a comparison that did
    // not give the month precedence over them would answer wrongly.
    tz2::DateTime march, april;
    march.set(2020, 3, 0, 20, 23, 59, 59, 999);
    april.set(2020, 4, 6, 1, 0, 0, 0, 0);
    EXPECT_EQ(compareDates(march, april), -1) << "the month decides";
    EXPECT_TRUE(isLaterDate(april, march));
    // Strictly later: equal dates answer false in both directions.
    EXPECT_FALSE(isLaterDate(march, march));
    tz2::DateTime sameButWeekday = march;
    // The weekday follows from the date and must not take part in the comparison.
    sameButWeekday.setDayOfWeek(4);
    EXPECT_EQ(compareDates(march, sameButWeekday), 0);

    // Two addresses are enough here, as sameIconSet compares pointers without looking into the
    // icons. These must not be dereferenced, since no Icon stands behind them.
    int x = 0, y = 0;
    Icon* px = reinterpret_cast<Icon*>(&x);
    Icon* py = reinterpret_cast<Icon*>(&y);
    EXPECT_TRUE(sameIconSet({px, px}, {px, py})) << "lengths and membership of a's elements only";
    EXPECT_FALSE(sameIconSet({px}, {px, py}));
    // The test is not symmetric: with equal lengths it asks whether a's elements occur in b. {px,
    // px} fits {px, py}, but {py, px} does not fit {px, px}, as py is missing there.
    EXPECT_FALSE(sameIconSet({py, px}, {px, px}));
}

// The order of making matters here, as it decides between icons with equal keys: file10 is made
// before file1, and same1 before same2.
TEST_F(GroupTest, CompareIconsRules)
{
    Icon* origin = m_Tarvek.makeIcon(m_Tarvek.themePath(L"origin.png"), IconKind::Origin);
    Icon* file10 = icon(V(0.0f, 0.0f), 0.1f, L"file10.txt");
    Icon* file2 = icon(V(0.0f, 0.0f), 0.2f, L"file2.doc");
    Icon* file1 = icon(V(0.0f, 0.0f), 0.3f, L"File1.txt");
    Icon* unread = icon(V(0.0f, 0.0f), 0.1f, L"missing.txt"); // no file: size 0
    // Written before their icons are made, so that size and date are there to be read.
    writeFile(m_Folder + L"/same1.txt", 5, 1);
    writeFile(m_Folder + L"/same2.txt", 5, 1);
    Icon* same1 = icon(V(0.0f, 0.0f), 0.1f, L"same1.txt");
    Icon* same2 = icon(V(0.0f, 0.0f), 0.1f, L"same2.txt");
    // The pairs are picked so that a simpler rule would answer differently. By characters "file10"
    // would come before "file2", since 1 is less than 2; by value 2 is less than 10. By name
    // "File1" would come before "origin", yet the origin goes first.
    struct Case {
        const char* name;
        Icon* a;
        Icon* b;
        SortOptions options;
        bool before;
    } cases[] = {
        {"name: digits by value", file2, file10,
         [] {
             SortOptions o;
             o.name = true;
             return o;
         }(),
         true},
        {"name: case is no matter", file1, file2,
         [] {
             SortOptions o;
             o.name = true;
             return o;
         }(),
         true},
        {"the origin first", file1, origin,
         [] {
             SortOptions o;
             o.name = true;
             return o;
         }(),
         false},
        {"type before name", file2, file10,
         [] {
             SortOptions o;
             o.type = true;
             o.name = true;
             return o;
         }(),
         true},
        {"type, then creation", file10, file1,
         [] {
             // Both are txt files, so the type can't decide and the icon made first wins. By name
             // it would be the other way round.
             SortOptions o;
             o.type = true;
             return o;
         }(),
         true},
        {"depth: the smaller first", file2, file10,
         [] {
             SortOptions o;
             o.depth = true;
             return o;
         }(),
         false},
        {"equal sizes: creation order", same1, same2,
         [] {
             SortOptions o;
             o.size = true;
             return o;
         }(),
         true},
        {"equal sizes, the other way", same2, same1,
         [] {
             SortOptions o;
             o.size = true;
             return o;
         }(),
         false},
        {"no file sorts as size 0", unread, same1,
         [] {
             SortOptions o;
             o.size = true;
             return o;
         }(),
         true},
        {"an icon is not before itself", file1, file1,
         [] {
             // The comparison must be strict, as the standard sorting functions require: an
             // element that came before itself would break them.
             SortOptions o;
             o.name = true;
             return o;
         }(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compareIcons(c.a, c.b, c.options, origin), c.before);
    }
}

TEST_F(GroupTest, MovesAndScalingOncePerFrameAndTheChangeOfSpace)
{
    // Owned by this pointer, as the group is not made by create() and so does not enter the group
    // list.
    tz2::PtrOf<Group> rectangle = m_Tarvek.makeGroup();
    rectangle->setRect(tz2::RectFloat(1.0f, 1.0f, 3.0f, 2.0f));
    rectangle->moveBy(V(1.0f, 0.5f));
    // A group can be reached more than once in a frame, and the second call must add nothing.
    // Otherwise the left edge would be 3 and not 2.
    rectangle->moveBy(V(1.0f, 0.5f));
    EXPECT_EQ(rectangle->getRect().left, 2.0f) << "moved once this frame";
    EXPECT_EQ(rectangle->getRect().bottom, 2.5f);
    // Stands for the start of the next frame. Without it the move back would be ignored as well.
    rectangle->setMovedThisFrame(false);
    rectangle->moveBy(V(-1.0f, -0.5f));
    EXPECT_EQ(rectangle->getRect().left, 1.0f);
    // Scaling has a guard of its own: it works although the group has just been moved. From (1, 1)
    // the right edge goes to 1 + (3 - 1) x 2 = 5 and the bottom to 1 + (2 - 1) x 2 = 3; done
    // twice, the right edge would be 9.
    rectangle->scaleAbout(V(1.0f, 1.0f), 2.0f);
    rectangle->scaleAbout(V(1.0f, 1.0f), 2.0f);
    EXPECT_EQ(rectangle->getRect().right, 5.0f) << "scaled once this frame";
    EXPECT_EQ(rectangle->getRect().bottom, 3.0f);

    // The views differ on each axis in offset or zoom, so a mix-up of x and y or of the two views
    // gives other numbers. A change of space keeps the place on the screen; the rectangle's own
    // numbers change.
    CameraView& desktop = m_Tarvek.views().m_DesktopView;
    desktop.offsetX = 1.0f;
    desktop.zoomX = 2.0f;
    CameraView& screen = m_Tarvek.views().m_ScreenSpaceView;
    screen.offsetY = 0.5f;
    screen.zoomY = 4.0f;
    rectangle->setScreenSpace(true);
    EXPECT_TRUE(rectangle->isInScreenSpace());
    EXPECT_FLOAT_EQ(rectangle->getRect().left, 0.0f);  // (1 - 1) x 2 / 1 + 0
    EXPECT_FLOAT_EQ(rectangle->getRect().right, 8.0f); // (5 - 1) x 2
    EXPECT_FLOAT_EQ(rectangle->getRect().top, 0.75f);  // 1 x 1 / 4 + 0.5
    rectangle->setScreenSpace(true);
    EXPECT_FLOAT_EQ(rectangle->getRect().right, 8.0f) << "already there: nothing";
    // The way back undoes the conversion: 8 / 2 + 1 = 5.
    rectangle->setScreenSpace(false);
    EXPECT_FLOAT_EQ(rectangle->getRect().right, 5.0f);

    tz2::PtrOf<Group> path = new Group(m_Tarvek.groupHost(), Group::Path{V(0.0f, 0.0f), V(2.0f, 2.0f)});
    // create() would be given the shape; without it the shape has to be set, so that moving and
    // scaling work on the path. The last point goes from (2, 2) to (3, 3) and then halfway back to
    // (1, 1), which is (2, 2).
    path->setShape(GroupShape::FreePath);
    path->moveBy(V(1.0f, 1.0f));
    path->scaleAbout(V(1.0f, 1.0f), 0.5f);
    EXPECT_POINT_NEAR(path->getPath().back(), V(2.0f, 2.0f));
}

// A group made in the screen space is a group of that space: taken to the
// desktop with its icons, its rectangle or path converts with them, and it
// arranges its members where they stood on the screen.
TEST_F(GroupTest, AGroupMadeInTheScreenSpaceConvertsWithItsIconsAndArrangesInPlace)
{
    // Different offsets and zooms for x and y, so that swapped axes show. The screen-space view is
    // plain, so there an icon's centre is its place on the screen as well.
    CameraView& desktop = m_Tarvek.views().m_DesktopView;
    desktop = CameraView{1.0f, -0.5f, 2.0f, 4.0f};
    m_Tarvek.views().m_ScreenSpaceView = CameraView{0.0f, 0.0f, 1.0f, 1.0f};
    // Brings icons of both spaces to screen coordinates, so that places before and after the move
    // can be compared.
    auto onScreen = [&](const Icon* icon) {
        if (icon->isInScreenSpace()) return icon->getCentre();
        return V((icon->getCentre().x - desktop.offsetX) * desktop.zoomX,
                 (icon->getCentre().y - desktop.offsetY) * desktop.zoomY);
    };
    const Group::Path stroke{V(0.2f, 0.3f), V(0.4f, 0.35f), V(0.6f, 0.3f)};
    for (const GroupShape shape : {GroupShape::Rectangle, GroupShape::FreePath}) {
        SCOPED_TRACE(shape == GroupShape::Rectangle ? "rectangle" : "free path");
        m_Tarvek.spaces().m_bScreenSpaceMode = true;
        std::vector<Icon*> icons;
        for (int i = 0; i < 4; ++i) {
            Icon* made = icon(V(0.5f, 0.5f), 0.02f, L"s" + std::to_wstring(i) + L".txt");
            // The icons are put into the screen space one by one: the mode set above decides about
            // the new group and its markers.
            made->setScreenSpace(true);
            icons.push_back(made);
        }
        m_Anchors.grid = V(0.2f, 0.2f);
        m_Anchors.gridCorner = V(0.6f, 0.4f);
        // make() appends the markers to this copy, which then serves as the selection. `icons`
        // keeps the four members alone, whose places are compared.
        std::vector<Icon*> marked = icons;
        Group* group = make(marked, shape, shape == GroupShape::FreePath ? stroke : Group::Path{});
        EXPECT_TRUE(group->isInScreenSpace()) << "made in the screen space";
        group->arrange();
        std::vector<V> before;
        for (Icon* member : icons) before.push_back(onScreen(member));

        // "To the desktop" with the whole group.
        m_Tarvek.spaces().m_bScreenSpaceMode = false;
        // The list of marked icons and the flag in each icon are separate, so both are set.
        m_Tarvek.items().m_MarkedIcons = marked;
        for (Icon* each : marked) each->setMarked(true);
        m_Tarvek.camera().moveMarkedToDesktopSpace();
        EXPECT_FALSE(group->isInScreenSpace());
        // Arranging again is the real check: had the icons been converted without the rectangle or
        // path, they would now jump. The rectangle's left edge, for example, goes from 0.2 to 0.2
        // / 2 + 1 = 1.1 on the desktop.
        group->arrange();
        for (size_t i = 0; i < icons.size(); ++i) {
            EXPECT_FALSE(icons[i]->isInScreenSpace());
            EXPECT_POINT_NEAR(onScreen(icons[i]), before[i]);
        }
        if (shape == GroupShape::Rectangle) {
            const tz2::RectFloat& rect = group->getRect();
            EXPECT_POINT_NEAR(
                V((rect.left - desktop.offsetX) * desktop.zoomX, (rect.top - desktop.offsetY) * desktop.zoomY),
                V(0.2f, 0.2f));
        }
        // The second shape must start without the marked icons of the first.
        m_Tarvek.selection().unmarkAll();
    }
}

TEST_F(GroupTest, AHistoryEntryRecordsTheMarkedIconsAndPutsThemBack)
{
    std::vector<Icon*> icons = row(3);
    Icon* a = icons[0];
    Icon* b = icons[1];
    Icon* c = icons[2];
    Group* line = make(icons, GroupShape::Line);
    const std::vector<Icon*> members = line->getMembers();
    Icon* loose = icon(V(5.0f, 5.0f), 0.2f);
    // A null entry and two of the line's three icons. As c and the markers are not marked, the
    // line is recorded but not as fully marked.
    m_Tarvek.items().m_MarkedIcons = {a, nullptr, b, loose};

    HistoryEntry entry(m_Tarvek.groupHost());
    entry.capture();
    ASSERT_EQ(entry.getIconStates().size(), 3u) << "null entries are skipped";
    ASSERT_EQ(entry.getGroupStates().size(), 1u) << "two icons of one group: the group once";
    EXPECT_EQ(entry.getGroupStates()[0].group, line);
    EXPECT_FALSE(entry.getGroupStates()[0].fullyMarked);

    const V loosePlace = loose->getPosition();
    loose->setPosition(V(9.0f, 9.0f));
    loose->setSize(0.5f);
    line->removeMember(b);
    // The marker is not among the recorded icons, so restore() leaves it at (4, 0) and the members
    // are arranged towards its new place.
    line->getLineEnd()->jumpToCentre(V(4.0f, 0.0f));
    entry.restore();
    EXPECT_EQ(loose->getPosition(), loosePlace);
    EXPECT_EQ(loose->getTargetSize(), 0.2f);
    EXPECT_EQ(line->getMembers(), members) << "the members as recorded";
    EXPECT_POINT_NEAR(b->getCentre(), V(1.5f, 0.0f)) << "and arranged: steps of 1.25 from (4, 0), descending";

    EXPECT_EQ(entry.findIconState(b).icon, b);
    // An icon that was not recorded gives a state whose icon is null. Callers test that field to
    // learn whether something was found.
    EXPECT_EQ(entry.findIconState(c).icon, nullptr);
    entry.removeIconState(b);
    EXPECT_EQ(entry.findIconState(b).icon, nullptr);
    entry.removeGroupState(line);
    EXPECT_TRUE(entry.getGroupStates().empty());
    // getDuplicates() gives access to the list itself, so it can be filled here without copying
    // files.
    entry.getDuplicates() = {c};
    entry.markDuplicates();
    EXPECT_TRUE(c->isMarked());
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons.back(), c);

    // Made by its class name alone, so HistoryEntry must be registered and be constructible
    // without a host.
    tz2::PtrOf<tz2::Object> made = tz2::createObjectByName("HistoryEntry");
    ASSERT_NE(made.get(), nullptr);
    EXPECT_TRUE(made->isExactly(HistoryEntry::classRtti()));
}

TEST_F(GroupTest, AHistoryEntryDuplicatesTheRecordedFilesGroupsAndFolders)
{
    // Loads the text that goes into the names of copies. With it "a.txt" becomes "a - Copy 1.txt":
    // name, text, a space, the first free number, then the extension.
    ASSERT_TRUE(m_Tarvek.loadTexts(std::string(HeadlessTarvek::kIconTexts) + "info\tcopyfiles\t - Copy\n"));
    m_Tarvek.framesPerSecond = 0.0; // no glide: the places stay as given
    auto write = [&](const std::wstring& name, const std::string& bytes) {
        ASSERT_TRUE(tz2::writeFile(m_Folder + L"/" + name, bytes.data(), bytes.size()));
    };
    write(L"a.txt", "first");
    ASSERT_TRUE(tz2::createDirectory(m_Folder + L"/box/inner", true));
    write(L"box/inner/deep.txt", "deep");
    // Takes the first name a copy of taken.txt would get, so that copy has to move on to number 2.
    write(L"taken - Copy 1.txt", "already there");
    write(L"taken.txt", "taken");

    // A fully marked line of a file, a folder and the origin; a loose file
    // whose first copy name is taken; a file of a partly marked line.
    Icon* file = icon(V(0.0f, 0.0f), 0.1f, L"a.txt");
    Icon* folder = m_Tarvek.makeIcon(m_Folder + L"/box", IconKind::Folder);
    folder->setSize(0.2f);
    folder->jumpToCentre(V(1.0f, 0.0f));
    Icon* origin = m_Tarvek.makeIcon(m_Tarvek.themePath(L"origin.png"), IconKind::Origin);
    origin->jumpToCentre(V(2.0f, 0.0f));
    std::vector<Icon*> lineIcons = {file, folder, origin};
    Group* line = make(lineIcons, GroupShape::Line, {}, true);
    // `lineIcons` contains the two markers since make(), so they are marked here too. Fully marked
    // means the icons and the markers.
    for (Icon* each : lineIcons) each->setMarked(true);
    ASSERT_TRUE(line->isFullyMarked());
    Icon* loose = icon(V(5.0f, 5.0f), 0.3f, L"taken.txt");
    loose->setScreenSpace(true);
    loose->setMarked(true);
    m_Tarvek.items().m_MarkedIcons = lineIcons; // the markers too
    m_Tarvek.items().m_MarkedIcons.push_back(loose);
    // Counted after the whole scene is set up, so the differences below are due to the duplication
    // alone.
    const size_t iconsBefore = m_Tarvek.items().m_Icons.size();
    const size_t groupsBefore = m_Tarvek.items().m_Groups.size();

    HistoryEntry entry(m_Tarvek.groupHost());
    entry.capture();
    ASSERT_EQ(entry.getGroupStates().size(), 1u);
    ASSERT_TRUE(entry.getGroupStates()[0].fullyMarked);
    entry.duplicateIcons();

    // On disk: the file, the folder with its tree, the loose file under the
    // next free name; the originals as they were, nothing overwritten.
    EXPECT_EQ(tz2test::readFileBytes(m_Folder + L"/a - Copy 1.txt"), "first");
    EXPECT_EQ(tz2test::readFileBytes(m_Folder + L"/box - Copy 1/inner/deep.txt"), "deep");
    EXPECT_EQ(tz2test::readFileBytes(m_Folder + L"/taken - Copy 1.txt"), "already there");
    EXPECT_EQ(tz2test::readFileBytes(m_Folder + L"/taken - Copy 2.txt"), "taken");

    // The duplicates: the two copies of the group, its new markers, then
    // the loose copy (the origin and the old markers have no files); every
    // one in the icon list.
    const std::vector<Icon*>& made = entry.getDuplicates();
    // The order is relied on by index below: 0 and 1 are the copies in the group, 2 and 3 its new
    // markers, 4 the loose copy.
    ASSERT_EQ(made.size(), 5u);
    EXPECT_EQ(m_Tarvek.items().m_Icons.size(), iconsBefore + 5);
    ASSERT_EQ(m_Tarvek.items().m_Groups.size(), groupsBefore + 1);
    Group* copyGroup = m_Tarvek.items().m_Groups.back().get();
    EXPECT_NE(copyGroup, line);
    EXPECT_EQ(copyGroup->getShape(), GroupShape::Line);
    EXPECT_GT(copyGroup->getId(), 0) << "a group of its own in the snapshots";
    EXPECT_NE(copyGroup->getId(), line->getId());
    // The line had three icons, but the origin is not copied, so the new group has two.
    EXPECT_EQ(copyGroup->getMemberCount(), 2);
    EXPECT_EQ(made[0]->getFile().getFullPath(), m_Folder + L"/a - Copy 1.txt");
    EXPECT_EQ(made[1]->getFile().getFullPath(), m_Folder + L"/box - Copy 1");
    EXPECT_EQ(made[1]->getKind(), IconKind::Folder);
    EXPECT_TRUE(copyGroup->isMarker(made[2]) && copyGroup->isMarker(made[3]));
    EXPECT_TRUE(made[2]->isMarked()) << "the new group is made marked";
    EXPECT_EQ(made[0]->getGroup(), copyGroup);
    EXPECT_EQ(made[4]->getFile().getFullPath(), m_Folder + L"/taken - Copy 2.txt");
    // The copies stand where the originals are now, in their spaces.
    EXPECT_POINT_NEAR(made[1]->getCentre(), V(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(made[1]->getTargetSize(), 0.2f);
    EXPECT_TRUE(made[4]->isInScreenSpace());
    EXPECT_FLOAT_EQ(made[4]->getTargetSize(), 0.3f);
    EXPECT_FALSE(made[4]->isMarked()) << "marked only on request";

    entry.markDuplicates();
    EXPECT_TRUE(made[4]->isMarked());
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons.back(), made[4]);

    // A second duplication takes the next names.
    entry.duplicateIcons();
    EXPECT_EQ(tz2test::readFileBytes(m_Folder + L"/a - Copy 2.txt"), "first");
    EXPECT_EQ(entry.getDuplicates().size(), 5u);
}

// A duplicated rectangle group's corner markers stand where the original's
// do, around its rectangle, whatever grid was drawn before.
TEST_F(GroupTest, ADuplicatedRectangleGroupsCornersStandWhereTheOriginalsDo)
{
    ASSERT_TRUE(m_Tarvek.loadTexts(std::string(HeadlessTarvek::kIconTexts) + "info\tcopyfiles\t - Copy\n"));
    m_Tarvek.framesPerSecond = 0.0; // no glide: the places stay as given
    // The duplication copies real files, so both must exist on disk.
    for (const wchar_t* name : {L"a.txt", L"b.txt"}) ASSERT_TRUE(tz2::writeFile(m_Folder + L"/" + name, "x", 1));
    std::vector<Icon*> icons = {icon(V(1.0f, 1.0f), 0.1f, L"a.txt"), icon(V(2.0f, 1.0f), 0.1f, L"b.txt")};
    // Corners stand 1.3 x 0.1 = 0.13 outside this rectangle, at (0.37, 0.37) and (2.63, 1.63) for
    // example. The copy must get the same places from the rectangle it takes over.
    m_Anchors.grid = V(0.5f, 0.5f);
    m_Anchors.gridCorner = V(2.5f, 1.5f);
    Group* rectangle = make(icons, GroupShape::Rectangle, {}, true);
    std::vector<Icon*> all;
    rectangle->collectIcons(all);
    for (Icon* each : all) each->setMarked(true);
    m_Tarvek.items().m_MarkedIcons = all;

    HistoryEntry entry(m_Tarvek.groupHost());
    entry.capture();
    entry.duplicateIcons();
    Group* copy = m_Tarvek.items().m_Groups.back().get();
    // If no copy was made, the last group in the list is the original itself, and the comparisons
    // below would pass without testing anything.
    ASSERT_NE(copy, rectangle);
    ASSERT_EQ(copy->getShape(), GroupShape::Rectangle);
    EXPECT_EQ(copy->getRect(), rectangle->getRect());
    // Pointers to the four getters, so that each corner of the copy is compared with the same
    // corner of the original.
    for (Icon* (Group::*corner)() const : {&Group::getCornerTopLeft, &Group::getCornerTopRight,
                                           &Group::getCornerBottomLeft, &Group::getCornerBottomRight}) {
        ASSERT_NE((copy->*corner)(), nullptr);
        EXPECT_POINT_NEAR((copy->*corner)()->getCentre(), (rectangle->*corner)()->getCentre());
    }
}

} // namespace
