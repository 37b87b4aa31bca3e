// The engine's abstract texture: the description of a picture that the
// renderer turns into a device texture.
//
// A texture has a source (a picture file, the shell icon of a file, an
// in-memory picture, or none for an empty texture), a device size ("texture"
// width and height; before loading, a size above 1 asks a file to be scaled)
// and a source size ("image" width and height), the sampler stage the
// renderer binds it to, and flags. The renderer's own texture class derives
// from it and implements the device operations below; the description
// outlives the device texture, which is dropped before a device reset and
// loaded again after it (see TextureManager).
//
// Creating "Texture" by class name asks the scene host for a new empty
// texture of the renderer's own kind; without a renderer it yields null.
//
// Stored record (its own, not Object's; the link pass adds nothing):
//   class name "Texture" whatever the texture's own class, the texture's
//   4-byte reference, its name, has-file (bool) [+ file], shell-icon flag
//   (bool), has-picture (bool) [+ width, height (int32 each) and
//   width x height pixels of red, green, blue, alpha bytes, top row first].
// Loading reads the same, the picture included, then loads the texture and
// adds it to the scene host's texture manager (when there is one).
//
// Main thread, or one loader thread per texture at a time; no lock.
#pragma once

#include "fund/io/file/Filename.h"
#include "fund/math/Color.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"
#include "fund/object/Object.h"

#include <memory>
#include <string>

namespace tz2 {

class Image;
class Matrix4;
class PictureLevels;
class Texture;
class PixelFormat;
struct TexturePaint;

// A GDI font (HFONT), opaque here so that scene headers carry no Windows types.
using GdiFontHandle = void*;

// A picture and where its top-left corner goes in a texture (not owned).
// With `levels` the picture is their level 0 (`picture` unused) and the
// texture's further levels are theirs instead of halvings made by the write.
struct PlacedPicture {
    const Image* picture = nullptr;
    int x = 0;
    int y = 0;
    const PictureLevels* levels = nullptr;
};

// A placed picture and the texture (of the renderer's kind, made with
// written levels) it goes to.
struct TextureWrite {
    Texture* texture = nullptr;
    PlacedPicture placed;
};

class Texture : public Object {
    TZ2_DECLARE_CLASS(Texture)

public:
    // For a file: a copy of it; sizes 1, no picture.
    Texture(const Filename& file, bool shellIcon, bool compressed);
    // For a picture (owned): image and texture size are the picture's.
    explicit Texture(std::unique_ptr<Image> picture);
    // Empty: no file, no picture, sizes 1.
    Texture();
    ~Texture() override;

    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    void loadObj(Serialization& serializer, Stream& stream) override;

    // ---- Device operations (the renderer's texture implements them) ------
    virtual void reservedA();
    // Makes the device texture from the picture's pixels (the picture is not
    // kept).
    virtual bool setImage(const Image& picture) = 0;
    // Makes the device texture from the source; true when it now exists.
    virtual bool load() = 0;
    virtual bool paintRegion(const TexturePaint& paint) = 0;
    // Copies the first byte of each picture pixel in the region into the
    // texture's alpha.
    virtual bool updateAlphaFromImage(const RectInt& region) = 0;
    virtual bool updateFromImage() = 0;
    virtual bool fill(const ColorRGBAUChar& color) = 0;
    // Raw compressed mip levels from a dump file written by `save`.
    virtual bool loadCompressedLevels(const Filename& file) = 0;
    // Level 0 from a picture file held in memory.
    virtual bool loadFromMemory(const void* bytes, int byteCount) = 0;
    virtual bool reservedB();
    // GDI DrawText onto level 0 over the whole texture; `format` is
    // DrawText's format. Alpha is inverted afterwards, so text drawn on an
    // opaque fill becomes opaque on a transparent background.
    virtual void drawText(const std::wstring& text, unsigned format, const ColorBGRUChar& color,
                          GdiFontHandle font) = 0;
    // GDI DrawText with the caller's format (which includes the calculate
    // flag) into the rectangle (0, 0, texture width, texture height); the
    // rectangle receives the result, the answer carries no meaning.
    virtual int measureText(RectInt& rect, const std::wstring& text, unsigned format, GdiFontHandle font) = 0;
    virtual bool generateMipMaps() = 0;
    virtual void reservedC();
    virtual void reservedD();
    virtual bool save(const Filename& file, const PixelFormat& format) = 0;
    virtual bool paintPixels(const TexturePaint& paint) = 0;
    virtual bool paintPixelsRGB(const TexturePaint& paint) = 0;
    virtual bool paintPixelsChannel(const TexturePaint& paint) = 0;
    // A new picture of level 0; none without a device texture.
    virtual std::unique_ptr<Image> getImage() = 0;
    virtual bool getColor(ColorRGBAUChar& out, int x, int y) = 0;
    // A picture of the texture for the desktop's picture cache, always the
    // caller's: a copy of the texture's picture when it has one, else level 0
    // scaled to the image size; none without a device texture.
    virtual std::unique_ptr<Image> getCachedImage() = 0;
    // For an empty texture made with written levels (`setWrittenLevels`):
    // each picture goes to level 0 at its (x, y), and to every further level
    // the picture halved once more (`halveImage`) at (x, y) halved as often,
    // so that the texture's mip chain is the pictures' own (a picture with
    // its `levels` gives its own, down to the texture's last level or its
    // own last one, each of the size the halving would have; else false).
    // The caller keeps
    // x, y and the pictures' sides multiples of 2 to the power of the last
    // level, so that each level's block is one picture's alone. One call for
    // many pictures costs the device one wait at most. False without a
    // device texture, or when a picture leaves the texture or a level cannot
    // be written (the pictures before it may have been).
    virtual bool writeLevels(const PlacedPicture* pictures, int count) = 0;
    bool writeLevels(const Image& picture, int x, int y)
    {
        const PlacedPicture one{&picture, x, y};
        return writeLevels(&one, 1);
    }

