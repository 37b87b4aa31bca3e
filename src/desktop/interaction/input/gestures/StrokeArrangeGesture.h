// The stroke arrangement: the marked icons along a free-hand stroke that
// grows with the pointer. Armed by key F or the gesture menu's free-line
// row (the last marked first unless the sorting is ascending), it draws a
// new free-hand group; a drag of a free-hand group's end marker redraws
// that group's path from the dragged end, and ends when the group goes.
#pragma once

#include "desktop/interaction/input/gestures/ArrangeGesture.h"

#include <vector>

class StrokeArrangeGesture final : public ArrangeGesture {
public:
    // Armed to draw a new free-hand group.
    StrokeArrangeGesture(const GestureContext& context, bool reverse);
    // The re-arrangement of `group` by its end marker `dragged`: its path is
    // the stroke, grown at the front when `dragged` is its start marker.
    StrokeArrangeGesture(const GestureContext& context, Group& group, Icon& dragged, bool firstMove);

    void forgetGroup(const Group* group) override;

private:
    void anchorAt(const tz2::Vector2Float& anchor, bool again) override;
    bool isGroupLost() const override { return !drawsGroup() && !m_pGroup; }
    void follow(const PointerSample& pointer, bool sizesScaled) override;
    void arrange(const PointerSample& pointer) override;
    bool wheelFocusesDesktopAnchorOnly() const override { return true; }
    void finish(const PointerSample& pointer, bool dragged) override;
    // The stroke emptied.
    void clearStroke() { m_Stroke.clear(); }

    bool m_bReverse;
    bool m_bAtFront = false;
    std::vector<tz2::Vector2Float> m_Stroke;
    Group* m_pGroup = nullptr;
};
