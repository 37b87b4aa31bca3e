// The grid arrangement: the marked icons in rows and columns inside the
// rectangle from the fixed corner to the pointer. Armed by key D or the
// gesture menu's rectangle row, it draws a new rectangle group; a drag of a
// rectangle group's corner marker re-arranges that group from the opposite
// corner, and ends when the group goes.
#pragma once

#include "desktop/interaction/input/gestures/ArrangeGesture.h"

class GridArrangeGesture final : public ArrangeGesture {
public:
    // Armed to draw a new rectangle group.
    explicit GridArrangeGesture(const GestureContext& context);
    // The re-arrangement of `group` by a corner marker: `opposite` is the
    // fixed corner (scene units), `cornerOffset` the dragged corner minus
    // the pointer (normalized).
    GridArrangeGesture(const GestureContext& context, Group& group, const tz2::Vector2Float& opposite,
                       const tz2::Vector2Float& cornerOffset, bool firstMove);

    void forgetGroup(const Group* group) override;

private:
    void anchorAt(const tz2::Vector2Float& anchor, bool again) override;
    bool isGroupLost() const override { return !drawsGroup() && !m_pGroup; }
    void arrange(const PointerSample& pointer) override;
    void finish(const PointerSample& pointer, bool dragged) override;

    tz2::Vector2Float m_Anchor{0.0f, 0.0f};
    // The corner at the pointer as the last step laid it out.
    tz2::Vector2Float m_Corner{0.0f, 0.0f};
    tz2::Vector2Float m_CornerOffset{0.0f, 0.0f};
    Group* m_pGroup = nullptr;
};
