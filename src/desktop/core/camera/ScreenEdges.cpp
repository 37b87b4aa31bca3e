// The screen-space edge gesture, one frame at a time.
#include "desktop/core/camera/ScreenEdges.h"

#include "desktop/base/SpaceState.h"

// Turns the pointer's distance from the edges into a label factor or a single toggle, with the
// flags in SpaceState carrying the gesture from frame to frame.
ScreenEdgeStep stepScreenEdge(SpaceState& spaces, const ScreenEdgeFrame& frame)
{
    const float x = frame.x, band = frame.band, margin = frame.margin;
    const float inner = margin + band;
    ScreenEdgeStep step;
    if (!frame.iconsDragged) {
        if (x <= inner) spaces.m_bEdgeDisarmed = true;
        return step;
    }
    if (spaces.m_bEdgeDisarmed) {
        if (x > inner) spaces.m_bEdgeDisarmed = false;
        return step;
    }
    const bool leftBand = margin < x && x < inner;
    const bool rightBand = frame.screenSpaceMode && 1.0f - inner < x && x < 1.0f - margin;
    const bool rightEdge = frame.screenSpaceMode && x >= 1.0f - margin;
    if (leftBand || rightBand) {
        if (spaces.m_bEdgeSwitched) return step;
        // With margin 0.001 and band 0.005, x = 0.002 gives 0.2, which becomes 0.8 outside
        // screen-space mode.
        float factor = leftBand ? (x - margin) / band : (1.0f - x - margin) / band;
        if (!frame.screenSpaceMode) factor = 1.0f - factor;
        step.bandFactor = factor;
    } else if (x <= margin || rightEdge) {
        if (rightEdge) spaces.m_bRightEdge = true;
        if (!spaces.m_bEdgeSwitched) {
            // Stays set until a drag reaches the area between the bands, so slipping back into the
            // band and out to the edge again causes no second toggle.
            spaces.m_bEdgeSwitched = true;
            step.toggle = spaces.m_bEdgeToggles;
        }
    } else {
        spaces.m_bEdgeSwitched = false;
        spaces.m_bEdgeToggles = true;
    }
    return step;
}
