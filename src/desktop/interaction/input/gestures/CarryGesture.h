// The carry of the marked icons: a left press on an icon (which the press
// marks, or a marked one, or a group's marker) or on a shown selection
// plate starts it, and so does a middle press on a marked icon or a plate;
// the moves carry the marked icons with the pointer while the left button
// holds them (their first move takes them out of their groups, wholly
// marked groups stay whole) and find the group under them that would take
// them. The left release drops them into that group or onto the icon under
// the pointer (the trash, a folder, a shortcut, a program), or, without a
// drag, is the click on the pressed icon; a left release while the middle
// button still holds them leaves them carried, and the middle release ends
// it. Escape puts every carried icon back where the press found them (its
// place, size and space, its group, a wholly marked group's frame) and
// leaves them marked.
//
// What the rest of the desktop reads of it is in `describe`: that the
// marked icons are held and carried, the anchor icon and the drop group.
// An arrangement that takes the carried icons over lets the carry go
// (`RunningGestures::letGo`). Main thread only.
#pragma once

#include "desktop/interaction/input/gestures/Gesture.h"
#include "desktop/items/Selection.h"
#include "fund/math/Rect.h"

#include <memory>
#include <unordered_set>
#include <vector>

class CarryGesture final : public Gesture {
public:
    // The left press on `hovered`, an icon of the active space: marks it
    // when it is not (without `ctrlOrShift` it alone; a marker or the last
    // unmarked member marks the whole group), a group's marker takes its
    // whole group; the carry is anchored to it.
    static std::unique_ptr<CarryGesture> pressOnIcon(const GestureContext& context, Icon& hovered, bool ctrlOrShift,
                                                     const PointerSample& pointer);
    // A press of `button` (left or middle) on a shown selection plate whose
    // first marked icon is `first`: the marks stay, `first` counts as the
    // pressed icon.
    static std::unique_ptr<CarryGesture> pressOnPlate(const GestureContext& context, Icon& first, MouseButton button,
                                                      const PointerSample& pointer);
    // The middle press on the marked icon `hovered`: the marked list is
    // collected again and sorted, the carry is anchored to it.
    static std::unique_ptr<CarryGesture> pressMiddleOnMarked(const GestureContext& context, Icon& hovered,
                                                             const PointerSample& pointer);
    // The left button carries on with the marked icons a re-arrangement
    // held until its group went, anchored to `anchor`: their places are
    // kept from here, their groups were left already.
    static std::unique_ptr<CarryGesture> takeOver(const GestureContext& context, Icon& anchor,
                                                  const PointerSample& pointer);

    // A left press ends the carry (false: the press goes on and may start
    // another); a middle press joins it (true).
    bool press(MouseButton button, const PointerSample& pointer) override;
    void move(const PointerSample& pointer) override;
    // Left: the drop. Right: the carry goes on from the pointer (the pan
    // moved the view under it). Middle: ends it unless the left button
    // holds them.
    ReleaseOutcome release(MouseButton button, const PointerSample& pointer) override;
    void click(const PointerSample& pointer) override;
    void cancel() override;
    void forgetIcon(const Icon* icon) override;
    void forgetGroup(const Group* group) override;
    void describe(InputView& view) const override;

private:
    // Which press started it and what that press found.
    struct Press {
        MouseButton button = MouseButton::Left;
        bool iconMarkedByPress = false;
        bool onMarked = false;
        bool onWholeGroupMarker = false;
        bool onSelectionFrame = false;
    };
    // Where the press found a carried icon.
    struct IconPlace {
        Icon* icon = nullptr;
        tz2::Vector2Float position{0.0f, 0.0f};
        float size = 0.0f;
        float currentSize = 0.0f;
        bool screenSpace = false;
        bool backSpace = false;
    };
    // A group of a carried icon as the press found it: its members in
    // order, its frame (rectangle or path) and space.
    struct GroupPlace {
        Group* group = nullptr;
        std::vector<Icon*> members;
        tz2::RectFloat rect;
        std::vector<tz2::Vector2Float> path;
        bool screenSpace = false;
        bool backSpace = false;
    };

    CarryGesture(const GestureContext& context, Icon& anchor, const Press& press, const PointerSample& pointer);

    // The places of the marked icons and their groups not yet kept.
    void keepPlaces();
    void carryMarked(const PointerSample& pointer);
    void findDropGroup();
    void ungroupOnFirstMove(const PointerSample& pointer);
    void dropIntoGroup(Group* group);
    void dropOnIcon(Icon* target);
    void leaveTemporaryScreenSpace();
    void putBack();

    GestureContext m_Context;
    Selection m_Selection;
    Press m_Press;
    Icon* m_pAnchor;
    // The pointer where the carry last moved them, normalized.
    tz2::Vector2Float m_LastPoint;
    // The first move, which takes the carried icons out of their groups,
    // is still to come (the left press's first move).
    bool m_bFirstMove;
    Group* m_pDropGroup = nullptr;
    // The screen space was entered for carried screen-space icons: the
    // release leaves it again.
    bool m_bTemporaryScreenSpace = false;
    std::vector<IconPlace> m_IconPlaces;
    std::vector<GroupPlace> m_GroupPlaces;
    // Which icons and groups have their place kept.
    std::unordered_set<const Icon*> m_KeptIcons;
    std::unordered_set<const Group*> m_KeptGroups;
};
