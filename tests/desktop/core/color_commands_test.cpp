// The colour commands with a stand-in for the colour dialog, on a headless
// desktop: what the dialog is given, and which setting and icons a chosen
// colour, a Cancel or a reset changes in each mode.
#include "desktop/items/Icon.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <commdlg.h>

#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using C = tz2::ColorRGBAUChar;

class ColorTarvek : public HeadlessTarvek {
public:
    Icon* icon(const std::wstring& name)
    {
        Icon* made = makeIcon(L"C:/desktop/" + name, IconKind::File);
        return made;
    }
    void mark(Icon* icon)
    {
        icon->setMarked(true);
        m_Items.m_MarkedIcons.push_back(icon);
    }
    void setMenuIcon(Icon* icon) { m_pMenuIcon = icon; }
    void setIconMode(bool on) { m_bColorMenuIconMode = on; }
    void setDialog(std::function<BOOL(CHOOSECOLORW*)> dialog) { m_ColorDialog = std::move(dialog); }
    bool systemCursorVisible() const { return m_bSystemCursorVisible; }
};

class ColorCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.setUp());
        t.setSystemCursorVisible(false);
        t.setDialog([this](CHOOSECOLORW* choice) {
            ++calls;
            record = *choice;
            cursorShownAtCall = t.systemCursorVisible();
            if (!answer) return FALSE;
            choice->rgbResult = RGB(10, 20, 30);
            return TRUE;
        });
    }
    tz2test::ComScope com;
    ColorTarvek t;
    int calls = 0;
    CHOOSECOLORW record = {};
    bool cursorShownAtCall = false;
    bool answer = true;
};

const C kChosen(10, 20, 30, 255);
const C kCustom(1, 2, 3, 255);

TEST_F(ColorCommandsTest, TheDialogRecordAndEachVariantAcrossModes)
{
    struct Case {
        const char* name;
        ColorSlot slot;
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
        const C setting = t.colors().get(c.slot);
        custom->setColor(c.iconSlot, kCustom);
        plain->setColor(c.iconSlot, setting);
        t.unmarkAll();
        t.mark(custom);
        t.setMenuIcon(custom);
        t.setIconMode(c.iconMode);
        t.setSystemCursorVisible(false);
        answer = c.ok;
        calls = 0;

        t.chooseColor(c.slot);
        ASSERT_EQ(calls, 1);
        EXPECT_EQ(record.lStructSize, sizeof(CHOOSECOLORW)) << "the size of this build's record";
        EXPECT_EQ(record.hwndOwner, t.getHwnd());
        EXPECT_EQ(record.Flags, DWORD(CC_RGBINIT | CC_FULLOPEN));
        EXPECT_NE(record.lpCustColors, nullptr);
        // In icon mode an icon slot is seeded from the menu icon.
        const C seed = c.iconMode && c.slot != ColorSlot::Menu ? kCustom : setting;
        EXPECT_EQ(record.rgbResult, RGB(seed.r, seed.g, seed.b));
        EXPECT_TRUE(cursorShownAtCall) << "the system cursor before the modal dialog";

        EXPECT_EQ(t.colors().get(c.slot), c.settingChanges ? kChosen : setting);
        if (c.slot != ColorSlot::Background && c.slot != ColorSlot::Menu) {
            EXPECT_EQ(plain->getColor(c.iconSlot), c.defaultIconChanges ? kChosen : setting);
            EXPECT_EQ(custom->getColor(c.iconSlot), c.markedChanges ? kChosen : kCustom);
        }
        t.colors().get(c.slot) = setting;
    }
}

TEST_F(ColorCommandsTest, MarkedPickersNeedAMenuIconAndResetInIconModeKeepsTheUnmarked)
{
    Icon* marked = t.icon(L"m.txt");
    Icon* other = t.icon(L"o.txt");
    t.mark(marked);
    t.setMenuIcon(nullptr);
    t.setIconMode(true);
    t.chooseMarkedIconColor();
    t.chooseColor(ColorSlot::IconText);
    EXPECT_EQ(calls, 0) << "no menu icon: no dialog, nothing changed";

    marked->setColor(IconColorSlot::Icon, kCustom);
    other->setColor(IconColorSlot::Icon, kCustom);
    t.resetColors();
    EXPECT_EQ(marked->getColor(IconColorSlot::Icon), t.colors().m_ColorIcon) << "the marked take the defaults";
    EXPECT_EQ(other->getColor(IconColorSlot::Icon), kCustom) << "the unmarked keep their own";
}

} // namespace
