// The desktop's frame at a desktop's size: 1,000 and 5,000 file icons (with
// their shared shell icons and labels) while the camera flies, each frame a
// little further and nearer, through the desktop's own frame (the icons'
// order and update with the hover pick, the render list's fill and the draw
// of the desktop's render block through the Direct3D 9 renderer, clear and
// present), against the same sprites drawn by the bare D3DX loop of
// renderer_bench (one sprite batch; per sprite its tint states, transform and
// draw): each frame's sprites (textures, source rectangles, colours,
// matrices) are taken from the desktop's frame as the renderer would draw
// them. Beside each frame time, the main thread's CPU time in the frame
// (what the frame's work and the wait for the device take of a core). The
// ratio is the desktop's frame time over the bare loop's; 1.30 means the
// desktop costs 30% more. The pointer circles over the view, so that the
// hover pick finds icons. The desktop's frame is also told in its three
// parts (wall time): the icons' update with the render list's fill, the
// draws handed to the device, and the present with the wait until the
// device has drawn the frame (the rasterizer's fill ends there). The post-process passes of the scene are
// not part of it (startup_bench and the program measure those).
//
// The sprite's Begin sets sampler 0 to anisotropic filtering at the
// device's maximum, and a software rasterizer pays for that filter on every
// pixel; the bare loop is timed once more with linear filters in its place,
// to show that share of the frame. Those frames look a little different (the
// anisotropic filter blurs more under a software rasterizer), so the figure
// only tells the cost: nothing in the desktop draws that way.
//
// The first flight, before the measured ones, also folds every sprite the
// renderer hands to the device (texture by first appearance, source
// rectangle, colour, tint, matrix bits, in their order) and each frame's
// hovered icon into a digest that the bench prints: two builds that draw
// the same frames print the same digest.
//
// Built on the tests' support (a `Tarvek` without the desktop), so it runs
// through the tests' main; ctest never runs it:
//   scripts/wine-run.sh --build build build/tests-bin/frame_bench.exe [--counts=1000,5000]
#include "desktop/base/CameraViews.h"
#include "desktop/base/ViewState.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "fund/object/PropertyTags.h"
#include "desktop/interaction/HoverState.h"
#include "renderer/rendererdx9/RendererDx9.h"
#include "renderer/rendererdx9/TextureDx9.h"
#include "renderer/renderlist/RenderingBlock.h"
#include "scene/camera/Camera.h"
#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/Sprite.h"
#include "scene/renderop/Clear.h"
#include "scene/renderop/FrameOperations.h"
#include "support/BenchmarkSupport.h"
#include "support/HeadlessTarvek.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <d3dx9.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using tz2test::nowMilliseconds;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kFrames = 40;
constexpr int kRounds = 3;

// One sprite as the bare loop draws it.
struct BareSprite {
    IDirect3DTexture9* texture;
    RECT source;
    D3DCOLOR color;
    D3DCOLOR tint;
    D3DXMATRIX matrix;
};

// A 64-bit FNV-1a digest of what the frames drew, with the textures
// numbered as they first came (their addresses differ from run to run).
class FrameDigest {
public:
    void addBytes(const void* bytes, size_t count)
    {
        const auto* at = static_cast<const unsigned char*>(bytes);
        for (size_t i = 0; i < count; ++i) m_uHash = (m_uHash ^ at[i]) * 0x100000001B3ull;
    }
    void addNumber(std::uint32_t value) { addBytes(&value, sizeof(value)); }
    void addTexture(const tz2::Texture* texture)
    {
        addNumber(m_TextureNumbers.emplace(texture, std::uint32_t(m_TextureNumbers.size())).first->second);
    }
    void addSprite(const tz2::Texture* texture, const tz2::RectInt& source, const tz2::ColorRGBAUChar& color,
                   const tz2::ColorRGBAUChar& tint, const tz2::Matrix4* matrix)
    {
        addTexture(texture);
        const std::int32_t rect[4] = {source.left, source.top, source.right, source.bottom};
        addBytes(rect, sizeof(rect));
        addNumber(color.toARGB());
        addNumber(tint.toARGB());
        addNumber(matrix ? 1u : 0u);
        if (matrix) addBytes(matrix->data(), 16 * sizeof(float));
        ++m_uSprites;
    }
    std::uint64_t hash() const { return m_uHash; }
    std::uint64_t sprites() const { return m_uSprites; }

private:
    std::uint64_t m_uHash = 0xCBF29CE484222325ull;
    std::uint64_t m_uSprites = 0;
    std::unordered_map<const tz2::Texture*, std::uint32_t> m_TextureNumbers;
};

