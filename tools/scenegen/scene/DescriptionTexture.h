// A texture that is only its description: the picture file a scene names,
// saved in the scene file as every texture is (class name "Texture", the
// file, no picture). It never has a device texture, so the scene tool needs
// no renderer; the program loads the saved record as a texture of its own
// renderer.
#pragma once

#include "fund/image/Image.h"
#include "scene/texture/Texture.h"

namespace scenegen {

class DescriptionTexture : public tz2::Texture {
public:
    explicit DescriptionTexture(const tz2::Filename& file) : Texture(file, false, false) {}

    bool setImage(const tz2::Image&) override { return false; }
    bool load() override { return false; }
    bool paintRegion(const tz2::TexturePaint&) override { return false; }
    bool updateAlphaFromImage(const tz2::RectInt&) override { return false; }
    bool updateFromImage() override { return false; }
    bool fill(const tz2::ColorRGBAUChar&) override { return false; }
    bool loadCompressedLevels(const tz2::Filename&) override { return false; }
    bool loadFromMemory(const void*, int) override { return false; }
    void drawText(const std::wstring&, unsigned, const tz2::ColorBGRUChar&, tz2::GdiFontHandle) override {}
    int measureText(tz2::RectInt&, const std::wstring&, unsigned, tz2::GdiFontHandle) override { return 0; }
    bool generateMipMaps() override { return false; }
    bool save(const tz2::Filename&, const tz2::PixelFormat&) override { return false; }
    bool paintPixels(const tz2::TexturePaint&) override { return false; }
    bool paintPixelsRGB(const tz2::TexturePaint&) override { return false; }
    bool paintPixelsChannel(const tz2::TexturePaint&) override { return false; }
    std::unique_ptr<tz2::Image> getImage() override { return nullptr; }
    bool getColor(tz2::ColorRGBAUChar&, int, int) override { return false; }
    std::unique_ptr<tz2::Image> getCachedImage() override { return nullptr; }
    bool writeLevels(const tz2::PlacedPicture*, int) override { return false; }
};

} // namespace scenegen
