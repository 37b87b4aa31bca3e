// Menus' rows built alone: the menus part on a recording renderer with the
// real tables of the sorting, language and change-colour menus, on a sort
// key set, a recording choice and the colours part with a recording colour
// dialog. A click through the frame runs the row's command on those parts
// only, and the menu stays open as its table says.
#include "desktop/core/menus/rows/MenuRows.h"

#include "desktop/base/ColorScheme.h"
#include "desktop/base/LabelFont.h"
#include "desktop/base/SceneElements.h"
#include "desktop/core/colors/DesktopColors.h"
#include "desktop/core/menus/DesktopMenus.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/interaction/SortingRows.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/SortOptions.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/object/Node.h"
#include "scene/texture/TextureManager.h"
#include "support/RecordingRenderer.h"
#include "support/RecordingSceneHost.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Id = PopupMenuId;

class MenuRowsAloneTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_Renderer.addRef(); // held here, never by a Ptr
        m_Renderer.init();
        m_Textures.addRef();
        std::string texts;
        for (const char* key : {"name", "date", "type", "size", "depth", "ascended", "descended"})
            texts += std::string("sortinggroup\t") + key + "\t" + key + "\n";
        for (const char* key : {"background", "disabled", "menu", "over", "marked", "text", "icon", "highlight",
                                "group", "selcolor", "markeds", "reset"})
            texts += std::string("changecolor\t") + key + "\t" + key + "\n";
        const std::wstring file = tz2test::makeTempFolder(L"menurowslang") + L"/english.txt";
        ASSERT_TRUE(tz2::writeFile(file, texts.data(), texts.size()));
        ASSERT_TRUE(lang.Load(tz2::Filename(file.c_str())));
        scene.m_pBar = tz2::makePtr<tz2::Node>();
        menus.context().m_Clock.setSource([this] { return time; });
        for (const ColorSlotRow& row : colorSlotRows()) colors.scheme().get(row.slot) = kSetting;
        colors.setColorDialog([this](CHOOSECOLORW* choice) {
            log.push_back("colour dialog");
            choice->rgbResult = RGB(kChosen.r, kChosen.g, kChosen.b);
            return TRUE;
        });
        for (int i = 0; i < kPopupMenuCount; ++i) menus[Id(i)].build();
    }

    PopupMenuDescription table(Id id)
    {
        switch (id) {
        case Id::SortingGroup:
            return sortingGroupMenuRows(sortOptions, [this] {
                log.push_back("group sorted");
                return true;
            });
        case Id::Language:
            return settingsListMenuRows([this](int row) { log.push_back("chose " + std::to_string(row)); });
        case Id::ChangeColor:
            return changeColorMenuRows(menus, colors);
        default:
            return PopupMenuDescription();
        }
    }
    MenuCalls recordingCalls()
    {
        MenuCalls calls;
        calls.pointer = [this] { return pointer; };
        calls.markLayoutChanged = [this] { log.push_back("layout changed"); };
        calls.saveColors = [this] { log.push_back("colours saved"); };
        return calls;
    }
    void settle()
    {
        time += 0.01;
        menus.frames().update(PopupMenus::UpdateOrderBeforeGestures);
        menus.frames().update(PopupMenus::UpdateOrderAfterGestures);
        time += 0.3;
        menus.frames().update(PopupMenus::UpdateOrderBeforeGestures);
        menus.frames().update(PopupMenus::UpdateOrderAfterGestures);
    }
    void open(Id id)
    {
        pointer = tz2::Vector2Float(0.1f, 0.1f);
        menus[id].show();
        settle();
        ASSERT_TRUE(menus[id].getState().m_bOpen);
    }
    // The press hovers the row under the pointer, the release runs it.
    void click(Id menu, int row)
    {
        tz2::RectFloat r;
        ASSERT_TRUE(menus[menu].getRowRect(row, r)) << row;
        pointer = tz2::Vector2Float((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        menus[menu].hover();
        ASSERT_EQ(menus[menu].getHoveredId(), row);
        bool handled = false;
        ASSERT_TRUE(menus.releaseOnPopupMenu(handled));
        EXPECT_FALSE(handled) << "none of these rows is the handled click";
    }

    const tz2::ColorRGBAUChar kSetting{10, 20, 30, 255};
    const tz2::ColorRGBAUChar kChosen{200, 100, 50, 255};
    tz2test::RecordingRenderer m_Renderer{1000, 800};
    tz2::TextureManager m_Textures{&m_Renderer};
    tz2test::RecordingSceneHost m_SceneHost{&m_Renderer, &m_Textures};
    IconLists items;
    tz2::Lang lang;
    DesktopColors colors{{items, lang}, {}};
    SortOptions sortOptions;
    LabelFont font;
    SceneElements scene;
    double time = 0.0;
    tz2::Vector2Float pointer{0.5f, 0.5f};
    std::vector<std::string> log;
    DesktopMenus menus{{colors, lang, font, scene}, recordingCalls(), [this](Id id) { return table(id); }};
};

// Each row switches its own key (a key on and off again, a direction set)
// and nothing else, hands the keys to the group, and the menu stays open.
TEST_F(MenuRowsAloneTest, EverySortingRowSwitchesItsKeyAndSortsTheGroup)
{
    const struct {
        int row;
        bool SortOptions::*key;
        bool firstClick;
        bool secondClick;
    } cases[] = {
        {SortByName, &SortOptions::name, true, false},           {SortByDate, &SortOptions::date, true, false},
        {SortByType, &SortOptions::type, true, false},           {SortBySize, &SortOptions::size, true, false},
        {SortByDepth, &SortOptions::depth, true, false},         {SortAscending, &SortOptions::ascending, true, true},
        {SortDescending, &SortOptions::ascending, false, false},
    };
    open(Id::SortingGroup);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        for (const bool expected : {c.firstClick, c.secondClick}) {
            const SortOptions before = sortOptions;
            log.clear();
            click(Id::SortingGroup, c.row);
            EXPECT_EQ(log, std::vector<std::string>{"group sorted"});
            EXPECT_EQ(sortOptions.*(c.key), expected);
            // Every other key is as it was.
            for (bool SortOptions::*other : {&SortOptions::name, &SortOptions::date, &SortOptions::type,
                                             &SortOptions::size, &SortOptions::depth, &SortOptions::ascending})
                if (other != c.key) {
                    EXPECT_EQ(sortOptions.*other, before.*other);
                }
            EXPECT_TRUE(menus.isSortingGroupMenuOpen()) << "the menu stays open";
        }
        sortOptions = SortOptions();
    }
}

