// The pixel layout handed between images, BMP files and textures: bits per
// pixel (24 or 32 here), the row and byte order, and the file type a texture
// is saved as (the BMP code ignores the file type).
#pragma once

#include <cstdint>

namespace tz2 {

class PixelFormat {
public:
    // Rows stored bottom row first, each pixel as blue, green, red bytes (and
    // a fourth byte at 32 bits per pixel). The only layout.
    static constexpr int32_t BGR_YFLIPPED = 0;

    // Output formats of a texture's save.
    enum FileType : int32_t {
        FileTypeBmp = 0,
        FileTypeJpg = 1,
        FileTypeTga = 2,
        FileTypePng = 3,
        FileTypeCompressedLevels = 4, // the engine's dump of the compressed mip levels
        FileTypePpm = 5,
        FileTypeDib = 6,
        FileTypeHdr = 7,
        FileTypePfm = 8,
        FileTypeDds = 9
    };

    PixelFormat() = default;
    PixelFormat(int32_t bitsPerPixel, int32_t layout, int32_t fileType)
        : m_iBitsPerPixel(bitsPerPixel), m_iLayout(layout), m_iFileType(fileType)
    {}

    int32_t getBitsPerPixel() const { return m_iBitsPerPixel; }
    void setBitsPerPixel(int32_t bitsPerPixel) { m_iBitsPerPixel = bitsPerPixel; }
    int32_t getLayout() const { return m_iLayout; }
    void setLayout(int32_t layout) { m_iLayout = layout; }
    int32_t getFileType() const { return m_iFileType; }
    void setFileType(int32_t fileType) { m_iFileType = fileType; }

private:
    int32_t m_iBitsPerPixel = 0;
    int32_t m_iLayout = BGR_YFLIPPED;
    int32_t m_iFileType = FileTypeBmp;
};

} // namespace tz2
