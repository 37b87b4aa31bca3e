// The scene part built alone, with the icons part and the camera it adds to
// and reads, on a recording renderer and recording calls, over small scene
// files the test writes with the engine's serializer: the named elements
// found (optional ones may be missing), the blocks and cursor linked as
// drawn, the special icons and the top bar made where they belong, the later
// special icons, and a scene file that is missing, damaged or lacks what the
// desktop needs refused with nothing built.
#include "desktop/core/scene/DesktopScene.h"

#include "app/DirectoryManager.h"
#include "desktop/base/ColorScheme.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/base/FrameFlags.h"
#include "desktop/base/LabelFont.h"
#include "desktop/base/SpaceState.h"
#include "desktop/core/camera/DesktopCamera.h"
#include "desktop/core/icons/DesktopIcons.h"
#include "desktop/interaction/TopBarState.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/Selection.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "scene/graphic/Rect.h"
#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/SpriteBlock.h"
#include "scene/graphic/Text.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureManager.h"
#include "support/RecordingRenderer.h"
#include "support/RecordingSceneHost.h"
#include "support/StandInParts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What a scene file of the test holds besides its required elements.
struct SceneFile {
    // An element left out (none when empty), or `infotr` made a sprite.
    std::wstring without;
    bool infotrAsSprite = false;
    // The root a plain object instead of a node.
    bool rootNotANode = false;
};

// Writes a small scene: the required elements (KelScene, cursor,
// screenspace1, screenspace2, backspace, infotr, infotrback,
// infotrbackshadow), the bar's layer, the selection gesture's sprite shown,
// the outer outline 5 pixels wide and red, and the info text with a text.
bool writeSceneFile(const std::wstring& path, const SceneFile& file = SceneFile())
{
    if (file.rootNotANode) {
        const tz2::Ptr object(tz2::Object::create());
        object->setName(L"Scene");
        return object->saveToFile(tz2::Filename(path.c_str()));
    }
    const tz2::PtrOf<tz2::Node> root = tz2::makePtr<tz2::Node>();
    root->setName(L"Root");
    auto add = [&](tz2::Object* object, const wchar_t* name, const tz2::Rtti& link) {
        if (file.without == name) return;
        object->setName(name);
        root->addLink(object, link);
    };
    const tz2::Rtti& child = tz2::links::Child();
    const tz2::Rtti& draw = tz2::tags::PropRenderingOperationDraw();
    for (const wchar_t* layer : {L"KelScene", L"cursor", L"screenspace1", L"screenspace2", L"backspace", L"bar"})
        add(tz2::makePtr<tz2::Node>().get(), layer, child);
    if (file.infotrAsSprite)
        add(tz2::makePtr<tz2::Sprite>().get(), L"infotr", draw);
    else
        add(tz2::makePtr<tz2::Text>().get(), L"infotr", draw);
    add(tz2::makePtr<tz2::Sprite>().get(), L"infotrback", draw);
    add(tz2::makePtr<tz2::Sprite>().get(), L"infotrbackshadow", draw);
    const tz2::PtrOf<tz2::Sprite> sel = tz2::makePtr<tz2::Sprite>();
    sel->setVisible(true);
    add(sel.get(), L"sel", draw);
    const tz2::PtrOf<tz2::Rect> rect = tz2::makePtr<tz2::Rect>();
    rect->setWidth(5.0f);
    rect->setColor(tz2::ColorRGBAUChar(255, 0, 0, 255));
    add(rect.get(), L"rect1", draw);
    const tz2::PtrOf<tz2::Text> info = tz2::makePtr<tz2::Text>();
    info->setText(L"left from the file");
    add(info.get(), L"infotext", draw);
    return root->saveToFile(tz2::Filename(path.c_str()));
}

// The folder the scenes register as "root": one for the whole program, as a
// registered name stays.
const std::wstring& desktopFolder()
{
    static const std::wstring folder = tz2test::makeTempFolder(L"scenedesktop");
    return folder;
}

bool isDrawnUnder(const tz2::Node* parent, tz2::Object* child)
{
    return parent && child && parent->hasLink(tz2::tags::PropRenderingOperationDraw(), child);
}

