/*
 * Encodes rasters as DDS, PNG and ICO files in memory. Each writer appends its headers and pixels
 * to a byte buffer through small helpers that fix the byte order: little-endian for DDS and ICO,
 * big-endian for PNG. The icon writer uses the PNG writer for its large images, and builds all
 * image bodies before the directory that gives their sizes and positions.
 */
#include "PictureFiles.h"

#include <zlib.h>

#include <cstring>

namespace picgen {
namespace {

void put16(Bytes& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void put32(Bytes& out, uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

void put32BigEndian(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void putBgra(Bytes& out, const Rgba& pixel)
{
    out.push_back(pixel.b);
    out.push_back(pixel.g);
    out.push_back(pixel.r);
    out.push_back(pixel.a);
}

// The length counts the data alone, while the checksum covers type and data but not the length;
// `start` marks where it begins. `type` must have four characters.
void putPngChunk(Bytes& out, const char* type, const Bytes& data)
{
    put32BigEndian(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, uInt(out.size() - start));
    put32BigEndian(out, uint32_t(crc));
}

} // namespace

Bytes writeDds(const Raster& picture)
{
    const uint32_t width = uint32_t(picture.width()), height = uint32_t(picture.height());
    Bytes out;
    out.insert(out.end(), {'D', 'D', 'S', ' '});
    // Counts the 31 four-byte fields from this one to the last zero before the pixels; the
    // signature is not included.
    put32(out, 124);                            // header size
    put32(out, 0x1 | 0x2 | 0x4 | 0x8 | 0x1000); // caps, height, width, pitch, pixel format
    put32(out, height);
    put32(out, width);
    put32(out, width * 4); // pitch
    put32(out, 0);         // depth
    put32(out, 0);         // mip-map count
    for (int i = 0; i < 11; ++i) put32(out, 0);
    put32(out, 32);         // pixel format size
    put32(out, 0x1 | 0x40); // alpha pixels, RGB
    put32(out, 0);          // no FourCC
    put32(out, 32);         // bits per pixel
    // Masks for red, green, blue and alpha within a little-endian 32-bit pixel. They describe the
    // byte order blue, green, red, alpha that putBgra writes, so the two must change together.
    put32(out, 0x00ff0000);
    put32(out, 0x0000ff00);
    put32(out, 0x000000ff);
    put32(out, 0xff000000);
    put32(out, 0x1000); // texture
    for (int i = 0; i < 4; ++i) put32(out, 0);
    for (const Rgba& pixel : picture.pixels()) putBgra(out, pixel);
    return out;
}

Bytes writePng(const Raster& picture)
{
    const int width = picture.width(), height = picture.height();
    Bytes rows;
    rows.reserve(size_t(height) * (size_t(width) * 4 + 1));
    for (int y = 0; y < height; ++y) {
        rows.push_back(0); // filter: none
        for (int x = 0; x < width; ++x) {
            const Rgba& p = picture.at(x, y);
            rows.insert(rows.end(), {p.r, p.g, p.b, p.a});
        }
    }
    // Room for the worst case; compress2 replaces packedSize with the length really used, to which
    // the buffer is then cut. If compression fails the result is empty.
    uLongf packedSize = compressBound(uLong(rows.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), uLong(rows.size()), Z_BEST_COMPRESSION) != Z_OK)
        return Bytes();
    packed.resize(packedSize);

    Bytes header;
    put32BigEndian(header, uint32_t(width));
    put32BigEndian(header, uint32_t(height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, adaptive filters, no interlace

    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    putPngChunk(out, "IHDR", header);
    putPngChunk(out, "IDAT", packed);
    putPngChunk(out, "IEND", Bytes());
    return out;
}

Bytes writeIco(const std::vector<Raster>& images)
{
    std::vector<Bytes> bodies;
    for (const Raster& image : images) {
        const int width = image.width(), height = image.height();
        // 256-pixel images are stored as PNG, as Windows keeps them: as a
        // bitmap one would take a quarter of a megabyte.
        if (width >= 256 || height >= 256) {
            bodies.push_back(writePng(image));
            continue;
        }
        Bytes body;
        put32(body, 40); // BITMAPINFOHEADER
        put32(body, uint32_t(width));
        put32(body, uint32_t(height * 2)); // colour rows and mask rows
        put16(body, 1);
        put16(body, 32);
        put32(body, 0); // BI_RGB
        // Mask rows hold one bit per pixel and are padded to whole groups of four bytes: a width
        // of 16 takes 4 bytes, a width of 48 takes 8.
        const uint32_t maskStride = uint32_t((width + 31) / 32 * 4);
        put32(body, uint32_t(width * height * 4) + maskStride * uint32_t(height));
        for (int i = 0; i < 4; ++i) put32(body, 0);
        // Bitmap rows are stored from the bottom up, in the colours as well as in the mask.
        for (int y = height - 1; y >= 0; --y)
            for (int x = 0; x < width; ++x) putBgra(body, image.at(x, y));
        for (int y = height - 1; y >= 0; --y) {
            // A set bit marks a fully transparent pixel, and the leftmost pixel has the highest
            // bit: x = 10 sets 0x20 in byte 1. Partly transparent pixels stay unmarked and rely on
            // their alpha.
            Bytes row(maskStride, 0);
            for (int x = 0; x < width; ++x)
                if (image.at(x, y).a == 0) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
            body.insert(body.end(), row.begin(), row.end());
        }
        bodies.push_back(body);
    }
    Bytes out;
    put16(out, 0);
    put16(out, 1); // icon
    put16(out, uint16_t(images.size()));
    // The first image follows the 6-byte header and one 16-byte entry per image, so with three
    // images it starts at 54. The bodies must be appended in the order of their entries.
    uint32_t offset = 6 + 16 * uint32_t(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // One byte cannot hold 256, so the format uses 0 for it.
        out.push_back(uint8_t(images[i].width() >= 256 ? 0 : images[i].width()));
        out.push_back(uint8_t(images[i].height() >= 256 ? 0 : images[i].height()));
        out.push_back(0); // no palette
        out.push_back(0);
        put16(out, 1);  // planes
        put16(out, 32); // bits per pixel
        put32(out, uint32_t(bodies[i].size()));
        put32(out, offset);
        offset += uint32_t(bodies[i].size());
    }
    for (const Bytes& body : bodies) out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace picgen
