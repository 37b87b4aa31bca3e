// The input part alone, on a recording desk and recording commands, with no
// window: its handlers bound in the channel "normal" of an event manager,
// and the events fired through that manager reaching the mouse router and
// the key handler with what the events carry (key, wheel notches, X
// button); the handlers that do nothing leave everything as it was.
#include "app/events/EventId.h"
#include "app/events/InputEvents.h"
#include "app/events/Manager.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/core/input/DesktopInput.h"
#include "desktop/interaction/input/RecordingInputDesk.h"
#include "desktop/items/IconLists.h"
#include "support/RecordingInputCommands.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using inputtest::RecordingInputDesk;
using tz2::EventId;
using Commands = std::vector<InputCommand>;

struct InputRig {
    IconLists items;
    ViewState views;
    SpaceState spaces;
    RecordingInputDesk* desk = nullptr;
    tz2test::RecordingInputCommands* own = nullptr;
    std::unique_ptr<DesktopInput> input;
    tz2::events::Manager events;

    InputRig()
    {
        views.m_DesktopView.zoomX = views.m_DesktopView.zoomY = 1.0f;
        views.m_ScreenSpaceView.zoomX = views.m_ScreenSpaceView.zoomY = 1.0f;
        auto ownDesk = std::make_unique<RecordingInputDesk>();
        auto ownCommands = std::make_unique<tz2test::RecordingInputCommands>();
        desk = ownDesk.get();
        own = ownCommands.get();
        input = std::make_unique<DesktopInput>(InputParts{items, views, spaces}, std::move(ownCommands),
                                               std::move(ownDesk));
        desk->hover = &input->hover();
    }

    void fire(int id) { fireMouse(id, 0); }
    void fireMouse(int id, int extra)
    {
        tz2::input::MouseEvent event(&events, nullptr);
        event.set(desk->pixel.x, desk->pixel.y, extra);
        events.fire(id, event);
    }
    void fireKey(int id, int key)
    {
        tz2::input::KeyboardEvent event(&events, nullptr);
        event.setKey(key);
        events.fire(id, event);
    }
};

TEST(DesktopInput, BindsItsTwentyFiveHandlersInTheChannelNormal)
{
    InputRig rig;
    ASSERT_TRUE(rig.input->bindHandlers(rig.events));
    const tz2::events::EventChannel* channel = rig.events.findChannel("normal");
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->getPriority(), 5);
    std::vector<int> ids;
    for (const auto& slot : channel->getSlots()) {
        EXPECT_EQ(slot->getListeners().size(), 1u) << slot->getId();
        ids.push_back(slot->getId());
    }
    EXPECT_EQ(ids.size(), 25u);
    // The ids the list leaves out have no handler to bind.
    for (int unbound : {EventId::KeyChar, EventId::PadAxisStart, EventId::PadAxisEnd, EventId::MouseLeftHeld}) {
        EXPECT_EQ(std::count(ids.begin(), ids.end(), unbound), 0) << unbound;
        EXPECT_FALSE(rig.input->listenerOf(unbound)) << unbound;
    }
    EXPECT_TRUE(rig.input->listenerOf(EventId::MouseLeftDown));
}

TEST(DesktopInput, TheBoundEventsReachTheRouterAndTheKeys)
{
    InputRig rig;
    ASSERT_TRUE(rig.input->bindHandlers(rig.events));
    const InteractionState& state = rig.input->state();

    rig.fire(EventId::MouseLeftDown);
    EXPECT_TRUE(state.m_bLeftDown);
    rig.fire(EventId::MouseLeftUp);
    EXPECT_FALSE(state.m_bLeftDown);

    // A right and a middle click, each a click of its own button.
    rig.fire(EventId::MouseRightDown);
    EXPECT_TRUE(state.m_bRightDown);
    rig.fire(EventId::MouseRightUp);
    EXPECT_FALSE(state.m_bRightDown);
    EXPECT_EQ(rig.desk->recorded.commands,
              (Commands{InputCommand::CancelGroupDrawing, InputCommand::ShowScreenPropsMenu}));
    rig.desk->recorded.commands.clear();
    rig.fire(EventId::MouseMiddleDown);
    EXPECT_TRUE(state.m_bMiddleDown);
    rig.fire(EventId::MouseMiddleUp);
    EXPECT_FALSE(state.m_bMiddleDown);
    EXPECT_EQ(rig.desk->recorded.commands,
              (Commands{InputCommand::CancelGroupDrawing, InputCommand::ShowNavigationGestureMenu}));
    rig.desk->recorded.commands.clear();

    // The X buttons step along the camera path by their number.
    rig.fireMouse(EventId::MouseXDown, 1);
    rig.fireMouse(EventId::MouseXDown, 2);
    EXPECT_EQ(rig.desk->recorded.commands,
              (Commands{InputCommand::StepCameraPathBack, InputCommand::StepCameraPathForward}));

    // A wheel notch away from the user zooms the view in at the pointer;
    // no notch does nothing.
    rig.desk->calls.clear();
    rig.fireMouse(EventId::MouseWheel, 0);
    EXPECT_TRUE(rig.desk->calls.empty());
    EXPECT_FLOAT_EQ(rig.views.m_DesktopView.zoomX, 1.0f);
    rig.fireMouse(EventId::MouseWheel, 1);
    EXPECT_FLOAT_EQ(rig.views.m_DesktopView.zoomX, 1.1f);
    EXPECT_NE(std::find(rig.desk->calls.begin(), rig.desk->calls.end(), "restartCameraPathStillTimer"),
              rig.desk->calls.end());

    // The keys: Ctrl is held from its press to its release; F2 opens the
    // rename dialog.
    rig.desk->recorded.commands.clear();
    rig.fireKey(EventId::KeyDown, VK_CONTROL);
    EXPECT_TRUE(state.m_bCtrlHeld);
    rig.fireKey(EventId::KeyUp, VK_CONTROL);
    EXPECT_FALSE(state.m_bCtrlHeld);
    rig.fireKey(EventId::KeyDown, VK_F2);
    rig.fireKey(EventId::KeyUp, VK_F2);
    EXPECT_EQ(rig.desk->recorded.commands, (Commands{InputCommand::OpenRenameDialog}));
    // The commands the part was given are the route's own; the handlers ask
    // the desk for theirs.
    EXPECT_EQ(&rig.input->commands().target(), rig.own);
}

TEST(DesktopInput, TheHandlersThatDoNothingLeaveEverythingAsItWas)
{
    InputRig rig;
    ASSERT_TRUE(rig.input->bindHandlers(rig.events));
    for (int id : {EventId::Command, EventId::MouseLeave, EventId::MouseDelta, EventId::MouseRightDoubleClick,
                   EventId::MouseXDoubleClick, EventId::MouseXUp, EventId::KeyHeld, EventId::KeyStroke,
                   EventId::PadAxisHeld, EventId::PadButtonDown, EventId::PadButtonHeld, EventId::PadButtonUp}) {
        SCOPED_TRACE(id);
        if (id == EventId::KeyHeld || id == EventId::KeyStroke)
            rig.fireKey(id, VK_F2);
        else
            rig.fire(id);
        EXPECT_TRUE(rig.desk->calls.empty());
        EXPECT_TRUE(rig.desk->recorded.commands.empty());
        EXPECT_TRUE(rig.own->commands.empty());
        EXPECT_FALSE(rig.input->state().m_bLeftDown || rig.input->state().m_bRightDown ||
                     rig.input->state().m_bMiddleDown || rig.input->state().m_bCtrlHeld);
    }
}

} // namespace
