// Tarvek's scene build: the scene file and its named elements, the blocks and cursor owned for them, the path aliases, the special icons and the top bar.
#include "desktop/core/Tarvek.h"

#include "desktop/core/SceneParts.h"
#include "app/DirectoryManager.h"
#include "app/EngineFunctions.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "renderer/Renderer.h"
#include "scene/graphic/Circle.h"
#include "scene/graphic/Rect.h"
#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/SpriteBlock.h"
#include "scene/graphic/Text.h"
#include "scene/graphic/postprocess/PostProcess.h"
#include "scene/renderop/Clear.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureManager.h"

#include <shlwapi.h>

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace {

// The scene element of that name when it is of the class the desktop uses;
// null otherwise.
template <class Type>
tz2::PtrOf<Type> findElement(tz2::Object* root, const wchar_t* name)
{
    tz2::Object* found = root ? tz2::findObjectByName(root, name) : nullptr;
    if (!found || !found->isKindOf(Type::classRtti())) return tz2::PtrOf<Type>();
    return tz2::PtrOf<Type>(static_cast<Type*>(found));
}

void hide(const tz2::PtrOf<tz2::Sprite>& sprite)
{
    if (sprite) sprite->setVisible(false);
}

void emptyText(const tz2::PtrOf<tz2::Text>& text)
{
    if (text) text->setText(std::wstring());
}

tz2::ColorRGBAUChar colorWithAlpha(tz2::ColorRGBAUChar color, unsigned char alpha)
{
    color.a = alpha;
    return color;
}

// The top bar's sprites and buttons for the renderer's size (1 x 1
// without one) and the first monitor's right edge; unless it opens at
// start-up, closed with its closing fade long over. True when it closed.
bool createTopBar(TopBarState& bar, IconHost& host, IconLists& items, tz2::Renderer* renderer,
                  const std::vector<tz2::RectInt>& monitors, bool openAtStartup)
{
    const float width = renderer ? float(renderer->getWidth()) : 1.0f;
    const float height = renderer ? float(renderer->getHeight()) : 1.0f;
    const float monitorRight = monitors.empty() ? width : float(monitors.front().right);
    buildTopBar(bar, host, items, width, height, monitorRight);
    if (openAtStartup) return false;
    bar.m_fBarFadeStart = -10000.0;
    bar.m_bClosing = true;
    bar.m_bBarPinned = false;
    return true;
}

} // namespace

// ---- Seams -------------------------------------------------------------------------

// Seams: the scene file (default data/scene/scene.qv beside the
// program) and the folder registered as "root" (default: the user's
// desktop; `--desktop-folder`).
void Tarvek::setSceneFile(const std::wstring& file) { m_Places.m_SceneFile = file; }

void Tarvek::setDesktopFolder(const std::wstring& folder) { m_Places.m_DesktopFolder = folder; }

// ---- The scene build -----------------------------------------------------------------

