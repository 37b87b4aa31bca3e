// A complete 32-bit BMP file in memory (BITMAPV4 header, bit fields, alpha,
// rows top to bottom), for handing a picture or a blank square to D3DX's
// texture-from-file-in-memory functions: 122 + 4 x width x height bytes.
#pragma once

#include "fund/math/Color.h"

#include <cstdint>
#include <vector>

namespace tz2 {

// `pixels` are width x height red, green, blue, alpha values, top row first;
// null gives a file whose pixel bytes are all 0. Empty for a size of 0 or
// less, or one whose byte count does not fit in 32 bits.
std::vector<std::uint8_t> buildMemoryBmp(int width, int height, const ColorRGBAUChar* pixels);

} // namespace tz2
