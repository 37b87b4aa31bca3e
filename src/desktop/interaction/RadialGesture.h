// What the radial gesture menus and the yes/no question share: the 130 ms
// opening and closing of a round marker at the pointer, and the geometry of
// a stroke from its centre.
//
// Strokes are measured in renderer pixels (integers from the mouse), so a
// sector is the same on every aspect ratio; angles in degrees from the
// positive x axis towards the positive y axis of the screen (0 right, 90
// down, 180 left, 270 up). The marker is drawn around its normalized centre
// (fractions of the renderer's width and height). Main thread only.
#pragma once

#include "fund/math/Color.h"
#include "fund/math/Vector2.h"
#include "fund/time/Timer.h"

namespace tz2 {
class Sprite;
}

// The pointer's offset from a point, renderer pixels.
struct GestureStroke {
    float dx = 0.0f;
    float dy = 0.0f;

    // From `from` to `to`.
    static GestureStroke between(const tz2::Vector2Int& from, const tz2::Vector2Int& to);
    float length() const;
    // Degrees, 0 to below 360; exact on the axes and the diagonals, where
    // the menus' sectors meet. 0 for no offset.
    float angle() const;
};

// How far a stroke of `length` pixels has gone from the inner towards the
// outer radius: (length - inner) / outer, held to 0..1.
float gestureFraction(float length, float inner, float outer);

// Each channel of `from` moved by `fraction` towards `to`, truncated; the
// alpha given.
tz2::ColorRGBAUChar blendGestureColor(const tz2::ColorRGBAUChar& from, const tz2::ColorRGBAUChar& to, float fraction,
                                      unsigned char alpha);

// The sprite becomes a square of `halfPixels` half-size around the
// normalized `centre` on a renderer of `rendererSize` pixels.
void placeGestureSquare(tz2::Sprite& sprite, const tz2::Vector2Float& centre, float halfPixels,
                        const tz2::Vector2Int& rendererSize);

// The opening and closing animation: open (shown, also while closing) ->
// closing -> closed. A closing begun during the opening shrinks back from
// the size reached.
struct RadialAnimation {
    static constexpr double Milliseconds = 130.0;

    explicit RadialAnimation(tz2::TickSource ticks = &tz2::getPerformanceCounter,
                             double frequency = double(tz2::getPerformanceFrequency()))
        : m_AnimTimer(ticks, frequency)
    {}

    // Opens anew at the pointer: the timer restarts, the closing is off.
    void open(const tz2::Vector2Float& centre, const tz2::Vector2Int& centrePixel);
    // The closing starts from the size the marker has now.
    void beginClosing();
    // Closed, the closing over.
    void end();
    // The size as a fraction of the full size: rising from 0 while opening
    // (above 1 once open), falling from 1 while closing (0 or below at the
    // end of the closing).
    float progress() const;

    bool m_bOpen = false;
    bool m_bClosing = false;
    tz2::Timer m_AnimTimer;                 // restarted by open and beginClosing
    float m_fReverseOffset = 0.0f;          // ms of an opening that had not ended when the closing began
    tz2::Vector2Float m_Centre{0.0f, 0.0f}; // normalized pointer at the opening
    tz2::Vector2Int m_CentrePixel{0, 0};    // the same, renderer pixels: strokes start here
};