// Loads the scene file, finds the elements the desktop drives
// (`m_Scene`), links the icons' blocks and the cursor sprite as drawn
// under their layers, registers "root" and "trash" and builds the
// scene's controls. A scene that cannot be loaded or lacks a required
// element (its name is logged) answers false before anything is built.
bool Tarvek::createScene()
{
    tz2::Logger& log = tz2::getLogger();
    log.indent();
    log.writeLine("Read file");
    tz2::Filename file(m_Places.m_SceneFile.c_str());
    // The installed file lies beside the program; a file a test names stays.
    if (PathIsRelativeW(m_Places.m_SceneFile.c_str()))
        file.makeAbsolute();
    else
        file.setRelative(false);
    const tz2::Ptr root(tz2::Object::loadFromFile(file));
    // Checked before anything is built or linked: a scene the desktop cannot
    // drive leaves the application as it was.
    if (!checkRequiredSceneElements(root.get(), m_Places.m_SceneFile)) {
        log.unindent();
        return false;
    }
    setLoadedScene(root.get());

    log.writeLine("Read objects");
#define ORVIDE_SCENE_ELEMENT_FIND(member, name, Type) m_Scene.member = findElement<Type>(root.get(), L"" name);
    ORVIDE_SCENE_ELEMENTS(ORVIDE_SCENE_ELEMENT_FIND)
#undef ORVIDE_SCENE_ELEMENT_FIND

    // The blocks the icons of each space are drawn through.
    const tz2::Rtti& draw = tz2::tags::PropRenderingOperationDraw();
    m_Scene.m_pDesktopBlock = tz2::makePtr<tz2::RenderBlock>();
    m_Scene.m_pKelScene->addLink(m_Scene.m_pDesktopBlock.get(), draw);
    m_Scene.m_pScreenSpaceSpriteBlock = tz2::makePtr<tz2::SpriteBlock>();
    m_Scene.m_pScreenSpace2->addLink(m_Scene.m_pScreenSpaceSpriteBlock.get(), draw);
    m_Scene.m_pScreenSpace1Block = tz2::makePtr<tz2::RenderBlock>();
    m_Scene.m_pScreenSpace1->addLink(m_Scene.m_pScreenSpace1Block.get(), draw);
    m_Scene.m_pScreenSpace2Block = tz2::makePtr<tz2::RenderBlock>();
    m_Scene.m_pScreenSpace2->addLink(m_Scene.m_pScreenSpace2Block.get(), draw);
    m_Scene.m_pBackSpaceBlock = tz2::makePtr<tz2::RenderBlock>();
    m_Scene.m_pBackSpace->addLink(m_Scene.m_pBackSpaceBlock.get(), draw);

    // The selection aids' outlines.
    const tz2::ColorRGBAUChar black(0, 0, 0, 255);
    const tz2::ColorRGBAUChar white(255, 255, 255, 255);
    if (m_Scene.m_pRect1) {
        m_Scene.m_pRect1->setWidth(1.0f);
        m_Scene.m_pRect1->setColor(black);
    }
    if (m_Scene.m_pRect2) {
        m_Scene.m_pRect2->setWidth(1.0f);
        m_Scene.m_pRect2->setColor(white);
    }
    if (m_Scene.m_pCircle1) {
        m_Scene.m_pCircle1->setWidth(0.0f);
        m_Scene.m_pCircle1->setColor(black);
    }
    if (m_Scene.m_pCircle2) {
        m_Scene.m_pCircle2->setWidth(0.0f);
        m_Scene.m_pCircle2->setColor(white);
    }

    // The overlay texts start empty; the corner label waits transparent.
    emptyText(m_Scene.m_pInfoText);
    emptyText(m_Scene.m_pCenterText);
    emptyText(m_Scene.m_pHelpText);
    tz2::Renderer* renderer = getRenderer();
    const int width = renderer ? renderer->getWidth() : 1;
    const int height = renderer ? renderer->getHeight() : 1;
    m_Scene.m_pInfoTr->setText(std::wstring());
    m_Scene.m_pInfoTr->setScreenPosSize(tz2::RectInt(0, 9, width - 10, height));
    m_Scene.m_pInfoTr->setColor(colorWithAlpha(m_Colors.scheme().m_ColorMenuText, 0));
    m_Scene.m_pInfoTrBack->setColor(colorWithAlpha(m_Colors.scheme().m_ColorMenu, 0));
    m_Scene.m_pInfoTrBackShadow->setColor(tz2::ColorRGBAUChar(255, 255, 255, 0));

    // The gesture menus, the delete question and the yes/no question start
    // hidden; "sortingungroup" keeps what the file gives it.
    for (const tz2::PtrOf<tz2::Sprite>* sprite : {&m_Scene.m_pSel,
                                                  &m_Scene.m_pSelShadow,
                                                  &m_Scene.m_pSelFree,
                                                  &m_Scene.m_pSelBrush,
                                                  &m_Scene.m_pSelRect,
                                                  &m_Scene.m_pSelPlane,
                                                  &m_Scene.m_pSelFreeBack,
                                                  &m_Scene.m_pSelBrushBack,
                                                  &m_Scene.m_pSelRectBack,
                                                  &m_Scene.m_pSelPlaneBack,
                                                  &m_Scene.m_pSelLines,
                                                  &m_Scene.m_pNavigation,
                                                  &m_Scene.m_pNavigationShadow,
                                                  &m_Scene.m_pNavigationForward,
                                                  &m_Scene.m_pNavigationBack,
                                                  &m_Scene.m_pNavigationTo,
                                                  &m_Scene.m_pNavigationAway,
                                                  &m_Scene.m_pNavigationForwardBack,
                                                  &m_Scene.m_pNavigationBackBack,
                                                  &m_Scene.m_pNavigationToBack,
                                                  &m_Scene.m_pNavigationAwayBack,
                                                  &m_Scene.m_pGrouping,
                                                  &m_Scene.m_pGroupingShadow,
                                                  &m_Scene.m_pGroupingRect,
                                                  &m_Scene.m_pGroupingFree,
                                                  &m_Scene.m_pGroupingLine,
                                                  &m_Scene.m_pGroupingRectBack,
                                                  &m_Scene.m_pGroupingFreeBack,
                                                  &m_Scene.m_pGroupingLineBack,
                                                  &m_Scene.m_pSorting,
                                                  &m_Scene.m_pSortingDate,
                                                  &m_Scene.m_pSortingName,
                                                  &m_Scene.m_pSortingType,
                                                  &m_Scene.m_pSortingSize,
                                                  &m_Scene.m_pSortingDepth,
                                                  &m_Scene.m_pSortingAsc,
                                                  &m_Scene.m_pSortingDesc,
                                                  &m_Scene.m_pDelete,
                                                  &m_Scene.m_pYesNo,
                                                  &m_Scene.m_pYesNoShadow,
                                                  &m_Scene.m_pYesNoCheck})
        hide(*sprite);

    // The hover help.
    emptyText(m_Scene.m_pCursorText);
    emptyText(m_Scene.m_pCursorText2);
    if (m_Scene.m_pCursorBack) {
        m_Scene.m_pCursorBack->setTexture(sceneTexture(m_SceneHost, L"data/textures/gui/helptext.dds"), true);
        m_Scene.m_pCursorBack->setVisible(false);
    }
    if (m_Scene.m_pCursorBackShadow) {
        m_Scene.m_pCursorBackShadow->setTexture(sceneTexture(m_SceneHost, L"data/textures/gui/helptextshadow.dds"),
                                                true);
        m_Scene.m_pCursorBackShadow->setVisible(false);
    }

    // The loaded graph becomes the rendered scene.
    tz2::Node* scene = static_cast<tz2::Node*>(root.get());
    scene->setName(L"Scene");
    m_pRenderedRoot = scene;

    log.writeLine("Create cursors");
    m_Scene.m_pCursorTexture = sceneTexture(m_SceneHost, L"data/textures/cursors/cursor.dds");
    m_Scene.m_pCursorSprite = tz2::makePtr<tz2::Sprite>();
    m_Scene.m_pCursorSprite->setTexture(m_Scene.m_pCursorTexture.get(), true);
    m_Scene.m_pCursorSprite->setColor(white);
    m_Scene.m_pCursorLayer->addLink(m_Scene.m_pCursorSprite.get(), draw);
    m_Scene.m_pTransformCursorTexture = sceneTexture(m_SceneHost, L"data/textures/cursors/transform.dds");
    m_Scene.m_pScaleCursorTexture = sceneTexture(m_SceneHost, L"data/textures/cursors/scale.dds");
    m_Scene.m_pLoopCursorTexture = sceneTexture(m_SceneHost, L"data/textures/cursors/loop.dds");

    registerSceneFolders(m_Places.m_DesktopFolder, m_Places.m_RecycleBinPath);

    log.writeLine("Create icons");
    std::wstring rootPath;
    tz2::getDirectoryManager().getPath(rootPath, "root", true);
    createSceneGui(rootPath);

    invalidateRenderLists();
    setNormalizedPosition(0.5f, 0.5f);
    log.unindent();
    return true;
}

