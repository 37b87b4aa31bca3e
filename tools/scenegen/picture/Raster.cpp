/*
 * Paints antialiased shapes into a grid of straight RGBA pixels. Most shapes give a bounding box
 * and a test for one point; paint runs that test on the samples of each pixel and hands the share
 * of hits to blend, which mixes the colour over what is there. The soft disc and the gradient work
 * out their own share or colour per pixel and so call paintCoverage directly. It clips the box to
 * the picture, and blend relies on that, as it checks no bounds.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace picgen {
namespace {

const int kSamples = 4;
const double kPi = 3.14159265358979323846;

double clampChannel(double value) { return std::min(255.0, std::max(0.0, value)); }

// Projects p onto the line and clamps the position t to the segment, so past an end the distance
// is to that end point, which rounds the ends of strokes. With a = (0, 0), b = (10, 0) and p =
// (13, 4), t goes from 1.3 to 1 and the distance is 5. A segment without length keeps t at 0
// instead of dividing by zero.
double distanceToSegment(Point p, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    t = std::min(1.0, std::max(0.0, t));
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// The angle of (dx, dy) in degrees, 0 to below 360.
double angleOf(double dx, double dy)
{
    double degrees = std::atan2(dy, dx) * 180.0 / kPi;
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

// Both limits are first brought into 0 to below 360; fmod keeps the sign, hence the added turn.
// From -60 to 60 becomes 300 to 60, and with `from` now the larger, 350 and 10 pass while 180 does
// not.
bool angleWithin(double angle, double from, double to)
{
    from = std::fmod(std::fmod(from, 360.0) + 360.0, 360.0);
    to = std::fmod(std::fmod(to, 360.0) + 360.0, 360.0);
    if (from <= to) return angle >= from && angle <= to;
    return angle >= from || angle <= to;
}

} // namespace

Raster::Raster(int width, int height, Rgba fill)
    : m_iWidth(width), m_iHeight(height), m_Pixels(size_t(width) * size_t(height), fill)
{}

// Weighs each colour by its alpha and divides by the resulting alpha, because the pixels are not
// premultiplied. An opaque 200 at share 0.25 over a fully transparent pixel stays 200 with alpha
// 64, so edges there do not darken.
void Raster::blend(int x, int y, Rgba colour, double share)
{
    if (share <= 0.0) return;
    Rgba& target = m_Pixels[size_t(y) * size_t(m_iWidth) + size_t(x)];
    const double sa = colour.a / 255.0 * share;
    const double da = target.a / 255.0;
    const double outA = sa + da * (1.0 - sa);
    // Both sides are fully transparent, and mix would divide by zero.
    if (outA <= 0.0) {
        target = Rgba{0, 0, 0, 0};
        return;
    }
    auto mix = [&](uint8_t s, uint8_t d) {
        return uint8_t(std::lround(clampChannel((s * sa + d * da * (1.0 - sa)) / outA)));
    };
    target.r = mix(colour.r, target.r);
    target.g = mix(colour.g, target.g);
    target.b = mix(colour.b, target.b);
    target.a = uint8_t(std::lround(clampChannel(outA * 255.0)));
}

template <class Coverage>
void Raster::paintCoverage(double x0, double y0, double x1, double y1, Coverage coverage)
{
    const int left = std::max(0, int(std::floor(std::min(x0, x1))));
    const int top = std::max(0, int(std::floor(std::min(y0, y1))));
    const int right = std::min(m_iWidth - 1, int(std::ceil(std::max(x0, x1))));
    const int bottom = std::min(m_iHeight - 1, int(std::ceil(std::max(y0, y1))));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) coverage(x, y);
}

template <class Inside>
void Raster::paint(Rgba colour, double x0, double y0, double x1, double y1, Inside inside)
{
    // Samples sit 0.125, 0.375, 0.625 and 0.875 into the pixel. A rectangle that starts at x = 0.5
    // and covers the rest of the pixel takes two of the four columns: 8 of 16, share 0.5.
    paintCoverage(x0, y0, x1, y1, [&](int x, int y) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy)
            for (int sx = 0; sx < kSamples; ++sx)
                if (inside(Point{x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples})) ++hits;
        blend(x, y, colour, double(hits) / (kSamples * kSamples));
    });
}

void Raster::fillRect(Rgba colour, double x0, double y0, double x1, double y1)
{
    const double l = std::min(x0, x1), r = std::max(x0, x1), t = std::min(y0, y1), b = std::max(y0, y1);
    paint(colour, l, t, r, b, [&](Point p) { return p.x >= l && p.x < r && p.y >= t && p.y < b; });
}

void Raster::fillRoundRect(Rgba colour, double x0, double y0, double x1, double y1, double radius)
{
    const double l = std::min(x0, x1), r = std::max(x0, x1), t = std::min(y0, y1), b = std::max(y0, y1);
    // A radius above half the shorter side would make the clamping limits below cross; a 10 x 4
    // rectangle asked for radius 5 gets 2.
    radius = std::min(radius, std::min(r - l, b - t) / 2.0);
    paint(colour, l, t, r, b, [&](Point p) {
        if (p.x < l || p.x >= r || p.y < t || p.y >= b) return false;
        const double cx = std::min(std::max(p.x, l + radius), r - radius);
        const double cy = std::min(std::max(p.y, t + radius), b - radius);
        const double dx = p.x - cx, dy = p.y - cy;
        return dx * dx + dy * dy <= radius * radius;
    });
}

void Raster::fillDisc(Rgba colour, double cx, double cy, double radius)
{
    paint(colour, cx - radius, cy - radius, cx + radius, cy + radius, [&](Point p) {
        const double dx = p.x - cx, dy = p.y - cy;
        return dx * dx + dy * dy <= radius * radius;
    });
}

void Raster::fillRing(Rgba colour, double cx, double cy, double radius, double width)
{
    const double inner = std::max(0.0, radius - width);
    paint(colour, cx - radius, cy - radius, cx + radius, cy + radius, [&](Point p) {
        const double d2 = (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy);
        return d2 <= radius * radius && d2 >= inner * inner;
    });
}

void Raster::fillSoftDisc(Rgba colour, double cx, double cy, double radius, double feather)
{
    const double solid = std::max(0.0, radius - feather);
    paintCoverage(cx - radius, cy - radius, cx + radius, cy + radius, [&](int x, int y) {
        double share = 0.0;
        for (int sy = 0; sy < kSamples; ++sy)
            for (int sx = 0; sx < kSamples; ++sx) {
                const double px = x + (sx + 0.5) / kSamples - cx, py = y + (sy + 0.5) / kSamples - cy;
                const double d = std::sqrt(px * px + py * py);
                // With radius 10 and feather 4, a sample at distance 8 adds (10 - 8) / (10 - 6) =
                // 0.5. A feather of 0 makes solid equal to radius, so the division is not reached.
                if (d <= solid)
                    share += 1.0;
                else if (d < radius)
                    share += (radius - d) / (radius - solid);
            }
        blend(x, y, colour, share / (kSamples * kSamples));
    });
}

void Raster::fillSector(Rgba colour, double cx, double cy, double inner, double outer, double from, double to)
{
    paint(colour, cx - outer, cy - outer, cx + outer, cy + outer, [&](Point p) {
        const double dx = p.x - cx, dy = p.y - cy;
        const double d2 = dx * dx + dy * dy;
        return d2 <= outer * outer && d2 >= inner * inner && angleWithin(angleOf(dx, dy), from, to);
    });
}

void Raster::fillPolygon(Rgba colour, const std::vector<Point>& corners)
{
    if (corners.size() < 3) return;
    double l = corners[0].x, r = l, t = corners[0].y, b = t;
    for (const Point& c : corners) {
        l = std::min(l, c.x);
        r = std::max(r, c.x);
        t = std::min(t, c.y);
        b = std::max(b, c.y);
    }
    // Counts the edges to the right of the sample, +1 for one running down the picture and -1 for
    // one running up. Each edge leaves out its lower end, so a corner level with the sample is not
    // counted twice.
    paint(colour, l, t, r, b, [&](Point p) {
        int winding = 0;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Point& a = corners[i];
            const Point& c = corners[(i + 1) % corners.size()];
            const double cross = (c.x - a.x) * (p.y - a.y) - (p.x - a.x) * (c.y - a.y);
            if (a.y <= p.y) {
                if (c.y > p.y && cross > 0) ++winding;
            } else if (c.y <= p.y && cross < 0) {
                --winding;
            }
        }
        return winding != 0;
    });
}

void Raster::strokeLine(Rgba colour, double width, const std::vector<Point>& points)
{
    if (points.empty()) return;
    const double half = width / 2.0;
    double l = points[0].x, r = l, t = points[0].y, b = t;
    for (const Point& c : points) {
        l = std::min(l, c.x);
        r = std::max(r, c.x);
        t = std::min(t, c.y);
        b = std::max(b, c.y);
    }
    // One test covers all segments, so a sample near two of them counts once and a translucent
    // line is no denser at its joins.
    paint(colour, l - half, t - half, r + half, b + half, [&](Point p) {
        if (points.size() == 1) return distanceToSegment(p, points[0], points[0]) <= half;
        for (size_t i = 0; i + 1 < points.size(); ++i)
            if (distanceToSegment(p, points[i], points[i + 1]) <= half) return true;
        return false;
    });
}

void Raster::fillVerticalGradient(Rgba top, Rgba bottom, double x0, double y0, double x1, double y1)
{
    const double l = std::min(x0, x1), r = std::max(x0, x1), t = std::min(y0, y1), b = std::max(y0, y1);
    paintCoverage(l, t, r, b, [&](int x, int y) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy)
            for (int sx = 0; sx < kSamples; ++sx) {
                const double px = x + (sx + 0.5) / kSamples, py = y + (sy + 0.5) / kSamples;
                if (px >= l && px < r && py >= t && py < b) ++hits;
            }
        if (hits == 0) return;
        // Taken at the pixel's centre, which can lie outside the rectangle at a partly covered
        // edge, hence the clamp. From t = 0 to b = 4, row 1 gets 1.5 / 4 = 0.375, and a channel
        // running from 0 to 200 becomes 75.
        const double f = b > t ? std::min(1.0, std::max(0.0, (y + 0.5 - t) / (b - t))) : 0.0;
        auto lerp = [f](uint8_t a, uint8_t c) { return uint8_t(std::lround(a + (c - a) * f)); };
        const Rgba colour{lerp(top.r, bottom.r), lerp(top.g, bottom.g), lerp(top.b, bottom.b), lerp(top.a, bottom.a)};
        blend(x, y, colour, double(hits) / (kSamples * kSamples));
    });
}

} // namespace picgen
