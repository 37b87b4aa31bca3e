// The installed scene file with the Direct3D 9 renderer: it loads with every
// element the desktop looks up, once and of the class it uses, with its
// effects and pictures; its render list brackets the frame with one Begin
// and one End, clears first and draws the layers in the desktop's order; and
// drawn, every layer covers the ones before it, each effect acting on the
// layers it is meant for.
#include "data/InstalledData.h"

#include "app/EngineFunctions.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "renderer/rendererdx9/Dx9RendererFixture.h"
#include "renderer/renderlist/RenderingBlock.h"
#include "scene/camera/Camera.h"
#include "scene/graphic/Circle.h"
#include "scene/graphic/Rect.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "scene/graphic/postprocess/PostProcess.h"
#include "scene/renderop/Clear.h"
#include "scene/renderop/FrameOperations.h"
#include "scene/renderop/RenderTargetOperations.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureManager.h"
#include "support/RecordingSceneHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

using tooltest::narrow;

namespace {

// The layers, in the order the frame draws them: the desktop links what it
// draws as Draw on these nodes.
const wchar_t* const kLayers[] = {L"backspace",    L"lines",         L"KelScene", L"screenspace", L"screenspace1",
                                  L"screenspace2", L"selectionaids", L"bar",      L"gestures",    L"question",
                                  L"overlays",     L"hoverhelp",     L"cursor"};

// Every element the desktop looks up, with the class it uses.
std::vector<std::pair<std::wstring, const tz2::Rtti*>> elements()
{
    std::vector<std::pair<std::wstring, const tz2::Rtti*>> out;
    // The class records are kept by address, because the tests compare the result of getRtti with
    // them as pointers. The references passed in must therefore be to records that outlive the
    // returned list.
    auto add = [&](std::initializer_list<const wchar_t*> names, const tz2::Rtti& record) {
        for (const wchar_t* name : names) out.emplace_back(name, &record);
    };
    // Eight of the thirteen names in kLayers are here. The other five (selectionaids, gestures,
    // question, overlays and hoverhelp) are only checked for being there once, not for their
    // class.
    add({L"KelScene", L"cursor", L"bar", L"screenspace", L"screenspace1", L"screenspace2", L"backspace", L"lines",
         L"ppworldts", L"ppcolor"},
        tz2::Node::classRtti());
    add({L"pprect", L"ppscreenrect", L"ppworld", L"ppaddbar"}, tz2::PostProcess::classRtti());
    add({L"rect1", L"rect2"}, tz2::Rect::classRtti());
    add({L"circle1", L"circle2"}, tz2::Circle::classRtti());
    add({L"infotext", L"centertext", L"helptext", L"infotr", L"cursortext", L"cursortext2"}, tz2::Text::classRtti());
    add({L"centerback",
         L"centerbackshadow",
         L"helpback",
         L"infotrback",
         L"infotrbackshadow",
         L"sel",
         L"selshadow",
         L"sellines",
         L"selfree",
         L"selbrush",
         L"selrect",
         L"selplane",
         L"selfreeback",
         L"selbrushback",
         L"selrectback",
         L"selplaneback",
         L"navigation",
         L"navigationshadow",
         L"navigationforward",
         L"navigationback",
         L"navigationto",
         L"navigationwaway",
         L"navigationforwardback",
         L"navigationbackback",
         L"navigationtoback",
         L"navigationawayback",
         L"grouping",
         L"groupingshadow",
         L"groupingrect",
         L"groupingfree",
         L"groupingline",
         L"groupingrectback",
         L"groupingfreeback",
         L"groupinglineback",
         L"sorting",
         L"sortingdate",
         L"sortingname",
         L"sortingtype",
         L"sortingsize",
         L"sortingdepth",
         L"sortingasc",
         L"sortingdesc",
         L"sortingungroup",
         L"delete",
         L"yesno",
         L"yesnoshadow",
         L"yesnocheck",
         L"cursorback",
         L"cursorbackshadow"},
        tz2::Sprite::classRtti());
    add({L"clearback"}, tz2::Clear::classRtti());
    return out;
}

// Every object reached from the root through links of any type, once.
std::vector<tz2::Object*> allObjects(tz2::Object* root)
{
    // The vector is both the result and the work list: the loop below reads it from the front
    // while new finds are appended, so the walk goes breadth first. The set keeps an object linked
    // twice, or a cycle of links, from being taken again. The root must not be null.
    std::vector<tz2::Object*> objects{root};
    std::set<tz2::Object*> seen{root};
    // Counts by index, since push_back inside the loop may move the vector's storage and would
    // invalidate iterators.
    for (size_t i = 0; i < objects.size(); ++i) {
        // An object that is no Node stays in the result but is not followed further.
        if (!objects[i]->isKindOf(tz2::Node::classRtti())) continue;
        auto* node = static_cast<tz2::Node*>(objects[i]);
        // Each entry of the link map pairs a link type with its linked objects. Null links are
        // skipped, and insert reports true only the first time an object is met.
        for (auto type = node->linksBegin(); type != node->linksEnd(); ++type)
            for (const tz2::Ptr& linked : type->second)
                if (linked && seen.insert(linked.get()).second) objects.push_back(linked.get());
    }
    return objects;
}

// Gives each test a freshly loaded scene on the base fixture's renderer, so links and effect
// parameters changed by one test do not reach the next. Tests change the scene through element and
// drawOn, then look at the render list with fill or at the pixels with drawFrame.
class InstalledScene : public dx9test::RendererFixture {
protected:
    void SetUp() override
    {
        // The base comes first: the texture manager and the host are both built on its renderer,
        // and the host also needs the texture manager.
        RendererFixture::SetUp();
        m_Textures = std::make_unique<tz2::TextureManager>(m_Renderer.get());
        m_pHost = std::make_unique<tz2test::RecordingSceneHost>(m_Renderer.get(), m_Textures.get());

        // Where the program finds it: data/scene beside the executable.
        m_Root = tz2::Object::loadFromFile(tz2::Filename((tz2::getProgramFolder() + L"/data/scene/scene.qv").c_str()));
        // A fatal failure here keeps the test body from running, but TearDown still runs, then
        // with no camera set.
        ASSERT_TRUE(m_Root) << "the scene file does not load";
        m_Camera = new tz2::Camera;
    }

