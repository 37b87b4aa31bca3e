// The marking part alone, on icons made with stand-in services, a camera of
// its own and recording calls: the search and its count, the same-size
// select by the menu icon, the marking the space switch remembered, the
// pick's hover state, the plates as the input and the renderer let them
// show, the hotkey groups (which keys bind, what a key flies to and
// marks), and what the arrangements ask: the end of the running one, the
// held pointer, the resize's model and the layout change.
#include "desktop/base/ColorScheme.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/base/FrameFlags.h"
#include "desktop/base/LabelFont.h"
#include "desktop/base/SceneElements.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/core/IconPlacement.h"
#include "desktop/core/camera/DesktopCamera.h"
#include "desktop/core/selection/DesktopSelection.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/Group.h"
#include "desktop/items/GroupHost.h"
#include "desktop/items/Icon.h"
#include "desktop/items/KeyShortcutTable.h"
#include "desktop/items/SortOptions.h"
#include "desktop/items/IconDrawing.h"
#include "desktop/items/IconFrameState.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"
#include "scene/graphic/Rect.h"
#include "scene/graphic/Sprite.h"
#include "support/RecordingFileOperations.h"
#include "support/RecordingSceneHost.h"
#include "support/StandInParts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

using V = tz2::Vector2Float;

// Every outside service the selection part needs comes in through SelectionCalls, and here each
// slot either answers from a member of this fixture or records what it was told in one. A test
// sets the answers first, calls the part, then reads the recordings and the icon lists. The icons,
// the camera and the part share m_Items, so a marking set up by hand is the one the part works on.
class DesktopSelectionAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Pointer.rendererWidth = 0;
        const std::wstring file = tz2test::makeTempFolder(L"selectionlang") + L"/english.txt";
        // Each row is group, key and text, parted by tabs, and the blanks inside a text count. The
        // leading blank of " icons found" parts it from the number put before it, which gives "2
        // icons found".
        const std::string texts = "textcenter\tfound\t icons found\n"
                                  "textcenter\tkeyres\tKey reserved\n"
                                  "textcenter\tnoiconsmarked\tNothing marked\n"
                                  "icon\tjumper\tJump location \n"
                                  "icon\tusejumpiconsht\tDouble-click to fly there\n";
        // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs against missing
        // texts and then fails on its messages for the wrong reason.
        ASSERT_TRUE(tz2::writeFile(file, texts.data(), texts.size()));
        ASSERT_TRUE(m_Lang.Load(tz2::Filename(file.c_str())));
        m_Settings.m_bShowSelRect = true;
        m_Settings.m_fSelectionRectFadingOut = 0.5f;
        m_Scene.m_pLines = tz2::makePtr<tz2::Node>();
    }
    // Members are destroyed in reverse order, so m_IconHost would go before m_Items. Emptying the
    // lists here lets go of the icons while the host they were made with still exists.
    void TearDown() override { m_Items.removeAll(); }

    // This runs while m_Selection is being initialised, before m_Camera and m_IconHost exist. The
    // lambdas therefore capture just this and read the members when a slot is called, which must
    // not happen inside the part's constructor.
    SelectionCalls calls()
    {
        SelectionCalls made;
        made.menuIcon = [this] {
            m_Asked.push_back("menuIcon");
            return m_pMenuIcon;
        };
        made.showCentredMessage = [this](const std::wstring& text, float milliseconds) {
            // Text and duration are joined into one string so that a single comparison checks
            // both. The cast drops fractions of a millisecond: 2000.0f is recorded as "2000".
            m_Messages.push_back(text + L" for " + std::to_wstring(int(milliseconds)));
        };
        made.isArranging = [this] { return m_bArranging; };
        made.isLeftHeldOrDragged = [this] { return m_bLeftHeld; };
        // The targets are copied at the moment of the call, so a later flight that refills
        // m_ZoomTargets does not change what an earlier one recorded.
        made.zoomToTargetIcons = [this] { m_Flights.push_back(m_Camera.views().m_ZoomTargets); };
        // The answer does not reset m_bArrangementRuns, so a test sets the flag again for each
        // case it tries.
        made.endGroupDrawing = [this] {
            m_Asked.push_back("endGroupDrawing");
            return m_bArrangementRuns;
        };
        made.input = [this] { return m_Input; };
        made.pointer = [this] { return m_Pointer01; };
        made.markLayoutChanged = [this] { m_Asked.push_back("markLayoutChanged"); };
        made.noteResizeModel = [this](Icon* model) { m_pResizeModel = model; };
        // Both pointers are written on each pick, null included, so nothing from an earlier pick
        // stays in m_Hover.
        made.notePick = [this](Icon* picked, Icon* nearest) {
            m_Hover.m_pPickedIcon = picked;
            m_Hover.m_pNearestIcon = nearest;
        };
        // Without a renderer the slot answers false and leaves both numbers untouched, so the
        // caller must not read them then. The unequal sides, 1000 and 500, make swapped axes show
        // up in the results.
        made.rendererSize = [this](int& width, int& height) {
            if (!m_bRenderer) return false;
            width = 1000;
            height = 500;
            return true;
        };
        return made;
    }

    // The returned pointer does not own the icon. It stays valid because m_Items holds the counted
    // pointer until TearDown, and the order of the calls is the order of the icons in
    // m_Items.m_Icons.
    Icon* iconAt(const V& centre, float size, const std::wstring& name = L"a.txt", bool screenSpace = false,
                 IconKind kind = IconKind::File)
    {
        const tz2::PtrOf<Icon> icon = tz2::makePtr<Icon>(m_IconHost, L"C:/desk/" + name, kind);
        if (screenSpace) icon->setScreenSpace(true);
        // Both sizes get the same value, so an icon starts with no difference between its size and
        // its current size.
        icon->setSize(size);
        icon->setCurrentSize(size);
        icon->jumpToCentre(centre);
        m_Items.m_Icons.push_back(icon);
        return icon.get();
    }
    // A marking lives in two places, the icon's own flag and the list, and both are set here. The
    // list is replaced, but icons of an earlier call keep their flag, so a test that marks twice
    // without unmarking has flagged icons outside the list. The given order is kept.
    void mark(const std::vector<Icon*>& icons)
    {
        for (Icon* icon : icons) icon->setMarked(true);
        m_Items.m_MarkedIcons = icons;
    }
    // Frames and plates are counted apart and must agree, after which either count serves as the
    // answer. The check is an EXPECT because gtest's ASSERT macros cannot be used in a function
    // that returns a value.
    int shownPlates()
    {
        int frames = 0, plates = 0;
        for (const auto& frame : m_Selection.plates().m_SelectionFrames) frames += frame->isVisible() ? 1 : 0;
        for (const auto& plate : m_Selection.plates().m_SelectionPlateSprites) plates += plate->isVisible() ? 1 : 0;
        EXPECT_EQ(frames, plates) << "a frame and a plate for each";
        return frames;
    }

    // Null stands for no menu icon, the case in which the same-size select must leave the marking
    // alone.
    Icon* m_pMenuIcon = nullptr;
    // This answers endGroupDrawing, while m_bArranging answers isArranging. The two are not
    // linked, so a test sets the one its call under test asks for.
    bool m_bArrangementRuns = false;
    InputView m_Input;
    V m_Pointer01{0.5f, 0.5f}; // what the pointer slot answers, normalized
    Icon* m_pResizeModel = nullptr;
    bool m_bArranging = false;
    bool m_bLeftHeld = false;
    bool m_bRenderer = true;
    // The names of three slots land here in call order: menuIcon, endGroupDrawing and
    // markLayoutChanged. The other slots leave no trace in it.
    std::vector<std::string> m_Asked;
    std::vector<std::wstring> m_Messages;
    // The zoom targets at each flight the part asked of the camera.
    std::vector<std::vector<Icon*>> m_Flights;

    tz2test::RecordingFileOperations m_Operations;
    tz2test::QuietIconServices m_Services{m_Operations, false};
    tz2test::RecordingSceneHost m_SceneHost;
    DesktopSettings m_Settings;
    ColorScheme m_Colors;
    LabelFont m_Font;
    IconDrawing m_Drawing{m_SceneHost};
    tz2::Lang m_Lang;
    SceneElements m_Scene;
    IconFrameState m_Frame;
    IconLists m_Items;
    HoverState m_Hover;
    SortOptions m_SortOptions;
    IconPlacement m_Placement{m_Items};
    FrameFlags m_Flags;
    // The window's mouse as the camera reads it: no back buffer's size
    // (SetUp).
    tz2test::StandInPointer m_Pointer;
    // The camera is made after the part and bound by it, as on the desktop.
    DesktopSelection m_Selection{{m_Items, m_Camera, m_Settings, m_Lang, m_Scene, m_SceneHost, m_SortOptions}, calls()};
    // The camera's constructor calls m_Selection.marked(), so the part must be fully built before
    // it. The part in turn gets a reference to a camera that does not exist yet and may do no more
    // than keep it. Swapping the two declarations breaks the first half of this.
    DesktopCamera m_Camera{{m_Items, m_Selection.marked(), m_Placement, m_Flags, m_Pointer}, CameraCalls{}};
    // This stays last because its initialiser calls m_Camera.views() and m_Camera.spaces(), which
    // need a finished camera.
    IconHost m_IconHost{m_Services, m_SceneHost,      m_Settings,        m_Colors, m_Font, m_Drawing,
                        m_Lang,     m_Camera.views(), m_Camera.spaces(), m_Scene,  m_Frame};
};

