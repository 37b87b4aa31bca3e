// The left press, the pointer move and the release's end of a drag, driven
// as the user drives them: messages posted to the helper window of a
// `Tarvek` on its own view with the recording renderer, one frame between
// events, a move to the press point first and to the release point (a
// release carries no position). The hover results the frame's pick leaves are
// set by the test where the pointer is. Renderer and client area 1000 x 500 pixels, the
// desktop view 1:1, so a pixel (x, y) is the scene point (x / 999, y / 499).
// The middle drags warp the system cursor back (SetCursorPos, which the
// test desktop's mouse records instead of moving the display's cursor), and
// every frame reads the display's cursor: these tests run one at a time.
#include "app/events/EventId.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "fund/io/file/ini/Ini.h"
#include "fund/object/PropertyTags.h"
#include "fund/time/Timer.h"
#include "scene/graphic/Line.h"
#include "scene/graphic/Rect.h"
#include "scene/graphic/Sprite.h"
#include "scene/texture/Texture.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using V = tz2::Vector2Float;

class InputTarvek : public HeadlessTarvek {
public:
    ~InputTarvek() override
    {
        // The helper's last messages reach no handler.
        running() = false;
        destroyHelperWindow();
    }

    bool setUpInput()
    {
        if (!setUpPostedInput({tz2::EventId::MouseMove, tz2::EventId::MouseLeftDown, tz2::EventId::MouseLeftUp,
                               tz2::EventId::MouseMiddleDown, tz2::EventId::MouseMiddleUp, tz2::EventId::MouseRightDown,
                               tz2::EventId::MouseRightUp, tz2::EventId::KeyDown, tz2::EventId::KeyUp}))
            return false;
        frame();
        return true;
    }

    // The frame between two events: the pump, the layout's save delay, the
    // rectangle selection's rectangle, the drawing. The rest of the frame's
    // update stays out: its hover pick would replace the hover results the
    // tests set, and its help texts read groups of the language file the
    // test does not have.
    void frame()
    {
        setKeepRunning(true);
        pumpMessages();
        frameLoop().updateLayoutSaveDelay();
        frameLoop().updateSelectionRectangle();
        renderFrame();
    }
    void post(UINT message, int x, int y, WPARAM keys = 0)
    {
        PostMessageW(getHelperHwnd(), message, keys, MAKELPARAM(x, y));
        frame();
    }
    void moveTo(int x, int y) { post(WM_MOUSEMOVE, x, y, input().m_bLeftDown ? MK_LBUTTON : 0); }
    void release(int x, int y)
    {
        moveTo(x, y);
        post(WM_LBUTTONUP, x, y);
    }
    // A key's first press and its release.
    void tap(int key)
    {
        PostMessageW(getHelperHwnd(), WM_KEYDOWN, WPARAM(key), 1);
        frame();
        PostMessageW(getHelperHwnd(), WM_KEYUP, WPARAM(key), LPARAM(1u | (1u << 30) | (1u << 31)));
        frame();
    }

    SelectionPlates& plates() { return selection().plates(); }
    bool isRunning() const { return Tarvek::isRunning(); }
};

// A small desktop on the input Tarvek and what the tests do with it.
struct Desk {
    bool setUp()
    {
        tz2test::programFolders();
        return tarvek.setUpInput();
    }

    // A file icon of `size` whose top-left is the scene point of the pixel.
    Icon* icon(const wchar_t* name, int x, int y, float size = 0.05f)
    {
        Icon* made = tarvek.makeIcon(std::wstring(L"C:/desktop/") + name, IconKind::File);
        made->setSize(size);
        made->setCurrentSize(size);
        made->jumpToPosition(scene(x, y));
        return made;
    }
    static V scene(int x, int y) { return V(float(x) / 999.0f, float(y) / 499.0f); }

