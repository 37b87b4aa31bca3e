// What a middle or right press closes of the popup menus, on a headless
// desktop: sets of open menus against what each press closes and the press
// flags it leaves, the release after a closing press opening nothing, and
// the sorting circle that nothing opens. The menus whose rows are built
// elsewhere are opened by setting their frame's state, as their show leaves
// it.
#include "desktop/interaction/KeyTable.h"
#include "desktop/interaction/PopupMenuClosing.h"
#include "desktop/items/Icon.h"
#include "scene/graphic/Sprite.h"
#include "support/HeadlessTarvek.h"
#include "support/RecordingInputCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using Id = PopupMenuId;

// Turns the menu list into strings, one for each entry and in the list's order. It is indexed by
// int(Id), so that order must match the enum's.
const char* const kMenuNames[] = {
#define ORVIDE_MENU_NAME(Name) #Name,
    ORVIDE_POPUP_MENUS(ORVIDE_MENU_NAME)
#undef ORVIDE_MENU_NAME
};

// Joins the names with single spaces, for example "ScreenProps Options", so that a failed
// comparison names the menus. No menus give an empty string.
std::string names(const std::vector<Id>& ids)
{
    std::string out;
    for (Id id : ids) out += std::string(out.empty() ? "" : " ") + kMenuNames[int(id)];
    return out;
}

// Spells out the flags in a fixed order: PressMiddleDragged | PressIconPropsJustClosed gives
// "middleDragged iconPropsJustClosed". A new press flag needs an entry here, or a difference in it
// goes unnoticed.
std::string flagNames(unsigned flags)
{
    std::string out;
    const struct {
        unsigned flag;
        const char* name;
    } all[] = {{PressMiddleDragged, "middleDragged"},
               {PressRightDragged, "rightDragged"},
               {PressIconPropsJustClosed, "iconPropsJustClosed"},
               {PressScreenPropsJustClosed, "screenPropsJustClosed"}};
    for (const auto& each : all)
        if (flags & each.flag) out += std::string(out.empty() ? "" : " ") + each.name;
    return out;
}

// A headless desktop whose menus can be put into a state directly, with the press flags packed
// into one word as closePopupMenus() takes and returns them.
class CloseTarvek : public HeadlessTarvek {
public:
    // The desktop holds a pointer to m_Recorded, a member that is destroyed before the base class,
    // so the pointer is taken back first.
    ~CloseTarvek() override { setInputCommands(nullptr); }
    bool setUpMenus()
    {
        if (!setUp() || !loadTexts(std::string(kIconTexts) + kIconMenuTexts)) return false;
        setScreenSize(1000, 500);
        // The icon menu opens for real; the other commands are only recorded.
        m_Recorded.onCommand = [this](InputCommand command) {
            // The screen menu's command opens nothing here, so a test finds it in the recorded
            // commands and not among the open menus.
            if (command == InputCommand::ShowIconPropsMenu) menuRows().showIconPropsMenu();
        };
        setInputCommands(&m_Recorded);
        popupMenus().buildIconPropsMenu();
        return menus()[Id::IconProps].isBuilt();
    }
    // Writes the three flags through the state that the menu hands out as const. No show runs, so
    // nothing is built and no command is recorded.
    void open(Id id)
    {
        PopupMenuState& state = const_cast<PopupMenuState&>(menus()[id].getState());
        state.m_bOpen = true;
        state.m_bClosed = false;
        state.m_bClosing = false;
    }
    // Resets the menus at once without the closing path, so no press flag changes and no menu is
    // left half closed for the next case.
    void closeAll()
    {
        for (int i = 0; i < kPopupMenuCount; ++i) {
            PopupMenuState& state = const_cast<PopupMenuState&>(menus()[Id(i)].getState());
            state.m_bOpen = state.m_bOpening = state.m_bClosing = false;
            state.m_bClosed = true;
        }
    }
    // Returns the open menus in enum order, whatever order they were opened in.
    std::vector<Id> openMenus() const
    {
        std::vector<Id> open;
        for (int i = 0; i < kPopupMenuCount; ++i)
            if (menus()[Id(i)].isOpen()) open.push_back(Id(i));
        return open;
    }
    // Gathers the four separate flags of the interaction state into one word; setFlags() is its
    // inverse.
    unsigned flags() const
    {
        const InteractionState& in = input();
        return (in.m_bMiddleDragged ? PressMiddleDragged : 0u) | (in.m_bRightDragged ? PressRightDragged : 0u) |
               (in.m_bIconPropsJustClosed ? PressIconPropsJustClosed : 0u) |
               (in.m_bScreenPropsJustClosed ? PressScreenPropsJustClosed : 0u);
    }
    // Sets all four flags, so a bit that is not given is cleared and nothing carries over from an
    // earlier press.
    void setFlags(unsigned flags)
    {
        input().m_bMiddleDragged = (flags & PressMiddleDragged) != 0;
        input().m_bRightDragged = (flags & PressRightDragged) != 0;
        input().m_bIconPropsJustClosed = (flags & PressIconPropsJustClosed) != 0;
        input().m_bScreenPropsJustClosed = (flags & PressScreenPropsJustClosed) != 0;
    }
    // One press's closing, handed the router's flags and giving them back.
    void closeLevel() { setFlags(popupMenus().closePopupMenus(flags())); }
    // The press closes menus and the release may open one, so the release sees the just-closed
    // flags that the press left.
    void rightClick()
    {
        mouse().pressRight();
        mouse().releaseRight();
    }
    void setHovered(Icon* icon) { hover().m_pHoveredIcon = icon; }
    void setMenuIcon(Icon* icon) { menuIcon() = icon; }

