#include "renderer/Renderer.h"

#include "fund/debug/Assert.h"
#include "fund/object/ClassBuilder.h"
#include "renderer/renderlist/RenderingBlock.h"
#include "scene/graphic/Renderable.h"
#include "scene/camera/Camera.h"
#include "scene/graphic/Circle.h"
#include "scene/graphic/Line.h"
#include "scene/graphic/Rect.h"
#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/SpriteBlock.h"
#include "scene/graphic/Text.h"
#include "scene/graphic/postprocess/PostProcess.h"
#include "scene/renderop/Clear.h"
#include "scene/renderop/FrameOperations.h"
#include "scene/renderop/RenderTargetOperations.h"
#include "scene/renderstate/AlphaBlend.h"
#include "scene/renderstate/MinMagMip.h"
#include "scene/renderstate/TextureStageState.h"
#include "scene/texture/Texture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace tz2 {

namespace {

// The entry as a T when its class record is T's or derives from it.
template <class T>
T* entryAs(Object& entry)
{
    return entry.isKindOf(T::classRtti()) ? dynamic_cast<T*>(&entry) : nullptr;
}

} // namespace

TZ2_DEFINE_CLASS(Renderer, "Renderer", Object)

bool Renderer::writeTextureLevels(const TextureWrite* writes, int count)
{
    if (!writes || count <= 0) return false;
    bool written = true;
    std::vector<bool> done(static_cast<size_t>(count), false);
    std::vector<PlacedPicture> placed;
    for (int first = 0; first < count; ++first) {
        if (done[static_cast<size_t>(first)]) continue;
        Texture* texture = writes[first].texture;
        placed.clear();
        for (int i = first; i < count; ++i)
            if (!done[static_cast<size_t>(i)] && writes[i].texture == texture) {
                placed.push_back(writes[i].placed);
                done[static_cast<size_t>(i)] = true;
            }
        if (!texture || !texture->writeLevels(placed.data(), static_cast<int>(placed.size()))) written = false;
    }
    return written;
}
void Renderer::describeClass(ClassBuilder<Renderer>&) {}

Renderer::Renderer(int width, int height, bool creationFlag)
    : m_iWidth(width), m_iHeight(height), m_bCreationFlag(creationFlag)
{
    (void)m_bCreationFlag;
}

Renderer::~Renderer() = default;

void Renderer::setSize(int width, int height)
{
    m_iWidth = width;
    m_iHeight = height;
}

void Renderer::setViewFromCamera(const Camera& camera) { setView(camera.getViewMatrix()); }

int Renderer::getTextLineHeight()
{
    RectInt rect(0, 0, 500, 500);
    measureText(L"T", 1, rect, 6);
    return rect.bottom - rect.top;
}

void Renderer::addDeviceLostCallback(DeviceCallback* callback)
{
    if (callback) m_DeviceLostCallbacks.emplace_back(callback);
}

void Renderer::addDeviceResetCallback(DeviceCallback* callback)
{
    if (callback) m_DeviceResetCallbacks.emplace_back(callback);
}

void Renderer::removeDeviceLostCallback(DeviceCallback* callback) { removeEqual(m_DeviceLostCallbacks, callback); }

void Renderer::removeDeviceResetCallback(DeviceCallback* callback) { removeEqual(m_DeviceResetCallbacks, callback); }

void Renderer::removeEqual(std::vector<PtrOf<DeviceCallback>>& list, DeviceCallback* callback)
{
    if (!callback) return;
    // The list's entry may be the only reference to the callback compared with.
    PtrOf<DeviceCallback> keep(callback);
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const PtrOf<DeviceCallback>& entry) { return entry->equals(*callback); }),
               list.end());
}

void Renderer::notifyDeviceLost() { notifyAll(m_DeviceLostCallbacks); }

void Renderer::notifyDeviceReset() { notifyAll(m_DeviceResetCallbacks); }

void Renderer::notifyAll(const std::vector<PtrOf<DeviceCallback>>& list)
{
    const std::vector<PtrOf<DeviceCallback>> snapshot = list;
    for (const PtrOf<DeviceCallback>& callback : snapshot) callback->invoke();
}

void Renderer::addPostProcess(PostProcess* effect) { m_PostProcesses.push_back(effect); }

void Renderer::removePostProcess(PostProcess* effect)
{
    m_PostProcesses.erase(std::remove(m_PostProcesses.begin(), m_PostProcesses.end(), effect), m_PostProcesses.end());
}

Texture* Renderer::getRenderTarget(int index) const
{
    if (index < 0 || index >= kRenderTargetCount) return nullptr;
    return m_RenderTargets[index].get();
}

