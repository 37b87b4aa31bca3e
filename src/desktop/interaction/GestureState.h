// The radial gesture menus, the yes/no question, the sorting circle and the
// delete gesture. Held by the gestures part (core/gestures/DesktopGestures.h);
// main thread only.
//
// The menus and the question read and change the application through one
// `GestureHost`; their sprites are scene elements (`SceneElements`), handed
// over by `attach` once the scene is built. The selection tool the
// selection menu chooses is the router's (input/SelectionTools.h).
#pragma once

#include "desktop/interaction/GestureMenu.h"
#include "desktop/interaction/YesNoQuestion.h"

class Group;
class Icon;
struct SceneElements;

// The three gesture menus as X(Name): the gestures part's
// show##Name##GestureMenu, close, update and pick run m_##Name##GestureMenu.
#define ORVIDE_GESTURE_MENUS(X) \
    X(Navigation)               \
    X(SelectGroup)              \
    X(Selection)

struct GestureState {
    explicit GestureState(GestureHost& host);

    // Gives the menus and the question their sprites; each one missing a
    // sprite logs it and stays closed.
    void attach(const SceneElements& scene);
    // Every animation reads these ticks from now on (tests drive time).
    void setTickSource(tz2::TickSource ticks, double frequency);

    GestureMenu m_NavigationGestureMenu;
    GestureMenu m_SelectGroupGestureMenu;
    GestureMenu m_SelectionGestureMenu;
    YesNoQuestion m_YesNoQuestion;

    // The sorting circle: shown, fresh (the pointer has not yet left the
    // press point by 15 pixels), the group whose options it edits
    // (borrowed; checked against the group list before use), and one lit
    // flag per option.
    bool m_bSortingCircleShown = false;
    bool m_bSortingCircleFresh = false;
    Group* m_pSortingCircleGroup = nullptr;
    enum SortingOption : int {
        SortingDate,
        SortingName,
        SortingType,
        SortingSize,
        SortingDepth,
        SortingAscending,
        SortingDescending,
        SortingLine,
        SortingRect,
        SortingFreeLine,
        SortingOptionCount
    };
    bool m_SortingLit[SortingOptionCount] = {};

    // The delete gesture runs, its stroke measured from where it began
    // (renderer pixels).
    bool m_bDeleteGestureActive = false;
    tz2::Vector2Int m_DeleteGestureStart{0, 0};

    // The program icon the marked files were dropped on, while the question
    // asks whether they open with it (borrowed, forgotten with the icon),
    // and whether Ctrl copied at the drop (a shortcut's folder takes
    // copies then).
    Icon* m_pOpenWithTarget = nullptr;
    bool m_bOpenWithCopies = false;
};
