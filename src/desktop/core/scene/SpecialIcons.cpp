// The scene part's controls: the origin, trash, computer, jump-location and note icons, the top bar and the popup menus' build.
#include "desktop/core/scene/DesktopScene.h"

#include "desktop/base/DesktopSettings.h"
#include "desktop/base/SpaceState.h"
#include "desktop/core/camera/DesktopCamera.h"
#include "desktop/core/icons/DesktopIcons.h"
#include "desktop/core/scene/SceneSteps.h"
#include "desktop/interaction/TopBarState.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/lang/Lang.h"
#include "scene/SceneHost.h"

#include <vector>

namespace {

// The top bar's sprites and buttons for the renderer's size (1 x 1
// without one) and the first monitor's right edge; unless it opens at
// start-up, closed with its closing fade long over. True when it closed.
bool createTopBar(TopBarState& bar, IconHost& host, IconLists& items, const tz2::SceneHost& scene,
                  const std::vector<tz2::RectInt>& monitors, bool openAtStartup)
{
    const bool hasRenderer = scene.hasRenderer();
    const float width = hasRenderer ? float(scene.getRendererWidth()) : 1.0f;
    const float height = hasRenderer ? float(scene.getRendererHeight()) : 1.0f;
    const float monitorRight = monitors.empty() ? width : float(monitors.front().right);
    buildTopBar(bar, host, items, width, height, monitorRight);
    if (openAtStartup) return false;
    bar.m_fBarFadeStart = -10000.0;
    bar.m_bClosing = true;
    bar.m_bBarPinned = false;
    return true;
}

} // namespace

// ---- The special icons ---------------------------------------------------------------

void DesktopScene::createOriginIcon()
{
    const tz2::PtrOf<Icon> owned =
        tz2::makePtr<Icon>(m_Icons.iconHost(), themePicturePath(m_Icons.iconHost(), L"origin.png"), IconKind::Origin);
    Icon* icon = owned.get();
    m_Icons.items().m_pOriginIcon = icon;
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

void DesktopScene::addSpecialIconNearOrigin(const wchar_t* picture, IconKind kind, const wchar_t* helpKey, Icon*& slot)
{
    const tz2::PtrOf<Icon> owned = makeIconAtPointer(m_Icons.iconHost(), m_Calls.pointerPosition(),
                                                     themePicturePath(m_Icons.iconHost(), picture), kind);
    Icon* icon = owned.get();
    slot = icon;
    // Group "info" whatever group is current: owned from the add menu the
    // current one is the menu's.
    m_Lang.selectGroup(L"info");
    icon->setHelpText(m_Lang.getText(helpKey));
    m_Icons.addIcon(owned);
    m_Icons.placeNearOrigin(icon, true);
    // The bin's picture follows the bin, whichever special icon was owned.
    m_Calls.updateTrashIcon();
    m_SceneHost.invalidateRenderLists();
}

void DesktopScene::createTrashIcon()
{
    addSpecialIconNearOrigin(L"trashempty.png", IconKind::Trash, L"trashht", m_Icons.items().m_pTrashIcon);
}

void DesktopScene::createComputerIcon()
{
    addSpecialIconNearOrigin(L"computer.png", IconKind::Computer, L"computerht", m_Icons.items().m_pComputerIcon);
}

void DesktopScene::createJumpIcon()
{
    const tz2::PtrOf<Icon> owned =
        makeIconAtPointer(m_Icons.iconHost(), m_Calls.pointerPosition(),
                          themePicturePath(m_Icons.iconHost(), L"jump.png"), IconKind::Jumper);
    Icon* icon = owned.get();
    icon->setId(m_Calls.allocateIconId());
    icon->storeCurrentView();
    m_Icons.items().m_pJumpIcon = icon;
    m_Icons.addIcon(owned);
    m_Icons.placeAtOrNear(icon, icon->getCentre());
    m_SceneHost.invalidateRenderLists();
}

void DesktopScene::createTextIcon()
{
    const PointerPlace place = placeAtPointer(m_Icons.iconHost(), m_Calls.pointerPosition());
    const tz2::PtrOf<Icon> owned =
        tz2::makePtr<Icon>(m_Icons.iconHost(), L"data/textures/colors/white.dds", IconKind::Text);
    Icon* icon = owned.get();
    icon->setId(m_Calls.allocateIconId());
    if (place.screenSpace) icon->setScreenSpace(true);
    if (m_Camera.spaces().m_bBackSpaceMode) icon->setBackSpace(true);
    icon->setSize(place.size);
    m_Icons.addIcon(owned);
    m_Icons.placeAtOrNear(icon, place.centre);
    m_SceneHost.invalidateRenderLists();
}

// ---- The scene's controls --------------------------------------------------------------

void DesktopScene::createSceneGui(const std::wstring&)
{
    createOriginIcon();
    createTrashIcon();
    createComputerIcon();
    if (createTopBar(m_Calls.topBar(), m_Icons.iconHost(), m_Icons.items(), m_SceneHost, m_Camera.monitors(),
                     m_Settings.m_bBarOpenedAtStartup))
        m_Calls.updateTopBar();
    m_Calls.buildPopupMenus();
    m_SceneHost.invalidateRenderLists();
}
