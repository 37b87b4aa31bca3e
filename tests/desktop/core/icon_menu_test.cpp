// The icon context menu on a headless desktop with a recording renderer and
// time driven by hand: which rows a marked set shows, the panel's height from
// the lines placed, and what a forgotten menu icon closes.
#include "desktop/interaction/IconMenuConditions.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/items/Icon.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/graphic/Text.h"
#include "support/HeadlessTarvek.h"
#include "support/RecordingFileOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;

const int kAllIds[] = {IconRowOpen,
                       IconRowOpenWith,
                       IconRowRename,
                       IconRowCut,
                       IconRowCopy,
                       IconRowDelete,
                       IconRowKeyShortcut,
                       IconRowRemoveKeyShortcuts,
                       IconRowUnzip,
                       IconRowJumpLocation,
                       IconRowColor,
                       IconRowSize,
                       IconRowFadeIn,
                       IconRowNoFadeIn,
                       IconRowSameSize,
                       IconRowSelectSameSize,
                       IconRowSelectSameSizeInView,
                       IconRowArrange,
                       IconRowSort,
                       IconRowRefresh,
                       IconRowEmptyTrash,
                       IconRowProperties};

class MenuTarvek : public HeadlessTarvek {
public:
    bool setUpMenu()
    {
        if (!setUp() || !loadTexts(std::string(kIconTexts) + kIconMenuTexts)) return false;
        clock().setSource([this] { return time; });
        popupMenus().buildIconPropsMenu();
        return menus()[PopupMenuId::IconProps].isBuilt();
    }
    Icon* icon(const std::wstring& name, IconKind kind = IconKind::File)
    {
        Icon* made = makeIcon(L"C:/desktop/" + name, kind);
        made->setSize(0.05f);
        made->setCurrentSize(0.05f);
        return made;
    }
    void mark(const std::vector<Icon*>& icons)
    {
        selection().unmarkAll();
        for (Icon* each : icons) {
            each->setMarked(true);
            items().m_MarkedIcons.push_back(each);
        }
        menuIcon() = icons.empty() ? nullptr : icons.front();
    }
    void setTrash(Icon* trash) { items().m_pTrashIcon = trash; }
    // Shown at time 0 and driven until fully open.
    void openMenu()
    {
        time = 0.0;
        menuRows().showIconPropsMenu();
        frameAt(0.0);
        frameAt(0.3);
    }
    void frameAt(double seconds)
    {
        time = seconds;
        popupMenus().updateIconPropsMenu();
    }
    std::set<int> shownRows() const
    {
        std::set<int> shown;
        tz2::RectFloat rect;
        for (int id : kAllIds)
            if (menus()[PopupMenuId::IconProps].getRowRect(id, rect)) shown.insert(id);
        return shown;
    }
    // Lines as the rows' distinct tops.
    int lines() const
    {
        std::set<float> tops;
        tz2::RectFloat rect;
        for (int id : kAllIds)
            if (menus()[PopupMenuId::IconProps].getRowRect(id, rect)) tops.insert(rect.top);
        return int(tops.size());
    }
    void forget(Icon* icon) { m_Icons.forgetIcon(icon, true); }
    // The release on the open menu with `row` hovered.
    bool releaseOn(int row, bool& handled)
    {
        const_cast<PopupMenuState&>(menus()[PopupMenuId::IconProps].getState()).m_iHoveredId = row;
        return popupMenus().releaseOnPopupMenu(handled);
    }
    std::vector<Icon*>& marked() { return items().m_MarkedIcons; }
    void setPointer(float x, float y) { setPosition(int(x * 999.0f), int(y * 499.0f)); }
    // The id of the shown row that reads `text`; -1 when none does.
    int rowReading(const std::wstring& text) const
    {
        for (int id : kAllIds)
            if (const tz2::Text* shown = menus()[PopupMenuId::IconProps].findRowText(id))
                if (shown->getText() == text) return id;
        return -1;
    }

    double time = 0.0;
};

std::string names(const std::set<int>& ids)
{
    std::string made;
    for (int id : ids) made += std::to_string(id) + " ";
    return made;
}

class IconMenuTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(t.setUpMenu()); }
    tz2test::ComScope com;
    MenuTarvek t;
};

