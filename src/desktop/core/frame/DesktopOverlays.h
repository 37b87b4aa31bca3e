// The overlays drawn over the scene: the centred message, the info panel,
// the hover help (with the hovered icon's kinds that the help rules keep
// between frames) and the corner label. One instance, the frame's
// (`FrameLoop::overlays`); main thread only.
//
// Their texts and sprites are scene elements ("centertext", "helptext",
// "cursortext", "infotr", ...: SceneElements), handed to them by `attach`
// once the scene is built; until then, and for any element the scene
// lacks, they skip the missing element. Where they go is asked through the
// slots of `OverlayCalls`, at each show.
#pragma once

#include "desktop/core/frame/CentredMessage.h"
#include "desktop/core/frame/CornerLabel.h"
#include "desktop/core/frame/HelpRules.h"
#include "desktop/core/frame/HoverHelp.h"
#include "desktop/core/frame/InfoPanel.h"
#include "desktop/core/frame/OverlayScreen.h"

#include <functional>
#include <string>
#include <vector>

struct FrameFlags;
struct SceneElements;

namespace tz2 {
class Lang;
}

// What the overlays ask of the other concerns, one slot each; each starts
// as answering an empty screen (or doing nothing) until the application
// binds its forward or a test its own.
struct OverlayCalls {
    // The monitor under the pointer, the pointer and the taskbar; without
    // the dialogs.
    std::function<OverlayScreen()> screen = [] { return OverlayScreen{}; };
    // The program's dialogs on screen, in renderer pixels.
    std::function<std::vector<tz2::RectInt>()> dialogsOnScreen = [] { return std::vector<tz2::RectInt>(); };
    // Where the corner label goes.
    std::function<CornerLabelScreen()> cornerLabelScreen = [] { return CornerLabelScreen{}; };
    // The run loop keeps turning (a fade that starts needs its frames).
    std::function<void()> keepRunning = [] {};
};

class DesktopOverlays {
public:
    // `scene` and `lang` are the corner label's; `flags` takes the frames
    // the fades need (`m_bAnimating`).
    DesktopOverlays(const OverlayLook& look, SceneElements& scene, tz2::Lang& lang, FrameFlags& flags,
                    OverlayCalls calls);
    DesktopOverlays(const DesktopOverlays&) = delete;
    DesktopOverlays& operator=(const DesktopOverlays&) = delete;

    // Gives each overlay its elements (null where the scene lacks one).
    void attach(const SceneElements& scene);

    // The message box of the scene for `milliseconds`, centred on the
    // monitor under the pointer or beside the program's dialogs that would
    // cover it there; dropped while another is shown.
    void showCentredMessage(const std::wstring& text, float milliseconds);
    // The same with the text of `key` in the language group `group`; a
    // null key (a command with nothing to tell) shows nothing.
    void showCentredMessage(const wchar_t* group, const wchar_t* key, float milliseconds);
    // Starts the fade out now (a click, a camera move).
    void hideCentredMessage();
    // The update's step of the message's fades and hold.
    void updateCentredMessage();
    void showFileInfoPanel(const std::wstring& text);
    void hideFileInfoPanel();
    void updateFileInfoPanel();
    // The info panel follows the frame's panel text: a changed text hides
    // it for one frame, an unchanged one leaves it alone.
    void showInfoPanelText(const std::wstring& text);
    // The hover help next to the pointer; the empty text hides it.
    void setHelpText(const std::wstring& text);
    // The overlays shown now take the colour settings at once.
    void recolorOverlays();

    CentredMessage& centredMessage() { return m_CentredMessage; }
    const CentredMessage& centredMessage() const { return m_CentredMessage; }
    InfoPanel& infoPanel() { return m_InfoPanel; }
    const InfoPanel& infoPanel() const { return m_InfoPanel; }
    HoverHelp& hoverHelp() { return m_HoverHelp; }
    const HoverHelp& hoverHelp() const { return m_HoverHelp; }
    HoveredIconKinds& hoveredKinds() { return m_HoveredKinds; }
    // The label of the space modes and the edges' hints.
    CornerLabel& cornerLabel() { return m_CornerLabel; }

private:
    void markAnimating();

    FrameFlags& m_Flags;
    tz2::Lang& m_Lang;
    OverlayCalls m_Calls;
    CentredMessage m_CentredMessage;
    InfoPanel m_InfoPanel;
    HoverHelp m_HoverHelp;
    HoveredIconKinds m_HoveredKinds;
    CornerLabel m_CornerLabel;
};
