// The scene build's steps: the required elements' check, the path aliases, textures, icons at the pointer, the top bar's sprites and buttons.
#include "desktop/core/scene/SceneSteps.h"

#include "app/DirectoryManager.h"
#include "app/EngineFunctions.h"
#include "desktop/base/CameraView.h"
#include "desktop/base/ColorScheme.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/base/SceneElements.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/TopBarState.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/SpecialFolder.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/SceneHost.h"
#include "scene/graphic/Circle.h"
#include "scene/graphic/Rect.h"
#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/SpriteBlock.h"
#include "scene/graphic/Text.h"
#include "scene/graphic/postprocess/PostProcess.h"
#include "scene/renderop/Clear.h"
#include "scene/texture/TextureManager.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace {

// The elements every later use takes for granted: without one of them, or
// with one of another class, the desktop cannot start.
const wchar_t* const kRequiredElements[] = {L"KelScene",  L"cursor", L"screenspace1", L"screenspace2",
                                            L"backspace", L"infotr", L"infotrback",   L"infotrbackshadow"};

// A sprite drawn under "bar".
tz2::PtrOf<tz2::Sprite> makeBarSprite(const IconHost& host, const wchar_t* texture, const tz2::ColorRGBAUChar& color,
                                      const tz2::RectFloat& rect)
{
    tz2::PtrOf<tz2::Sprite> sprite = tz2::makePtr<tz2::Sprite>();
    sprite->setTexture(sceneTexture(host.sceneHost, texture), true);
    sprite->setColor(color);
    sprite->setUVPosSize(rect);
    // Without a "bar" element the sprite is still made and returned, but it hangs under no node
    // and lives only through the pointer the caller stores.
    if (host.scene.m_pBar) host.scene.m_pBar->addLink(sprite.get(), tz2::tags::PropRenderingOperationDraw());
    return sprite;
}

// A top-bar button: in `items.m_GuiIcons`, its texts from group "bar".
Icon* makeBarButton(IconHost& host, IconLists& items, const wchar_t* picture, IconKind kind,
                    const tz2::Vector2Float& centre, float size, const wchar_t* helpKey, const wchar_t* cursorKey)
{
    // The local pointer owns the button until `m_GuiIcons` takes its own copy further down. The
    // plain pointer returned is therefore valid only as long as the list, or another owner, keeps
    // the button.
    const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(host, picture, kind);
    Icon* button = owned.get();
    button->placeOnBar();
    button->jumpToCentre(centre);
    // Both sizes get the same value, so the button's set size and current size agree from the
    // start.
    button->setSize(size);
    button->setCurrentSize(size);
    button->updateLayout();
    // The selected group is state of the shared `Lang` object. Both texts of this button rely on
    // it, and it is still "bar" after the return, so code that wants another group has to select
    // it first.
    host.lang.selectGroup(L"bar");
    button->setHelpText(host.lang.getText(helpKey));
    items.m_GuiIcons.push_back(owned);
    // Replaces the hover and marked colours with opaque greys, 140 and 120. The button's other
    // colour slots keep what the `Icon` was made with.
    button->setColor(IconColorSlot::IconOver, tz2::ColorRGBAUChar(140, 140, 140, 255));
    button->setColor(IconColorSlot::IconMarked, tz2::ColorRGBAUChar(120, 120, 120, 255));
    button->setCursorText(host.lang.getText(cursorKey));
    return button;
}

tz2::ColorRGBAUChar colorWithAlpha(tz2::ColorRGBAUChar color, unsigned char alpha)
{
    color.a = alpha;
    return color;
}

} // namespace

