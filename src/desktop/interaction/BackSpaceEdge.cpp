// The back-space edge gesture, one frame at a time.
#include "desktop/interaction/BackSpaceEdge.h"

#include "desktop/base/SpaceState.h"

BackSpaceEdgeStep stepBackSpaceEdge(SpaceState& spaces, const BackSpaceEdgeFrame& frame)
{
    const float x = frame.x, band = frame.band, margin = frame.margin;
    const bool backMode = frame.backSpaceMode;
    BackSpaceEdgeStep step;
    // While nothing is dragged, a pointer in the right band or beyond sets the block, so a drag
    // that starts there has to leave first.
    if (!frame.iconsDragged) {
        if (x >= 1.0f - (margin + band)) spaces.m_bBackEdgeBlocked = true;
        return step;
    }
    if (spaces.m_bBackEdgeBlocked) {
        if (x < 1.0f - (margin + band)) spaces.m_bBackEdgeBlocked = false;
        return step;
    }
    // At a width of 1000 pixels, band 0.01 and margin 0.002, this band lies between 0.988 and
    // 0.998, and the edge starts at 0.998.
    const bool rightBand = 1.0f - margin - band < x && x < 1.0f - margin;
    const bool leftBand = backMode && margin < x && x < margin + band;
    const bool rightEdge = x >= 1.0f - margin;
    const bool leftEdge = backMode && x <= margin;
    std::optional<float> alpha;
    if (rightBand) {
        // `a` falls from 1 at the band's inner side to 0 at the edge; at x = 0.993 it is 0.5.
        const float a = ((1.0f - x) - margin) / band;
        alpha = backMode ? a : 1.0f - a;
    } else if (leftBand) {
        alpha = (x - margin) / band;
    }
    if (frame.carriesOthers && ((alpha && *alpha > 0.0f) || rightEdge)) {
        spaces.m_bBackEdgeBlocked = true;
        step.refused = true;
        return step;
    }
    if (rightEdge || leftEdge) {
        // The latch allows one switch per visit. It is released only outside both bands and edges,
        // and while it is set the bands give no alpha.
        if (!spaces.m_bBackEdgeLatched) {
            spaces.m_bBackEdgeLatched = true;
            step.switchMode = true;
            step.atLeftEdge = leftEdge;
        }
    } else if (!alpha) {
        spaces.m_bBackEdgeLatched = false;
    } else if (!spaces.m_bBackEdgeLatched) {
        step.bandAlpha = alpha;
    }
    return step;
}
