// Reading the pictures the integration tests take: the program's frames
// (BMP files of its screenshots) and the screen as the display shows it.
// Where two frames differ, where an in-scene menu's panel stands in a frame
// and the lines of its white text (the menus' text colour).
#pragma once

#include "desktop/integration/RunningDesktop.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace tz2test {

// The pixels of a whole 24- or 32-bit BMP, top row first, as 0xRRGGBB; no
// pixels (width 0) for any other file.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    explicit Picture(const std::string& file)
    {
        if (!isWholeBmp(file)) return;
        const uint32_t offset = readU32(file, 10);
        const int w = int32_t(readU32(file, 18)), rows = int32_t(readU32(file, 22));
        const int bits = uint8_t(file[28]) | uint8_t(file[29]) << 8;
        const int h = rows < 0 ? -rows : rows;
        const size_t stride = ((size_t(w) * bits / 8) + 3) & ~size_t(3);
        if ((bits != 24 && bits != 32) || w <= 0 || offset + stride * size_t(h) > file.size()) return;
        width = w;
        height = h;
        pixels.resize(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y) {
            const size_t row = rows > 0 ? size_t(h - 1 - y) : size_t(y);
            for (int x = 0; x < w; ++x) {
                const size_t at = offset + row * stride + size_t(x) * bits / 8;
                pixels[size_t(y) * size_t(w) + size_t(x)] =
                    uint32_t(uint8_t(file[at + 2])) << 16 | uint32_t(uint8_t(file[at + 1])) << 8 | uint8_t(file[at]);
            }
        }
    }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Where two pictures differ, within the part of the screen looked at; empty
