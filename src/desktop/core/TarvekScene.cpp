// Tarvek's scene build: the scene file and its named elements, the blocks and cursor owned for them, the path aliases, the special icons and the top bar.
#include "desktop/core/Tarvek.h"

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

// The elements every later use takes for granted: without one of them, or
// with one of another class, the desktop cannot start.
const wchar_t* const kRequiredElements[] = {L"KelScene",  L"cursor", L"screenspace1", L"screenspace2",
                                            L"backspace", L"infotr", L"infotrback",   L"infotrbackshadow"};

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

} // namespace

// ---- Seams -------------------------------------------------------------------------

// Seams: the scene file (default data/scene/scene.qv beside the
// program) and the folder registered as "root" (default: the user's
// desktop; `--desktop-folder`).
void Tarvek::setSceneFile(const std::wstring& file) { m_SceneFile = file; }

void Tarvek::setDesktopFolder(const std::wstring& folder) { m_DesktopFolder = folder; }

tz2::Texture* Tarvek::sceneTexture(const wchar_t* file) const
{
    tz2::TextureManager* textures = m_SceneHost.getTextureManager();
    return textures ? textures->getTexture(tz2::Filename(file), false) : nullptr;
}

tz2::PtrOf<tz2::Sprite> Tarvek::makeBarSprite(const wchar_t* texture, const tz2::ColorRGBAUChar& color,
                                              const tz2::RectFloat& rect)
{
    tz2::PtrOf<tz2::Sprite> sprite = tz2::makePtr<tz2::Sprite>();
    sprite->setTexture(sceneTexture(texture), true);
    sprite->setColor(color);
    sprite->setUVPosSize(rect);
    if (m_Scene.m_pBar) m_Scene.m_pBar->addLink(sprite.get(), tz2::tags::PropRenderingOperationDraw());
    return sprite;
}

// ---- The scene build -----------------------------------------------------------------

bool Tarvek::checkRequiredSceneElements(tz2::Object* root) const
{
    tz2::Logger& log = tz2::getLogger();
    if (!root || !root->isKindOf(tz2::Node::classRtti())) {
        log.writeLine("The scene file " + tz2::toNarrow(m_SceneFile) + " could not be loaded.");
        return false;
    }
    bool complete = true;
    // A required element must also be of the class the desktop drives it
    // as: the typed lookup of the build would find nothing otherwise.
    auto check = [&](const wchar_t* name, const tz2::Rtti& type) {
        if (std::find_if(std::begin(kRequiredElements), std::end(kRequiredElements), [name](const wchar_t* required) {
                return wcscmp(required, name) == 0;
            }) == std::end(kRequiredElements))
            return;
        const tz2::Object* found = tz2::findObjectByName(root, name);
        if (!found) {
            log.writeLine("The scene file lacks the element \"" + tz2::toNarrow(name) + "\".");
            complete = false;
        } else if (!found->isKindOf(type)) {
            log.writeLine("The scene file's element \"" + tz2::toNarrow(name) + "\" is a " +
                          found->getRtti()->getName() + ", not a " + type.getName() + ".");
            complete = false;
        }
    };
#define ORVIDE_SCENE_ELEMENT_CHECK(member, name, Type) check(L"" name, Type::classRtti());
    ORVIDE_SCENE_ELEMENTS(ORVIDE_SCENE_ELEMENT_CHECK)
#undef ORVIDE_SCENE_ELEMENT_CHECK
    return complete;
}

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
    tz2::Filename file(m_SceneFile.c_str());
    // The installed file lies beside the program; a file a test names stays.
    if (PathIsRelativeW(m_SceneFile.c_str()))
        file.makeAbsolute();
    else
        file.setRelative(false);
    const tz2::Ptr root(tz2::Object::loadFromFile(file));
    // Checked before anything is built or linked: a scene the desktop cannot
    // drive leaves the application as it was.
    if (!checkRequiredSceneElements(root.get())) {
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
    m_Scene.m_pInfoTr->setColor(colorWithAlpha(m_Colors.m_ColorMenuText, 0));
    m_Scene.m_pInfoTrBack->setColor(colorWithAlpha(m_Colors.m_ColorMenu, 0));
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
        m_Scene.m_pCursorBack->setTexture(sceneTexture(L"data/textures/gui/helptext.dds"), true);
        m_Scene.m_pCursorBack->setVisible(false);
    }
    if (m_Scene.m_pCursorBackShadow) {
        m_Scene.m_pCursorBackShadow->setTexture(sceneTexture(L"data/textures/gui/helptextshadow.dds"), true);
        m_Scene.m_pCursorBackShadow->setVisible(false);
    }

    // The loaded graph becomes the rendered scene.
    tz2::Node* scene = static_cast<tz2::Node*>(root.get());
    scene->setName(L"Scene");
    m_pRenderedRoot = scene;

    log.writeLine("Create cursors");
    m_Scene.m_pCursorTexture = sceneTexture(L"data/textures/cursors/cursor.dds");
    m_Scene.m_pCursorSprite = tz2::makePtr<tz2::Sprite>();
    m_Scene.m_pCursorSprite->setTexture(m_Scene.m_pCursorTexture.get(), true);
    m_Scene.m_pCursorSprite->setColor(white);
    m_Scene.m_pCursorLayer->addLink(m_Scene.m_pCursorSprite.get(), draw);
    m_Scene.m_pTransformCursorTexture = sceneTexture(L"data/textures/cursors/transform.dds");
    m_Scene.m_pScaleCursorTexture = sceneTexture(L"data/textures/cursors/scale.dds");
    m_Scene.m_pLoopCursorTexture = sceneTexture(L"data/textures/cursors/loop.dds");

    registerSceneFolders();

    log.writeLine("Create icons");
    std::wstring rootPath;
    tz2::getDirectoryManager().getPath(rootPath, "root", true);
    createSceneGui(rootPath);

    invalidateRenderLists();
    setNormalizedPosition(0.5f, 0.5f);
    log.unindent();
    return true;
}

