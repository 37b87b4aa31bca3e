// The desktop icon on a Direct3D 9 device: the label's pixels, a theme
// picture, a shell icon with its square crop, and the labels drawn again
// after a device reset. The pixels are read back from the textures.
#include "desktop/items/Icon.h"
#include "desktop/items/IconGeometry.h"
#include "fund/image/Image.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "platform/ComPtr.h"
#include "renderer/rendererdx9/RendererDx9.h"
#include "renderer/rendererdx9/TextureDx9.h"
#include "scene/graphic/Sprite.h"
#include "scene/texture/Texture.h"
#include "support/HeadlessTarvek.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <d3dx9tex.h>

#include <memory>

namespace {

using tz2test::HeadlessTarvek;

// Each pixel lands in exactly one of the three counts, so their sum is the pixel count of the
// picture; a test below checks that sum.
struct LabelPixels {
    int opaqueWhite = 0; // text
    int transparent = 0; // background
    int other = 0;       // anti-aliased edges and anything else
};

LabelPixels countLabelPixels(const tz2::Image& picture)
{
    // The test for text is strict: white at alpha 254 goes to `other`, and so does opaque black. A
    // pixel with alpha 0 counts as background whatever its colour channels hold.
    LabelPixels counts;
    const tz2::Image* image = &picture;
    const int count = image->getWidth() * image->getHeight();
    for (int i = 0; i < count; ++i) {
        const tz2::ColorRGBAUChar& c = image->getPixels()[i];
        if (c.a == 255 && c.r == 255 && c.g == 255 && c.b == 255)
            ++counts.opaqueWhite;
        else if (c.a == 0)
            ++counts.transparent;
        else
            ++counts.other;
    }
    return counts;
}

class IconDx9Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp keeps the test body from running, so the tests may use
        // m_pRenderer without a null check of their own.
        ASSERT_TRUE(m_Tarvek.setUp());
        // The test's program folder holds no screen effect; init says so once.
        m_pRenderer = dynamic_cast<tz2::RendererDx9*>(m_Tarvek.getRenderer());
        ASSERT_NE(m_pRenderer, nullptr);
        expectScreenEffectReport();
        m_Tarvek.shell().createLabelFont(L"Arial", 48);
        m_Folder = tz2test::makeTempFolder(L"desktop");
    }

    // Init and every reset report the missing screen effect once.
    void expectScreenEffectReport()
    {
        // The report is demanded only while the renderer has no effect, so the tests also pass
        // where the effect could be created.
        if (!m_pRenderer->hasScreenEffect()) {
            EXPECT_TRUE(tz2test::tookAssertionContaining("Could not create screen effect!"));
        }
    }

    // A PNG of width x height in `colour`, written by D3DX.
    std::string pngBytes(int width, int height, D3DCOLOR colour)
    {
        // One mip level in the managed pool: such a texture can be locked directly and keeps a
        // copy in system memory.
        tz2::ComPtr<IDirect3DTexture9> texture;
        EXPECT_TRUE(SUCCEEDED(m_pRenderer->getDevice()->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8,
                                                                      D3DPOOL_MANAGED, texture.outParam(), nullptr)));
        D3DLOCKED_RECT locked;
        // EXPECT_TRUE above does not stop the function, so a failed creation arrives here as a
        // null texture and must not be locked.
        if (texture && SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
            for (int y = 0; y < height; ++y) {
                // Pitch is the length of a row in bytes and may exceed width * 4. The row address
                // is therefore worked out on a char pointer and cast afterwards; indexing by width
                // could shear the picture.
                auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<char*>(locked.pBits) + y * locked.Pitch);
                for (int x = 0; x < width; ++x) row[x] = colour;
            }
            texture->UnlockRect(0);
        }
        // The file name is fixed, so a second call in the same test overwrites the first picture.
        // Callers get the bytes, not the path, and are not affected.
        const std::wstring file = m_Folder + L"/picture.png";
        EXPECT_TRUE(SUCCEEDED(D3DXSaveTextureToFileW(file.c_str(), D3DXIFF_PNG, texture.get(), nullptr)));
        return tz2test::readFileBytes(file);
    }

    // Members are built in order of declaration and destroyed in reverse, so this scope opens
    // before m_Tarvek exists and closes after it is gone.
    tz2test::ComScope m_Com;
    HeadlessTarvek m_Tarvek{HeadlessTarvek::RendererKind::Device, 256, 256};
    // Borrowed from m_Tarvek, which must outlive its use; null until SetUp has done the cast.
    tz2::RendererDx9* m_pRenderer = nullptr;
    std::wstring m_Folder;
};

// The picture GDI draws for a label onto a square texture (filled opaque
// black, the text drawn white in the label's format, alpha inverted): what
// labels were before they were kept many to a page.
std::unique_ptr<tz2::Image> labelOnASquareTexture(tz2::RendererDx9& renderer, const std::wstring& text, HFONT font)
{
    // The fill has to come before the text, or it would paint over it. The background goes in with
    // alpha 255 yet is expected to read back with alpha 0.
    tz2::PtrOf<tz2::Texture> square(renderer.createTexture());
    square->setSize(256, 256);
    square->load();
    square->fill(tz2::ColorRGBAUChar(0, 0, 0, 255));
    square->drawText(text, DT_EDITCONTROL | DT_WORDBREAK | DT_CENTER, tz2::ColorBGRUChar(255, 255, 255), font);
    return square->getImage();
}