    tz2test::RecordingInputCommands m_Recorded;
    // A shorter name for the recorder's own list, declared after it because it refers into it.
    std::vector<InputCommand>& commands = m_Recorded.commands;
};

// Each test gets a new desktop. COM is declared first, so it is there before the desktop and until
// after it is gone.
class CloseMenusTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(t.setUpMenus()); }
    tz2test::ComScope com;
    CloseTarvek t;
};

// Short forms that keep the table of presses readable; they are combined with | like the flags
// themselves.
constexpr unsigned M = PressMiddleDragged;
constexpr unsigned R = PressRightDragged;
constexpr unsigned I = PressIconPropsJustClosed;
constexpr unsigned S = PressScreenPropsJustClosed;

// Follows a series of presses over a set of open menus. In the first case press one closes the
// language menu and leaves M, press two the options and leaves M | I, press three the screen menu
// and leaves M | I | S, and press four finds nothing and leaves 0.
TEST_F(CloseMenusTest, EachPressClosesOneLevelAndLeavesItsFlags)
{
    struct Press {
        std::vector<Id> closes; // the menus this press closes
        unsigned flags;         // the press flags after it
    };
    struct Case {
        const char* name;
        std::vector<Id> open;
        // Each press starts with these dragged flags and the just-closed
        // flags as the press before left them (the first: these too).
        unsigned flagsBefore;
        std::vector<Press> presses;
    } cases[] = {
        {"options with language, from the screen menu",
         {Id::ScreenProps, Id::Options, Id::Language},
         0,
         {{{Id::Language}, M}, {{Id::Options}, M | I}, {{Id::ScreenProps}, M | I | S}, {{}, 0}}},
        {"icon menu with size",
         {Id::IconProps, Id::Size},
         0,
         {{{Id::Size}, M | R | S}, {{Id::IconProps}, M | R | I | S}, {{}, 0}}},
        {"icon-mode colours over the icon menu",
         {Id::IconProps, Id::ChangeColor},
         0,
         {{{Id::ChangeColor}, M | R | I}, {{Id::IconProps}, M | R | I | S}}},
        {"colours over options over the screen menu: one level a press",
         {Id::ScreenProps, Id::Options, Id::ChangeColor},
         0,
         {{{Id::ChangeColor}, M | R | I}, {{Id::Options}, M | I}, {{Id::ScreenProps}, M | I | S}}},
        {"the drop menu alone", {Id::MoveCopyPaste}, 0, {{{Id::MoveCopyPaste}, M | R | S}, {{}, 0}}},
        {"a settings and an icon sub-menu: both families close one level",
         {Id::ScreenProps, Id::Add, Id::IconProps, Id::OpenWith},
         0,
         {{{Id::Add, Id::OpenWith}, M | R | S}, {{Id::ScreenProps, Id::IconProps}, M | R | I | S}}},
        {"none open: only the just-closed flags, cleared", {}, M | R | I | S, {{{}, M | R}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.closeAll();
        t.setFlags(c.flagsBefore);
        for (Id id : c.open) t.open(id);
        int number = 0;
        for (const Press& press : c.presses) {
            SCOPED_TRACE("press " + std::to_string(++number));
            t.setFlags((c.flagsBefore & (M | R)) | (t.flags() & (I | S)));
            // Taken before the press, so that what it closed is the difference and menus closed by
            // earlier presses are not counted again.
            const std::vector<Id> before = t.openMenus();
            t.closeLevel();
            std::vector<Id> closed;
            for (Id id : before)
                if (!t.menus()[id].isOpen()) closed.push_back(id);
            std::vector<Id> expected = press.closes;
            // The closed menus come in enum order while the table lists them as they read best, so
            // the expected ones are sorted to match.
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(names(closed), names(expected));
            EXPECT_EQ(flagNames(t.flags()), flagNames(press.flags));
            // A closed menu no longer counts as open but is still on its way out, which tells a
            // real close from a state that was merely reset.
            for (Id id : closed) EXPECT_TRUE(t.menus()[id].getState().m_bClosing) << kMenuNames[int(id)];
        }
    }
}

TEST_F(CloseMenusTest, TheReleaseOfAClosingRightPressOpensNothing)
{
    // Away from the edges, where a right click opens nothing anyway.
    t.setPosition(500, 250);
    Icon* file = t.makeIcon(L"C:/desktop/a.txt", IconKind::File);
    file->setMarked(true);
    // The mark is kept in two places, on the icon and in the list of marked icons, and the test
    // sets both so that they agree.
    t.items().m_MarkedIcons.push_back(file);
    t.setMenuIcon(file);
    struct Case {
        const char* name;
        Icon* hovered;
    } cases[] = {{"on the menu's icon", file}, {"on the empty desktop", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.closeAll();
        // No flag may be left from the case before, or the first release could be held back for
        // the wrong reason.
        t.setFlags(0);
        t.open(Id::IconProps);
        t.open(Id::Size);
        t.setHovered(c.hovered);
        // Cleared before each of the first two clicks, so that a recorded command belongs to that
        // click alone.
        t.commands.clear();
        t.rightClick();
        EXPECT_EQ(names(t.openMenus()), names({Id::IconProps})) << "the first press closes the size menu";
        // Checked for the empty desktop only: closing the size menu leaves S but not I, as the
        // table of presses shows. Over the icon it is enough that the icon menu is still the one
        // open menu.
        if (!c.hovered) {
            EXPECT_TRUE(t.commands.empty()) << "the screen menu was asked to open";
        }
        t.commands.clear();
        t.rightClick();
        EXPECT_EQ(names(t.openMenus()), names({})) << "the second closes the icon menu";
        EXPECT_TRUE(t.commands.empty()) << "the icon or the screen menu was asked to open";
        // The next right click, closing nothing, opens its menu again.
        t.rightClick();
        // Over the icon the recorded command opens the menu for real, so the open menus show it.
        // The screen menu's command is just recorded, so the list is read instead, once it is
        // known not to be empty.
        if (c.hovered) {
            EXPECT_EQ(names(t.openMenus()), names({Id::IconProps}));
        } else {
            ASSERT_FALSE(t.commands.empty());
            EXPECT_EQ(t.commands.back(), InputCommand::ShowScreenPropsMenu);
        }
    }
}

TEST_F(CloseMenusTest, HidingTheSortingCircleHidesItsSprites)
{
    // The scene's nine sprites of the circle, shown as a file might leave them.
    SceneElements& scene = t.scene();
    // Points at the scene's own pointers and not at sprites, so that the loop can fill each of
    // them with a new, visible sprite.
    std::vector<tz2::PtrOf<tz2::Sprite>*> sprites = {
        &scene.m_pSorting,     &scene.m_pSortingDate, &scene.m_pSortingName,
        &scene.m_pSortingType, &scene.m_pSortingSize, &scene.m_pSortingDepth,
        &scene.m_pSortingAsc,  &scene.m_pSortingDesc, &scene.m_pSortingUngroup};
    for (tz2::PtrOf<tz2::Sprite>* sprite : sprites) {
        *sprite = tz2::makePtr<tz2::Sprite>();
        (*sprite)->setVisible(true);
    }
    EXPECT_FALSE(t.gestures().m_bSortingCircleShown) << "nothing opens it";
    // Set by hand, so that hiding starts from a shown circle and has both the flag and the nine
    // sprites to change.
    t.gestures().m_bSortingCircleShown = true;
    t.desktopGestures().hideSortingCircleMenu();
    EXPECT_FALSE(t.gestures().m_bSortingCircleShown);
    for (tz2::PtrOf<tz2::Sprite>* sprite : sprites) EXPECT_FALSE((*sprite)->isVisible());
}

} // namespace