// Keeps going after a fault, so a single run logs each missing or wrongly typed required element.
// The names come from `ORVIDE_SCENE_ELEMENTS` and are filtered by `kRequiredElements`; a name
// added to the latter alone is never checked.
bool checkRequiredSceneElements(tz2::Object* root, const std::wstring& sceneFile)
{
    tz2::Logger& log = tz2::getLogger();
    // The root's own class is checked first because `createScene` later casts it to `Node` without
    // a test.
    if (!root || !root->isKindOf(tz2::Node::classRtti())) {
        log.writeLine("The scene file " + tz2::toNarrow(sceneFile) + " could not be loaded.");
        return false;
    }
    bool complete = true;
    // A required element must also be of the class the desktop drives it
    // as: the typed lookup of the build would find nothing otherwise.
    auto check = [&](const wchar_t* name, const tz2::Rtti& type) {
        // A name outside `kRequiredElements` returns here without a search or a log line. Such an
        // element may be missing, and its member is then null after the build's lookup. The
        // comparison is exact, including upper and lower case.
        if (std::find_if(std::begin(kRequiredElements), std::end(kRequiredElements), [name](const wchar_t* required) {
                return wcscmp(required, name) == 0;
            }) == std::end(kRequiredElements))
            return;
        const tz2::Object* found = tz2::findObjectByName(root, name);
        if (!found) {
            log.writeLine("The scene file lacks the element \"" + tz2::toNarrow(name) + "\".");
            complete = false;
        } else if (!found->isKindOf(type)) {
            // This is the same `isKindOf` test that `findElement` makes, so a required element
            // that passes here is not null there.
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

// "root" comes from the given folder or, when that is empty, from the user's desktop. If that
// lookup also yields nothing, no "root" is registered.
void registerSceneFolders(const std::wstring& desktopFolder, const std::wstring& recycleBinPath)
{
    tz2::DirectoryManager& dirs = tz2::getDirectoryManager();
    std::wstring desktop = desktopFolder;
    if (desktop.empty()) tz2::getSpecialFolder(desktop, tz2::SpecialFolderDesktop, true);
    // A folder registered before (a test's own) stays.
    if (!desktop.empty()) dirs.addDirectory("root", desktop);
    // The path is empty when the bin could not be read, and then no "trash" alias is made.
    if (!recycleBinPath.empty()) dirs.addDirectory("trash", recycleBinPath);
}

tz2::Texture* sceneTexture(const tz2::SceneHost& scene, const wchar_t* file)
{
    tz2::TextureManager* textures = scene.getTextureManager();
    // Null here means there is no texture manager. Callers pass the result straight on to
    // `setTexture` or into a pointer member, so they do not depend on a texture being there.
    return textures ? textures->getTexture(tz2::Filename(file), false) : nullptr;
}

// The theme's directory is read at each call, so a path asked for after a theme change points to
// the new theme. With the directory "blue" and the file "bin.dds" the result is
// "data/textures/themes/blue/bin.dds".
std::wstring themePicturePath(const IconHost& host, const wchar_t* file)
{
    return L"data/textures/themes/" + host.settings.m_ThemeDirectory + L"/" + file;
}

PointerPlace placeAtPointer(const IconHost& host, const tz2::Vector2Float& pointer)
{
    const bool screenSpace = host.spaces.m_bScreenSpaceMode;
    const CameraView& view = screenSpace ? host.views.m_ScreenSpaceView : host.views.m_DesktopView;
    PointerPlace place;
    place.screenSpace = screenSpace;
    // Undoes the view: divide by the zoom, then add the offset. A pointer at 0.5 with a zoom of 2
    // and an offset of 0.1 lands at 0.5 / 2 + 0.1 = 0.35. Neither zoom may be zero.
    place.centre = tz2::Vector2Float(pointer.x / view.zoomX + view.offsetX, pointer.y / view.zoomY + view.offsetY);
    // Dividing by the zoom cancels the view's magnification, so a new icon looks equally large at
    // any zoom. At a zoom of 2 the size is 0.0135.
    place.size = 0.027f / view.zoomX;
    return place;
}

// The icon goes into no list here. The returned pointer is its owner, so the caller has to store
// it or the icon is lost.
tz2::PtrOf<Icon> makeIconAtPointer(IconHost& host, const tz2::Vector2Float& pointer, const std::wstring& picture,
                                   IconKind kind)
{
    const PointerPlace place = placeAtPointer(host, pointer);
    tz2::PtrOf<Icon> icon = tz2::makePtr<Icon>(host, picture, kind);
    if (place.screenSpace) icon->setScreenSpace(true);
    icon->setSize(place.size);
    icon->jumpToCentre(place.centre);
    return icon;
}

// Sizes are written in pixels and divided by `width` or `height`, so neither may be zero. The bar
// is six pitches wide: four table buttons and the about button take one pitch each, and the
// half-size hide button follows. Sprites and button pointers go into `bar`, while `items` owns the
// buttons.
void buildTopBar(TopBarState& bar, IconHost& host, IconLists& items, float width, float height, float monitorRight)
{
    // At a width of 1920 the pitch is 39 pixels, so a bar centred at 960 runs from 843 to 1077.
    const float b = 35.0f / width; // button size
    const float g = 4.0f / width;  // gap
    const float p = b + g;         // pitch
    // Half of the monitor's right edge is its centre when its left edge is at 0. In a window 3840
    // wide with `monitorRight` at 1920 this gives 0.25.
    const float cx = monitorRight / 2.0f / width;
    const tz2::ColorRGBAUChar red(255, 0, 0, 255);

    bar.m_pBarShadowSprite =
        makeBarSprite(host, L"data/textures/gui/shadowbottom.dds", tz2::ColorRGBAUChar(255, 255, 255, 240),
                      tz2::RectFloat(cx - 3 * p + 6 / height, 50 / height, cx + 3 * p - 6 / height, 62 / height));
    // The top edge lies above the window: at 1920 x 1080 it is 51 / 1080 - 5 * 39 / 1920, about
    // -0.054. Only the lowest 51 pixels of the sprite are in view.
    bar.m_pBarTopSprite = makeBarSprite(host, L"data/textures/gui/bartop.dds", tz2::ColorRGBAUChar(153, 153, 153, 180),
                                        tz2::RectFloat(cx - 3 * p, 51 / height - 5 * p, cx + 3 * p, 51 / height));

    // The first two fields point at members of `bar`, which lets one loop fill a different pair of
    // members for each row.
    struct Button {
        tz2::PtrOf<tz2::Sprite>* back;
        Icon** icon;
        const wchar_t* picture;
        IconKind kind;
        const wchar_t* helpKey;
        const wchar_t* cursorKey;
    };
    // The order of the rows is the order on screen from left to right, since the loop moves `x` on
    // by one pitch per row.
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
        *button.back = makeBarSprite(host, circle, red, tz2::RectFloat(x, 7.5f / height, x + b, 42.5f / height));
        *button.icon = makeBarButton(host, items, button.picture, button.kind, tz2::Vector2Float(x, 6 / height), b,
                                     button.helpKey, button.cursorKey);
        x += p;
    }
    // The loop has left `x` at `cx + 1.5f * p`, the fifth place. At a width of 1920 with the
    // centre at 960 that is pixel 1018.5.
    bar.m_pAboutButtonBack = makeBarSprite(host, circle, red, tz2::RectFloat(x, 7.5f / height, x + b, 42.5f / height));
    // Placed by the window's right edge and not by `cx`, so it sits in the window's top right
    // corner, 16 by 16 pixels, wherever the bar is centred.
    bar.m_pBarCloseSprite =
        makeBarSprite(host, L"data/textures/icons/close.dds", colorWithAlpha(host.colors.m_ColorGroup, 255),
                      tz2::RectFloat(1 - 16 / width, 0, 1, 16 / height));
    bar.m_pAboutButton = makeBarButton(host, items, L"data/textures/icons/about.dds", IconKind::AboutButton,
                                       tz2::Vector2Float(x, 6 / height), b, L"aboutht", L"aboutct");
    // Moves on by the button size without the gap, so the hide button's circle touches the about
    // button's. That circle is half as large, 17.5 pixels, and centred on pixel 41, from 32.25 to
    // 49.75.
    x += b;
    bar.m_pHideButtonBack = makeBarSprite(
        host, circle, red, tz2::RectFloat(x, 41 / height - 8.75f / height, x + b / 2, 41 / height + 8.75f / height));
    bar.m_pHideButton = makeBarButton(host, items, L"data/textures/icons/close.dds", IconKind::HideButton,
                                      tz2::Vector2Float(x, 5.3f * 6 / height), b / 2, L"hideht", L"hidect");

    // The bar's body first, then the circles, then everything else under
    // "bar".
    if (tz2::Node* node = host.scene.m_pBar.get()) {
        // Each move puts its sprite ahead of those moved before it, so the last entry ends up
        // first. `m_pBarTopSprite` must therefore stay at the end of this list, or circles would
        // come before the bar's body.
        for (const tz2::PtrOf<tz2::Sprite>* sprite :
             {&bar.m_pUndoButtonBack, &bar.m_pRedoButtonBack, &bar.m_pZoomButtonBack, &bar.m_pMoveButtonBack,
              &bar.m_pAboutButtonBack, &bar.m_pHideButtonBack, &bar.m_pBarTopSprite})
            node->moveLinkToFront(sprite->get(), tz2::tags::PropRenderingOperationDraw());
    }
}
