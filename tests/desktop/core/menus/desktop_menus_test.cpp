// The menus part built alone: its frames on a recording renderer (8 px per
// character, rows 16 px high), tables of the test's own whose rows record
// what they run, and recording calls in place of the desktop. A click on a
// row runs its command, closes the menus it names, changes the layout only
// when its row says so and goes no further; the change-colour menu sets the
// colours' mode, keeps open after a chosen colour and saves on every close.
#include "desktop/core/menus/DesktopMenus.h"

#include "desktop/base/LabelFont.h"
#include "desktop/base/SceneElements.h"
#include "desktop/core/colors/DesktopColors.h"
#include "desktop/interaction/PopupMenuTable.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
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

class DesktopMenusTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_Renderer.addRef(); // held here, never by a Ptr
        m_Renderer.init();
        m_Textures.addRef();
        const std::string texts = "size\ttoscreensize\tTo screen\n"
                                  "size\ttoimagesize\tTo image\n"
                                  "size\tlabel\tJust a label\n"
                                  "changecolor\ticon\tIcon\n"
                                  "changecolor\tover\tOver\n";
        const std::wstring file = tz2test::makeTempFolder(L"menuslang") + L"/english.txt";
        ASSERT_TRUE(tz2::writeFile(file, texts.data(), texts.size()));
        ASSERT_TRUE(lang.Load(tz2::Filename(file.c_str())));
        scene.m_pBar = tz2::makePtr<tz2::Node>();
        menus.context().m_Clock.setSource([this] { return time; });
        for (int i = 0; i < kPopupMenuCount; ++i) menus[Id(i)].build();
    }

    MenuCalls recordingCalls()
    {
        MenuCalls calls;
        calls.pointer = [this] { return pointer; };
        calls.isLeftDown = [] { return false; };
        calls.markLayoutChanged = [this] { log.push_back("layout changed"); };
        calls.swallowRelease = [this] { log.push_back("release swallowed"); };
        calls.saveColors = [this] { log.push_back("colours saved"); };
        return calls;
    }
    // The size menu: a row that changes the layout and closes two menus, one
    // that counts as the handled click, and one that runs nothing. The
    // change-colour menu: two cells that keep it open. The icon menu: a row
    // that runs nothing.
    PopupMenuDescription table(Id id)
    {
        if (id == Id::Size) {
            PopupMenuTable t(L"size");
            t.row(1, L"toscreensize")
                .runs([this] { log.push_back("to screen"); })
                .closes({Id::Size, Id::IconProps})
                .changesLayout();
            t.row(2, L"toimagesize").runs([this] { log.push_back("to image"); }).handlesClick();
            t.row(3, L"label");
            t.description().referenceRowId = 1;
            return t.take();
        }
        if (id == Id::ChangeColor) {
            PopupMenuTable t(L"changecolor");
            t.row(1, L"icon").width(PopupMenuCellWidth::Own).runs([this] { log.push_back("icon colour"); });
            t.cell(2, L"over").width(PopupMenuCellWidth::Own).runs([this] { log.push_back("over colour"); });
            t.description().referenceRowId = 1;
            return t.take();
        }
        if (id == Id::IconProps) {
            // One row: a menu without rows does not open.
            PopupMenuTable t(L"size");
            t.row(1, L"label");
            t.description().referenceRowId = 1;
            return t.take();
        }
        return PopupMenuDescription();
    }
    // Shown with the pointer at the screen's upper left, run until open.
    void open(Id id)
    {
        pointer = tz2::Vector2Float(0.1f, 0.1f);
        if (id == Id::ChangeColor)
            menus.showChangeColorMenu(true);
        else
            menus[id].show();
        settle();
        ASSERT_TRUE(menus[id].getState().m_bOpen);
    }
    void settle()
    {
        time += 0.01;
        menus.frames().update(PopupMenus::UpdateOrderBeforeGestures);
        time += 0.3;
        menus.frames().update(PopupMenus::UpdateOrderBeforeGestures);
    }
    // The press hovers the row under the pointer, the release runs it.
    bool clickAt(tz2::Vector2Float at, bool& handled)
    {
        pointer = at;
        const Id id = menus.frames().firstOpen(PopupMenus::TrackOrder);
        if (id != Id::Count) menus[id].hover();
        return menus.releaseOnPopupMenu(handled);
    }
    tz2::Vector2Float centreOf(Id menu, int row)
    {
        tz2::RectFloat r;
        EXPECT_TRUE(menus[menu].getRowRect(row, r)) << row;
        return tz2::Vector2Float((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    tz2test::RecordingRenderer m_Renderer{1000, 800};
    tz2::TextureManager m_Textures{&m_Renderer};
    tz2test::RecordingSceneHost m_SceneHost{&m_Renderer, &m_Textures};
    IconLists items;
    tz2::Lang lang;
    DesktopColors colors{{items, lang}, {}};
    LabelFont font;
    SceneElements scene;
    double time = 0.0;
    tz2::Vector2Float pointer{0.5f, 0.5f};
    std::vector<std::string> log;
    DesktopMenus menus{{colors, lang, font, scene}, recordingCalls(), [this](Id id) { return table(id); }};
};

TEST_F(DesktopMenusTest, AClickRunsItsRowsCommandAndWhatTheRowSays)
{
    bool handled = false;
    EXPECT_FALSE(clickAt(tz2::Vector2Float(0.5f, 0.5f), handled)) << "no menu open";
    EXPECT_TRUE(log.empty());

    const struct {
        const char* name;
        int row;
        std::vector<std::string> log;
        bool handled;
        bool staysOpen;
    } cases[] = {
        {"the layout row", 1, {"to screen", "layout changed", "release swallowed"}, false, false},
        {"the handled click", 2, {"to image", "release swallowed"}, true, true},
        {"a row without a command", 3, {"release swallowed"}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(Id::Size);
        menus[Id::IconProps].show();
        log.clear();
        handled = false;
        EXPECT_TRUE(clickAt(centreOf(Id::Size, c.row), handled));
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(menus.isSizeMenuOpen(), c.staysOpen);
        EXPECT_EQ(menus.isIconPropsMenuOpen(), c.staysOpen) << "closed with it";
        menus.closeSizeMenu();
        menus.closeIconPropsMenu();
        settle();
        EXPECT_FALSE(menus.isAnyPopupMenuOpen());
    }
}

TEST_F(DesktopMenusTest, TheChangeColourMenuKeepsItsModeAndSavesOnEveryClose)
{
    open(Id::ChangeColor);
    EXPECT_TRUE(colors.isIconMode());
    menus.showChangeColorMenu(false);
    EXPECT_TRUE(colors.isIconMode()) << "an open menu keeps its mode";

    bool handled = false;
    log.clear();
    EXPECT_TRUE(clickAt(centreOf(Id::ChangeColor, 2), handled));
    EXPECT_EQ(log, (std::vector<std::string>{"over colour", "colours saved", "layout changed", "release swallowed"}));
    EXPECT_TRUE(menus.context().m_bColorChosen);
    EXPECT_TRUE(menus.isChangeColorMenuOpen()) << "a chosen colour keeps it open";
    menus[Id::ChangeColor].track();
    EXPECT_TRUE(menus.isChangeColorMenuOpen()) << "moves no longer close it";

    // The next click outside closes it, with the icon menu in icon mode.
    menus[Id::IconProps].show();
    log.clear();
    EXPECT_TRUE(clickAt(tz2::Vector2Float(0.9f, 0.9f), handled));
    EXPECT_EQ(log, (std::vector<std::string>{"colours saved", "layout changed", "release swallowed"}));
    EXPECT_FALSE(menus.isChangeColorMenuOpen());
    EXPECT_FALSE(menus.isIconPropsMenuOpen());
    EXPECT_FALSE(menus.context().m_bColorChosen);
    settle();

    // Shown for the settings: general mode; a close without a colour saves too.
    open(Id::ChangeColor);
    menus.closeChangeColorMenu();
    EXPECT_TRUE(colors.isIconMode()) << "the mode is the show's";
    menus.showChangeColorMenu(false);
    settle();
    EXPECT_FALSE(colors.isIconMode());
    log.clear();
    menus.forgetMenuIcon();
    EXPECT_EQ(log, (std::vector<std::string>{"colours saved"})) << "forgetting the menu icon closes it";
}

} // namespace