    void TearDown() override
    {
        // Released from user to used: the render list refers to scene objects, and the host and
        // the textures were given the renderer. The base's TearDown therefore comes last.
        m_List = nullptr;
        m_Root = nullptr;
        m_Camera = nullptr;
        m_pHost.reset();
        m_Textures.reset();
        RendererFixture::TearDown();
    }

    template <class T>
    T* element(const std::wstring& name)
    {
        // Answers null both for a missing name and for an object of another class. Derived classes
        // are accepted here, while EveryElementIsThereOnceOfItsClass asks for the exact class.
        tz2::Object* found = tz2::findObjectByName(m_Root.get(), name);
        return found && found->isKindOf(T::classRtti()) ? static_cast<T*>(found) : nullptr;
    }

    // Links the object as Draw on the named layer.
    void drawOn(const std::wstring& layer, tz2::Object* object)
    {
        tz2::Node* node = element<tz2::Node>(layer);
        // A fatal assertion leaves only this helper; the calling test records the failure and goes
        // on.
        ASSERT_NE(node, nullptr) << narrow(layer);
        node->addLink(object, tz2::tags::PropRenderingOperationDraw());
    }

    // Returns the list's own vector, not a copy, so a reference kept by a test shows whatever the
    // next fill puts there.
    const std::vector<tz2::Object*>& fill()
    {
        if (!m_List) m_List = new tz2::RenderingBlock;
        // Marked dirty on every call, so that layers linked since the previous frame enter the
        // list, as when a test draws, adds probes and draws again.
        m_List->setDirty();
        m_List->fill(static_cast<tz2::Camera*>(m_Camera.get()), m_Root.get());
        return m_List->getOperations();
    }

