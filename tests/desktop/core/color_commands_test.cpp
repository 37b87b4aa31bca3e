// The colour commands with a stand-in for the colour dialog, on a headless
// desktop: what the dialog is given, which setting and icons a chosen
// colour, a Cancel or a reset changes in each mode, the command ids, the
// built-in scheme, and the overlays shown meanwhile taking the new colours.
#include "app/DialogCentring.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <commdlg.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using C = tz2::ColorRGBAUChar;

// Adds the setup steps the tests below share to the headless desktop: making, marking and pointing
// at icons, switching icon mode and swapping the dialog. The tests still call the colour commands
// themselves directly.
class ColorTarvek : public HeadlessTarvek {
public:
    // Callers do not delete the returned icon. Calling it again with the same name makes another
    // icon, which the loops below rely on to get fresh icons in a pass.
    Icon* icon(const std::wstring& name)
    {
        Icon* made = makeIcon(L"C:/desktop/" + name, IconKind::File);
        return made;
    }
    // Marking has two halves, the icon's own flag and its entry in the marked list, and both are
    // set here so they agree. There is no duplicate check, so marking one icon twice would list it
    // twice.
    void mark(Icon* icon)
    {
        icon->setMarked(true);
        items().m_MarkedIcons.push_back(icon);
    }
    // Null is a valid argument and stands for a desktop with no menu icon.
    void setMenuIcon(Icon* icon) { menuIcon() = icon; }
    void setIconMode(bool on) { colorCommands().setIconMode(on); }
    void setDialog(ColorDialog dialog) { colorCommands().setColorDialog(std::move(dialog)); }
};

// Holds the desktop and the fake dialog's memory. A test sets answer to pick OK or Cancel, runs a
// command, then reads calls, record and cursorShownAtCall to see how the dialog was opened.
class ColorCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, so no test runs on a
        // desktop that did not start.
        ASSERT_TRUE(t.setUp());
        // The cursor starts hidden so that finding it visible inside the dialog call proves the
        // command showed it first.
        t.frameLoop().setSystemCursorVisible(false);
        t.setDialog([this](CHOOSECOLORW* choice) {
            ++calls;
            // Copied before rgbResult is overwritten, so record.rgbResult keeps the colour the
            // command seeded the dialog with and not the chosen one. Pointers inside the copy are
            // compared after the call but not followed.
            record = *choice;
            cursorShownAtCall = t.systemCursorVisible();
            // A Cancel returns without touching rgbResult, so the seed is still in the caller's
            // record.
            if (!answer) return FALSE;
            choice->rgbResult = RGB(10, 20, 30);
            return TRUE;
        });
    }
    // Declared before the desktop, so it is constructed first and destroyed last, and the desktop
    // lives wholly inside it.
    tz2test::ComScope com;
    ColorTarvek t;
    int calls = 0;
    CHOOSECOLORW record = {};
    bool cursorShownAtCall = false;
    bool answer = true;
};

const C kChosen(10, 20, 30, 255);
// Marks an icon as having a colour of its own. It has to differ from kChosen and from the setting
// under test, or a changed icon could not be told from an untouched one.
const C kCustom(1, 2, 3, 255);

