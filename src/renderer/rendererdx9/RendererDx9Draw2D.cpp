// RendererDx9: fonts and text, lines and outlines, sprites.
#include "renderer/rendererdx9/RendererDx9.h"

#include "renderer/rendererdx9/StateMapping.h"
#include "renderer/rendererdx9/TextureDx9.h"

namespace tz2 {

// ---- Fonts and text -----------------------------------------------------------

int RendererDx9::getFont(const std::wstring& face, int size, bool italic)
{
    // While a Reset is pending the font list gets no device; restoreFonts hands it over after the
    // Reset.
    return m_Fonts.getFont(m_bResetPending ? nullptr : m_pDevice.get(), face, size, italic);
}

bool RendererDx9::selectFont(int font)
{
    // A bad index leaves the former selection in force.
    if (!m_Fonts.isValidIndex(font)) return false;
    m_Font = font;
    return true;
}

// All drawText overloads end here with their colour packed as ARGB. Returns the height of the
// text, or 0 without a font or text.
int RendererDx9::drawTextPacked(const wchar_t* text, int length, const RectInt& rect, int format, std::uint32_t argb)
{
    ID3DXFont* font = m_Fonts.getD3DXFontFor(m_Font, text, length);
    if (!font || !text) return 0;
    RECT area = {rect.left, rect.top, rect.right, rect.bottom};
    const DWORD d3dFormat = dx9map::mapTextFormat(format);
    if (!m_pSprite) return font->DrawTextW(nullptr, text, length, &area, d3dFormat, argb);
    // The shared sprite spares D3DX a sprite of its own per call; inside an
    // open batch the text joins the batch. Its glyphs stand where the
    // rectangle says, not under the last sprite's transform.
    static const D3DXMATRIX identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    // The identity stays set after the call: a sprite drawn next in the same batch with a null
    // matrix lands at the origin, not under the matrix used before the text.
    m_pSprite->SetTransform(&identity);
    if (m_bSpriteBatchOpen) return font->DrawTextW(m_pSprite.get(), text, length, &area, d3dFormat, argb);
    if (FAILED(m_pSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE)))
        return font->DrawTextW(nullptr, text, length, &area, d3dFormat, argb);
    // The glyphs stand 1:1 on the pixels: sampled linearly they blur at the
    // half-texel offset (Wine's sprite), and a dot or a thin stroke fades
    // into the ground. The sprite's End gives the filters of before back.
    m_pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    m_pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    const int height = font->DrawTextW(m_pSprite.get(), text, length, &area, d3dFormat, argb);
    m_pSprite->End();
    return height;
}

int RendererDx9::drawText(const wchar_t* text, int length, const RectInt& rect, int format, const ColorRGBAUChar& color)
{
    return drawTextPacked(text, length, rect, format, color.toARGB());
}

int RendererDx9::drawText(const wchar_t* text, int length, const RectInt& rect, int format, const ColorBGRUChar& color)
{
    return drawTextPacked(text, length, rect, format, color.toARGB());
}

int RendererDx9::drawText(const wchar_t* text, int length, const RectInt& rect, int format, const ColorRGBFloat& color)
{
    return drawTextPacked(text, length, rect, format, color.toARGB());
}

int RendererDx9::drawText(const wchar_t* text, int length, const RectInt& rect, int format, const ColorRGBAFloat& color)
{
    return drawTextPacked(text, length, rect, format, color.toARGB());
}

// DT_CALCRECT makes D3DX compute the rectangle without drawing, so the colour is 0 and no sprite
// is needed. The font is looked up with the same arguments as in drawTextPacked, so measured and
// drawn text agree. Without a font or text, rect is left as it came.
int RendererDx9::measureText(const wchar_t* text, int length, RectInt& rect, int format)
{
    ID3DXFont* font = m_Fonts.getD3DXFontFor(m_Font, text, length);
    if (!font || !text) return 0;
    RECT area = {rect.left, rect.top, rect.right, rect.bottom};
    const int height = font->DrawTextW(nullptr, text, length, &area, dx9map::mapTextFormat(format) | DT_CALCRECT, 0);
    rect = RectInt(area.left, area.top, area.right, area.bottom);
    return height;
}

// ---- Lines ----------------------------------------------------------------------

void RendererDx9::beginLines(float width, bool antialias)
{
    if (!m_bHaveLines) return;
    // The setting goes in before the other overload begins the lines.
    m_Lines.setAntialias(antialias);
    beginLines(width);
}

void RendererDx9::beginLines(float width)
{
    if (!m_bHaveLines) return;
    // Kept here as well as in m_Lines because drawRect needs the width to build its segments.
    m_fLineWidth = width;
    m_Lines.setWidth(width);
    m_Lines.begin();
}

void RendererDx9::endLines()
{
    if (m_bHaveLines) m_Lines.end();
}

void RendererDx9::drawSegments(const std::vector<LineSegment>& segments)
{
    if (m_bHaveLines && !segments.empty()) m_Lines.drawSegments(segments.data(), segments.size(), m_LineColor);
}

void RendererDx9::drawPolyline(const Vector2Float* points, int count)
{
    // One point makes no line, and a negative count would become a huge number in the cast to
    // size_t.
    if (!m_bHaveLines || !points || count < 2) return;
    m_Lines.drawPolyline(points, static_cast<size_t>(count), m_LineColor);
}

