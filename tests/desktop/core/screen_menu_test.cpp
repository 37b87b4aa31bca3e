// The screen menu of the empty desktop, driven as the user drives it:
// messages posted to the helper window of a `Tarvek` with the recording
// renderer, the application clock driven by the test, one frame between
// events, the commands run for real. A right click on the empty desktop
// opens the menu at the pointer; its rows follow the icon clipboard; a hit on
// "inscreen" lights the whole last line; a left click runs the row's command
// and leaves the menu open only beneath the sub-menus it opens. Renderer and
// client area 1000 x 500 pixels, the desktop view 1:1.
#include "app/events/EventId.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using V = tz2::Vector2Float;
using Id = PopupMenuId;

// rowPixel() multiplies normalized coordinates by this width and the tests divide pixels by it.
// Nothing here passes it to the fixture, so it has to agree with the size the renderer and client
// area already have.
const int kWidth = 1000;
const int kHeight = 500;

// The menu's texts; the last line is the widest.
const char kTexts[] = "screenprops\tnew\tNew\n"
                      "screenprops\tpaste\tPaste\n"
                      "screenprops\toptions\tOptions\n"
                      "screenprops\tselectionmode\tSelection tool\n"
                      "screenprops\tsearch\tSearch\n"
                      "screenprops\tselectall\tSelect all icons\n"
                      "screenprops\tinscreen\tin view\n"
                      "info\tsearchtitle\tSearch-button\n"
                      "info\tsearchbutton\tFind icons\n"
                      "add\tnewfolder\tFolder\n"
                      "options\tshowext\tExtensions\n"
                      "selection\trect\tRectangle\n";

// rowsShown() walks this table, so its result comes in this order whatever the menu's layout is:
// it tells which rows are shown, not where they stand.
const int kRowsTopDown[] = {ScreenRowNew,    ScreenRowPaste,     ScreenRowOptions,        ScreenRowSelectionTool,
                            ScreenRowSearch, ScreenRowSelectAll, ScreenRowSelectAllInView};

class ScreenMenuTarvek : public HeadlessTarvek {
public:
    ~ScreenMenuTarvek() override
    {
        // The search case ends with its dialog still open. It is closed here, while the shell and
        // the helper window still exist.
        if (dialogs().m_hSearchDialog) shell().closeSearchDialog(true);
        running() = false;
        destroyHelperWindow();
    }

    // False when the input, the texts or the screen menu could not be set up; callers assert on it
    // before they touch the menu. The texts are loaded before the three menus are built, and one
    // frame runs before the result is read.
    bool setUpDesk()
    {
        if (!setUpPostedInput({tz2::EventId::MouseMove, tz2::EventId::MouseLeftDown, tz2::EventId::MouseLeftUp,
                               tz2::EventId::MouseRightDown, tz2::EventId::MouseRightUp}))
            return false;
        if (!loadTexts(std::string(kIconTexts) + kTexts)) return false;
        // The selection tool's gesture menu, so that it can open.
        for (tz2::PtrOf<tz2::Sprite>* sprite :
             {&scene().m_pSel, &scene().m_pSelShadow, &scene().m_pSelFree, &scene().m_pSelBrush, &scene().m_pSelRect,
              &scene().m_pSelPlane, &scene().m_pSelFreeBack, &scene().m_pSelBrushBack, &scene().m_pSelRectBack,
              &scene().m_pSelPlaneBack, &scene().m_pSelLines})
            *sprite = tz2::makePtr<tz2::Sprite>();
        // The scene is handed over only after its selection sprites have been filled in above.
        gestures().attach(scene());
        // The source reads m_fNow at each call, so the test's time stands still during clicks and
        // moves and advances only in settle().
        clock().setSource([this] { return m_fNow; });
        popupMenus().buildScreenPropsMenu();
        popupMenus().buildAddMenu();
        popupMenus().buildOptionsMenu();
        frame();
        return menu().isBuilt();
    }

