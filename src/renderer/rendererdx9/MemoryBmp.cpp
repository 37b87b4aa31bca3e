/*
 * Lays out the headers and pixels of a BMP file in one zero-filled byte vector, writing each
 * header field at its fixed offset, so fields not written stay 0.
 */
#include "renderer/rendererdx9/MemoryBmp.h"

#include <cstring>

namespace tz2 {

namespace {

void put32(std::vector<std::uint8_t>& bytes, size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void put16(std::vector<std::uint8_t>& bytes, size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// The 14-byte file header plus the 108-byte information header.
constexpr size_t kPixelOffset = 122;

} // namespace

std::vector<std::uint8_t> buildMemoryBmp(int width, int height, const ColorRGBAUChar* pixels)
{
    if (width <= 0 || height <= 0) return {};
    // Computed in 64 bits so that a large size is rejected below instead of wrapping around. A 2 x
    // 1 picture has 8 pixel bytes and makes a vector of 130.
    const std::uint64_t pixelBytes = 4ull * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (pixelBytes + kPixelOffset > 0xFFFFFFFFull) return {};
    std::vector<std::uint8_t> bytes(kPixelOffset + static_cast<size_t>(pixelBytes), 0);
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 2, static_cast<std::uint32_t>(pixelBytes));
    put32(bytes, 10, static_cast<std::uint32_t>(kPixelOffset));
    put32(bytes, 14, 108);
    put32(bytes, 18, static_cast<std::uint32_t>(width));
    put32(bytes, 22, static_cast<std::uint32_t>(-height)); // negative: rows top to bottom
    put16(bytes, 26, 1);
    put16(bytes, 28, 32);
    put32(bytes, 30, 3); // bit fields
    put32(bytes, 34, static_cast<std::uint32_t>(pixelBytes));
    // Masks for red, green, blue and alpha. Read as a little-endian number, a pixel stored as
    // blue, green, red, alpha has red in bits 16 to 23, which is why the loop below swaps red and
    // blue.
    put32(bytes, 54, 0x00FF0000u);
    put32(bytes, 58, 0x0000FF00u);
    put32(bytes, 62, 0x000000FFu);
    put32(bytes, 66, 0xFF000000u);
    std::memcpy(&bytes[70], "BGRs", 4);
    if (pixels) {
        std::uint8_t* out = &bytes[kPixelOffset];
        const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
        for (size_t i = 0; i < count; ++i) {
            out[4 * i + 0] = pixels[i].b;
            out[4 * i + 1] = pixels[i].g;
            out[4 * i + 2] = pixels[i].r;
            out[4 * i + 3] = pixels[i].a;
        }
    }
    return bytes;
}

} // namespace tz2