    // Marks the icons, in that order, as the marked list and flags.
    void mark(const std::vector<Icon*>& icons)
    {
        for (Icon* each : icons) {
            each->setMarked(true);
            tarvek.items().m_MarkedIcons.push_back(each);
        }
    }
    std::vector<Icon*>& marked() { return tarvek.items().m_MarkedIcons; }
    InteractionState& input() { return tarvek.input(); }
    // The pick of the frame, as the update leaves it.
    void hover(Icon* icon) { tarvek.hover().m_pHoveredIcon = icon; }
    // A press at the pixel on what the test set as hovered: the move's
    // frame may pick anew, so the test's hover results are put back before
    // the button goes down.
    void press(int x, int y)
    {
        const HoverState hovered = tarvek.hover();
        tarvek.moveTo(x, y);
        tarvek.hover() = hovered;
        tarvek.post(WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    }
    // The middle button's press at the pixel, the same way (the left button
    // stays as it is).
    void pressMiddle(int x, int y)
    {
        const HoverState hovered = tarvek.hover();
        tarvek.moveTo(x, y);
        tarvek.hover() = hovered;
        tarvek.post(WM_MBUTTONDOWN, x, y, MK_MBUTTON | (input().m_bLeftDown ? MK_LBUTTON : 0));
    }

    // A made group of the icons, unmarked, owned by the group list.
    Group* group(std::vector<Icon*> icons, GroupShape shape)
    {
        Group* made = tarvek.makeGroup();
        made->create(icons, shape, false);
        return made;
    }

    tz2test::ComScope com;
    InputTarvek tarvek;
};

// What a press leaves: the marks in list order (by label), the carry and
// the selection prepared.
struct PressResult {
    std::vector<std::wstring> marked;
    bool carrying;
    bool selectionPending;
};

TEST(PointerInput, PressMarksCarriesOrPreparesASelection)
{
    struct Row {
        const char* name;
        // Makes the scene; answers the pixel pressed.
        std::function<tz2::Vector2Int(Desk&)> setUp;
        bool ctrl, shift;
        PressResult expected;
        bool swallowed;
    };
    const std::vector<Row> rows = {
        {"unmarked icon, no modifier",
         [](Desk& t) {
             Icon* a = t.icon(L"a.txt", 100, 100);
             t.mark({t.icon(L"b.txt", 300, 100)});
             t.hover(a);
             return tz2::Vector2Int(110, 110);
         },
         false,
         false,
         {{L"a"}, true, false},
         false},
        {"unmarked icon, Ctrl",
         [](Desk& t) {
             Icon* a = t.icon(L"a.txt", 100, 100);
             t.mark({t.icon(L"b.txt", 300, 100)});
             t.hover(a);
             return tz2::Vector2Int(110, 110);
         },
         true,
         false,
         {{L"b", L"a"}, true, false},
         false},
        {"unmarked icon, Shift",
         [](Desk& t) {
             Icon* a = t.icon(L"a.txt", 100, 100);
             t.mark({t.icon(L"b.txt", 300, 100)});
             t.hover(a);
             return tz2::Vector2Int(110, 110);
         },
         false,
         true,
         {{L"b", L"a"}, true, false},
         false},
        {"the last unmarked member of a line group completes it",
         [](Desk& t) {
             Icon* d = t.icon(L"d.txt", 100, 300);
             Icon* e = t.icon(L"e.txt", 200, 300);
             t.group({d, e}, GroupShape::Line);
             t.mark({d});
             t.hover(e);
             return tz2::Vector2Int(210, 310);
         },
         false,
         false,
         {{L"", L"d", L"e", L""}, true, false},
         false},
        {"with Ctrl the completed group's icons are listed once each",
         [](Desk& t) {
             Icon* d = t.icon(L"d.txt", 100, 300);
             Icon* e = t.icon(L"e.txt", 200, 300);
             t.group({d, e}, GroupShape::Line);
             t.mark({t.icon(L"b.txt", 600, 100), d});
             t.hover(e);
             return tz2::Vector2Int(210, 310);
         },
         true,
         false,
         {{L"b", L"d", L"e", L"", L""}, true, false},
         false},
        {"empty space unmarks everything",
         [](Desk& t) {
             t.mark({t.icon(L"a.txt", 100, 100)});
             t.hover(nullptr);
             return tz2::Vector2Int(500, 250);
         },
         false,
         false,
         {{}, false, true},
         true},
        {"empty space with Ctrl keeps the marks",
         [](Desk& t) {
             t.mark({t.icon(L"a.txt", 100, 100)});
             t.hover(nullptr);
             return tz2::Vector2Int(500, 250);
         },
         true,
         false,
         {{L"a"}, false, true},
         false},
        {"inside a shown plate: a carry, the marks unchanged",
         [](Desk& t) {
             t.mark({t.icon(L"a.txt", 100, 100), t.icon(L"b.txt", 200, 100)});
             tz2::PtrOf<tz2::Rect> frame = tz2::makePtr<tz2::Rect>();
             frame->setRect(tz2::RectFloat(90.0f, 90.0f, 260.0f, 160.0f));
             frame->setVisible(true);
             t.tarvek.plates().m_SelectionFrames.push_back(frame);
             t.hover(nullptr);
             return tz2::Vector2Int(150, 150);
         },
         false,
         false,
         {{L"a", L"b"}, true, false},
         false},
        {"inside a hidden plate: empty space",
         [](Desk& t) {
             t.mark({t.icon(L"a.txt", 100, 100)});
             tz2::PtrOf<tz2::Rect> frame = tz2::makePtr<tz2::Rect>();
             frame->setRect(tz2::RectFloat(90.0f, 90.0f, 260.0f, 160.0f));
             frame->setVisible(false);
             t.tarvek.plates().m_SelectionFrames.push_back(frame);
             t.hover(nullptr);
             return tz2::Vector2Int(150, 150);
         },
         false,
         false,
         {{}, false, true},
         true},
        {"move button on: a right press, nothing marked",
         [](Desk& t) {
             Icon* move = t.tarvek.makeIcon(L"data/textures/icons/move.dds", IconKind::MoveButton);
             move->setMarked(true);
             t.tarvek.topBar().state().m_pMoveButton = move;
             t.hover(t.icon(L"a.txt", 100, 100));
             return tz2::Vector2Int(110, 110);
         },
         false,
         false,
         {{}, false, false},
         false},
        {"zoom button on: a middle press, nothing marked",
         [](Desk& t) {
             Icon* zoom = t.tarvek.makeIcon(L"data/textures/icons/zoom.dds", IconKind::ZoomButton);
             zoom->setMarked(true);
             t.tarvek.topBar().state().m_pZoomButton = zoom;
             t.hover(t.icon(L"a.txt", 100, 100));
             return tz2::Vector2Int(110, 110);
         },
         false,
         false,
         {{}, false, false},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        const tz2::Vector2Int at = row.setUp(desk);
        desk.input().m_bCtrlHeld = row.ctrl;
        desk.input().m_bShiftHeld = row.shift;
        desk.press(at.x, at.y);

        std::vector<std::wstring> labels;
        for (Icon* each : desk.marked()) labels.push_back(each->isGroupMarker() ? L"" : each->getLabel());
        EXPECT_EQ(labels, row.expected.marked);
        int flagged = 0;
        for (const tz2::PtrOf<Icon>& each : desk.tarvek.items().m_Icons)
            if (each->isMarked() && each->getKind() != IconKind::MoveButton && each->getKind() != IconKind::ZoomButton)
                ++flagged;
        EXPECT_EQ(flagged, int(desk.marked().size())) << "the flags mirror the list";
        EXPECT_EQ(desk.tarvek.mouse().view().markedHeld, row.expected.carrying);
        EXPECT_EQ(desk.input().m_bSwallowRelease, row.swallowed);
        if (row.expected.carrying) {
            EXPECT_TRUE(desk.tarvek.mouse().view().heldAnchor);
        }
        // A pending selection: the first move starts the rectangle from the
        // press point.
        desk.tarvek.mouse().selectionTools().choose(SelectionToolRect);
        desk.tarvek.moveTo(at.x + 20, at.y + 20);
        const InputView view = desk.tarvek.mouse().view();
        EXPECT_EQ(view.isSelecting(SelectionToolRect), row.expected.selectionPending);
        if (row.expected.selectionPending) {
            EXPECT_FLOAT_EQ(view.selectionStart.x, Desk::scene(at.x, at.y).x);
            EXPECT_FLOAT_EQ(view.selectionStart.y, Desk::scene(at.x, at.y).y);
        }
    }
}

// The key the pin writes, as the saved config.ini holds it.
std::wstring savedKey(const std::wstring& file)
{
    tz2::Ini ini;
    if (!ini.load(tz2::Filename(file.c_str()))) return L"<not saved>";
    const tz2::IniGroup* group = ini.findGroup(L"graphics");
    const tz2::IniEntry* entry = group ? group->findEntry(L"baropenedatstartup") : nullptr;
    return entry ? entry->getValue() : L"<no key>";
}

// The pin button: unpinned, the bar's key 0 saved, the picture and pointer
// text say "show"; pinned again, everything as it was.
TEST(PointerInput, PinTwiceRestoresPictureCursorTextAndKey)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    ASSERT_TRUE(desk.tarvek.loadTexts(std::string(HeadlessTarvek::kIconTexts) + "bar\tshowct\tShow the bar\n" +
                                      "bar\thidect\tHide the bar\n"));
    const std::wstring installed = tz2test::makeTempFolder(L"pin") + L"/config.ini";
    const std::string text = "[graphics]\r\nbaropenedatstartup=1\r\n";
    ASSERT_TRUE(tz2::writeFile(installed, text.data(), text.size()));
    ASSERT_TRUE(desk.tarvek.config().load(tz2::Filename(installed.c_str())));
    Icon* pin = desk.tarvek.makeIcon(L"data/textures/icons/close.dds", IconKind::HideButton);
    desk.tarvek.topBar().state().m_pHideButton = pin;
    pin->setCursorText(L"Hide the bar");
    ASSERT_TRUE(pin->getPictureSprite());
    tz2::Texture* pinned = pin->getPictureSprite()->getTexture();
    ASSERT_TRUE(pinned);
    const std::wstring saved = tz2test::programFolders().user + L"config.ini";

    desk.hover(pin);
    desk.press(600, 10);
    desk.tarvek.release(600, 10);
    EXPECT_FALSE(desk.tarvek.topBar().state().m_bBarPinned);
    tz2::Texture* unpinned = pin->getPictureSprite()->getTexture();
    ASSERT_TRUE(unpinned);
    EXPECT_NE(unpinned->getFilename().getFullPath().find(L"down.dds"), std::wstring::npos);
    EXPECT_EQ(pin->getCursorText(), L"Show the bar");
    EXPECT_EQ(savedKey(saved), L"0");
    EXPECT_FALSE(desk.tarvek.mouse().view().markedHeld) << "the press is the pin's";

    desk.hover(pin);
    desk.press(600, 10);
    desk.tarvek.release(600, 10);
    EXPECT_TRUE(desk.tarvek.topBar().state().m_bBarPinned);
    EXPECT_EQ(pin->getPictureSprite()->getTexture(), pinned);
    EXPECT_EQ(pin->getCursorText(), L"Hide the bar");
    EXPECT_EQ(savedKey(saved), L"1");
}

// A move to the pixel handled last does nothing; one pixel further is a drag.
TEST(PointerInput, MoveToTheSamePixelIsDropped)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    desk.hover(nullptr);
    desk.press(400, 200);
    desk.tarvek.moveTo(400, 200);
    EXPECT_FALSE(desk.input().m_bLeftDragged);
    desk.tarvek.moveTo(401, 200);
    EXPECT_TRUE(desk.input().m_bLeftDragged);
}

