// The three overlays drawn in the scene: the centred message, the info
// panel and the hover help, with the hovered icon's kinds that the help
// rules keep between frames. One instance, `Tarvek::m_Overlays`; main
// thread only.
//
// Their texts and sprites are scene elements ("centertext", "helptext",
// "cursortext", ...: SceneElements), handed to them by `attach` once the
// scene is built; until then, and for any element the scene lacks, they
// skip the missing element.
#pragma once

#include "desktop/core/CentredMessage.h"
#include "desktop/core/frame/HelpRules.h"
#include "desktop/core/HoverHelp.h"
#include "desktop/core/InfoPanel.h"

struct SceneElements;

struct OverlayState {
    explicit OverlayState(const OverlayLook& look) : m_CentredMessage(look), m_InfoPanel(look), m_HoverHelp(look) {}

    // Gives each overlay its elements (null where the scene lacks one).
    void attach(const SceneElements& scene);

    CentredMessage m_CentredMessage;
    InfoPanel m_InfoPanel;
    HoverHelp m_HoverHelp;
    HoveredIconKinds m_HoveredKinds;
};
