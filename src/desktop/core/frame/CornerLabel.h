// The corner label "infotr" at the top right of the monitor under the
// pointer, with its back and shadow: the space modes' names ("Top Space",
// "Back Space") and the edges' fading hints. Main thread only.
#pragma once

#include "fund/math/Rect.h"

#include <functional>
#include <string>

struct ColorScheme;
struct LabelFont;
struct SceneElements;

namespace tz2 {
class Lang;
}

// Where the label goes, in renderer pixels; a size of 0 places nothing.
struct CornerLabelScreen {
    int width = 0;
    int height = 0;
    // The right edge of the monitor under the pointer; without monitors
    // the renderer's right edge.
    bool hasMonitor = false;
    int monitorRight = 0;
    // What the label must leave uncovered (the quit button), normalized;
    // empty for nothing.
    tz2::RectFloat keepClear;
};

class CornerLabel {
public:
    CornerLabel(SceneElements& scene, const LabelFont& font, const ColorScheme& colors, tz2::Lang& lang,
                std::function<CornerLabelScreen()> screen);

    // The label with the text at full opacity, in the label font at 22;
    // null: empty and invisible.
    void show(const wchar_t* text);
    // The text at the top left of its back, the back at the top right of
    // the monitor under the pointer (left of the quit button where it would
    // cover it), sized to the text, and the shadow along its lower edge,
    // all three at the opacity (0 to 1). Placed only with a renderer.
    void place(const std::wstring& text, float opacity);
    // The three at opacity 0; the text stays.
    void hide();
    // An edge's hint, the text of `key` in the language group "info": at
    // the opacity while that is above 0 (`shown` set), hidden once when it
    // falls to 0 (`shown` cleared). Nothing without the label.
    void fadeHint(const wchar_t* key, float opacity, bool& shown);
    // The three take the colour settings as they are now, at the opacity
    // they have (a steady label draws no frame of its own).
    void recolor();

private:
    void applyColors(float opacity);

    SceneElements& m_Scene;
    const LabelFont& m_Font;
    const ColorScheme& m_Colors;
    tz2::Lang& m_Lang;
    std::function<CornerLabelScreen()> m_Screen;
    float m_fOpacity = 0.0f; // 0 to 1, as last placed or hidden
};