// The right button's pan (its press starts it, its release ends it): the
// desktop view stops where it still touches the scene bounds, the screen
// space has no end.
TEST(PointerInput, PanStopsAtTheSceneBoundsOnlyOnTheDesktop)
{
    const struct {
        const char* name;
        bool screenSpace;
        float expectedOffsetX;
    } rows[] = {{"desktop", false, 1.0f}, {"screen space", true, 2.0f * 900.0f / 999.0f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        desk.tarvek.spaces().m_bScreenSpaceMode = row.screenSpace;
        desk.tarvek.views().m_SceneBounds = tz2::RectFloat(0.0f, 0.0f, 1.0f, 1.0f);
        // Twice 900 pixels to the left: pressed at the right, let go at the
        // left, back without the button.
        for (int i = 0; i < 2; ++i) {
            desk.tarvek.moveTo(900, 250);
            desk.tarvek.post(WM_RBUTTONDOWN, 900, 250, MK_RBUTTON);
            desk.tarvek.post(WM_MOUSEMOVE, i, 250, MK_RBUTTON);
            EXPECT_TRUE(desk.input().m_bRightDragged);
            desk.tarvek.post(WM_RBUTTONUP, i, 250);
        }
        const CameraView& view =
            row.screenSpace ? desk.tarvek.views().m_ScreenSpaceView : desk.tarvek.views().m_DesktopView;
        EXPECT_NEAR(view.offsetX, row.expectedOffsetX, 0.002f);
    }
}

// A carry of a wholly marked rectangle group moves every icon and the
// group's frame by the pointer's step, once each, however many members
// are carried.
TEST(PointerInput, CarryMovesAFullyMarkedGroupOncePerMove)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    std::vector<Icon*> members = {desk.icon(L"a.txt", 100, 100), desk.icon(L"b.txt", 200, 100),
                                  desk.icon(L"c.txt", 300, 100)};
    Group* group = desk.group(members, GroupShape::Rectangle);
    group->setRect(tz2::RectFloat(0.1f, 0.2f, 0.4f, 0.3f));
    std::vector<Icon*> all;
    group->collectIcons(all);
    desk.mark(all);
    std::vector<V> before;
    for (Icon* each : all) before.push_back(each->getPosition());

    desk.hover(members[1]);
    desk.press(210, 110);
    desk.tarvek.moveTo(310, 160);
    const V step = Desk::scene(310, 160) - Desk::scene(210, 110);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_NEAR(all[i]->getPosition().x, before[i].x + step.x, 1e-5f) << i;
        EXPECT_NEAR(all[i]->getPosition().y, before[i].y + step.y, 1e-5f) << i;
    }
    EXPECT_NEAR(group->getRect().left, 0.1f + step.x, 1e-5f);
    EXPECT_NEAR(group->getRect().bottom, 0.3f + step.y, 1e-5f);
    EXPECT_TRUE(desk.tarvek.layout().state().m_bLayoutChanged);

    desk.tarvek.release(310, 160);
    EXPECT_FALSE(desk.tarvek.mouse().view().markedHeld);
    EXPECT_FALSE(desk.tarvek.mouse().view().heldAnchor);
}

// The middle press: nearer than 3 pixels it stays a click; a drag of the
// view starts mostly vertically beyond 3 pixels (zoom by drag), else beyond
// 25 pixels (a zoom rectangle: in to the right, out to the left).
TEST(PointerInput, MiddleDragStartsItsModeByDirectionAndLength)
{
    const struct {
        tz2::Vector2Int to;
        bool dragged;
        int kind; // -1: no mode
    } rows[] = {{{502, 250}, false, -1}, {{503, 250}, true, -1}, {{497, 250}, true, -1},
                {{500, 253}, true, -1},  {{500, 254}, true, 1},  {{501, 246}, true, 1},
                {{525, 250}, true, -1},  {{526, 250}, true, 0},  {{474, 252}, true, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.to.x << ", " << row.to.y);
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        desk.pressMiddle(500, 250);
        const InteractionState& in = desk.input();
        ASSERT_TRUE(in.m_bMiddleDown);
        const float zoom = desk.tarvek.views().m_DesktopView.zoomX;
        desk.tarvek.moveTo(row.to.x, row.to.y);
        EXPECT_EQ(in.m_bMiddleDragged, row.dragged);
        const InputView view = desk.tarvek.mouse().view();
        EXPECT_EQ(view.middleDrag, row.kind >= 0);
        if (row.kind < 0) continue;
        EXPECT_EQ(view.zoomRect, row.kind != 1);
        if (row.kind == 1) {
            // The next step up zooms in (too short for the warp).
            desk.tarvek.moveTo(row.to.x, row.to.y - 1);
            EXPECT_GT(desk.tarvek.views().m_DesktopView.zoomX, zoom);
        } else {
            EXPECT_EQ(view.zoomDirection, row.kind);
            EXPECT_FLOAT_EQ(view.zoomRectangle.left, std::min(Desk::scene(500, 250).x, Desk::scene(row.to.x, 0).x));
            EXPECT_FLOAT_EQ(view.zoomRectangle.right, std::max(Desk::scene(500, 250).x, Desk::scene(row.to.x, 0).x));
        }
    }
}

