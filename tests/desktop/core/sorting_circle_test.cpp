// The sorting circle on a headless desktop, opened by a call (no handler
// opens it): what its show takes from the hovered icon's group and shows,
// what a pointer move lights in each sector, what a click toggles and gives
// back to the group, and the ungroup sector far out.
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "scene/graphic/Sprite.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using C = tz2::ColorRGBAUChar;

// The two tints tell a sprite's state apart: grey for an option that is on, white for the item lit
// under the pointer. shown() turns white into a "*".
const C kGrey(100, 100, 100, 255);
const C kWhite(255, 255, 255, 255);

// Sets the hovered icon directly, so a test picks the group the circle opens for without running
// any hover detection.
class CircleDesk : public tz2test::HeadlessTarvek {
public:
    void setHovered(Icon* icon) { hover().m_pHoveredIcon = icon; }
};

// Builds one three-file line group and stand-alone sprites for the circle, then drives show, track
// and pick by direct calls. The tests check the result through the string from shown(), the
// gesture state and the group's own options.
class SortingCircleTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.setUp());
        t.setClientArea(0, 0, 1000, 500);
        SceneElements& scene = t.scene();
        const std::vector<std::pair<const char*, tz2::PtrOf<tz2::Sprite>*>> named = {
            {"sorting", &scene.m_pSorting},  {"date", &scene.m_pSortingDate}, {"name", &scene.m_pSortingName},
            {"type", &scene.m_pSortingType}, {"size", &scene.m_pSortingSize}, {"depth", &scene.m_pSortingDepth},
            {"asc", &scene.m_pSortingAsc},   {"desc", &scene.m_pSortingDesc}, {"ungroup", &scene.m_pSortingUngroup}};
        // The sprites start hidden, so whatever shown() reports later was made visible by the
        // circle code. The scene holds the sprites; m_Sprites keeps only raw pointers to them, in
        // the order in which shown() prints the names.
        for (const auto& each : named) {
            *each.second = tz2::makePtr<tz2::Sprite>();
            (*each.second)->setVisible(false);
            m_Sprites.push_back({each.first, each.second->get()});
        }
        // A line of three files, its own keys: by name, ascending.
        for (int i = 0; i < 3; ++i) {
            // The names run backwards along the line: c.txt at x 0.2, b.txt at 0.4, a.txt at 0.6,
            // each at y 0.5.
            Icon* icon = t.makeIcon(L"C:/desktop/" + std::wstring(1, wchar_t(L'c' - i)) + L".txt", IconKind::File);
            icon->setSize(0.05f);
            icon->jumpToCentre(tz2::Vector2Float(0.2f * float(i + 1), 0.5f));
            m_Members.push_back(icon);
        }
        // create() gets a copy because it can add line markers to the vector it is given;
        // m_Members has to stay the three files.
        std::vector<Icon*> icons = m_Members;
        m_Group = t.makeGroup();
        m_Group->create(icons, GroupShape::Line, false);
        SortOptions own;
        own.name = true;
        own.ascending = true;
        m_Group->setSortOptions(own);
        // The press, and the circle, at renderer pixel (500, 250).
        t.input().m_LeftPressPixel = tz2::Vector2Int(500, 250);
        pointAt(0, 0);
    }

    // The pointer at that offset in renderer pixels from the press.
    void pointAt(int dx, int dy) { t.setPosition(500 + dx, 250 + dy); }
    // The sprites shown, with "*" for white ones: "sorting name asc".
    std::string shown() const
    {
        std::string out;
        for (const auto& each : m_Sprites) {
            if (!each.second->isVisible()) continue;
            out += std::string(out.empty() ? "" : " ") + each.first;
            // The "sorting" sprite is left out of the "*" rule, so its own colour never affects
            // the expected strings.
            if (each.second->getColor() == kWhite && std::string(each.first) != "sorting") out += "*";
        }
        return out;
    }
    // Opens the circle over the middle member, which must still be in a group. The function
    // returns void because ASSERT_TRUE needs that, and a failure there leaves only this helper.
    void open()
    {
        t.setHovered(m_Members[1]);
        t.desktopGestures().showSortingCircleMenu();
        ASSERT_TRUE(t.gestures().m_bSortingCircleShown);
    }

    // Declared before the desktop, so it is constructed first and destroyed last.
    tz2test::ComScope com;
    CircleDesk t;
    std::vector<std::pair<const char*, tz2::Sprite*>> m_Sprites;
    std::vector<Icon*> m_Members;
    Group* m_Group = nullptr;
};