// The part over empty lists, with the icons part it adds to; what it asks of
// the rest is recorded.
struct SceneBench {
    SceneBench()
    {
        log = tz2test::makeTempFolder(L"scenelog") + L"/logger.log";
        tz2::getLogger().init(tz2::Filename(log.c_str()));
        const std::string texts = "icon\torigin\tOrigin\nicon\ttrash\tRecycle bin\nicon\tcomputer\tComputer\n"
                                  "info\torigininfo\tThe origin\ninfo\ttrashht\tThe bin\ninfo\tcomputerht\tThe "
                                  "computer\nbar\tundoht\tUndo\nbar\tundoct\tundo\nother\ttrashht\tWrong group\n";
        const std::wstring file = tz2test::makeTempFolder(L"scenelang") + L"/english.txt";
        EXPECT_TRUE(tz2::writeFile(file, texts.data(), texts.size()) && lang.Load(tz2::Filename(file.c_str())));
        camera.setMonitors({tz2::RectInt(0, 0, 1000, 500)});
        sceneFile = tz2test::makeTempFolder(L"scenefile") + L"/scene.qv";
        scene.setSceneFile(sceneFile);
        scene.setDesktopFolder(desktopFolder());
    }

    SceneCalls calls()
    {
        SceneCalls made;
        made.pointerPosition = [this] { return pointer; };
        made.setLoadedScene = [this](tz2::Object* root) { loaded = tz2::Ptr(root); };
        made.setRenderedRoot = [this](tz2::Node* root) { rendered = root; };
        made.centreSystemCursor = [this] { ++cursorCentred; };
        made.allocateIconId = [this] { return ++lastId; };
        made.updateTrashIcon = [this] { ++trashUpdates; };
        made.topBar = [this]() -> TopBarState& { return bar; };
        made.updateTopBar = [this] { ++barUpdates; };
        made.buildPopupMenus = [this] { menusBuiltWithIcons.push_back(items.m_Icons.size()); };
        return made;
    }

    IconCalls iconCalls()
    {
        IconCalls made;
        made.lendHost = [this] {
            return IconHostLoan{settings, colors, labelFont, camera.views(), camera.spaces(), scene.elements()};
        };
        return made;
    }

    std::string logged() const { return tz2test::readFileBytes(log); }

    std::wstring log;
    std::wstring sceneFile;
    tz2test::RecordingRenderer renderer{1000, 500};
    tz2::TextureManager textures{&renderer};
    tz2test::RecordingSceneHost sceneHost{&renderer, &textures};
    // The icons part first, as on the desktop: the camera and the scene
    // take its lists, and its hosts borrow the scene's elements when first
    // asked.
    DesktopIcons icons{{sceneHost, lang, camera, mouse, animating}, iconCalls()};
    IconLists& items = icons.items();
    Selection selection{items};
    FrameFlags frameFlags;
    tz2test::StandInPointer mouse{1000, 500};
    DesktopCamera camera{{items, selection, icons.placement(), frameFlags, mouse}, {}};
    DesktopSettings settings;
    ColorScheme colors;
    LabelFont labelFont;
    tz2::Lang lang;
    bool animating = false;

    tz2::Vector2Float pointer{0.5f, 0.5f};
    // Held as the window application holds them.
    tz2::Ptr loaded;
    tz2::PtrOf<tz2::Node> rendered;
    int cursorCentred = 0;
    int lastId = 40;
    int trashUpdates = 0;
    TopBarState bar;
    int barUpdates = 0;
    // The icons listed when the menus were built, once per build.
    std::vector<size_t> menusBuiltWithIcons;

    DesktopScene scene{{icons, camera, settings, colors, lang, sceneHost}, calls()};
};

