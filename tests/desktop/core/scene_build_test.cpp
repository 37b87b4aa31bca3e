// The desktop's scene build on the installed scene file and on variants of
// its description written by the scene tool with one element renamed away,
// on the Direct3D 9 renderer (the scene's effects need a device):
// optional elements may be missing or of another class, required ones fail
// the build before anything is made; the blocks and cursor are linked as
// drawn, the special icons and the top bar are made, a bar closed at the
// start ends closed, the system cursor is put in the middle of the window.
// The scene part alone, on small scene files: core/scene/desktop_scene_test.
#include "tools/SceneVariants.h"

#include "app/DirectoryManager.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/object/PropertyTags.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "scene/texture/Texture.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A desktop whose scene the test builds, on a 1000 x 500 recording renderer
// with one monitor as wide.
class SceneDesktop : public tz2test::HeadlessTarvek {
public:
    // The scene's effects load on a device only.
    SceneDesktop() : HeadlessTarvek(RendererKind::Device) { hideView(); }
    bool setUpScene()
    {
        if (!setUp()) return false;
        tz2test::desktopFolder();
        setMonitors({tz2::RectInt(0, 0, 1000, 500)});
        // The texts the special icons and the top bar read, and the groups of
        // the menus that have rows (missing keys read as placeholders).
        return loadTexts(std::string(kIconTexts) +
                         "info\torigininfo\tThe origin\ninfo\ttrashht\tThe bin\ninfo\tcomputerht\tThe computer\n"
                         "bar\tundoht\tUndo\nbar\tundoct\tundo\nother\ttrashht\tWrong group\n"
                         "iconprops\tcolor\tColours\n"
                         "size\ttoscreensize\tFit\n"
                         "sortinggroup\tname\tName\n"
                         "movecopypaste\tmove\tMove here\n"
                         "arrange\tsendtoback\tBack\n"
                         "add\tnote\tNote\n"
                         "changecolor\ticon\tIcon\n"
                         "options\tcolor\tColours\n"
                         "openwith\totherprogram\tOther program\n"
                         "screenprops\tnew\tNew\n");
    }
    tz2::Node* renderedRoot() const { return getRenderedRoot(); }
};

bool isDrawnUnder(tz2::Node* parent, tz2::Object* child)
{
    return parent && child && parent->hasLink(tz2::tags::PropRenderingOperationDraw(), child);
}

TEST(SceneBuild, InstalledSceneBuildsEveryElementBlockCursorAndSpecialIcon)
{
    SceneDesktop desktop;
    ASSERT_TRUE(desktop.setUpScene());
    desktop.setClientArea(100, 50, 1000, 500);
    ASSERT_TRUE(desktop.desktopScene().createScene());
    // The system cursor is put in the middle of the client area, once (the
    // test's mouse leaves the display's own where it is).
    EXPECT_EQ(desktop.requestedCursorPositions(), (std::vector<std::pair<int, int>>{{600, 300}}));

    ASSERT_NE(desktop.renderedRoot(), nullptr);
    EXPECT_EQ(desktop.renderedRoot()->getName(), L"Scene");
    SceneElements& scene = desktop.scene();
    // Drawn, not merely children: the render list draws Draw links.
    EXPECT_TRUE(isDrawnUnder(scene.m_pKelScene.get(), scene.m_pDesktopBlock.get()));
    EXPECT_TRUE(isDrawnUnder(scene.m_pScreenSpace1.get(), scene.m_pScreenSpace1Block.get()));
    EXPECT_TRUE(isDrawnUnder(scene.m_pScreenSpace2.get(), scene.m_pScreenSpaceSpriteBlock.get()));
    EXPECT_TRUE(isDrawnUnder(scene.m_pScreenSpace2.get(), scene.m_pScreenSpace2Block.get()));
    EXPECT_TRUE(isDrawnUnder(scene.m_pBackSpace.get(), scene.m_pBackSpaceBlock.get()));
    ASSERT_TRUE(scene.m_pCursorSprite);
    EXPECT_TRUE(isDrawnUnder(scene.m_pCursorLayer.get(), scene.m_pCursorSprite.get()));
    EXPECT_EQ(scene.m_pCursorSprite->getColor(), tz2::ColorRGBAUChar(255, 255, 255, 255));
    ASSERT_NE(scene.m_pCursorSprite->getTexture(), nullptr);
    EXPECT_EQ(scene.m_pCursorSprite->getTexture()->getFilename().getName(), L"cursor");

    // The gesture menus start hidden whatever the file says; the corner
    // label is transparent.
    for (tz2::Sprite* sprite : {scene.m_pSel.get(), scene.m_pNavigation.get(), scene.m_pYesNo.get()}) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_FALSE(sprite->isVisible());
    }
    EXPECT_EQ(scene.m_pInfoTr->getColor().a, 0);
    EXPECT_EQ(scene.m_pInfoText->getText(), L"");

    std::wstring root;
    ASSERT_TRUE(tz2::getDirectoryManager().getPath(root, "root", false));
    EXPECT_EQ(root, tz2test::desktopFolder());

    IconLists& items = desktop.items();
    ASSERT_NE(items.m_pOriginIcon, nullptr);
    ASSERT_NE(items.m_pTrashIcon, nullptr);
    ASSERT_NE(items.m_pComputerIcon, nullptr);
    EXPECT_EQ(items.m_Icons.size(), 3u);
    EXPECT_FLOAT_EQ(items.m_pOriginIcon->getCentre().x, 0.5f);
    EXPECT_FLOAT_EQ(items.m_pOriginIcon->getCentre().y, 0.5f);
    EXPECT_EQ(items.m_pOriginIcon->getHelpText(), L"The origin");
    EXPECT_EQ(items.m_pTrashIcon->getHelpText(), L"The bin");
    EXPECT_EQ(items.m_pComputerIcon->getHelpText(), L"The computer");
    for (const Icon* icon : {items.m_pOriginIcon, items.m_pTrashIcon, items.m_pComputerIcon})
        EXPECT_EQ(icon->getId(), 0);
    EXPECT_EQ(items.m_GuiIcons.size(), 6u);
    EXPECT_EQ(desktop.topBar().state().m_pUndoButton->getHelpText(), L"Undo");
    EXPECT_EQ(desktop.topBar().state().m_pUndoButton->getCursorText(), L"undo");
}