TEST_F(SortingCircleTest, ShowTakesTheHoveredGroupsOptionsAroundThePointer)
{
    // No icon, or one of no group: nothing.
    Icon* loose = t.makeIcon(L"C:/desktop/loose.txt", IconKind::File);
    // The cast gives both list elements the type Icon*; a bare nullptr beside an Icon* would not
    // deduce.
    for (Icon* hovered : {static_cast<Icon*>(nullptr), loose}) {
        t.setHovered(hovered);
        t.desktopGestures().showSortingCircleMenu();
        EXPECT_FALSE(t.gestures().m_bSortingCircleShown);
        EXPECT_EQ(shown(), "");
    }

    // Cleared first, so that finding it true after the show proves the show set it.
    t.setKeepRunning(false);
    open();
    EXPECT_TRUE(t.isKeepRunning());
    EXPECT_TRUE(t.gestures().m_bSortingCircleFresh);
    EXPECT_TRUE(t.sortOptions().name && t.sortOptions().ascending) << "the group's options are the current ones";
    EXPECT_FALSE(t.sortOptions().date);
    EXPECT_EQ(shown(), "sorting name asc");
    EXPECT_EQ(t.scene().m_pSortingName->getColor(), kGrey);
    // A square of 0.2 of the width around the pointer, on a 2:1 screen.
    const float x = t.getNormalizedX(), y = t.getNormalizedY();
    // 0.2 of 1000 px is 200 px, which is 0.4 of the 500 px height: hence 0.1 to each side but 0.2
    // up and down.
    const tz2::RectFloat square = t.scene().m_pSortingDate->getUVPosSize();
    EXPECT_NEAR(square.left, x - 0.1f, 1e-6f);
    EXPECT_NEAR(square.right, x + 0.1f, 1e-6f);
    EXPECT_NEAR(square.top, y - 0.2f, 1e-6f);
    EXPECT_NEAR(square.bottom, y + 0.2f, 1e-6f);
}

TEST_F(SortingCircleTest, APointerMoveLightsTheItemUnderItWhileItsOptionIsOff)
{
    open();
    // The rows run on one open circle, so each also checks that the previous light went out: date
    // lit by the second row must be gone in the third. An option that is on stays grey under the
    // pointer. The angle comes from the offset: (-20, -35) is 180 + 60.3 = 240.3 degrees, (66,
    // -80) is 360 - 50.5 = 309.5. Distance counts too: straight up at 40 px is date, while (20,
    // -100), about 102 px out, is ungroup.
    const struct Move {
        const char* name;
        int dx, dy;
        const char* shown;
        int lit; // GestureState's lit flag, -1 for none
    } moves[] = {
        {"near the press: the states", 5, 5, "sorting name asc", -1},
        {"up: date", 0, -40, "sorting date* name asc", GestureState::SortingDate},
        {"up and right: name, on already", 30, -30, "sorting name asc", -1},
        {"left: type", -40, 0, "sorting name type* asc", GestureState::SortingType},
        {"down and left: size", -30, 20, "sorting name size* asc", GestureState::SortingSize},
        {"down: ascending, on already", 0, 40, "sorting name asc", -1},
        {"down and right: descending", 15, 40, "sorting name asc desc*", GestureState::SortingDescending},
        {"right: depth", 40, 0, "sorting name depth* asc", GestureState::SortingDepth},
        {"far up: ungroup", 20, -100, "sorting name asc ungroup*", -1},
        {"far right: nothing", 100, 0, "sorting name asc", -1},
        // The edges: 240 degrees between type and date, 300 between date
        // and name, 310 the end of the ungroup sector.
        {"at 240.3: date", -20, -35, "sorting date* name asc", GestureState::SortingDate},
        {"at 238.8: type", -23, -38, "sorting name type* asc", GestureState::SortingType},
        {"at 299.7: date", 20, -35, "sorting date* name asc", GestureState::SortingDate},
        {"at 309.5: ungroup", 66, -80, "sorting name asc ungroup*", -1},
        {"at 311.2: nothing", 70, -80, "sorting name asc", -1},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        pointAt(move.dx, move.dy);
        t.desktopGestures().trackSortingCircleMenu();
        EXPECT_EQ(shown(), move.shown);
        // Ungroup is no sort option and has no lit flag, so its rows expect -1 although its sprite
        // is white.
        for (int option = 0; option < GestureState::SortingOptionCount; ++option)
            EXPECT_EQ(t.gestures().m_SortingLit[option], option == move.lit) << option;
    }
    EXPECT_FALSE(t.gestures().m_bSortingCircleFresh);
    EXPECT_TRUE(t.gestures().m_bSortingCircleShown);
    // Past the outer edge outside the ungroup sector: the circle goes, the
    // group stays.
    pointAt(200, 0);
    // 200 px is past the edge, while the table's farthest row, about 106 px out, still left the
    // circle open.
    t.desktopGestures().trackSortingCircleMenu();
    EXPECT_FALSE(t.gestures().m_bSortingCircleShown);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(m_Members[0]->getGroup(), m_Group);
}

