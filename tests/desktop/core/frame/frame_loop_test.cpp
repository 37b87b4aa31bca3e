// The per-frame update alone: a frame loop on member groups of its own, a
// mouse router on the recording input desk, no scene and no window, and
// every call into the other concerns recorded. A frame's calls in the order
// of its phases, nothing from a frame reached inside the update's own modal
// loop, the top bar's slide keeping the loop turning, and the deadline a
// sleeping loop is woken at.
#include "desktop/base/ColorScheme.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/base/FrameFlags.h"
#include "desktop/base/LabelFont.h"
#include "desktop/base/SaveRetry.h"
#include "desktop/base/SceneElements.h"
#include "desktop/core/AppClock.h"
#include "desktop/core/files/DragDropState.h"
#include "desktop/core/frame/FrameLoop.h"
#include "desktop/interaction/GestureState.h"
#include "desktop/interaction/GestureTestHost.h"
#include "desktop/interaction/PopupMenus.h"
#include "desktop/interaction/SelectionPlates.h"
#include "desktop/interaction/input/RecordingInputDesk.h"
#include "desktop/items/IconDrawing.h"
#include "desktop/items/IconFrameState.h"
#include "desktop/items/LayoutState.h"
#include "desktop/items/Selection.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/object/Node.h"
#include "scene/graphic/Sprite.h"
#include "support/RecordingSceneHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// The ticks of the frame's driven timers: milliseconds.
int64_t g_iNow = 1000;
int64_t nowTicks() { return g_iNow; }
tz2::Timer drivenTimer() { return tz2::Timer(&nowTicks, 1000.0); }

// The popup menus' host: time, pointer and colours of its own, nothing
// open (no menu has a table).
class QuietMenuHost final : public PopupMenuHost {
public:
    double now() const override { return 0.0; }
    float getFadeTime() const override { return 0.25f; }
    tz2::Vector2Float getPointer() const override { return tz2::Vector2Float(0.5f, 0.5f); }
    bool isLeftDown() const override { return false; }
    const ColorScheme& getColors() const override { return colors; }
    tz2::Lang& getLang() override { return lang; }
    std::wstring getFontFace() const override { return L"Tahoma"; }
    tz2::Node* getBar() const override { return bar.get(); }
    int getTaskbarEdge() const override { return 0; }
    int getTaskbarWidth() const override { return 0; }
    int getTaskbarHeight() const override { return 0; }
    void markAnimating() override {}
    void keepRunning() override {}

    ColorScheme colors;
    tz2::Lang lang;
    tz2::PtrOf<tz2::Node> bar = tz2::makePtr<tz2::Node>();
};

// A frame loop on state of its own; what it asks of the other concerns is
// answered here and its actions recorded by name, in order.
struct FrameRig {
    FrameRig()
    {
        layout.m_LayoutChangeTimer = drivenTimer();
        clock.setSource([this] { return seconds; });
        loop.workers().m_FolderPollTimer = drivenTimer();
        loop.workers().m_TexturePollTimer = drivenTimer();
        loop.workers().m_FolderPollTimer.start();
        loop.workers().m_TexturePollTimer.start();
    }
    ~FrameRig() { loop.workers().stopAll(); }