    // Messages are pumped first, so that one posted just before is handled ahead of this frame's
    // update and drawing.
    void frame()
    {
        setKeepRunning(true);
        pumpMessages();
        updateFrame();
        renderFrame();
    }
    void post(UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Posting only queues the message; the frame that follows takes it out. With one message
        // to a frame, a press and its release are not handled in the same one.
        PostMessageW(getHelperHwnd(), message, wParam, lParam);
        frame();
    }
    // A real mouse move reports the held buttons in its wParam, so the left button's flag follows
    // what the input state says.
    void moveTo(int x, int y) { post(WM_MOUSEMOVE, input().m_bLeftDown ? MK_LBUTTON : 0, MAKELPARAM(x, y)); }
    void leftClick(int x, int y)
    {
        // The move gets a frame of its own, so the row under the pointer is known before the press
        // arrives. The release carries no button flag, since the button is up by then.
        moveTo(x, y);
        post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        post(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    void rightClick(int x, int y)
    {
        moveTo(x, y);
        post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
        post(WM_RBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // Time passes beyond the fade; two frames run its end.
    void settle()
    {
        for (int i = 0; i < 2; ++i) {
            m_fNow += 1.0;
            frame();
        }
    }
    // A right click on the empty desktop, the opening run to its end.
    bool openAt(int x, int y)
    {
        rightClick(x, y);
        settle();
        return isOpenedFully();
    }
    // Looks at the two flags only, not at how far the fade has come; callers run settle() before
    // they ask.
    bool isOpenedFully() const { return menu().getState().m_bOpen && !menu().getState().m_bClosing; }

    const PopupMenuFrame& menu() const { return menus()[Id::ScreenProps]; }
    // The renderer pixel at the middle of a shown row; false when it is not.
    bool rowPixel(int row, int& x, int& y) const
    {
        tz2::RectFloat rect;
        if (!menu().getRowRect(row, rect)) return false;
        // A row from 0.25 to 0.5 across and from 0.5 to 0.75 down gives x = 0.375 * 1000 = 375 and
        // y = 0.625 * 500 = 312.5, cut to 312. For a row that is not shown, x and y keep their
        // values.
        x = int((rect.left + rect.right) * 0.5f * kWidth);
        y = int((rect.top + rect.bottom) * 0.5f * kHeight);
        return true;
    }
    std::vector<int> rowsShown() const
    {
        std::vector<int> shown;
        tz2::RectFloat rect;
        for (int id : kRowsTopDown)
            if (menu().getRowRect(id, rect)) shown.push_back(id);
        return shown;
    }

    Icon* icon(const wchar_t* name, float x, float y)
    {
        Icon* made = makeIcon(std::wstring(L"C:/desktop/") + name, IconKind::File);
        made->setSize(0.05f);
        made->setCurrentSize(0.05f);
        made->jumpToPosition(V(x, y));
        return made;
    }
    // As a cut leaves it, without the system clipboard.
    void cutToIconClipboard(std::vector<Icon*> icons)
    {
        // Replaces whatever was on the clipboard. With the cut pending, a paste moves these very
        // icons, which is what the paste case checks.
        dragDrop().m_IconClipboard = std::move(icons);
        dragDrop().m_bCutPending = true;
    }
    void emptyIconClipboard() { dragDrop().m_IconClipboard.clear(); }
    std::vector<Icon*>& marked() { return items().m_MarkedIcons; }
    double m_fNow = 100.0;
};

// One desktop with the file it needs. The COM scope is declared before the Tarvek and so is
// destroyed after it; swapping the two members would end COM while the Tarvek is still there.
struct Desk {
    bool setUp()
    {
        // The add menu lists the file types of the per-user file (none).
        const std::string types = "[addfiles]\r\n";
        // The file has to exist before setUpDesk() builds the add menu. It holds a section without
        // entries, and size() leaves out the terminating null.
        if (!tz2::writeFile(fileTypes(), types.data(), types.size())) return false;
        return tarvek.setUpDesk();
    }
    // Runs after a failed setUp() as well, and before the members are destroyed. The path is the
    // same for each Desk, so two of them alive at once would share the file and the first to go
    // would delete it for both.
    ~Desk() { DeleteFileW(fileTypes().c_str()); }
    static std::wstring fileTypes() { return tz2test::programFolders().user + L"configaddfiles.ini"; }
    tz2test::ComScope com;
    ScreenMenuTarvek tarvek;
};

float width(const tz2::RectFloat& r) { return r.right - r.left; }
float height(const tz2::RectFloat& r) { return r.bottom - r.top; }

// A sub-menu opens when its rows are built (until then it stays closed).
bool opensWithRows(ScreenMenuTarvek& t, Id id)
{
    // Holds in two cases: the menu has rows and is open, or it has none and is closed. An open
    // menu without rows fails as much as a closed one with rows.
    return t.menus()[id].isOpen() == t.menus()[id].getDescription().hasRows();
}

TEST(ScreenMenu, RowsFollowTheIconClipboard)
{
    struct Case {
        const char* name;
        bool clipboard;
        std::vector<int> rows;
    } cases[] = {
        {"empty clipboard: five rows",
         false,
         {ScreenRowNew, ScreenRowOptions, ScreenRowSelectionTool, ScreenRowSearch, ScreenRowSelectAll,
          ScreenRowSelectAllInView}},
        {"an icon on it: six, paste second",
         true,
         {ScreenRowNew, ScreenRowPaste, ScreenRowOptions, ScreenRowSelectionTool, ScreenRowSearch, ScreenRowSelectAll,
          ScreenRowSelectAllInView}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new desktop for each case, so that neither the clipboard nor an open menu carries
        // over.
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        ScreenMenuTarvek& t = desk.tarvek;
        if (c.clipboard) t.cutToIconClipboard({t.icon(L"a.txt", 0.9f, 0.9f)});
        ASSERT_TRUE(t.openAt(300, 200));
        EXPECT_EQ(t.rowsShown(), c.rows);

        const PopupMenuState& state = t.menu().getState();
        const tz2::RectFloat panel = t.menu().getRect();
        // At the pointer, 27 px up and left (the vertical offset in
        // horizontal pixels too).
        EXPECT_NEAR(panel.left, t.getNormalizedX() - 27.0f / kWidth, 1e-5f);
        // 27 / 1000 = 0.027 of the height is 13.5 of the 500 pixels. Dividing by kHeight would
        // expect 0.054, twice the offset.
        EXPECT_NEAR(panel.top, t.getNormalizedY() - 27.0f / kWidth, 1e-5f);
        // The two select-all rows share a line, so six shown rows make five lines and seven make
        // six.
        const int lines = c.clipboard ? 6 : 5;
        EXPECT_NEAR(height(panel), 8.0f / kHeight + lines * state.m_fRowHeight, 1e-5f);
        // The last line holds both halves, the widest line.
        tz2::RectFloat all, inView, search;
        ASSERT_TRUE(t.menu().getRowRect(ScreenRowSelectAll, all));
        ASSERT_TRUE(t.menu().getRowRect(ScreenRowSelectAllInView, inView));
        ASSERT_TRUE(t.menu().getRowRect(ScreenRowSearch, search));
        EXPECT_EQ(all.top, inView.top);
        EXPECT_NEAR(all.bottom, panel.bottom - 4.0f / kHeight, 1e-5f)
            << "the last line ends 4 px above the panel's end";
        EXPECT_EQ(all.left, panel.left);
        tz2::RectFloat allText;
        // The row's cell reaches from the panel's left edge to the other half, while the text
        // rectangle is only as wide as the text itself, hence the separate query.
        ASSERT_TRUE(t.menu().getRowTextRect(ScreenRowSelectAll, allText));
        // The widths are indexed by the place in the full list of rows: 5 is "selectall" and 6
        // "inscreen", also when the paste row is not shown.
        EXPECT_NEAR(width(allText), state.m_RowOwnWidths[5], 1e-6f) << "selectall over its own width";
        // The two cells meet without a hole, so the gap between the texts belongs to a cell and a
        // pointer there is still on the line.
        EXPECT_EQ(all.right, inView.left);
        EXPECT_NEAR(inView.right, panel.right, 1e-6f);
        EXPECT_EQ(search.left, panel.left);
        EXPECT_NEAR(search.right, panel.right, 1e-6f);
        const float gap = state.m_fGapPx / kWidth;
        EXPECT_GT(gap, 0.0f);
        // The widths are already fractions of the renderer's width; only the 16 pixels and the gap
        // are converted. The sum uses the last line alone, so a text in another row that grew
        // wider than it would break this expectation.
        EXPECT_NEAR(width(panel), 16.0f / kWidth + state.m_RowOwnWidths[5] + gap + state.m_RowOwnWidths[6], 1e-5f)
            << "16 px and the two halves of the last line, a gap apart";
    }
}

TEST(ScreenMenu, InscreenLightsBothHalvesAndSelectAllOnlyItself)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    ScreenMenuTarvek& t = desk.tarvek;
    // Without an icon on the clipboard the paste row is not shown, and its case below would fail
    // in rowPixel().
    t.cutToIconClipboard({t.icon(L"a.txt", 0.9f, 0.9f)});
    ASSERT_TRUE(t.openAt(300, 200));
    const PopupMenuState& state = t.menu().getState();
    ASSERT_NE(state.m_pSecondHighlight.get(), nullptr) << "the menu has a partner bar";
    tz2::Text* all = t.menu().findRowText(ScreenRowSelectAll);
    tz2::Text* inView = t.menu().findRowText(ScreenRowSelectAllInView);
    // The two colours differ in each of red, green and blue, so a text in the wrong one cannot
    // pass. The comparison leaves alpha out.
    const tz2::ColorRGBAUChar over(40, 50, 60, 255);
    const tz2::ColorRGBAUChar plain(1, 2, 3, 255);
    t.colors().m_ColorMenuTextOver = over;
    t.colors().m_ColorMenuText = plain;
    auto rgb = [](const tz2::ColorRGBAUChar& c) { return std::vector<int>{c.r, c.g, c.b}; };

    // The cases share one open menu, so their order matters: after "inscreen" has lit both halves,
    // "selectall" shows that the second bar and the right half go out again, and "paste" that the
    // left half does too.
    struct Case {
        const char* name;
        int row;
        bool secondBar;
        bool selectAllLit;
    } cases[] = {
        {"inscreen: both halves", ScreenRowSelectAllInView, true, true},
        {"selectall: its own part", ScreenRowSelectAll, false, true},
        {"paste", ScreenRowPaste, false, false},
        {"search", ScreenRowSearch, false, false},
        {"new", ScreenRowNew, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int x = 0, y = 0;
        ASSERT_TRUE(t.rowPixel(c.row, x, y));
        // No settle() follows: the highlight and the colours must be right after the single frame
        // that handles the move.
        t.moveTo(x, y);
        EXPECT_EQ(t.menu().getHoveredId(), c.row);
        ASSERT_TRUE(state.m_pHighlight->isVisible());
        tz2::RectFloat row;
        ASSERT_TRUE(t.menu().getRowRect(c.row, row));
        EXPECT_EQ(state.m_pHighlight->getUVPosSize(), row);
        EXPECT_EQ(state.m_pSecondHighlight->isVisible(), c.secondBar);
        if (c.secondBar) {
            tz2::RectFloat allCell;
            ASSERT_TRUE(t.menu().getRowRect(ScreenRowSelectAll, allCell));
            EXPECT_EQ(state.m_pSecondHighlight->getUVPosSize(), allCell);
        }
        EXPECT_EQ(rgb(all->getColor()), rgb(c.selectAllLit ? over : plain));
        EXPECT_EQ(rgb(inView->getColor()), rgb(c.row == ScreenRowSelectAllInView ? over : plain));
    }
}

TEST(ScreenMenu, AClickRunsItsRowAndLeavesOpenOnlyBeneathASubMenu)
{
    enum Effect { AddMenu, OptionsMenu, Pasted, SelectionTool, SearchDialog, AllMarked, InViewMarked };
    struct Case {
        const char* name;
        int row;
        Effect effect;
        bool staysOpen;
    } cases[] = {
        {"new", ScreenRowNew, AddMenu, true},
        {"options", ScreenRowOptions, OptionsMenu, true},
        {"paste", ScreenRowPaste, Pasted, false},
        {"selection tool", ScreenRowSelectionTool, SelectionTool, false},
        {"search", ScreenRowSearch, SearchDialog, false},
        {"select all", ScreenRowSelectAll, AllMarked, false},
        {"select all in view", ScreenRowSelectAllInView, InViewMarked, false},
    };
    // The commands run for real and leave marks, menus or a dialog behind, so each row gets its
    // own desktop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        ScreenMenuTarvek& t = desk.tarvek;
        Icon* seen = t.icon(L"seen.txt", 0.9f, 0.9f);
        // The view covers 0 to 1 in both directions, so 0.9 is in view and 3.0 is not. That
        // separates "select all" from "select all in view", and makes a paste have to bring this
        // icon a long way.
        Icon* away = t.icon(L"away.txt", 3.0f, 3.0f);
        t.cutToIconClipboard({away});
        ASSERT_TRUE(t.openAt(300, 200));
        int x = 0, y = 0;
        ASSERT_TRUE(t.rowPixel(c.row, x, y));
        t.leftClick(x, y);
        // The closing has to run to its end here, because m_bClosed is checked next and not merely
        // m_bClosing.
        t.settle();

        EXPECT_EQ(t.isOpenedFully(), c.staysOpen);
        EXPECT_EQ(t.menu().getState().m_bClosed, !c.staysOpen);
        const auto isMarked = [&t](Icon* icon) {
            return std::find(t.marked().begin(), t.marked().end(), icon) != t.marked().end();
        };
        switch (c.effect) {
        case AddMenu:
            EXPECT_TRUE(opensWithRows(t, Id::Add));
            break;
        case OptionsMenu:
            EXPECT_TRUE(opensWithRows(t, Id::Options));
            break;
        case Pasted:
            // The cut icon comes to the pointer, marked; the clipboard is
            // used up.
            EXPECT_NEAR(away->getCentre().x, float(x) / kWidth, 0.01f);
            // The tolerance of 0.01 is 10 pixels across and 5 down, far less than the way from 3.0
            // to the pointer.
            EXPECT_NEAR(away->getCentre().y, float(y) / kHeight, 0.01f);
            EXPECT_TRUE(isMarked(away));
            EXPECT_FALSE(t.menuRows().screenMenuCanPaste());
            break;
        case SelectionTool:
            EXPECT_TRUE(t.gestures().m_SelectionGestureMenu.isOpen());
            break;
        case SearchDialog:
            EXPECT_TRUE(t.dialogs().m_bSearchDialogOpen);
            EXPECT_NE(t.dialogs().m_hSearchDialog, nullptr);
            break;
        case AllMarked:
            EXPECT_TRUE(isMarked(seen));
            EXPECT_TRUE(isMarked(away));
            break;
        case InViewMarked:
            EXPECT_TRUE(isMarked(seen));
            EXPECT_FALSE(isMarked(away));
            break;
        }
        // The remaining checks turn the question round: a row must not set off what belongs to
        // another row.
        if (c.effect != SearchDialog) {
            EXPECT_FALSE(t.dialogs().m_bSearchDialogOpen);
        }
        if (c.effect != SelectionTool) {
            EXPECT_FALSE(t.gestures().m_SelectionGestureMenu.isOpen());
        }
        // A paste is left out along with the two selecting rows because the pasted icon ends up
        // marked.
        if (c.effect != AllMarked && c.effect != InViewMarked && c.effect != Pasted) {
            EXPECT_TRUE(t.marked().empty());
        }
    }
}

// The seed icon of the marked icons' colour choice is forgotten as soon as
// the menu starts closing, however it closes.
TEST(ScreenMenu, TheSeedIconIsForgottenWhenTheMenuStartsClosing)
{
    struct Case {
        const char* name;
        std::function<void(ScreenMenuTarvek&)> close;
    } cases[] = {
        {"the pointer leaves it", [](ScreenMenuTarvek& t) { t.moveTo(900, 450); }},
        {"a press elsewhere", [](ScreenMenuTarvek& t) { t.rightClick(320, 210); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        ScreenMenuTarvek& t = desk.tarvek;
        ASSERT_TRUE(t.openAt(300, 200));
        // The seed is planted by hand once the menu is open, so only the forgetting is tested and
        // not how a seed comes to be chosen.
        Icon* seed = t.makeIcon(L"C:/desktop/seed.txt", IconKind::File);
        t.seedIcon() = seed;
        // A move within the menu comes first, to show that it is the closing and not just any
        // pointer movement that clears the seed.
        t.moveTo(310, 205);
        ASSERT_EQ(t.seedIcon(), seed) << "kept while the menu is open";
        c.close(t);
        // No time has passed since the close, so the menu may still be fading; the seed must be
        // gone by now and not only at the fade's end.
        EXPECT_TRUE(t.menu().getState().m_bClosing || t.menu().getState().m_bClosed);
        EXPECT_EQ(t.seedIcon(), nullptr);
    }
}

TEST(ScreenMenu, NotShownAgainWhileOpenNorByThePressThatClosesIt)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    ScreenMenuTarvek& t = desk.tarvek;
    ASSERT_TRUE(t.openAt(300, 200));
    // A copy, so that the later comparison is with the old place and not with the menu's current
    // rectangle.
    const tz2::RectFloat placed = t.menu().getRect();
    // Shown again while open (a key's command): nothing moves.
    t.moveTo(320, 210);
    // The pointer has moved 20 pixels right and 10 down since the opening, so a menu placed anew
    // would show a different rectangle.
    t.menuRows().showScreenPropsMenu();
    t.settle();
    EXPECT_EQ(t.menu().getRect(), placed);
    EXPECT_TRUE(t.isOpenedFully());
    // The next right press closes it and its release does not open it again.
    t.rightClick(320, 210);
    // Press and release are both handled by now. Had the release opened the menu again, it would
    // not be closed after this.
    t.settle();
    EXPECT_TRUE(t.menu().getState().m_bClosed);
}

} // namespace
