// Tarvek's sorting circle: nothing opens it, so it is never shown; what the handlers call of it.
//
// The circle would be a radial chooser of a group's sort options around the
// pointer. No handler, key or menu opens it: `GestureState::
// m_bSortingCircleShown` stays false, and every handler that tests the flag
// first (the mouse move, the left, middle and right releases, the wheel,
// the double click, the frame's help) goes its ordinary way. The groups'
// sort options are edited in the sorting menu instead.
#include "desktop/core/Tarvek.h"

#include "scene/graphic/Sprite.h"

// Puts the circle away: the flag cleared and its nine scene elements hidden.
void Tarvek::hideSortingCircleMenu()
{
    m_Gestures.m_bSortingCircleShown = false;
    for (const tz2::PtrOf<tz2::Sprite>* sprite :
         {&m_Scene.m_pSorting, &m_Scene.m_pSortingDate, &m_Scene.m_pSortingName, &m_Scene.m_pSortingType,
          &m_Scene.m_pSortingSize, &m_Scene.m_pSortingDepth, &m_Scene.m_pSortingAsc, &m_Scene.m_pSortingDesc,
          &m_Scene.m_pSortingUngroup})
        if (*sprite) (*sprite)->setVisible(false);
}

// A shown circle would light the sector under the pointer; none is shown.
void Tarvek::trackSortingCircleMenu() {}

// A shown circle would toggle the option under the pointer; none is shown.
void Tarvek::pickSortingCircleMenu() {}
