/*
 * Makes, fills, reads and saves one Direct3D 9 texture from whatever source the base Texture
 * holds. `load` first drops the old texture, then chooses the file, the shell icon, the source
 * picture or an empty texture; the file and picture paths end in `takeCreated`, which sets the
 * size and the loaded flag together. The pixel, text and saving methods work on that texture
 * afterwards. The pool differs by path: managed textures outlive a device reset, default-pool ones
 * have to be released and loaded again. `generateMipMaps` uses a second TextureDx9 as a DXT1
 * compressor and copies its blocks.
 */
#include "renderer/rendererdx9/TextureDx9.h"

#include "fund/debug/Assert.h"
#include "fund/image/Image.h"
#include "fund/image/PictureFile.h"
#include "fund/image/PixelFormat.h"
#include "fund/io/file/File.h"
#include "fund/io/file/pixeldata/BmpLayout.h"
#include "fund/object/ClassBuilder.h"
#include "renderer/rendererdx9/AbsoluteFile.h"
#include "renderer/rendererdx9/MemoryBmp.h"
#include "renderer/rendererdx9/ShellIconPainter.h"
#include "renderer/rendererdx9/TextureLevelLock.h"
#include "renderer/rendererdx9/TextureLevels.h"
#include "renderer/rendererdx9/TexturePixels.h"

#include <d3dx9tex.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace tz2 {

TZ2_DEFINE_CLASS(TextureDx9, "TextureDx9", Texture)

void TextureDx9::describeClass(ClassBuilder<TextureDx9>&) {}

