// The corner label "infotr" at the top right of the monitor under the
// pointer, with its back and shadow: the space modes' names ("Top Space",
// "Back Space") and the edges' fading hints. Main thread only.
#pragma once

#include <functional>
#include <string>

struct ColorScheme;
struct LabelFont;
struct SceneElements;

// Where the label goes, in renderer pixels; a size of 0 places nothing.
struct CornerLabelScreen {
    int width = 0;
    int height = 0;
    // The right edge of the monitor under the pointer; without monitors
    // the renderer's right edge.
    bool hasMonitor = false;
    int monitorRight = 0;
};

class CornerLabel {
public:
    CornerLabel(SceneElements& scene, const LabelFont& font, const ColorScheme& colors,
                std::function<CornerLabelScreen()> screen);

    // The label with the text at full opacity, in the label font at 22;
    // null: empty and invisible.
    void show(const wchar_t* text);
    // The text at the top right of the monitor under the pointer, its back
    // sized to the text around it and the shadow along its lower edge, all
    // three at the opacity (0 to 1). Placed only with a renderer.
    void place(const std::wstring& text, float opacity);
    // The three at opacity 0; the text stays.
    void hide();

private:
    SceneElements& m_Scene;
    const LabelFont& m_Font;
    const ColorScheme& m_Colors;
    std::function<CornerLabelScreen()> m_Screen;
};