// A list row hands its index to the choice; the names are data.
TEST_F(MenuRowsAloneTest, ALanguageRowChoosesItsIndex)
{
    menus[Id::Language].setListTexts({L"deutsch", L"english", L"suomi"});
    for (const int row : {2, 0}) {
        SCOPED_TRACE(row);
        open(Id::Language);
        log.clear();
        click(Id::Language, SettingsRowFirst + row);
        EXPECT_EQ(log, std::vector<std::string>{"chose " + std::to_string(row)});
        menus.closeLanguageMenu();
        settle();
    }
}

// A colour cell in the settings' mode runs its colour command on the
// colours part: the dialog, the slot's setting changed, no other setting,
// the chosen flag set, the menu kept open and the colours saved.
TEST_F(MenuRowsAloneTest, AColourCellChangesItsSettingThroughTheColoursPart)
{
    for (const ColorSlot slot : {ColorSlot::Background, ColorSlot::MenuOver, ColorSlot::Selection}) {
        SCOPED_TRACE(int(slot));
        menus.showChangeColorMenu(false);
        pointer = tz2::Vector2Float(0.1f, 0.1f);
        settle();
        ASSERT_TRUE(menus.isChangeColorMenuOpen());
        const ColorScheme before = colors.scheme();
        log.clear();
        click(Id::ChangeColor, changeColorCell(slot));
        EXPECT_EQ(log, (std::vector<std::string>{"colour dialog", "colours saved", "layout changed"}));
        for (const ColorSlotRow& row : colorSlotRows()) {
            const tz2::ColorRGBAUChar expected = row.slot == slot ? kChosen : before.get(row.slot);
            EXPECT_EQ(colors.scheme().get(row.slot), expected) << int(row.slot);
        }
        EXPECT_TRUE(menus.context().m_bColorChosen);
        EXPECT_TRUE(menus.isChangeColorMenuOpen());
        colors.scheme().get(slot) = kSetting;
        menus.closeChangeColorMenu();
        settle();
    }
}

} // namespace
