#include "fund/math/Color.h"

namespace tz2 {

namespace {

// Channel 0..1 to 0..255, truncated toward zero. Values outside 0..1 (and
// NaN) are clamped first so that an overbright channel stays bright instead
// of wrapping to a dark byte.
std::uint32_t channelToByte(float channel)
{
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    return static_cast<std::uint32_t>(channel * 255.0f);
}

std::uint32_t packARGB(std::uint32_t alpha, std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

} // namespace

std::uint32_t ColorRGBAUChar::toARGB() const { return packARGB(a, r, g, b); }

std::uint32_t ColorRGBAFloat::toARGB() const
{
    return packARGB(channelToByte(a), channelToByte(r), channelToByte(g), channelToByte(b));
}

std::uint32_t ColorRGBFloat::toARGB() const
{
    return packARGB(255, channelToByte(r), channelToByte(g), channelToByte(b));
}

ColorBGRUChar& ColorBGRUChar::operator=(const ColorRGBAUChar& color)
{
    b = color.b;
    g = color.g;
    r = color.r;
    return *this;
}

std::uint32_t ColorBGRUChar::toARGB() const { return packARGB(255, r, g, b); }

ColorR5G6B5::ColorR5G6B5(const ColorRGBAUChar& color)
{
    // k is 1/255 rounded to a float, slightly above 1/255, so that 255 lands
    // on 31 and 63 exactly; the products are formed in double precision.
    const double k = static_cast<double>(1.0f / 255.0f);
    const int red = static_cast<int>(color.r * k * 31.0);
    const int green = static_cast<int>(color.g * k * 63.0);
    const int blue = static_cast<int>(color.b * k * 31.0);
    set(red, green, blue);
}

void ColorR5G6B5::set(int red, int green, int blue)
{
    value = ((static_cast<std::uint32_t>(red) << 6 | static_cast<std::uint32_t>(green)) << 5) |
            static_cast<std::uint32_t>(blue);
}

void ColorR5G6B5::setBytes(std::uint8_t low, std::uint8_t high)
{
    value = static_cast<std::uint32_t>(high) * 256u + low;
}

} // namespace tz2