    // ---- Description --------------------------------------------------
    // Replaces the file and loads again.
    void setFilename(const Filename& file);
    // The file, or a shared empty Filename when there is none.
    const Filename& getFilename() const;
    bool hasFile() const { return m_pFile != nullptr; }
    // Set before setFilename: the file's shell icon instead of its picture.
    void setShellIcon(bool shellIcon) { m_bShellIcon = shellIcon; }
    bool isShellIcon() const { return m_bShellIcon; }

    // The picture the texture is made from, or null.
    const Image* getSourceImage() const { return m_pImage.get(); }
    bool hasSourceImage() const { return m_pImage != nullptr; }

    // Image and texture size both; used before loading an empty or a scaled
    // texture.
    void setSize(int width, int height);
    int getImageWidth() const { return m_iImageWidth; }
    int getImageHeight() const { return m_iImageHeight; }
    int getTextureWidth() const { return m_iTextureWidth; }
    int getTextureHeight() const { return m_iTextureHeight; }

    // A negative sampler becomes 0.
    void setSampler(int sampler) { m_iSampler = sampler < 0 ? 0 : sampler; }
    int getSampler() const { return m_iSampler; }

    void setCompressed(bool compressed) { m_bCompressed = compressed; }
    bool isCompressed() const { return m_bCompressed; }
    void setAutoMipMaps(bool autoMipMaps) { m_bAutoMipMaps = autoMipMaps; }
    bool isAutoMipMaps() const { return m_bAutoMipMaps; }
    // Before loading an empty, uncompressed texture: a count above 0 makes it
    // with that many mip levels whose pixels are only ever written by
    // `writeLevels` (the device keeps them where drawing is fastest; what was
    // never written is undefined); 0, the default, makes the usual empty
    // texture.
    void setWrittenLevels(int levels) { m_iWrittenLevels = levels < 0 ? 0 : levels; }
    int getWrittenLevels() const { return m_iWrittenLevels; }
    // Before loading such a texture: every picture written is grey (red,
    // green and blue alike in each pixel), so the device may keep only one
    // of the three beside alpha, in half the memory, where it has a format
    // for that (it samples as the same colour); else the usual format.
    void setGreyWithAlpha(bool grey) { m_bGreyWithAlpha = grey; }
    bool isGreyWithAlpha() const { return m_bGreyWithAlpha; }
    bool isLoaded() const { return m_bLoaded; }
    int getMipLevelCount() const { return m_iMipLevelCount; }
    // For a shell icon: the box of the drawn pixels, horizontal values
    // measured from the texture's right edge.
    const RectInt& getVisibleBounds() const { return m_VisibleBounds; }

    // Has a file equal to `file` (exact path comparison) and the same
    // shell-icon flag.
    bool isFile(const Filename& file, bool shellIcon) const;
    // The texture's picture is that very picture.
    bool isImage(const Image* picture) const { return picture && picture == m_pImage.get(); }

    // Sprite matrices: scale = pixel rectangle size / texture size (z 1),
    // translation = the rectangle's left and top.
    void getScreenMatrix(Matrix4& matrix, const RectInt& pixels) const;
    // The same with the source rectangle's size as the divisor.
    void getSourceScreenMatrix(Matrix4& matrix, const RectInt& pixels, const RectInt& source) const;
    // Multiplies the matrix by a translation by minus the pivot, the scale of
    // getScreenMatrix, a rotation about z by `angle` (radians) and a
    // translation to the rectangle's left and top, in that order.
    void getRotatedScreenMatrix(Matrix4& matrix, const RectInt& pixels, const Vector2Float& pivot, float angle) const;

    // Factory of the "Texture" record (see the top of this file).
    static Object* create();

protected:
    // For the renderer's texture while it loads and releases.
    void setLoaded(bool loaded) { m_bLoaded = loaded; }
    void setTextureSize(int width, int height);
    void setImageSize(int width, int height);
    void setMipLevelCount(int count) { m_iMipLevelCount = count; }
    void setVisibleBounds(const RectInt& bounds) { m_VisibleBounds = bounds; }

private:
    std::unique_ptr<Filename> m_pFile;
    bool m_bShellIcon = false;
    int m_iSampler = 0;
    bool m_bAutoMipMaps = true;
    std::unique_ptr<Image> m_pImage;
    int m_iTextureWidth = 1;
    int m_iTextureHeight = 1;
    int m_iImageWidth = 1;
    int m_iImageHeight = 1;
    bool m_bLoaded = false;
    bool m_bCompressed = false;
    int m_iMipLevelCount = 1;
    int m_iWrittenLevels = 0;
    bool m_bGreyWithAlpha = false;
    RectInt m_VisibleBounds;
};

} // namespace tz2