TEST_F(ColorCommandsTest, TheDialogRecordAndEachVariantAcrossModes)
{
    // One command run with its expected outcome. In general mode the setting moves, and for icon
    // slots the icons showing the old default move with it; in icon mode an icon slot moves on the
    // marked icons instead, while the menu slot still moves its setting.
    struct Case {
        const char* name;
        ColorSlot slot;
        // For the Background and Menu rows this is only a filler, since those slots have no icon
        // counterpart; the icon checks are skipped for them.
        IconColorSlot iconSlot;
        bool iconMode;
        bool ok;
        bool settingChanges;
        bool defaultIconChanges; // the unmarked icon showing the default
        bool markedChanges;      // the marked icon with a colour of its own
    } cases[] = {
        {"follow: the icons showing the old default", ColorSlot::Icon, IconColorSlot::Icon, false, true, true, true,
         false},
        {"follow, a text slot", ColorSlot::IconTextOver, IconColorSlot::IconTextOver, false, true, true, true, false},
        {"follow, a highlight slot", ColorSlot::IconHighlightMarked, IconColorSlot::HIconMarked, false, true, true,
         true, false},
        {"store", ColorSlot::Background, IconColorSlot::Icon, false, true, true, false, false},
        {"store in icon mode too", ColorSlot::Menu, IconColorSlot::Icon, true, true, true, false, false},
        {"marked, seeded from the menu icon", ColorSlot::IconText, IconColorSlot::IconText, true, true, false, false,
         true},
        {"marked picture slot", ColorSlot::IconOver, IconColorSlot::IconOver, true, true, false, false, true},
        {"Cancel changes nothing", ColorSlot::Icon, IconColorSlot::Icon, false, false, false, false, false},
        {"Cancel in icon mode", ColorSlot::IconText, IconColorSlot::IconText, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Icon* plain = t.icon(L"plain.txt");
        Icon* custom = t.icon(L"custom.txt");
        // A copy, not a reference, because it has to survive the command: it is the expected value
        // after a Cancel, the expected seed in general mode, and what the slot is put back to at
        // the end of the pass.
        const C setting = t.colors().get(c.slot);
        custom->setColor(c.iconSlot, kCustom);
        // Giving the plain icon exactly the current setting makes it an icon that shows the
        // default, which the follow rows expect to change along with the setting.
        plain->setColor(c.iconSlot, setting);
        // Without this the custom icon of the previous pass would still be marked and would take
        // the colour as well.
        t.selection().unmarkAll();
        t.mark(custom);
        t.setMenuIcon(custom);
        t.setIconMode(c.iconMode);
        // The previous pass's command left the cursor visible, so it is hidden again or the cursor
        // check would pass without the command doing anything.
        t.frameLoop().setSystemCursorVisible(false);
        answer = c.ok;
        calls = 0;

        t.colorCommands().chooseColor(c.slot);
        // Fatal on purpose: with no dialog call, record would still hold the previous pass's
        // values and the checks below would compare stale data.
        ASSERT_EQ(calls, 1);
        EXPECT_EQ(record.lStructSize, sizeof(CHOOSECOLORW)) << "the size of this build's record";
        EXPECT_EQ(record.hwndOwner, t.getHwnd());
        EXPECT_EQ(record.Flags, DWORD(CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK));
        EXPECT_EQ(record.lpfnHook, &tz2::centringDialogHook) << "centred on the work area";
        EXPECT_NE(record.lpCustColors, nullptr);
        // In icon mode an icon slot is seeded from the menu icon.
        const C seed = c.iconMode && c.slot != ColorSlot::Menu ? kCustom : setting;
        // For example, the IconText row in icon mode expects RGB(1, 2, 3) from the menu icon,
        // while the Menu row, also in icon mode, expects the menu setting.
        EXPECT_EQ(record.rgbResult, RGB(seed.r, seed.g, seed.b));
        EXPECT_TRUE(cursorShownAtCall) << "the system cursor before the modal dialog";

        EXPECT_EQ(t.colors().get(c.slot), c.settingChanges ? kChosen : setting);
        if (c.slot != ColorSlot::Background && c.slot != ColorSlot::Menu) {
            EXPECT_EQ(plain->getColor(c.iconSlot), c.defaultIconChanges ? kChosen : setting);
            EXPECT_EQ(custom->getColor(c.iconSlot), c.markedChanges ? kChosen : kCustom);
        }
        // The Icon slot is used again by a later Cancel row. Left at 10, 20, 30 it would look the
        // same whether or not that Cancel had wrongly applied the colour.
        t.colors().get(c.slot) = setting;
    }
}

TEST_F(ColorCommandsTest, MarkedPickersNeedAMenuIconAndResetInIconModeResetsEveryIcon)
{
    Icon* marked = t.icon(L"m.txt");
    Icon* other = t.icon(L"o.txt");
    // One icon is marked, so the missing menu icon is the reason no dialog opens, not an empty
    // list of marked icons.
    t.mark(marked);
    t.setMenuIcon(nullptr);
    t.setIconMode(true);
    t.colorCommands().chooseMarkedIconColor();
    t.colorCommands().chooseColor(ColorSlot::IconText);
    EXPECT_EQ(calls, 0) << "no menu icon: no dialog, nothing changed";

    const ColorScheme before = t.colors();
    // Both icons get their own colour in two different slots, so the reset has to reach past the
    // marked list and past a single slot.
    for (Icon* each : {marked, other}) {
        each->setColor(IconColorSlot::Icon, kCustom);
        each->setColor(IconColorSlot::HIconText, kCustom);
    }
    t.colorCommands().resetColors();
    for (Icon* each : {marked, other}) {
        SCOPED_TRACE(each == marked ? "marked" : "not marked");
        EXPECT_EQ(each->getColor(IconColorSlot::Icon), t.colors().m_ColorIcon);
        EXPECT_EQ(each->getColor(IconColorSlot::HIconText), t.colors().m_ColorHIconText);
    }
    for (const ColorSlotRow& row : colorSlotRows())
        EXPECT_EQ(t.colors().get(row.slot), before.get(row.slot)) << "no setting moves";
}

// The screen menu's pickers start from its seed icon, not the menu icon,
// and give the marked icons the colour in their own slot; the reset of the
// marked colours takes the three picture colours back to the defaults.
TEST_F(ColorCommandsTest, SeededPickersAndTheResetOfTheMarkedColours)
{
    // Three icons with separate roles: one marked, one serving as menu icon, and one as seed. A
    // picker that read or recoloured the wrong one shows up in the checks.
    Icon* marked = t.icon(L"m.txt");
    Icon* other = t.icon(L"o.txt");
    Icon* seed = t.icon(L"s.txt");
    const C seedColor(40, 50, 60, 255);
    t.mark(marked);
    t.setMenuIcon(other);
    struct Case {
        const char* name;
        // A pointer to member lets one loop body run the three pickers, which differ only in the
        // slot they change.
        void (DesktopColors::*pick)();
        IconColorSlot slot;
    } cases[] = {
        {"icon colour", &DesktopColors::pickMarkedIconsColor, IconColorSlot::Icon},
        {"over colour", &DesktopColors::pickMarkedIconsOverColor, IconColorSlot::IconOver},
        {"marked colour", &DesktopColors::pickMarkedIconsMarkedColor, IconColorSlot::IconMarked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the colour the previous case picked. The slot comparison at the end of the pass
        // needs the marked and the unmarked icon to start out equal in all slots.
        for (Icon* each : {marked, other, seed}) each->useDefaultColors();
        seed->setColor(c.slot, seedColor);
        const C unchanged = marked->getColor(c.slot);

        t.seedIcon() = nullptr;
        calls = 0;
        (t.colorCommands().*c.pick)();
        EXPECT_EQ(calls, 0) << "nothing without a seed icon";

        t.seedIcon() = seed;
        // Cancel runs before OK, so the marked icon still has its default colour when the Cancel
        // check compares it.
        answer = false;
        t.frameLoop().setSystemCursorVisible(false);
        (t.colorCommands().*c.pick)();
        ASSERT_EQ(calls, 1);
        EXPECT_EQ(record.rgbResult, RGB(seedColor.r, seedColor.g, seedColor.b)) << "seeded from the seed icon";
        EXPECT_EQ(record.Flags, DWORD(CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK));
        EXPECT_EQ(record.lpfnHook, &tz2::centringDialogHook) << "centred on the work area";
        EXPECT_EQ(record.hwndOwner, t.getHwnd());
        EXPECT_TRUE(cursorShownAtCall);
        EXPECT_EQ(marked->getColor(c.slot), unchanged) << "Cancel changes nothing";

        answer = true;
        (t.colorCommands().*c.pick)();
        EXPECT_EQ(marked->getColor(c.slot), kChosen);
        EXPECT_EQ(other->getColor(c.slot), unchanged) << "only the marked icons";
        EXPECT_EQ(seed->getColor(c.slot), seedColor);
        // The unmarked icon still has its defaults and serves as the reference: a picker that
        // spilled into a neighbouring slot would make the two differ.
        for (int slot = 0; slot < kIconColorCount; ++slot)
            if (IconColorSlot(slot) != c.slot) {
                EXPECT_EQ(marked->getColor(IconColorSlot(slot)), other->getColor(IconColorSlot(slot))) << slot;
            }
    }

    const IconColorSlot picture[] = {IconColorSlot::Icon, IconColorSlot::IconOver, IconColorSlot::IconMarked};
    // Filling all slots of both icons with 1, 2, 3 makes a reset slot stand out from one that was
    // left alone.
    for (Icon* each : {marked, other})
        for (int slot = 0; slot < kIconColorCount; ++slot) each->setColor(IconColorSlot(slot), kCustom);
    t.colorCommands().resetMarkedColors();
    EXPECT_EQ(marked->getColor(IconColorSlot::Icon), t.colors().m_ColorIcon);
    EXPECT_EQ(marked->getColor(IconColorSlot::IconOver), t.colors().m_ColorIconOver);
    EXPECT_EQ(marked->getColor(IconColorSlot::IconMarked), t.colors().m_ColorIconMarked);
    for (int slot = 0; slot < kIconColorCount; ++slot) {
        const IconColorSlot each = IconColorSlot(slot);
        // Slots outside the three picture colours, such as IconText, must still hold 1, 2, 3 on
        // the marked icon.
        if (std::find(std::begin(picture), std::end(picture), each) == std::end(picture)) {
            EXPECT_EQ(marked->getColor(each), kCustom) << "the other colours stay: " << slot;
        }
        EXPECT_EQ(other->getColor(each), kCustom) << "not marked: " << slot;
    }
}

// The ids without a cell of their own run their commands too: the second
// ids of the menu colours, the top bar's colour, the extra colours.
TEST_F(ColorCommandsTest, EveryCommandIdRunsItsSlotsCommand)
{
    struct Case {
        int id;
        ColorSlot slot;
        IconColorSlot iconSlot; // Count: no icon slot
    } cases[] = {
        {19, ColorSlot::Menu, IconColorSlot::Count},
        {47, ColorSlot::Menu, IconColorSlot::Count},
        {48, ColorSlot::MenuOver, IconColorSlot::Count},
        {49, ColorSlot::MenuMarked, IconColorSlot::Count},
        {50, ColorSlot::MenuText, IconColorSlot::Count},
        {51, ColorSlot::MenuTextOver, IconColorSlot::Count},
        {52, ColorSlot::MenuTextMarked, IconColorSlot::Count},
        {7, ColorSlot::TopBar, IconColorSlot::Count},
        {100, ColorSlot::IconExtra, IconColorSlot::Extra},
        {101, ColorSlot::IconExtraOver, IconColorSlot::ExtraOver},
        {102, ColorSlot::IconExtraMarked, IconColorSlot::ExtraMarked},
        {1, ColorSlot::Icon, IconColorSlot::Icon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ColorScheme before = t.colors();
        Icon* plain = t.icon(L"plain.txt");
        Icon* custom = t.icon(L"custom.txt");
        // This icon must keep its colour, while the plain one, given no colour of its own, follows
        // the setting.
        if (c.iconSlot != IconColorSlot::Count) custom->setColor(c.iconSlot, kCustom);
        calls = 0;
        t.colorCommands().runColorCommand(c.id);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(t.colors().get(c.slot), kChosen);
        for (const ColorSlotRow& row : colorSlotRows())
            if (row.slot != c.slot) {
                EXPECT_EQ(t.colors().get(row.slot), before.get(row.slot)) << int(row.slot);
            }
        if (c.iconSlot != IconColorSlot::Count) {
            EXPECT_EQ(plain->getColor(c.iconSlot), kChosen) << "follows: the icon showed the old default";
            EXPECT_EQ(custom->getColor(c.iconSlot), kCustom);
        }
        // Puts the whole scheme back. Ids 19 and 47 both change the Menu slot, so without this the
        // second would find 10, 20, 30 already there and pass without working.
        t.colors() = before;
    }
    // Ids of empty cells and of no cell run nothing.
    calls = 0;
    for (int id : {5, 8, 9, 14, 27, 33, 41, 46, 103, 105, 120, -1}) t.colorCommands().runColorCommand(id);
    EXPECT_EQ(calls, 0);
}

TEST_F(ColorCommandsTest, TheBuiltInSchemeSetsItsSettingsAndGivesTheIconsTheDefaults)
{
    // Every setting away from what the scheme gives.
    for (const ColorSlotRow& row : colorSlotRows()) t.colors().get(row.slot) = C(7, 8, 9, 255);
    const ColorScheme before = t.colors();
    Icon* marked = t.icon(L"m.txt");
    Icon* other = t.icon(L"o.txt");
    t.mark(marked);
    // Both icons start at 1, 2, 3, which is neither the 7, 8, 9 of the settings nor the black text
    // of the scheme, so each stage leaves a distinct colour.
    for (Icon* each : {marked, other}) each->setColor(IconColorSlot::IconText, kCustom);

    // Icon mode: only the marked icons take the defaults; no setting moves.
    t.setIconMode(true);
    // The marked icon goes from 1, 2, 3 to the present default 7, 8, 9, not to the scheme's black,
    // because the settings themselves stay put in this mode.
    t.colorCommands().applyDefaultColorScheme();
    EXPECT_EQ(marked->getColor(IconColorSlot::IconText), before.m_ColorIconText);
    EXPECT_EQ(other->getColor(IconColorSlot::IconText), kCustom);
    EXPECT_EQ(t.colors().m_ColorMenu, before.m_ColorMenu);

    // General mode: the scheme, then every icon takes the new defaults.
    t.setIconMode(false);
    t.colorCommands().applyDefaultColorScheme();
    const struct {
        ColorSlot slot;
        C expected;
    } scheme[] = {
        {ColorSlot::Icon, C(255, 255, 255, 255)},
        {ColorSlot::IconOver, C(180, 180, 180, 255)},
        {ColorSlot::IconMarked, C(120, 120, 120, 255)},
        {ColorSlot::IconText, C(0, 0, 0, 255)},
        {ColorSlot::IconTextOver, C(0, 0, 0, 255)},
        {ColorSlot::IconTextMarked, C(0, 0, 0, 255)},
        {ColorSlot::IconHighlight, C(0, 0, 0, 255)},
        {ColorSlot::IconHighlightOver, C(0, 0, 0, 255)},
        {ColorSlot::IconHighlightMarked, C(0, 0, 0, 255)},
        {ColorSlot::IconTextHighlight, C(0, 0, 0, 255)},
        {ColorSlot::IconTextHighlightOver, C(0, 0, 0, 255)},
        {ColorSlot::IconTextHighlightMarked, C(0, 0, 0, 255)},
        {ColorSlot::Background, C(255, 255, 255, 255)},
        {ColorSlot::TopBar, C(150, 150, 150, 255)},
        {ColorSlot::Menu, C(255, 255, 255, 255)},
        {ColorSlot::MenuOver, C(140, 140, 140, 255)},
        {ColorSlot::MenuMarked, C(140, 140, 140, 255)},
        {ColorSlot::MenuText, C(0, 0, 0, 255)},
        {ColorSlot::MenuTextOver, C(0, 0, 0, 255)},
        {ColorSlot::MenuTextMarked, C(0, 0, 0, 255)},
        // Kept.
        {ColorSlot::Disabled, C(7, 8, 9, 255)},
        {ColorSlot::Group, C(7, 8, 9, 255)},
        {ColorSlot::GroupOver, C(7, 8, 9, 255)},
        {ColorSlot::GroupMarked, C(7, 8, 9, 255)},
        {ColorSlot::Selection, C(7, 8, 9, 255)},
        {ColorSlot::SelectionMarked, C(7, 8, 9, 255)},
        {ColorSlot::IconExtra, C(7, 8, 9, 255)},
        {ColorSlot::IconExtraOver, C(7, 8, 9, 255)},
        {ColorSlot::IconExtraMarked, C(7, 8, 9, 255)},
    };
    // The table must grow with the slots: a newly added slot fails here until its expected colour
    // is given a row.
    ASSERT_EQ(std::size(scheme), size_t(kColorSlotCount)) << "every slot named once";
    for (const auto& each : scheme) EXPECT_EQ(t.colors().get(each.slot), each.expected) << int(each.slot);
    // The unmarked icon is checked too: its text goes from 1, 2, 3 to black here, though icon mode
    // had passed it over.
    for (Icon* each : {marked, other}) {
        EXPECT_EQ(each->getColor(IconColorSlot::IconText), C(0, 0, 0, 255));
        EXPECT_EQ(each->getColor(IconColorSlot::Icon), C(255, 255, 255, 255));
    }
    EXPECT_EQ(calls, 0) << "no dialog";
}

// The overlays shown while a colour changes: the info panel (under the
// change-colour menu, showing the row's help), the hover help, a held
// centred message and the corner label. Each takes the new setting in the
// same call, not at its next showing.
TEST_F(ColorCommandsTest, AChangedColourReachesEveryShownOverlayAtOnce)
{
    SceneElements& scene = t.scene();
    // The eight scene elements are made by hand before attach, so the overlays are given a scene
    // with all of them in place.
    scene.m_pHelpText = tz2::makePtr<tz2::Text>();
    scene.m_pHelpBack = tz2::makePtr<tz2::Sprite>();
    scene.m_pCursorText = tz2::makePtr<tz2::Text>();
    scene.m_pCursorBack = tz2::makePtr<tz2::Sprite>();
    scene.m_pCenterText = tz2::makePtr<tz2::Text>();
    scene.m_pCenterBack = tz2::makePtr<tz2::Sprite>();
    scene.m_pInfoTr = tz2::makePtr<tz2::Text>();
    scene.m_pInfoTrBack = tz2::makePtr<tz2::Sprite>();
    t.overlays().attach(scene);
    // Static, so the lambda can read it without a capture and it outlives the test body. Time
    // moves only where the test adds to it: it stays at 1200 through all the cases, so the message
    // cannot run out between them.
    static int64_t now = 1000;
    t.overlays().centredMessage().setTickSource([] { return now; }, 1000.0);

    // The installed colours the reset brings back.
    const std::wstring installed = tz2test::programFolders().installed + L"config.ini";
    const std::string defaults = "[graphics]\r\ncolorbackgroundr=1\r\ncolorbackgroundg=2\r\ncolorbackgroundb=3\r\n"
                                 "colormenur=4\r\ncolormenug=5\r\ncolormenub=6\r\n";
    ASSERT_TRUE(tz2::writeFile(installed, defaults.data(), defaults.size()));

    t.overlays().showFileInfoPanel(L"Give every colour its default again");
    t.overlays().setHelpText(L"hover");
    t.overlays().showCentredMessage(L"message", 60000.0f);
    now += 200;
    t.overlays().updateCentredMessage(); // faded in: it holds and draws no frame
    t.cornerLabel().show(L"Top Space");

    const struct {
        const char* name;
        int id;
    } cases[] = {{"the background chosen", 6},
                 {"the label colour chosen", 15},
                 {"the menu colour chosen", 19},
                 {"the menu text chosen", 23},
                 {"every colour reset", 4}};
    // The overlays were shown once, before this loop, and are not shown again, so the colours
    // found below can only have come from the command.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written straight into the settings, past the commands. The command must therefore
        // refresh overlays whose colour it did not choose: after the background is chosen, the
        // hover help's back is still expected to turn 1, 2, 3 with alpha 200.
        t.colors().m_ColorBackground = kCustom;
        t.colors().m_ColorMenu = kCustom;
        t.colorCommands().runColorCommand(c.id);
        // Bound after the command, so a reset's newly loaded colours are what the overlays are
        // compared with. The name hides the tick counter inside the loop.
        const ColorScheme& now = t.colors();
        // An overlay takes red, green and blue from the setting but has a fixed alpha of its own:
        // a background of 10, 20, 30, 255 is expected on the info panel as 10, 20, 30, 170.
        const auto rgbA = [](const C& color, int alpha) { return C(color.r, color.g, color.b, uint8_t(alpha)); };
        EXPECT_EQ(scene.m_pHelpBack->getColor(), rgbA(now.m_ColorBackground, 170)) << "the info panel's back";
        EXPECT_EQ(scene.m_pHelpText->getColor(), rgbA(now.m_ColorIconText, 255)) << "the info panel's text";
        EXPECT_EQ(scene.m_pCursorBack->getColor(), rgbA(now.m_ColorMenu, 200)) << "the hover help's back";
        EXPECT_EQ(scene.m_pCursorText->getColor(), rgbA(now.m_ColorMenuText, 255)) << "the hover help's text";
        EXPECT_EQ(scene.m_pCenterBack->getColor(), rgbA(now.m_ColorMenu, 239)) << "the message's back";
        EXPECT_EQ(scene.m_pCenterText->getColor(), rgbA(now.m_ColorMenuText, 255)) << "the message's text";
        EXPECT_EQ(scene.m_pInfoTrBack->getColor(), rgbA(now.m_ColorMenu, 239)) << "the corner label's back";
        EXPECT_EQ(scene.m_pInfoTr->getColor(), rgbA(now.m_ColorMenuText, 255)) << "the corner label's text";
    }
    EXPECT_EQ(t.colors().m_ColorBackground, C(1, 2, 3, 255)) << "the reset read the installed colours";
    // Removed so that later tests do not find these colours in the installed folder.
    tz2::deleteFile(installed);
}

} // namespace
