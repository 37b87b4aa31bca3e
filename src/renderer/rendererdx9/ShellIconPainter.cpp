/*
 * Finds the shell's icon for a path and paints it into a 256 x 256 picture. Painting first draws
 * from the jumbo image list into a memory canvas; if there is no such list, or the icon left no
 * visible pixel, the large icon is copied into the canvas's top-right corner instead. The canvas
 * is then converted to the picture's pixel order. Bounds are reported with columns counted from
 * the right edge. Separately, ShellIconIndexes remembers icon indexes by file extension, so that
 * types whose files share an icon are asked about once.
 */
#include "renderer/rendererdx9/ShellIconPainter.h"

#include "fund/io/file/pixeldata/DibReader.h"
#include "platform/ComPtr.h"
#include "fund/image/Image.h"
#include "platform/DibCanvas.h"
#include "platform/UniqueHandle.h"

#include <windows.h>
#include <commctrl.h>
#include <initguid.h>
#include <commoncontrols.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <cwchar>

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
    // The library is not freed again, because the image list returned below runs code that lives
    // in it.
    if (!shell) shell = LoadLibraryW(L"shell32.dll");
    if (!shell) return false;
    auto getImageList = reinterpret_cast<GetImageListFunction>(
        reinterpret_cast<void*>(GetProcAddress(shell, MAKEINTRESOURCEA(kGetImageListOrdinal))));
    if (!getImageList) return false;
    return SUCCEEDED(getImageList(kJumboImageList, IID_IImageList, reinterpret_cast<void**>(out.outParam()))) && out;
}

// NoList lets the painter go on to the large icon, whereas Failed ends the painting.
enum class JumboResult { NoList, Failed, Drawn };

JumboResult drawJumbo(void* dc, int iconIndex)
{
    ComPtr<IImageList> list;
    if (!getJumboImageList(list)) return JumboResult::NoList;
    IMAGELISTDRAWPARAMS params = {};
    params.cbSize = sizeof(params);
    params.i = iconIndex;
    params.hdcDst = static_cast<HDC>(dc);
    params.rgbBk = CLR_DEFAULT;
    params.rgbFg = CLR_DEFAULT;
    params.fStyle = ILD_TRANSPARENT;
    const bool drawn = SUCCEEDED(list->Draw(&params));
    // GDI may hold drawing calls back in a batch. The caller reads the canvas memory directly, so
    // the batch has to be finished first.
    GdiFlush();
    return drawn ? JumboResult::Drawn : JumboResult::Failed;
}

// Grows the bounds by one pixel, with the column mirrored: column 250 counts as 255 - 250 = 5 from
// the right. All four edges are inclusive.
void widen(RectInt& bounds, int column, int row)
{
    const int fromRight = kSize - 1 - column;
    if (fromRight < bounds.left) bounds.left = fromRight;
    if (fromRight > bounds.right) bounds.right = fromRight;
    if (row < bounds.top) bounds.top = row;
    if (row > bounds.bottom) bounds.bottom = row;
}

// Bounds of the pixels with alpha; false when there is none.
bool findDrawnBounds(const DibCanvas& canvas, RectInt& bounds)
{
    // The bounds start inside out, so the first visible pixel sets every edge. A single pixel at
    // column 250, row 3 gives left and right 5, top and bottom 3.
    bounds = RectInt(kSize - 1, kSize - 1, 0, 0);
    bool any = false;
    for (int y = 0; y < kSize; ++y) {
        const std::uint32_t* row = canvas.row(y);
        for (int x = 0; x < kSize; ++x) {
            if ((row[x] >> 24) == 0) continue;
            widen(bounds, x, y);
            any = true;
        }
    }
    return any;
}

// The large shell icon (32 x 32 as a rule), colour from its colour bitmap and
// opacity from its inverted mask, into the top-right corner.
bool copyLargeIcon(const DibCanvas& canvas, const std::wstring& path, RectInt& bounds)
{
    SHFILEINFOW info = {};
    if (!SHGetFileInfoW(path.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                        SHGFI_ICON | SHGFI_LARGEICON | SHGFI_USEFILEATTRIBUTES) ||
        !info.hIcon)
        return false;
    // The shell hands the icon over to the caller; the handle destroys it on every return below.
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
        // In an icon's mask, white means transparent. Inverted, it can serve directly as alpha,
        // with 255 for opaque.
        mask.invert();
        mask.clearBorder();
        const int width = colour.getWidth(), height = colour.getHeight();
        // The loop reads three bytes per pixel and uses one position for both bitmaps, so both
        // must be 24-bit and of equal size. The limit of kSize keeps the target column from going
        // negative.
        if (colour.getPixels() && mask.getPixels() && colour.getBitsPerPixel() == 24 && mask.getBitsPerPixel() == 24 &&
            mask.getWidth() == width && mask.getHeight() == height && width <= kSize && height <= kSize) {
            // Counted from the right, columns run from 0 to width - 1, so width and height lie
            // beyond any real pixel and the first opaque one replaces them. With no opaque pixel
            // the bounds stay inside out, and the result is still true.
            bounds = RectInt(width, height, 0, 0);
            for (int y = 0; y < height; ++y) {
                // The readers' rows come bottom row first.
                const std::uint8_t* c = colour.getPixels() + colour.getStride() * static_cast<size_t>(height - 1 - y);
                const std::uint8_t* m = mask.getPixels() + mask.getStride() * static_cast<size_t>(height - 1 - y);
                std::uint32_t* out = canvas.row(y);
                for (int x = 0; x < width; ++x) {
                    // A 32-pixel icon lands in columns 224 to 255, which count as 31 down to 0
                    // from the right.
                    const int column = kSize - width + x;
                    const std::uint32_t alpha = m[3 * x];
                    // The reader's bytes are blue, green, red; they are packed as 0xAARRGGBB, the
                    // layout the jumbo path leaves as well.
                    out[column] = alpha << 24 | std::uint32_t(c[3 * x + 2]) << 16 | std::uint32_t(c[3 * x + 1]) << 8 |
                                  c[3 * x + 0];
                    if (alpha != 0) widen(bounds, column, y);
                }
            }
            copied = true;
        }
    }
    return copied;
}

