// The label painter against GDI itself: the boxes it measures and the
// pictures it paints, with fonts given in turns, replaced and deleted
// between calls, are those of the given font selected for the one call into
// a context of its own; and a font the painter was given may be deleted at
// once, the painter holding on to none of the caller's.
#include "desktop/items/LabelPainter.h"

#include "fund/image/Image.h"
#include "platform/DibCanvas.h"
#include "platform/UniqueHandle.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned kLabelFormat = DT_EDITCONTROL | DT_WORDBREAK | DT_CENTER;
constexpr unsigned kSingleLineFormat = DT_SINGLELINE | DT_CENTER | DT_VCENTER;

using Font = tz2::UniqueHandle<tz2::GdiObjectTraits<HFONT>>;

Font makeFont(const wchar_t* face, int height, int weight = FW_NORMAL)
{
    LOGFONTW description = {};
    description.lfHeight = height;
    description.lfWeight = weight;
    description.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(description.lfFaceName, face, LF_FACESIZE - 1);
    return Font(CreateFontIndirectW(&description));
}

// GDI's box for the text with the font (null: the context's own) selected
// for this one measure into a new context.
RECT gdiBox(const std::wstring& text, unsigned format, HFONT font, int width, int height)
{
    const tz2::UniqueHandle<tz2::OwnDcTraits<HDC>> dc{CreateCompatibleDC(nullptr)};
    HGDIOBJ before = font ? SelectObject(dc.get(), font) : nullptr;
    RECT box = {0, 0, width, height};
    DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &box, format | DT_CALCRECT);
    if (before) SelectObject(dc.get(), before);
    return box;
}

// GDI's pixels of the text drawn with the font selected for this one
// drawing on a new canvas of the label's size over opaque black: what a
// label picture is made of (its alpha still GDI's).
std::vector<std::uint32_t> gdiPixels(const std::wstring& text, unsigned format, COLORREF color, HFONT font, int width,
                                     int height)
{
    tz2::DibCanvas canvas;
    if (!canvas.reserve(width, height)) return {};
    for (int y = 0; y < height; ++y) std::fill_n(canvas.row(y), width, 0xFF000000u);
    HDC dc = static_cast<HDC>(canvas.getDc());
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ before = font ? SelectObject(dc, font) : nullptr;
    SetTextColor(dc, color);
    RECT box = {0, 0, width, height};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
    if (before) SelectObject(dc, before);
    canvas.flush();
    return std::vector<std::uint32_t>(canvas.getPixels(), canvas.getPixels() + width * height);
}

// The painter's picture in GDI's terms: the colour, and alpha 0 where drawn.
std::vector<std::uint32_t> asGdiPixels(const tz2::Image& picture)
{
    std::vector<std::uint32_t> pixels;
    const int count = picture.getWidth() * picture.getHeight();
    for (int i = 0; i < count; ++i) {
        const tz2::ColorRGBAUChar p = picture.getPixels()[i];
        pixels.push_back((p.a == 255 ? 0u : 0xFF000000u) | std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 | p.b);
    }
    return pixels;
}

bool sameBox(const tz2::RectInt& painter, const RECT& gdi)
{
    return painter.left == gdi.left && painter.top == gdi.top && painter.right == gdi.right &&
           painter.bottom == gdi.bottom;
}

