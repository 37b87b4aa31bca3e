// The camera transform of one space of the desktop: what part of the space
// the screen shows.
//
// screen = (position - offset) x zoom on each axis, and position =
// screen / zoom + offset; the visible part of a space is
// [offsetX, offsetX + 1/zoomX] x [offsetY, offsetY + 1/zoomY]. Screen
// coordinates are normalized (0 to 1 across the client area, y down).
// `Tarvek` keeps one view for the desktop space and one for the screen
// space; the active one is the screen-space view in screen-space mode.
#pragma once

struct CameraView {
    float offsetX = 0.0f; // space x shown at the left edge
    float offsetY = 0.0f; // space y shown at the top edge
    float zoomX = 1.0f;   // screen widths per space unit
    float zoomY = 1.0f;   // screen heights per space unit
};
