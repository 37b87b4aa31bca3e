// The renderer's texture: a tz2::Texture holding one Direct3D 9 texture,
// made from a picture file (BMP, JPG, PNG, DDS; DXT1-compressed when asked),
// from the shell's icon for a file's type, from an in-memory picture, or
// empty (also with levels its owner writes, kept on the device alone); with
// GDI text drawing, pixel access, saving and the DXT1 mip-level tools.
//
// Made by the renderer's createTexture operations, which hand it their
// device. The texture keeps a reference to the device, so it stays valid
// even when the texture outlives the renderer. The device texture is owned
// (one reference) and dropped by releaseD3DTexture, by every load and by the
// destructor. Textures in the default pool must be released before a device
// reset and loaded again after it (the texture manager does both through the
// renderer's device callbacks).
//
// Created and loaded on the main thread or on the loader thread (the device
// is multithreaded); one texture is used by one thread at a time.
#pragma once

#include "platform/ComPtr.h"
#include "scene/texture/Texture.h"

#include <d3d9.h>

namespace tz2 {

struct DecodedPicture;

class TextureDx9 : public Texture {
    TZ2_DECLARE_CLASS(TextureDx9)

public:
    TextureDx9(IDirect3DDevice9* device, const Filename& file, bool shellIcon, bool compressed);
    TextureDx9(IDirect3DDevice9* device, std::unique_ptr<Image> picture);
    explicit TextureDx9(IDirect3DDevice9* device);
    // Without a device (a texture created by name with no renderer): every
    // device operation fails.
    TextureDx9();

    bool setImage(const Image& picture) override;
    bool load() override;
    bool paintRegion(const TexturePaint& paint) override;
    bool updateAlphaFromImage(const RectInt& region) override;
    bool updateFromImage() override;
    bool fill(const ColorRGBAUChar& color) override;
    bool loadCompressedLevels(const Filename& file) override;
    bool loadFromMemory(const void* bytes, int byteCount) override;
    void drawText(const std::wstring& text, unsigned format, const ColorBGRUChar& color, GdiFontHandle font) override;
    int measureText(RectInt& rect, const std::wstring& text, unsigned format, GdiFontHandle font) override;
    bool generateMipMaps() override;
    bool save(const Filename& file, const PixelFormat& format) override;
    bool paintPixels(const TexturePaint& paint) override;
    bool paintPixelsRGB(const TexturePaint& paint) override;
    bool paintPixelsChannel(const TexturePaint& paint) override;
    std::unique_ptr<Image> getImage() override;
    bool getColor(ColorRGBAUChar& out, int x, int y) override;
    std::unique_ptr<Image> getCachedImage() override;
    bool writeLevels(const PlacedPicture* pictures, int count) override;
    using Texture::writeLevels;

    // One mip level as a picture, also of a texture whose levels cannot be
    // locked; null without a device texture, for a level it lacks, or for a
    // format other than the 32-bit ones.
    std::unique_ptr<Image> getLevelImage(int level);

    // The picture decoded from the texture's file (the image size the file's
    // own) onto a texture of the device's own (default pool, no usage flags)
    // of the picture's size with the levels its halvings keep both sides
    // for, written from memory (the decoded halvings, the rest halved here);
    // false (not loaded) without a picture or when a device call fails.
    bool loadDecoded(const DecodedPicture& decoded);

    void releaseD3DTexture();
    IDirect3DTexture9* getD3DTexture() const { return m_pTexture.get(); }
    // Takes over the caller's reference to `texture`, reads level 0's size
    // into the texture and image size and sets the loaded flag.
    void setD3DTexture(IDirect3DTexture9* texture);
    IDirect3DDevice9* getDevice() const { return m_pDevice.get(); }

private:
    bool loadFile();
    bool loadShellIcon();
    bool loadPicture(const Image& picture);
    bool createEmpty();
    // Texture size from level 0 of the device texture.
    void takeLevelSize();
    // After a device texture was made: on success the level size and the
    // loaded flag, on failure no texture; answers whether it succeeded.
    bool takeCreated(HRESULT res);
    // Painting of a DXT1 texture, level by level.
    bool paintCompressed(const TexturePaint& paint);

    ComPtr<IDirect3DDevice9> m_pDevice;
    ComPtr<IDirect3DTexture9> m_pTexture;
};

} // namespace tz2
