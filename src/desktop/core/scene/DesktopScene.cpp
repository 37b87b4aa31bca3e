// The scene part's places and its build: the scene file and its named elements, the blocks and cursor made for them, the path aliases.
#include "desktop/core/scene/DesktopScene.h"

#include "app/DirectoryManager.h"
#include "app/EngineFunctions.h"
#include "desktop/base/ColorScheme.h"
#include "desktop/core/scene/SceneSteps.h"
#include "desktop/items/RecycleBinFolder.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "scene/SceneHost.h"
#include "scene/graphic/Circle.h"
#include "scene/graphic/Rect.h"
#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/SpriteBlock.h"
#include "scene/graphic/Text.h"
#include "scene/graphic/postprocess/PostProcess.h"
#include "scene/renderop/Clear.h"
#include "scene/texture/Texture.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <utility>

namespace {

// The scene element of that name when it is of the class the desktop uses;
// null otherwise.
template <class Type>
tz2::PtrOf<Type> findElement(tz2::Object* root, const wchar_t* name)
{
    // A null root skips the search and ends in the same empty pointer as a name that is not in the
    // graph, so callers test one result for both cases.
    tz2::Object* found = root ? tz2::findObjectByName(root, name) : nullptr;
    // The class test has to stay ahead of the cast below it. Without it, an element that carries
    // the right name but is of another class would come back as a wrongly typed pointer instead of
    // null.
    if (!found || !found->isKindOf(Type::classRtti())) return tz2::PtrOf<Type>();
    return tz2::PtrOf<Type>(static_cast<Type*>(found));
}

// Accepts null because the lookup leaves a member empty when the file lacks that sprite. This lets
// `createScene` walk its long list of sprites without testing each one.
void hide(const tz2::PtrOf<tz2::Sprite>& sprite)
{
    if (sprite) sprite->setVisible(false);
}

// Passes over a null text in the same way, so an overlay text missing from the scene file does not
// stop the build.
void emptyText(const tz2::PtrOf<tz2::Text>& text)
{
    if (text) text->setText(std::wstring());
}

// The colour is taken by value, so the alpha is replaced in a copy and the colour scheme's own
// entry stays as it was.
tz2::ColorRGBAUChar colorWithAlpha(tz2::ColorRGBAUChar color, unsigned char alpha)
{
    color.a = alpha;
    return color;
}

} // namespace

// The initialisers only bind references and move the slots in. No member of a given part is read
// here, which is what allows a part to be constructed later than this object.
DesktopScene::DesktopScene(const SceneParts& parts, SceneCalls calls)
    : m_Icons(parts.icons), m_Camera(parts.camera), m_Settings(parts.settings), m_Colors(parts.colors),
      m_Lang(parts.lang), m_SceneHost(parts.sceneHost), m_Calls(std::move(calls))
{}

DesktopScene::~DesktopScene() = default;

// ---- Seams -------------------------------------------------------------------------

void DesktopScene::setSceneFile(const std::wstring& file) { m_Places.m_SceneFile = file; }

// Has to run before `createScene`, which passes the folder to `registerSceneFolders`. A folder set
// afterwards does not reach the "root" alias of that build.
void DesktopScene::setDesktopFolder(const std::wstring& folder) { m_Places.m_DesktopFolder = folder; }

// The leading `::` in the body picks the free function, which this member's name would otherwise
// hide. Call it before `createScene`: the path it fills is registered as "trash" there, and an
// empty path registers nothing.
void DesktopScene::readRecycleBinFolder(HWND window)
{
    ::readRecycleBinFolder(window, m_Places.m_pRecycleBinFolder, m_Places.m_RecycleBinPath);
}

// Resets the folder pointer alone; `m_RecycleBinPath` keeps its text and can still be read
// afterwards.
void DesktopScene::releaseRecycleBinFolder() { m_Places.m_pRecycleBinFolder.reset(); }

// ---- The scene build -----------------------------------------------------------------

