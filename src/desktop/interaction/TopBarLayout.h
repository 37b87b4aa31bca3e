// Where the top bar's sprites and buttons stand for a given slide fraction:
// the bar body, its bottom strip, five full-size buttons (undo, redo, move,
// zoom, about) with their circles and the half-size pin button right of
// them, all centred on the first monitor.
//
// Normalised screen units, rectangles (left, top, right, bottom). Buttons
// are 35 pixels of the width with gaps of 4; vertical places are pixels of
// the height, slid up by (1 - fraction) x 57 pixels. Some lengths divide a
// vertical extent by the width (the bar's top edge), as the bar was always
// drawn. Plain values; main thread only.
#pragma once

#include "desktop/base/CameraViews.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

#include <vector>

// The five full-size buttons, left to right.
enum TopBarButtonSlot : int { TopBarUndo, TopBarRedo, TopBarMove, TopBarZoom, TopBarAbout, TopBarButtonSlots };

struct TopBarGeometry {
    tz2::RectFloat bar;
    tz2::RectFloat strip;
    tz2::RectFloat circles[TopBarButtonSlots];
    tz2::Vector2Float buttons[TopBarButtonSlots]; // each icon's top-left corner
    tz2::RectFloat pinCircle;
    tz2::Vector2Float pinButton;
};

// The bar centred at `centreX` (normalised) on a renderer of `width` x
// `height` pixels (both positive).
TopBarGeometry layoutTopBar(float fraction, float centreX, int width, int height);

// The centre of the first monitor (virtual-screen pixels) mapped into
// renderer pixels, normalised by the renderer's width; the middle of the
// renderer without monitors or width.
float topBarCentreX(const std::vector<tz2::RectInt>& monitors, const ScreenToRenderer& mapping, int width);