Texture* Renderer::getFrameTarget(int index) const
{
    if (index < 0 || index >= kRenderTargetCount) return nullptr;
    return m_RenderTargets[m_FrameTargets.textureOf(index)].get();
}

void Renderer::storeRenderTarget(int index, Texture* texture)
{
    if (index < 0 || index >= kRenderTargetCount) return;
    m_RenderTargets[index] = texture;
}

bool Renderer::takeSamplerTexture(int sampler, Texture* texture)
{
    if (!texture || sampler < 0 || sampler >= kSamplerCount) return false;
    if (m_pSamplerTextures[sampler] == texture) return false;
    m_pSamplerTextures[sampler] = texture;
    ++m_iTextureSwitchCount;
    return true;
}

const Texture* Renderer::getSamplerTexture(int sampler) const
{
    if (sampler < 0 || sampler >= kSamplerCount) return nullptr;
    return m_pSamplerTextures[sampler];
}

void Renderer::resetFrameCounters()
{
    m_iOperationCount = 0;
    m_iTextureSwitchCount = 0;
}

void Renderer::endFrame() {}

void Renderer::drawBlock(const RenderingBlock& list)
{
    if (m_bDeviceLost) {
        if (isDeviceReady()) m_bDeviceLost = false;
        return;
    }
    const std::vector<Object*>& entries = list.getOperations();
    m_FrameTargets.reset(entries);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (PostProcess* effect = entryAs<PostProcess>(*entries[i])) {
            if (m_FrameTargets.leaveOut(*effect, entries, i + 1)) {
                ++m_iOperationCount;
                m_bPostProcessRan = true;
                continue;
            }
            m_FrameTargets.claimOutput(*effect);
        }
        drawElement(*entries[i]);
    }
    const int leftOut = m_FrameTargets.getLeftOutCount();
    m_FrameTargets.reset({});
    m_iLeftOutPasses = leftOut;
}

void Renderer::drawElement(Object& entry)
{
    ++m_iOperationCount;
    if (PostProcess* effect = entryAs<PostProcess>(entry)) {
        // The flag still tells the effect whether the entry before it was one.
        runPostProcess(*effect);
        m_bPostProcessRan = true;
        return;
    }
    m_bPostProcessRan = false;

    if (Texture* texture = entryAs<Texture>(entry)) setTexture(texture->getSampler(), texture);
    if (MinMagMip* filters = entryAs<MinMagMip>(entry)) applyMinMagMip(*filters);

    if (AlphaBlend* alphaBlend = entryAs<AlphaBlend>(entry))
        applyAlphaBlend(*alphaBlend);
    else if (TextureStageState* stage = entryAs<TextureStageState>(entry))
        applyTextureStageState(*stage);
    else if (Sprite* sprite = entryAs<Sprite>(entry))
        drawSpriteObject(*sprite);
    else if (SpriteBlock* sprites = entryAs<SpriteBlock>(entry))
        drawSpriteBlockObject(*sprites);
    else if (RenderBlock* renderables = entryAs<RenderBlock>(entry))
        drawRenderBlockObject(*renderables);
    else if (Text* text = entryAs<Text>(entry)) {
        if (text->isVisible()) {
            drawTextObject(*text);
            if (text->isBorderSet()) {
                const RectInt& box = text->getScreenPosSize();
                beginLines(1.0f);
                setLineColor(text->getBorderColor());
                drawRect(RectFloat(static_cast<float>(box.left), static_cast<float>(box.top),
                                   static_cast<float>(box.right), static_cast<float>(box.bottom)));
                endLines();
            }
        }
    } else if (Line* line = entryAs<Line>(entry))
        drawLineObject(*line);
    else if (Rect* rect = entryAs<Rect>(entry))
        drawRectObject(*rect);
    else if (entryAs<Begin>(entry))
        beginScene();
    else if (entryAs<End>(entry))
        endScene();
    else if (Clear* clearing = entryAs<Clear>(entry))
        clear(*clearing);

    if (RenderToTexture* toTexture = entryAs<RenderToTexture>(entry))
        setRenderTarget(m_FrameTargets.textureOf(toTexture->getWhichTexture()), 0);
    else if (RenderToTextureWithRendertarget* toTarget = entryAs<RenderToTextureWithRendertarget>(entry))
        setRenderTarget(m_FrameTargets.textureOf(toTarget->getWhichTexture()), toTarget->getWhichRenderTarget());
    else if (RenderToBack* toBack = entryAs<RenderToBack>(entry))
        drawRenderToBack(m_FrameTargets.textureOf(toBack->getWhichTexture()));
    else if (entryAs<Present>(entry)) {
        if (!present()) m_bDeviceLost = true;
    } else if (Circle* circle = entryAs<Circle>(entry))
        drawCircleObject(*circle);
}

