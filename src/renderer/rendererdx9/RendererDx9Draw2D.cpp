// RendererDx9: fonts and text, lines and outlines, sprites.
#include "renderer/rendererdx9/RendererDx9.h"

#include "renderer/SpriteScissor.h"
#include "renderer/rendererdx9/StateMapping.h"
#include "renderer/rendererdx9/TextureDx9.h"

#include <cstring>

namespace tz2 {

// ---- Fonts and text -----------------------------------------------------------

int RendererDx9::getFont(const std::wstring& face, int size, bool italic)
{
    return m_Fonts.getFont(m_bResetPending ? nullptr : m_pDevice.get(), face, size, italic);
}

bool RendererDx9::selectFont(int font)
{
    if (!m_Fonts.isValidIndex(font)) return false;
    m_Font = font;
    return true;
}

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
    // Glyphs have no cut of their own.
    endSpriteCut();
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
    m_Lines.setAntialias(antialias);
    beginLines(width);
}

void RendererDx9::beginLines(float width)
{
    if (!m_bHaveLines) return;
    // Lines drawn while a batch is open meet no sprite's scissor.
    endSpriteCut();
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
    if (!m_bHaveLines || !points || count < 2) return;
    m_Lines.drawPolyline(points, static_cast<size_t>(count), m_LineColor);
}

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
    appendRectSegments(segments, rect, m_fLineWidth);
    drawSegments(segments);
}

// ---- Sprites ----------------------------------------------------------------------

void RendererDx9::beginSprites(int flags)
{
    if (!m_pSprite || m_bSpriteBatchOpen) return;
    m_bSpriteBatchOpen = true;
    m_bBatchTintSet = false;
    const std::uint32_t d3dFlags = dx9map::mapSpriteFlags(flags);
    m_pSprite->Begin(d3dFlags);
    m_bBatchCuts = spriteStatesAllowCuts(d3dFlags);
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
    const std::uint32_t d3dFlags = dx9map::mapSpriteFlags(dx9map::kDefaultSpriteFlags);
    m_pSprite->Begin(d3dFlags);
    m_bBatchCuts = spriteStatesAllowCuts(d3dFlags);
}

void RendererDx9::endSprites()
{
    if (!m_pSprite || !m_bSpriteBatchOpen) return;
    m_bSpriteBatchOpen = false;
    m_pSprite->End();
    // The last sprites were drawn by End, within their scissor; the scissor
    // is left as the batch found it.
    if (m_bCutScissorOn) m_pDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    if (m_bBatchScissorSet) m_pDevice->SetScissorRect(&m_BatchScissorBefore);
    m_bCutScissorOn = false;
    m_bBatchScissorSet = false;
    m_bBatchCuts = false;
}

bool RendererDx9::spriteStatesAllowCuts(std::uint32_t d3dFlags)
{
    // Sorting batches draw their queue in an order of their own: a flush
    // for a new scissor would change it.
    constexpr std::uint32_t sorting = D3DXSPRITE_SORT_TEXTURE | D3DXSPRITE_SORT_DEPTH_BACKTOFRONT |
                                      D3DXSPRITE_SORT_DEPTH_FRONTTOBACK | D3DXSPRITE_DONOTMODIFY_RENDERSTATE;
    if (!m_pDevice || (d3dFlags & sorting) || !(d3dFlags & D3DXSPRITE_ALPHABLEND)) return false;
    const auto renderState = [&](D3DRENDERSTATETYPE state) {
        DWORD value = 0;
        return SUCCEEDED(m_pDevice->GetRenderState(state, &value)) ? value : 0xFFFFFFFFu;
    };
    const auto stageState = [&](DWORD stage, D3DTEXTURESTAGESTATETYPE state) {
        DWORD value = 0;
        return SUCCEEDED(m_pDevice->GetTextureStageState(stage, state, &value)) ? value : 0xFFFFFFFFu;
    };
    const auto samplerState = [&](D3DSAMPLERSTATETYPE state) {
        DWORD value = 0;
        return SUCCEEDED(m_pDevice->GetSamplerState(0, state, &value)) ? value : 0xFFFFFFFFu;
    };
    // A fragment whose texture alpha is 0 has alpha 0, which the alpha test
    // throws away (nothing written, depth and stencil neither).
    const DWORD alphaFunction = renderState(D3DRS_ALPHAFUNC);
    if (renderState(D3DRS_ALPHATESTENABLE) == FALSE || renderState(D3DRS_SCISSORTESTENABLE) != FALSE ||
        !(alphaFunction == D3DCMP_GREATER || (alphaFunction == D3DCMP_GREATEREQUAL && renderState(D3DRS_ALPHAREF) > 0)))
        return false;
    const DWORD alphaOp = stageState(0, D3DTSS_ALPHAOP);
    const bool alphaOfTexture = (alphaOp == D3DTOP_MODULATE && (stageState(0, D3DTSS_ALPHAARG1) == D3DTA_TEXTURE ||
                                                                stageState(0, D3DTSS_ALPHAARG2) == D3DTA_TEXTURE)) ||
                                (alphaOp == D3DTOP_SELECTARG1 && stageState(0, D3DTSS_ALPHAARG1) == D3DTA_TEXTURE) ||
                                (alphaOp == D3DTOP_SELECTARG2 && stageState(0, D3DTSS_ALPHAARG2) == D3DTA_TEXTURE);
    if (!alphaOfTexture || stageState(1, D3DTSS_COLOROP) != D3DTOP_DISABLE ||
        stageState(0, D3DTSS_TEXTURETRANSFORMFLAGS) != D3DTTFF_DISABLE || stageState(0, D3DTSS_TEXCOORDINDEX) != 0 ||
        renderState(D3DRS_WRAP0) != 0)
        return false;
    ComPtr<IDirect3DPixelShader9> pixelShader;
    ComPtr<IDirect3DVertexShader9> vertexShader;
    if (FAILED(m_pDevice->GetPixelShader(pixelShader.outParam())) || pixelShader ||
        FAILED(m_pDevice->GetVertexShader(vertexShader.outParam())) || vertexShader)
        return false;
    // Samples of the reach the rule knows: point, linear or anisotropic
    // filters, clamped, every level allowed.
    const DWORD minFilter = samplerState(D3DSAMP_MINFILTER), magFilter = samplerState(D3DSAMP_MAGFILTER);
    const DWORD mipFilter = samplerState(D3DSAMP_MIPFILTER);
    if (minFilter < D3DTEXF_POINT || minFilter > D3DTEXF_ANISOTROPIC || magFilter < D3DTEXF_POINT ||
        magFilter > D3DTEXF_ANISOTROPIC || mipFilter > D3DTEXF_LINEAR ||
        samplerState(D3DSAMP_ADDRESSU) != D3DTADDRESS_CLAMP || samplerState(D3DSAMP_ADDRESSV) != D3DTADDRESS_CLAMP ||
        samplerState(D3DSAMP_MAXMIPLEVEL) != 0)
        return false;
    m_BatchSampling.anisotropic = (minFilter == D3DTEXF_ANISOTROPIC || magFilter == D3DTEXF_ANISOTROPIC) &&
                                  samplerState(D3DSAMP_MAXANISOTROPY) > 1;
    const DWORD bias = samplerState(D3DSAMP_MIPMAPLODBIAS);
    std::memcpy(&m_BatchSampling.lodBias, &bias, sizeof bias);
    D3DVIEWPORT9 viewport;
    if (FAILED(m_pDevice->GetViewport(&viewport)) || FAILED(m_pDevice->GetScissorRect(&m_BatchScissorBefore)))
        return false;
    m_BatchTarget =
        RectInt(static_cast<int>(viewport.X), static_cast<int>(viewport.Y),
                static_cast<int>(viewport.X + viewport.Width), static_cast<int>(viewport.Y + viewport.Height));
    m_bCutScissorOn = false;
    m_bBatchScissorSet = false;
    return true;
}