// ---- The special icons ---------------------------------------------------------------

void Tarvek::createOriginIcon()
{
    const tz2::PtrOf<Icon> owned =
        tz2::makePtr<Icon>(m_Icons.iconHost(), themePicturePath(m_Icons.iconHost(), L"origin.png"), IconKind::Origin);
    Icon* icon = owned.get();
    m_Items.m_pOriginIcon = icon;
    // Sized first: the centre is measured with the size it stands at, so the
    // origin's centre (where new icons gather) is where it is drawn.
    icon->setSize(0.027f);
    icon->setCurrentSize(0.027f);
    icon->jumpToCentre(tz2::Vector2Float(0.5f, 0.5f));
    icon->updateLayout();
    m_Lang.selectGroup(L"info");
    icon->setHelpText(m_Lang.getText(L"origininfo"));
    m_Icons.addIcon(owned);
}

// At the pointer, in the active space; help texts from group "info".
void Tarvek::createTrashIcon()
{
    const tz2::PtrOf<Icon> owned =
        makeIconAtPointer(m_Icons.iconHost(), getPointerPosition(),
                          themePicturePath(m_Icons.iconHost(), L"trashempty.png"), IconKind::Trash);
    Icon* icon = owned.get();
    m_Items.m_pTrashIcon = icon;
    // Group "info" whatever group is current: owned from the add menu the
    // current one is the menu's.
    m_Lang.selectGroup(L"info");
    icon->setHelpText(m_Lang.getText(L"trashht"));
    m_Icons.addIcon(owned);
    m_Icons.placeNearOrigin(icon, true);
    m_Files.updateTrashIcon();
    invalidateRenderLists();
}