    FrameCalls frameCalls()
    {
        FrameCalls calls;
        const auto record = [this](const char* name) { return [this, name] { actions.push_back(name); }; };
        calls.setKeepRunning = [this](bool keep) {
            actions.push_back(keep ? "setKeepRunning true" : "setKeepRunning false");
            keptRunning.push_back(keep);
        };
        calls.showSystemCursor = [this](bool show) {
            actions.push_back(show ? "showSystemCursor true" : "showSystemCursor false");
        };
        calls.pointer = [this] { return pointer; };
        calls.pointerPixel = [this] { return tz2::Vector2Int(int(pointer.x * 1000.0f), int(pointer.y * 700.0f)); };
        calls.recordCameraPath = record("recordCameraPath");
        calls.millisecondsToCameraPathDeadline = [this] { return cameraPathDeadline; };
        calls.animateCameraMove = record("animateCameraMove");
        calls.computeSceneBounds = record("computeSceneBounds");
        calls.updateScreenEdges = record("updateScreenEdges");
        calls.updateBackSpaceEdge = record("updateBackSpaceEdge");
        calls.updateSelectionRects = record("updateSelectionRects");
        calls.dragMarkedOut = record("dragMarkedOut");
        calls.syncDesktopFolder = record("syncDesktopFolder");
        calls.saveLayoutWhenDue = record("saveLayoutWhenDue");
        calls.saveConfigWhenDue = record("saveConfigWhenDue");
        return calls;
    }
    TopBarCalls topBarCalls()
    {
        TopBarCalls calls;
        calls.pointer = [this] { return pointer; };
        calls.rendererSize = [](int& width, int& height) {
            width = 1000;
            height = 700;
            return true;
        };
        calls.keepRunning = [this] { actions.push_back("top bar keepRunning"); };
        return calls;
    }
    std::vector<std::string> takeActions()
    {
        std::vector<std::string> taken;
        taken.swap(actions);
        return taken;
    }

    inputtest::RouterRig router;
    Selection selection{router.items};
    gesturetest::RecordingGestureHost gestureHost;
    GestureState gestures{gestureHost};
    QuietMenuHost menuHost;
    PopupMenus menus{menuHost, {}};
    DragDropState dragDrop;
    SceneElements scene;
    tz2test::RecordingSceneHost sceneHost;
    SelectionPlates plates;
    ColorScheme colors;
    LabelFont labelFont;
    IconDrawing iconDrawing{sceneHost};
    IconFrameState iconFrame;
    DesktopSettings settings;
    tz2::Lang lang;
    LayoutState layout;
    SaveRetry configSave;
    FrameFlags flags;
    AppClock clock;
    double seconds = 10.0;
    float fadeTime = 0.25f;
    bool firstFramePresented = false;

    tz2::Vector2Float pointer{0.25f, 0.75f};
    std::optional<double> cameraPathDeadline;
    std::vector<std::string> actions;
    std::vector<bool> keptRunning;

    FrameLoop loop{FrameParts{router.nesting, router.mouse, router.hover, router.items, selection,
                              router.spaces,  router.views, gestures,     menus,        dragDrop,
                              scene,          sceneHost,    plates,       colors,       labelFont,
                              iconDrawing,    iconFrame,    settings,     lang,         layout,
                              configSave,     flags,        clock,        fadeTime,     firstFramePresented},
                   frameCalls(), OverlayCalls{}, topBarCalls()};
};

TEST(FrameLoopAlone, AFrameAsksTheOtherConcernsInTheOrderOfItsPhasesAndThenSleeps)
{
    FrameRig rig;
    rig.flags.m_bAnimating = true; // the last frame's
    // A dialog's end left the system cursor hidden.
    rig.loop.setSystemCursorVisible(false);
    rig.takeActions();
    rig.loop.updateFrame();
    const std::vector<std::string> expected = {
        // 3: the camera path's record.
        "recordCameraPath",
        // 13: the camera's move, then the selection plates.
        "animateCameraMove",
        "updateSelectionRects",
        // 16: the screen edges and the back-space edge.
        "updateScreenEdges",
        "updateBackSpaceEdge",
        // 23: the normal cursor is the system's.
        "showSystemCursor true",
        // 24: the scene's bounds.
        "computeSceneBounds",
        // 26: the saves that are due.
        "saveLayoutWhenDue",
        "saveConfigWhenDue",
        // 27: nothing moves.
        "setKeepRunning false",
    };
    EXPECT_EQ(rig.takeActions(), expected);
    EXPECT_FALSE(rig.flags.m_bAnimating) << "cleared at the frame's start";
    EXPECT_EQ(rig.router.hover.m_FramePointer, rig.pointer) << "the frame's pointer, for the hover pick";
    EXPECT_FALSE(rig.loop.deadlineTimer().isSet()) << "nothing due";

    // Reached inside the update's own modal loop (the drag out): nothing.
    const HandlerNesting::Entry running(rig.router.nesting);
    rig.flags.m_bAnimating = true;
    rig.loop.updateFrame();
    EXPECT_TRUE(rig.takeActions().empty());
    EXPECT_TRUE(rig.flags.m_bAnimating);
}

