// The desktop's mouse input: the handlers of the buttons, the pointer's
// moves and the wheel, one source file each, over the interaction state.
// They read and change the state and the icons they are given and ask the
// rest of the desktop for everything else through `MouseDesk`; `Tarvek`'s
// bound handlers forward here. Main thread only.
#pragma once

struct IconLists;
struct InteractionState;
struct SpaceState;
struct ViewState;
class HandlerNesting;
class MouseDesk;

class MouseRouter {
public:
    // Everything is borrowed and outlives the router.
    MouseRouter(InteractionState& input, IconLists& items, ViewState& views, const SpaceState& spaces,
                HandlerNesting& nesting, MouseDesk& desk)
        : m_Input(input), m_Items(items), m_Views(views), m_Spaces(spaces), m_Nesting(nesting), m_Desk(desk)
    {}

    // A turn of the wheel by `step` notches (+1 away from the user, -1
    // towards; 0 does nothing): scales carried or arranged icons, sizes the
    // brush or zooms the active view at the pointer (MouseWheel.cpp).
    void turnWheel(int step);

private:
    InteractionState& m_Input;
    IconLists& m_Items;
    ViewState& m_Views;
    const SpaceState& m_Spaces;
    HandlerNesting& m_Nesting;
    MouseDesk& m_Desk;
};
