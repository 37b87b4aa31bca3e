// The selection tools' choice, kept for the run: the tool a left drag on
// empty space selects with and whether it takes icons at every depth (both
// chosen on the selection gesture menu), and the brush's size in renderer
// pixels, which key S held sizes with vertical moves and the wheel in
// steps, and its centre. The mouse router owns it; the key handler and the gesture menus
// borrow it. Main thread only.
#pragma once

#include "desktop/base/SelectionTool.h"
#include "fund/math/Vector2.h"

class SelectionTools {
public:
    SelectionTool tool() const { return m_Tool; }
    void choose(SelectionTool tool) { m_Tool = tool; }
    // False: plane selection, only icons at the depth of the icon where
    // the selection starts.
    bool takesAllDepths() const { return m_bAllDepths; }
    void toggleAllDepths() { m_bAllDepths = !m_bAllDepths; }

    // The brush's centre, scene units of the active space: the pointer's
    // place each frame while the brush is chosen, and a left press's on
    // empty space.
    const tz2::Vector2Float& brushCentre() const { return m_BrushCentre; }
    void placeBrush(const tz2::Vector2Float& centre) { m_BrushCentre = centre; }

    float brushRadius() const { return m_fBrushRadius; }
    // The wheel while key S is held: one step bigger or smaller.
    void scaleBrush(float factor) { m_fBrushRadius *= factor; }
    // Key S held: from normalized height `y` on, each move scales the brush
    // by 1 + 1.4 x the vertical step; its release ends that.
    void startBrushSizing(float y)
    {
        m_bBrushSizing = true;
        m_fBrushSizingLastY = y;
    }
    void stopBrushSizing() { m_bBrushSizing = false; }
    bool isBrushSizing() const { return m_bBrushSizing; }
    void sizeBrushTo(float y)
    {
        if (!m_bBrushSizing) return;
        m_fBrushRadius *= 1.0f + (y - m_fBrushSizingLastY) * 1.4f;
        m_fBrushSizingLastY = y;
    }

private:
    SelectionTool m_Tool = SelectionToolRect;
    bool m_bAllDepths = true;
    float m_fBrushRadius = 100.0f;
    tz2::Vector2Float m_BrushCentre{0.0f, 0.0f};
    bool m_bBrushSizing = false;
    float m_fBrushSizingLastY = 0.0f;
};