TEST(DesktopScene, ASmallSceneBuildsItsElementsBlocksCursorAndSpecialIcons)
{
    SceneBench bench;
    ASSERT_TRUE(writeSceneFile(bench.sceneFile));
    ASSERT_TRUE(bench.scene.createScene());

    // The loaded graph is the loaded and the rendered scene, renamed.
    ASSERT_NE(bench.rendered, nullptr);
    EXPECT_EQ(static_cast<tz2::Object*>(bench.rendered.get()), bench.loaded.get());
    EXPECT_EQ(bench.rendered->getName(), L"Scene");
    EXPECT_EQ(bench.cursorCentred, 1);
    EXPECT_GT(bench.sceneHost.getInvalidationCount(), 0);

    // The named elements found, the ones the file lacks left null.
    const SceneElements& scene = bench.scene.elements();
    ASSERT_NE(scene.m_pKelScene, nullptr);
    EXPECT_EQ(scene.m_pKelScene->getName(), L"KelScene");
    ASSERT_NE(scene.m_pBar, nullptr);
    EXPECT_EQ(scene.m_pNavigation, nullptr);
    EXPECT_EQ(scene.m_pRect2, nullptr);
    EXPECT_EQ(scene.m_pClearBack, nullptr);

    // Drawn, not merely children: the render list draws Draw links.
    EXPECT_TRUE(isDrawnUnder(scene.m_pKelScene.get(), scene.m_pDesktopBlock.get()));
    EXPECT_TRUE(isDrawnUnder(scene.m_pScreenSpace1.get(), scene.m_pScreenSpace1Block.get()));
    EXPECT_TRUE(isDrawnUnder(scene.m_pScreenSpace2.get(), scene.m_pScreenSpaceSpriteBlock.get()));
    EXPECT_TRUE(isDrawnUnder(scene.m_pScreenSpace2.get(), scene.m_pScreenSpace2Block.get()));
    EXPECT_TRUE(isDrawnUnder(scene.m_pBackSpace.get(), scene.m_pBackSpaceBlock.get()));
    ASSERT_NE(scene.m_pCursorSprite, nullptr);
    EXPECT_TRUE(isDrawnUnder(scene.m_pCursorLayer.get(), scene.m_pCursorSprite.get()));
    EXPECT_EQ(scene.m_pCursorSprite->getColor(), tz2::ColorRGBAUChar(255, 255, 255, 255));
    ASSERT_NE(scene.m_pCursorSprite->getTexture(), nullptr);
    EXPECT_EQ(scene.m_pCursorSprite->getTexture()->getFilename().getName(), L"cursor");

    // What the file said is overruled: the gesture sprite hidden, the
    // outline 1 pixel and black, the overlay text empty, the corner label
    // transparent.
    ASSERT_NE(scene.m_pSel, nullptr);
    EXPECT_FALSE(scene.m_pSel->isVisible());
    ASSERT_NE(scene.m_pRect1, nullptr);
    EXPECT_EQ(scene.m_pRect1->getWidth(), 1.0f);
    EXPECT_EQ(scene.m_pRect1->getColor(), tz2::ColorRGBAUChar(0, 0, 0, 255));
    ASSERT_NE(scene.m_pInfoText, nullptr);
    EXPECT_EQ(scene.m_pInfoText->getText(), L"");
    EXPECT_EQ(scene.m_pInfoTr->getColor().a, 0);
    EXPECT_EQ(scene.m_pInfoTrBack->getColor().a, 0);

    std::wstring root;
    ASSERT_TRUE(tz2::getDirectoryManager().getPath(root, "root", false));
    EXPECT_EQ(root, desktopFolder());

    // The special icons, in the icons part's list, with their texts from
    // group "info"; the top bar's buttons on the bar; the menus built after
    // the icons.
    IconLists& items = bench.items;
    ASSERT_NE(items.m_pOriginIcon, nullptr);
    ASSERT_NE(items.m_pTrashIcon, nullptr);
    ASSERT_NE(items.m_pComputerIcon, nullptr);
    EXPECT_EQ(items.m_Icons.size(), 3u);
    for (const Icon* icon : {items.m_pOriginIcon, items.m_pTrashIcon, items.m_pComputerIcon}) {
        EXPECT_TRUE(items.isListed(icon));
        EXPECT_EQ(icon->getId(), 0);
    }
    EXPECT_EQ(items.m_pOriginIcon->getKind(), IconKind::Origin);
    EXPECT_EQ(items.m_pTrashIcon->getKind(), IconKind::Trash);
    EXPECT_EQ(items.m_pComputerIcon->getKind(), IconKind::Computer);
    EXPECT_FLOAT_EQ(items.m_pOriginIcon->getCentre().x, 0.5f);
    EXPECT_FLOAT_EQ(items.m_pOriginIcon->getCentre().y, 0.5f);
    EXPECT_EQ(items.m_pOriginIcon->getHelpText(), L"The origin");
    EXPECT_EQ(items.m_pTrashIcon->getHelpText(), L"The bin");
    EXPECT_EQ(items.m_pComputerIcon->getHelpText(), L"The computer");
    EXPECT_EQ(bench.trashUpdates, 2) << "the bin's picture after the trash icon and after the computer icon";
    EXPECT_EQ(items.m_GuiIcons.size(), 6u);
    ASSERT_NE(bench.bar.m_pUndoButton, nullptr);
    EXPECT_TRUE(bench.bar.m_pUndoButton->isOnBar());
    EXPECT_EQ(bench.bar.m_pUndoButton->getHelpText(), L"Undo");
    EXPECT_EQ(bench.bar.m_pUndoButton->getCursorText(), L"undo");
    EXPECT_EQ(bench.barUpdates, 0) << "a bar open at the start needs no update";
    EXPECT_EQ(bench.menusBuiltWithIcons, std::vector<size_t>{3u});
}

