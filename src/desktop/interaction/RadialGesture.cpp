// The radial gestures' stroke geometry, colour blend, marker square and animation.
#include "desktop/interaction/RadialGesture.h"

#include "scene/graphic/Sprite.h"

#include <algorithm>
#include <cmath>

GestureStroke GestureStroke::between(const tz2::Vector2Int& from, const tz2::Vector2Int& to)
{
    GestureStroke stroke;
    stroke.dx = float(to.x - from.x);
    stroke.dy = float(to.y - from.y);
    return stroke;
}

float GestureStroke::length() const { return float(std::sqrt(double(dx) * dx + double(dy) * dy)); }

float GestureStroke::angle() const
{
    if (dx == 0.0f && dy == 0.0f) return 0.0f;
    // In doubles, atan2 of equal sides gives the diagonals exactly.
    double degrees = std::atan2(double(dy), double(dx)) * (180.0 / 3.14159265358979323846);
    // atan2 answers from -180 to 180, negative for strokes that point up the screen. A stroke of
    // (0, -5) gives -90 and becomes 270.
    if (degrees < 0.0) degrees += 360.0;
    const float angle = float(degrees);
    // A tiny negative angle plus 360 can round up to exactly 360 as a float, which would break the
    // range of 0 to below 360, so it wraps to 0.
    return angle >= 360.0f ? 0.0f : angle;
}

float gestureFraction(float length, float inner, float outer)
{
    // No outer distance would mean a division by zero, so the fraction becomes a step at the inner
    // radius. Otherwise length 30, inner 10 and outer 40 give 0.5, and 1 is reached at inner +
    // outer, here 50.
    if (outer <= 0.0f) return length > inner ? 1.0f : 0.0f;
    return std::min(1.0f, std::max(0.0f, (length - inner) / outer));
}

tz2::ColorRGBAUChar blendGestureColor(const tz2::ColorRGBAUChar& from, const tz2::ColorRGBAUChar& to, float fraction,
                                      unsigned char alpha)
{
    auto channel = [fraction](std::uint8_t a, std::uint8_t b) {
        // Halfway from 0 to 255 gives 127. The fraction has to lie in 0..1, since a value outside
        // a byte's range has no defined conversion.
        return std::uint8_t(float(a) + (float(b) - float(a)) * fraction);
    };
    return tz2::ColorRGBAUChar(channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), alpha);
}

void placeGestureSquare(tz2::Sprite& sprite, const tz2::Vector2Float& centre, float halfPixels,
                        const tz2::Vector2Int& rendererSize)
{
    const float halfX = halfPixels / float(std::max(1, rendererSize.x));
    const float halfY = halfPixels / float(std::max(1, rendererSize.y));
    sprite.setUVPosSize(tz2::RectFloat(centre.x - halfX, centre.y - halfY, centre.x + halfX, centre.y + halfY));
}

void RadialAnimation::open(const tz2::Vector2Float& centre, const tz2::Vector2Int& centrePixel)
{
    m_Centre = centre;
    m_CentrePixel = centrePixel;
    m_AnimTimer.start();
    m_fReverseOffset = 0.0f;
    m_bClosing = false;
    m_bOpen = true;
}

void RadialAnimation::beginClosing()
{
    const double elapsed = m_AnimTimer.elapsedMilliseconds();
    // Must be read before the restart below. Closing 50 ms into the opening stores 80, so progress
    // begins at 1 - 80 / 130, the 50 / 130 already reached.
    m_fReverseOffset = elapsed < Milliseconds ? float(Milliseconds - elapsed) : 0.0f;
    m_AnimTimer.start();
    m_bClosing = true;
}

void RadialAnimation::end()
{
    m_bOpen = false;
    m_bClosing = false;
}

float RadialAnimation::progress() const
{
    const double elapsed = m_AnimTimer.elapsedMilliseconds();
    if (!m_bClosing) return float(elapsed / Milliseconds);
    // Not clamped, and reaching 0 doesn't close the marker: that takes a call of end().
    return float(1.0 - (elapsed + m_fReverseOffset) / Milliseconds);
}
