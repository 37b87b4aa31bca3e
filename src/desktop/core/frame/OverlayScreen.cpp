// The overlays' shared measures: renderer size, alpha and fitted text size.
#include "desktop/core/frame/OverlayScreen.h"

#include "scene/SceneHost.h"
#include "scene/graphic/Text.h"

#include <algorithm>

// Gives the overlays divisors for turning pixels into fractions, colours with a replaced alpha,
// and the measured size of a text.
OverlaySize::OverlaySize(const tz2::SceneHost& host)
    : width(float(std::max(1, host.getRendererWidth()))), height(float(std::max(1, host.getRendererHeight())))
{}

tz2::ColorRGBAUChar withAlpha(const tz2::ColorRGBAUChar& color, float alpha)
{
    // Clamped first, because converting an out-of-range float to an 8-bit integer is undefined.
    const float clamped = std::min(255.0f, std::max(0.0f, alpha));
    return tz2::ColorRGBAUChar(color.r, color.g, color.b, static_cast<std::uint8_t>(clamped));
}

tz2::Vector2Float fitOverlayText(tz2::Text* text)
{
    if (!text) return tz2::Vector2Float(0.0f, 0.0f);
    // Resets the text's rectangle, so callers must place it again.
    text->setScreenPosSize(tz2::RectInt(0, 0, 0, 0));
    text->fitToText();
    const tz2::RectFloat& fitted = text->getUVPosSize();
    return tz2::Vector2Float(fitted.right - fitted.left, fitted.bottom - fitted.top);
}