// Common path of the circle, spoke and ellipse methods: the shape is turned into segments and
// drawn in one call with the current line colour. The outline-only methods pass a null hub. Call
// it between beginLines and endLines.
void RendererDx9::drawEllipseShape(float x, float y, float rx, float ry, float step, const Vector2Float* hub)
{
    if (!m_bHaveLines) return;
    std::vector<LineSegment> segments;
    appendEllipseSegments(segments, x, y, rx, ry, step, hub);
    drawSegments(segments);
}

void RendererDx9::drawCircle(float x, float y, float radius, float angleStep)
{
    drawEllipseShape(x, y, radius, radius, angleStep, nullptr);
}

// The hub may lie away from the centre of the circle; the overload below puts it at the centre.
void RendererDx9::drawCircleSpokes(float x, float y, float hubX, float hubY, float radius, float angleStep)
{
    const Vector2Float hub(hubX, hubY);
    drawEllipseShape(x, y, radius, radius, angleStep, &hub);
}

void RendererDx9::drawCircleSpokes(float x, float y, float radius, float angleStep)
{
    const Vector2Float hub(x, y);
    drawEllipseShape(x, y, radius, radius, angleStep, &hub);
}

void RendererDx9::drawEllipse(float x, float y, float radiusX, float radiusY, float angleStep)
{
    drawEllipseShape(x, y, radiusX, radiusY, angleStep, nullptr);
}

void RendererDx9::drawRect(const RectFloat& rect)
{
    if (!m_bHaveLines) return;
    std::vector<LineSegment> segments;
    // The line width goes into the segments, so it must be the one given to the last beginLines.
    appendRectSegments(segments, rect, m_fLineWidth);
    drawSegments(segments);
}

// ---- Sprites ----------------------------------------------------------------------

void RendererDx9::beginSprites(int flags)
{
    // Batches do not nest: a second begin is ignored, and the flags of the first stay in force
    // until endSprites.
    if (!m_pSprite || m_bSpriteBatchOpen) return;
    m_bSpriteBatchOpen = true;
    // A new batch starts without the tint states, so the first tinted sprite must set them even if
    // its tint equals the last one used.
    m_bBatchTintSet = false;
    m_pSprite->Begin(dx9map::mapSpriteFlags(flags));
    // The texture modulated by the sprite's colour.
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
}

void RendererDx9::beginSprites()
{
    if (!m_pSprite || m_bSpriteBatchOpen) return;
    m_bSpriteBatchOpen = true;
    m_bBatchTintSet = false;
    m_pSprite->Begin(dx9map::mapSpriteFlags(dx9map::kDefaultSpriteFlags));
}

// End draws what is still queued. Without an open batch this does nothing, so the release paths
// can call it at any time.
void RendererDx9::endSprites()
{
    if (!m_pSprite || !m_bSpriteBatchOpen) return;
    m_bSpriteBatchOpen = false;
    m_pSprite->End();
}

// Shared check of both sprite methods: it needs an open batch and a texture of the Direct3D 9
// kind. A null matrix keeps the transform set last, by a sprite or by text. The transform is
// changed even when the texture turns out to have no device texture and the result is false.
bool RendererDx9::prepareSprite(Texture* texture, const Matrix4* matrix, IDirect3DTexture9*& d3dTexture)
{
    if (!m_pSprite || !m_bSpriteBatchOpen || !texture || !texture->isKindOf(TextureDx9::classRtti())) return false;
    d3dTexture = static_cast<TextureDx9*>(texture)->getD3DTexture();
    if (matrix) m_pSprite->SetTransform(reinterpret_cast<const D3DXMATRIX*>(matrix->data()));
    // A texture without a device texture (not loaded, or released) draws
    // nothing, as D3DX would refuse it anyway.
    return d3dTexture != nullptr;
}

void RendererDx9::drawSprite(Texture* texture, const RectInt& source, const ColorRGBAUChar& color,
                             const Matrix4* matrix)
{
    IDirect3DTexture9* d3dTexture = nullptr;
    if (!prepareSprite(texture, matrix, d3dTexture)) return;
    const RECT area = {source.left, source.top, source.right, source.bottom};
    // With null for centre and position the sprite's upper left corner sits at the origin, so the
    // matrix alone places it. A source of 0, 0, 32, 32 under a plain move by 100, 50 covers x 100
    // to 132 and y 50 to 82.
    m_pSprite->Draw(d3dTexture, &area, nullptr, nullptr, color.toARGB());
}

void RendererDx9::drawSpriteTinted(Texture* texture, const RectInt& source, const ColorRGBAUChar& color,
                                   const ColorRGBAUChar& tint, const Matrix4* matrix)
{
    IDirect3DTexture9* d3dTexture = nullptr;
    if (!prepareSprite(texture, matrix, d3dTexture)) return;
    // tint + texture x colour; the stage stays so after the call. The batch
    // draws its queued sprites with the states of that moment: those drawn
    // with another tint go first, and the states are set only when they
    // change.
    const std::uint32_t argb = tint.toARGB();
    // For tinted sprites with tints A, A, B in one batch, the first sets the states, the second
    // skips this block, and the third flushes both A sprites before setting B.
    if (!m_bBatchTintSet || argb != m_uBatchTint) {
        if (m_bBatchTintSet) m_pSprite->Flush();
        m_pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, argb);
        // Only the colour operation changes; the alpha operation is left alone, so the tint's
        // alpha does not add to the sprite's.
        m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MULTIPLYADD);
        m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG0, D3DTA_TFACTOR);
        m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        m_pDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        m_uBatchTint = argb;
        m_bBatchTintSet = true;
    }
    const RECT area = {source.left, source.top, source.right, source.bottom};
    m_pSprite->Draw(d3dTexture, &area, nullptr, nullptr, color.toARGB());
}

} // namespace tz2