// The device renderer, which folds the sprites it draws into a digest while
// one is given.
class DigestRenderer final : public tz2::RendererDx9 {
public:
    using tz2::RendererDx9::RendererDx9;
    void drawSpriteTinted(tz2::Texture* texture, const tz2::RectInt& source, const tz2::ColorRGBAUChar& color,
                          const tz2::ColorRGBAUChar& tint, const tz2::Matrix4* matrix) override
    {
        if (digest) digest->addSprite(texture, source, color, tint, matrix);
        tz2::RendererDx9::drawSpriteTinted(texture, source, color, tint, matrix);
    }
    FrameDigest* digest = nullptr;
};

class DigestTarvek final : public HeadlessTarvek {
public:
    using HeadlessTarvek::HeadlessTarvek;

protected:
    tz2::Renderer* newRenderer(HWND view, int width, int height, bool flag) override
    {
        auto* renderer = new DigestRenderer(view, width, height, flag);
        renderer->setColorDepth(getColorDepth());
        return renderer;
    }
};

// The sprites the renderer draws for the desktop's block this frame: each
// icon's picture, shortcut arrow and label as `Icon::render` hands them to
// `Renderer::drawSpriteObject`, which leaves out hidden, transparent and
// off-screen ones.
void takeSprites(const tz2::RenderBlock& block, std::vector<BareSprite>& out)
{
    out.clear();
    for (tz2::Renderable* renderable : block.getRenderables()) {
        const auto* icon = dynamic_cast<const Icon*>(renderable);
        if (!icon) continue;
        for (const tz2::Sprite* sprite :
             {icon->getPictureSprite(), icon->getLinkArrowSprite(), icon->getLabelSprite()}) {
            if (!sprite || !sprite->isVisible() || sprite->getColor().a == 0) continue;
            const tz2::RectInt& box = sprite->getScreenPosSize();
            if (box.right <= 0 || box.bottom <= 0 || box.left >= kWidth || box.top >= kHeight) continue;
            const auto* texture = dynamic_cast<const tz2::TextureDx9*>(sprite->getTexture());
            if (!texture || !texture->getD3DTexture()) continue;
            const tz2::RectInt& source = sprite->getSourceRect();
            BareSprite bare;
            bare.texture = texture->getD3DTexture();
            bare.source = RECT{source.left, source.top, source.right, source.bottom};
            bare.color = sprite->getColor().toARGB();
            bare.tint = sprite->getHighlightColor().toARGB();
            std::copy(sprite->getMatrix().data(), sprite->getMatrix().data() + 16, &bare.matrix._11);
            out.push_back(bare);
        }
    }
}

// The CPU time of the calling thread (user and kernel), in milliseconds.
double threadCpuMilliseconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) return 0.0;
    const auto ticks = [](const FILETIME& t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    return double(ticks(kernel) + ticks(user)) / 1e4;
}

// A frame's wall time and the main thread's CPU time in it, in ms, and the
// wall time of the desktop frame's parts (update, draw, present).
struct FrameCost {
    double wall = 1e30;
    double cpu = 0.0;
    double parts[3] = {0.0, 0.0, 0.0};
    void keepBetter(const FrameCost& other)
    {
        if (other.wall < wall) *this = other;
    }
};

template <typename Frames>
FrameCost measureFrames(const Frames& frames, const double* parts = nullptr)
{
    const double wall0 = nowMilliseconds(), cpu0 = threadCpuMilliseconds();
    frames();
    FrameCost cost{(nowMilliseconds() - wall0) / kFrames, (threadCpuMilliseconds() - cpu0) / kFrames};
    if (parts)
        for (int i = 0; i < 3; ++i) cost.parts[i] = parts[i] / kFrames;
    return cost;
}