// The system cursor is shown or hidden only when that changes, and the
// cursor sprite shows exactly while the system cursor is hidden.
TEST(FrameLoopAlone, TheCursorSpriteShowsExactlyWhileTheSystemCursorIsHidden)
{
    struct Step {
        bool visible;
        const char* call; // the system call made, "" for none
    } steps[] = {
        {true, ""}, // shown from the start
        {false, "showSystemCursor false"},
        {false, ""},
        {true, "showSystemCursor true"},
        {true, ""},
        {false, "showSystemCursor false"},
    };
    for (bool withSprite : {true, false}) {
        SCOPED_TRACE(withSprite ? "with the cursor sprite" : "before the scene has one");
        FrameRig rig;
        if (withSprite) {
            rig.scene.m_pCursorSprite = tz2::makePtr<tz2::Sprite>();
            rig.scene.m_pCursorSprite->setVisible(false);
        }
        EXPECT_TRUE(rig.loop.isSystemCursorVisible());
        int row = 0;
        for (const Step& step : steps) {
            SCOPED_TRACE(row++);
            rig.loop.setSystemCursorVisible(step.visible);
            const std::vector<std::string> expected =
                *step.call ? std::vector<std::string>{step.call} : std::vector<std::string>{};
            EXPECT_EQ(rig.takeActions(), expected);
            EXPECT_EQ(rig.loop.isSystemCursorVisible(), step.visible);
            if (withSprite) {
                EXPECT_EQ(rig.scene.m_pCursorSprite->isVisible(), !step.visible);
            }
        }
    }
}

TEST(FrameLoopAlone, TheTopBarsSlideKeepsTheLoopTurningUntilItEnds)
{
    FrameRig rig;
    rig.loop.topBar().toggleTopBar();
    EXPECT_EQ(rig.takeActions(), std::vector<std::string>{"top bar keepRunning"});
    for (double at : {10.1, 10.2, 10.3, 10.4}) {
        rig.seconds = at;
        rig.loop.updateFrame();
    }
    EXPECT_EQ(rig.keptRunning, (std::vector<bool>{true, true, true, false}))
        << "the slide's frames, the one that ends it, then rest";
    EXPECT_TRUE(rig.loop.topBar().state().m_bClosed);
}

TEST(FrameLoopAlone, ASleepingLoopIsWokenAtItsNearestDeadline)
{
    struct Case {
        const char* name;
        bool layoutChanged;
        std::optional<double> cameraPath;
        double wakesAfter;
    } cases[] = {
        {"the layout's save, 600 ms after the change", true, std::nullopt, 501.0},
        {"the camera path's, sooner", true, 250.0, 251.0},
        {"the camera path's alone", false, 900.0, 901.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameRig rig;
        rig.layout.m_bLayoutChanged = c.layoutChanged;
        rig.layout.m_LayoutChangeTimer.start();
        g_iNow += 100;
        rig.cameraPathDeadline = c.cameraPath;
        rig.loop.updateFrame();
        ASSERT_FALSE(rig.keptRunning.empty());
        EXPECT_FALSE(rig.keptRunning.back());
        ASSERT_TRUE(rig.loop.deadlineTimer().isSet());
        EXPECT_DOUBLE_EQ(rig.loop.deadlineTimer().lastMilliseconds(), c.wakesAfter);
    }
}

} // namespace