// The class key's icon handler (shellex\IconHandler) under HKEY_CLASSES_ROOT.
bool hasIconHandler(const std::wstring& classKey)
{
    HKEY handler = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, (classKey + L"\\shellex\\IconHandler").c_str(), 0, KEY_READ, &handler) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(handler);
    return true;
}

// Whether files of the type (an extension with its dot, or empty) may each
// show an icon of their own: the association's icon is "%1" (the file's
// own), the extension or its class has an icon handler, or the association
// cannot be read.
bool typeIconIsPerFile(const std::wstring& type)
{
    wchar_t icon[2 * MAX_PATH] = {};
    DWORD length = DWORD(sizeof(icon) / sizeof(icon[0]));
    const HRESULT found = AssocQueryStringW(ASSOCF_NONE, ASSOCSTR_DEFAULTICON, type.c_str(), nullptr, icon, &length);
    if (found == S_OK) {
        // "%1" stands for the file itself, so one file's icon says nothing about the next one's.
        if (std::wcsstr(icon, L"%1")) return true;
    } else if (found != HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION) && found != HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)) {
        // The two errors excluded above just mean that nothing is registered, which still allows a
        // shared icon. Any other failure counts as per file, which costs extra asks but cannot
        // give a file another one's icon.
        return true;
    }
    // Without an extension there is no class key to look up.
    if (type.empty()) return false;
    if (hasIconHandler(type)) return true;
    wchar_t className[MAX_PATH] = {};
    DWORD size = DWORD(sizeof(className));
    // The default value of the extension's key names its class, typically "txtfile" for ".txt",
    // and the handler may be registered there instead. The size is in bytes, not characters.
    const LONG read = RegGetValueW(HKEY_CLASSES_ROOT, type.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, className, &size);
    if (read == ERROR_FILE_NOT_FOUND) return false;
    return read != ERROR_SUCCESS || (className[0] != L'\0' && hasIconHandler(className));
}

} // namespace

bool drawJumboIcon(void* dc, int iconIndex) { return drawJumbo(dc, iconIndex) == JumboResult::Drawn; }

// SHGFI_USEFILEATTRIBUTES makes the shell answer from the name and the given attributes, so the
// file need not exist. The index is written only on success.
bool findShellIconIndex(const std::wstring& path, int& index)
{
    SHFILEINFOW info = {};
    if (!SHGetFileInfoW(path.c_str(), FILE_ATTRIBUTE_NORMAL, &info, sizeof(info),
                        SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES))
        return false;
    index = info.iIcon;
    return true;
}

bool ShellIconIndexes::find(const std::wstring& path, int& index)
{
    // The extension finder takes paths shorter than MAX_PATH; a longer one
    // is asked as it is.
    if (path.size() >= MAX_PATH) return findShellIconIndex(path, index);
    std::wstring type = PathFindExtensionW(path.c_str());
    // Lower-casing lets ".TXT" and ".txt" share an entry. Only A to Z are folded; other letters
    // that differ in case merely get entries of their own.
    for (wchar_t& c : type)
        if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
    auto known = m_Types.find(type);
    if (known == m_Types.end()) {
        Type learnt;
        learnt.iconPerFile = typeIconIsPerFile(type);
        known = m_Types.emplace(std::move(type), learnt).first;
    }
    Type& asked = known->second;
    // Such a type keeps no index; its entry only saves repeating the registry checks.
    if (asked.iconPerFile) return findShellIconIndex(path, index);
    // A failed ask is not kept: the next file of the type asks again.
    if (!asked.asked && !(asked.asked = findShellIconIndex(path, asked.index))) return false;
    index = asked.index;
    return true;
}

bool paintShellIcon(Image& picture, const std::wstring& path, RectInt& bounds)
{
    int index = 0;
    // The picture must already have the full size, since the copy at the end writes kSize * kSize
    // pixels. Nothing is written to it before the icon has been drawn, so a false return leaves
    // its pixels unchanged.
    if (picture.getWidth() != kSize || picture.getHeight() != kSize || !findShellIconIndex(path, index)) return false;
    DibCanvas canvas;
    if (!canvas.reserve(kSize, kSize)) return false;
    // Alpha 0 is how an untouched pixel is told from a drawn one, so the canvas must start
    // cleared.
    std::fill_n(canvas.getPixels(), kSize * kSize, 0u);
    const JumboResult jumbo = drawJumbo(canvas.getDc(), index);
    if (jumbo == JumboResult::Failed) return false;
    // No jumbo list, or its icon left every pixel transparent: the large icon.
    if (!(jumbo == JumboResult::Drawn && findDrawnBounds(canvas, bounds)) && !copyLargeIcon(canvas, path, bounds))
        return false;
    ColorRGBAUChar* out = picture.getPixels();
    for (int i = 0; i < kSize * kSize; ++i) {
        const std::uint32_t p = canvas.getPixels()[i];
        // Unpacks 0xAARRGGBB into red, green, blue, alpha: 0xFF204060 becomes 0x20, 0x40, 0x60,
        // 0xFF.
        out[i] = ColorRGBAUChar(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(p >> 24));
    }
    return true;
}

} // namespace tz2
