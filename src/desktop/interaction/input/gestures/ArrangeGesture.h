// What the line, grid and stroke arrangements share: a key or a gesture menu
// row arms one for the marked icons (or a drag of a group's marker starts
// the group's re-arrangement, already anchored); its fixed point is taken at
// the left press, or at once by a key while the icons are carried. From
// then on each move lays the marked icons out between the fixed point and
// the pointer (the first move takes them out of their groups), the wheel
// scales them, and the left release ends it: an arrangement armed to draw a
// new group makes that group of the marked icons once the left button was
// dragged. Escape ends it and unmarks all; the end of a group drawing by
// another command (`RunningGestures::stop`) leaves the icons where they are.
//
// The arrangement holds the marked icons from its fixed point on (a carry
// they were in lets them go): it is anchored to one of them, the last
// marked one at the start, the dragged marker of a re-arranged group, or
// the marked icon a middle press takes. A re-arrangement whose group goes
// ends, and the left button carries on with the icons (CarryGesture). The
// marked icons and the buttons' facts are the context's. Main thread only.
#pragma once

#include "desktop/interaction/input/gestures/Gesture.h"

enum class GroupShape : int;

class ArrangeGesture : public Gesture {
public:
    // The shape of the group the arrangement draws or re-arranges.
    GroupShape shape() const { return m_Shape; }

    // A key of the arrangement, pressed while the marked icons are carried:
    // the fixed point goes to the pointer (the first move ungroups the icons
    // unless it was set already); `again`: the key's arrangement ran before
    // the key.
    void anchorByKey(const PointerSample& pointer, bool again);

    // An armed arrangement takes its fixed point at the left press, at the
    // router's step of the press for it (true); nothing is marked, or it has
    // one: false.
    bool anchorAtPress(const PointerSample& pointer);

    // A middle press on a marked icon of an anchored arrangement anchors it
    // to that icon (the marked list collected and sorted again; true). The
    // left press goes on to the router (false).
    bool press(MouseButton button, const PointerSample& pointer) override;
    void move(const PointerSample& pointer) override;
    // The left release ends a re-arrangement of a line or rectangle group at
    // once (the release's clicks then see no arrangement); the rest ends
    // with the release's last stage.
    ReleaseOutcome release(MouseButton button, const PointerSample& pointer) override;
    void endRelease(MouseButton button, const PointerSample& pointer) override;
    // Anchored and carried (the right button up): the marked icons' sizes
    // scale by 0.8 away from the user, 1.2 towards, and they are laid out
    // again.
    bool turnWheel(int step, const PointerSample& pointer) override;
    // Escape: the arrangement ends and every icon is unmarked.
    void cancel() override;
    void forgetIcon(const Icon* icon) override;
    void describe(InputView& view) const override;

protected:
    // Armed, waiting for its fixed point; `drawsGroup`: the release makes a
    // new group of the marked icons; `ungroupWholeGroups`: the first move
    // takes wholly marked groups apart too.
    ArrangeGesture(const GestureContext& context, GroupShape shape, bool drawsGroup, bool ungroupWholeGroups);

    const GestureContext& context() const { return m_Context; }
    bool isAnchored() const { return m_bAnchored; }
    bool drawsGroup() const { return m_bDrawsGroup; }
    // The icon the arrangement is anchored to (null: the first marked one).
    Icon* anchorIcon() const;
    // A re-arrangement started from its group's marker, anchored already
    // to `anchor`; `firstMove`: its first move ungroups (the carry had not
    // moved yet).
    void startAnchored(Icon& anchor, bool firstMove);

    // The fixed point at `anchor` (scene units), by a press or a key; the
    // shape's start (the sizes kept, the cell measured, the stroke begun).
    // `again`: a key of the arrangement that ran already re-anchors it.
    virtual void anchorAt(const tz2::Vector2Float& anchor, bool again) = 0;
    // A re-arrangement whose group was removed: it ends on the next move.
    virtual bool isGroupLost() const { return false; }
    // One move of the anchored arrangement before its icons are laid out
    // (the stroke grows); `sizesScaled`: the middle button scaled them.
    virtual void follow(const PointerSample&, bool /*sizesScaled*/) {}
    // The marked icons laid out for the pointer.
    virtual void arrange(const PointerSample& pointer) = 0;
    // The wheel's sizes: `Icon::setSize` (and the current size with
    // `currentToo`); the anchor icon sets the depth of focus, only for a
    // desktop icon with `desktopAnchorOnly`.
    virtual bool wheelSetsCurrentSize() const { return false; }
    virtual bool wheelFocusesDesktopAnchorOnly() const { return false; }
    // The release's last stage: the new group made or the group's outline
    // kept (`dragged`: the left button moved).
    virtual void finish(const PointerSample& pointer, bool dragged) = 0;

private:
    GestureContext m_Context;
    GroupShape m_Shape;
    bool m_bDrawsGroup;
    bool m_bUngroupWholeGroups;
    bool m_bAnchored = false;
    bool m_bFirstMove = false;
    Icon* m_pAnchorIcon = nullptr;
};