// The first move after a press on empty space starts the chosen tool.
TEST(PointerInput, FirstMoveFromEmptySpaceStartsTheSelectionTool)
{
    for (const SelectionTool tool : {SelectionToolRect, SelectionToolBrush, SelectionToolFreeLine}) {
        SCOPED_TRACE(int(tool));
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        desk.tarvek.mouse().selectionTools().choose(tool);
        desk.hover(nullptr);
        desk.press(400, 200);
        EXPECT_FALSE(desk.tarvek.mouse().view().selecting);
        desk.tarvek.moveTo(420, 220);
        const InputView view = desk.tarvek.mouse().view();
        EXPECT_TRUE(view.isSelecting(tool));
        if (tool == SelectionToolFreeLine) {
            ASSERT_NE(view.selectionStroke, nullptr);
            ASSERT_EQ(view.selectionStroke->size(), 2u) << "the press point and the move's";
            EXPECT_FLOAT_EQ((*view.selectionStroke)[1].x, Desk::scene(420, 220).x);
        }
        desk.tarvek.release(420, 220);
        EXPECT_FALSE(desk.tarvek.mouse().view().selecting);
        EXPECT_EQ(desk.tarvek.mouse().view().selectionStroke, nullptr);

        // The press starts its selection once: cancelled by Escape, the
        // next move with the button still held starts none.
        desk.press(400, 200);
        desk.tarvek.moveTo(420, 220);
        ASSERT_TRUE(desk.tarvek.mouse().view().isSelecting(tool));
        desk.tarvek.tap(VK_ESCAPE);
        EXPECT_FALSE(desk.tarvek.mouse().view().selecting);
        desk.tarvek.moveTo(440, 240);
        EXPECT_FALSE(desk.tarvek.mouse().view().selecting);
        desk.tarvek.release(440, 240);
    }
}

// With the selection menu's one-depth choice, the selection's first move
// picks at the pointer: the icon nearest to it gives the focal depth, so
// the selection takes the icons of that depth; an icon under the pointer
// is no nearest one and leaves the depth.
TEST(PointerInput, TheSelectionsPickFocusesOnTheNearestIcon)
{
    for (const bool overAnIcon : {false, true}) {
        SCOPED_TRACE(overAnIcon ? "over an icon" : "beside the icons");
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        Icon* nearest = desk.icon(L"a.txt", 300, 150, 0.02f);
        desk.icon(L"b.txt", 900, 450, 0.4f);
        Icon* under = desk.icon(L"c.txt", 600, 20, 0.1f);
        desk.tarvek.mouse().selectionTools().toggleAllDepths(); // plane selection
        desk.tarvek.views().m_fFocalDepth = 1.0f;
        desk.hover(nullptr);
        const int x = overAnIcon ? 620 : 400;
        const int y = overAnIcon ? 40 : 200;
        desk.press(x - 20, y - 20);
        desk.tarvek.moveTo(x, y);
        ASSERT_TRUE(desk.tarvek.mouse().view().isSelecting(SelectionToolRect));
        EXPECT_EQ(desk.tarvek.hover().m_pPickedIcon, overAnIcon ? under : nearest);
        EXPECT_EQ(desk.tarvek.hover().m_pNearestIcon, overAnIcon ? nullptr : nearest);
        EXPECT_FLOAT_EQ(desk.tarvek.views().m_fFocalDepth, overAnIcon ? 1.0f : 0.02f);
        desk.tarvek.release(x, y);
    }
}

// The free-hand selection draws its outline while the button is held; the
// release hides the outline's lines and gives them back to the pool, where
// the next selection's outline finds them.
TEST(PointerInput, TheFreeHandOutlineGoesWithTheRelease)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    SceneElements& scene = desk.tarvek.scene();
    scene.m_pLines = tz2::makePtr<tz2::Node>();
    auto linesMade = [&] { return scene.m_pLines->getLinkList(tz2::tags::PropRenderingOperationDraw()).size(); };
    auto visibleLines = [&] {
        size_t visible = 0;
        for (const tz2::Ptr& line : scene.m_pLines->getLinkList(tz2::tags::PropRenderingOperationDraw()))
            visible += static_cast<tz2::Line*>(line.get())->isVisible() ? 1 : 0;
        return visible;
    };
    desk.tarvek.mouse().selectionTools().choose(SelectionToolFreeLine);
    desk.hover(nullptr);
    auto stroke = [&](int dx) {
        desk.press(400 + dx, 200);
        for (const V point : {V(420, 220), V(460, 210), V(480, 260)}) {
            desk.tarvek.moveTo(int(point.x) + dx, int(point.y));
            desk.tarvek.frameLoop().updateBrushAndStroke();
        }
    };
    stroke(0);
    ASSERT_TRUE(desk.tarvek.mouse().view().isSelecting(SelectionToolFreeLine));
    const size_t outline = scene.m_StrokeLines.size();
    ASSERT_GE(outline, 3u);
    EXPECT_EQ(visibleLines(), outline) << "the outline while the button is held";

    desk.tarvek.release(480, 260);
    desk.tarvek.frameLoop().updateBrushAndStroke();
    EXPECT_FALSE(desk.tarvek.mouse().view().selecting);
    EXPECT_TRUE(scene.m_StrokeLines.empty());
    EXPECT_EQ(visibleLines(), 0u) << "no outline after the release";
    EXPECT_EQ(scene.m_LinePool.size(), linesMade()) << "every line back in the pool";

    const size_t made = linesMade();
    stroke(10);
    EXPECT_EQ(linesMade(), made) << "the next outline takes the pooled lines";
    EXPECT_GT(visibleLines(), 0u);
    desk.tarvek.release(490, 260);
    EXPECT_EQ(visibleLines(), 0u);
}