bool RendererDx9::cutNextSprite(const TextureDx9& texture, const RectInt& source, const Matrix4* matrix)
{
    if (!m_bBatchCuts) return true;
    RectInt scissor;
    // Without a matrix the sprite keeps the transform before it: not cut.
    const SpriteCut cut = matrix ? cutSprite(texture.getInk(), source, *matrix, m_BatchTarget, m_BatchSampling, scissor)
                                 : SpriteCut::Whole;
    if (cut == SpriteCut::None) {
        ++m_iSpritesLeftOut;
        return false;
    }
    if (cut == SpriteCut::Whole) {
        endSpriteCut();
        return true;
    }
    ++m_iSpritesCut;
    if (m_bCutScissorOn && scissor == m_CutRect) return true;
    // The queued sprites are drawn with the scissor they were queued under.
    m_pSprite->Flush();
    const RECT rect = {scissor.left, scissor.top, scissor.right, scissor.bottom};
    m_pDevice->SetScissorRect(&rect);
    m_bBatchScissorSet = true;
    if (!m_bCutScissorOn) m_pDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    m_bCutScissorOn = true;
    m_CutRect = scissor;
    return true;
}

void RendererDx9::endSpriteCut()
{
    if (!m_bCutScissorOn) return;
    m_pSprite->Flush();
    m_pDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    m_bCutScissorOn = false;
}

bool RendererDx9::prepareSprite(Texture* texture, const RectInt& source, const Matrix4* matrix,
                                IDirect3DTexture9*& d3dTexture)
{
    if (!m_pSprite || !m_bSpriteBatchOpen || !texture || !texture->isKindOf(TextureDx9::classRtti())) return false;
    const auto& dx9 = *static_cast<TextureDx9*>(texture);
    d3dTexture = dx9.getD3DTexture();
    // A texture without a device texture (not loaded, or released) draws
    // nothing, as D3DX would refuse it anyway. The cut comes first: its
    // flush draws the queued sprites. A sprite left out still sets its
    // transform, which a sprite after it without one draws with.
    const bool drawn = d3dTexture != nullptr && cutNextSprite(dx9, source, matrix);
    if (matrix) m_pSprite->SetTransform(reinterpret_cast<const D3DXMATRIX*>(matrix->data()));
    return drawn;
}

void RendererDx9::drawSprite(Texture* texture, const RectInt& source, const ColorRGBAUChar& color,
                             const Matrix4* matrix)
{
    IDirect3DTexture9* d3dTexture = nullptr;
    if (!prepareSprite(texture, source, matrix, d3dTexture)) return;
    const RECT area = {source.left, source.top, source.right, source.bottom};
    m_pSprite->Draw(d3dTexture, &area, nullptr, nullptr, color.toARGB());
}

void RendererDx9::drawSpriteTinted(Texture* texture, const RectInt& source, const ColorRGBAUChar& color,
                                   const ColorRGBAUChar& tint, const Matrix4* matrix)
{
    IDirect3DTexture9* d3dTexture = nullptr;
    if (!prepareSprite(texture, source, matrix, d3dTexture)) return;
    // tint + texture x colour; the stage stays so after the call. The batch
    // draws its queued sprites with the states of that moment: those drawn
    // with another tint go first, and the states are set only when they
    // change.
    const std::uint32_t argb = tint.toARGB();
    if (!m_bBatchTintSet || argb != m_uBatchTint) {
        if (m_bBatchTintSet) m_pSprite->Flush();
        m_pDevice->SetRenderState(D3DRS_TEXTUREFACTOR, argb);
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
