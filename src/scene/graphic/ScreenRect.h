// Conversion between a rectangle in renderer pixels and the same rectangle
// in fractions of the renderer's width W and height H, at the renderer size
// of the moment (both taken as whole pixels). Sprites and Texts keep both
// forms and convert with these.
//
// Pixel to relative: (left / W, top / H, right / W, bottom / H) in floating
// point. Relative to pixel: (W x left, H x top, W x right, H x bottom), each
// product truncated toward zero. Rectangles are converted only while the
// renderer exists with a non-zero size. Who converts many rectangles at
// one moment (an icon placing its sprites) reads the size once and hands it
// to each conversion.
#pragma once

#include "fund/math/Rect.h"

namespace tz2 {

// The renderer's size in whole pixels; 0 by 0 without a renderer.
struct TargetSize {
    int width = 0;
    int height = 0;
};
TargetSize rendererTargetSize();

RectFloat toRelativeRect(const RectInt& pixels);
RectInt toPixelRect(const RectFloat& relative);
RectInt toPixelRect(const RectFloat& relative, const TargetSize& target);

} // namespace tz2