// Dragging a line group's end marker re-arranges the line from the other
// marker; the start marker reverses it; neither makes a group on release.
TEST(PointerInput, LineMarkerDragRearrangesWithoutANewGroup)
{
    for (const bool start : {true, false}) {
        SCOPED_TRACE(start ? "start marker" : "end marker");
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        std::vector<Icon*> members = {desk.icon(L"a.txt", 100, 300), desk.icon(L"b.txt", 300, 300)};
        Group* group = desk.group(members, GroupShape::Line);
        std::vector<Icon*> all;
        group->collectIcons(all);
        desk.mark(all);
        Icon* dragged = start ? group->getLineStart() : group->getLineEnd();
        Icon* other = start ? group->getLineEnd() : group->getLineStart();

        desk.hover(dragged);
        desk.press(50, 300);
        const V fixedAt = other->getCentre();
        desk.tarvek.moveTo(60, 320);
        // What each step hands the placement stands beside in
        // PointerMove.DraggingAGroupsMarkerStartsItsRearrangement.
        const InputView running = desk.tarvek.mouse().view();
        EXPECT_TRUE(running.isArranging(GroupShape::Line));
        EXPECT_TRUE(running.arrangementAnchored);
        EXPECT_FALSE(running.drawsNewGroup);
        EXPECT_FLOAT_EQ(other->getCentre().x, fixedAt.x) << "the other end marker stays";
        EXPECT_FLOAT_EQ(other->getCentre().y, fixedAt.y);

        // Laid out from the fixed marker to the pointer, the dragged
        // marker's neighbour next to it: with the start marker dragged, the
        // order runs backwards from the fixed end.
        desk.tarvek.moveTo(700, 400);
        const V pointer = Desk::scene(700, 400);
        const auto distance = [&pointer](const Icon* icon) {
            const V d = icon->getCentre() - pointer;
            return std::sqrt(d.x * d.x + d.y * d.y);
        };
        Icon* neighbour = start ? members[0] : members[1];
        Icon* distant = start ? members[1] : members[0];
        EXPECT_LT(distance(neighbour), distance(distant));
        EXPECT_LT(distance(dragged), distance(neighbour));
        EXPECT_LT(distance(distant), distance(other));

        EXPECT_FLOAT_EQ(other->getCentre().x, fixedAt.x);

        desk.tarvek.release(700, 400);
        EXPECT_FALSE(desk.tarvek.mouse().isArranging());
        EXPECT_EQ(desk.tarvek.items().m_Groups.size(), 1u);
    }
}

// A corner handle of a back-space picture dragged past the opposite corner
// stops at a tenth of the start scale; a top-left handle keeps the
// bottom-right corner where it was.
TEST(PointerInput, ResizeHandlePastTheOppositeCornerStopsAtATenth)
{
    const struct {
        const char* name;
        int corner; // top-left, top-right, bottom-left, bottom-right
        tz2::Vector2Int to;
    } rows[] = {{"bottom-right", 3, {100, 50}}, {"top-left", 0, {900, 450}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        desk.tarvek.spaces().m_bBackSpaceMode = true;
        Icon* picture = desk.icon(L"p.txt", 300, 200, 0.2f);
        picture->setScaleX(2.0f);
        picture->setScaleY(1.0f);
        const V topLeft = picture->getPosition();
        const V bottomRight = picture->getBottomRight();
        HoverState& hover = desk.tarvek.hover();
        hover.m_bOverResizeHandle = true;
        hover.m_pHandlePicture = picture;
        hover.m_pHoveredHandleIcons[row.corner] = picture;
        desk.hover(picture);
        const V at = row.corner == 3 ? bottomRight : topLeft;
        desk.press(int(at.x * 999.0f), int(at.y * 499.0f));
        ASSERT_TRUE(desk.tarvek.mouse().view().resizing);
        desk.tarvek.moveTo(row.to.x, row.to.y);
        EXPECT_FLOAT_EQ(picture->getScaleX(), 0.2f);
        EXPECT_FLOAT_EQ(picture->getScaleY(), 0.1f);
        if (row.corner == 0) {
            EXPECT_NEAR(picture->getPosition().x, bottomRight.x + (topLeft.x - bottomRight.x) * 0.1f, 1e-5f);
            EXPECT_NEAR(picture->getPosition().y, bottomRight.y + (topLeft.y - bottomRight.y) * 0.1f, 1e-5f);
        } else {
            EXPECT_FLOAT_EQ(picture->getPosition().x, topLeft.x);
        }
        EXPECT_FALSE(desk.tarvek.mouse().view().markedHeld) << "a resize carries nothing";
        desk.tarvek.release(row.to.x, row.to.y);
        EXPECT_FALSE(desk.tarvek.mouse().view().resizing);
    }
}

// Escape during a carry puts every carried icon back where the press found
// it, the one the first move took out of its group back into it, and none
// stays on top of the icon it was carried over; the marks stay, the moves
// until the release carry nothing and the release drops nothing.
TEST(PointerInput, EscapeDuringACarryPutsTheIconsBack)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    Icon* a = desk.icon(L"a.txt", 100, 100);
    Icon* b = desk.icon(L"b.txt", 200, 100);
    Icon* c = desk.icon(L"c.txt", 300, 100);
    Group* line = desk.group({b, c}, GroupShape::Line);
    Icon* other = desk.icon(L"other.txt", 600, 300);
    desk.mark({a, b});
    const std::vector<Icon*> icons = {a, b, c, other};
    std::vector<V> before;
    for (Icon* icon : icons) before.push_back(icon->getPosition());
    const std::vector<Icon*> members = line->getMembers();

    desk.hover(a);
    desk.press(110, 110);
    desk.tarvek.moveTo(400, 250);
    desk.tarvek.moveTo(610, 310);
    ASSERT_TRUE(desk.tarvek.mouse().view().carrying);
    ASSERT_EQ(b->getGroup(), nullptr) << "the first move took it out of its group";
    ASSERT_TRUE(a->containsPoint(other->getCentre())) << "carried onto the other icon";

    desk.tarvek.tap(VK_ESCAPE);
    EXPECT_FALSE(desk.tarvek.mouse().view().markedHeld);
    for (size_t i = 0; i < icons.size(); ++i) {
        EXPECT_NEAR(icons[i]->getPosition().x, before[i].x, 1e-5f) << i;
        EXPECT_NEAR(icons[i]->getPosition().y, before[i].y, 1e-5f) << i;
    }
    EXPECT_EQ(b->getGroup(), line);
    EXPECT_EQ(line->getMembers(), members);
    for (Icon* carried : {a, b}) {
        EXPECT_FALSE(carried->containsPoint(other->getCentre()));
        EXPECT_FALSE(other->containsPoint(carried->getCentre()));
    }
    EXPECT_EQ(desk.marked(), (std::vector<Icon*>{a, b})) << "the cancel is all that Escape does";

    desk.hover(other);
    desk.tarvek.moveTo(650, 330);
    desk.tarvek.release(650, 330);
    for (size_t i = 0; i < icons.size(); ++i)
        EXPECT_NEAR(icons[i]->getPosition().x, before[i].x, 1e-5f) << i << ": nothing follows the pointer";
    EXPECT_EQ(desk.marked(), (std::vector<Icon*>{a, b})) << "no click on the release either";
}