void Tarvek::registerSceneFolders()
{
    tz2::DirectoryManager& dirs = tz2::getDirectoryManager();
    std::wstring desktop = m_DesktopFolder;
    if (desktop.empty()) tz2::getSpecialFolder(desktop, tz2::SpecialFolderDesktop, true);
    // A folder registered before (a test's own) stays.
    if (!desktop.empty()) dirs.addDirectory("root", desktop);
    // Without the recycle bin's name there is no "trash": its icon opens
    // nothing.
    if (!m_RecycleBinPath.empty()) dirs.addDirectory("trash", m_RecycleBinPath);
}

// ---- The special icons ---------------------------------------------------------------

Tarvek::PointerPlace Tarvek::placeAtPointer() const
{
    const bool screenSpace = m_Spaces.m_bScreenSpaceMode;
    const CameraView& view = screenSpace ? m_Views.m_ScreenSpaceView : m_Views.m_DesktopView;
    PointerPlace place;
    place.screenSpace = screenSpace;
    place.centre =
        tz2::Vector2Float(getNormalizedX() / view.zoomX + view.offsetX, getNormalizedY() / view.zoomY + view.offsetY);
    place.size = 0.027f / view.zoomX;
    return place;
}

tz2::PtrOf<Icon> Tarvek::makeIconAtPointer(const std::wstring& picture, IconKind kind)
{
    const PointerPlace place = placeAtPointer();
    tz2::PtrOf<Icon> icon = tz2::makePtr<Icon>(m_IconHost, picture, kind);
    if (place.screenSpace) icon->setScreenSpace(true);
    icon->setSize(place.size);
    icon->jumpToCentre(place.centre);
    return icon;
}

std::wstring Tarvek::themePicturePath(const wchar_t* file) const
{
    return L"data/textures/themes/" + m_Settings.m_ThemeDirectory + L"/" + file;
}

void Tarvek::createOriginIcon()
{
    const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(m_IconHost, themePicturePath(L"origin.png"), IconKind::Origin);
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
    addIcon(owned);
}

