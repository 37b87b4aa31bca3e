// Icon labels drawn with GDI into pictures, pixel for pixel as GDI draws
// them onto a texture: the text laid out by DrawText over a box of the
// label's size, in a colour on an opaque black ground, then every pixel's
// alpha inverted (GDI leaves alpha 0 where it draws), so that the text comes
// out opaque on transparent black.
//
// The painter keeps one GDI canvas as large as the largest label so far;
// nothing touches the device. Main thread only.
#pragma once

#include "fund/math/Rect.h"
#include "platform/DibCanvas.h"

#include <windows.h>

#include <memory>
#include <string>

namespace tz2 {
class Image;
}

class LabelPainter {
public:
    // The box DrawText computes for the text in `format` (the calculate flag
    // added) over (0, 0, width, height) with the font (null: the device
    // context's own); an empty box when GDI cannot measure.
    tz2::RectInt measure(const std::wstring& text, unsigned format, HFONT font, int width, int height);

    // The label as a width x height picture (top row first); null when GDI
    // cannot give the canvas, or a side is not above 0.
    std::unique_ptr<tz2::Image> paint(const std::wstring& text, unsigned format, COLORREF color, HFONT font, int width,
                                      int height);

private:
    tz2::DibCanvas m_Canvas;
};
