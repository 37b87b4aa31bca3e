// The top bar's geometry for a slide fraction and the bar's centre on the first monitor.
#include "desktop/interaction/TopBarLayout.h"

namespace {

constexpr float kButtonPixels = 35.0f;
constexpr float kPitchPixels = 39.0f; // button and gap
constexpr float kHalfBarPixels = 117.0f;
constexpr float kFirstButtonPixels = 97.5f; // the undo button's left edge, left of the centre

} // namespace

TopBarGeometry layoutTopBar(float fraction, float centreX, int width, int height)
{
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float f = fraction;
    const float slide = (1.0f - f) * 57.0f / h;
    TopBarGeometry g;
    g.bar = tz2::RectFloat(centreX - kHalfBarPixels / w, f * 51.0f / h - 195.0f / w, centreX + kHalfBarPixels / w,
                           f * 51.0f / h);
    g.strip = tz2::RectFloat(g.bar.left + 6.0f / h, f * 50.0f / h, g.bar.right - 6.0f / h, f * 62.0f / h);
    const float button = kButtonPixels / w;
    float x = centreX - kFirstButtonPixels / w;
    for (int slot = 0; slot < TopBarButtonSlots; ++slot) {
        g.circles[slot] = tz2::RectFloat(x, 7.5f / h - slide, x + button, 42.5f / h - slide);
        g.buttons[slot] = tz2::Vector2Float(x, 6.0f / h - slide);
        if (slot + 1 < TopBarButtonSlots) x += kPitchPixels / w;
    }
    const float pin = x + button; // the about button's right edge
    g.pinCircle = tz2::RectFloat(pin, 32.25f / h - slide, pin + button * 0.5f, 49.75f / h - slide);
    g.pinButton = tz2::Vector2Float(pin, 31.8f / h - slide);
    return g;
}

float topBarCentreX(const std::vector<tz2::RectInt>& monitors, const ScreenToRenderer& mapping, int width)
{
    if (monitors.empty() || width <= 0) return 0.5f;
    const tz2::RectInt first = toRendererPixels(monitors.front(), mapping);
    return 0.5f * static_cast<float>(first.left + first.right) / static_cast<float>(width);
}
