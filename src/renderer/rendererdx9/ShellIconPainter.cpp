#include "renderer/rendererdx9/ShellIconPainter.h"

#include "fund/io/file/pixeldata/DibReader.h"
#include "platform/ComPtr.h"
#include "platform/UniqueHandle.h"
#include "renderer/rendererdx9/TextureLevelLock.h"

#include <windows.h>
#include <commctrl.h>
#include <initguid.h>
#include <commoncontrols.h>
#include <shellapi.h>

namespace tz2 {

namespace {

constexpr int kSize = 256;
constexpr int kJumboImageList = 4; // SHIL_JUMBO
constexpr WORD kGetImageListOrdinal = 727;

using GetImageListFunction = HRESULT(WINAPI*)(int list, REFIID iid, void** out);

// The shell's jumbo image list, through its export by ordinal.
bool getJumboImageList(ComPtr<IImageList>& out)
{
    HMODULE shell = GetModuleHandleW(L"shell32.dll");
    if (!shell) shell = LoadLibraryW(L"shell32.dll");
    if (!shell) return false;
    auto getImageList = reinterpret_cast<GetImageListFunction>(
        reinterpret_cast<void*>(GetProcAddress(shell, MAKEINTRESOURCEA(kGetImageListOrdinal))));
    if (!getImageList) return false;
    return SUCCEEDED(getImageList(kJumboImageList, IID_IImageList, reinterpret_cast<void**>(out.outParam()))) && out;
}

enum class JumboResult { NoList, Failed, Drawn };

// Draws the jumbo icon of the system image list at (0, 0) in its own size.
JumboResult drawJumboIcon(IDirect3DTexture9* texture, int iconIndex)
{
    ComPtr<IImageList> list;
    if (!getJumboImageList(list)) return JumboResult::NoList;
    ComPtr<IDirect3DSurface9> surface;
    if (FAILED(texture->GetSurfaceLevel(0, surface.outParam()))) return JumboResult::Failed;
    HDC dc = nullptr;
    if (FAILED(surface->GetDC(&dc))) return JumboResult::Failed;
    IMAGELISTDRAWPARAMS params = {};
    params.cbSize = sizeof(params);
    params.i = iconIndex;
    params.hdcDst = dc;
    params.rgbBk = CLR_DEFAULT;
    params.rgbFg = CLR_DEFAULT;
    params.fStyle = ILD_TRANSPARENT;
    const bool drawn = SUCCEEDED(list->Draw(&params));
    surface->ReleaseDC(dc);
    return drawn ? JumboResult::Drawn : JumboResult::Failed;
}

void widen(RectInt& bounds, int column, int row)
{
    const int fromRight = kSize - 1 - column;
    if (fromRight < bounds.left) bounds.left = fromRight;
    if (fromRight > bounds.right) bounds.right = fromRight;
    if (row < bounds.top) bounds.top = row;
    if (row > bounds.bottom) bounds.bottom = row;
}

// Bounds of the pixels with alpha; false when there is none.
bool findDrawnBounds(IDirect3DTexture9* texture, RectInt& bounds)
{
    TextureLevelLock lock(texture, 0, D3DLOCK_READONLY);
    if (!lock.isLocked()) return false;
    bounds = RectInt(kSize - 1, kSize - 1, 0, 0);
    bool any = false;
    const int width = static_cast<int>(lock.getWidth()), height = static_cast<int>(lock.getHeight());
    for (int y = 0; y < height && y < kSize; ++y) {
        const std::uint8_t* row = lock.row(y);
        for (int x = 0; x < width && x < kSize; ++x) {
            if (row[4 * x + 3] == 0) continue;
            widen(bounds, x, y);
            any = true;
        }
    }
    return any;
}

// The large shell icon (32 x 32 as a rule), colour from its colour bitmap and
// opacity from its inverted mask, into the top-right corner.
bool copyLargeIcon(IDirect3DTexture9* texture, const std::wstring& path, RectInt& bounds)
{
    SHFILEINFOW info = {};
    if (!SHGetFileInfoW(path.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                        SHGFI_ICON | SHGFI_LARGEICON | SHGFI_USEFILEATTRIBUTES) ||
        !info.hIcon)
        return false;
    const UniqueHandle<IconTraits<HICON>> shellIcon(info.hIcon);
    ICONINFO icon = {};
    const bool haveBitmaps = GetIconInfo(shellIcon.get(), &icon) != 0;
    // GetIconInfo hands over copies of both bitmaps.
    const UniqueHandle<GdiObjectTraits<HBITMAP>> colourBitmap(haveBitmaps ? icon.hbmColor : nullptr);
    const UniqueHandle<GdiObjectTraits<HBITMAP>> maskBitmap(haveBitmaps ? icon.hbmMask : nullptr);
    bool copied = false;
    if (colourBitmap && maskBitmap) {
        UniqueHandle<ScreenDcTraits<HDC>> screen(GetDC(nullptr));
        DibReader colour(screen.get(), colourBitmap.get());
        DibReader mask(screen.get(), maskBitmap.get());
        screen.reset();
        mask.invert();
        mask.clearBorder();
        const int width = colour.getWidth(), height = colour.getHeight();
        if (colour.getPixels() && mask.getPixels() && colour.getBitsPerPixel() == 24 && mask.getBitsPerPixel() == 24 &&
            mask.getWidth() == width && mask.getHeight() == height && width <= kSize && height <= kSize) {
            TextureLevelLock lock(texture, 0);
            if (lock.isLocked()) {
                bounds = RectInt(width, height, 0, 0);
                for (int y = 0; y < height; ++y) {
                    // The readers' rows come bottom row first.
                    const std::uint8_t* c =
                        colour.getPixels() + colour.getStride() * static_cast<size_t>(height - 1 - y);
                    const std::uint8_t* m = mask.getPixels() + mask.getStride() * static_cast<size_t>(height - 1 - y);
                    std::uint8_t* out = lock.row(y);
                    for (int x = 0; x < width; ++x) {
                        const int column = kSize - width + x;
                        std::uint8_t* p = out + 4 * column;
                        p[0] = c[3 * x + 0];
                        p[1] = c[3 * x + 1];
                        p[2] = c[3 * x + 2];
                        p[3] = m[3 * x];
                        if (p[3] != 0) widen(bounds, column, y);
                    }
                }
                copied = true;
            }
        }
    }
    return copied;
}

} // namespace

bool paintShellIcon(IDirect3DTexture9* texture, const std::wstring& path, RectInt& bounds)
{
    if (!texture) return false;
    SHFILEINFOW info = {};
    if (!SHGetFileInfoW(path.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                        SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES))
        return false;
    const JumboResult jumbo = drawJumboIcon(texture, info.iIcon);
    if (jumbo == JumboResult::Failed) return false;
    if (jumbo == JumboResult::Drawn && findDrawnBounds(texture, bounds)) return true;
    // No jumbo list, or its icon left every pixel transparent.
    return copyLargeIcon(texture, path, bounds);
}

} // namespace tz2
