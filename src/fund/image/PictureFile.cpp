/*
 * Turns a picture file into pixels with the system's codecs, then scales the result if asked and
 * halves it into a mip chain. The container format and the frame size are checked before memory
 * for the pixels is taken. The first frame is converted to one 32-bit layout, so the later steps
 * need not know the file's own. Each failed step returns null, never a partly filled result.
 */
#include "fund/image/PictureFile.h"

#include "fund/io/file/pixeldata/BmpLayout.h"
#include "platform/ComPtr.h"

#include <windows.h>
#include <wincodec.h>

#include <cstring>
#include <utility>

namespace tz2 {

namespace {

// Four bytes a pixel; a side the codecs would answer but no image can hold
// is refused before any memory is taken.
bool fitsImage(UINT width, UINT height)
{
    // Both tests are needed: 40000 x 40000 passes the limit on the sides, but its 1.6 billion
    // pixels exceed kMaxPixels.
    return width > 0 && height > 0 && width < 65536 && height < 65536 &&
           int64_t(width) * int64_t(height) < Image::kMaxPixels;
}

} // namespace

std::unique_ptr<DecodedPicture> decodePictureFile(const std::wstring& path, int size)
{
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.outParam()))))
        return nullptr;
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                  decoder.outParam())))
        return nullptr;
    GUID container = {};
    if (FAILED(decoder->GetContainerFormat(&container))) return nullptr;
    const bool bmp = IsEqualGUID(container, GUID_ContainerFormatBmp) != 0;
    if (!bmp && !IsEqualGUID(container, GUID_ContainerFormatJpeg) && !IsEqualGUID(container, GUID_ContainerFormatPng))
        return nullptr;
    // The same check the texture loader makes before a BMP reaches a reader.
    if (bmp && !isSoundBmpFile(path)) return nullptr;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.outParam()))) return nullptr;
    UINT width = 0, height = 0;
    if (FAILED(frame->GetSize(&width, &height)) || !fitsImage(width, height)) return nullptr;
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.outParam())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return nullptr;
    auto whole = std::make_unique<Image>(static_cast<int>(width), static_cast<int>(height));
    // The constructor answers a size it refuses with an empty image, which must not reach
    // CopyPixels.
    if (whole->getWidth() != static_cast<int>(width)) return nullptr;
    const UINT stride = width * 4;
    // The codec writes straight into the image's array, whose rows have no padding. The byte size
    // fits a UINT, since fewer than 2^30 pixels take 4 bytes each.
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, reinterpret_cast<BYTE*>(whole->getPixels()))))
        return nullptr;
    // Blue, green, red, alpha to the image's red, green, blue, alpha.
    ColorRGBAUChar* pixels = whole->getPixels();
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i) std::swap(pixels[i].r, pixels[i].b);

    auto decoded = std::make_unique<DecodedPicture>();
    decoded->fileSize = Vector2Int(static_cast<int>(width), static_cast<int>(height));
    // Alpha averaging is requested because resampleImage otherwise sets it to 0. With size 0 the
    // whole picture is moved out, so the code below works from decoded->picture.
    decoded->picture = size > 0 ? resampleImage(*whole, size, size, true) : std::move(whole);
    for (const Image* level = decoded->picture.get(); level->getWidth() > 1 && level->getHeight() > 1;) {
        decoded->halvings.push_back(halveImage(*level));
        // This points at the image itself, not at the vector's element, so it stays valid when the
        // vector grows. A 256 x 64 picture gets six halvings, the last 4 x 1.
        level = decoded->halvings.back().get();
    }
    return decoded;
}

} // namespace tz2