// At the pointer, in the active space; help texts from group "info".
void Tarvek::createTrashIcon()
{
    const tz2::PtrOf<Icon> owned = makeIconAtPointer(themePicturePath(L"trashempty.png"), IconKind::Trash);
    Icon* icon = owned.get();
    m_Items.m_pTrashIcon = icon;
    // Group "info" whatever group is current: owned from the add menu the
    // current one is the menu's.
    m_Lang.selectGroup(L"info");
    icon->setHelpText(m_Lang.getText(L"trashht"));
    addIcon(owned);
    placeNearOrigin(icon, true);
    updateTrashIcon();
    invalidateRenderLists();
}

void Tarvek::createComputerIcon()
{
    const tz2::PtrOf<Icon> owned = makeIconAtPointer(themePicturePath(L"computer.png"), IconKind::Computer);
    Icon* icon = owned.get();
    m_Items.m_pComputerIcon = icon;
    m_Lang.selectGroup(L"info");
    icon->setHelpText(m_Lang.getText(L"computerht"));
    addIcon(owned);
    placeNearOrigin(icon, true);
    // The bin's picture follows the bin, whichever special icon was owned.
    updateTrashIcon();
    invalidateRenderLists();
}

// At the pointer, with a new id; a jump location keeps the current view,
// a note made in back-space mode goes to the back space.
void Tarvek::createJumpIcon()
{
    const tz2::PtrOf<Icon> owned = makeIconAtPointer(themePicturePath(L"jump.png"), IconKind::Jumper);
    Icon* icon = owned.get();
    icon->setId(allocateIconId());
    icon->storeCurrentView();
    m_Items.m_pJumpIcon = icon;
    addIcon(owned);
    placeAtOrNear(icon, icon->getCentre());
    invalidateRenderLists();
}

void Tarvek::createTextIcon()
{
    const PointerPlace place = placeAtPointer();
    const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(m_IconHost, L"data/textures/colors/white.dds", IconKind::Text);
    Icon* icon = owned.get();
    icon->setId(allocateIconId());
    if (place.screenSpace) icon->setScreenSpace(true);
    if (m_Spaces.m_bBackSpaceMode) icon->setBackSpace(true);
    icon->setSize(place.size);
    addIcon(owned);
    placeAtOrNear(icon, place.centre);
    invalidateRenderLists();
}

// ---- The top bar ----------------------------------------------------------------------

Icon* Tarvek::makeBarButton(const wchar_t* picture, IconKind kind, const tz2::Vector2Float& centre, float size,
                            const wchar_t* helpKey, const wchar_t* cursorKey)
{
    const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(m_IconHost, picture, kind);
    Icon* button = owned.get();
    button->placeOnBar();
    button->jumpToCentre(centre);
    button->setSize(size);
    button->setCurrentSize(size);
    button->updateLayout();
    m_Lang.selectGroup(L"bar");
    button->setHelpText(m_Lang.getText(helpKey));
    m_Items.m_GuiIcons.push_back(owned);
    button->setColor(IconColorSlot::IconOver, tz2::ColorRGBAUChar(140, 140, 140, 255));
    button->setColor(IconColorSlot::IconMarked, tz2::ColorRGBAUChar(120, 120, 120, 255));
    button->setCursorText(m_Lang.getText(cursorKey));
    return button;
}

