// Icon labels drawn with GDI into pictures, pixel for pixel as GDI draws
// them onto a texture: the text laid out by DrawText over a box of the
// label's size, in a colour on an opaque black ground, then every pixel's
// alpha inverted (GDI leaves alpha 0 where it draws), so that the text comes
// out opaque on transparent black.
//
// The painter keeps one GDI canvas as large as the largest label so far;
// nothing touches the device. A painter serves one thread: the main thread
// has the icons' drawing's, each thread of the label picture worker its own.
//
// Fonts: under Wine, selecting a font into a context and out again costs
// about as much as measuring a label, so the painter keeps a font of its own,
// made from the description of the one it was given last, selected in its
// canvas between calls. The caller's font is never left selected: the caller
// may replace or delete it at any time. Each call reads the given font's
// description and makes and selects a new copy when it differs (a font
// replaced, even under the same handle), giving the context back the font
// it had before the old copy is deleted; the destructor does the same
// before the copy goes.
#pragma once

#include "fund/math/Rect.h"
#include "platform/DibCanvas.h"
#include "platform/UniqueHandle.h"

#include <windows.h>

#include <memory>
#include <string>

namespace tz2 {
class Image;
}

class LabelPainter {
public:
    LabelPainter() = default;
    ~LabelPainter();
    LabelPainter(const LabelPainter&) = delete;
    LabelPainter& operator=(const LabelPainter&) = delete;

    // The box DrawText computes for the text in `format` (the calculate flag
    // added) over (0, 0, width, height) with the font (null: the device
    // context's own); an empty box when GDI cannot measure.
    tz2::RectInt measure(const std::wstring& text, unsigned format, HFONT font, int width, int height);

    // The label as a width x height picture (top row first); null when GDI
    // cannot give the canvas, or a side is not above 0.
    std::unique_ptr<tz2::Image> paint(const std::wstring& text, unsigned format, COLORREF color, HFONT font, int width,
                                      int height);

private:
    // Selects into the canvas's context the painter's copy of `font`, or the
    // context's own font for null or a font whose description cannot be
    // read. Null when the copy is selected (or the context's own); else the
    // font to select back after this call, where no copy could be made and
    // the caller's font itself was selected for it.
    HGDIOBJ selectFont(HDC dc, HFONT font);
    // Gives the context back its own font and deletes the copy.
    void dropFont(HDC dc);

    tz2::DibCanvas m_Canvas;
    // The copy selected in the canvas's context, and what it was made from.
    tz2::UniqueHandle<tz2::GdiObjectTraits<HFONT>> m_Font;
    LOGFONTW m_FontMadeFrom = {};
    HGDIOBJ m_hContextFont = nullptr; // the context's own, while a copy is selected
};
