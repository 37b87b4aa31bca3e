// The cursor mode of a frame and the cursor sprite's picture, size and place.
#include "desktop/core/frame/CursorMode.h"

// Turns a frame's input into a cursor in two steps that share no state: chooseCursorMode picks the
// mode, and placeCursorSprite takes it with further input and returns picture, rectangle and
// system cursor visibility. The caller carries the mode from one to the other and applies the
// result.
bool moveButtonActs(const CursorModeInput& input) { return input.moveButtonOn && !input.hoveredIsMoveOrZoomButton; }

int chooseCursorMode(const CursorModeInput& input)
{
    int mode = CursorNormal;
    // A right press over an icon stays in normal mode until it is consumed, as it may still be a
    // click.
    if (moveButtonActs(input) || (input.rightDown && (input.rightConsumed || !input.iconHovered))) mode = CursorMove;
    // Tested last, so it overrides a move mode set above.
    if (input.zoomRect || (input.zoomButtonOn && !input.hoveredIsMoveOrZoomButton) || input.middleDrag)
        mode = CursorZoom;
    return mode;
}

CursorSprite placeCursorSprite(const CursorSpriteInput& input)
{
    // At least 1, so the divisions below are defined without a renderer size.
    const float width = float(input.rendererWidth > 0 ? input.rendererWidth : 1);
    const float height = float(input.rendererHeight > 0 ? input.rendererHeight : 1);
    float sizeX = 21.0f / width;
    float sizeY = 21.0f / height;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // Over the bar's own buttons a toggled move or zoom button leaves the
    // system cursor, so that the buttons can be clicked.
    const bool frozen = !((input.moveButtonOn || input.zoomButtonOn) && !input.hoveredIsBarButton);

    CursorSprite sprite;
    sprite.systemCursorVisible = true;
    if (input.mode == CursorNormal) {
        sprite.setsPicture = true;
        sprite.picture = CursorPicture::Normal;
    } else if (input.mode == CursorMove) {
        // When this fails, as for a right press not yet consumed, the sprite keeps its picture and
        // the system cursor stays visible.
        if (input.rightConsumed || (input.moveButtonOn && !frozen)) {
            sprite.setsPicture = true;
            sprite.picture = CursorPicture::Transform;
            sprite.systemCursorVisible = false;
            sizeX = 30.0f / width;
            sizeY = 30.0f / height;
            // Centres the picture on the pointer: 15 of its 30 pixels lie to the left and above.
            offsetX = sizeX / 2.0f;
            offsetY = sizeY / 2.0f;
        }
    } else if (input.mode == CursorZoom) {
        if (input.middleUnmoved || (input.zoomButtonOn && !frozen)) {
            sprite.setsPicture = true;
            sprite.picture = input.iconDrag && !input.rightDown ? CursorPicture::Scale : CursorPicture::Loop;
            sprite.systemCursorVisible = false;
            sizeX = 27.0f / width;
            sizeY = 27.0f / height;
            // The pointer lies a third into the picture, 9 of 27 pixels.
            offsetX = sizeX / 3.0f;
            offsetY = sizeY / 3.0f;
        }
    }

    tz2::Vector2Float at = input.pointer;
    // The held position is in pixels, the pointer already a fraction.
    if (input.pointerHeld) at = tz2::Vector2Float(input.heldPointer.x / width, input.heldPointer.y / height);
    const float left = at.x - offsetX;
    const float top = at.y - offsetY;
    sprite.rect = tz2::RectFloat(left, top, left + sizeX, top + sizeY);
    return sprite;
}
