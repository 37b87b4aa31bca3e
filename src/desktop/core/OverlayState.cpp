// The overlays receive their scene elements.
#include "desktop/core/OverlayState.h"

#include "desktop/base/SceneElements.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"

// The overlays get plain pointers from the scene's holders, which keep ownership; the elements
// therefore have to stay alive for as long as the overlays use them.
void OverlayState::attach(const SceneElements& scene)
{
    m_CentredMessage.attach(scene.m_pCenterText.get(), scene.m_pCenterBack.get(), scene.m_pCenterBackShadow.get());
    m_InfoPanel.attach(scene.m_pHelpText.get(), scene.m_pHelpBack.get());
    m_HoverHelp.attach(scene.m_pCursorText.get(), scene.m_pCursorText2.get(), scene.m_pCursorBack.get(),
                       scene.m_pCursorBackShadow.get());
}