void measure(int count)
{
    tz2test::ComScope com;
    DigestTarvek tarvek(HeadlessTarvek::RendererKind::Device, kWidth, kHeight);
    ASSERT_TRUE(tarvek.setUp());
    tz2test::takeAssertions(); // the program folder of the tests holds no screen effect
    auto* renderer = dynamic_cast<DigestRenderer*>(tarvek.getRenderer());
    ASSERT_NE(renderer, nullptr);
    IDirect3DDevice9* device = renderer->getDevice();

    // The icons in a grid four views wide and two high, at the default zoom.
    static const wchar_t* const kTypes[] = {L"txt", L"docx", L"pdf", L"zip", L"xlsx", L"html", L"mp3", L"exe"};
    const std::wstring folder = tz2test::makeTempFolder(L"frame");
    const int columns = std::max(1, static_cast<int>(std::sqrt(2.0 * count)));
    std::vector<const Icon*> made;
    for (int i = 0; i < count; ++i) {
        const std::wstring path = folder + L"/file" + std::to_wstring(10000 + i) + L"." + kTypes[i % 8];
        tz2::writeFile(path, "x", 1);
        Icon* icon = tarvek.makeIcon(path, IconKind::File);
        made.push_back(icon);
        icon->setSize(0.02f);
        icon->setCurrentSize(0.02f);
        icon->jumpToPosition(
            tz2::Vector2Float(4.0f * static_cast<float>(i % columns) / static_cast<float>(columns),
                              2.0f * static_cast<float>(i / columns) / static_cast<float>(columns / 2)));
    }

    // The frame's scene: begin, clear, the desktop's render block, end.
    tz2::PtrOf<tz2::Node> root(new tz2::Node);
    root->addLink(new tz2::Begin, tz2::tags::PropRenderingOperationSet());
    auto* clear = new tz2::Clear;
    clear->setColor(tz2::ColorRGBAFloat(1.0f, 1.0f, 1.0f, 1.0f));
    root->addLink(clear, tz2::tags::PropRenderingOperationSet());
    root->addLink(tarvek.scene().m_pDesktopBlock.get(), tz2::tags::PropRenderingOperationDraw());
    root->addLink(new tz2::End, tz2::tags::PropRenderingOperationDraw());
    tz2::PtrOf<tz2::Camera> camera(new tz2::Camera);
    tz2::RenderingBlock list;
    list.setDirty(); // filled on the first frame, kept afterwards as the program keeps it

    CameraView& view = tarvek.views().m_DesktopView;
    const CameraView start = view;
    std::vector<std::vector<BareSprite>> frames(kFrames);
    size_t drawn = 0;
    const auto fly = [&](int frame) {
        const float t = static_cast<float>(frame);
        view.offsetX = start.offsetX + 1.2f + 0.8f * std::sin(t / 9.0f);
        view.offsetY = start.offsetY + 0.4f + 0.3f * std::cos(t / 7.0f);
        view.zoomX = start.zoomX * (1.0f + 0.3f * std::sin(t / 5.0f));
        view.zoomY = view.zoomX * start.zoomY / start.zoomX;
        tarvek.hover().m_FramePointer =
            tz2::Vector2Float(0.5f + 0.3f * std::cos(t / 4.0f), 0.5f + 0.3f * std::sin(t / 4.0f));
    };
    // The frames fly the same way each time: the bare loop's sprites are
    // taken while warming up, outside the frames measured.
    bool takingSprites = true;
    FrameDigest digest;
    renderer->digest = &digest;
    double parts[3] = {};
    const auto desktopFrames = [&] {
        std::fill(std::begin(parts), std::end(parts), 0.0);
        for (int frame = 0; frame < kFrames; ++frame) {
            const double start = nowMilliseconds();
            fly(frame);
            tarvek.frameLoop().sortForFrame();
            tarvek.frameLoop().updateIconsAndHover();
            renderer->resetFrameCounters();
            list.fill(camera.get(), root.get());
            const double updated = nowMilliseconds();
            renderer->drawBlock(list);
            renderer->endFrame();
            const double drawn = nowMilliseconds();
            renderer->present();
            const double presented = nowMilliseconds();
            parts[0] += updated - start;
            parts[1] += drawn - updated;
            parts[2] += presented - drawn;
            if (!takingSprites) continue;
            takeSprites(*tarvek.scene().m_pDesktopBlock, frames[static_cast<size_t>(frame)]);
            const Icon* hovered = tarvek.hover().m_pHoveredIcon;
            const auto found = std::find(made.begin(), made.end(), hovered);
            digest.addNumber(hovered ? std::uint32_t(found - made.begin()) : 0xFFFFFFFFu);
        }
    };
    tz2::ComPtr<ID3DXSprite> sprite;
    ASSERT_TRUE(SUCCEEDED(D3DXCreateSprite(device, sprite.outParam())));
    const DWORD kBareSpriteFlags =
        D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_DEPTH_BACKTOFRONT | D3DXSPRITE_DO_NOT_ADDREF_TEXTURE;
    bool linearFilters = false;
    const auto bareFrames = [&] {
        for (const std::vector<BareSprite>& sprites : frames) {
            device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFFu, 1.0f, 0);
            device->BeginScene();
            sprite->Begin(kBareSpriteFlags);
            if (linearFilters) { // until End gives the sprite's states back
                device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
                device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
            }
            for (const BareSprite& s : sprites) {
                device->SetRenderState(D3DRS_TEXTUREFACTOR, s.tint);
                device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MULTIPLYADD);
                device->SetTextureStageState(0, D3DTSS_COLORARG0, D3DTA_TFACTOR);
                device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
                device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                sprite->SetTransform(&s.matrix);
                sprite->Draw(s.texture, &s.source, nullptr, nullptr, s.color);
            }
            sprite->End();
            device->EndScene();
            device->Present(nullptr, nullptr, nullptr, nullptr);
        }
    };

    // Warm up both, then the best of alternating rounds; the main thread's
    // CPU time is that of the round with the best frame time.
    desktopFrames();
    takingSprites = false;
    renderer->digest = nullptr;
    bareFrames();

    for (const auto& sprites : frames) drawn += sprites.size();
    FrameCost desktop, bare, bareLinear;
    for (int round = 0; round < kRounds; ++round) {
        desktop.keepBetter(measureFrames(desktopFrames, parts));
        bare.keepBetter(measureFrames(bareFrames));
        linearFilters = true;
        bareLinear.keepBetter(measureFrames(bareFrames));
        linearFilters = false;
    }
    std::printf("%d icons, the camera flying (%.0f sprites a frame): desktop %.2f ms a frame, main thread CPU "
                "%.2f ms (%.2f of the frame); bare d3dx9 %.2f ms, main thread CPU %.2f ms (%.2f); ratio %.2f\n"
                "  the desktop's frame: updating the icons and filling the list %.2f ms, handing the draws to the "
                "device %.2f ms, presenting and waiting until the device has drawn the frame %.2f ms\n"
                "  the bare loop with linear filters in place of the sprite's anisotropic ones: %.2f ms (%.2f of "
                "the bare loop's frame)\n",
                count, static_cast<double>(drawn) / kFrames, desktop.wall, desktop.cpu, desktop.cpu / desktop.wall,
                bare.wall, bare.cpu, bare.cpu / bare.wall, desktop.wall / bare.wall, desktop.parts[0], desktop.parts[1],
                desktop.parts[2], bareLinear.wall, bareLinear.wall / bare.wall);
    std::printf("  the frames' digest %016llx (%llu sprites drawn)\n", static_cast<unsigned long long>(digest.hash()),
                static_cast<unsigned long long>(digest.sprites()));
    std::fflush(stdout);
    root->removeLink(tarvek.scene().m_pDesktopBlock.get(), tz2::tags::PropRenderingOperationDraw());
}

TEST(FrameBench, FlyingOverTheIcons)
{
    for (const int count : tz2test::countsFromCommandLine(L"1000,5000")) measure(count);
}

} // namespace
