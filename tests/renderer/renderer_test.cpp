/*
 * Checks the renderer's base class through a recording renderer, which logs the device-level calls
 * as text lines instead of drawing. Entries are drawn one at a time with drawElement or as a
 * filled list with drawBlock, and the log is then compared with the expected lines. Taking the log
 * also empties it, so tests take it before the step they measure to drop what setup logged.
 * Further tests follow state kept between frames: bound textures, the lost device and problems
 * already reported. The rest cover device callbacks, text measuring, the view matrix and the state
 * before and after init.
 */
#include "renderer/Renderer.h"

#include "fund/image/Image.h"
#include "fund/object/Callback.h"
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "renderer/renderlist/RenderingBlock.h"
#include "scene/Material.h"
#include "scene/Transformation.h"
#include "scene/camera/Camera.h"
#include "scene/renderop/Clear.h"
#include "scene/renderop/FrameOperations.h"
#include "scene/renderop/RenderLoop.h"
#include "scene/renderop/RenderTargetOperations.h"
#include "scene/renderstate/AlphaBlend.h"
#include "scene/renderstate/Blend.h"
#include "scene/renderstate/MinMagMip.h"
#include "scene/renderstate/RendererEnabled.h"
#include "scene/renderstate/Samplerstate.h"
#include "scene/renderstate/TextureStageState.h"
#include "scene/renderstate/Viewport.h"
#include "support/RecordingRenderer.h"
#include "support/RecordingSceneHost.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace tz2;
using tz2test::RecordingRenderer;
using tz2test::RecordingTexture;
using Lines = std::vector<std::string>;

namespace {

// Makes a texture ready to be bound. Its name and sampler number are the two values a "setTexture"
// line shows, so tests can tell the textures apart by them.
PtrOf<Texture> loadedTexture(RecordingRenderer& renderer, const wchar_t* name, int sampler)
{
    PtrOf<Texture> texture(new RecordingTexture(&renderer, std::make_unique<Image>(2, 2)));
    texture->setName(name);
    texture->setSampler(sampler);
    texture->load();
    return texture;
}

// A render list of the camera followed by `entries`, as a fill makes it.
class ListFixture {
public:
    explicit ListFixture(const std::vector<Ptr>& entries)
    {
        // The links are added in the order of the entries, and the tests rely on the list keeping
        // that order.
        for (const Ptr& entry : entries) m_Root->addLink(entry.get(), tags::PropRenderingOperationDraw());
        m_List.setDirty();
        m_List.fill(m_Camera.get(), m_Root.get());
    }
    const RenderingBlock& list() const { return m_List; }

private:
    // The list is declared after the camera and the root it was filled from, so it is destroyed
    // before them.
    PtrOf<Camera> m_Camera{new Camera};
    PtrOf<Node> m_Root{new Node};
    RenderingBlock m_List;
};

class RendererTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so texture records, the lost state and the
    // reported problems start afresh in each one.
    RecordingRenderer renderer;
};

