// The desktop icon on a Direct3D 9 device: the label's pixels, a theme
// picture, a shell icon with its square crop, and the labels drawn again
// after a device reset. The pixels are read back from the textures.
#include "desktop/items/Icon.h"
#include "desktop/items/IconGeometry.h"
#include "fund/image/Image.h"
#include "platform/ComPtr.h"
#include "renderer/rendererdx9/RendererDx9.h"
#include "scene/graphic/Sprite.h"
#include "scene/texture/Texture.h"
#include "support/HeadlessTarvek.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <d3dx9tex.h>

#include <memory>

namespace {

using tz2test::HeadlessTarvek;

struct LabelPixels {
    int opaqueWhite = 0; // text
    int transparent = 0; // background
    int other = 0;       // anti-aliased edges and anything else
};

LabelPixels countLabelPixels(tz2::Texture& label)
{
    LabelPixels counts;
    const std::unique_ptr<tz2::Image> image = label.getImage();
    if (!image) return counts;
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
        ASSERT_TRUE(m_Tarvek.setUp());
        // The test's program folder holds no screen effect; init says so once.
        m_pRenderer = dynamic_cast<tz2::RendererDx9*>(m_Tarvek.getRenderer());
        ASSERT_NE(m_pRenderer, nullptr);
        expectScreenEffectReport();
        m_Tarvek.createLabelFont(L"Arial", 48);
        m_Folder = tz2test::makeTempFolder(L"desktop");
    }

    // Init and every reset report the missing screen effect once.
    void expectScreenEffectReport()
    {
        if (!m_pRenderer->hasScreenEffect()) {
            EXPECT_TRUE(tz2test::tookAssertionContaining("Could not create screen effect!"));
        }
    }

    // A PNG of width x height in `colour`, written by D3DX.
    std::string pngBytes(int width, int height, D3DCOLOR colour)
    {
        tz2::ComPtr<IDirect3DTexture9> texture;
        EXPECT_TRUE(SUCCEEDED(m_pRenderer->getDevice()->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8,
                                                                      D3DPOOL_MANAGED, texture.outParam(), nullptr)));
        D3DLOCKED_RECT locked;
        if (texture && SUCCEEDED(texture->LockRect(0, &locked, nullptr, 0))) {
            for (int y = 0; y < height; ++y) {
                auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<char*>(locked.pBits) + y * locked.Pitch);
                for (int x = 0; x < width; ++x) row[x] = colour;
            }
            texture->UnlockRect(0);
        }
        const std::wstring file = m_Folder + L"/picture.png";
        EXPECT_TRUE(SUCCEEDED(D3DXSaveTextureToFileW(file.c_str(), D3DXIFF_PNG, texture.get(), nullptr)));
        return tz2test::readFileBytes(file);
    }

    tz2test::ComScope m_Com;
    HeadlessTarvek m_Tarvek{HeadlessTarvek::RendererKind::Device, 256, 256};
    tz2::RendererDx9* m_pRenderer = nullptr;
    std::wstring m_Folder;
};

TEST_F(IconDx9Test, LabelIsOpaqueWhiteTextOnTransparency)
{
    Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/W.txt", IconKind::File);
    tz2::Texture* label = icon->getLabelTexture();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isAutoMipMaps());
    const LabelPixels pixels = countLabelPixels(*label);
    EXPECT_GT(pixels.opaqueWhite, 50) << "the letter";
    EXPECT_GT(pixels.transparent, 256 * 256 / 2) << "the background";
    EXPECT_EQ(pixels.opaqueWhite + pixels.transparent + pixels.other, 256 * 256);
}

TEST_F(IconDx9Test, ThemePictureOfTheExtension)
{
    m_Tarvek.addThemeFile(L"txt.png", pngBytes(64, 32, D3DCOLOR_ARGB(255, 200, 10, 20)));
    Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/notes.TXT", IconKind::File);
    tz2::Texture* picture = icon->getPictureSprite()->getTexture();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isLoaded());
    EXPECT_EQ(picture->getImageWidth(), 64);
    EXPECT_EQ(picture->getImageHeight(), 32);
    tz2::ColorRGBAUChar pixel;
    ASSERT_TRUE(picture->getColor(pixel, 10, 10));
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
    EXPECT_GE(crop.right, picture->getTextureWidth() - 1 - bounds.left);
    EXPECT_LE(crop.top, bounds.top);
    EXPECT_GE(crop.bottom, bounds.bottom);
    EXPECT_LT(crop.right - crop.left, picture->getTextureWidth() - 1) << "a box, not the whole texture";
    const int width = crop.right - crop.left, height = crop.bottom - crop.top;
    if (crop.left > 0 && crop.top > 0 && crop.right < 255 && crop.bottom < 255) {
        EXPECT_EQ(width, height);
    }
}

TEST_F(IconDx9Test, LabelsAreDrawnAgainAfterADeviceReset)
{
    Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/W.txt", IconKind::File);
    icon->getKeyShortcuts() = {'K'};
    icon->updateKeyShortcutBadge();
    const tz2::Texture* before = icon->getLabelTexture();

    m_Tarvek.onDeviceLost();
    m_pRenderer->resize(256, 256);
    expectScreenEffectReport();
    m_Tarvek.onDeviceReset();

    tz2::Texture* label = icon->getLabelTexture();
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label, before);
    EXPECT_GT(countLabelPixels(*label).opaqueWhite, 50);
    tz2::Texture* badge = icon->getBadgeTexture();
    ASSERT_NE(badge, nullptr);
    tz2::ColorRGBAUChar corner;
    ASSERT_TRUE(badge->getColor(corner, 127, 127));
    EXPECT_EQ(corner.r, 255) << "the badge is white again";
}

} // namespace
