// The colours part built alone, on icons of its own and recording calls in
// place of the desktop: a chosen colour changes only its slot (and the icons
// its variant names), a Cancel changes nothing, the command ids reach their
// slots, the reset reads the installed colours and saves them, and the
// built-in scheme is asked for first.
#include "desktop/core/colors/DesktopColors.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/interaction/YesNoQuestion.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using C = tz2::ColorRGBAUChar;

const C kChosen(10, 20, 30, 255);
const C kCustom(1, 2, 3, 255);
const C kSetting(200, 200, 200, 255);

// Only a maker of icons: the icons it makes belong to the test's lists,
// not to this desktop.
class IconMaker : public tz2test::HeadlessTarvek {
public:
    tz2::PtrOf<Icon> make(const std::wstring& name)
    {
        return tz2::makePtr<Icon>(iconHost(), L"C:/desktop/" + name, IconKind::File);
    }
};

class DesktopColorsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(maker.setUp());
        const std::string texts = "info\tresetcolorsquest\tThe built-in colours?\n";
        const std::wstring file = tz2test::makeTempFolder(L"colorslang") + L"/english.txt";
        ASSERT_TRUE(tz2::writeFile(file, texts.data(), texts.size()));
        ASSERT_TRUE(lang.Load(tz2::Filename(file.c_str())));
        for (const ColorSlotRow& row : colorSlotRows()) colors.scheme().get(row.slot) = kSetting;
        colors.setColorDialog([this](CHOOSECOLORW* choice) {
            log.push_back("dialog");
            record = *choice;
            if (!answer) return FALSE;
            choice->rgbResult = RGB(kChosen.r, kChosen.g, kChosen.b);
            return TRUE;
        });
    }
    Icon* add(const std::wstring& name)
    {
        items.m_Icons.push_back(maker.make(name));
        return items.m_Icons.back().get();
    }
    ColorCalls recordingCalls()
    {
        ColorCalls calls;
        calls.beforeDialog = [this] { log.push_back("before dialog"); };
        calls.dialogOwner = [] { return HWND(0x1234); };
        calls.menuIcon = [this] { return menuIcon; };
        calls.seedIcon = [this] { return seedIcon; };
        calls.recolorOverlays = [this] { log.push_back("recolour"); };
        calls.loadColors = [this](bool fromDefaults) {
            log.push_back(fromDefaults ? "load installed" : "load user");
            colors.scheme().m_ColorBackground = kCustom;
        };
        calls.saveColors = [this] { log.push_back("save"); };
        calls.askQuestion = [this](const std::wstring& text, int action) {
            question = text;
            log.push_back("question " + std::to_string(action));
        };
        return calls;
    }

    tz2test::ComScope com;
    IconMaker maker;
    IconLists items;
    tz2::Lang lang;
    DesktopColors colors{{items, lang}, recordingCalls()};
    Icon* menuIcon = nullptr;
    Icon* seedIcon = nullptr;
    std::vector<std::string> log;
    CHOOSECOLORW record = {};
    bool answer = true;
    std::wstring question;
};

// Every slot, both modes, OK and Cancel: only the slot's setting (or the
// marked icons' slot) moves; the dialog is seeded with what it changes.
TEST_F(DesktopColorsTest, AChosenColourChangesOnlyItsSlotAndCancelNothing)
{
    Icon* plain = add(L"plain.txt");
    Icon* custom = add(L"custom.txt");
    items.m_MarkedIcons = {custom};
    menuIcon = custom;
    for (const bool iconMode : {false, true})
        for (const bool ok : {true, false})
            for (const ColorSlotRow& row : colorSlotRows()) {
                SCOPED_TRACE(std::to_string(int(row.slot)) + (iconMode ? " icon mode" : " general") +
                             (ok ? " OK" : " Cancel"));
                const ColorVariant variant = row.variantIn(iconMode);
                if (row.hasIconSlot()) {
                    plain->setColor(row.iconSlot, kSetting);
                    custom->setColor(row.iconSlot, kCustom);
                }
                const ColorScheme before = colors.scheme();
                colors.setIconMode(iconMode);
                answer = ok;
                log.clear();

                colors.chooseColor(row.slot);
                ASSERT_EQ(log, (std::vector<std::string>{"before dialog", "dialog"}));
                EXPECT_EQ(record.hwndOwner, HWND(0x1234));
                const C seed = variant == ColorVariant::Marked ? kCustom : kSetting;
                EXPECT_EQ(record.rgbResult, RGB(seed.r, seed.g, seed.b));

                const bool settingMoves = ok && variant != ColorVariant::Marked;
                for (const ColorSlotRow& other : colorSlotRows()) {
                    const C expected = other.slot == row.slot && settingMoves ? kChosen : before.get(other.slot);
                    EXPECT_EQ(colors.scheme().get(other.slot), expected) << int(other.slot);
                }
                if (row.hasIconSlot()) {
                    const bool follows = ok && variant == ColorVariant::Follow;
                    EXPECT_EQ(plain->getColor(row.iconSlot), follows ? kChosen : kSetting) << "showed the default";
                    const bool marked = ok && variant == ColorVariant::Marked;
                    EXPECT_EQ(custom->getColor(row.iconSlot), marked ? kChosen : kCustom) << "a colour of its own";
                }
                colors.scheme() = before;
            }
}

