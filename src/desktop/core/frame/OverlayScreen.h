// What the overlays (centred message, info panel, hover help) are made with
// and what they are told about the screen when they place themselves.
//
// Places are relative rectangles: fractions of the renderer's width and
// height. A length of n pixels is n / width horizontally and n / height
// vertically; a length "in widths" is divided by the width on both axes.
#pragma once

#include "fund/math/Color.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

#include <string>
#include <vector>

namespace tz2 {
class SceneHost;
class Text;
} // namespace tz2

struct ColorScheme;
struct LabelFont;

// Borrowed for the overlays' lifetime: the scene host (renderer size, fonts,
// text measuring, render-list refills), the colours and the label font's face.
struct OverlayLook {
    tz2::SceneHost& host;
    const ColorScheme& colors;
    const LabelFont& font;
};

// The screen as the caller sees it at the moment of the call.
struct OverlayScreen {
    // The monitor under the pointer in renderer pixels (the window's
    // top-left corner is 0, 0: a monitor left of or above it has negative
    // coordinates), and whether it is the first of the monitors (the one
    // with the taskbar).
    tz2::RectInt monitor{0, 0, 0, 0};
    bool firstMonitor = true;
    tz2::Vector2Float pointer{0.0f, 0.0f}; // normalized
    // While a drag holds the system pointer in place, the overlays follow
    // the held position (renderer pixels) instead of the pointer.
    bool pointerHeld = false;
    tz2::Vector2Int heldPointer{0, 0};
    // The window part's taskbar: edge 0 bottom, 1 top, 2 left, 3 right;
    // width and height in pixels.
    int taskbarEdge = 0;
    int taskbarWidth = 0;
    int taskbarHeight = 0;
    // The program's dialogs on screen, in renderer pixels: they lie in
    // front of the scene, so the centred message keeps out of them.
    std::vector<tz2::RectInt> dialogs;
};

// The renderer's size in pixels from the host, at least 1 on each axis so
// that lengths stay finite without a renderer.
struct OverlaySize {
    explicit OverlaySize(const tz2::SceneHost& host);
    float width;
    float height;
};

// The colour with that alpha (the integer part of the value, 0 to 255).
tz2::ColorRGBAUChar withAlpha(const tz2::ColorRGBAUChar& color, float alpha);

// Fits the text to its content from the pixel rectangle (0, 0, 0, 0) and
// answers its relative width and height; (0, 0) for a missing text.
tz2::Vector2Float fitOverlayText(tz2::Text* text);