// Compares a width x height box at (ax, ay) in `a` with one at (bx, by) in `b`, stopping at the
// first difference. Nothing is clipped: the caller must keep both boxes inside their pictures. An
// empty box compares as equal.
bool samePixels(const tz2::Image& a, int ax, int ay, const tz2::Image& b, int bx, int by, int width, int height)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const tz2::ColorRGBAUChar& p = a.getPixels()[(ax + x) + (ay + y) * a.getWidth()];
            const tz2::ColorRGBAUChar& q = b.getPixels()[(bx + x) + (by + y) * b.getWidth()];
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) return false;
        }
    return true;
}

TEST_F(IconDx9Test, LabelsKeepTheSquaresPixelsInTheRowsTheirTextTakes)
{
    // A single letter, a word with descenders, letters outside ASCII and a text too long for one
    // row, so that different row counts come up.
    const wchar_t* texts[] = {L"W", L"picture", L"Gr\u00fc\u00dfe",
                              L"A rather long file name that has to wrap onto a second row"};
    HFONT font = m_Tarvek.labelFont().get();
    for (const wchar_t* text : texts) {
        SCOPED_TRACE(tz2::toNarrow(text));
        const std::unique_ptr<tz2::Image> square = labelOnASquareTexture(*m_pRenderer, text, font);
        ASSERT_TRUE(square);
        const tz2::RectInt box =
            m_Tarvek.labelPainter().measure(text, DT_EDITCONTROL | DT_WORDBREAK | DT_CENTER, font, 256, 256);
        // Rounds the text's height up to a power of two, at most 256: a bottom of 55 doubles 1, 2,
        // 4 and so on up to 64, and a bottom of 130 gives 256.
        int rows = 1;
        while (rows < box.bottom && rows < 256) rows *= 2;
        // The width stays 256 as on the square, because wrapping and centring depend on it; only
        // the height is cut to `rows`.
        const std::unique_ptr<tz2::Image> label = m_Tarvek.labelPainter().paint(
            text, DT_EDITCONTROL | DT_WORDBREAK | DT_CENTER, RGB(255, 255, 255), font, 256, rows);
        ASSERT_TRUE(label);
        EXPECT_TRUE(samePixels(*square, 0, 0, *label, 0, 0, 256, rows)) << "the rows the text takes";
        bool restTransparent = true;
        // Index 256 * rows is the first pixel below the label. With rows at 256 the loop is empty
        // and the check holds trivially. One flag gathers the result, so a failure is reported
        // once and not per pixel.
        for (int i = 256 * rows; i < 256 * 256; ++i) restTransparent = restTransparent && square->getPixels()[i].a == 0;
        EXPECT_TRUE(restTransparent) << "the square holds nothing below them";
    }
}

TEST_F(IconDx9Test, LabelIsOpaqueWhiteTextOnTransparencyWithItsOwnMipLevels)
{
    Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/W.txt", IconKind::File);
    // The cast gives null both for a missing label texture and for one that is not a Direct3D 9
    // texture, so one assertion covers the two cases.
    auto* page = dynamic_cast<tz2::TextureDx9*>(icon->getLabelTexture());
    ASSERT_NE(page, nullptr);
    const tz2::RectInt cell = icon->getLabelRect();
    const int rows = cell.bottom - cell.top;
    EXPECT_EQ(rows, 64) << "one row of the 48-point font";
    // Each level holds the label halved as often, next to nothing of
    // another label: the chain a texture of its own would have.
    std::unique_ptr<tz2::Image> expected = std::make_unique<tz2::Image>(256, rows);
    // Level 0 is the whole page, so the label's cell is copied out of it, using the page's own
    // width as the row stride.
    const std::unique_ptr<tz2::Image> level0 = page->getLevelImage(0);
    ASSERT_TRUE(level0);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 256; ++x)
            expected->getPixels()[x + 256 * y] =
                level0->getPixels()[(cell.left + x) + (cell.top + y) * level0->getWidth()];
    const LabelPixels pixels = countLabelPixels(*expected);
    // Loose lower bounds, since the exact counts depend on how the font is rasterised. For 64 rows
    // the background must exceed 8192 of 16384 pixels.
    EXPECT_GT(pixels.opaqueWhite, 50) << "the letter";
    EXPECT_GT(pixels.transparent, 256 * rows / 2) << "the background";
    EXPECT_EQ(pixels.opaqueWhite + pixels.transparent + pixels.other, 256 * rows);
    EXPECT_TRUE(m_Tarvek.labelShows(*icon, L"W"));
    // A 256 x 64 cell is 128 x 32 at level 1 and 16 x 4 at level 4.
    for (int level = 1; level < 5; ++level) {
        SCOPED_TRACE(level);
        // Each step halves the previous result and not level 0 again, so rounding builds up along
        // the chain as it does from level to level.
        expected = tz2::halveImage(*expected);
        const std::unique_ptr<tz2::Image> read = page->getLevelImage(level);
        ASSERT_TRUE(read);
        // The cell's corner shrinks with the level: a top of 64 is row 4 at level 4. This is exact
        // only while the corner is a multiple of 16.
        EXPECT_TRUE(samePixels(*read, cell.left >> level, cell.top >> level, *expected, 0, 0, expected->getWidth(),
                               expected->getHeight()));
    }
}