TEST(LabelPainter, MeasuresAndPaintsAsGdiWithTheGivenFontWhateverCameBefore)
{
    const Font arial = makeFont(L"Arial", 14), tahoma = makeFont(L"Tahoma", -11),
               bold = makeFont(L"Arial", 20, FW_BOLD);
    // The same description as `arial`, another font: its copy is kept.
    const Font arialAgain = makeFont(L"Arial", 14);
    ASSERT_TRUE(arial && tahoma && bold && arialAgain);
    const struct {
        const char* name;
        HFONT font;
    } fonts[] = {
        {"arial", arial.get()},
        {"arial", arial.get()},
        {"tahoma", tahoma.get()},
        {"none", nullptr},
        {"bold", bold.get()},
        {"arial again", arialAgain.get()},
        {"arial", arial.get()},
        {"none", nullptr},
        {"none", nullptr},
        {"tahoma", tahoma.get()},
        {"arial again", arialAgain.get()},
    };
    const struct {
        const char* name;
        std::wstring text;
        unsigned format;
        int width, height;
    } labels[] = {
        {"a short name", L"notes.txt", kLabelFormat, 256, 256},
        {"two rows", L"Quarterly report of the northern office for the year.docx", kLabelFormat, 256, 256},
        {"one word too long for the row", L"Averyveryveryverylongnamewithoutanyspaceatallinit.pdf", kLabelFormat, 128,
         128},
        {"an ampersand", L"Tom & Jerry.mp4", kLabelFormat, 256, 256},
        {"letters of other scripts", L"\u00e9t\u00e9 \u0416\u0443\u043a \u03b1\u03b2.txt", kLabelFormat, 256, 256},
        {"empty", L"", kLabelFormat, 256, 256},
        {"one line", L"F5", kSingleLineFormat, 32, 16},
    };
    LabelPainter painter;
    for (const auto& font : fonts) {
        for (const auto& label : labels) {
            SCOPED_TRACE(std::string(font.name) + ", " + label.name);
            const RECT expected = gdiBox(label.text, label.format, font.font, label.width, label.height);
            EXPECT_TRUE(
                sameBox(painter.measure(label.text, label.format, font.font, label.width, label.height), expected));
            const int rows = 32;
            const std::unique_ptr<tz2::Image> picture =
                painter.paint(label.text, label.format, RGB(250, 240, 10), font.font, label.width, rows);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(asGdiPixels(*picture),
                      gdiPixels(label.text, label.format, RGB(250, 240, 10), font.font, label.width, rows));
        }
    }
}

TEST(LabelPainter, AGivenFontMayBeReplacedAndDeletedBetweenCalls)
{
    const std::wstring text = L"Holiday photo of the lake at dawn.jpg";
    LabelPainter painter;
    // Deleted at once after a measure or a paint: a font still selected
    // into some context would only be marked, its handle still a font's.
    const struct {
        const char* name;
        bool paints;
    } calls[] = {{"measured", false}, {"painted", true}, {"measured again", false}};
    RECT arial = {};
    for (const auto& call : calls) {
        Font font = makeFont(L"Arial", 14);
        ASSERT_TRUE(font);
        arial = gdiBox(text, kLabelFormat, font.get(), 128, 256);
        if (call.paints)
            ASSERT_NE(painter.paint(text, kLabelFormat, RGB(255, 255, 255), font.get(), 128, 64), nullptr);
        else
            EXPECT_TRUE(sameBox(painter.measure(text, kLabelFormat, font.get(), 128, 256), arial)) << call.name;
        HFONT gone = font.get();
        font.reset();
        EXPECT_EQ(GetObjectType(gone), 0u) << call.name << ": the painter held on to the caller's font";
    }

    // Replaced by a larger one: measured with it, not with a copy of the
    // one before.
    Font font = makeFont(L"Arial", 28);
    ASSERT_TRUE(font);
    const RECT larger = gdiBox(text, kLabelFormat, font.get(), 128, 256);
    ASSERT_NE(larger.bottom, arial.bottom) << "the test's fonts measure alike";
    EXPECT_TRUE(sameBox(painter.measure(text, kLabelFormat, font.get(), 128, 256), larger));

    // A deleted font's handle: measured as without a font (GDI selects
    // nothing of it).
    HFONT stale = font.get();
    font.reset();
    EXPECT_TRUE(
        sameBox(painter.measure(text, kLabelFormat, stale, 128, 256), gdiBox(text, kLabelFormat, nullptr, 128, 256)));
}

} // namespace
