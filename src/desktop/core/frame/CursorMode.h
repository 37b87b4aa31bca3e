// The program's cursor: which mode the frame's input puts it in (0 normal,
// 1 move, 2 zoom) and, from the mode, which picture the cursor sprite shows,
// how large, where, and whether the system cursor is seen instead.
//
// The top bar's move and zoom buttons turn the left button into the right or
// the middle one; while one of them is on, the cursor follows it except over
// the bar's own buttons, where the system cursor is shown so that they can
// be clicked. Sizes are renderer pixels given as fractions of the renderer's
// width and height; the sprite's rectangle is relative. Plain functions.
#pragma once

#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

enum CursorModeValue : int { CursorNormal = 0, CursorMove = 1, CursorZoom = 2 };

// What the mode is chosen from. The hovered icon is still the previous
// frame's when the mode is chosen (the pick runs later in the frame).
struct CursorModeInput {
    bool moveButtonOn = false;
    bool zoomButtonOn = false;
    bool iconHovered = false;               // some icon is hovered
    bool hoveredIsMoveOrZoomButton = false; // ... and it is the move or the zoom button
    bool rightDown = false;
    bool rightConsumed = false; // the right press is no click any more
    bool zoomRect = false;      // a zoom rectangle is drawn
    bool middleDrag = false;    // the middle button drags the view
};

// The move button acts: it is on and the hovered icon is neither the move
// nor the zoom button.
bool moveButtonActs(const CursorModeInput& input);
// 0, 1 or 2; the zoom mode wins over the move mode. The focal-depth hint of
// the help texts may still turn a 0 into a 2 afterwards.
int chooseCursorMode(const CursorModeInput& input);

enum class CursorPicture { Normal, Transform, Scale, Loop };

struct CursorSpriteInput {
    int mode = CursorNormal;
    bool moveButtonOn = false;
    bool zoomButtonOn = false;
    bool hoveredIsBarButton = false; // hide, about, undo, redo, move or zoom
    bool rightConsumed = false;
    bool middleUnmoved = false; // the middle press has not moved yet
    bool iconDrag = false;      // a press holds icons
    bool rightDown = false;
    tz2::Vector2Float pointer{0.0f, 0.0f}; // normalized
    bool pointerHeld = false;              // a drag holds the system pointer in place ...
    tz2::Vector2Int heldPointer{0, 0};     // ... at this renderer pixel
    int rendererWidth = 1;
    int rendererHeight = 1;
};

struct CursorSprite {
    // The picture to give the sprite; none keeps the one it has.
    bool setsPicture = false;
    CursorPicture picture = CursorPicture::Normal;
    bool systemCursorVisible = true;
    tz2::RectFloat rect; // relative
};

CursorSprite placeCursorSprite(const CursorSpriteInput& input);
