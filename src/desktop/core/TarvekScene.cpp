// Tarvek's wiring of the scene part (core/scene/DesktopScene.h): the calls it makes into the desktop.
#include "desktop/core/Tarvek.h"

// Nothing runs while the table is filled: each lambda reads or changes the desktop's members when
// the scene part calls it, so it sees their state at that moment. All capture `this`, so the table
// must not be called after this Tarvek is gone.
SceneCalls Tarvek::sceneCalls()
{
    SceneCalls calls;
    calls.pointerPosition = [this] { return getPointerPosition(); };
    calls.setLoadedScene = [this](tz2::Object* scene) { setLoadedScene(scene); };
    calls.setRenderedRoot = [this](tz2::Node* root) { m_pRenderedRoot = root; };
    calls.centreSystemCursor = [this] { setNormalizedPosition(0.5f, 0.5f); };
    calls.allocateIconId = [this] { return m_Layout.allocateIconId(); };
    calls.updateTrashIcon = [this] { m_Files.updateTrashIcon(); };
    // The written return type keeps this a reference; a deduced one would hand back a copy of the
    // state.
    calls.topBar = [this]() -> TopBarState& { return m_Frame.topBar().state(); };
    calls.updateTopBar = [this] { m_Frame.topBar().updateTopBar(); };
    calls.buildPopupMenus = [this] {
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
    };
    return calls;
}
