// One small record per gesture of the mouse and keys: what that gesture holds
// while it runs, under the members' given names, and its own cancel. The
// interaction state (`InteractionState`) is made of these records and the
// buttons' facts; Escape is their cancels in order.
//
// Coordinates as in `InteractionState`. The icons and groups are borrowed:
// whoever removes an icon or group clears it here first. Main thread only.
#pragma once

#include "fund/math/Vector2.h"

#include <vector>

class Group;
class Icon;

// What the line, grid and stroke arrangements share: the icon they are
// anchored to, whether their first move (which takes the marked icons out
// of their groups) is still to come, set by each left press, and that
// ungrouping's argument (true for an arrangement started by key or gesture
// menu). The carry of the marked icons keeps its own (CarryGesture).
struct ArrangementAnchor {
    Icon* m_pAnchorIcon = nullptr;
    bool m_bFirstDragMove = false;
    bool m_bUngroupWholeGroups = false;
};

// The marked icons on a line from a fixed point to the pointer.
struct LineArrange {
    bool m_bLineArrange = false;
    bool m_bLineAnchorSet = false;
    bool m_bLineGroupPending = false;
    tz2::Vector2Float m_LineAnchor{0.0f, 0.0f};
    bool m_bLineReverse = false;
    Icon* m_LineEndMarkers[2] = {nullptr, nullptr}; // dragged, fixed

    bool isLineArrangeRunning() const { return m_bLineArrange || m_bLineAnchorSet; }
    void cancelLineArrange() { m_bLineArrange = m_bLineAnchorSet = false; }
};

// The marked icons in a grid spanned by a fixed corner and the pointer.
struct GridArrange {
    bool m_bGridArrange = false;
    bool m_bGridAnchorSet = false;
    bool m_bGridGroupPending = false;
    tz2::Vector2Float m_GridAnchor{0.0f, 0.0f};
    tz2::Vector2Float m_GridCorner{0.0f, 0.0f}; // the grid's corner at the pointer, active space
    tz2::Vector2Float m_GridCornerOffset{0.0f, 0.0f};
    Group* m_pGridGroup = nullptr;
    float m_fArrangeCellSize = 0.0f;                   // grid cell, scene units
    tz2::Vector2Float m_GridPointerOffset{0.0f, 0.0f}; // added to the pointer while a group is drawn

    bool isGridArrangeRunning() const { return m_bGridArrange || m_bGridAnchorSet; }
    void cancelGridArrange() { m_bGridArrange = m_bGridAnchorSet = false; }
};

// The marked icons along a free-hand stroke.
struct StrokeArrange {
    bool m_bStrokeArrange = false;
    bool m_bStrokeAnchorSet = false;
    bool m_bStrokeGroupPending = false;
    tz2::Vector2Float m_StrokeAnchor{0.0f, 0.0f};
    bool m_bStrokeReverse = false;
    bool m_bStrokeAtFront = false;
    std::vector<tz2::Vector2Float> m_Stroke;
    Group* m_pStrokeGroup = nullptr;

    bool isStrokeArrangeRunning() const { return m_bStrokeArrange || m_bStrokeAnchorSet; }
    void cancelStrokeArrange() { m_bStrokeArrange = m_bStrokeAnchorSet = false; }
};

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
