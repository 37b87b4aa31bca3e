// The headers of a BMP file, read and checked against the file's size before
// anything touches its pixels. BMP files are outside input (any picture on
// the user's desktop): the engine's own reader (PixelData) and the
// platform's picture loaders get only files that pass, so a cut or hostile
// header can never make them read past the data.
//
// A file passes with:
// - the signature "BM" and an info header of 12 (the OS/2 core header), 40,
//   52, 56, 108 or 124 bytes that lies inside the file;
// - one plane and 1, 4, 8, 16, 24 or 32 bits per pixel;
// - no compression, or bit masks at 16 or 32 bits (in the header, or in the
//   12 bytes after a 40-byte header); run-length, JPEG and PNG data are
//   refused;
// - a width above 0 and a height other than 0 (negative: top row first)
//   whose pixel count stays below Image::kMaxPixels;
// - the colour table (at most 2^bits entries at 8 bits or fewer) and the
//   masks before the pixel data's offset, and from that offset the rows,
//   each padded to a multiple of 4 bytes, all inside the file.
// The file-size and image-size fields are not trusted and not needed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tz2 {

struct BmpLayout {
    int width = 0;
    // The number of rows, always above 0.
    int height = 0;
    // The first stored row is the top row (the file's height is negative).
    bool topDown = false;
    int bitsPerPixel = 0;
    // The pixels' channels are given by masks; 0 masks without them.
    bool bitFields = false;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    // Offset of the first stored row from the start of the file.
    size_t pixelOffset = 0;
    // Bytes from one stored row to the next.
    size_t stride = 0;
};

// Reads the headers of a BMP file held in memory (`size` bytes). False, with
// `out` unspecified, when the bytes are no BMP file that passes the checks
// above.
bool readBmpLayout(BmpLayout& out, const uint8_t* bytes, size_t size);

// Reads the whole file and checks it; false when it cannot be read or does
// not pass.
bool isSoundBmpFile(const std::wstring& path);

} // namespace tz2
