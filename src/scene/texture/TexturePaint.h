// The parameters of a texture's painting operations (a brush stroke onto the
// pixels or compressed blocks of a texture). Plain data; the renderer's
// texture reads it. Pixel values are texture pixels of mip level 0.
#pragma once

#include "fund/math/Color.h"

namespace tz2 {

class Image;
class Texture;

struct TexturePaint {
    // Paint modes.
    static constexpr int ModeColor = 0;
    static constexpr int ModeBrushTexture = 1;

    int centreX = 0;
    int centreY = 0;
    // Mip level of the brush texture to start from.
    int brushLevelOffset = 0;
    // Set: a rectangle of width x height around the centre; clear: a circle
    // of the diameter.
    bool rectangleShape = false;
    int mode = ModeColor;
    int diameter = 0;
    int height = 0;
    int width = 0;
    ColorRGBAUChar firstColor;
    ColorRGBAUChar secondColor;
    float strength = 1.0f;
    float threshold = 0.0f;
    // Borrowed for the call; used in ModeBrushTexture.
    Texture* brushTexture = nullptr;
    bool blur = false;
    bool smoothNormals = false;
    // Borrowed for the call: only pixels whose mask pixel has a non-zero
    // first byte are painted; none limits nothing.
    const Image* mask = nullptr;
    bool paintRed = true;
    bool paintGreen = true;
    bool paintBlue = true;
};

} // namespace tz2