TEST_F(IconMenuTest, MarkedSetsAgainstRowsAndHeight)
{
    // The size and sort rows need a back-space picture or a marked group,
    // open-with one marked item that is no program.
    const std::set<int> always = {IconRowKeyShortcut, IconRowSelectSameSize, IconRowSelectSameSizeInView};
    const std::set<int> normal = {IconRowOpen,        IconRowRename,         IconRowCut,
                                  IconRowCopy,        IconRowDelete,         IconRowColor,
                                  IconRowKeyShortcut, IconRowSelectSameSize, IconRowSelectSameSizeInView,
                                  IconRowArrange,     IconRowProperties};
    auto with = [](std::set<int> ids, std::initializer_list<int> more) {
        ids.insert(more);
        return ids;
    };
    struct Case {
        const char* name;
        std::vector<const wchar_t*> files;
        IconKind kind;
        std::set<int> rows;
    } cases[] = {
        {"one file", {L"a.txt"}, IconKind::File, with(normal, {IconRowOpenWith})},
        {"one program: no open-with", {L"p.exe"}, IconKind::File, normal},
        {"zip", {L"a.zip"}, IconKind::File, with(normal, {IconRowOpenWith, IconRowUnzip})},
        {"ZIP", {L"a.ZIP"}, IconKind::File, with(normal, {IconRowOpenWith, IconRowUnzip})},
        {"Zip, as the unpacking takes it", {L"a.Zip"}, IconKind::File, with(normal, {IconRowOpenWith, IconRowUnzip})},
        {"zip in a folder's name", {L"a.zip.d"}, IconKind::File, with(normal, {IconRowOpenWith})},
        {"two zips: same size, no unzip", {L"a.zip", L"b.zip"}, IconKind::File, with(normal, {IconRowSameSize})},
        {"jumper", {L"j"}, IconKind::Jumper, with(normal, {IconRowJumpLocation, IconRowOpenWith})},
        {"trash", {L"bin"}, IconKind::Trash, with(normal, {IconRowOpenWith, IconRowEmptyTrash})},
        {"nothing marked", {}, IconKind::File, always},
    };
    const float rowHeight = [&] {
        t.mark({t.icon(L"probe.txt")});
        t.openMenu();
        return t.menus()[PopupMenuId::IconProps].getState().m_fRowHeight;
    }();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.menus()[PopupMenuId::IconProps].close();
        t.frameAt(10.0);
        t.input().m_bIconPropsJustClosed = false;
        std::vector<Icon*> icons;
        for (const wchar_t* file : c.files) icons.push_back(t.icon(file, c.kind));
        if (c.kind == IconKind::Trash) t.setTrash(icons.front());
        t.mark(icons);
        t.openMenu();
        EXPECT_EQ(names(t.shownRows()), names(c.rows));
        const tz2::RectFloat panel = t.menus()[PopupMenuId::IconProps].getRect();
        EXPECT_NEAR(panel.bottom - panel.top, 8.0f / 500.0f + t.lines() * rowHeight, 1e-5f) << "the lines placed";
        t.setTrash(nullptr);
    }
}

TEST_F(IconMenuTest, ForgettingTheMenuIconClosesTheMenuAndItsRowsHide)
{
    Icon* file = t.icon(L"a.txt");
    t.mark({file});
    t.openMenu();
    ASSERT_TRUE(t.popupMenus().isIconPropsMenuOpen());
    t.forget(file);
    EXPECT_EQ(t.menuIcon(), nullptr);
    EXPECT_FALSE(t.popupMenus().isIconPropsMenuOpen());
    // The closing fade reads no vanished icon and offers nothing that acts on one.
    t.frameAt(0.35);
    EXPECT_EQ(names(t.shownRows()), names({IconRowKeyShortcut, IconRowSelectSameSize, IconRowSelectSameSizeInView}));
    t.frameAt(1.0);
    EXPECT_TRUE(t.menus()[PopupMenuId::IconProps].getState().m_bClosed);
}

// While the Add Filetype dialog is open the icon menu's track does nothing:
// a move off the menu neither closes nor hovers it. Once the dialog is gone
// the same move closes it.
TEST_F(IconMenuTest, ItsTrackIsHeldWhileTheAddFiletypeDialogIsOpen)
{
    t.setClientArea(0, 0, 1000, 500);
    t.setPointer(0.3f, 0.3f);
    t.mark({t.icon(L"a.txt")});
    t.openMenu();
    ASSERT_TRUE(t.menus()[PopupMenuId::IconProps].getState().m_bOpen);
    tz2::RectFloat rename;
    ASSERT_TRUE(t.menus()[PopupMenuId::IconProps].getRowRect(IconRowRename, rename));
    t.setPointer((rename.left + rename.right) / 2, (rename.top + rename.bottom) / 2);
    t.popupMenus().trackIconPropsMenu();
    ASSERT_EQ(t.menus()[PopupMenuId::IconProps].getHoveredId(), IconRowRename);

    t.dialogs().m_bAddFileTypeDialogOpen = true;
    t.setPointer(0.9f, 0.9f);
    t.popupMenus().trackIconPropsMenu();
    EXPECT_TRUE(t.popupMenus().isIconPropsMenuOpen()) << "held";
    EXPECT_EQ(t.menus()[PopupMenuId::IconProps].getHoveredId(), IconRowRename) << "not hovered either";

    t.dialogs().m_bAddFileTypeDialogOpen = false;
    t.popupMenus().trackIconPropsMenu();
    EXPECT_FALSE(t.popupMenus().isIconPropsMenuOpen()) << "the move off it closes it again";
}

