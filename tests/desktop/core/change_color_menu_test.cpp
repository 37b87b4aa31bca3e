// The change-colour menu on a headless desktop with a recording renderer,
// driven time and a stand-in for the colour dialog: the grid each mode
// shows, the bars a hovered cell lights, what a click on each cell changes in
// each mode and which menus it leaves open, and config.ini written by every
// close.
#include "MenuDesk.h"

#include "desktop/interaction/PopupMenuRows.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/ini/Ini.h"
#include "scene/graphic/Sprite.h"

#include <gtest/gtest.h>

#include <commdlg.h>

#include <cwchar>

namespace {

using Id = PopupMenuId;
using tz2test::names;
using C = tz2::ColorRGBAUChar;

// 8 px per character: the icon text highlight line (row 7) is the widest,
// "Icon" + "Text" + "Light" + "Over" + "Marked" = 184 px.
const char* const kTexts = "iconprops\tcolor\tColours\n"
                           "iconprops\tarrange\tArrange\n"
                           "arrange\tsendtoback\tBack\n"
                           "changecolor\tbackground\tBack\n"
                           "changecolor\tdisabled\tOff\n"
                           "changecolor\tmenu\tMenu\n"
                           "changecolor\tover\tOver\n"
                           "changecolor\tmarked\tMarked\n"
                           "changecolor\ttext\tText\n"
                           "changecolor\ticon\tIcon\n"
                           "changecolor\thighlight\tLight\n"
                           "changecolor\tgroup\tGroup\n"
                           "changecolor\tselcolor\tSelect\n"
                           "changecolor\tmarkeds\tMarked\n"
                           "changecolor\treset\tReset\n";

using S = ColorSlot;
// The cell of a colour setting, as the colour table numbers it.
int cell(ColorSlot slot) { return changeColorCell(slot); }

// The candidates handed to shownRows() and lines(): 25 colour cells and the reset. Rows that a
// mode leaves out stay in the list, so a cell wrongly shown in icon mode is caught as well as one
// missing in general mode.
const std::vector<int> kCells = {cell(S::Background),
                                 cell(S::Disabled),
                                 cell(S::Menu),
                                 cell(S::MenuOver),
                                 cell(S::MenuMarked),
                                 cell(S::MenuText),
                                 cell(S::MenuTextOver),
                                 cell(S::MenuTextMarked),
                                 cell(S::Icon),
                                 cell(S::IconOver),
                                 cell(S::IconMarked),
                                 cell(S::IconHighlight),
                                 cell(S::IconHighlightOver),
                                 cell(S::IconHighlightMarked),
                                 cell(S::IconText),
                                 cell(S::IconTextOver),
                                 cell(S::IconTextMarked),
                                 cell(S::IconTextHighlight),
                                 cell(S::IconTextHighlightOver),
                                 cell(S::IconTextHighlightMarked),
                                 cell(S::Group),
                                 cell(S::GroupOver),
                                 cell(S::GroupMarked),
                                 cell(S::Selection),
                                 cell(S::SelectionMarked),
                                 ColorRowReset};
// The twelve icon colours and the reset. The click test also uses this set to skip cells that icon
// mode does not show, so a cell added to that mode belongs here and in kCells.
const std::set<int> kIconModeCells = {cell(S::Icon),
                                      cell(S::IconOver),
                                      cell(S::IconMarked),
                                      cell(S::IconHighlight),
                                      cell(S::IconHighlightOver),
                                      cell(S::IconHighlightMarked),
                                      cell(S::IconText),
                                      cell(S::IconTextOver),
                                      cell(S::IconTextMarked),
                                      cell(S::IconTextHighlight),
                                      cell(S::IconTextHighlightOver),
                                      cell(S::IconTextHighlightMarked),
                                      ColorRowReset};

const C kChosen(10, 20, 30, 255);
// A colour given to the marked icon by hand. It equals neither the old default nor the dialog's
// answer, so an icon that keeps it was really left alone.
const C kCustom(1, 2, 3, 255);

// Gives each test a desk of its own with known colours, a counted dialog and helpers that read the
// menu's geometry and the saved file.
class ChangeColorMenuTest : public testing::Test {
protected:
    // The order matters: the config is loaded before the colours are taken from it, and the two
    // menu text colours are set after that so the load cannot replace them.
    void SetUp() override
    {
        // The file the tests read back. It is not the one loaded below, which lies in a temporary
        // folder.
        m_User = tz2test::programFolders().user + L"config.ini";
        ASSERT_TRUE(t.setUpMenus(kTexts));
        // A config.ini with every colour key, as the installed one has.
        std::string config = "[graphics]\r\nlanguage=english\r\n";
        // Settings without a key have nothing to store and are skipped. Each other one gets three
        // lines, so the key "icon" gives coloriconr, coloricong and coloriconb, each 200.
        for (const ColorSlotRow& row : colorSlotRows()) {
            if (!row.key) continue;
            // Narrows the wide key character by character, which holds as long as the keys are
            // plain ASCII.
            const std::string key(row.key, row.key + wcslen(row.key));
            for (const char* channel : {"r", "g", "b"}) config += "color" + key + channel + "=200\r\n";
        }
        const std::wstring source = tz2test::makeTempFolder(L"colormenu") + L"/config.ini";
        ASSERT_TRUE(tz2::writeFile(source, config.data(), config.size()));
        ASSERT_TRUE(t.config().load(tz2::Filename(source.c_str())));
        t.shell().loadColors(false);
        // Plain text is 1 and lit text is 2 in each channel, so the hover test can tell from a
        // text's colour alone whether its cell is lit.
        t.colors().m_ColorMenuText = C(1, 1, 1, 255);
        t.colors().m_ColorMenuTextOver = C(2, 2, 2, 255);
        // Takes the place of the modal system dialog, which would wait for a user. It counts the
        // call before looking at the answer, so a cancelled dialog counts too.
        t.colorCommands().setColorDialog([this](CHOOSECOLORW* choice) {
            ++dialogs;
            if (!answer) return FALSE;
            // A COLORREF carries no alpha, so the tests that expect kChosen, with alpha 255, also
            // require the command to give an opaque colour.
            choice->rgbResult = RGB(kChosen.r, kChosen.g, kChosen.b);
            return TRUE;
        });
    }
    // Opened through the icon menu's colour row (icon mode) or for the
    // settings, at the screen's upper left.
    void open(bool iconMode)
    {
        // The tests call this in a loop, so menus left from the round before are closed first, and
        // a fresh pair of icons is made with just one of them marked.
        t.closeAll();
        marked = t.icon(L"m.png");
        plain = t.icon(L"p.png");
        t.mark({marked});
        t.pointAt(0.2f, 0.2f);
        if (iconMode) {
            // The icon menu has to be open and settled before its colour row can be clicked. Going
            // through that row makes the icon menu the parent, which the closing tests rely on.
            t.menuRows().showIconPropsMenu();
            t.settle();
            ASSERT_TRUE(t.clickRow(Id::IconProps, IconRowColor)) << "the icon menu's colour row";
        } else {
            t.popupMenus().showChangeColorMenu(false);
        }
        t.settle();
        ASSERT_TRUE(t.isOpen(Id::ChangeColor));
    }
    // The whole cell as the pointer hits it, which is wider than its text. A row that is not shown
    // records a failure and returns the rectangle as constructed; ASSERT cannot be used here
    // because the function returns a value.
    tz2::RectFloat rectOf(int id)
    {
        tz2::RectFloat rect;
        EXPECT_TRUE(t.menus()[Id::ChangeColor].getRowRect(id, rect)) << id;
        return rect;
    }
    // The text alone, without the margin or the half gaps that belong to its cell.
    tz2::RectFloat textRectOf(int id)
    {
        tz2::RectFloat rect;
        EXPECT_TRUE(t.menus()[Id::ChangeColor].getRowTextRect(id, rect)) << id;
        return rect;
    }
    // Counts grid lines by the distinct tops of the shown cells. The tops are compared exactly, so
    // cells of one line must share the very same float; hidden cells give no rectangle and do not
    // count.
    int lines()
    {
        std::set<float> tops;
        tz2::RectFloat rect;
        for (int id : kCells)
            if (t.menus()[Id::ChangeColor].getRowRect(id, rect)) tops.insert(rect.top);
        return int(tops.size());
    }
    // Reads the file from disk anew on each call, so it sees what was written and not what the
    // desk holds in memory. The result is text, "10" for instance, so that a missing file and a
    // missing key show up as different failures.
    std::string savedKey(const std::wstring& key) const
    {
        tz2::Ini saved;
        if (!saved.load(tz2::Filename(m_User.c_str()))) return "no file";
        unsigned char value = 0;
        const tz2::IniGroup* graphics = saved.findGroup(L"graphics");
        return graphics && graphics->getByte(key, value) ? std::to_string(value) : "no key";
    }

