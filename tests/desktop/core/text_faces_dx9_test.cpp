// The faces the desktop's texts are drawn in, on a Direct3D 9 device: the
// menus and overlays in the face GDI made the label font in (no empty face
// left for the renderer's font mapper), and the names of every script on
// the labels and in the menus with glyphs of their own, not the missing
// glyph's box, the glyphs the face lacks taken from the face the system
// links to it. The label font is the one a start makes from the installed
// config.ini (no face, height 0).
#include "app/window/Window.h"
#include "desktop/base/LabelFont.h"
#include "desktop/items/LabelPainter.h"
#include "fund/image/Image.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "renderer/rendererdx9/Dx9TestSupport.h"
#include "renderer/rendererdx9/RendererDx9.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;

// One name of each script and a character the fonts lack, drawn as the
// missing glyph.
const struct {
    const char* script;
    const wchar_t* letters; // two letters that look different in any face
} kScripts[] = {
    {"Japanese", L"\u65e5\u672c"}, // 日本
    {"Greek", L"\u0394\u03bb"},    // Δλ
    {"German", L"\u00df\u00dc"},   // ßÜ
};
const wchar_t* const kMissingGlyph = L"\ue000"; // a private-use character no font here draws

class TextFacesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Tarvek.setUp());
        m_pRenderer = dynamic_cast<tz2::RendererDx9*>(m_Tarvek.getRenderer());
        ASSERT_NE(m_pRenderer, nullptr);
        if (!m_pRenderer->hasScreenEffect()) {
            EXPECT_TRUE(tz2test::tookAssertionContaining("Could not create screen effect!"));
        }
        m_Tarvek.shell().createLabelFont(L"", 0);
    }

    // The letter as a label draws it: white on black, the label font.
    std::vector<tz2::ColorRGBAUChar> labelPixels(const std::wstring& letter)
    {
        const std::unique_ptr<tz2::Image> image = m_Tarvek.labelPainter().paint(
            letter, DT_EDITCONTROL | DT_WORDBREAK | DT_CENTER, RGB(255, 255, 255), m_Tarvek.labelFont().get(), 64, 64);
        if (!image) return {};
        return std::vector<tz2::ColorRGBAUChar>(image->getPixels(), image->getPixels() + 64 * 64);
    }

    // The letter as a menu row draws it: the renderer's font of the menus'
    // face at size 10, on the back buffer.
    std::vector<std::uint32_t> menuPixels(const std::wstring& letter)
    {
        const int font = m_pRenderer->getFont(m_Tarvek.menuHost().getFontFace(), 10, false);
        m_pRenderer->selectFont(font);
        m_pRenderer->setClearColor(tz2::ColorRGBAUChar(0, 0, 0, 255));
        m_pRenderer->clear();
        m_pRenderer->beginScene();
        m_pRenderer->drawText(letter.c_str(), int(letter.size()), tz2::RectInt(4, 4, 120, 60), 6,
                              tz2::ColorRGBAUChar(255, 255, 255, 255));
        m_pRenderer->endScene();
        return dx9test::readRenderTarget(m_pRenderer->getDevice()).argb;
    }

    // Whether the system links a face to the label font's for the glyphs it
    // lacks (the test environment's prefix links its CJK font to its faces).
    bool faceIsLinked()
    {
        const std::wstring face = m_Tarvek.labelFont().m_FaceInUse;
        DWORD bytes = 0;
        return RegGetValueW(HKEY_LOCAL_MACHINE,
                            L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink", face.c_str(),
                            RRF_RT_REG_MULTI_SZ, nullptr, nullptr, &bytes) == ERROR_SUCCESS;
    }

    // The width of the text in the menus' font, pixels.
    int menuWidth(const std::wstring& text)
    {
        m_pRenderer->selectFont(m_pRenderer->getFont(m_Tarvek.menuHost().getFontFace(), 10, false));
        tz2::RectInt box(0, 0, 1000, 100);
        m_pRenderer->measureText(text.c_str(), int(text.size()), box, 6 | 32);
        return box.right - box.left;
    }

    tz2test::ComScope m_Com;
    HeadlessTarvek m_Tarvek{HeadlessTarvek::RendererKind::Device, 256, 256};
    tz2::RendererDx9* m_pRenderer = nullptr;
};