// The search marks by the name's beginning and tells the count through the
// message slot; the same-size select asks the menu icon and does nothing
// without one.
TEST_F(DesktopSelectionAlone, TheSearchAndTheSameSizeSelectAskTheirSlots)
{
    // The sizes are chosen so that the two selects disagree: the names group report with rep, the
    // sizes group rep with other (both 0.1). A select that kept the old marking would leave report
    // in the second result.
    Icon* report = iconAt(V(0.2f, 0.2f), 0.05f, L"Report.txt");
    Icon* rep = iconAt(V(0.4f, 0.2f), 0.1f, L"Rep.txt");
    Icon* other = iconAt(V(0.6f, 0.2f), 0.1f, L"Other.txt");
    m_Selection.selectByName(L"Rep");
    EXPECT_EQ(m_Items.m_MarkedIcons, (std::vector<Icon*>{report, rep}));
    m_Selection.showFoundCount();
    EXPECT_EQ(m_Messages, std::vector<std::wstring>{L"2 icons found for 2000"});

    m_Selection.selectAllSameSize();
    // The slot is asked exactly once even though there is nothing to select by, and the found pair
    // of the search stays as it was.
    EXPECT_EQ(m_Asked, std::vector<std::string>{"menuIcon"});
    EXPECT_EQ(m_Items.m_MarkedIcons, (std::vector<Icon*>{report, rep})) << "no menu icon: nothing changes";
    m_pMenuIcon = rep;
    m_Selection.selectAllSameSize();
    EXPECT_EQ(m_Items.m_MarkedIcons, (std::vector<Icon*>{rep, other}));
    // The flag is checked besides the list, since an icon dropped from the list could still carry
    // its mark.
    EXPECT_FALSE(report->isMarked());
}