    // Declared before the desk, so COM is set up before the desk is built and outlives it.
    tz2test::ComScope com;
    tz2test::MenuDesk t;
    std::wstring m_User;
    // Both icons are replaced by each open(), so a pointer kept from an earlier call is not the
    // icon under test.
    Icon* marked = nullptr;
    Icon* plain = nullptr;
    // Dialogs shown since a test last set this to 0.
    int dialogs = 0;
    bool answer = true;
};

TEST_F(ChangeColorMenuTest, EachModeShowsItsGridWithLinesIndentedUnderTheirLabels)
{
    // Heights are fractions of a 500 px screen: 1.3 * 16 = 20.8 px, or 0.0416, for each line.
    const float rowH = 1.3f * 16 / 500;
    for (const bool iconMode : {false, true}) {
        SCOPED_TRACE(iconMode ? "icon mode" : "general mode");
        open(iconMode);
        // A set like kIconModeCells, because both branches of the conditional below need the same
        // type.
        const std::set<int> all(kCells.begin(), kCells.end());
        EXPECT_EQ(names(t.shownRows(Id::ChangeColor, kCells)), names(iconMode ? kIconModeCells : all));
        EXPECT_EQ(lines(), iconMode ? 5 : 10);
        const tz2::RectFloat panel = t.menus()[Id::ChangeColor].getRect();
        // The margins add 8 px to the lines: 8 + 10 * 20.8 = 216 px in general mode and 8 + 5 *
        // 20.8 = 112 px in icon mode.
        EXPECT_NEAR(panel.bottom - panel.top, 8.0f / 500 + (iconMode ? 5 : 10) * rowH, 1e-5f);
        // Row 7: "Light" under row 6's "Text" under "Icon", then its two
        // cells, 12 px gaps between them: 32 + 12 + 32 + 12 + 40 + 12 + 32 +
        // 12 + 48 px.
        EXPECT_NEAR(panel.right - panel.left, (16.0f + 232) / 1000, 1e-5f) << "as wide as row 7";
        // Texts as wide as they are, a gap apart, the margin inside the panel.
        const float gap = 12.0f / 1000;
        // In pixels from the panel's left edge, "Icon" runs from 8 to 40 and the next text starts
        // at 52. Its cell runs from 0 to 46, the middle of the gap, so no strip between two cells
        // is without an owner.
        EXPECT_NEAR(textRectOf(cell(S::Icon)).left, panel.left + 8.0f / 1000, 1e-6f);
        EXPECT_NEAR(textRectOf(cell(S::Icon)).right - textRectOf(cell(S::Icon)).left, 32.0f / 1000, 1e-6f);
        EXPECT_NEAR(textRectOf(cell(S::IconOver)).left, textRectOf(cell(S::Icon)).right + gap, 1e-6f);
        EXPECT_NEAR(textRectOf(cell(S::IconMarked)).right - textRectOf(cell(S::IconMarked)).left, 48.0f / 1000, 1e-6f);
        EXPECT_NEAR(rectOf(cell(S::Icon)).left, panel.left, 1e-6f) << "the cells reach the panel's edge";
        EXPECT_NEAR(rectOf(cell(S::IconOver)).left, rectOf(cell(S::Icon)).right, 1e-6f) << "and meet in the gap";
        // Indents: under "icon", and row 7 under row 6's "text".
        EXPECT_NEAR(textRectOf(cell(S::IconHighlight)).left, textRectOf(cell(S::Icon)).right + gap, 1e-6f);
        EXPECT_NEAR(textRectOf(cell(S::IconText)).left, textRectOf(cell(S::Icon)).right + gap, 1e-6f);
        // The indents add up: "Text" starts at 52 and ends at 84, so "Light" starts at 96. "Over"
        // then starts at 148 and "Marked" runs from 192 to 240, which leaves 8 px of margin in a
        // panel 248 px wide.
        EXPECT_NEAR(textRectOf(cell(S::IconTextHighlight)).left, textRectOf(cell(S::IconText)).right + gap, 1e-6f);
        EXPECT_NEAR(textRectOf(cell(S::IconTextHighlightMarked)).right, panel.left + (8.0f + 232) / 1000, 1e-6f);
        EXPECT_NEAR(textRectOf(ColorRowReset).right - textRectOf(ColorRowReset).left, 40.0f / 1000, 1e-6f)
            << "the reset alone keeps its own width";
        // With no neighbour to meet, the cell still ends half a gap after its text: 8 + 40 + 6 =
        // 54 px. The rest of the line is not part of it.
        EXPECT_NEAR(rectOf(ColorRowReset).right, textRectOf(ColorRowReset).right + gap / 2, 1e-6f);
        // The menu and group cells below are not shown in icon mode, where asking for their
        // rectangles would itself fail.
        if (iconMode) continue;
        EXPECT_NEAR(textRectOf(cell(S::MenuText)).left, textRectOf(cell(S::Menu)).right + gap, 1e-6f)
            << "the menu text under \"menu\"";
        // The indent follows the parent setting and not the line above, as the highlight and text
        // lines stand between "icon" and the group.
        EXPECT_NEAR(textRectOf(cell(S::Group)).left, textRectOf(cell(S::Icon)).right + gap, 1e-6f)
            << "the group under its ancestor \"icon\"";
        EXPECT_GT(rectOf(cell(S::Group)).top, rectOf(cell(S::IconTextHighlight)).top) << "after the icon lines";
    }
}

TEST_F(ChangeColorMenuTest, AHoveredCellLightsItselfAndItsAncestors)
{
    open(true);
    const PopupMenuState& s = t.menus()[Id::ChangeColor].getState();
    // Asserted, not just expected, because the two further bars are indexed right after.
    ASSERT_EQ(s.m_FurtherHighlights.size(), 2u) << "four bars in all";
    // In the order the menu fills them: the first bar is for the hovered cell, the next for its
    // nearest ancestor, and so on outwards.
    std::vector<const tz2::Sprite*> bars = {s.m_pHighlight.get(), s.m_pSecondHighlight.get(),
                                            s.m_FurtherHighlights[0].get(), s.m_FurtherHighlights[1].get()};
    // The menu text over colour from SetUp, which a lit cell's text must take.
    const C lit(2, 2, 2, 255);
    struct Case {
        int cell;
        std::vector<int> lit; // the cell, then its ancestors nearest first
    } cases[] = {
        // Row 7's "marked": four bars.
        {cell(S::IconTextHighlightMarked),
         {cell(S::IconTextHighlightMarked), cell(S::IconTextHighlight), cell(S::IconText), cell(S::Icon)}},
        {cell(S::IconTextHighlight), {cell(S::IconTextHighlight), cell(S::IconText), cell(S::Icon)}},
        {cell(S::IconTextOver), {cell(S::IconTextOver), cell(S::IconText), cell(S::Icon)}},
        {cell(S::IconMarked), {cell(S::IconMarked), cell(S::Icon)}},
        {cell(S::Icon), {cell(S::Icon)}},
        {ColorRowReset, {ColorRowReset}},
    };
    // The cases run from four lit bars down to one in the same open menu, so each smaller case
    // also proves that the bars lit before it are hidden again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        ASSERT_TRUE(t.pointAtRow(Id::ChangeColor, c.cell));
        // Hovering is worked out when the menu is tracked, so moving the pointer must come first.
        t.track();
        EXPECT_EQ(t.menus()[Id::ChangeColor].getHoveredId(), c.cell);
        for (size_t i = 0; i < bars.size(); ++i) {
            EXPECT_EQ(bars[i]->isVisible(), i < c.lit.size()) << "bar " << i;
            if (i >= c.lit.size()) continue;
            // A bar covers the whole cell up to the middle of the gap, not just the text.
            EXPECT_EQ(bars[i]->getUVPosSize(), rectOf(c.lit[i])) << "bar " << i;
            EXPECT_EQ(t.menus()[Id::ChangeColor].findRowText(c.lit[i])->getColor(), lit) << c.lit[i];
        }
        // This cell hangs under "text" like some of the lit ones but is neither hovered nor an
        // ancestor in these cases, so it must stay unlit throughout.
        EXPECT_NE(t.menus()[Id::ChangeColor].findRowText(cell(S::IconTextMarked))->getColor(), lit)
            << "a sibling stays plain";
    }
}