TEST(DesktopScene, TopBarGeometryAndDrawOrderOnAThousandPixelRenderer)
{
    SceneBench bench;
    ASSERT_TRUE(writeSceneFile(bench.sceneFile));
    ASSERT_TRUE(bench.scene.createScene());
    const TopBarState& bar = bench.bar;

    // The undo circle starts 97.5 pixels left of the middle, the five full
    // circles follow every 39 pixels, the hide circle after the about one.
    const float pixel = 1.0f / 1000.0f;
    const tz2::Sprite* circles[] = {bar.m_pUndoButtonBack.get(), bar.m_pRedoButtonBack.get(),
                                    bar.m_pMoveButtonBack.get(), bar.m_pZoomButtonBack.get(),
                                    bar.m_pAboutButtonBack.get()};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(circles[i], nullptr);
        EXPECT_NEAR(circles[i]->getUVPosSize().left, (500.0f - 97.5f + 39.0f * i) * pixel, 1e-5f);
        EXPECT_NEAR(circles[i]->getUVPosSize().right - circles[i]->getUVPosSize().left, 35.0f * pixel, 1e-5f);
    }
    EXPECT_NEAR(bar.m_pHideButtonBack->getUVPosSize().left, (500.0f - 97.5f + 4 * 39.0f + 35.0f) * pixel, 1e-5f);
    EXPECT_NEAR(bar.m_pBarCloseSprite->getUVPosSize().left, 1.0f - 16.0f * pixel, 1e-5f);

    // The bar's body first, then the circles, then the rest; every sprite
    // drawn.
    tz2::Node* layer = bench.scene.elements().m_pBar.get();
    const tz2::Node::LinkList& drawn = layer->getLinkList(tz2::tags::PropRenderingOperationDraw());
    const tz2::Sprite* front[] = {bar.m_pBarTopSprite.get(),    bar.m_pHideButtonBack.get(),
                                  bar.m_pAboutButtonBack.get(), bar.m_pMoveButtonBack.get(),
                                  bar.m_pZoomButtonBack.get(),  bar.m_pRedoButtonBack.get(),
                                  bar.m_pUndoButtonBack.get()};
    ASSERT_GT(drawn.size(), 9u);
    for (size_t i = 0; i < 7; ++i) EXPECT_EQ(drawn[i].get(), front[i]) << i;
    for (tz2::Sprite* sprite : {bar.m_pBarShadowSprite.get(), bar.m_pBarCloseSprite.get()})
        EXPECT_TRUE(isDrawnUnder(layer, sprite));
    EXPECT_TRUE(bar.m_bBarPinned);
}

TEST(DesktopScene, ABarClosedAtTheStartIsMadeClosingUnpinnedAndUpdatedOnce)
{
    SceneBench bench;
    bench.settings.m_bBarOpenedAtStartup = false;
    ASSERT_TRUE(writeSceneFile(bench.sceneFile));
    ASSERT_TRUE(bench.scene.createScene());
    EXPECT_TRUE(bench.bar.m_bClosing);
    EXPECT_FALSE(bench.bar.m_bBarPinned);
    EXPECT_LT(bench.bar.m_fBarFadeStart, -1000.0) << "its closing fade long over";
    EXPECT_EQ(bench.barUpdates, 1);
}