bool DesktopScene::createScene()
{
    // The indent is undone on both ways out, the early return after a failed check and the end of
    // the build. Another return added between them needs its own `unindent`, or later log lines
    // stay shifted.
    tz2::Logger& log = tz2::getLogger();
    log.indent();
    log.writeLine("Read file");
    tz2::Filename file(m_Places.m_SceneFile.c_str());
    // The installed file lies beside the program; a file a test names stays.
    if (PathIsRelativeW(m_Places.m_SceneFile.c_str()))
        file.makeAbsolute();
    else
        file.setRelative(false);
    // This local pointer holds the graph while the build works on it. The slots below are handed
    // plain pointers from `root.get()`, so a receiver that keeps the graph beyond this call must
    // hold it itself.
    const tz2::Ptr root(tz2::Object::loadFromFile(file));
    // Checked before anything is built or linked: a scene the desktop cannot
    // drive leaves the desktop as it was.
    if (!checkRequiredSceneElements(root.get(), m_Places.m_SceneFile)) {
        log.unindent();
        return false;
    }
    m_Calls.setLoadedScene(root.get());

    log.writeLine("Read objects");
    SceneElements& scene = m_Elements;
// Expanded once for each entry of `ORVIDE_SCENE_ELEMENTS`. The `L""` in front joins with the
// literal after it, so "bar" becomes L"bar". `checkRequiredSceneElements` expands the same list,
// so the class checked there and the class looked up here cannot drift apart.
#define ORVIDE_SCENE_ELEMENT_FIND(member, name, Type) scene.member = findElement<Type>(root.get(), L"" name);
    ORVIDE_SCENE_ELEMENTS(ORVIDE_SCENE_ELEMENT_FIND)
#undef ORVIDE_SCENE_ELEMENT_FIND

    // The blocks the icons of each space are drawn through.
    const tz2::Rtti& draw = tz2::tags::PropRenderingOperationDraw();
    // From here the space layers are used without a null test. That rests on the check above,
    // which has already refused a scene where a required element is missing or of another class.
    scene.m_pDesktopBlock = tz2::makePtr<tz2::RenderBlock>();
    scene.m_pKelScene->addLink(scene.m_pDesktopBlock.get(), draw);
    // This space gets two blocks under the same draw tag, the sprite block linked before
    // `m_pScreenSpace2Block`. Keep that order when moving these lines, since it sets the order of
    // the links.
    scene.m_pScreenSpaceSpriteBlock = tz2::makePtr<tz2::SpriteBlock>();
    scene.m_pScreenSpace2->addLink(scene.m_pScreenSpaceSpriteBlock.get(), draw);
    scene.m_pScreenSpace1Block = tz2::makePtr<tz2::RenderBlock>();
    scene.m_pScreenSpace1->addLink(scene.m_pScreenSpace1Block.get(), draw);
    scene.m_pScreenSpace2Block = tz2::makePtr<tz2::RenderBlock>();
    scene.m_pScreenSpace2->addLink(scene.m_pScreenSpace2Block.get(), draw);
    scene.m_pBackSpaceBlock = tz2::makePtr<tz2::RenderBlock>();
    scene.m_pBackSpace->addLink(scene.m_pBackSpaceBlock.get(), draw);

    // The selection aids' outlines.
    const tz2::ColorRGBAUChar black(0, 0, 0, 255);
    const tz2::ColorRGBAUChar white(255, 255, 255, 255);
    // The four outline shapes are tested one by one because the lookup may have left any of them
    // null.
    if (scene.m_pRect1) {
        scene.m_pRect1->setWidth(1.0f);
        scene.m_pRect1->setColor(black);
    }
    if (scene.m_pRect2) {
        scene.m_pRect2->setWidth(1.0f);
        scene.m_pRect2->setColor(white);
    }
    if (scene.m_pCircle1) {
        scene.m_pCircle1->setWidth(0.0f);
        scene.m_pCircle1->setColor(black);
    }
    if (scene.m_pCircle2) {
        scene.m_pCircle2->setWidth(0.0f);
        scene.m_pCircle2->setColor(white);
    }

    // The overlay texts start empty; the corner label waits transparent.
    emptyText(scene.m_pInfoText);
    emptyText(scene.m_pCenterText);
    emptyText(scene.m_pHelpText);
    // Without a renderer there is no size to ask for, so the build goes on with 1 x 1 instead of
    // failing.
    const bool hasRenderer = m_SceneHost.hasRenderer();
    const int width = hasRenderer ? m_SceneHost.getRendererWidth() : 1;
    const int height = hasRenderer ? m_SceneHost.getRendererHeight() : 1;
    scene.m_pInfoTr->setText(std::wstring());
    // The right edge stops 10 pixels short of the renderer's width: at 1920 x 1080 the values are
    // 0, 9, 1910 and 1080.
    scene.m_pInfoTr->setScreenPosSize(tz2::RectInt(0, 9, width - 10, height));
    // Only the alpha is zeroed. The scheme's red, green and blue are already in place, so the
    // label is invisible but has its proper colour.
    scene.m_pInfoTr->setColor(colorWithAlpha(m_Colors.m_ColorMenuText, 0));
    scene.m_pInfoTrBack->setColor(colorWithAlpha(m_Colors.m_ColorMenu, 0));
    scene.m_pInfoTrBackShadow->setColor(tz2::ColorRGBAUChar(255, 255, 255, 0));

    // The gesture menus, the delete question and the yes/no question start
    // hidden; "sortingungroup" keeps what the file gives it.
    for (const tz2::PtrOf<tz2::Sprite>* sprite : {&scene.m_pSel,
                                                  &scene.m_pSelShadow,
                                                  &scene.m_pSelFree,
                                                  &scene.m_pSelBrush,
                                                  &scene.m_pSelRect,
                                                  &scene.m_pSelPlane,
                                                  &scene.m_pSelFreeBack,
                                                  &scene.m_pSelBrushBack,
                                                  &scene.m_pSelRectBack,
                                                  &scene.m_pSelPlaneBack,
                                                  &scene.m_pSelLines,
                                                  &scene.m_pNavigation,
                                                  &scene.m_pNavigationShadow,
                                                  &scene.m_pNavigationForward,
                                                  &scene.m_pNavigationBack,
                                                  &scene.m_pNavigationTo,
                                                  &scene.m_pNavigationAway,
                                                  &scene.m_pNavigationForwardBack,
                                                  &scene.m_pNavigationBackBack,
                                                  &scene.m_pNavigationToBack,
                                                  &scene.m_pNavigationAwayBack,
                                                  &scene.m_pGrouping,
                                                  &scene.m_pGroupingShadow,
                                                  &scene.m_pGroupingRect,
                                                  &scene.m_pGroupingFree,
                                                  &scene.m_pGroupingLine,
                                                  &scene.m_pGroupingRectBack,
                                                  &scene.m_pGroupingFreeBack,
                                                  &scene.m_pGroupingLineBack,
                                                  &scene.m_pSorting,
                                                  &scene.m_pSortingDate,
                                                  &scene.m_pSortingName,
                                                  &scene.m_pSortingType,
                                                  &scene.m_pSortingSize,
                                                  &scene.m_pSortingDepth,
                                                  &scene.m_pSortingAsc,
                                                  &scene.m_pSortingDesc,
                                                  &scene.m_pDelete,
                                                  &scene.m_pYesNo,
                                                  &scene.m_pYesNoShadow,
                                                  &scene.m_pYesNoCheck})
        hide(*sprite);

    // The hover help.
    emptyText(scene.m_pCursorText);
    emptyText(scene.m_pCursorText2);
    if (scene.m_pCursorBack) {
        // `sceneTexture` answers null when the host has no texture manager, so a build without one
        // sets a null texture here and carries on.
        scene.m_pCursorBack->setTexture(sceneTexture(m_SceneHost, L"data/textures/gui/helptext.dds"), true);
        scene.m_pCursorBack->setVisible(false);
    }
    if (scene.m_pCursorBackShadow) {
        scene.m_pCursorBackShadow->setTexture(sceneTexture(m_SceneHost, L"data/textures/gui/helptextshadow.dds"), true);
        scene.m_pCursorBackShadow->setVisible(false);
    }

    // The loaded graph becomes the rendered scene.
    tz2::Node* rendered = static_cast<tz2::Node*>(root.get());
    // The cast above needs no test because the check refused a root that is not a `Node`. The
    // renaming comes after the element lookups, so those searched the graph with the names the
    // file gave it.
    rendered->setName(L"Scene");
    m_Calls.setRenderedRoot(rendered);

    log.writeLine("Create cursors");
    scene.m_pCursorTexture = sceneTexture(m_SceneHost, L"data/textures/cursors/cursor.dds");
    scene.m_pCursorSprite = tz2::makePtr<tz2::Sprite>();
    scene.m_pCursorSprite->setTexture(scene.m_pCursorTexture.get(), true);
    scene.m_pCursorSprite->setColor(white);
    scene.m_pCursorLayer->addLink(scene.m_pCursorSprite.get(), draw);
    // These three are fetched and held beside the cursor texture, but the sprite made above is
    // given only `m_pCursorTexture` in this build.
    scene.m_pTransformCursorTexture = sceneTexture(m_SceneHost, L"data/textures/cursors/transform.dds");
    scene.m_pScaleCursorTexture = sceneTexture(m_SceneHost, L"data/textures/cursors/scale.dds");
    scene.m_pLoopCursorTexture = sceneTexture(m_SceneHost, L"data/textures/cursors/loop.dds");

    // Must come before the `getPath` call below, which resolves the "root" alias registered here.
    // The desktop folder and the recycle bin's path have to be set by this point.
    registerSceneFolders(m_Places.m_DesktopFolder, m_Places.m_RecycleBinPath);

    log.writeLine("Create icons");
    std::wstring rootPath;
    tz2::getDirectoryManager().getPath(rootPath, "root", true);
    createSceneGui(rootPath);

    // Comes after the blocks, the cursor sprite and the controls have been added, so that lists
    // made from the graph afterwards include them. Anything linked later in this function would
    // need to go above this line.
    m_SceneHost.invalidateRenderLists();
    m_Calls.centreSystemCursor();
    log.unindent();
    return true;
}