namespace {

constexpr int kShellIconSize = 256;

// The device's reference is the texture's own.
ComPtr<IDirect3DDevice9> holdDevice(IDirect3DDevice9* device)
{
    // `adopt` takes over a reference without adding one, so AddRef comes first; without it the
    // destructor would give back a reference that belongs to the caller.
    ComPtr<IDirect3DDevice9> held;
    if (device) {
        device->AddRef();
        held.adopt(device);
    }
    return held;
}

std::wstring withBackslashes(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

Filename tempFile(const std::wstring& path)
{
    Filename file(path.c_str());
    file.setRelative(false);
    return file;
}

// A file of the user's temp folder for one scratch picture of the mip
// generation, unique for this process and run.
std::wstring scratchMipFileName(unsigned run, int level)
{
    // GetTempPathW answers 0 on failure and the needed length when the buffer is too short; both
    // cases fall back to the current folder.
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    std::wstring path = length > 0 && length <= MAX_PATH ? std::wstring(folder, length) : std::wstring(L".\\");
    addTrailingBackslash(path);
    path += L"orvide-mipmap-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(run) + L"-" +
            std::to_wstring(level) + L".bmp";
    return path;
}

unsigned nextMipRun()
{
    // Atomic because textures are used on both the main and the loader thread; two runs at the
    // same time must not share scratch file names.
    static std::atomic<unsigned> runs{0};
    return runs++;
}

} // namespace

TextureDx9::TextureDx9(IDirect3DDevice9* device, const Filename& file, bool shellIcon, bool compressed)
    : Texture(file, shellIcon, compressed), m_pDevice(holdDevice(device))
{}

TextureDx9::TextureDx9(IDirect3DDevice9* device, std::unique_ptr<Image> picture)
    : Texture(std::move(picture)), m_pDevice(holdDevice(device))
{}

TextureDx9::TextureDx9(IDirect3DDevice9* device) : m_pDevice(holdDevice(device)) {}

TextureDx9::TextureDx9() = default;

void TextureDx9::releaseD3DTexture()
{
    m_pTexture.reset();
    setLoaded(false);
}

void TextureDx9::setD3DTexture(IDirect3DTexture9* texture)
{
    // With a null `texture` the size from before is kept, since there is no level to read, and the
    // loaded flag becomes false.
    m_pTexture.adopt(texture);
    takeLevelSize();
    setImageSize(getTextureWidth(), getTextureHeight());
    setLoaded(static_cast<bool>(m_pTexture));
}

bool TextureDx9::takeCreated(HRESULT res)
{
    // The single place where a creation result becomes the texture's state. A failure after the
    // texture was made, such as levels that could not be written, also arrives here as a failed
    // result, so a half-filled texture is dropped.
    if (FAILED(res)) {
        m_pTexture.reset();
        return false;
    }
    // The size is read back because D3DX may not keep the requested one: D3DX_DEFAULT rounds a 300
    // pixel wide file up to 512.
    takeLevelSize();
    setLoaded(true);
    return true;
}

void TextureDx9::takeLevelSize()
{
    D3DSURFACE_DESC desc;
    if (m_pTexture && SUCCEEDED(m_pTexture->GetLevelDesc(0, &desc)))
        setTextureSize(static_cast<int>(desc.Width), static_cast<int>(desc.Height));
}

// ---- Loading ----------------------------------------------------------------

bool TextureDx9::load()
{
    // Dropped before anything can fail, so a failed load never leaves the former picture in place.
    releaseD3DTexture();
    if (!m_pDevice) return false;
    // A file wins over a source picture, and the shell icon flag only matters when there is a
    // file.
    if (hasFile() && !isShellIcon()) return loadFile();
    if (hasFile()) return loadShellIcon();
    if (hasSourceImage()) return loadPicture(*getSourceImage());
    return createEmpty();
}

bool TextureDx9::loadFile()
{
    const Filename file = absoluteFile(getFilename());
    const std::wstring& path = file.getFullPath();
    D3DXIMAGE_INFO info;
    if (FAILED(D3DXGetImageInfoFromFileW(path.c_str(), &info))) return false;
    // A BMP (whatever its name) reaches the picture reader only with headers
    // that agree with its size.
    if (info.ImageFileFormat == D3DXIFF_BMP && !isSoundBmpFile(path)) return false;
    // The image size stays the file's own, while the texture size set by `takeCreated` may be
    // rounded or scaled; `getCachedImage` relies on the difference to restore the proportions.
    setImageSize(static_cast<int>(info.Width), static_cast<int>(info.Height));
    HRESULT res;
    if (isCompressed()) {
        // D3DX compresses the picture and builds the whole mip chain. The dynamic usage is needed
        // because a default-pool texture without it cannot be locked, and `generateMipMaps` locks
        // the texture it loads through this branch.
        res = D3DXCreateTextureFromFileExW(m_pDevice.get(), path.c_str(), D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                           D3DUSAGE_DYNAMIC, D3DFMT_DXT1, D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT,
                                           0, nullptr, nullptr, m_pTexture.outParam());
        if (SUCCEEDED(res)) setMipLevelCount(static_cast<int>(m_pTexture->GetLevelCount()));
    } else {
        // A requested size (above 1) scales the picture; else it keeps its own.
        const UINT width = getTextureWidth() > 1 ? static_cast<UINT>(getTextureWidth()) : D3DX_DEFAULT_NONPOW2;
        const UINT height = getTextureWidth() > 1 ? static_cast<UINT>(getTextureHeight()) : D3DX_DEFAULT_NONPOW2;
        // The managed pool keeps a copy in system memory, so this texture can be locked and
        // survives a device reset, unlike the compressed one above.
        res = D3DXCreateTextureFromFileExW(m_pDevice.get(), path.c_str(), width, height, D3DX_DEFAULT, 0,
                                           D3DFMT_FROM_FILE, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                           nullptr, m_pTexture.outParam());
        // Only a DXT1 file gives a texture the DXT1 operations can work on.
        if (SUCCEEDED(res) && file.getExtension() == L"dds" && info.Format == D3DFMT_DXT1) {
            // From here on the texture counts as compressed, so its next `load` takes the branch
            // above and makes a dynamic default-pool texture.
            setCompressed(true);
            setMipLevelCount(static_cast<int>(m_pTexture->GetLevelCount()));
        }
    }
    return takeCreated(res);
}

bool TextureDx9::loadShellIcon()
{
    // Set by hand, since this path does not go through `takeCreated`.
    setTextureSize(kShellIconSize, kShellIconSize);
    // Painted in memory (transparent black where the icon leaves it), with
    // its whole mip chain, onto a texture the device alone keeps.
    Image picture(kShellIconSize, kShellIconSize);
    RectInt bounds;
    // A failed painting does not stop the texture from being made: the picture is then unchanged,
    // and the texture exists although the method answers false.
    const bool painted = paintShellIcon(picture, withBackslashes(getFilename().getFullPath()), bounds);
    // A level count of 0 asks for the full chain, nine levels from 256 down to 1.
    HRESULT res = m_pDevice->CreateTexture(kShellIconSize, kShellIconSize, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                           m_pTexture.outParam(), nullptr);
    // The `tz2::` is needed: inside the class the plain name finds the member `writeLevels`, which
    // hides the free function.
    if (SUCCEEDED(res) && !tz2::writeLevels(m_pDevice.get(), m_pTexture.get(), picture, 0, 0)) res = E_FAIL;
    TZ2_ASSERT(SUCCEEDED(res), "SUCCEEDED(res)");
    if (FAILED(res)) {
        m_pTexture.reset();
        return false;
    }
    if (painted) setVisibleBounds(bounds);
    return painted;
}

bool TextureDx9::loadDecoded(const DecodedPicture& decoded)
{
    releaseD3DTexture();
    if (!m_pDevice || !decoded.picture) return false;
    const Image& picture = *decoded.picture;
    if (picture.getWidth() <= 0 || picture.getHeight() <= 0) return false;
    // The file's size, not the decoded picture's: the picture may have been decoded smaller, and
    // the texture takes the picture's size.
    setImageSize(decoded.fileSize.x, decoded.fileSize.y);
    const UINT width = static_cast<UINT>(picture.getWidth()), height = static_cast<UINT>(picture.getHeight());
    HRESULT res = m_pDevice->CreateTexture(width, height, levelsOfSize(width, height), 0, D3DFMT_A8R8G8B8,
                                           D3DPOOL_DEFAULT, m_pTexture.outParam(), nullptr);
    const PlacedPicture placed{&picture, 0, 0};
    // The picture lies at the top-left corner and brings its decoded halvings with it. A failed
    // write turns into E_FAIL so that `takeCreated` releases the texture just made.
    if (SUCCEEDED(res) && !tz2::writeLevels(m_pDevice.get(), m_pTexture.get(), &placed, 1, &decoded.halvings))
        res = E_FAIL;
    return takeCreated(res);
}

bool TextureDx9::loadPicture(const Image& picture)
{
    HRESULT res;
    if (isCompressed()) {
        // Only the size is taken from the picture here; no pixels are written into the DXT1
        // levels. The count is kept at 1 or more because Direct3D reads 0 as a full chain.
        res = m_pDevice->CreateTexture(static_cast<UINT>(picture.getWidth()), static_cast<UINT>(picture.getHeight()),
                                       static_cast<UINT>(std::max(getMipLevelCount(), 1)), 0, D3DFMT_DXT1,
                                       D3DPOOL_MANAGED, m_pTexture.outParam(), nullptr);
    } else {
        // The pixels are wrapped as a BMP in memory so that D3DX does the upload and builds the
        // mip levels. An empty buffer means no BMP could be built and becomes E_INVALIDARG without
        // a call to D3DX.
        const std::vector<std::uint8_t> bmp =
            buildMemoryBmp(picture.getWidth(), picture.getHeight(), picture.getPixels());
        res = bmp.empty() ? E_INVALIDARG
                          : D3DXCreateTextureFromFileInMemoryEx(
                                m_pDevice.get(), bmp.data(), static_cast<UINT>(bmp.size()), D3DX_DEFAULT_NONPOW2,
                                D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr, m_pTexture.outParam());
    }
    TZ2_ASSERT(SUCCEEDED(res), "SUCCEEDED(res)");
    return takeCreated(res);
}

bool TextureDx9::createEmpty()
{
    // Direct3D refuses a side of 0, so an unset size becomes 1 x 1.
    const UINT width = static_cast<UINT>(std::max(getTextureWidth(), 1));
    const UINT height = static_cast<UINT>(std::max(getTextureHeight(), 1));
    HRESULT res;
    if (isCompressed()) {
        res = m_pDevice->CreateTexture(width, height, static_cast<UINT>(std::max(getMipLevelCount(), 1)),
                                       D3DUSAGE_DYNAMIC, D3DFMT_DXT1, D3DPOOL_DEFAULT, m_pTexture.outParam(), nullptr);
    } else if (getWrittenLevels() > 0) {
        // No usage flags: the device keeps the levels in one copy of its own.
        // Grey pictures in two bytes a pixel where the device can (the
        // luminance is sampled into red, green and blue alike).
        const UINT levels = static_cast<UINT>(getWrittenLevels());
        // Starting as failed lets the 32-bit creation below serve both cases: a picture that is
        // not grey, and a device that refuses A8L8.
        res = E_FAIL;
        if (isGreyWithAlpha())
            res = m_pDevice->CreateTexture(width, height, levels, 0, D3DFMT_A8L8, D3DPOOL_DEFAULT,
                                           m_pTexture.outParam(), nullptr);
        if (FAILED(res))
            res = m_pDevice->CreateTexture(width, height, levels, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                           m_pTexture.outParam(), nullptr);
    } else {
        // A level count of 0 suits both cases: it gives the full chain, and automatic mip maps
        // allow no count other than 0 or 1.
        const DWORD usage = D3DUSAGE_DYNAMIC | (isAutoMipMaps() ? D3DUSAGE_AUTOGENMIPMAP : 0);
        res = m_pDevice->CreateTexture(width, height, 0, usage, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, m_pTexture.outParam(),
                                       nullptr);
    }
    if (FAILED(res)) {
        m_pTexture.reset();
        return false;
    }
    // The loaded flag stays false, as `releaseD3DTexture` left it: the texture exists, but nothing
    // has been put into it yet.
    return true;
}

bool TextureDx9::setImage(const Image& picture)
{
    // The picture is only read, not kept as the source image, so a later `load` does not bring it
    // back. The managed pool used in both branches below preserves the content over a device
    // reset.
    releaseD3DTexture();
    if (!m_pDevice) return false;
    HRESULT res;
    if (isCompressed()) {
        // As in `loadPicture`, a compressed texture only takes the picture's size, but here with
        // the full mip chain whatever the mip level count says.
        res = m_pDevice->CreateTexture(static_cast<UINT>(picture.getWidth()), static_cast<UINT>(picture.getHeight()), 0,
                                       0, D3DFMT_DXT1, D3DPOOL_MANAGED, m_pTexture.outParam(), nullptr);
    } else {
        const std::vector<std::uint8_t> bmp =
            buildMemoryBmp(picture.getWidth(), picture.getHeight(), picture.getPixels());
        res = bmp.empty()
                  ? E_INVALIDARG
                  : D3DXCreateTextureFromFileInMemoryEx(m_pDevice.get(), bmp.data(), static_cast<UINT>(bmp.size()),
                                                        D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT, 0,
                                                        D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE,
                                                        D3DX_DEFAULT, 0, nullptr, nullptr, m_pTexture.outParam());
    }
    TZ2_ASSERT(SUCCEEDED(res), "SUCCEEDED(res)");
    return takeCreated(res);
}

// ---- Pixels -------------------------------------------------------------------

bool TextureDx9::updateAlphaFromImage(const RectInt& region)
{
    const Image* picture = getSourceImage();
    if (!m_pTexture || !picture) return false;
    // The region includes its right and bottom edges, hence the - 1 below and the <= in the loops:
    // left 0 and right 3 cover four columns. A region outside the picture writes nothing and still
    // answers true.
    const int left = std::max(region.left, 0), top = std::max(region.top, 0);
    const int right = std::min(region.right, picture->getWidth() - 1);
    const int bottom = std::min(region.bottom, picture->getHeight() - 1);
    TextureLevelLock lock(m_pTexture.get(), 0);
    if (!lock.isLocked()) return false;
    const int width = static_cast<int>(lock.getWidth()), height = static_cast<int>(lock.getHeight());
    // A8R8G8B8 lies in memory as blue, green, red, alpha, so byte 3 of each pixel is its alpha: x
    // = 2 writes byte 11 of the row. The value comes from the picture's red channel; the colour
    // bytes keep their content.
    for (int y = top; y <= bottom && y < height; ++y)
        for (int x = left; x <= right && x < width; ++x)
            lock.row(y)[4 * x + 3] = picture->getPixels()[x + y * picture->getWidth()].r;
    return true;
}

bool TextureDx9::updateFromImage()
{
    // No device texture means nothing to update, which counts as success; a missing source picture
    // paints the texture opaque white and answers false.
    if (!m_pTexture) return true;
    if (const Image* picture = getSourceImage()) return writeLevel0(m_pTexture.get(), *picture);
    fillLevel0(m_pTexture.get(), ColorRGBAUChar(255, 255, 255, 255));
    return false;
}

bool TextureDx9::fill(const ColorRGBAUChar& color) { return fillLevel0(m_pTexture.get(), color); }

bool TextureDx9::loadCompressedLevels(const Filename& file)
{
    if (!isCompressed() || !m_pTexture) return false;
    return loadDxt1Dump(m_pTexture.get(), file.getFullPath());
}

bool TextureDx9::loadFromMemory(const void* bytes, int byteCount)
{
    if (!isCompressed() || !m_pTexture || !bytes || byteCount <= 0) return false;
    ComPtr<IDirect3DSurface9> level0;
    if (FAILED(m_pTexture->GetSurfaceLevel(0, level0.outParam()))) return false;
    // D3DX converts the picture to the surface's DXT1 format. Only level 0 is written, without
    // scaling; the smaller levels keep their content.
    return SUCCEEDED(D3DXLoadSurfaceFromFileInMemory(
        level0.get(), nullptr, nullptr, bytes, static_cast<UINT>(byteCount), nullptr, D3DX_FILTER_NONE, 0, nullptr));
}

void TextureDx9::drawText(const std::wstring& text, unsigned format, const ColorBGRUChar& color, GdiFontHandle font)
{
    if (!m_pTexture) return;
    RECT rect;
    // GDI does not keep alpha and leaves 0 in the pixels it draws, so the inversion makes the text
    // opaque. It covers the whole of level 0: ground pixels with alpha 255 become 0.
    if (drawGdiText(m_pTexture.get(), text, format, color.r, color.g, color.b, font, rect))
        invertAlphaLevel0(m_pTexture.get());
}

int TextureDx9::measureText(RectInt& rect, const std::wstring& text, unsigned format, GdiFontHandle font)
{
    RECT measured;
    // The format is passed on as it stands, and the alpha is not inverted as in `drawText`. On
    // failure `rect` keeps its value and the height is 0.
    if (!drawGdiText(m_pTexture.get(), text, format, 0, 0, 0, font, measured)) return 0;
    rect = RectInt(measured.left, measured.top, measured.right, measured.bottom);
    return measured.bottom - measured.top;
}

bool TextureDx9::writeLevels(const PlacedPicture* pictures, int count)
{
    if (!m_pTexture || isCompressed()) return false;
    return tz2::writeLevels(m_pDevice.get(), m_pTexture.get(), pictures, count);
}

std::unique_ptr<Image> TextureDx9::getLevelImage(int level)
{
    if (!m_pTexture || level < 0 || level >= static_cast<int>(m_pTexture->GetLevelCount())) return nullptr;
    return readLevel(m_pDevice.get(), m_pTexture.get(), static_cast<UINT>(level));
}

std::unique_ptr<Image> TextureDx9::getImage()
{
    if (!m_pTexture) return nullptr;
    if (auto image = readLevel(m_pDevice.get(), m_pTexture.get(), 0)) return image;
    // Compressed or other formats: convert level 0 through a 32-bit copy.
    D3DSURFACE_DESC desc;
    if (FAILED(m_pTexture->GetLevelDesc(0, &desc))) return nullptr;
    ComPtr<IDirect3DTexture9> copy;
    // A system memory texture can always be locked, whatever pool the original is in, so the
    // converted pixels can be read from it.
    if (FAILED(m_pDevice->CreateTexture(desc.Width, desc.Height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM,
                                        copy.outParam(), nullptr)))
        return nullptr;
    ComPtr<IDirect3DSurface9> from, to;
    if (FAILED(m_pTexture->GetSurfaceLevel(0, from.outParam())) || FAILED(copy->GetSurfaceLevel(0, to.outParam())) ||
        FAILED(
            D3DXLoadSurfaceFromSurface(to.get(), nullptr, nullptr, from.get(), nullptr, nullptr, D3DX_FILTER_NONE, 0)))
        return nullptr;
    return readLevel0(copy.get());
}

bool TextureDx9::getColor(ColorRGBAUChar& out, int x, int y)
{
    // The limits are the texture's size, not the image's, which can differ after rounding or
    // scaling.
    if (!m_pTexture || x < 0 || y < 0 || x >= getTextureWidth() || y >= getTextureHeight()) return false;
    return readLevel0Color(m_pTexture.get(), x, y, out);
}

std::unique_ptr<Image> TextureDx9::getCachedImage()
{
    if (!m_pTexture) return nullptr;
    // The source picture is preferred because it needs no reading back from the device. The caller
    // gets a copy of its own, so changing it does not touch the source.
    if (const Image* picture = getSourceImage()) {
        auto copy = std::make_unique<Image>(picture->getWidth(), picture->getHeight());
        std::copy(picture->getPixels(), picture->getPixels() + picture->getWidth() * picture->getHeight(),
                  copy->getPixels());
        return copy;
    }
    std::unique_ptr<Image> full = getImage();
    if (!full) return nullptr;
    // Fits the image size into level 0 and keeps its proportions, undoing any stretching of the
    // texture. An 800 x 600 image on a 512 x 512 texture gives height 600 * 512 / 800 = 384 and
    // width 512; a smaller image keeps its size.
    int width = getImageWidth(), height = getImageHeight();
    if (width > full->getWidth()) {
        // The height is worked out before the width is overwritten, since it needs the old width.
        // The lower limit of 1 keeps very flat pictures from vanishing in the integer division.
        height = std::max(1, height * full->getWidth() / std::max(width, 1));
        width = full->getWidth();
    }
    if (height > full->getHeight()) {
        width = std::max(1, width * full->getHeight() / std::max(height, 1));
        height = full->getHeight();
    }
    return resampleImage(*full, width, height);
}

// ---- Saving and mip levels ------------------------------------------------------

bool TextureDx9::save(const Filename& file, const PixelFormat& format)
{
    if (!m_pTexture) return false;
    const Filename absolute = absoluteFile(file);
    static const struct {
        int fileType;
        D3DXIMAGE_FILEFORMAT d3dx;
    } formats[] = {{PixelFormat::FileTypeBmp, D3DXIFF_BMP}, {PixelFormat::FileTypeJpg, D3DXIFF_JPG},
                   {PixelFormat::FileTypeTga, D3DXIFF_TGA}, {PixelFormat::FileTypePng, D3DXIFF_PNG},
                   {PixelFormat::FileTypePpm, D3DXIFF_PPM}, {PixelFormat::FileTypeDib, D3DXIFF_DIB},
                   {PixelFormat::FileTypeHdr, D3DXIFF_HDR}, {PixelFormat::FileTypePfm, D3DXIFF_PFM},
                   {PixelFormat::FileTypeDds, D3DXIFF_DDS}};
    // This type is the DXT1 level dump, which D3DX has no format for, so it is written separately,
    // ahead of the table.
    if (format.getFileType() == PixelFormat::FileTypeCompressedLevels)
        return saveDxt1Dump(m_pTexture.get(), absolute.getFullPath());
    for (const auto& row : formats) {
        if (row.fileType != format.getFileType()) continue;
        const std::wstring& path = absolute.getFullPath();
        if (SUCCEEDED(D3DXSaveTextureToFileW(path.c_str(), row.d3dx, m_pTexture.get(), nullptr))) return true;
        // Wine's D3DX saves some formats (DDS among them) only from a
        // surface: then level 0 alone is written.
        ComPtr<IDirect3DSurface9> level0;
        return SUCCEEDED(m_pTexture->GetSurfaceLevel(0, level0.outParam())) &&
               SUCCEEDED(D3DXSaveSurfaceToFileW(path.c_str(), row.d3dx, level0.get(), nullptr, nullptr));
    }
    // Reached only for a file type absent from the table; no file is written then.
    return false;
}

bool TextureDx9::generateMipMaps()
{
    if (!m_pTexture || !m_pDevice) return false;
    const unsigned run = nextMipRun();
    // Only the width is followed and each smaller picture is made half by half, so the method
    // takes the texture to be square.
    int size = getTextureWidth();
    // The texture's own level 0 is the first picture.
    std::unique_ptr<Image> previous = getImage();
    TZ2_ASSERT(previous != nullptr, "Could not create temp image!");
    if (!previous) return false;
    const int levels = static_cast<int>(m_pTexture->GetLevelCount());
    for (int level = 1; level < levels; ++level) {
        const int half = std::max(size / 2, 1);
        auto next = std::make_unique<Image>(half, half);
        TZ2_ASSERT(next->getWidth() == half, "Could not allocate image!");
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < half; ++x) {
                // Averages a block of 2 x 2 pixels, where bit 0 of `i` picks the column and bit 1
                // the row. Reds of 10, 20, 30 and 41 sum to 101 and give 25, the fraction being
                // dropped. Alpha is not averaged; the result is opaque.
                int sum[3] = {0, 0, 0};
                for (int i = 0; i < 4; ++i) {
                    ColorRGBAUChar c;
                    previous->getPixel(c, 2 * x + (i & 1), 2 * y + (i >> 1));
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                }
                next->setPixel(x, y,
                               ColorRGBAUChar(static_cast<std::uint8_t>(sum[0] / 4),
                                              static_cast<std::uint8_t>(sum[1] / 4),
                                              static_cast<std::uint8_t>(sum[2] / 4), 255));
            }
        // The next level is halved from this uncompressed picture, not from the compressed blocks,
        // so compression losses do not add up from level to level.
        previous = std::move(next);
        TextureLevelLock target(m_pTexture.get(), static_cast<UINT>(level));
        TZ2_ASSERT(target.isLocked(), "Could not lock texture!");
        // A level that cannot be locked, saved or compressed keeps its content, and the loop goes
        // on with the next one.
        if (target.isLocked()) {
            const std::wstring levelFile = scratchMipFileName(run, level + 1);
            if (previous->save(tempFile(levelFile))) {
                // The last argument asks for compression, so loading the scratch file makes D3DX
                // turn the picture into DXT1. This object is destroyed, and its device texture
                // released, before the file is deleted.
                TextureDx9 scratch(m_pDevice.get(), tempFile(levelFile), false, true);
                const bool loaded = scratch.load();
                TZ2_ASSERT(loaded, "Could not create texture dx9!");
                if (loaded) {
                    TextureLevelLock source(scratch.getD3DTexture(), 0, D3DLOCK_READONLY);
                    // DXT1 stores 4 x 4 pixels in 8 bytes, so a row here is a row of blocks: a
                    // level 128 pixels wide has 32 blocks, or 256 bytes, in each of 32 block rows.
                    const size_t rowBytes = static_cast<size_t>(target.getWidth() / 4) * 8;
                    const UINT blockRows = target.getHeight() / 4;
                    // D3DX may choose another format when the device lacks the requested one; such
                    // data would not fit the DXT1 blocks of the target, so it is not copied. The
                    // copied length is also limited to the source's pitch.
                    if (source.isLocked() && source.getFormat() == D3DFMT_DXT1)
                        for (UINT row = 0; row < blockRows; ++row)
                            std::memcpy(target.row(static_cast<int>(row)), source.row(static_cast<int>(row)),
                                        std::min(rowBytes, static_cast<size_t>(source.getPitch())));
                }
            }
            // Runs whether or not the saving and loading worked, so no scratch file is left over
            // from a failed level.
            deleteFile(levelFile);
        }
        size = half;
    }
    return true;
}

} // namespace tz2
