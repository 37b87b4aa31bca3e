// The marking's plates: the frames and plates behind the marked icons, gathered, made and shown.
#include "desktop/core/selection/DesktopSelection.h"

#include "desktop/base/CameraViews.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/base/SceneElements.h"
#include "desktop/base/SpaceState.h"
#include "desktop/core/camera/DesktopCamera.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/Filename.h"
#include "scene/SceneHost.h"
#include "scene/texture/TextureManager.h"

// The plates behind the marked icons (interaction/SelectionPlates.h):
// the build gathers them and makes missing frames and plates, hidden;
// the update (the frame's phase 13) builds and shows one pair per
// plate (the frame's phase 2 colours them).
void DesktopSelection::buildSelectionRects()
{
    SelectionPlates& plates = m_Plates;
    if (!m_Parts.settings.m_bShowSelRect) {
        plates.m_SelectionRects.clear();
        plates.forgetGathered();
        plates.hideAll();
        return;
    }
    const DesktopCamera& camera = m_Parts.camera;
    SelectionPlateRules rules;
    rules.screenSpaceMode = camera.spaces().m_bScreenSpaceMode;
    rules.similarDepth = camera.narrowDepthRange();
    rules.arrangementArmed = m_Calls.isArranging();
    rules.leftHeldOrDragged = m_Calls.isLeftHeldOrDragged();
    rules.view = activeView(camera.views(), camera.spaces().m_bScreenSpaceMode);
    rules.fadingOut = m_Parts.settings.m_fSelectionRectFadingOut;
    plates.gather(m_Parts.items.m_MarkedIcons, rules);

    if (tz2::Node* lines = m_Parts.scene.m_pLines.get()) {
        tz2::Texture* white = nullptr;
        if (plates.m_SelectionPlateSprites.size() < plates.m_SelectionRects.size())
            if (tz2::TextureManager* textures = m_Parts.sceneHost.getTextureManager())
                white = textures->getTexture(tz2::Filename(L"data/textures/colors/white.dds"), false);
        if (plates.makeObjects(plates.m_SelectionRects.size(), *lines, white))
            m_Parts.sceneHost.invalidateRenderLists();
    }
    plates.hideAll();
}

void DesktopSelection::updateSelectionRects()
{
    buildSelectionRects();
    int width = 0, height = 0;
    if (!m_Calls.rendererSize(width, height)) return;
    const DesktopCamera& camera = m_Parts.camera;
    m_Plates.showRects(activeView(camera.views(), camera.spaces().m_bScreenSpaceMode), width, height);
}