TEST_F(SortingCircleTest, AClickTogglesTheOptionAndGivesItToTheGroup)
{
    open();
    // Each row starts from the options the row before it left, so the order matters. Date, type
    // and ascending become type, size and ascending after the size click: size replaces date, and
    // type is kept. The strings carry no "*", since a picked option turns grey even with the
    // pointer still on it.
    const struct Click {
        const char* name;
        int dx, dy;
        SortOptions expected; // date, name, type, size, depth, ascending
        const char* shown;
    } clicks[] = {
        {"date: on, and name off", 0, -40, {true, false, false, false, false, true}, "sorting date asc"},
        {"type: on beside date", -40, 0, {true, false, true, false, false, true}, "sorting date type asc"},
        {"size: on, and date off", -30, 20, {false, false, true, true, false, true}, "sorting type size asc"},
        {"size again: off", -30, 20, {false, false, true, false, false, true}, "sorting type asc"},
        {"descending", 15, 40, {false, false, true, false, false, false}, "sorting type desc"},
        {"type again: off", -40, 0, {false, false, false, false, false, false}, "sorting desc"},
        {"ascending", 0, 40, {false, false, false, false, false, true}, "sorting asc"},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.name);
        // Each click arranges the group again: a member taken off the line
        // is put back on it.
        m_Members[0]->jumpToCentre(tz2::Vector2Float(9.0f, 9.0f));
        pointAt(click.dx, click.dy);
        t.desktopGestures().pickSortingCircleMenu();
        // Read from the group and not from the current options, to prove that the click handed
        // them over.
        const SortOptions& mine = m_Group->getSortOptions();
        EXPECT_EQ(mine.date, click.expected.date);
        EXPECT_EQ(mine.name, click.expected.name);
        EXPECT_EQ(mine.type, click.expected.type);
        EXPECT_EQ(mine.size, click.expected.size);
        EXPECT_EQ(mine.depth, click.expected.depth);
        EXPECT_EQ(mine.ascending, click.expected.ascending);
        EXPECT_EQ(shown(), click.shown);
        EXPECT_TRUE(t.gestures().m_bSortingCircleShown) << "the circle stays";
        // Only y is checked, as x depends on the sort order; going from 9.0 back to 0.5 is enough
        // to show the line was arranged again.
        EXPECT_NEAR(m_Members[0]->getCentre().y, 0.5f, 1e-4f);
    }
    EXPECT_TRUE(t.layout().state().m_bLayoutChanged);

    // A click at the centre puts it away and changes nothing more.
    pointAt(3, 3);
    // About 4 px from the press, inside the centre where no sector applies.
    t.desktopGestures().pickSortingCircleMenu();
    EXPECT_FALSE(t.gestures().m_bSortingCircleShown);
    EXPECT_TRUE(m_Group->getSortOptions().ascending);
}

TEST_F(SortingCircleTest, TheUngroupSectorUngroupsTheMarkedIcons)
{
    // Ungrouping works on the marked icons, so the members get both the flag and a place in the
    // marked list.
    for (Icon* member : m_Members) {
        member->setMarked(true);
        t.items().m_MarkedIcons.push_back(member);
    }
    const size_t groups = t.items().m_Groups.size();
    // The ungrouping row has to come last: after it the members have no group, and open() needs
    // one.
    struct Case {
        const char* name;
        bool byClick;
        int dx, dy;
        bool ungroups;
    } cases[] = {
        {"a click far out but beside the sector", true, 100, 0, false},
        {"a move past the edge beside the sector", false, 200, 0, false},
        {"a click in the sector", true, 20, -100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened again for each row, because every row ends with the circle put away.
        open();
        // The move is made in two steps: (100, 0) is still within the circle, then (200, 0)
        // crosses the edge.
        if (!c.byClick) {
            pointAt(c.dx / 2, c.dy / 2);
            t.desktopGestures().trackSortingCircleMenu();
        }
        pointAt(c.dx, c.dy);
        if (c.byClick)
            t.desktopGestures().pickSortingCircleMenu();
        else
            t.desktopGestures().trackSortingCircleMenu();
        EXPECT_FALSE(t.gestures().m_bSortingCircleShown);
        EXPECT_EQ(m_Members[0]->getGroup() == nullptr, c.ungroups);
        // The group itself leaves the list once its members are freed, so the count drops by one.
        EXPECT_EQ(t.items().m_Groups.size(), c.ungroups ? groups - 1 : groups);
    }

    // A move through the sector past the edge ungroups too.
    std::vector<Icon*> icons = {m_Members[0], m_Members[1]};
    // A new group replaces the one removed above, this time with two members.
    m_Group = t.makeGroup();
    m_Group->create(icons, GroupShape::Line, false);
    t.setHovered(m_Members[0]);
    t.desktopGestures().showSortingCircleMenu();
    pointAt(40, -100);
    t.desktopGestures().trackSortingCircleMenu();
    EXPECT_TRUE(t.scene().m_pSortingUngroup->isVisible());
    // At about 175 px and 294 degrees the pointer crosses the edge within the ungroup sector's
    // angles; the same crossing at 0 degrees only closed the circle.
    pointAt(70, -160);
    t.desktopGestures().trackSortingCircleMenu();
    EXPECT_FALSE(t.gestures().m_bSortingCircleShown);
    EXPECT_EQ(m_Members[0]->getGroup(), nullptr);
}

} // namespace