TEST_F(RendererTest, EachEntryClassMakesItsCalls)
{
    struct Case {
        const char* name;
        // A function and not a ready object, so the entry is made just before it is drawn. The
        // texture needs the fixture's renderer for that.
        std::function<Ptr()> make;
        Lines expected;
    };
    // The cases with an empty list, from Camera to the plain Object, pin down that drawing such an
    // entry by itself logs no call.
    const Case cases[] = {
        {"Texture binds to its sampler",
         [&] { return Ptr(loadedTexture(renderer, L"tex", 3).get()); },
         {"setTexture 3 tex"}},
        {"MinMagMip", [] { return Ptr(new MinMagMip); }, {"applyMinMagMip 2 2 2"}},
        {"AlphaBlend",
         [] {
             auto* state = new AlphaBlend;
             state->setEnabled(true);
             return Ptr(state);
         },
         {"applyAlphaBlend 1"}},
        {"TextureStageState",
         [] {
             // Stage, type and value are all different, so arguments passed in the wrong order
             // would show in the line "1 2 8".
             auto* state = new TextureStageState;
             state->setStage(1);
             state->setType(2);
             state->setValue(8);
             return Ptr(state);
         },
         {"applyTextureStageState 1 2 8"}},
        {"Begin", [] { return Ptr(new Begin); }, {"beginScene"}},
        {"End", [] { return Ptr(new End); }, {"endScene"}},
        {"default Clear", [] { return Ptr(new Clear); }, {"clear 1 1 1 00000000"}},
        {"Clear with no flags still sets its colour",
         [] {
             // With the three flags off the call is still made, and the float colour (1, 0, 0, 1)
             // arrives as FFFF0000, alpha first.
             auto* clear = new Clear;
             clear->setClearColor(false);
             clear->setClearDepth(false);
             clear->setClearStencil(false);
             clear->setColor(ColorRGBAFloat(1.0f, 0.0f, 0.0f, 1.0f));
             return Ptr(clear);
         },
         {"clear 0 0 0 FFFF0000"}},
        {"RenderToTexture targets slot 0",
         [] {
             // The line gives the target first and the slot second: target 2 into slot 0.
             auto* operation = new RenderToTexture;
             operation->setWhichTexture(2);
             return Ptr(operation);
         },
         {"setRenderTarget 2 0"}},
        {"default RenderToTextureWithRendertarget targets slot 1",
         [] { return Ptr(new RenderToTextureWithRendertarget); },
         {"setRenderTarget 0 1"}},
        {"RenderToBack",
         [] {
             // 4 is the highest valid number, since the renderer has five render targets counted
             // from 0.
             auto* operation = new RenderToBack;
             operation->setWhichTexture(4);
             return Ptr(operation);
         },
         {"drawRenderTarget 4"}},
        {"Present", [] { return Ptr(new Present); }, {"present"}},
        {"Camera", [] { return Ptr(new Camera); }, {}},
        {"Blend", [] { return Ptr(new Blend); }, {}},
        {"Samplerstate", [] { return Ptr(new Samplerstate); }, {}},
        {"Viewport", [] { return Ptr(new Viewport); }, {}},
        {"RendererEnabled", [] { return Ptr(new RendererEnabled); }, {}},
        {"RenderFor", [] { return Ptr(new RenderFor); }, {}},
        {"RenderForEnd", [] { return Ptr(new RenderForEnd); }, {}},
        {"Transformation", [] { return Ptr(new Transformation); }, {}},
        {"Material", [] { return Ptr(new Material); }, {}},
        {"plain Object", [] { return Ptr(new Object); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ptr entry = c.make();
        // Making the entry may log calls too, so the log and the counters are cleared between
        // making and drawing.
        renderer.takeLog();
        renderer.resetFrameCounters();
        renderer.drawElement(*entry);
        EXPECT_EQ(renderer.takeLog(), c.expected);
        // The entry counts as one operation even when it makes no call.
        EXPECT_EQ(renderer.getOperationCount(), 1);
        EXPECT_FALSE(renderer.isDeviceLost());
    }
}

TEST_F(RendererTest, ListOfTheCameraAloneDrawsNothing)
{
    ListFixture fixture({});
    // The fill puts the camera at the head of the list, so a list without entries still holds one
    // operation.
    ASSERT_EQ(fixture.list().getOperations().size(), 1u);
    renderer.drawBlock(fixture.list());
    EXPECT_EQ(renderer.takeLog(), Lines{});
    EXPECT_EQ(renderer.getOperationCount(), 1);
    EXPECT_EQ(renderer.getTextureSwitchCount(), 0);
}

TEST_F(RendererTest, SameTextureOnTheSameSamplerSwitchesOnce)
{
    PtrOf<Texture> first = loadedTexture(renderer, L"first", 0);
    PtrOf<Texture> second = loadedTexture(renderer, L"second", 1);
    // Gets a name but is not loaded, so it has no device object to bind.
    PtrOf<Texture> unloaded(new RecordingTexture(&renderer));
    unloaded->setName(L"unloaded");
    // The sampler count is 10, as the line "setTexture 10 high" shows. Valid samplers run from 0
    // to 9, and this one lies just past the end.
    PtrOf<Texture> highSampler = loadedTexture(renderer, L"high", Renderer::kSamplerCount);
    ListFixture fixture({first.get(), first.get(), second.get(), first.get(), unloaded.get(), highSampler.get()});
    renderer.takeLog();
    renderer.resetFrameCounters();
    renderer.drawBlock(fixture.list());
    // Six entries and the camera.
    EXPECT_EQ(renderer.getOperationCount(), 7);
    // first on 0, second on 1; the repeated first, the texture without a
    // device object and the sampler beyond the last one bind nothing.
    EXPECT_EQ(renderer.getTextureSwitchCount(), 2);
    // The log holds all six requests, whether or not they changed a binding. The switch count is
    // what separates the two real changes from the rest.
    EXPECT_EQ(renderer.takeLog(), (Lines{"setTexture 0 first", "setTexture 0 first", "setTexture 1 second",
                                         "setTexture 0 first", "setTexture 0 unloaded", "setTexture 10 high"}));

    // The record survives the frame: the next frame binds nothing again.
    renderer.resetFrameCounters();
    renderer.drawBlock(fixture.list());
    // Zero also shows that the unloaded texture, requested on sampler 0 after the first one, did
    // not disturb the record that the first is bound there.
    EXPECT_EQ(renderer.getTextureSwitchCount(), 0);
}

TEST_F(RendererTest, FailedPresentOrRenderTargetDrawSkipsOneFrameForTheDeviceTest)
{
    struct Case {
        const char* name;
        std::function<Ptr()> make;
        std::function<void()> fail;
        std::string drawLine;
    };
    const Case cases[] = {
        {"present", [] { return Ptr(new Present); }, [&] { renderer.presentSucceeds = false; }, "present"},
        {"render-target draw",
         [] {
             auto* operation = new RenderToBack;
             operation->setWhichTexture(2);
             return Ptr(operation);
         },
         [&] { renderer.renderTargetDrawSucceeds = false; }, "drawRenderTarget 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one renderer, so the switches are set again for each. The device is
        // marked not ready in advance, which has no effect until a failure makes the renderer ask.
        renderer.presentSucceeds = true;
        renderer.renderTargetDrawSucceeds = true;
        renderer.deviceReady = false;
        // Begin stands ahead of the failing operation so that a frame which is really drawn can be
        // told from a skipped one by its "beginScene" line.
        ListFixture fixture({Ptr(new Begin), c.make()});
        renderer.takeLog();

        c.fail();
        renderer.drawBlock(fixture.list());
        // No "isDeviceReady" line appears although the device is marked not ready: the renderer
        // does not test the device before a failure has been noted.
        EXPECT_EQ(renderer.takeLog(), (Lines{"beginScene", c.drawLine}));
        EXPECT_TRUE(renderer.isDeviceLost());

        // While the device is not ready every call only tests it.
        renderer.drawBlock(fixture.list());
        EXPECT_EQ(renderer.takeLog(), Lines{"isDeviceReady"});
        EXPECT_TRUE(renderer.isDeviceLost());

        renderer.deviceReady = true;
        renderer.presentSucceeds = true;
        renderer.renderTargetDrawSucceeds = true;
        // Finding the device ready uses up this call. It clears the lost state, and the list is
        // drawn again from the next call on.
        renderer.drawBlock(fixture.list());
        EXPECT_EQ(renderer.takeLog(), Lines{"isDeviceReady"}) << "the call that finds the device ready draws nothing";
        EXPECT_FALSE(renderer.isDeviceLost());

        renderer.drawBlock(fixture.list());
        EXPECT_EQ(renderer.takeLog(), (Lines{"beginScene", c.drawLine}));
    }
}

TEST_F(RendererTest, RenderToBackWithoutSuchRenderTargetDrawsNothingAndIsReportedOnce)
{
    // The switching operation depends on the frame parity, which the host provides. The fixture
    // has no host, so the test brings its own.
    tz2test::RecordingSceneHost host;

    PtrOf<RenderToBack> switching(new RenderToBack);
    // Lets the frame parity choose the number: the reports below show 80 for a parity of true and
    // 81 for false. Neither is a render target of the renderer.
    switching->setUseTextureSwitches(true);
    PtrOf<RenderToBack> negative(new RenderToBack);
    negative->setWhichTexture(-1);
    PtrOf<RenderToBack> beyond(new RenderToBack);
    // The count is 5 and valid numbers end at 4, so this is the first one past the end.
    beyond->setWhichTexture(Renderer::kRenderTargetCount);
    // Present comes last to show that the rest of the list is still drawn after the three
    // operations that find no target.
    ListFixture fixture({switching.get(), negative.get(), beyond.get(), Ptr(new Present)});

    // Both parities come round twice. That makes twelve failing draws in four frames, of which the
    // repeats must not be reported again.
    for (bool parity : {true, false, true, false}) {
        host.setFrameParity(parity);
        renderer.drawBlock(fixture.list());
        EXPECT_EQ(renderer.takeLog(), Lines{"present"});
        EXPECT_FALSE(renderer.isDeviceLost()) << "a scene's number is no lost device";
    }
    const std::vector<std::string> reported = tz2test::takeAssertions();
    ASSERT_EQ(reported.size(), 4u) << "80, 81, -1 and 5, each once";
    // In order of first appearance: the first frame reports 80, -1 and 5, and the second adds 81
    // when the parity changes. The comma belongs to the search text and ends the number, so 5
    // cannot match a longer number that begins with 5.
    const char* const numbers[] = {"target 80,", "target -1,", "target 5,", "target 81,"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NE(reported[i].find("RenderToBack names render"), std::string::npos) << reported[i];
        EXPECT_NE(reported[i].find(numbers[i]), std::string::npos) << reported[i];
    }
}

TEST_F(RendererTest, ChangedOperationTakesEffectWithoutRefill)
{
    PtrOf<RenderToTexture> target(new RenderToTexture);
    ListFixture fixture({target.get()});
    renderer.drawBlock(fixture.list());
    // The list refers to the operation itself and not to a copy of its values. The second draw
    // therefore reads 3 where the first read the default 0, without another fill.
    target->setWhichTexture(3);
    renderer.drawBlock(fixture.list());
    EXPECT_EQ(renderer.takeLog(), (Lines{"setRenderTarget 0 0", "setRenderTarget 3 0"}));
}

// Target of the callbacks under test. Several receivers write their names into one list, which
// shows the order in which the renderer called them.
class CallbackReceiver : public Object {
public:
    explicit CallbackReceiver(std::vector<std::string>& calls, const char* name) : m_Calls(calls), m_Name(name) {}
    void call() { m_Calls.push_back(m_Name); }

private:
    std::vector<std::string>& m_Calls;
    std::string m_Name;
};

TEST_F(RendererTest, DeviceCallbacksRunInOrderAndAreRemovedByEquality)
{
    std::vector<std::string> calls;
    CallbackReceiver a(calls, "a");
    CallbackReceiver b(calls, "b");
    using ReceiverCallback = MethodCallback<CallbackReceiver>;

    renderer.addDeviceLostCallback(new ReceiverCallback(&a, &CallbackReceiver::call));
    renderer.addDeviceLostCallback(new ReceiverCallback(&b, &CallbackReceiver::call));
    // The same receiver and method as the first callback, in a separate object. Both are kept, so
    // one notification calls this receiver twice.
    renderer.addDeviceLostCallback(new ReceiverCallback(&a, &CallbackReceiver::call));
    renderer.addDeviceResetCallback(new ReceiverCallback(&b, &CallbackReceiver::call));
    // Null is accepted and adds nothing, as the three calls below confirm.
    renderer.addDeviceLostCallback(nullptr);

    renderer.notifyDeviceLost();
    EXPECT_EQ(calls, (Lines{"a", "b", "a"}));
    calls.clear();
    renderer.notifyDeviceReset();
    EXPECT_EQ(calls, Lines{"b"});
    calls.clear();

    // An equal callback removes every entry equal to it, and none of the other list.
    PtrOf<ReceiverCallback> likeA(new ReceiverCallback(&a, &CallbackReceiver::call));
    // One call removes both entries for the first receiver, because they are compared by receiver
    // and method and not by address.
    renderer.removeDeviceLostCallback(likeA.get());
    // The reset list holds just the second receiver, so nothing there is equal and nothing
    // changes.
    renderer.removeDeviceResetCallback(likeA.get());
    renderer.notifyDeviceLost();
    renderer.notifyDeviceReset();
    // One call comes from what is left of the lost list and one from the untouched reset list.
    EXPECT_EQ(calls, (Lines{"b", "b"}));
    // The remaining reference is the test's own, so neither removal has kept the callback it was
    // given for comparison.
    EXPECT_EQ(likeA->getReferenceCount(), 1);
}

// Removes its own callback from the renderer while the renderer calls it.
class SelfRemover : public Object {
public:
    RecordingRenderer* renderer = nullptr;
    // A plain pointer that holds no reference. Once the renderer drops its entry, nothing in the
    // test keeps the callback alive, so the renderer has to cope with that in the middle of the
    // call.
    Renderer::DeviceCallback* own = nullptr;
    int calls = 0;
    void call()
    {
        ++calls;
        renderer->removeDeviceLostCallback(own);
    }
};

TEST_F(RendererTest, CallbackMayRemoveItselfWhileCalled)
{
    SelfRemover remover;
    remover.renderer = &renderer;
    auto* callback = new MethodCallback<SelfRemover>(&remover, &SelfRemover::call);
    remover.own = callback;
    renderer.addDeviceLostCallback(callback);
    renderer.notifyDeviceLost();
    // The second notification finds the list empty, so the count stays at 1.
    renderer.notifyDeviceLost();
    EXPECT_EQ(remover.calls, 1);
}

TEST_F(RendererTest, TextLineHeightMeasuresOneCharacter)
{
    // The height the recording renderer gives as the result of a measurement, which must come back
    // unchanged.
    renderer.lineHeight = 19;
    EXPECT_EQ(renderer.getTextLineHeight(), 19);
    EXPECT_EQ(renderer.takeLog(), Lines{"measureText T 1 0 0 500 500 6"});
}

TEST_F(RendererTest, ViewComesFromTheCamera)
{
    PtrOf<Camera> camera(new Camera);
    // Three different coordinates, so a mixed-up axis would change the logged matrix.
    camera->setPosition(Vector3Float(1.0f, 2.0f, 3.0f));
    renderer.setViewFromCamera(*camera);
    std::ostringstream expected;
    expected << "setView";
    // The expected line is built from the camera's own matrix. The test thus checks that the
    // renderer passes it on unchanged and in the same order, not that its numbers are right.
    for (float element : camera->getViewMatrix().m) expected << ' ' << element;
    EXPECT_EQ(renderer.takeLog(), Lines{expected.str()});
}

TEST_F(RendererTest, BaseStartsWithoutRenderTargetsAndPostProcesses)
{
    // The recording renderer reports the type of the base class, so the base is what is being
    // checked here. It has no factory.
    EXPECT_EQ(renderer.getRtti()->getName(), "Renderer");
    EXPECT_FALSE(renderer.getRtti()->hasFactory());
    EXPECT_EQ(renderer.getWidth(), 1024);
    EXPECT_EQ(renderer.getHeight(), 768);
    EXPECT_FALSE(renderer.isInitialized());
    EXPECT_EQ(renderer.getProjectionMatrix(), Matrix4());
    EXPECT_EQ(renderer.getRenderTargetCount(), 5);
    // Goes one step past either end: a number out of range gives null, just like a valid number
    // before init.
    for (int i = -1; i <= 5; ++i) EXPECT_EQ(renderer.getRenderTarget(i), nullptr) << i;
    EXPECT_TRUE(renderer.getPostProcesses().empty());
    EXPECT_FALSE(renderer.hasPostProcessRun());

    // Init creates the five render targets. Number 5 remains out of range afterwards.
    ASSERT_TRUE(renderer.init());
    for (int i = 0; i < 5; ++i) EXPECT_NE(renderer.getRenderTarget(i), nullptr) << i;
    EXPECT_EQ(renderer.getRenderTarget(5), nullptr);
}

} // namespace