// Escape while a handle is dragged puts the picture back as the press found
// it; the moves until the release no longer resize it.
TEST(PointerInput, EscapeDuringAResizePutsThePictureBack)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    desk.tarvek.spaces().m_bBackSpaceMode = true;
    Icon* picture = desk.icon(L"p.txt", 300, 200, 0.2f);
    picture->setScaleX(2.0f);
    picture->setScaleY(1.0f);
    const V topLeft = picture->getPosition();
    const V bottomRight = picture->getBottomRight();
    HoverState& hover = desk.tarvek.hover();
    hover.m_bOverResizeHandle = true;
    hover.m_pHandlePicture = picture;
    hover.m_pHoveredHandleIcons[3] = picture;
    desk.hover(picture);
    Icon* marked = desk.icon(L"m.txt", 800, 100);
    desk.mark({marked});
    desk.press(int(bottomRight.x * 999.0f), int(bottomRight.y * 499.0f));
    desk.tarvek.moveTo(900, 450);
    ASSERT_TRUE(marked->isMarked());
    ASSERT_GT(picture->getScaleX(), 2.0f);

    desk.tarvek.tap(VK_ESCAPE);
    EXPECT_FALSE(desk.tarvek.mouse().view().resizing);
    EXPECT_FLOAT_EQ(picture->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(picture->getScaleY(), 1.0f);
    EXPECT_EQ(picture->getPosition().x, topLeft.x);
    EXPECT_EQ(picture->getPosition().y, topLeft.y);
    EXPECT_TRUE(marked->isMarked()) << "the cancel is all that Escape does";

    desk.tarvek.moveTo(700, 400);
    desk.tarvek.release(700, 400);
    EXPECT_FLOAT_EQ(picture->getScaleX(), 2.0f);
    EXPECT_EQ(picture->getPosition().x, topLeft.x);
}

// Depth scaling by the middle button while carrying: a flick up by half
// the screen in one move keeps every size above zero; a small step down
// grows them by 1 + dy x 3.1 about the middle press point.
TEST(PointerInput, DepthScalingKeepsSizesPositive)
{
    const struct {
        const char* name;
        int toY;
        bool exact;
    } rows[] = {{"flick up", 0, false}, {"step down", 260, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        Icon* a = desk.icon(L"a.txt", 400, 200, 0.1f);
        desk.mark({a});
        desk.hover(a);
        desk.press(410, 210);
        // The middle press while carrying.
        desk.pressMiddle(500, 250);
        ASSERT_TRUE(desk.input().m_bMiddleDown);
        const V position = a->getPosition();
        desk.tarvek.moveTo(500, row.toY);
        EXPECT_GT(a->getSize(), 0.0f);
        EXPECT_GT(a->getCurrentSize(), 0.0f);
        if (row.exact) {
            const float f = 1.0f + (Desk::scene(500, row.toY).y - Desk::scene(500, 250).y) * 3.1f;
            const V centre = Desk::scene(500, 250);
            EXPECT_NEAR(a->getSize(), 0.1f * f, 1e-5f);
            EXPECT_NEAR(a->getPosition().x, centre.x + (position.x - centre.x) * f, 1e-5f);
        }
        EXPECT_TRUE(desk.tarvek.mouse().view().pointerHeld);
    }
}

// Icons forgotten mid-drag (their files vanished): the carry goes on with
// the first marked icon left as its anchor, and ends when none is marked.
TEST(PointerInput, CarrySurvivesForgottenIcons)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    tz2::PtrOf<Icon> a = desk.icon(L"a.txt", 100, 100);
    tz2::PtrOf<Icon> b = desk.icon(L"b.txt", 300, 100);
    desk.mark({a.get(), b.get()});
    desk.hover(a.get());
    desk.press(110, 110);
    desk.tarvek.moveTo(120, 110);
    desk.tarvek.icons().forgetIcon(a.get(), true);
    ASSERT_FALSE(desk.tarvek.mouse().view().heldAnchor);
    const V before = b->getPosition();
    desk.tarvek.moveTo(140, 110);
    EXPECT_EQ(desk.tarvek.mouse().view().heldAnchor, b.get());
    EXPECT_TRUE(desk.tarvek.mouse().view().carrying);
    EXPECT_NEAR(b->getPosition().x, before.x + Desk::scene(20, 0).x, 1e-5f);

    desk.tarvek.icons().forgetIcon(b.get(), true);
    desk.tarvek.moveTo(160, 110);
    EXPECT_FALSE(desk.tarvek.mouse().view().markedHeld);
    desk.tarvek.release(160, 110);
}

// A rectangle group's corner marker starts a grid re-arrangement from the
// opposite corner; a group that is gone ends it.
TEST(PointerInput, CornerDragRearrangesTheGridUntilItsGroupGoes)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    std::vector<Icon*> members = {desk.icon(L"a.txt", 200, 200), desk.icon(L"b.txt", 300, 200)};
    Group* group = desk.group(members, GroupShape::Rectangle);
    group->setRect(tz2::RectFloat(0.2f, 0.4f, 0.4f, 0.6f));
    std::vector<Icon*> all;
    group->collectIcons(all);
    desk.mark(all);
    desk.hover(group->getCornerBottomRight());
    desk.press(420, 310);
    desk.tarvek.moveTo(430, 320);
    const InputView running = desk.tarvek.mouse().view();
    ASSERT_TRUE(running.isArranging(GroupShape::Rectangle));
    EXPECT_TRUE(running.arrangementAnchored);
    EXPECT_FALSE(running.drawsNewGroup);
    // The group's rectangle: the opposite corner fixed, the dragged one
    // where it was under the pointer, and following it.
    EXPECT_FLOAT_EQ(group->getRect().left, 0.2f);
    EXPECT_FLOAT_EQ(group->getRect().top, 0.4f);
    EXPECT_NEAR(group->getRect().right, 0.4f, 1e-5f);
    EXPECT_NEAR(group->getRect().bottom, 0.6f, 1e-5f);
    desk.tarvek.moveTo(435, 326);
    EXPECT_FLOAT_EQ(group->getRect().left, 0.2f);
    EXPECT_NEAR(group->getRect().right, 0.4f + Desk::scene(435, 326).x - Desk::scene(430, 320).x, 1e-5f);
    EXPECT_NEAR(group->getRect().bottom, 0.6f + Desk::scene(435, 326).y - Desk::scene(430, 320).y, 1e-5f);

    // The group goes with its markers (their files' resync): the removal
    // paths forget the markers and the group.
    std::vector<Icon*> markers;
    group->collectMarkers(markers);
    for (Icon* marker : markers) desk.tarvek.icons().forgetIcon(marker, true);
    desk.tarvek.icons().forgetGroup(group);
    desk.tarvek.moveTo(440, 330);
    EXPECT_FALSE(desk.tarvek.mouse().isArranging());
    EXPECT_TRUE(desk.tarvek.mouse().view().carrying) << "the members are still carried";
    desk.tarvek.release(440, 330);
    EXPECT_EQ(desk.tarvek.items().m_Groups.size(), 1u);
}