TEST_F(ChangeColorMenuTest, ACellRunsItsColourInEachModeAndKeepsTheMenusOpen)
{
    struct Cell {
        ColorSlot setting;
        IconColorSlot iconSlot; // kNoIconSlot: the setting only
        // The key of the red channel, which is enough to tell 200 from 10.
        const wchar_t* key;
    } cells[] = {
        {ColorSlot::Background, kNoIconSlot, L"colorbackgroundr"},
        {ColorSlot::Disabled, kNoIconSlot, L"colordisabledr"},
        {ColorSlot::Menu, kNoIconSlot, L"colormenur"},
        {ColorSlot::MenuMarked, kNoIconSlot, L"colormenumarkedr"},
        {ColorSlot::MenuTextOver, kNoIconSlot, L"colormenutextoverr"},
        {ColorSlot::Icon, IconColorSlot::Icon, L"coloriconr"},
        {ColorSlot::IconOver, IconColorSlot::IconOver, L"coloriconoverr"},
        {ColorSlot::IconMarked, IconColorSlot::IconMarked, L"coloriconmarkedr"},
        {ColorSlot::IconHighlight, IconColorSlot::HIcon, L"colorhiconr"},
        {ColorSlot::IconHighlightMarked, IconColorSlot::HIconMarked, L"colorhiconmarkedr"},
        {ColorSlot::IconText, IconColorSlot::IconText, L"coloricontextr"},
        {ColorSlot::IconTextMarked, IconColorSlot::IconTextMarked, L"coloricontextmarkedr"},
        {ColorSlot::IconTextHighlight, IconColorSlot::HIconText, L"colorhicontextr"},
        {ColorSlot::IconTextHighlightOver, IconColorSlot::HIconTextOver, L"colorhicontextoverr"},
        {ColorSlot::GroupOver, kNoIconSlot, L"colorgroupoverr"},
        {ColorSlot::Selection, kNoIconSlot, L"colorselr"},
        {ColorSlot::SelectionMarked, kNoIconSlot, L"colorselmarkedr"},
    };
    // General mode runs first and leaves 10 under these keys, so the "200" expected in icon mode
    // needs a new write and cannot be a leftover.
    for (const bool iconMode : {false, true}) {
        SCOPED_TRACE(iconMode ? "icon mode" : "general mode");
        open(iconMode);
        for (const Cell& c : cells) {
            const int id = cell(c.setting);
            SCOPED_TRACE(id);
            if (iconMode && !kIconModeCells.count(id)) continue;
            const bool ofIcons = c.iconSlot != kNoIconSlot;
            const C before(200, 200, 200, 255);
            // Puts the setting back to the old default, since the round in the other mode may have
            // changed it.
            t.colors().get(c.setting) = before;
            if (ofIcons) {
                // One icon shows the old default and the other a colour of its own. A changed
                // default must reach the first and leave the second.
                plain->setColor(c.iconSlot, before);
                marked->setColor(c.iconSlot, kCustom);
            }
            dialogs = 0;
            ASSERT_TRUE(t.clickRow(Id::ChangeColor, id));
            EXPECT_EQ(dialogs, 1);
            // In icon mode an icon colour goes to the marked icons and the setting stays. In
            // general mode it is the other way round: the setting changes, and the icon with its
            // own colour does not.
            const bool markedOnly = iconMode && ofIcons;
            EXPECT_EQ(t.colors().get(c.setting), markedOnly ? before : kChosen) << "the setting";
            EXPECT_EQ(savedKey(c.key), markedOnly ? "200" : "10") << "config.ini written at once";
            if (ofIcons) {
                EXPECT_EQ(plain->getColor(c.iconSlot), markedOnly ? before : kChosen)
                    << "an unmarked icon showing the old default follows in general mode only";
                EXPECT_EQ(marked->getColor(c.iconSlot), markedOnly ? kChosen : kCustom)
                    << "in icon mode the marked take it";
            }
            EXPECT_TRUE(t.isOpen(Id::ChangeColor)) << "a chosen colour keeps it open";
            EXPECT_EQ(t.isOpen(Id::IconProps), iconMode);
        }
    }
}

