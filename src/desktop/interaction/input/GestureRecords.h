// One small record per gesture of the mouse and keys: what that gesture holds
// while it runs, under the members' given names, and its own cancel. The
// interaction state (`InteractionState`) is made of these records and the
// buttons' facts; Escape is their cancels in order.
//
// Coordinates as in `InteractionState`. The icons and groups are borrowed:
// whoever removes an icon or group clears it here first. Main thread only.
#pragma once

#include "fund/math/Vector2.h"

// One latch per key, set on the first handling of a press, cleared on its
// release.
struct KeyLatches {
    enum KeyLatch : int {
        LatchA,
        LatchEscape,
        LatchEnter,
        LatchDelete,
        LatchSpace,
        LatchTab,
        LatchF2,
        LatchCtrlC,
        LatchX,
        LatchV,
        LatchLeft,
        LatchRight,
        LatchUp,
        LatchDown,
        LatchO,
        LatchR,
        LatchC,
        KeyLatchCount
    };
    bool m_KeyLatches[KeyLatchCount] = {};
};
