// The engine's colour values.
//
// ColorRGBAUChar  8 bits per channel, red first: sprite and shape colours and
//                 the pixels of images (the byte order of image memory).
// ColorRGBAFloat  float channels from 0 to 1: clear, material and effect
//                 colours.
// ColorRGBFloat   float channels without alpha.
// ColorBGRUChar   a 24-bit pixel in the byte order of Windows bitmaps.
// ColorR5G6B5     a 16-bit 5-6-5 colour as DXT1 blocks store their endpoints.
//
// Plain values without class records; the default constructors give zero.
// Equality is exact.
//
// toARGB packs a colour into the 32-bit value Direct3D takes: alpha in bits
// 24 to 31, then red, green and blue. Float channels are multiplied by 255
// and truncated toward zero after clamping to 0..1, so a channel above 1
// packs as 255 and a negative one as 0 (never wrapped into its 8 bits).
#pragma once

#include <cstdint>

namespace tz2 {

class ColorRGBAUChar {
public:
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    ColorRGBAUChar() = default;
    ColorRGBAUChar(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r(r), g(g), b(b), a(a) {}

    void set(const ColorRGBAUChar& other) { *this = other; }
    std::uint32_t toARGB() const;

    bool operator==(const ColorRGBAUChar& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    bool operator!=(const ColorRGBAUChar& other) const { return !(*this == other); }
};

class ColorRGBAFloat {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    ColorRGBAFloat() = default;
    ColorRGBAFloat(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}

    std::uint32_t toARGB() const;

    bool operator==(const ColorRGBAFloat& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    bool operator!=(const ColorRGBAFloat& other) const { return !(*this == other); }
};

class ColorRGBFloat {
public:
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;

    ColorRGBFloat() = default;
    ColorRGBFloat(float r, float g, float b) : r(r), g(g), b(b) {}

    // Alpha packs as 255.
    std::uint32_t toARGB() const;

    bool operator==(const ColorRGBFloat& other) const { return r == other.r && g == other.g && b == other.b; }
    bool operator!=(const ColorRGBFloat& other) const { return !(*this == other); }
};

class ColorBGRUChar {
public:
    std::uint8_t b = 0;
    std::uint8_t g = 0;
    std::uint8_t r = 0;

    ColorBGRUChar() = default;
    ColorBGRUChar(std::uint8_t b, std::uint8_t g, std::uint8_t r) : b(b), g(g), r(r) {}

    // Takes red, green and blue into their places; alpha is dropped.
    ColorBGRUChar& operator=(const ColorRGBAUChar& color);

    // Alpha packs as 255.
    std::uint32_t toARGB() const;

    bool operator==(const ColorBGRUChar& other) const { return r == other.r && g == other.g && b == other.b; }
    bool operator!=(const ColorBGRUChar& other) const { return !(*this == other); }
};

class ColorR5G6B5 {
public:
    // The packed colour in the low 16 bits: red in bits 11 to 15, green in
    // bits 5 to 10, blue in bits 0 to 4.
    std::uint32_t value = 0;

    ColorR5G6B5() = default;
    // From the red, green and blue bytes (alpha ignored); 255 maps to the
    // full 31 or 63, other values to the floor of their proportional value.
    explicit ColorR5G6B5(const ColorRGBAUChar& color);

    // Channels already reduced to 5, 6 and 5 bits.
    void set(int red, int green, int blue);
    // value = high * 256 + low: the little-endian order of a DXT1 endpoint.
    void setBytes(std::uint8_t low, std::uint8_t high);

    std::uint32_t red() const { return value >> 11; }
    std::uint32_t green() const { return (value >> 5) & 63u; }
    std::uint32_t blue() const { return value & 31u; }
    std::uint8_t lowByte() const { return static_cast<std::uint8_t>(value & 0xFFu); }
    std::uint8_t highByte() const { return static_cast<std::uint8_t>(value >> 8); }

    // Compares the packed values as unsigned numbers.
    bool operator>(const ColorR5G6B5& other) const { return value > other.value; }
    bool operator==(const ColorR5G6B5& other) const { return value == other.value; }
    bool operator!=(const ColorR5G6B5& other) const { return value != other.value; }
};

} // namespace tz2