TEST(DesktopScene, SpecialIconsMadeLaterTakeTheirTextsIdsAndSpaces)
{
    SceneBench bench;
    ASSERT_TRUE(writeSceneFile(bench.sceneFile));
    ASSERT_TRUE(bench.scene.createScene());
    IconLists& items = bench.items;

    // The add menu has its own group selected when it makes the trash icon.
    bench.lang.selectGroup(L"other");
    bench.scene.createTrashIcon();
    ASSERT_NE(items.m_pTrashIcon, nullptr);
    EXPECT_EQ(items.m_pTrashIcon->getHelpText(), L"The bin");
    EXPECT_EQ(bench.trashUpdates, 3);

    // A jump location at the pointer, with a new id and the view it was made
    // in.
    bench.camera.views().m_DesktopView.zoomX = 2.0f;
    bench.camera.views().m_DesktopView.zoomY = 2.0f;
    bench.scene.createJumpIcon();
    ASSERT_NE(items.m_pJumpIcon, nullptr);
    EXPECT_EQ(items.m_pJumpIcon->getKind(), IconKind::Jumper);
    EXPECT_EQ(items.m_pJumpIcon->getId(), 41);
    EXPECT_TRUE(items.isListed(items.m_pJumpIcon));
    EXPECT_EQ(items.m_pJumpIcon->getStoredZoomX(), 2.0f);

    // A note made in back-space mode goes to the back space.
    struct Case {
        const char* name;
        bool backSpaceMode;
    } cases[] = {{"in the desktop space", false}, {"in back-space mode", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bench.camera.spaces().m_bBackSpaceMode = c.backSpaceMode;
        const size_t before = items.m_Icons.size();
        bench.scene.createTextIcon();
        ASSERT_EQ(items.m_Icons.size(), before + 1);
        const Icon* note = items.m_Icons.back().get();
        EXPECT_EQ(note->getKind(), IconKind::Text);
        EXPECT_EQ(note->getId(), bench.lastId) << "a new id each";
        EXPECT_EQ(note->isInBackSpace(), c.backSpaceMode);
    }
    EXPECT_EQ(bench.lastId, 43);
}

TEST(DesktopScene, ASceneFileTheDesktopCannotDriveIsRefusedWithNothingBuilt)
{
    struct Case {
        const char* name;
        bool written;
        SceneFile file;
        bool damaged;
        const char* logged;
        const char* assertion;
    } cases[] = {
        {"missing", false, {}, false, "could not be loaded", "Could not load object"},
        {"damaged", true, {}, true, "could not be loaded", nullptr},
        {"whose root is no node", true, {L"", false, true}, false, "could not be loaded", nullptr},
        {"without the back space", true, {L"backspace"}, false, "lacks the element \"backspace\"", nullptr},
        {"without the cursor layer", true, {L"cursor"}, false, "lacks the element \"cursor\"", nullptr},
        {"with the corner label a sprite", true, {L"", true}, false, "\"infotr\" is a Sprite, not a Text", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneBench bench;
        if (c.written) {
            ASSERT_TRUE(writeSceneFile(bench.sceneFile, c.file));
        }
        if (c.damaged) {
            // The first half of a good file.
            const std::string bytes = tz2test::readFileBytes(bench.sceneFile);
            ASSERT_GT(bytes.size(), 16u);
            ASSERT_TRUE(tz2::writeFile(bench.sceneFile, bytes.data(), bytes.size() / 2));
        }
        EXPECT_FALSE(bench.scene.createScene());
        std::string assertions;
        for (const std::string& a : tz2test::takeAssertions()) assertions += a + "\n";
        if (c.assertion) {
            EXPECT_NE(assertions.find(c.assertion), std::string::npos) << assertions;
        }

        // Nothing was built or handed out, and the log says why.
        EXPECT_NE(bench.logged().find(c.logged), std::string::npos) << bench.logged();
        EXPECT_EQ(bench.loaded, nullptr);
        EXPECT_EQ(bench.rendered, nullptr);
        const SceneElements& scene = bench.scene.elements();
        EXPECT_EQ(scene.m_pKelScene, nullptr);
        EXPECT_EQ(scene.m_pInfoTr, nullptr);
        EXPECT_EQ(scene.m_pDesktopBlock, nullptr);
        EXPECT_EQ(scene.m_pCursorSprite, nullptr);
        EXPECT_TRUE(bench.items.m_Icons.empty());
        EXPECT_TRUE(bench.items.m_GuiIcons.empty());
        EXPECT_EQ(bench.bar.m_pUndoButton, nullptr);
        EXPECT_TRUE(bench.menusBuiltWithIcons.empty());
        EXPECT_EQ(bench.cursorCentred, 0);
        EXPECT_EQ(bench.sceneHost.getInvalidationCount(), 0);
        EXPECT_EQ(bench.scene.places().m_SceneFile, bench.sceneFile);
    }
}

} // namespace
