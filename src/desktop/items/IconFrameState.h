// What the icons' per-frame update and drawing read beyond the member groups
// their host lends them: the values the application works out once per
// frame (`Tarvek::prepareIconFrame`, before the icons are updated), so that
// each icon's update stays constant-time. One instance, `Tarvek::m_IconFrame`;
// main thread only. The defaults leave every icon undimmed.
#pragma once

#include "fund/math/Vector2.h"

struct IconFrameState {
    // A popup menu, gesture menu, group drawing or selection mode is active.
    bool menuOrModeActive = false;
    // The depth tolerance and its factor (below 1 only while the narrow
    // factor is in force: then icons away from the focal depth dim).
    float depthRange = 1.8f;
    float depthRangeFactor = 1.0f;
    // The selection gesture menu is open.
    bool selectionGestureMenuOpen = false;
    // The pointer, normalized (the resize handles fade by their distance).
    tz2::Vector2Float pointer{0.0f, 0.0f};
};
