// The size and sorting menus over the icon context menu, on a headless
// desktop with a recording renderer (1000 x 500) and time driven by hand:
// the rows the icon menu opens them from, what a click on each row does to
// the menu icon or the marked group, and which menus a click leaves open.
#include "desktop/interaction/IconMenuConditions.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "fund/image/Image.h"
#include "renderer/Renderer.h"
#include "scene/graphic/Sprite.h"
#include "scene/texture/Texture.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using V = tz2::Vector2Float;
using Id = PopupMenuId;

const char* const kMenuTexts = "iconprops\tcolor\tColour\n"
                               "iconprops\tkeyshortcut\tKey\n"
                               "iconprops\tselectallsamesize\tSelect same size\n"
                               "iconprops\tinscreen\tin view\n"
                               "iconprops\tsize\tSize\n"
                               "iconprops\tsort\tSort\n"
                               "size\ttoscreensize\tFit to the view\n"
                               "size\ttoimagesize\tOwn aspect\n"
                               "sortinggroup\tname\tName\n"
                               "sortinggroup\tdate\tDate\n"
                               "sortinggroup\ttype\tType\n"
                               "sortinggroup\tsize\tSize\n"
                               "sortinggroup\tdepth\tDepth\n"
                               "sortinggroup\tascended\tUp\n"
                               "sortinggroup\tdescended\tDown, the other way round\n";

class SortMenusTarvek : public HeadlessTarvek {
public:
    bool setUpMenus()
    {
        if (!setUp() || !loadTexts(std::string(kIconTexts) + kMenuTexts)) return false;
        clock().setSource([this] { return time; });
        setClientArea(0, 0, 1000, 500);
        popupMenus().buildIconPropsMenu();
        popupMenus().buildSizeMenu();
        popupMenus().buildSortingGroupMenu();
        return menus()[Id::IconProps].isBuilt() && menus()[Id::Size].isBuilt() && menus()[Id::SortingGroup].isBuilt();
    }
    Icon* icon(const std::wstring& name, const V& centre = V(0.5f, 0.5f))
    {
        Icon* made = makeIcon(L"C:/desktop/" + name, IconKind::File);
        made->setSize(0.05f);
        made->setCurrentSize(0.05f);
        made->jumpToCentre(centre);
        return made;
    }
    void mark(const std::vector<Icon*>& icons, Icon* opened)
    {
        selection().unmarkAll();
        for (Icon* each : icons) {
            each->setMarked(true);
            items().m_MarkedIcons.push_back(each);
        }
        menuIcon() = opened;
    }
    // Frames at driven times until every menu opening now is fully open.
    void settle()
    {
        time += 0.3;
        frame();
    }
    void frame()
    {
        popupMenus().updateIconPropsMenu();
        popupMenus().updateSizeMenu();
        popupMenus().updateSortingGroupMenu();
    }
    void openIconMenu()
    {
        input().m_bIconPropsJustClosed = false;
        menuRows().showIconPropsMenu();
        frame();
        settle();
    }
    // The left release on `menu` with `row` hovered, as the release stage
    // runs it (the first open menu of its order takes the click).
    void releaseOn(Id menu, int row)
    {
        ASSERT_EQ(menus().firstOpen(PopupMenus::ReleaseOrder), menu);
        const_cast<PopupMenuState&>(menus()[menu].getState()).m_iHoveredId = row;
        bool handled = false;
        ASSERT_TRUE(popupMenus().releaseOnPopupMenu(handled));
    }
    bool shows(Id menu, int row) const
    {
        tz2::RectFloat rect;
        return menus()[menu].getRowRect(row, rect);
    }
    void closeAll()
    {
        for (Id id : {Id::SortingGroup, Id::Size, Id::IconProps}) menus()[id].close();
        time += 1.0;
        frame();
        layout().state().m_bLayoutChanged = false;
    }
    std::vector<Icon*>& marked() { return items().m_MarkedIcons; }

    double time = 0.0;
};

class SortMenusTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(t.setUpMenus()); }
    tz2test::ComScope com;
    SortMenusTarvek t;
};

float width(const tz2::RectFloat& r) { return r.right - r.left; }
float height(const tz2::RectFloat& r) { return r.bottom - r.top; }