void Tarvek::createComputerIcon()
{
    const tz2::PtrOf<Icon> owned =
        makeIconAtPointer(m_Icons.iconHost(), getPointerPosition(),
                          themePicturePath(m_Icons.iconHost(), L"computer.png"), IconKind::Computer);
    Icon* icon = owned.get();
    m_Items.m_pComputerIcon = icon;
    m_Lang.selectGroup(L"info");
    icon->setHelpText(m_Lang.getText(L"computerht"));
    m_Icons.addIcon(owned);
    m_Icons.placeNearOrigin(icon, true);
    // The bin's picture follows the bin, whichever special icon was owned.
    m_Files.updateTrashIcon();
    invalidateRenderLists();
}

// At the pointer, with a new id; a jump location keeps the current view,
// a note made in back-space mode goes to the back space.
void Tarvek::createJumpIcon()
{
    const tz2::PtrOf<Icon> owned = makeIconAtPointer(
        m_Icons.iconHost(), getPointerPosition(), themePicturePath(m_Icons.iconHost(), L"jump.png"), IconKind::Jumper);
    Icon* icon = owned.get();
    icon->setId(m_Layout.allocateIconId());
    icon->storeCurrentView();
    m_Items.m_pJumpIcon = icon;
    m_Icons.addIcon(owned);
    m_Icons.placeAtOrNear(icon, icon->getCentre());
    invalidateRenderLists();
}

void Tarvek::createTextIcon()
{
    const PointerPlace place = placeAtPointer(m_Icons.iconHost(), getPointerPosition());
    const tz2::PtrOf<Icon> owned =
        tz2::makePtr<Icon>(m_Icons.iconHost(), L"data/textures/colors/white.dds", IconKind::Text);
    Icon* icon = owned.get();
    icon->setId(m_Layout.allocateIconId());
    if (place.screenSpace) icon->setScreenSpace(true);
    if (m_Camera.spaces().m_bBackSpaceMode) icon->setBackSpace(true);
    icon->setSize(place.size);
    m_Icons.addIcon(owned);
    m_Icons.placeAtOrNear(icon, place.centre);
    invalidateRenderLists();
}

// ---- The top bar ----------------------------------------------------------------------

// The origin, trash and computer icons, the top bar and the popup
// menus; the path is not used.
void Tarvek::createSceneGui(const std::wstring&)
{
    createOriginIcon();
    createTrashIcon();
    createComputerIcon();
    TopBar& bar = m_Frame.topBar();
    if (createTopBar(bar.state(), m_Icons.iconHost(), m_Items, getRenderer(), m_Camera.monitors(),
                     m_Shell.settings().m_bBarOpenedAtStartup))
        bar.updateTopBar();
    m_Menus.buildIconPropsMenu();
    m_Menus.buildScreenPropsMenu();
    m_Menus.buildOptionsMenu();
    m_Menus.buildChangeColorMenu();
    m_Menus.buildAddMenu();
    m_Menus.buildSizeMenu();
    m_Menus.buildArrangeMenu();
    m_Menus.buildMoveCopyPasteMenu();
    m_Menus.buildOpenWithMenu();
    m_Menus.buildLanguageMenu();
    m_Menus.buildThemeMenu();
    m_Menus.buildSortingGroupMenu();
    invalidateRenderLists();
}
