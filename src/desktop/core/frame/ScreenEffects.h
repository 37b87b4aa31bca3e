// The parameters of the frame's screen effects: the zoom rectangle the
// post-process passes "pprect", "ppscreenrect" and "ppworld" draw, the part
// of the view the scene covers, the world's tint as the scene shrinks below
// 40 % of the view, and the clear colour.
//
// Rectangles are four floats (left, top, right, bottom) in normalized screen
// units, as the effect files take them; (0, 0, 1, 1) stands for "no
// rectangle" and "the whole view". What the passes draw with them is the
// effects' business. Plain functions, no state.
#pragma once

#include "desktop/base/CameraView.h"
#include "fund/math/Color.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector4Float.h"

// (0, 0, 1, 1).
tz2::Vector4Float wholeScreenRect();

// The zoom rectangle as the passes take it: `zoomIn` for "pprect" parameter 0
// and "ppworld" parameter 2, `zoomOut` for "ppscreenrect" parameter 0 and
// "ppworld" parameter 4. Each is the zoom rectangle in its stored order while
// the zoom rectangle is drawn in that direction (0 zoom in, 2 zoom out),
// else the whole screen.
struct ZoomRectParams {
    tz2::Vector4Float zoomIn;
    tz2::Vector4Float zoomOut;
};
ZoomRectParams zoomRectParams(bool zoomRectActive, int direction, const float zoomRect[4]);

// A colour of 0..255 channels as 0..1 floats with alpha 1 ("ppworld"
// parameter 3 gets the disabled colour so).
tz2::Vector4Float opaqueColorParam(const tz2::ColorRGBAUChar& color);
// The clear colour: every channel, alpha too, divided by 255.
tz2::ColorRGBAFloat clearColor(const tz2::ColorRGBAUChar& color);

// The part of the desktop view the scene covers ("ppworld" parameter 0):
// from the whole view, each edge moved in where the scene bounds (desktop
// units) end inside the view.
tz2::Vector4Float sceneCoverage(const tz2::RectFloat& sceneBounds, const CameraView& desktopView);
// The world's tint ("ppworld" parameter 1) for that coverage: white while
// the covered part's smaller side is at least 0.4, then blended toward the
// disabled colour, which it reaches at 0.25 and keeps below. Alpha stays 1.
tz2::Vector4Float worldTint(const tz2::Vector4Float& coverage, const tz2::ColorRGBAUChar& disabled);