TEST_F(IconDx9Test, ThemePictureOfTheExtension)
{
    // The picture is named after the extension in lower case while the icon's file ends in .TXT,
    // so the lookup has to ignore case. It is added before the icon is made.
    m_Tarvek.addThemeFile(L"txt.png", pngBytes(64, 32, D3DCOLOR_ARGB(255, 200, 10, 20)));
    Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/notes.TXT", IconKind::File);
    tz2::Texture* picture = icon->getPictureSprite()->getTexture();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isLoaded());
    EXPECT_EQ(picture->getImageWidth(), 64);
    EXPECT_EQ(picture->getImageHeight(), 32);
    tz2::ColorRGBAUChar pixel;
    ASSERT_TRUE(picture->getColor(pixel, 10, 10));
    // D3DCOLOR_ARGB takes alpha first and ColorRGBAUChar takes it last; both name the same colour.
    EXPECT_EQ(pixel, tz2::ColorRGBAUChar(200, 10, 20, 255));
    EXPECT_EQ(icon->getPictureSprite()->getSourceRect(), tz2::RectInt(0, 0, 64, 32)) << "a theme picture is whole";
}

TEST_F(IconDx9Test, ShellIconIsCroppedToASquareAroundItsPixels)
{
    Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/report.txt", IconKind::File);
    tz2::Texture* picture = icon->getPictureSprite()->getTexture();
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->isShellIcon());
    ASSERT_NE(picture->getImage(), nullptr) << "the shell's icon is on the device";
    const tz2::RectInt& bounds = picture->getVisibleBounds();
    const tz2::RectInt crop = icon->getPictureSprite()->getSourceRect();
    EXPECT_EQ(crop, squareCropOfShellIcon(bounds, picture->getTextureWidth(), picture->getTextureHeight()));
    // The drawn pixels lie inside the crop (columns counted back from the
    // right edge).
    EXPECT_LE(crop.left, picture->getTextureWidth() - 1 - bounds.right);
    // With a texture 256 wide and bounds from 100 to 150, the drawn columns are 255 - 150 = 105 to
    // 255 - 100 = 155, and the crop has to span them.
    EXPECT_GE(crop.right, picture->getTextureWidth() - 1 - bounds.left);
    EXPECT_LE(crop.top, bounds.top);
    EXPECT_GE(crop.bottom, bounds.bottom);
    EXPECT_LT(crop.right - crop.left, picture->getTextureWidth() - 1) << "a box, not the whole texture";
    const int width = crop.right - crop.left, height = crop.bottom - crop.top;
    // Equal sides are demanded only of a crop that keeps clear of the borders; one that reaches a
    // border is not held to it.
    if (crop.left > 0 && crop.top > 0 && crop.right < 255 && crop.bottom < 255) {
        EXPECT_EQ(width, height);
    }
}

TEST_F(IconDx9Test, LabelsAreDrawnAgainAfterADeviceReset)
{
    Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/W.txt", IconKind::File);
    icon->getKeyShortcuts() = {'K'};
    icon->updateKeyShortcutBadge();

    // Device loss, resize, then the reset notice is the order to keep: Direct3D 9 refuses to reset
    // a device while resources in its default pool are still alive.
    m_Tarvek.onDeviceLost();
    // The texture object itself survives and only its Direct3D texture is gone. The cast is to a
    // reference, so a wrong type would throw instead of giving null.
    EXPECT_EQ(dynamic_cast<tz2::TextureDx9&>(*icon->getLabelTexture()).getD3DTexture(), nullptr)
        << "the page went with the device";
    // The size is the same as before, so the labels come back because of the reset and not because
    // of new dimensions.
    m_pRenderer->resize(256, 256);
    expectScreenEffectReport();
    m_Tarvek.onDeviceReset();

    ASSERT_NE(icon->getLabelTexture(), nullptr);
    EXPECT_TRUE(m_Tarvek.labelShows(*icon, L"W"));
    tz2::Texture* badge = icon->getBadgeTexture();
    ASSERT_NE(badge, nullptr);
    tz2::ColorRGBAUChar corner;
    // The badge is read back from its texture, so this shows that its pixels were drawn anew and
    // not merely that the object exists.
    ASSERT_TRUE(badge->getColor(corner, 127, 127));
    EXPECT_EQ(corner.r, 255) << "the badge is white again";
}

} // namespace