// (right <= left) when nowhere.
inline RECT differingBox(const Picture& a, const Picture& b, const RECT& within)
{
    RECT box = {within.right, within.bottom, within.left, within.top};
    const int right = std::min<int>({int(within.right), a.width, b.width});
    const int bottom = std::min<int>({int(within.bottom), a.height, b.height});
    for (int y = std::max<int>(0, within.top); y < bottom; ++y)
        for (int x = std::max<int>(0, within.left); x < right; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

inline RECT wholeOf(const Picture& picture) { return RECT{0, 0, picture.width, picture.height}; }

inline std::string describe(const RECT& box)
{
    return std::to_string(box.left) + "," + std::to_string(box.top) + " " + std::to_string(box.right) + "," +
           std::to_string(box.bottom);
}

// The menu panel within the box: the columns and rows where most of the
// box's dark pixels lie (the grey panel; the desktop and the panel's shadow
// are light).
inline RECT panelWithin(const Picture& picture, const RECT& box)
{
    auto dark = [&](int x, int y) {
        const uint32_t pixel = picture.at(x, y);
        return std::max({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF}) < 200;
    };
    std::vector<int> columns(size_t(std::max<LONG>(0, box.right - box.left))),
        rows(size_t(std::max<LONG>(0, box.bottom - box.top)));
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (dark(x, y)) {
                ++columns[size_t(x - box.left)];
                ++rows[size_t(y - box.top)];
            }
    auto span = [](const std::vector<int>& counts, LONG origin, LONG& from, LONG& to) {
        const int most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
        from = to = origin;
        for (size_t i = 0; i < counts.size(); ++i)
            if (counts[i] * 2 > most) {
                if (to == origin) from = origin + LONG(i);
                to = origin + LONG(i) + 1;
            }
    };
    RECT panel;
    span(columns, box.left, panel.left, panel.right);
    span(rows, box.top, panel.top, panel.bottom);
    return panel;
}

// One line of white text in a menu's panel: its middle row and its leftmost
// and rightmost white pixels.
struct TextLine {
    int y, left, right;
};

// The lines of white text in the panel, top to bottom. Rows with white
// pixels a few rows apart belong to one line; a run lower than a letter or
// narrower than one (the panel's rounded edge) is none. What stands in
// `hidden` (the pointer, whose white arrow would join two lines) is not
// looked at.
inline std::vector<TextLine> textLines(const Picture& picture, RECT panel, const RECT& hidden = RECT{})
{
    InflateRect(&panel, -4, -4);
    auto white = [&](int x, int y) {
        if (x >= hidden.left && x < hidden.right && y >= hidden.top && y < hidden.bottom) return false;
        const uint32_t pixel = picture.at(x, y);
        return std::min({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF}) >= 240;
    };
    std::vector<TextLine> lines;
    int first = -1, last = -1, left = 0, right = 0;
    auto close = [&] {
        if (first >= 0 && last - first >= 4 && right - left >= 6) lines.push_back({(first + last) / 2, left, right});
        first = -1;
    };
    for (int y = std::max<LONG>(0, panel.top); y < std::min<LONG>(panel.bottom, picture.height); ++y) {
        int rowLeft = -1, rowRight = -1;
        for (int x = std::max<LONG>(0, panel.left); x < std::min<LONG>(panel.right, picture.width); ++x)
            if (white(x, y)) {
                if (rowLeft < 0) rowLeft = x;
                rowRight = x;
            }
        if (rowLeft < 0) {
            if (first >= 0 && y - last > 3) close();
            continue;
        }
        if (first < 0) {
            first = y;
            left = rowLeft;
            right = rowRight;
        }
        last = y;
        left = std::min(left, rowLeft);
        right = std::max(right, rowRight);
    }
    close();
    return lines;
}

// A menu that opens at the pointer (x, y) has its top-left corner up and left
// of it; what stands further up or left (a parent menu) is not looked at,
// nor the pointer.
// Its lines of text from the frames before and after it opened.
inline std::vector<TextLine> menuLinesAt(const Picture& before, const Picture& open, int x, int y)
{
    RECT box = differingBox(before, open, wholeOf(open));
    if (box.right <= box.left) return {};
    box.left = std::max<LONG>(box.left, x - 20);
    box.top = std::max<LONG>(box.top, y - 12);
    // The pointer's arrow: its tip at (x, y).
    return textLines(open, panelWithin(open, box), RECT{x - 1, y - 1, x + 16, y + 24});
}

// The screen's pixel as the display shows it (whatever window is in front),
// 0xRRGGBB; -1 when it cannot be read.
inline long screenPixel(int x, int y)
{
    HDC screen = GetDC(nullptr);
    if (!screen) return -1;
    const COLORREF colour = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    if (colour == CLR_INVALID) return -1;
    return long(GetRValue(colour)) << 16 | long(GetGValue(colour)) << 8 | long(GetBValue(colour));
}

// The screen as the display shows it, written as a 24-bit BMP file (a
// picture of what a case saw, beside its frames); false when it could not
// be read or written.
inline bool saveScreen(const std::wstring& path)
{
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    if (!screen) return false;
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h; // bottom-up, as the file stores it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = memory ? CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    bool copied = false;
    if (bitmap) {
        HGDIOBJ before = SelectObject(memory, bitmap);
        copied = BitBlt(memory, 0, 0, w, h, screen, 0, 0, SRCCOPY) != FALSE;
        GdiFlush();
        SelectObject(memory, before);
    }
    std::string file;
    if (copied) {
        const uint32_t stride = (uint32_t(w) * 3 + 3) & ~3u, size = stride * uint32_t(h);
        BITMAPFILEHEADER head = {};
        head.bfType = 0x4D42;
        head.bfOffBits = sizeof(head) + sizeof(info.bmiHeader);
        head.bfSize = head.bfOffBits + size;
        file.append(reinterpret_cast<const char*>(&head), sizeof(head));
        file.append(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(info.bmiHeader));
        file.append(static_cast<const char*>(bits), size);
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return copied && tz2::writeFile(path, file.data(), file.size());
}

} // namespace tz2test