TEST(SceneBuild, BarClosedAtStartupIsClosedAndNotPinned)
{
    SceneDesktop desktop;
    ASSERT_TRUE(desktop.setUpScene());
    desktop.settings().m_bBarOpenedAtStartup = false;
    ASSERT_TRUE(desktop.desktopScene().createScene());
    // The one update of the build finds its closing fade long over.
    EXPECT_TRUE(desktop.topBar().state().m_bClosed);
    EXPECT_FALSE(desktop.topBar().state().m_bShown);
    EXPECT_FALSE(desktop.topBar().state().m_bBarPinned);
}

TEST(SceneBuild, SceneVariantsWithoutAnElementBuildOrFailAsTheElementIsNeeded)
{
    ASSERT_FALSE(tooltest::folderFromEnvironment("ORVIDE_BUILD_DIR").empty()) << "ORVIDE_BUILD_DIR is not set";
    const std::string description = tooltest::installedSceneDescription();
    ASSERT_NE(description.find("KelScene"), std::string::npos);
    const std::wstring folder = tz2test::makeTempFolder(L"scenevariants");
    // Without the element, or (`type`) with it of another class than the
    // desktop drives it as.
    struct Case {
        const char* element;
        bool required;
        const char* type;
        const char* logged;
    } cases[] = {
        {"rect1", false},
        {"lines", false},
        {"sel", false},
        {"ppaddbar", false},
        {"cursortext", false},
        {"KelScene", true},
        {"cursor", true},
        {"screenspace1", true},
        {"screenspace2", true},
        {"backspace", true},
        {"infotr", true},
        {"infotrback", true},
        {"infotrbackshadow", true},
        {"infotr", true, "Sprite", "\"infotr\" is a Sprite, not a Text"},
        {"infotrback", true, "Text", "\"infotrback\" is a Text, not a Sprite"},
        {"infotrbackshadow", true, "Rect", "\"infotrbackshadow\" is a Rect, not a Sprite"},
        {"infotext", false, "Sprite"},
        {"rect2", false, "Circle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + (c.type ? std::string(" as ") + c.type : std::string(" missing")));
        const std::wstring name = std::wstring(c.element, c.element + strlen(c.element)) +
                                  (c.type ? std::wstring(c.type, c.type + strlen(c.type)) : std::wstring());
        const std::wstring source = folder + L"/" + name + L".scn";
        // Beside the installed scene: its effects and pictures are found
        // from there.
        const std::wstring scene =
            tz2::getProgramFolder() + L"/data/scene/variant" + std::to_wstring(GetCurrentProcessId()) + name + L".qv";
        const tooltest::ToolRun run = tooltest::writeScene(source,
                                                           c.type ? tooltest::withClass(description, c.element, c.type)
                                                                  : tooltest::withoutElement(description, c.element),
                                                           scene);
        ASSERT_EQ(run.exitCode, 0u) << run.errors;

        SceneDesktop desktop;
        ASSERT_TRUE(desktop.setUpScene());
        const std::wstring log = tz2test::initTestLogger();
        desktop.desktopScene().setSceneFile(scene);
        const bool built = desktop.desktopScene().createScene();
        std::string assertions;
        for (const std::string& a : tz2test::takeAssertions()) assertions += a + "\n";
        EXPECT_EQ(built, !c.required) << tz2test::readFileBytes(log) << assertions;
        DeleteFileW(scene.c_str());
        if (c.required) {
            // Nothing was built and the log names what is missing.
            EXPECT_EQ(desktop.renderedRoot(), nullptr);
            EXPECT_TRUE(desktop.items().m_Icons.empty());
            EXPECT_TRUE(desktop.items().m_GuiIcons.empty());
            const std::string logged = c.logged ? c.logged : "lacks the element \"" + std::string(c.element) + "\"";
            EXPECT_NE(tz2test::readFileBytes(log).find(logged), std::string::npos) << tz2test::readFileBytes(log);
        } else {
            EXPECT_EQ(desktop.renderedRoot()->getName(), L"Scene");
            EXPECT_EQ(desktop.items().m_Icons.size(), 3u);
        }
    }
}

} // namespace
