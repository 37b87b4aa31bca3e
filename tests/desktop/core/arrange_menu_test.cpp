// The arrange menu on a headless desktop, opened from the icon menu's row,
// with a recording renderer and driven time: the rows each mix of spaces
// offers, the panel's size, and what a click on each row moves and leaves
// open.
#include "MenuDesk.h"

#include "desktop/interaction/PopupMenuRows.h"

#include <gtest/gtest.h>

namespace {

using Id = PopupMenuId;
using tz2test::names;

// 8 px per character: front 96 px, middle 48 px, back 32 px.
const char* const kTexts = "iconprops\tarrange\tArrange\n"
                           "iconprops\tcolor\tColours\n"
                           "arrange\tbringtofront\tTo the front\n"
                           "arrange\tmovetomiddle\tMiddle\n"
                           "arrange\tsendtoback\tBack\n"
                           "textcenter\tonlybmps\tOnly pictures and notes\n"
                           "changecolor\ticon\tIcon\n";

const std::vector<int> kRows = {ArrangeRowSendToBack, ArrangeRowBringToFront, ArrangeRowMoveToMiddle};

enum Space { Desktop, Screen, Back };

class ArrangeMenuTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(t.setUpMenus(kTexts)); }

    // Icons in these spaces (pictures unless `plain`), marked; the arrange
    // menu opened through the icon menu's row at the screen's middle.
    void openOver(const std::vector<Space>& spaces, bool plain = false)
    {
        t.closeAll();
        std::vector<Icon*> icons;
        for (Space space : spaces) {
            Icon* made = t.icon(L"p" + std::to_wstring(icons.size()) + (plain ? L".txt" : L".png"));
            if (space == Back) made->setBackSpace(true);
            if (space == Screen) made->setScreenSpace(true);
            icons.push_back(made);
        }
        t.mark(icons);
        t.pointAt(0.3f, 0.3f);
        t.menuRows().showIconPropsMenu();
        t.settle();
        ASSERT_TRUE(t.clickRow(Id::IconProps, IconRowArrange)) << "the icon menu's arrange row";
        t.settle();
        ASSERT_TRUE(t.isOpen(Id::Arrange));
        EXPECT_TRUE(t.isOpen(Id::IconProps)) << "the icon menu stays open under its sub-menu";
    }
    Space spaceOf(const Icon* icon) const
    {
        return icon->isInBackSpace() ? Back : icon->isInScreenSpace() ? Screen : Desktop;
    }

    tz2test::ComScope com;
    tz2test::MenuDesk t;
};

TEST_F(ArrangeMenuTest, EachMixOfSpacesOffersTheMovesThatChangeSomething)
{
    const float rowH = 1.3f * 16 / 500;
    struct Case {
        const char* name;
        std::vector<Space> spaces;
        std::set<int> rows;
        float widthPx; // 16 px + the widest shown text, with room for "To the front"
    } cases[] = {
        {"all in the desktop space", {Desktop, Desktop}, {ArrangeRowSendToBack, ArrangeRowBringToFront}, 16 + 96},
        {"all in the screen space: front hidden, its room kept",
         {Screen},
         {ArrangeRowSendToBack, ArrangeRowMoveToMiddle},
         16 + 96},
        {"all in the back space", {Back, Back}, {ArrangeRowBringToFront, ArrangeRowMoveToMiddle}, 16 + 96},
        {"a mix",
         {Desktop, Screen, Back},
         {ArrangeRowSendToBack, ArrangeRowBringToFront, ArrangeRowMoveToMiddle},
         16 + 96},
        {"nothing marked: no row", {}, {}, 16 + 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.spaces.empty()) {
            // No icon menu without marked icons: the arrange menu straight.
            t.closeAll();
            t.mark({});
            t.popupMenus().showArrangeMenu();
            t.settle();
        } else {
            openOver(c.spaces);
        }
        EXPECT_EQ(names(t.shownRows(Id::Arrange, kRows)), names(c.rows));
        const tz2::RectFloat panel = t.menus()[Id::Arrange].getRect();
        EXPECT_NEAR(panel.right - panel.left, c.widthPx / 1000, 1e-5f);
        EXPECT_NEAR(panel.bottom - panel.top, 8.0f / 500 + c.rows.size() * rowH, 1e-5f);
        // Stacked in table order: front, middle, back.
        float top = -1.0f;
        for (int row : {ArrangeRowBringToFront, ArrangeRowMoveToMiddle, ArrangeRowSendToBack}) {
            tz2::RectFloat rect;
            if (!t.menus()[Id::Arrange].getRowRect(row, rect)) continue;
            EXPECT_GT(rect.top, top) << row;
            top = rect.top;
        }
    }
}

TEST_F(ArrangeMenuTest, AClickMovesTheMarkedAndClosesBothMenusOrRefusesNonPictures)
{
    struct Case {
        const char* name;
        std::vector<Space> spaces;
        bool plain;
        int row;
        Space after;  // of every marked icon
        bool moved;   // both menus closed, a layout change
        bool message; // "onlybmps"
    } cases[] = {
        {"to the front from the desktop", {Desktop, Desktop}, false, ArrangeRowBringToFront, Screen, true, false},
        {"to the front from the back", {Back}, false, ArrangeRowBringToFront, Screen, true, false},
        {"to the middle from the screen", {Screen, Screen}, false, ArrangeRowMoveToMiddle, Desktop, true, false},
        {"to the middle from the back", {Back}, false, ArrangeRowMoveToMiddle, Desktop, true, false},
        {"pictures to the back", {Desktop, Desktop}, false, ArrangeRowSendToBack, Back, true, false},
        {"pictures from the screen to the back", {Screen}, false, ArrangeRowSendToBack, Back, true, false},
        {"a file is no picture: refused, both open", {Desktop}, true, ArrangeRowSendToBack, Desktop, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.hideMessage();
        t.settle();
        openOver(c.spaces, c.plain);
        t.layout().state().m_bLayoutChanged = false;
        ASSERT_TRUE(t.clickRow(Id::Arrange, c.row));
        for (const Icon* icon : t.marked()) EXPECT_EQ(spaceOf(icon), c.after);
        EXPECT_EQ(t.isOpen(Id::Arrange), !c.moved);
        EXPECT_EQ(t.isOpen(Id::IconProps), !c.moved);
        EXPECT_EQ(t.layout().state().m_bLayoutChanged, c.moved);
        EXPECT_EQ(t.message(), c.message ? L"Only pictures and notes" : L"");
        if (!c.moved) continue;
        // The rows follow the move at once while the menu fades out.
        t.frameAt(t.time + 0.05);
        EXPECT_EQ(t.shownRows(Id::Arrange, kRows).count(c.row), 0u) << "the move is no longer offered";
    }
}

TEST_F(ArrangeMenuTest, ShowingWhileOpenChangesNothingAndTheIconMenuStaysFrozen)
{
    openOver({Desktop});
    const tz2::RectFloat before = t.menus()[Id::Arrange].getRect();
    const int iconMenuRow = t.menus()[Id::IconProps].getHoveredId();
    t.pointAt(0.9f, 0.9f);
    t.popupMenus().showArrangeMenu();
    t.settle();
    EXPECT_EQ(t.menus()[Id::Arrange].getRect(), before) << "not opened again at the pointer";
    t.menus()[Id::IconProps].hover();
    EXPECT_EQ(t.menus()[Id::IconProps].getHoveredId(), iconMenuRow) << "the arrange row stays as it was";
    EXPECT_EQ(iconMenuRow, IconRowArrange);
}

} // namespace
