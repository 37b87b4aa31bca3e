// Which space is active and the screen-edge gestures that switch it. One
// instance, the camera's (core/camera/DesktopCamera.h); main thread only.
//
// Names of the other piece: `m_fEdgeBand` is edgeWidth; `m_bEdgeDisarmed`
// the latch of the screen-space edge switch; `m_fEdgeFactor` and
// `m_bEdgeShown` are frontHintAlpha and frontHintShown (the "front" hint
// the icons fade screen-space icons by).
#pragma once

#include <vector>

class Icon;

struct SpaceState {
    bool m_bScreenSpaceMode = false; // the screen space is the active space
    bool m_bBackSpaceMode = false;   // the back space is the active space
    // Set on the first frame of a left drag to whether marked back-space
    // icons are dragged; cleared when the back space is left and on release.
    bool m_bBackSpaceDrag = false;
    bool m_bDragCarriesBackSpace = false;
    bool m_bDragCarriesBackSpaceEvaluated = false;
    bool m_bLeftReleased = false; // read by the screen-edge zones

    // The per-frame back-space sample of a drag: taken for this drag, and
    // whether some marked icon lies in the back space.
    bool m_bBackSpaceSampleTaken = false;
    bool m_bBackSpaceMarked = false;

    // The marking remembered when the mode changes without a drag.
    std::vector<Icon*> m_ScreenSpaceMarked;
    std::vector<Icon*> m_DesktopSpaceMarked;

    // Width of the left and right edge bands, normalized x; init makes it
    // 5 pixels of the renderer's width.
    float m_fEdgeBand = 0.0007f;
    // The screen-space edge: waits until the pointer has been away from the
    // edge during a drag; switched once per visit; a switch toggles.
    bool m_bEdgeDisarmed = true;
    bool m_bEdgeSwitched = false;
    bool m_bEdgeToggles = true;
    bool m_bRightEdge = false;  // read by the back-space edge
    float m_fEdgeFactor = 0.0f; // 0..1
    bool m_bEdgeShown = false;

    // The back-space edge (interaction/BackSpaceEdge.h): it has switched the
    // mode and waits for the pointer to leave the edge's band; it waits for
    // the pointer to move left of the right band (a drag that began there,
    // a refused drag).
    bool m_bBackEdgeLatched = false;
    bool m_bBackEdgeBlocked = true;
    // The back-space hint "back" is visible, and its opacity 0..1: the
    // icons outside the back space fade by it.
    bool m_bBackHintShown = false;
    float m_fBackHintAlpha = 0.0f;
};
