// The line arrangement: the marked icons at equal steps from the fixed point
// to the pointer. Armed by key G (the marked order as it is) or the gesture
// menu's line row (the last marked first unless the sorting is ascending),
// it draws a new line group; a drag of a line group's end marker re-arranges
// that group, the other end marker staying put.
#pragma once

#include "desktop/interaction/input/gestures/ArrangeGesture.h"

class LineArrangeGesture final : public ArrangeGesture {
public:
    // Armed to draw a new line group.
    LineArrangeGesture(const GestureContext& context, bool reverse);
    // The re-arrangement of a line group by its end marker `dragged`:
    // anchored at the other one's centre, the line's start first unless its
    // start is dragged.
    LineArrangeGesture(const GestureContext& context, Icon& dragged, Icon& fixed, bool firstMove);

    void forgetIcon(const Icon* icon) override;

private:
    void anchorAt(const tz2::Vector2Float& anchor, bool again) override;
    void arrange(const PointerSample& pointer) override;
    bool wheelSetsCurrentSize() const override { return true; }
    void finish(const PointerSample& pointer, bool dragged) override;

    tz2::Vector2Float m_Anchor{0.0f, 0.0f};
    bool m_bReverse;
    Icon* m_pDraggedMarker = nullptr;
    Icon* m_pFixedMarker = nullptr;
};