// A picture in the back space: the icon menu offers "size", whose rows act
// on the menu icon and close the size menu with the icon menu.
TEST_F(SortMenusTest, SizeRowsFitThePictureAndCloseBothMenus)
{
    t.spaces().m_bBackSpaceMode = true;
    t.views().m_DesktopView = CameraView{2.0f, 3.0f, 0.5f, 0.5f};
    tz2::PtrOf<tz2::Texture> picture = t.getRenderer()->createTexture(std::make_unique<tz2::Image>(800, 600));
    struct Case {
        const char* name;
        bool backSpace;
        int row;
        float scaleY; // after the click, from 2 before it
        bool moved;   // to the view's corner
    } cases[] = {
        {"fit to the view", true, SizeRowToScreen, 1.0f / (0.75f * 2.0f), true},
        {"own aspect", true, SizeRowToImage, 1.0f, false},
        {"not in the back space: nothing", false, SizeRowToScreen, 2.0f, false},
        {"own aspect outside the back space: nothing", false, SizeRowToImage, 2.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.closeAll();
        Icon* photo = t.icon(L"photo.png", V(9.0f, 9.0f));
        photo->setPicture(picture.get());
        photo->setFullPictureShown(true);
        photo->setBackSpaceFlag(c.backSpace);
        photo->setScaleX(1.0f);
        photo->setScaleY(2.0f);
        const V before = photo->getPosition();
        t.mark({photo}, photo);
        t.openIconMenu();
        ASSERT_TRUE(t.shows(Id::IconProps, IconRowSize)) << "a full picture in the back space mode";

        t.releaseOn(Id::IconProps, IconRowSize);
        EXPECT_TRUE(t.popupMenus().isIconPropsMenuOpen()) << "the icon menu stays open behind the size menu";
        ASSERT_TRUE(t.popupMenus().isSizeMenuOpen());
        t.settle();
        EXPECT_TRUE(t.shows(Id::Size, SizeRowToScreen) && t.shows(Id::Size, SizeRowToImage));
        const PopupMenuState& size = t.menus()[Id::Size].getState();
        EXPECT_NEAR(height(t.menus()[Id::Size].getRect()), 8.0f / 500.0f + 2 * size.m_fRowHeight, 1e-5f);

        t.releaseOn(Id::Size, c.row);
        EXPECT_FLOAT_EQ(photo->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(photo->getScaleY(), c.scaleY);
        EXPECT_EQ(photo->getPosition(), c.moved ? V(2.0f, 3.0f) : before);
        EXPECT_FALSE(t.popupMenus().isSizeMenuOpen());
        EXPECT_FALSE(t.popupMenus().isIconPropsMenuOpen());
        EXPECT_TRUE(t.layout().state().m_bLayoutChanged) << "the layout is saved shortly after, either way";
    }
}

// A line group of b, c, a, all marked with its markers: the icon menu
// offers "sort"; every sorting row leaves the menu (and the icon menu) open,
// switches the current keys and arranges the group by them.
TEST_F(SortMenusTest, SortingRowsSwitchTheKeysAndArrangeTheMarkedGroup)
{
    std::vector<Icon*> icons = {t.icon(L"b.txt"), t.icon(L"c.txt"), t.icon(L"a.txt")};
    const Icon* a = icons[2];
    const Icon* b = icons[0];
    const Icon* c = icons[1];
    Group* line = t.makeGroup();
    line->create(icons, GroupShape::Line, true); // the markers join `icons`
    line->getLineStart()->jumpToCentre(V(0.0f, 0.0f));
    line->getLineEnd()->jumpToCentre(V(4.0f, 0.0f));
    SortOptions own;
    own.ascending = true;
    line->setSortOptions(own);
    t.sortOptions() = SortOptions();
    t.mark(icons, icons.front());
    t.openIconMenu();
    ASSERT_TRUE(t.shows(Id::IconProps, IconRowSort)) << "the whole group is marked";
    EXPECT_TRUE(t.sortOptions().ascending) << "the group's keys became the current ones";

    t.releaseOn(Id::IconProps, IconRowSort);
    ASSERT_TRUE(t.popupMenus().isSortingGroupMenuOpen());
    EXPECT_TRUE(t.popupMenus().isIconPropsMenuOpen());
    t.settle();
    for (int row : {SortByName, SortByType, SortByDate, SortBySize, SortByDepth, SortDescending, SortAscending})
        EXPECT_TRUE(t.shows(Id::SortingGroup, row)) << row;

    auto xOf = [](const Icon* icon) { return icon->getCentre().x; };
    t.releaseOn(Id::SortingGroup, SortByName);
    EXPECT_TRUE(t.sortOptions().name);
    EXPECT_TRUE(line->getSortOptions().name) << "the group takes the keys";
    EXPECT_NEAR(xOf(a), 1.0f, 1e-5f);
    EXPECT_NEAR(xOf(b), 2.0f, 1e-5f);
    EXPECT_NEAR(xOf(c), 3.0f, 1e-5f);
    EXPECT_TRUE(t.layout().state().m_bLayoutChanged);

    t.layout().state().m_bLayoutChanged = false;
    t.releaseOn(Id::SortingGroup, SortDescending);
    EXPECT_FALSE(t.sortOptions().ascending);
    EXPECT_NEAR(xOf(a), 3.0f, 1e-5f) << "the other way round";
    EXPECT_NEAR(xOf(c), 1.0f, 1e-5f);
    EXPECT_EQ(line->getLineStart()->getCentre(), V(0.0f, 0.0f)) << "the markers stay";
    EXPECT_TRUE(t.layout().state().m_bLayoutChanged);
    t.releaseOn(Id::SortingGroup, SortDescending);
    EXPECT_FALSE(t.sortOptions().ascending) << "descending sets, it does not switch";

    // The keys are independent switches; a second click turns one off.
    struct Case {
        int row;
        bool SortOptions::*key;
    } keys[] = {{SortByType, &SortOptions::type},
                {SortByDate, &SortOptions::date},
                {SortBySize, &SortOptions::size},
                {SortByDepth, &SortOptions::depth}};
    for (const Case& key : keys) {
        SCOPED_TRACE(key.row);
        t.releaseOn(Id::SortingGroup, key.row);
        EXPECT_TRUE(t.sortOptions().*key.key);
        EXPECT_TRUE(line->getSortOptions().*key.key);
        EXPECT_TRUE(t.sortOptions().name) << "the others stay";
        t.releaseOn(Id::SortingGroup, key.row);
        EXPECT_FALSE(t.sortOptions().*key.key);
    }
    t.releaseOn(Id::SortingGroup, SortAscending);
    EXPECT_TRUE(line->getSortOptions().ascending);
    EXPECT_NEAR(xOf(a), 1.0f, 1e-5f);

    // Off the rows: nothing changes.
    t.layout().state().m_bLayoutChanged = false;
    t.releaseOn(Id::SortingGroup, -1);
    EXPECT_FALSE(t.layout().state().m_bLayoutChanged);
    EXPECT_TRUE(t.popupMenus().isSortingGroupMenuOpen());
    EXPECT_TRUE(t.popupMenus().isIconPropsMenuOpen()) << "every click left both open";
}

// A marker lies over each row whose key is on and one over the direction
// that holds; they follow every click, also on the row under the pointer.
TEST_F(SortMenusTest, CheckMarkersFollowTheKeys)
{
    const int rows[] = {SortByName, SortByDate, SortByType, SortBySize, SortByDepth, SortAscending, SortDescending};
    const PopupMenuFrame& menu = t.menus()[Id::SortingGroup];
    auto marked = [&] {
        std::set<int> shown;
        for (int row : rows) {
            const tz2::Sprite* marker = menu.findRowMarker(row);
            if (!marker || !marker->isVisible()) continue;
            shown.insert(row);
            // Over its row's text.
            tz2::RectFloat text;
            EXPECT_TRUE(menu.getRowTextRect(row, text));
            EXPECT_EQ(marker->getUVPosSize(), text) << "over its row's text, row " << row;
        }
        return shown;
    };
    t.sortOptions() = SortOptions();
    t.popupMenus().showSortingGroupMenu();
    t.frame();
    EXPECT_EQ(marked(), std::set<int>()) << "nothing at progress 0";
    t.settle();
    EXPECT_EQ(marked(), std::set<int>{SortDescending});

    struct Step {
        int row;
        std::set<int> markers;
    } steps[] = {
        {SortByName, {SortByName, SortDescending}},
        {SortByDate, {SortByName, SortByDate, SortDescending}},
        {SortAscending, {SortByName, SortByDate, SortAscending}},
        {SortByName, {SortByDate, SortAscending}},
        {SortDescending, {SortByDate, SortDescending}},
        {SortByDepth, {SortByDate, SortByDepth, SortDescending}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.row);
        t.releaseOn(Id::SortingGroup, step.row);
        EXPECT_EQ(marked(), step.markers);
    }

    // The pointer on the date row: it is lit and keeps its marker.
    tz2::RectFloat date;
    ASSERT_TRUE(menu.getRowRect(SortByDate, date));
    t.setPosition(int((date.left + date.right) / 2.0f * 999.0f), int((date.top + date.bottom) / 2.0f * 499.0f));
    t.popupMenus().hoverSortingGroupMenu();
    EXPECT_EQ(menu.getHoveredId(), SortByDate);
    EXPECT_EQ(marked(), (std::set<int>{SortByDate, SortByDepth, SortDescending}));

    t.popupMenus().closeSortingGroupMenu();
    t.time += 1.0;
    t.frame();
    EXPECT_EQ(marked(), std::set<int>()) << "closed";
}

// Without marked icons, or with a first marked icon in no group, a sorting
// row changes the current keys only: no group, no place, no layout change.
TEST_F(SortMenusTest, SortingWithoutAMarkedGroupChangesOnlyTheKeys)
{
    std::vector<Icon*> icons = {t.icon(L"b.txt"), t.icon(L"a.txt")};
    Group* line = t.makeGroup();
    line->create(icons, GroupShape::Line, false);
    Icon* lone = t.icon(L"lone.txt", V(0.7f, 0.2f));
    const SortOptions groupKeys = line->getSortOptions();
    struct Case {
        const char* name;
        std::vector<Icon*> marked;
    } cases[] = {{"nothing marked", {}}, {"a lone icon first", {lone, icons[0]}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.closeAll();
        t.sortOptions() = SortOptions();
        t.mark(c.marked, c.marked.empty() ? nullptr : c.marked.front());
        const V placeA = icons[1]->getCentre();
        t.popupMenus().showSortingGroupMenu();
        t.frame();
        t.settle();
        ASSERT_TRUE(t.popupMenus().isSortingGroupMenuOpen());
        t.releaseOn(Id::SortingGroup, SortByName);
        t.releaseOn(Id::SortingGroup, SortAscending);
        EXPECT_TRUE(t.sortOptions().name && t.sortOptions().ascending);
        EXPECT_EQ(line->getSortOptions().name, groupKeys.name);
        EXPECT_EQ(line->getSortOptions().ascending, groupKeys.ascending);
        EXPECT_EQ(icons[1]->getCentre(), placeA);
        EXPECT_EQ(lone->getCentre(), V(0.7f, 0.2f));
        EXPECT_FALSE(t.layout().state().m_bLayoutChanged);
        EXPECT_TRUE(t.popupMenus().isSortingGroupMenuOpen());
    }
}

// Each menu as wide as its widest text and 16 px (the check markers lie
// over the texts and take no room); a show while open is refused, and one
// while closing grows it again in place.
TEST_F(SortMenusTest, MenusAreAsWideAsTheirWidestTextAndRefuseASecondShow)
{
    t.popupMenus().showSortingGroupMenu();
    t.frame();
    t.settle();
    const PopupMenuFrame& sorting = t.menus()[Id::SortingGroup];
    const tz2::RectFloat panel = sorting.getRect();
    // The rows' own widths as measured, top to bottom: "descended" is last.
    const std::vector<float>& own = sorting.getState().m_RowOwnWidths;
    ASSERT_EQ(own.size(), 7u);
    for (size_t i = 0; i < 6; ++i) EXPECT_LT(own[i], own[6]);
    EXPECT_NEAR(width(panel), 16.0f / 1000.0f + own[6], 1e-5f) << "\"descended\" widens it";
    EXPECT_NEAR(height(panel), 8.0f / 500.0f + 7 * sorting.getState().m_fRowHeight, 1e-5f);
    EXPECT_NEAR(panel.left, 0.0f - 27.0f / 1000.0f, 1e-5f) << "27 px off the pointer";

    t.setPosition(600, 300);
    t.popupMenus().showSortingGroupMenu();
    t.settle();
    EXPECT_EQ(sorting.getRect().left, panel.left) << "open: the show is refused";

    t.popupMenus().showSizeMenu();
    t.frame();
    t.settle();
    const tz2::RectFloat size = t.menus()[Id::Size].getRect();
    EXPECT_NEAR(size.left, 0.6f * 999.0f / 1000.0f - 26.0f / 1000.0f, 2e-3f) << "26 px off the pointer";
    const std::vector<float>& sizeOwn = t.menus()[Id::Size].getState().m_RowOwnWidths;
    ASSERT_EQ(sizeOwn.size(), 2u);
    EXPECT_NEAR(width(size), 16.0f / 1000.0f + std::max(sizeOwn[0], sizeOwn[1]), 1e-5f);
}

} // namespace