// An arrangement armed for a new group (keys G, D, F or the group-shape
// menu) takes its anchor at the press; the release after a drag makes the
// group of that shape from the marked icons; a release without a drag (and
// a stroke of a single point) makes none.
TEST(PointerInput, ArmedArrangementMakesItsGroupOnlyAfterADrag)
{
    const struct {
        const char* name;
        GroupShape shape;
        bool drag;
    } rows[] = {{"line dragged", GroupShape::Line, true},       {"line clicked", GroupShape::Line, false},
                {"grid dragged", GroupShape::Rectangle, true},  {"grid clicked", GroupShape::Rectangle, false},
                {"stroke dragged", GroupShape::FreePath, true}, {"stroke clicked", GroupShape::FreePath, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        Icon* a = desk.icon(L"a.txt", 100, 100);
        Icon* b = desk.icon(L"b.txt", 200, 100);
        desk.mark({a, b});
        desk.tarvek.mouse().armGroupDrawing(row.shape, false);
        ASSERT_TRUE(desk.tarvek.mouse().view().isArranging(row.shape));
        EXPECT_FALSE(desk.tarvek.mouse().view().arrangementAnchored);
        desk.hover(nullptr);
        desk.press(400, 300);
        EXPECT_TRUE(desk.tarvek.mouse().view().markedHeld);
        EXPECT_FALSE(desk.tarvek.mouse().view().carrying) << "the arrangement holds them";
        EXPECT_EQ(desk.tarvek.mouse().view().heldAnchor, b) << "the last marked icon";
        EXPECT_TRUE(desk.tarvek.mouse().view().arrangementAnchored);
        if (row.drag) {
            desk.tarvek.moveTo(450, 320);
            desk.tarvek.moveTo(500, 350);
        }
        desk.tarvek.release(row.drag ? 500 : 400, row.drag ? 350 : 300);
        const std::vector<tz2::PtrOf<Group>>& groups = desk.tarvek.items().m_Groups;
        ASSERT_EQ(groups.size(), row.drag ? 1u : 0u);
        if (row.drag) {
            EXPECT_EQ(groups[0]->getShape(), row.shape);
            EXPECT_EQ(a->getGroup(), groups[0].get());
            EXPECT_EQ(b->getGroup(), groups[0].get());
        }
        EXPECT_FALSE(desk.tarvek.mouse().isArranging());
        EXPECT_FALSE(desk.tarvek.mouse().view().markedHeld);
    }
}

// The unpinned bar follows the pointer's moves: away from the top edge it
// closes, at the middle of the top edge it slides in again.
TEST(PointerInput, UnpinnedTopBarFollowsThePointer)
{
    double now = 1.0; // outlives the desk that reads it
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    desk.tarvek.clock().setSource([&now] { return now; });
    TopBarState& bar = desk.tarvek.topBar().state();
    bar.m_bBarPinned = false;
    desk.tarvek.moveTo(500, 200);
    EXPECT_TRUE(bar.m_bClosing);
    now = 10.0; // the closing is over
    desk.tarvek.moveTo(500, 0);
    EXPECT_TRUE(bar.m_bOpening);
    EXPECT_FALSE(bar.m_bClosing);

    bar.m_bBarPinned = true;
    bar.m_bOpening = false;
    desk.tarvek.moveTo(500, 200);
    EXPECT_FALSE(bar.m_bClosing) << "a pinned bar stays";
}

// The layout timer on driven ticks (milliseconds).
int64_t g_iLayoutTicks = 0;
int64_t layoutTicks() { return g_iLayoutTicks; }

// A carry ends with the release, and the layout is saved 600 ms later with
// the icon at its new place.
TEST(PointerInput, CarriedIconIsSavedWhereReleased)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    desk.tarvek.layout().state().m_LayoutChangeTimer = tz2::Timer(&layoutTicks, 1000.0);
    // A file of the desktop folder: the snapshot keeps the icons of files
    // that exist.
    const std::wstring file = tz2test::desktopFolder() + L"/carried.txt";
    ASSERT_TRUE(tz2::writeFile(file, "x", 1));
    Icon* a = desk.tarvek.makeIcon(file, IconKind::File);
    a->setSize(0.05f);
    a->setCurrentSize(0.05f);
    a->jumpToPosition(Desk::scene(100, 100));
    a->setId(desk.tarvek.layout().allocateIconId());
    desk.hover(a);
    desk.press(110, 110);
    desk.tarvek.moveTo(200, 150);
    desk.tarvek.moveTo(310, 210);
    desk.tarvek.release(310, 210);
    const V released = a->getPosition();
    EXPECT_NEAR(released.x, Desk::scene(300, 200).x, 1e-5f);
    EXPECT_NEAR(released.y, Desk::scene(300, 200).y, 1e-5f);
    EXPECT_FALSE(desk.tarvek.mouse().view().markedHeld);

    g_iLayoutTicks += 599;
    desk.tarvek.frame();
    EXPECT_TRUE(desk.tarvek.layout().state().m_bLayoutChanged) << "not yet";
    // More than 600 ms.
    g_iLayoutTicks += 2;
    desk.tarvek.frame();
    EXPECT_FALSE(desk.tarvek.layout().state().m_bLayoutChanged) << "saved";
    ASSERT_NE(desk.tarvek.layout().state().m_CurrentSnapshotName, L"notset");

    // What was saved: moved away, the snapshot puts it back.
    a->jumpToPosition(V(0.9f, 0.9f));
    desk.tarvek.layout().reloadCurrentSnapshot();
    EXPECT_NEAR(a->getPosition().x, released.x, 1e-4f);
    EXPECT_NEAR(a->getPosition().y, released.y, 1e-4f);
    DeleteFileW(file.c_str());
}