void Renderer::drawSpriteObject(const Sprite& sprite)
{
    const RectInt& box = sprite.getScreenPosSize();
    if (!sprite.isVisible() || sprite.getColor().a == 0) return;
    if (box.right <= 0 || box.bottom <= 0 || box.left >= m_iWidth || box.top >= m_iHeight) return;
    Texture* texture = sprite.getTexture();
    if (!texture) return;
    drawSpriteOfRun(texture, sprite.getSourceRect(), sprite.getColor(), sprite.getHighlightColor(),
                    &sprite.getMatrix());
}

void Renderer::drawSpriteBlockObject(const SpriteBlock& block)
{
    if (!block.isEnabled()) return;
    beginSpriteRun();
    for (const Sprite* sprite : block.getSprites()) {
        if (!sprite || sprite->getColor().a == 0 || !sprite->isVisible()) continue;
        drawSpriteOfRun(sprite->getTexture(), sprite->getSourceRect(), sprite->getColor(), sprite->getHighlightColor(),
                        &sprite->getMatrix());
    }
    endSpriteRun();
}

void Renderer::drawRenderBlockObject(const RenderBlock& block)
{
    if (!block.isEnabled()) return;
    beginSpriteRun();
    for (Renderable* renderable : block.getRenderables())
        if (renderable) renderable->render();
    endSpriteRun();
}

void Renderer::beginSpriteRun()
{
    m_bSpriteRun = true;
    m_SpriteRun.begin(m_iWidth, m_iHeight);
}

void Renderer::endSpriteRun()
{
    m_bSpriteRun = false;
    if (m_SpriteRun.isEmpty()) return;
    beginSprites(kInOrderSpriteFlags);
    for (const uint32_t index : m_SpriteRun.drawOrder()) {
        const SpriteRun::Sprite& sprite = m_SpriteRun.at(index);
        drawSpriteTinted(sprite.texture, sprite.source, sprite.color, sprite.tint,
                         sprite.hasMatrix ? &sprite.matrix : nullptr);
    }
    endSprites();
    m_SpriteRun.begin(m_iWidth, m_iHeight);
}

void Renderer::drawSpriteOfRun(Texture* texture, const RectInt& source, const ColorRGBAUChar& color,
                               const ColorRGBAUChar& tint, const Matrix4* matrix)
{
    if (m_bSpriteRun) {
        m_SpriteRun.add(texture, source, color, tint, matrix);
        return;
    }
    beginSprites();
    drawSpriteTinted(texture, source, color, tint, matrix);
    endSprites();
}

void Renderer::drawTextObject(const Text& text)
{
    if (text.getColor().a == 0) return;
    selectFont(text.getFontIndex());
    drawText(text.getText().c_str(), text.getLength(), text.getScreenPosSize(), text.getAlignment(), text.getColor());
}

void Renderer::drawLineObject(const Line& line)
{
    if (!line.isVisible()) return;
    beginLines(line.getWidth(), line.getAntialiasing());
    setLineColor(line.getColor());
    drawPolyline(line.getPoints(), 2);
    endLines();
}

void Renderer::drawRectObject(const Rect& rect)
{
    if (!rect.isVisible()) return;
    beginLines(rect.getWidth(), rect.getAntialiasing());
    setLineColor(rect.getColor());
    drawRect(rect.getRect());
    endLines();
}

void Renderer::drawCircleObject(const Circle& circle)
{
    if (!circle.isVisible()) return;
    beginLines(circle.getWidth(), circle.getAntialiasing());
    setLineColor(circle.getColor());
    const Vector2Float& centre = circle.getCenter();
    if (circle.getWithAxis())
        drawCircleSpokes(centre.x, centre.y, circle.getRadius(), circle.getSmoothness());
    else
        drawCircle(centre.x, centre.y, circle.getRadius(), circle.getSmoothness());
    endLines();
}

void Renderer::drawRenderToBack(int index)
{
    // A number the renderer has no render target for (the alternating switch
    // numbers among them) comes from the scene, not from the device: it draws
    // nothing and is reported, once per number, instead of passing for a
    // lost device.
    if (index < 0 || index >= kRenderTargetCount) {
        if (m_ReportedRenderToBack.insert(index).second)
            TZ2_FAIL("Error in Renderer::drawElement. RenderToBack names render target " + std::to_string(index) +
                     ", which the renderer does not have; nothing is drawn.");
        return;
    }
    if (!drawRenderTarget(index)) m_bDeviceLost = true;
}

} // namespace tz2