TEST_F(ChangeColorMenuTest, AfterAChosenColourOnlyAClickOutsideClosesItWithItsParents)
{
    // Before a colour is chosen the pointer leaving closes it alone.
    open(true);
    // Far outside the menu, which open() places at the upper left. No colour has been chosen yet,
    // so tracking the pointer there is enough to close it, but not its parent.
    t.pointAt(0.9f, 0.9f);
    t.track();
    EXPECT_FALSE(t.isOpen(Id::ChangeColor));
    EXPECT_TRUE(t.isOpen(Id::IconProps));

    for (const bool iconMode : {true, false}) {
        SCOPED_TRACE(iconMode ? "icon mode" : "general mode");
        open(iconMode);
        // The dialog changes nothing, so the colours saved at the end are still the loaded 200.
        answer = false; // even a cancelled dialog counts as chosen
        ASSERT_TRUE(t.clickRow(Id::ChangeColor, cell(S::IconOver)));
        answer = true;
        t.pointAt(0.9f, 0.9f);
        t.track();
        // Gives a wrongly started close the time to finish before the menu is checked.
        t.settle();
        EXPECT_TRUE(t.isOpen(Id::ChangeColor)) << "moving out does not close it";
        // The colour click may already have written the file and set the flag. Both are cleared so
        // that what is found afterwards comes from the closing click.
        DeleteFileW(m_User.c_str());
        t.layout().state().m_bLayoutChanged = false;
        ASSERT_TRUE(t.click());
        EXPECT_FALSE(t.isOpen(Id::ChangeColor));
        // This tells something in icon mode only, as general mode never opened the icon menu.
        EXPECT_FALSE(t.isOpen(Id::IconProps)) << "the icon menu it came from closes too";
        EXPECT_EQ(savedKey(L"coloriconr"), "200") << "the colours saved";
        EXPECT_TRUE(t.layout().state().m_bLayoutChanged);
    }
}

TEST_F(ChangeColorMenuTest, ShowingWhileOpenKeepsTheModeAndEveryCloseWritesConfig)
{
    open(false);
    // Asks for the other mode while the menu is open. The request must not rebuild the grid, which
    // would drop from 10 lines to 5, nor switch what a click changes.
    t.popupMenus().showChangeColorMenu(true);
    t.settle();
    EXPECT_EQ(lines(), 10) << "still the settings' grid";
    EXPECT_FALSE(t.colorCommands().isIconMode());
    DeleteFileW(m_User.c_str());
    t.popupMenus().closeChangeColorMenu();
    EXPECT_EQ(savedKey(L"colormenur"), "200") << "written though nothing changed";
    // No time is driven between the two closes, so the menu is still closing at the second. With
    // the file deleted, a second save would bring it back.
    DeleteFileW(m_User.c_str());
    t.popupMenus().closeChangeColorMenu();
    EXPECT_EQ(savedKey(L"colormenur"), "no file") << "a closing menu is not closed again";
}

} // namespace
