// The state of the radial gesture menus, the sorting circle, the yes/no
// question and the delete gesture, and the selection tool the selection
// menu chooses. One instance, `Tarvek::m_Gestures`; main thread only.
//
// The menus' sprites are scene elements (`SceneElements`); the question is
// its own type, owned here.
#pragma once

#include "desktop/core/Owned.h"
#include "desktop/interaction/SelectionTool.h"
#include "fund/math/Vector2.h"
#include "fund/time/Timer.h"

class YesNoQuestion;

// One radial menu: navigation, group shape or selection.
struct GestureMenu {
    bool open = false; // shown, also while closing
    bool closing = false;
    tz2::Timer animTimer;                 // restarted on opening and on closing
    float reverseOffset = 0.0f;           // ms of an opening that had not finished when the closing began
    tz2::Vector2Float centre{0.0f, 0.0f}; // normalized pointer at the opening
    int hovered = -1;
    bool fired = false; // an item fired by a click since the opening
};

struct GestureState {
    GestureMenu m_NavigationGestureMenu;
    GestureMenu m_SelectGroupGestureMenu;
    GestureMenu m_SelectionGestureMenu;
    // A gesture menu was closed by the current press (read by the middle and
    // right releases).
    bool m_bGestureClosedByPress = false;

    SelectionTool m_SelectionTool = SelectionToolRect;
    bool m_bSelectAllDepths = true; // false: plane selection

    // The sorting circle: shown, and one lit flag per option.
    bool m_bSortingCircleShown = false;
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

    Owned<YesNoQuestion> m_pYesNoQuestion;
    bool m_bYesNoShown = false;

    bool m_bDeleteGestureActive = false;
};
