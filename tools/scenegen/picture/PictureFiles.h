// The file formats the picture tool writes, each from a painted raster:
// DDS with 32-bit A8R8G8B8 pixels (alpha kept), PNG (8-bit RGBA, compressed
// with zlib), baseline JPEG (no alpha: the colours as painted, 4:4:4, the
// standard Huffman tables) and Windows icon files with one 32-bit image per
// size (alpha and a mask; the 256-pixel image as PNG). Each answers the
// whole file as bytes.
#pragma once

#include "Raster.h"

#include <cstdint>
#include <vector>

namespace picgen {

using Bytes = std::vector<uint8_t>;

Bytes writeDds(const Raster& picture);
// Empty when zlib fails.
Bytes writePng(const Raster& picture);
// `quality` 1 to 100 scales the standard quantisation tables.
Bytes writeJpeg(const Raster& picture, int quality);
// The images in the order given; every one at most 256 pixels wide and high.
Bytes writeIco(const std::vector<Raster>& images);

} // namespace picgen
