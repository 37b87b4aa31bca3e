// A picture being painted: straight (not premultiplied) RGBA pixels, rows top
// to bottom, and the shapes the picture descriptions paint with.
//
// Every shape is painted over what is there ("over" blending) with its edge
// antialiased: each pixel is covered by 4 x 4 samples and takes the shape's
// colour in the share of samples inside. Coordinates are pixels of the
// picture with (0, 0) the top-left corner of the top-left pixel; angles are
// degrees from the positive x axis towards the positive y axis (0 right, 90
// down), as the desktop measures pointer strokes.
#pragma once

#include <cstdint>
#include <vector>

namespace picgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Point {
    double x = 0.0, y = 0.0;
};

class Raster {
public:
    Raster(int width, int height, Rgba fill);

    int width() const { return m_iWidth; }
    int height() const { return m_iHeight; }
    const Rgba& at(int x, int y) const { return m_Pixels[size_t(y) * size_t(m_iWidth) + size_t(x)]; }
    const std::vector<Rgba>& pixels() const { return m_Pixels; }

    void fillRect(Rgba colour, double x0, double y0, double x1, double y1);
    void fillRoundRect(Rgba colour, double x0, double y0, double x1, double y1, double radius);
    void fillDisc(Rgba colour, double cx, double cy, double radius);
    void fillRing(Rgba colour, double cx, double cy, double radius, double width);
    // A disc whose opacity falls linearly from full at radius - feather to 0 at
    // radius (clouds and soft shadows).
    void fillSoftDisc(Rgba colour, double cx, double cy, double radius, double feather);
    // The part of the ring between the two radii from one angle to the other,
    // going through increasing angles (from 300 to 60 passes 0).
    void fillSector(Rgba colour, double cx, double cy, double inner, double outer, double from, double to);
    // Non-zero winding; the outline closes itself.
    void fillPolygon(Rgba colour, const std::vector<Point>& corners);
    // A polyline of the given width with round joins and ends.
    void strokeLine(Rgba colour, double width, const std::vector<Point>& points);
    // A rectangle whose colour runs from `top` at y0 to `bottom` at y1.
    void fillVerticalGradient(Rgba top, Rgba bottom, double x0, double y0, double x1, double y1);

private:
    template <class Inside>
    void paint(Rgba colour, double x0, double y0, double x1, double y1, Inside inside);
    template <class Coverage>
    void paintCoverage(double x0, double y0, double x1, double y1, Coverage coverage);
    void blend(int x, int y, Rgba colour, double share);

    int m_iWidth;
    int m_iHeight;
    std::vector<Rgba> m_Pixels;
};

} // namespace picgen
