// Picture files decoded into memory without a Direct3D device: BMP, JPG and
// PNG through the system's imaging codecs, so that a worker thread can turn a
// file into pixels while the main thread draws (only the device texture is
// made on the main thread then).
//
// The caller's thread has COM started. Other formats (DDS, or a file whose
// contents are none of the three whatever its name), a BMP whose headers do
// not agree with its size, and a file that cannot be read give nothing.
#pragma once

#include "fund/image/Image.h"
#include "fund/math/Vector2.h"

#include <memory>
#include <string>
#include <vector>

namespace tz2 {

struct DecodedPicture {
    std::unique_ptr<Image> picture; // red, green, blue, alpha (255 where the file has none)
    Vector2Int fileSize;            // the file's own picture size
    // The picture halved (`halveImage`) again and again while both sides
    // are above 1: the mip chain below it, made where the picture is.
    std::vector<std::unique_ptr<Image>> halvings;
};

// The whole picture with `size` 0; else the picture scaled to size x size
// (whatever its sides, each pixel the average of the block of file pixels it
// covers, alpha included); with its halvings. Null when the file cannot be
// decoded.
std::unique_ptr<DecodedPicture> decodePictureFile(const std::wstring& path, int size);

} // namespace tz2