// Input that reaches the handlers inside another entry point's modal loop
// (a message box, a dialog, OLE's drag loop) changes nothing under it; only
// the release lets go of the held button.
TEST(PointerInput, NestedInputOnlyLetsGoOfTheButton)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    Icon* a = desk.icon(L"a.txt", 100, 100);
    Icon* b = desk.icon(L"b.txt", 300, 100);
    desk.hover(a);
    desk.press(110, 110);
    const V place = a->getPosition();
    {
        const HandlerNesting::Entry waiting(desk.tarvek.nesting());
        desk.tarvek.moveTo(200, 200);
        EXPECT_EQ(a->getPosition().x, place.x);
        desk.hover(b);
        desk.tarvek.post(WM_LBUTTONDOWN, 310, 110, MK_LBUTTON);
        EXPECT_FALSE(b->isMarked());
        desk.tarvek.release(310, 110);
        EXPECT_FALSE(desk.input().m_bLeftDown);
        EXPECT_TRUE(desk.tarvek.mouse().view().carrying) << "the press's end waits for the loop";
    }
    EXPECT_EQ(desk.marked(), std::vector<Icon*>{a});
}

// A drag from empty space draws the rectangle selection: the release marks
// the icons it met, and only those.
TEST(PointerInput, DragFromEmptySpaceOverTwoIconsMarksBoth)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    Icon* a = desk.icon(L"a.txt", 200, 200);
    Icon* b = desk.icon(L"b.txt", 300, 220);
    Icon* c = desk.icon(L"c.txt", 700, 400);
    desk.hover(nullptr);
    desk.press(150, 150);
    desk.tarvek.moveTo(250, 250);
    EXPECT_TRUE(desk.tarvek.mouse().view().isSelecting(SelectionToolRect));
    desk.tarvek.moveTo(400, 320);
    desk.tarvek.release(400, 320);
    EXPECT_TRUE(a->isMarked());
    EXPECT_TRUE(b->isMarked());
    EXPECT_FALSE(c->isMarked());
    EXPECT_EQ(desk.marked(), (std::vector<Icon*>{a, b}));
    EXPECT_FALSE(desk.tarvek.mouse().view().selecting);
}

// A free-hand outline drawn around one icon marks it at the release, and
// only it.
TEST(PointerInput, AFreeHandOutlineMarksTheIconsItEncloses)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    Icon* inside = desk.icon(L"in.txt", 280, 220);
    Icon* outside = desk.icon(L"out.txt", 700, 420);
    desk.tarvek.mouse().selectionTools().choose(SelectionToolFreeLine);
    desk.hover(nullptr);
    desk.press(100, 100);
    for (const tz2::Vector2Int point :
         {tz2::Vector2Int(500, 100), tz2::Vector2Int(500, 400), tz2::Vector2Int(100, 400)})
        desk.tarvek.moveTo(point.x, point.y);
    desk.tarvek.release(100, 400);
    EXPECT_TRUE(inside->isMarked());
    EXPECT_FALSE(outside->isMarked());
    EXPECT_EQ(desk.marked(), std::vector<Icon*>{inside});
}

// Escape during a rectangle or free-hand selection ends it: the rubber band
// or the outline goes at once, and the release marks nothing it went over.
TEST(PointerInput, EscapeEndsASelectionThatThenMarksNothing)
{
    for (const SelectionTool tool : {SelectionToolRect, SelectionToolFreeLine}) {
        SCOPED_TRACE(int(tool));
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        SceneElements& scene = desk.tarvek.scene();
        scene.m_pLines = tz2::makePtr<tz2::Node>();
        scene.m_pRect1 = tz2::makePtr<tz2::Rect>();
        scene.m_pRect2 = tz2::makePtr<tz2::Rect>();
        Icon* a = desk.icon(L"a.txt", 200, 200);
        desk.tarvek.mouse().selectionTools().choose(tool);
        desk.hover(nullptr);
        desk.press(150, 150);
        for (const tz2::Vector2Int point :
             {tz2::Vector2Int(400, 150), tz2::Vector2Int(400, 320), tz2::Vector2Int(150, 320)}) {
            desk.tarvek.moveTo(point.x, point.y);
            desk.tarvek.frameLoop().updateBrushAndStroke();
        }
        ASSERT_TRUE(desk.tarvek.mouse().view().isSelecting(tool));
        if (tool == SelectionToolFreeLine) {
            ASSERT_FALSE(scene.m_StrokeLines.empty());
        }
        if (tool == SelectionToolRect) {
            ASSERT_NE(scene.m_pRect1->getRect(), tz2::RectFloat()) << "the rubber band";
        }

        desk.tarvek.tap(VK_ESCAPE);
        EXPECT_FALSE(desk.tarvek.mouse().view().selecting);
        EXPECT_TRUE(scene.m_StrokeLines.empty()) << "no outline left";
        EXPECT_EQ(scene.m_pRect1->getRect(), tz2::RectFloat()) << "no rubber band left";
        desk.tarvek.moveTo(140, 140);
        desk.tarvek.release(140, 140);
        EXPECT_FALSE(a->isMarked());
        EXPECT_TRUE(desk.marked().empty());
    }
}

// The group under carried icons becomes the drop group (the release puts
// them in): only one with no marked member, while no carried icon is in the
// back space and no other icon is under the pointer.
TEST(PointerInput, CarryOverAGroupMakesItTheDropGroup)
{
    const struct {
        const char* name;
        bool memberMarked, backSpace, otherIconHovered;
        bool dropGroup;
    } rows[] = {{"free group", false, false, false, true},
                {"a member marked", true, false, false, false},
                {"a back-space icon carried", false, true, false, false},
                {"another icon under the pointer", false, false, true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        Icon* a = desk.icon(L"a.txt", 100, 100);
        Icon* c = desk.icon(L"c.txt", 600, 300);
        Icon* d = desk.icon(L"d.txt", 650, 300);
        Group* group = desk.group({c, d}, GroupShape::Rectangle);
        group->setRect(tz2::RectFloat(0.55f, 0.55f, 0.75f, 0.75f));
        // With Ctrl the press keeps the member's mark.
        if (row.memberMarked) desk.mark({c});
        desk.input().m_bCtrlHeld = row.memberMarked;
        if (row.backSpace) a->setBackSpaceFlag(true);
        desk.hover(a);
        desk.press(110, 110);
        desk.hover(row.otherIconHovered ? d : nullptr);
        desk.tarvek.pointer = Desk::scene(650, 320); // what the groups read
        desk.tarvek.moveTo(650, 320);
        ASSERT_TRUE(desk.tarvek.mouse().view().carrying);
        EXPECT_EQ(desk.tarvek.mouse().view().dropGroup, row.dropGroup ? group : nullptr);
        desk.tarvek.release(650, 320);
        EXPECT_FALSE(desk.tarvek.mouse().view().dropGroup);
        EXPECT_EQ(c->getGroup() == group && d->getGroup() == group && a->getGroup() == group, row.dropGroup)
            << "dropped into the group it offered";
    }
}

} // namespace
