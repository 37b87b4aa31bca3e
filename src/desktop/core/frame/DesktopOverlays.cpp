// The overlays' operations: the centred message, the info panel, the hover help and their colours.
#include "desktop/core/frame/DesktopOverlays.h"

#include "desktop/base/FrameFlags.h"
#include "desktop/base/SceneElements.h"
#include "fund/io/file/lang/Lang.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"

#include <utility>

DesktopOverlays::DesktopOverlays(const OverlayLook& look, SceneElements& scene, tz2::Lang& lang, FrameFlags& flags,
                                 OverlayCalls calls)
    : m_Flags(flags), m_Lang(lang), m_Calls(std::move(calls)), m_CentredMessage(look), m_InfoPanel(look),
      m_HoverHelp(look),
      m_CornerLabel(scene, look.font, look.colors, lang, [this] { return m_Calls.cornerLabelScreen(); })
{}

void DesktopOverlays::attach(const SceneElements& scene)
{
    m_CentredMessage.attach(scene.m_pCenterText.get(), scene.m_pCenterBack.get(), scene.m_pCenterBackShadow.get());
    m_InfoPanel.attach(scene.m_pHelpText.get(), scene.m_pHelpBack.get());
    m_HoverHelp.attach(scene.m_pCursorText.get(), scene.m_pCursorText2.get(), scene.m_pCursorBack.get(),
                       scene.m_pCursorBackShadow.get());
}

void DesktopOverlays::markAnimating() { m_Flags.m_bAnimating = true; }

// Its fades keep frames coming, its hold does not: the deadline timer
// wakes the loop for the fade out (`CentredMessage::millisecondsToDeadline`).
void DesktopOverlays::showCentredMessage(const std::wstring& text, float milliseconds)
{
    OverlayScreen screen = m_Calls.screen();
    screen.dialogs = m_Calls.dialogsOnScreen();
    if (!m_CentredMessage.show(text, milliseconds, screen)) return;
    // Shown from an input handler or from a late phase of the update: the
    // fade in needs the frames that follow.
    markAnimating();
    m_Calls.keepRunning();
}

void DesktopOverlays::showCentredMessage(const wchar_t* group, const wchar_t* key, float milliseconds)
{
    if (!key) return;
    m_Lang.selectGroup(group);
    showCentredMessage(m_Lang.getText(key), milliseconds);
}

void DesktopOverlays::hideCentredMessage()
{
    if (!m_CentredMessage.hide()) return;
    markAnimating();
    m_Calls.keepRunning();
}

void DesktopOverlays::updateCentredMessage()
{
    if (m_CentredMessage.update()) markAnimating();
}

void DesktopOverlays::showFileInfoPanel(const std::wstring& text)
{
    if (m_InfoPanel.show(text, m_Calls.screen())) markAnimating();
}

void DesktopOverlays::hideFileInfoPanel()
{
    if (m_InfoPanel.hide()) markAnimating();
}

void DesktopOverlays::updateFileInfoPanel() { m_InfoPanel.update(); }

void DesktopOverlays::showInfoPanelText(const std::wstring& text)
{
    if (m_InfoPanel.follow(text, m_Calls.screen())) markAnimating();
}

void DesktopOverlays::setHelpText(const std::wstring& text) { m_HoverHelp.set(text, m_Calls.screen()); }

void DesktopOverlays::recolorOverlays()
{
    m_InfoPanel.recolor();
    m_HoverHelp.recolor();
    m_CentredMessage.recolor();
    m_CornerLabel.recolor();
}