// The pickers of the marked icons: seeded from the menu icon or the screen
// menu's seed icon, nothing without one, the marked icons alone take it.
TEST_F(DesktopColorsTest, MarkedPickersFollowTheirSeedIcon)
{
    Icon* marked = add(L"m.txt");
    Icon* other = add(L"o.txt");
    Icon* seed = add(L"s.txt");
    items.m_MarkedIcons = {marked};
    const struct {
        const char* name;
        void (DesktopColors::*pick)();
        IconColorSlot slot;
        Icon** source;
    } cases[] = {
        {"menu icon's colour", &DesktopColors::chooseMarkedIconColor, IconColorSlot::Icon, &menuIcon},
        {"menu icon's highlight", &DesktopColors::chooseMarkedIconHighlightOverColor, IconColorSlot::HIconOver,
         &menuIcon},
        {"seed's colour", &DesktopColors::pickMarkedIconsColor, IconColorSlot::Icon, &seedIcon},
        {"seed's over colour", &DesktopColors::pickMarkedIconsOverColor, IconColorSlot::IconOver, &seedIcon},
        {"seed's marked colour", &DesktopColors::pickMarkedIconsMarkedColor, IconColorSlot::IconMarked, &seedIcon},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (Icon* each : {marked, other, seed}) each->setColor(c.slot, kCustom);
        seed->setColor(c.slot, C(40, 50, 60, 255));
        menuIcon = seedIcon = nullptr;
        log.clear();
        (colors.*c.pick)();
        EXPECT_TRUE(log.empty()) << "no icon to seed from: no dialog";

        *c.source = seed;
        answer = false;
        (colors.*c.pick)();
        EXPECT_EQ(record.rgbResult, RGB(40, 50, 60));
        EXPECT_EQ(marked->getColor(c.slot), kCustom) << "Cancel";
        answer = true;
        (colors.*c.pick)();
        EXPECT_EQ(marked->getColor(c.slot), kChosen);
        EXPECT_EQ(other->getColor(c.slot), kCustom) << "not marked";
        EXPECT_EQ(seed->getColor(c.slot), C(40, 50, 60, 255)) << "not marked";
    }
}

// The command ids: a cell's or a second id runs its slot's dialog, then the
// overlays recolour; the reset reads the installed colours and saves; the
// built-in scheme asks first; ids of no command open no dialog.
TEST_F(DesktopColorsTest, CommandIdsResetAndTheSchemeQuestion)
{
    const struct {
        const char* name;
        int id;
        std::vector<std::string> log;
        ColorSlot changed;
    } cases[] = {
        {"a cell",
         changeColorCell(ColorSlot::Background),
         {"before dialog", "dialog", "recolour"},
         ColorSlot::Background},
        {"a second id", 48, {"before dialog", "dialog", "recolour"}, ColorSlot::MenuOver},
        {"the top bar", 7, {"before dialog", "dialog", "recolour"}, ColorSlot::TopBar},
        {"no command", 105, {"recolour"}, ColorSlot::Count},
        {"the reset", ColorRowReset, {"load installed", "save", "recolour"}, ColorSlot::Background},
        {"the scheme", ColorRowSchemeQuestion, {"question " + std::to_string(YesNoDefaultColors)}, ColorSlot::Count},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ColorScheme before = colors.scheme();
        log.clear();
        question.clear();
        colors.runColorCommand(c.id);
        EXPECT_EQ(log, c.log);
        for (const ColorSlotRow& row : colorSlotRows())
            if (row.slot != c.changed) {
                EXPECT_EQ(colors.scheme().get(row.slot), before.get(row.slot)) << int(row.slot);
            }
        if (c.changed != ColorSlot::Count) {
            EXPECT_NE(colors.scheme().get(c.changed), kSetting);
        }
        colors.scheme() = before;
    }
    colors.runColorCommand(ColorRowSchemeQuestion);
    EXPECT_EQ(question, L"The built-in colours?");
    EXPECT_EQ(colors.scheme().m_ColorMenu, kSetting) << "the question alone changes nothing";

    // In icon mode the reset gives every icon the defaults and leaves the
    // settings and config.ini alone.
    Icon* icon = add(L"i.txt");
    icon->setColor(IconColorSlot::Icon, kCustom);
    colors.setIconMode(true);
    log.clear();
    colors.runColorCommand(ColorRowReset);
    EXPECT_EQ(log, (std::vector<std::string>{"recolour"}));
    EXPECT_NE(icon->getColor(IconColorSlot::Icon), kCustom);
}

} // namespace