void Tarvek::createTopBar()
{
    tz2::Renderer* renderer = getRenderer();
    const float width = renderer ? float(renderer->getWidth()) : 1.0f;
    const float height = renderer ? float(renderer->getHeight()) : 1.0f;
    const float b = 35.0f / width; // button size
    const float g = 4.0f / width;  // gap
    const float p = b + g;         // pitch
    const float monitorRight = m_Monitors.empty() ? width : float(m_Monitors.front().right);
    const float cx = monitorRight / 2.0f / width;
    const tz2::ColorRGBAUChar red(255, 0, 0, 255);

    TopBarState& bar = m_TopBar;
    bar.m_pBarShadowSprite =
        makeBarSprite(L"data/textures/gui/shadowbottom.dds", tz2::ColorRGBAUChar(255, 255, 255, 240),
                      tz2::RectFloat(cx - 3 * p + 6 / height, 50 / height, cx + 3 * p - 6 / height, 62 / height));
    bar.m_pBarTopSprite = makeBarSprite(L"data/textures/gui/bartop.dds", tz2::ColorRGBAUChar(153, 153, 153, 180),
                                        tz2::RectFloat(cx - 3 * p, 51 / height - 5 * p, cx + 3 * p, 51 / height));

    struct Button {
        tz2::PtrOf<tz2::Sprite>* back;
        Icon** icon;
        const wchar_t* picture;
        IconKind kind;
        const wchar_t* helpKey;
        const wchar_t* cursorKey;
    };
    const Button buttons[] = {
        {&bar.m_pUndoButtonBack, &bar.m_pUndoButton, L"data/textures/icons/undo.dds", IconKind::UndoButton, L"undoht",
         L"undoct"},
        {&bar.m_pRedoButtonBack, &bar.m_pRedoButton, L"data/textures/icons/redo.dds", IconKind::RedoButton, L"redoht",
         L"redoct"},
        {&bar.m_pMoveButtonBack, &bar.m_pMoveButton, L"data/textures/icons/translation.dds", IconKind::MoveButton,
         L"moveht", L"movect"},
        {&bar.m_pZoomButtonBack, &bar.m_pZoomButton, L"data/textures/icons/loop.dds", IconKind::ZoomButton, L"zoomht",
         L"zoomct"},
    };
    const wchar_t* circle = L"data/textures/icons/circle.dds";
    float x = cx - 2.5f * p;
    for (const Button& button : buttons) {
        *button.back = makeBarSprite(circle, red, tz2::RectFloat(x, 7.5f / height, x + b, 42.5f / height));
        *button.icon = makeBarButton(button.picture, button.kind, tz2::Vector2Float(x, 6 / height), b, button.helpKey,
                                     button.cursorKey);
        x += p;
    }
    bar.m_pAboutButtonBack = makeBarSprite(circle, red, tz2::RectFloat(x, 7.5f / height, x + b, 42.5f / height));
    bar.m_pBarCloseSprite = makeBarSprite(L"data/textures/icons/close.dds", colorWithAlpha(m_Colors.m_ColorGroup, 255),
                                          tz2::RectFloat(1 - 16 / width, 0, 1, 16 / height));
    bar.m_pAboutButton = makeBarButton(L"data/textures/icons/about.dds", IconKind::AboutButton,
                                       tz2::Vector2Float(x, 6 / height), b, L"aboutht", L"aboutct");
    x += b;
    bar.m_pHideButtonBack = makeBarSprite(
        circle, red, tz2::RectFloat(x, 41 / height - 8.75f / height, x + b / 2, 41 / height + 8.75f / height));
    bar.m_pHideButton = makeBarButton(L"data/textures/icons/close.dds", IconKind::HideButton,
                                      tz2::Vector2Float(x, 5.3f * 6 / height), b / 2, L"hideht", L"hidect");

    // The bar's body first, then the circles, then everything else under
    // "bar".
    if (tz2::Node* node = m_Scene.m_pBar.get()) {
        for (const tz2::PtrOf<tz2::Sprite>* sprite :
             {&bar.m_pUndoButtonBack, &bar.m_pRedoButtonBack, &bar.m_pZoomButtonBack, &bar.m_pMoveButtonBack,
              &bar.m_pAboutButtonBack, &bar.m_pHideButtonBack, &bar.m_pBarTopSprite})
            node->moveLinkToFront(sprite->get(), tz2::tags::PropRenderingOperationDraw());
    }

    if (!m_Settings.m_bBarOpenedAtStartup) {
        // Closed with its closing fade long over.
        bar.m_fBarFadeStart = -10000.0;
        bar.m_bClosing = true;
        bar.m_bBarPinned = false;
        updateTopBar();
    }
}

// The origin, trash and computer icons, the top bar and the popup
// menus; the path is not used.
void Tarvek::createSceneGui(const std::wstring&)
{
    createOriginIcon();
    createTrashIcon();
    createComputerIcon();
    createTopBar();
    buildIconPropsMenu();
    buildScreenPropsMenu();
    buildOptionsMenu();
    buildChangeColorMenu();
    buildAddMenu();
    buildSizeMenu();
    buildArrangeMenu();
    buildMoveCopyPasteMenu();
    buildOpenWithMenu();
    buildLanguageMenu();
    buildThemeMenu();
    buildSortingGroupMenu();
    invalidateRenderLists();
}