// The renderer's font mapper takes an empty face in the modern family,
// which is a monospace face; the labels' GDI font takes another. The menus
// ask for the face the labels show.
TEST_F(TextFacesTest, WithoutAConfiguredFaceTheMenusTakeTheLabelsProportionalFace)
{
    EXPECT_EQ(m_Tarvek.labelFont().m_FontName, L"") << "the setting stays as configured";
    const std::wstring face = m_Tarvek.menuHost().getFontFace();
    ASSERT_FALSE(face.empty());
    EXPECT_EQ(face, m_Tarvek.labelFont().m_FaceInUse);
    const int narrow = menuWidth(L"iiiiiiiiii"), wide = menuWidth(L"MMMMMMMMMM");
    ASSERT_GT(narrow, 0);
    EXPECT_GT(wide, 2 * narrow) << tz2::toNarrow(face) << ": a proportional face";
}

// The labels draw with GDI, whose font linking (the system's, configured
// in the prefix for the test environment) supplies the glyphs the face
// lacks.
TEST_F(TextFacesTest, LabelsDrawEveryScriptsLettersWithGlyphsOfTheirOwn)
{
    if (!faceIsLinked())
        GTEST_SKIP() << "no face is linked to " << tz2::toNarrow(m_Tarvek.labelFont().m_FaceInUse)
                     << " for the glyphs it lacks (scripts/wine-run.sh links the CJK font of scripts/setup.sh)";
    const std::vector<tz2::ColorRGBAUChar> missing = labelPixels(kMissingGlyph);
    ASSERT_FALSE(missing.empty());
    for (const auto& script : kScripts) {
        SCOPED_TRACE(script.script);
        const std::vector<tz2::ColorRGBAUChar> first = labelPixels(std::wstring(1, script.letters[0]));
        const std::vector<tz2::ColorRGBAUChar> second = labelPixels(std::wstring(1, script.letters[1]));
        EXPECT_NE(first, missing) << "the first letter is no missing glyph's box";
        EXPECT_NE(second, missing) << "the second letter is no missing glyph's box";
        EXPECT_NE(first, second) << "two letters, two glyphs";
    }
}

// The menus and overlays draw with Direct3D's font, whose layout takes the
// glyphs of its face alone under Wine: the renderer draws a text its face
// lacks glyphs of in the linked face.
TEST_F(TextFacesTest, MenusDrawEveryScriptsLettersWithGlyphsOfTheirOwn)
{
    if (!faceIsLinked())
        GTEST_SKIP() << "no face is linked to " << tz2::toNarrow(m_Tarvek.labelFont().m_FaceInUse)
                     << " for the glyphs it lacks (scripts/wine-run.sh links the CJK font of scripts/setup.sh)";
    const std::vector<std::uint32_t> missing = menuPixels(kMissingGlyph);
    ASSERT_FALSE(missing.empty());
    for (const auto& script : kScripts) {
        SCOPED_TRACE(script.script);
        const std::vector<std::uint32_t> first = menuPixels(std::wstring(1, script.letters[0]));
        const std::vector<std::uint32_t> second = menuPixels(std::wstring(1, script.letters[1]));
        EXPECT_NE(first, missing) << "the first letter is no missing glyph's box";
        EXPECT_NE(second, missing) << "the second letter is no missing glyph's box";
        EXPECT_NE(first, second) << "two letters, two glyphs";
    }
    // A name of two scripts across a line break draws no boxes either.
    const std::wstring name = L"\u65e5\u672c.txt\nFa\u00df";
    EXPECT_NE(menuPixels(name), menuPixels(L"\ue000\ue000.txt\nFa\u00df")) << "no boxes in the name";
}

} // namespace