// Every select-all forgets the marking the last switch of the space mode
// remembered in the camera's spaces, and takes the active space only.
TEST_F(DesktopSelectionAlone, SelectAllTakesTheActiveSpaceAndForgetsTheRememberedMarking)
{
    Icon* desk = iconAt(V(0.2f, 0.2f), 0.05f);
    Icon* top = iconAt(V(0.5f, 0.5f), 0.05f, L"b.txt", true);
    SpaceState& spaces = m_Camera.spaces();
    // In this mode the icon made with screenSpace set is the one in the active space. The
    // remembered lists are filled by hand, without marking the icons, so what is marked afterwards
    // comes from selectAll alone.
    spaces.m_bScreenSpaceMode = true;
    spaces.m_ScreenSpaceMarked = {top};
    spaces.m_DesktopSpaceMarked = {desk};
    m_Selection.selectAll();
    EXPECT_EQ(m_Items.m_MarkedIcons, std::vector<Icon*>{top});
    EXPECT_FALSE(desk->isMarked());
    // Both remembered lists must go, not just that of the active space, or a later switch could
    // bring back a marking older than this select-all.
    EXPECT_TRUE(spaces.m_ScreenSpaceMarked.empty());
    EXPECT_TRUE(spaces.m_DesktopSpaceMarked.empty());
}