    // A white sprite of the given colour over the pixel rectangle.
    tz2::Ptr probe(const tz2::ColorRGBAUChar& colour, int left, int top, int right, int bottom)
    {
        auto* sprite = new tz2::Sprite;
        // Held from the start, and handed to the caller, who keeps the sprite alive while it is
        // drawn.
        tz2::Ptr held(sprite);
        // A white picture lets the sprite's colour through unchanged, so tests can compare exact
        // pixel values.
        sprite->setTexture(m_Textures->getTexture(tz2::Filename(L"data/textures/colors/white.dds"), false), true);
        sprite->setScreenPosSize(tz2::RectInt(left, top, right, bottom));
        sprite->setColor(colour);
        return held;
    }

    dx9test::Pixels drawFrame()
    {
        fill();
        m_Renderer->drawBlock(*m_List);
        return frame();
    }

    std::unique_ptr<tz2::TextureManager> m_Textures;
    std::unique_ptr<tz2test::RecordingSceneHost> m_pHost;
    // Keeps the scene alive; element and allObjects hand out raw pointers that are good only as
    // long as this holds it.
    tz2::Ptr m_Root;
    tz2::Ptr m_Camera;
    // Null until the first fill, which makes it; later fills use the same list again.
    tz2::PtrOf<tz2::RenderingBlock> m_List;
};

TEST_F(InstalledScene, EveryElementIsThereOnceOfItsClass)
{
    std::map<std::wstring, int> names;
    for (tz2::Object* object : allObjects(m_Root.get())) ++names[object->getName()];
    for (const auto& wanted : elements()) {
        SCOPED_TRACE(narrow(wanted.first));
        // A name that was never met is inserted with 0 by the lookup, so a missing element shows
        // as 0 and a doubled one as 2.
        EXPECT_EQ(names[wanted.first], 1);
        tz2::Object* found = tz2::findObjectByName(m_Root.get(), wanted.first);
        ASSERT_NE(found, nullptr);
        // Compares record addresses, so a class derived from the wanted one fails too.
        EXPECT_EQ(found->getRtti(), wanted.second) << found->getRtti()->getName();
    }
    for (const wchar_t* layer : kLayers) EXPECT_EQ(names[layer], 1) << narrow(layer);
}

TEST_F(InstalledScene, EffectsAndPicturesLoad)
{
    // These four are asked for by name, so a missing effect fails; the loop further down covers
    // whatever effects the scene holds, but would not notice one that is gone.
    for (const wchar_t* name : {L"pprect", L"ppscreenrect", L"ppworld", L"ppaddbar"}) {
        tz2::PostProcess* effect = element<tz2::PostProcess>(name);
        ASSERT_NE(effect, nullptr) << narrow(name);
        EXPECT_TRUE(effect->isLoaded()) << narrow(name);
    }
    int sprites = 0;
    for (tz2::Object* object : allObjects(m_Root.get())) {
        if (object->isKindOf(tz2::PostProcess::classRtti())) {
            EXPECT_TRUE(static_cast<tz2::PostProcess*>(object)->isLoaded()) << narrow(object->getName());
        }
        if (!object->isKindOf(tz2::Sprite::classRtti())) continue;
        ++sprites;
        tz2::Texture* texture = static_cast<tz2::Sprite*>(object)->getTexture();
        ASSERT_NE(texture, nullptr) << narrow(object->getName());
        EXPECT_TRUE(texture->isLoaded()) << narrow(object->getName()) << ": "
                                         << narrow(texture->getFilename().getFullPath());
    }
    // Guards against a walk that finds few or no sprites and so checks nothing. The element list
    // alone names 49.
    EXPECT_GT(sprites, 40);
}

TEST_F(InstalledScene, RenderListBracketsTheFrameAndKeepsTheLayerOrder)
{
    // Plain objects that serve only as position marks: this test fills the list but never draws
    // it, and finds them again by address.
    std::vector<tz2::Ptr> probes;
    for (const wchar_t* layer : kLayers) {
        probes.push_back(new tz2::Object);
        probes.back()->setName(std::wstring(L"probe ") + layer);
        drawOn(layer, probes.back().get());
    }
    const std::vector<tz2::Object*>& list = fill();
    // Camera, Begin and End are the least a list can hold; the fixed positions read below rely on
    // it.
    ASSERT_GE(list.size(), 3u);
    // An absent object gets the list's size, beyond every real position. A missing probe thus
    // fails the check of the next layer, since nothing lies behind it, and a missing cursor probe
    // fails the check on RenderToBack at the end.
    auto indexOf = [&](const tz2::Object* object) {
        return int(std::find(list.begin(), list.end(), object) - list.begin());
    };
    auto count = [&](const tz2::Rtti& record) {
        return std::count_if(list.begin(), list.end(), [&](tz2::Object* o) { return o->isExactly(record); });
    };
    EXPECT_EQ(list[0], m_Camera.get());
    EXPECT_TRUE(list[1]->isExactly(tz2::Begin::classRtti())) << list[1]->getRtti()->getName();
    EXPECT_TRUE(list.back()->isExactly(tz2::End::classRtti())) << list.back()->getRtti()->getName();
    EXPECT_EQ(count(tz2::Begin::classRtti()), 1);
    EXPECT_EQ(count(tz2::End::classRtti()), 1);
    EXPECT_EQ(count(tz2::Present::classRtti()), 0) << "the run loop presents";

    // The chain starts at the clear, so the first layer's probe must already lie behind it.
    const int clear = indexOf(element<tz2::Clear>(L"clearback"));
    int previous = clear;
    for (size_t i = 0; i < probes.size(); ++i) {
        const int at = indexOf(probes[i].get());
        EXPECT_GT(at, previous) << narrow(kLayers[i]) << " is drawn out of order";
        previous = at;
    }
    auto probeAt = [&](const wchar_t* layer) {
        for (size_t i = 0; i < probes.size(); ++i)
            if (std::wstring(kLayers[i]) == layer) return indexOf(probes[i].get());
        // Lies before every real position and would satisfy the "after" check, so the names in the
        // table below must come from kLayers.
        return -1;
    };
    // Each effect must lie strictly between two layers, because it acts on what is already drawn:
    // ppworld behind KelScene but before screenspace changes the world and leaves the screen
    // spaces alone.
    const struct {
        const wchar_t* effect;
        const wchar_t* after;
        const wchar_t* before;
    } effects[] = {{L"ppworld", L"KelScene", L"screenspace"},
                   {L"pprect", L"KelScene", L"screenspace"},
                   {L"ppscreenrect", L"selectionaids", L"bar"},
                   {L"ppaddbar", L"bar", L"gestures"}};
    for (const auto& row : effects) {
        const int at = indexOf(element<tz2::PostProcess>(row.effect));
        EXPECT_GT(at, probeAt(row.after)) << narrow(row.effect);
        EXPECT_LT(at, probeAt(row.before)) << narrow(row.effect);
    }
    // Finds the first RenderToBack, so when that one lies behind the cursor layer, any further one
    // does too.
    const auto toBack = std::find_if(list.begin(), list.end(),
                                     [](tz2::Object* o) { return o->isExactly(tz2::RenderToBack::classRtti()); });
    ASSERT_NE(toBack, list.end());
    EXPECT_GT(int(toBack - list.begin()), probeAt(L"cursor")) << "the picture goes to the back buffer last";
}

TEST_F(InstalledScene, EveryLayerCoversTheOnesBeforeIt)
{
    // The frame without probes must be white at every sampled pixel, so that colours seen later
    // can only come from the probes.
    const dx9test::Pixels empty = drawFrame();
    ASSERT_EQ(empty.width, dx9test::kWindowSize);
    for (int y = 0; y < empty.height; y += 5)
        for (int x = 0; x < empty.width; x += 5)
            ASSERT_EQ(empty.rgbAt(x, y), 0xFFFFFFu)
                << "a freshly loaded scene shows only its background, not at " << x << ", " << y;

    // Four squares of 128 pixels, each shifted by 32 from the one before, so every step along the
    // diagonal adds one more layer on top.
    const tz2::Ptr world = probe({255, 0, 0, 255}, 16, 16, 144, 144);
    const tz2::Ptr top = probe({0, 255, 0, 255}, 48, 48, 176, 176);
    const tz2::Ptr bar = probe({0, 0, 255, 255}, 80, 80, 208, 208);
    const tz2::Ptr pointer = probe({255, 255, 0, 255}, 112, 112, 240, 240);
    drawOn(L"KelScene", world.get());
    drawOn(L"screenspace2", top.get());
    drawOn(L"bar", bar.get());
    drawOn(L"cursor", pointer.get());
    // At 30 only the world lies there, at 60 the top space covers it, at 100 the bar covers both,
    // and at 130 the pointer covers all three. At 230 there is only the pointer, and 220, 40 lies
    // outside every probe and stays white.
    const struct {
        int x, y;
        uint32_t rgb;
    } layered[] = {{30, 30, 0xFF0000u},   {60, 60, 0x00FF00u},   {100, 100, 0x0000FFu},
                   {130, 130, 0xFFFF00u}, {230, 230, 0xFFFF00u}, {220, 40, 0xFFFFFFu}};
    const dx9test::Pixels shown = drawFrame();
    for (const auto& p : layered) EXPECT_EQ(shown.rgbAt(p.x, p.y), p.rgb) << p.x << ", " << p.y;

    // The world's tint darkens the world only; the zoom-out rectangle dims
    // what lies outside it, world and top space, but not the bar; a clear
    // bar leaves what lies under it.
    element<tz2::PostProcess>(L"ppworld")->setParam(1, tz2::Vector4Float(0.5f, 0.5f, 0.5f, 1.0f));
    // The left edge, at 0.375 of the width, has to fall between the samples at x 60 (dimmed) and x
    // 100 (not dimmed).
    element<tz2::PostProcess>(L"ppscreenrect")->setParam(0, tz2::Vector4Float(0.375f, 0.0f, 1.0f, 1.0f));
    element<tz2::PostProcess>(L"ppaddbar")->setParam(0, tz2::Vector4Float(1.0f, 1.0f, 1.0f, 0.0f));
    const dx9test::Pixels changed = drawFrame();
    auto channel = [](uint32_t rgb, int shift) { return int((rgb >> shift) & 255); };
    // Red 255 halved by the tint and halved again by the dimming is 63.75; the margin of 2 takes
    // up rounding.
    EXPECT_NEAR(channel(changed.rgbAt(30, 30), 16), 64, 2) << "world: tinted by half, then dimmed by half";
    // Halved only once, to 127.5: the world's tint has already run when the top space is drawn.
    EXPECT_NEAR(channel(changed.rgbAt(60, 60), 8), 128, 2) << "top space left of the zoom-out rectangle: dimmed";
    // At y 60 the bar and the pointer have not begun, so this pixel shows the top space alone over
    // the world.
    EXPECT_EQ(changed.rgbAt(120, 60), 0x00FF00u) << "top space inside the zoom-out rectangle";
    EXPECT_EQ(changed.rgbAt(100, 100), 0x00FF00u) << "a clear bar shows the top space under it";
    EXPECT_EQ(changed.rgbAt(130, 130), 0xFFFF00u) << "the pointer is drawn after every effect";
}

} // namespace