TEST_F(IconMenuTest, ARowsClickRunsItsCommandAndClosesTheMenu)
{
    tz2test::RecordingFileOperations files;
    t.setFileOperations(&files);
    struct Case {
        const char* name;
        int row;
        bool handled;
        std::vector<std::wstring> fileCalls;
    } cases[] = {
        {"key shortcut arms the assignment", IconRowKeyShortcut, false, {}},
        {"same size marks every icon of the menu icon's size", IconRowSelectSameSize, false, {}},
        {"refresh only closes", IconRowRefresh, false, {}},
        // Copy puts the marked file on the system clipboard.
        {"copy is the release's handled click", IconRowCopy, true, {}},
        {"properties of the marked file", IconRowProperties, false, {L"properties C:/desktop/a.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.menus()[PopupMenuId::IconProps].close();
        t.frameAt(10.0);
        t.input().m_bIconPropsJustClosed = false;
        t.keys().onKeyUp(VK_CONTROL); // disarms an assignment an earlier case armed
        Icon* file = t.icon(L"a.txt");
        Icon* twin = t.icon(L"b.txt");
        t.mark({file});
        t.openMenu();
        files = tz2test::RecordingFileOperations();
        bool handled = false;
        ASSERT_TRUE(t.releaseOn(c.row, handled));
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(files.calls(), c.fileCalls);
        EXPECT_FALSE(t.popupMenus().isIconPropsMenuOpen());
        EXPECT_EQ(t.mouse().view().shortcutKeyAwaited, c.row == IconRowKeyShortcut);
        const bool twinMarked = std::find(t.marked().begin(), t.marked().end(), twin) != t.marked().end();
        EXPECT_EQ(twinMarked, c.row == IconRowSelectSameSize);
    }
}

// The unzip and jump-location rows arm the next left press: it unpacks the
// menu icon's archive and does nothing else, or it stores the view shown
// now in the jump location; a press that is taken so opens nothing on its
// release.
TEST_F(IconMenuTest, TheUnzipAndJumpLocationRowsArmTheNextLeftPress)
{
    Icon* archive = t.icon(L"a.zip");
    t.mark({archive});
    t.openMenu();
    bool handled = false;
    ASSERT_TRUE(t.releaseOn(IconRowUnzip, handled));
    t.frameAt(10.0);
    EXPECT_TRUE(t.mouse().view().unzipPending);
    EXPECT_FALSE(t.mouse().view().jumpPlacementPending);
    t.mouse().onLeftDown();
    EXPECT_FALSE(t.mouse().view().unzipPending);
    EXPECT_FALSE(t.input().m_bLeftDown) << "the press did nothing else";
    t.mouse().onLeftUp();

    t.input().m_bIconPropsJustClosed = false;
    Icon* jumper = t.icon(L"j", IconKind::Jumper);
    t.mark({jumper});
    t.openMenu();
    ASSERT_TRUE(t.releaseOn(IconRowJumpLocation, handled));
    t.frameAt(10.0);
    EXPECT_TRUE(t.mouse().view().jumpPlacementPending);
    // The click at the pointer's edge switched the spaces: the desktop's again.
    t.spaces().m_bScreenSpaceMode = false;
    t.views().m_DesktopView.zoomX = 3.0f;
    t.views().m_DesktopView.offsetX = 0.25f;
    t.mouse().onLeftDown();
    EXPECT_FALSE(t.mouse().view().jumpPlacementPending);
    EXPECT_FALSE(jumper->isStoredViewScreenSpace());
    EXPECT_FLOAT_EQ(jumper->getStoredZoomX(), 3.0f);
    EXPECT_FLOAT_EQ(jumper->getStoredOffset().x, 0.25f);
    EXPECT_TRUE(t.input().m_bSwallowRelease) << "its release opens nothing";
    t.mouse().onLeftUp();
    EXPECT_FALSE(t.popupMenus().isIconPropsMenuOpen());
}

// The rows are known to the click by id: the row that reads "Cut" cuts
// the marked icons (a paste moves them), the one that reads "Copy" copies
// them (a paste duplicates them).
TEST_F(IconMenuTest, TheRowReadingCutCutsAndTheRowReadingCopyCopies)
{
    for (const wchar_t* text : {L"Cut", L"Copy"}) {
        SCOPED_TRACE(tz2::toNarrow(text));
        t.menus()[PopupMenuId::IconProps].close();
        t.frameAt(10.0);
        t.input().m_bIconPropsJustClosed = false;
        t.dragDrop().m_IconClipboard.clear();
        Icon* file = t.icon(L"a.txt");
        t.mark({file});
        t.openMenu();
        const int row = t.rowReading(text);
        ASSERT_NE(row, -1) << "no shown row reads it";
        bool handled = false;
        ASSERT_TRUE(t.releaseOn(row, handled));
        EXPECT_EQ(t.dragDrop().m_IconClipboard, std::vector<Icon*>{file});
        EXPECT_EQ(t.dragDrop().m_bCutPending, std::wstring(text) == L"Cut");
    }
}

} // namespace