// The pick answers the icon under the point and tells what it found (that
// icon, or the nearest allowed one), here into a hover state of the test's.
TEST_F(DesktopSelectionAlone, ThePickLeavesWhatItFoundInTheHoverState)
{
    Icon* icon = iconAt(V(0.5f, 0.5f), 0.1f);
    // The precondition is asserted first, so a change in the icon's shape fails here and not as a
    // puzzling wrong pick.
    ASSERT_TRUE(icon->containsPoint(V(0.5f, 0.5f)));
    EXPECT_EQ(m_Selection.pickIcon(V(0.5f, 0.5f), true, false, false), icon);
    EXPECT_EQ(m_Hover.m_pPickedIcon, icon);
    EXPECT_EQ(m_Hover.m_pNearestIcon, nullptr) << "one lies under the point";

    ASSERT_FALSE(icon->containsPoint(V(0.9f, 0.9f)));
    // The answer and the note differ here: the caller gets null because no icon lies under the
    // point, while the hover state gets the nearest icon in both of its fields.
    EXPECT_EQ(m_Selection.pickIcon(V(0.9f, 0.9f), true, false, false), nullptr);
    EXPECT_EQ(m_Hover.m_pPickedIcon, icon) << "the nearest allowed one";
    EXPECT_EQ(m_Hover.m_pNearestIcon, icon);

    icon->setMarked(true);
    // The first flag says whether marked icons may be picked. The point lies on the icon, but with
    // the flag false the only icon is ruled out, so there is not even a nearest one to note.
    EXPECT_EQ(m_Selection.pickIcon(V(0.5f, 0.5f), false, false, false), nullptr);
    EXPECT_EQ(m_Hover.m_pPickedIcon, nullptr) << "marked icons excluded: none allowed";
}

// The plates of two marked icons apart: one each, or one over all of them
// while an armed arrangement has the left button; built but not shown
// without a renderer; made on demand, the render lists told once.
TEST_F(DesktopSelectionAlone, ThePlatesFollowTheArrangementTheButtonAndTheRenderer)
{
    // The icons are 0.6 apart and 0.05 in size, so their plates do not fall together by
    // themselves. One plate in the table can then come just from the arrangement rule.
    mark({iconAt(V(0.2f, 0.2f), 0.05f), iconAt(V(0.8f, 0.2f), 0.05f)});
    // The plates merge only when both flags are true; the two cases with one flag each prove that
    // neither is enough. The case without a renderer comes after one that showed two plates, so
    // its 0 also proves that plates already shown are hidden again.
    struct Case {
        const char* name;
        bool arranging, leftHeld, renderer;
        int plates, shown;
    } cases[] = {
        {"apart: one each", false, false, true, 2, 2},
        {"armed, the button up", true, false, true, 2, 2},
        {"armed, the button held: one over all", true, true, true, 1, 1},
        {"the button held, nothing armed", false, true, true, 2, 2},
        {"no renderer: gathered, none shown", false, false, false, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_bArranging = c.arranging;
        m_bLeftHeld = c.leftHeld;
        m_bRenderer = c.renderer;
        m_Selection.updateSelectionRects();
        // The rectangles are gathered even when nothing can be drawn, which is why this count and
        // the shown count are separate columns.
        EXPECT_EQ(m_Selection.plates().m_SelectionRects.size(), size_t(c.plates));
        EXPECT_EQ(shownPlates(), c.shown);
    }
    // The merged case needed one frame, yet both are kept and used again. The sprites grow to the
    // largest number needed and are not dropped when fewer are shown.
    EXPECT_EQ(m_Selection.plates().m_SelectionFrames.size(), 2u);
    // Five updates lead to one invalidation: the first case makes both plates, and the later ones
    // find them ready.
    EXPECT_EQ(m_SceneHost.getInvalidationCount(), 1) << "the render lists told when the plates were made";

    // No updateSelectionRects call follows, so the empty rectangles below show that unmarking
    // refreshes them itself.
    m_Selection.unmarkAll();
    EXPECT_TRUE(m_Items.m_MarkedIcons.empty());
    EXPECT_TRUE(m_Selection.plates().m_SelectionRects.empty()) << "the plates rebuilt with the marking";
}

// ---- Hotkey groups ----------------------------------------------------------------

TEST_F(DesktopSelectionAlone, ReservedKeysAreRefusedOthersBind)
{
    // Eight of the keys are refused and three bind. The mix of letters, a digit and function keys
    // shows that the kind of key does not decide: F2 is reserved, F5 is not.
    struct Case {
        const char* name;
        int key;
        bool binds;
    } cases[] = {
        {"S", 'S', false},      {"W", 'W', false},          {"Delete", VK_DELETE, false},
        {"Tab", VK_TAB, false}, {"Space", VK_SPACE, false}, {"F2", VK_F2, false},
        {"I", 'I', false},      {"Q", 'Q', false},          {"1", '1', true},
        {"B", 'B', true},       {"F5", VK_F5, true},
    };
    Icon* icon = iconAt(V(0.5f, 0.5f), 0.05f);
    mark({icon});
    for (const Case& c : cases) {
        EXPECT_EQ(m_Selection.assignKeyShortcut(c.key, {icon}), c.binds) << c.name;
        EXPECT_EQ(m_Selection.hasKeyShortcutGroup(c.key), c.binds) << c.name;
        if (c.binds) {
            // The list must hold exactly the newest key. After '1' and then 'B' it is {'B'}, not
            // both, so binding an icon again takes it out of its earlier group.
            EXPECT_EQ(icon->getKeyShortcuts(), std::vector<int>{c.key}) << c.name;
        }
    }
    ASSERT_FALSE(m_Messages.empty());
    EXPECT_EQ(m_Messages.front(), L"Key reserved for 1000") << "the first refusal's message";
    EXPECT_EQ(m_Messages.size(), 8u) << "one for each refusal";
    EXPECT_EQ(m_Items.m_MarkedIcons, std::vector<Icon*>{icon}) << "a file stays marked";
}

// The key '1' is free, so this refusal comes from the empty list and not from the key, and it has
// a message of its own.
TEST_F(DesktopSelectionAlone, NothingMarkedIsRefused)
{
    EXPECT_FALSE(m_Selection.assignKeyShortcut('1', {}));
    EXPECT_FALSE(m_Selection.hasKeyShortcutGroup('1'));
    EXPECT_EQ(m_Messages, std::vector<std::wstring>{L"Nothing marked for 1000"});
}

// Three kinds of target are bound to three keys: plain files to '1', a corner marker standing for
// its group to '2', and a jump location to '3'. Flying and marking are then tried on each kind
// that matters, with '4' left unbound.
TEST_F(DesktopSelectionAlone, KeysFlyToAndMarkTheirIcons)
{
    Icon* a = iconAt(V(0.1f, 0.1f), 0.05f, L"a.txt");
    Icon* b = iconAt(V(0.2f, 0.1f), 0.05f, L"b.txt");
    Icon* member = iconAt(V(0.3f, 0.1f), 0.05f, L"c.txt");
    Icon* corners[2] = {iconAt(V(0.25f, 0.05f), 0.02f, L"point.png", false, IconKind::GroupMarker),
                        iconAt(V(0.35f, 0.15f), 0.02f, L"point.png", false, IconKind::GroupMarker)};
    tz2::PtrOf<Group> group = new Group;
    group->addMember(member);
    group->setMarker(GroupMarker::CornerTopLeft, corners[0]);
    group->setMarker(GroupMarker::CornerBottomRight, corners[1]);
    // The group knows its icons and the icons know the group, and the test links both directions
    // by hand. A marker without the link back would give no way from the bound corner to the rest
    // of the group.
    for (Icon* icon : {member, corners[0], corners[1]}) icon->setGroup(group.get());
    Icon* jumper = iconAt(V(0.5f, 0.5f), 0.05f, L"jump.png", false, IconKind::Jumper);
    ViewState& views = m_Camera.views();
    // The jumper stores this view, and the view is changed right after. The later move then has a
    // real distance to go, and its target can only come from the stored view.
    views.m_DesktopView = CameraView{1.0f, 2.0f, 0.5f, 0.5f};
    jumper->storeCurrentView();
    views.m_DesktopView = CameraView{0.0f, 0.0f, 1.0f, 1.0f};

    // The order b, a is the reverse of the order in which the icons were made, so the flight and
    // the marking below show whether the marked order survives.
    mark({b, a});
    ASSERT_TRUE(m_Selection.assignKeyShortcut('1', {b, a}));
    mark({corners[0]});
    ASSERT_TRUE(m_Selection.assignKeyShortcut('2', {corners[0]}));
    EXPECT_TRUE(m_Items.m_MarkedIcons.empty()) << "a lone group marker is unmarked after binding";
    EXPECT_FALSE(corners[0]->isMarked());
    mark({jumper});
    ASSERT_TRUE(m_Selection.assignKeyShortcut('3', {jumper}));
    EXPECT_EQ(m_Items.m_MarkedIcons, std::vector<Icon*>{jumper}) << "a jump location stays marked";

    ASSERT_TRUE(m_Selection.zoomToKeyShortcutIcons('1'));
    // Just one corner was bound, but the targets are the member followed by both corners.
    ASSERT_TRUE(m_Selection.zoomToKeyShortcutIcons('2'));
    ASSERT_EQ(m_Flights.size(), 2u);
    EXPECT_EQ(m_Flights[0], (std::vector<Icon*>{b, a})) << "the icons in the order they were marked";
    EXPECT_EQ(m_Flights[1], (std::vector<Icon*>{member, corners[0], corners[1]})) << "the marker's whole group";
    ASSERT_TRUE(m_Selection.zoomToKeyShortcutIcons('3'));
    EXPECT_EQ(m_Flights.size(), 2u) << "a jump location flies to its view, not to itself";
    EXPECT_TRUE(views.m_CameraMove.moving);
    EXPECT_EQ(views.m_CameraMove.moveTargetOffset, tz2::Vector2Float(1.0f, 2.0f));
    EXPECT_FALSE(m_Selection.zoomToKeyShortcutIcons('4'));

    // Marking a key's icons unmarks every other icon first.
    ASSERT_TRUE(m_Selection.selectKeyShortcutIcons('2'));
    EXPECT_EQ(m_Items.m_MarkedIcons, (std::vector<Icon*>{member, corners[0], corners[1]}));
    EXPECT_TRUE(member->isMarked() && corners[1]->isMarked());
    EXPECT_FALSE(jumper->isMarked()) << "marking unmarks first";
    ASSERT_TRUE(m_Selection.selectKeyShortcutIcons('1'));
    EXPECT_EQ(m_Items.m_MarkedIcons, (std::vector<Icon*>{b, a}));
    EXPECT_FALSE(member->isMarked()) << "marking unmarks first";
    EXPECT_FALSE(m_Selection.selectKeyShortcutIcons('4'));
    EXPECT_EQ(m_Items.m_MarkedIcons, (std::vector<Icon*>{b, a})) << "an unbound key leaves the marking";

    // Taking out both icons leaves '1' without any, and an emptied group counts as unbound. The
    // group of '2' shares no icon with it and stays.
    m_Selection.removeFromKeyShortcutGroups({a, b});
    EXPECT_FALSE(m_Selection.hasKeyShortcutGroup('1'));
    EXPECT_TRUE(m_Selection.hasKeyShortcutGroup('2'));
    // The group is a local of this test, while its icons stay in m_Items until TearDown. Both
    // directions of the link are undone here so that no icon is left pointing at a group that has
    // gone.
    group->setMarker(GroupMarker::CornerTopLeft, nullptr);
    group->setMarker(GroupMarker::CornerBottomRight, nullptr);
    for (Icon* icon : {member, corners[0], corners[1]}) icon->setGroup(nullptr);
}

// ---- Arrangements -------------------------------------------------------------------

// Ending the running arrangement is the input's; the part unmarks after it
// only with the flag, and only when one ran.
TEST_F(DesktopSelectionAlone, CancelGroupDrawingAsksTheInputAndUnmarksWithTheFlag)
{
    Icon* icon = iconAt(V(0.5f, 0.5f), 0.05f);
    struct Case {
        const char* name;
        bool runs, unmark;
        bool answer, markedAfter;
    } cases[] = {
        {"none runs", false, true, false, true},
        {"one runs, kept marked", true, false, true, true},
        {"one runs, unmarked", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The marking is made anew for each case, since a case may have removed it, and m_Asked is
        // emptied so that each case must ask the input itself. The first case passes the unmark
        // flag with nothing running and must still keep the marking.
        mark({icon});
        m_Asked.clear();
        m_bArrangementRuns = c.runs;
        EXPECT_EQ(m_Selection.cancelGroupDrawing(c.unmark), c.answer);
        EXPECT_EQ(m_Asked, std::vector<std::string>{"endGroupDrawing"});
        EXPECT_EQ(icon->isMarked(), c.markedAfter);
        EXPECT_EQ(m_Items.m_MarkedIcons.empty(), !c.markedAfter);
    }
}

// The line's far end is the pointer, or the held pixel through the
// renderer's size while the pointer is held in place.
TEST_F(DesktopSelectionAlone, TheLineGoesToTheHeldPixelWhileThePointerIsHeld)
{
    // With offset 0 and zoom 1 a scene position equals the normalized pointer position, so the
    // expected ends can be written without a conversion.
    m_Camera.views().m_DesktopView = CameraView{0.0f, 0.0f, 1.0f, 1.0f};
    const std::vector<Icon*> icons = {iconAt(V(-1, -1), 0.05f), iconAt(V(-1, -1), 0.05f)};
    mark(icons);
    struct Case {
        const char* name;
        bool held, renderer;
        V end;
    } cases[] = {
        {"not held: the pointer", false, true, V(0.5f, 0.5f)},
        {"held: the held pixel", true, true, V(0.1f, 0.1f)},
        {"held, no renderer: the pointer", true, false, V(0.5f, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Input.pointerHeld = c.held;
        // Pixel (100, 50) of 1000 x 500 is (0.1, 0.1), well away from the pointer at (0.5, 0.5).
        // Without a renderer's size the pixel cannot be converted, and the line falls back to the
        // pointer.
        m_Input.heldPointer = tz2::Vector2Int(100, 50); // of 1000 x 500
        m_bRenderer = c.renderer;
        LineArrangeStep line;
        line.anchor = V(0.0f, 0.0f);
        EXPECT_EQ(m_Selection.arrangeMarkedOnLine(line), 2);
        // The line starts at the anchor (0, 0) and the last marked icon lands on its far end. The
        // expected end changes from case to case (0.5, 0.1, 0.5), so a position left over from the
        // case before cannot pass.
        const V end = icons[1]->getPosition();
        EXPECT_NEAR(end.x, c.end.x, 1e-4f);
        EXPECT_NEAR(end.y, c.end.y, 1e-4f);
    }
}

// The nearest model under the pointer: its size taken, the model told to
// the hover state, the layout changed.
TEST_F(DesktopSelectionAlone, ResizingLikeTheNearestTellsTheModelAndTheLayoutChange)
{
    Icon* marked = iconAt(V(0.2f, 0.2f), 0.05f);
    Icon* model = iconAt(V(0.6f, 0.5f), 0.12f, L"b.txt");
    mark({marked});
    // The pointer sits on the model's centre and far from the marked icon, so the model is the
    // nearest without doubt.
    m_Pointer01 = V(0.6f, 0.5f);
    ASSERT_TRUE(model->containsPoint(m_Pointer01));
    m_Selection.resizeMarkedLikeNearest();
    EXPECT_FLOAT_EQ(marked->getSize(), 0.12f);
    EXPECT_EQ(m_pResizeModel, model);
    ASSERT_FALSE(m_Asked.empty());
    // The layout change must be the last thing recorded, after any other slot that writes its
    // name.
    EXPECT_EQ(m_Asked.back(), "markLayoutChanged");
}

} // namespace
