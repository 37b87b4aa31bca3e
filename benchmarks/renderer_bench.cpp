// Frames per second of the Direct3D 9 renderer against bare D3DX loops doing
// the same work in the same run: 2,000 textured 64 x 64 sprites (one batch
// per frame, and one batch per sprite as the sprite drawers do it) and 2,000
// texts. Each frame clears, draws and presents. The ratio is the renderer's
// frame time over the bare loop's; 1.20 means the renderer costs 20% more.
// "scene": the installed scene's frame (data/scene/scene.qv beside the test
// programs, every object as the file has it, nothing of the desktop drawn)
// through the renderer, with its post-process passes at their files'
// parameters, where they leave the picture as it is, against the same frame
// with those parameters nudged so that they still do but draw all the same:
// the cost of the passes the renderer leaves out.
// Needs a display (run it through scripts/wine-run.sh). The screen effect is
// not beside this program, so the renderer reports it missing at start; no
// case here draws the full screen.
#include "fund/image/Image.h"
#include "fund/io/file/File.h"
#include "fund/io/file/logger/Logger.h"
#include "renderer/rendererdx9/RendererDx9.h"
#include "fund/object/Node.h"
#include "renderer/rendererdx9/TextureDx9.h"
#include "renderer/renderlist/RenderingBlock.h"
#include "scene/camera/Camera.h"
#include "scene/graphic/postprocess/PostProcess.h"
#include "scene/texture/TextureManager.h"
#include "support/BenchmarkSupport.h"
#include "support/RecordingSceneHost.h"

#include <d3dx9.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

using namespace tz2;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kItems = 2000;
constexpr int kFrames = 40;
constexpr int kRounds = 3;

double seconds()
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double timeFrames(const std::function<void()>& frame)
{
    const double start = seconds();
    for (int i = 0; i < kFrames; ++i) frame();
    return kFrames / (seconds() - start);
}

// Frames per second of both frames, the best of the rounds each; the rounds
// alternate so that both see the same machine load.
void measurePair(const std::function<void()>& first, const std::function<void()>& second, double& firstFps,
                 double& secondFps)
{
    first(); // warm up
    second();
    firstFps = secondFps = 0.0;
    for (int round = 0; round < kRounds; ++round) {
        firstFps = std::max(firstFps, timeFrames(first));
        secondFps = std::max(secondFps, timeFrames(second));
    }
}

void report(const char* what, double renderer, double bare)
{
    std::printf("%-34s renderer %7.1f fps   bare d3dx9 %7.1f fps   ratio %.2f\n", what, renderer, bare,
                bare / renderer);
}

float itemX(int i) { return static_cast<float>((i * 37) % (kWidth - 64)); }
float itemY(int i) { return static_cast<float>((i * 53) % (kHeight - 64)); }

} // namespace

// Runs the cases named on the command line ("sprites", "batches", "texts"),
// or all of them.
int main(int argc, char** argv)
{
    const auto wanted = [&](const char* name) { return tz2test::isBenchmarkWanted(argc, argv, name); };
    std::wstring log = L"renderer_bench.log";
    wchar_t temp[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH, temp)) log = std::wstring(temp) + log;
    Filename logFile(log.c_str());
    logFile.setRelative(false);
    getLogger().init(logFile);

    HWND window = tz2test::createBenchmarkWindow(L"OrvideRendererBench", kWidth, kHeight);
    RendererDx9 renderer(window, kWidth, kHeight, false);
    if (!renderer.init()) {
        std::printf("no device\n");
        return 1;
    }
    IDirect3DDevice9* device = renderer.getDevice();

    auto picture = std::make_unique<Image>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture->getPixels()[x + 64 * y] =
                ColorRGBAUChar(static_cast<uint8_t>(4 * x), static_cast<uint8_t>(4 * y), 128, 255);
    PtrOf<Texture> texture(renderer.createTexture(std::move(picture)));
    IDirect3DTexture9* d3dTexture = static_cast<TextureDx9*>(texture.get())->getD3DTexture();
    const RectInt source(0, 0, 64, 64);
    const RECT sourceRect = {0, 0, 64, 64};
    const ColorRGBAUChar white(255, 255, 255, 255), tint(20, 20, 20, 0);

    ComPtr<ID3DXSprite> sprite;
    ComPtr<ID3DXFont> font;
    D3DXCreateSprite(device, sprite.outParam());
    D3DXCreateFontW(device, -16, 0, 0, 0, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, DEFAULT_QUALITY,
                    FF_MODERN | DEFAULT_PITCH, L"Arial", font.outParam());
    const int rendererFont = renderer.getFont(L"Arial", 12, false);
    renderer.selectFont(rendererFont);

    const auto beginFrame = [&] {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        device->BeginScene();
    };
    const auto endFrame = [&] {
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
    };
    const auto matrixAt = [](int i) {
        Matrix4 m;
        m.setTranslation(itemX(i), itemY(i), 0.0f);
        return m;
    };

    const auto spritesRendererFrame = [&] {
        renderer.clear();
        renderer.beginScene();
        renderer.beginSprites();
        for (int i = 0; i < kItems; ++i) {
            const Matrix4 m = matrixAt(i);
            renderer.drawSpriteTinted(texture.get(), source, white, tint, &m);
        }
        renderer.endSprites();
        renderer.endScene();
        renderer.present();
    };
    // What the renderer's tinted sprite does, in plain D3DX calls.
    const DWORD kBareSpriteFlags =
        D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_DEPTH_BACKTOFRONT | D3DXSPRITE_DO_NOT_ADDREF_TEXTURE;
    const auto bareTintedSprite = [&](int i) {
        const Matrix4 m = matrixAt(i);
        device->SetRenderState(D3DRS_TEXTUREFACTOR, tint.toARGB());
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MULTIPLYADD);
        device->SetTextureStageState(0, D3DTSS_COLORARG0, D3DTA_TFACTOR);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        sprite->SetTransform(reinterpret_cast<const D3DXMATRIX*>(m.data()));
        sprite->Draw(d3dTexture, &sourceRect, nullptr, nullptr, white.toARGB());
    };
    const auto spritesBareFrame = [&] {
        beginFrame();
        sprite->Begin(kBareSpriteFlags);
        for (int i = 0; i < kItems; ++i) bareTintedSprite(i);
        sprite->End();
        endFrame();
    };
    if (wanted("sprites")) {
        double spritesRenderer, spritesBare;
        measurePair(spritesRendererFrame, spritesBareFrame, spritesRenderer, spritesBare);
        report("2,000 sprites, one batch", spritesRenderer, spritesBare);
    }

    const auto batchesRendererFrame = [&] {
        renderer.clear();
        renderer.beginScene();
        for (int i = 0; i < kItems; ++i) {
            const Matrix4 m = matrixAt(i);
            renderer.beginSprites();
            renderer.drawSpriteTinted(texture.get(), source, white, tint, &m);
            renderer.endSprites();
        }
        renderer.endScene();
        renderer.present();
    };
    const auto batchesBareFrame = [&] {
        beginFrame();
        for (int i = 0; i < kItems; ++i) {
            sprite->Begin(kBareSpriteFlags);
            bareTintedSprite(i);
            sprite->End();
        }
        endFrame();
    };
    if (wanted("batches")) {
        double batchesRenderer, batchesBare;
        measurePair(batchesRendererFrame, batchesBareFrame, batchesRenderer, batchesBare);
        report("2,000 sprites, a batch per sprite", batchesRenderer, batchesBare);
    }

    const auto textsRendererFrame = [&] {
        renderer.clear();
        renderer.beginScene();
        for (int i = 0; i < kItems; ++i) {
            const RectInt area(static_cast<int>(itemX(i)), static_cast<int>(itemY(i)), static_cast<int>(itemX(i)) + 200,
                               static_cast<int>(itemY(i)) + 40);
            renderer.drawText(L"Desktop icon", 12, area, 6, white);
        }
        renderer.endScene();
        renderer.present();
    };
    // What the renderer's text does, in plain D3DX calls: the sprite's
    // transform back to identity (the sprite cases leave it at their last
    // sprite's place, which moved most texts off the screen) and the glyphs
    // sampled by point (linear sampling costs Wine about twice as much).
    static const D3DXMATRIX identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    const auto textsBareFrame = [&] {
        beginFrame();
        for (int i = 0; i < kItems; ++i) {
            RECT area = {static_cast<LONG>(itemX(i)), static_cast<LONG>(itemY(i)), static_cast<LONG>(itemX(i)) + 200,
                         static_cast<LONG>(itemY(i)) + 40};
            sprite->SetTransform(&identity);
            sprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
            device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
            device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
            font->DrawTextW(sprite.get(), L"Desktop icon", 12, &area, DT_LEFT | DT_TOP, white.toARGB());
            sprite->End();
        }
        endFrame();
    };
    if (wanted("texts")) {
        double textsRenderer, textsBare;
        measurePair(textsRendererFrame, textsBareFrame, textsRenderer, textsBare);
        report("2,000 texts", textsRenderer, textsBare);
    }

    if (wanted("scene")) {
        tz2::PtrOf<tz2::TextureManager> textures(new tz2::TextureManager(&renderer));
        tz2test::RecordingSceneHost host(&renderer, textures.get());
        const tz2::Filename file((tz2::getProgramFolder() + L"/data/scene/scene.qv").c_str());
        tz2::Ptr root(tz2::Object::loadFromFile(file));
        if (!root) {
            std::printf("scene: %ls does not load\n", file.getFullPath().c_str());
        } else {
            tz2::PtrOf<tz2::Camera> camera(new tz2::Camera);
            tz2::RenderingBlock list;
            list.setDirty();
            int leftOut = 0;
            const auto sceneFrame = [&] {
                renderer.resetFrameCounters();
                list.fill(camera.get(), root.get());
                renderer.drawBlock(list);
                leftOut = renderer.getLeftOutPassCount();
                renderer.endFrame();
                renderer.present();
            };
            // Rectangles just inside the screen's edges (no pixel centre
            // lies outside them) and a bar at 999 thousandths of full
            // opacity change nothing that shows, but are no longer the
            // values at which the passes say they change nothing.
            const auto nudge = [&](bool on) {
                const tz2::Vector4Float rect = on ? tz2::Vector4Float(0.0001f, 0.0001f, 0.9999f, 0.9999f)
                                                  : tz2::Vector4Float(0.0f, 0.0f, 1.0f, 1.0f);
                for (tz2::PostProcess* pass : renderer.getPostProcesses()) {
                    if (pass->getFilename().getName() == L"ppaddbar")
                        pass->setParam0(tz2::Vector4Float(1.0f, 1.0f, 1.0f, on ? 0.999f : 1.0f));
                    else
                        pass->setParam0(rect);
                }
            };
            const auto sceneWithout = [&] {
                nudge(false);
                sceneFrame();
            };
            const auto sceneWith = [&] {
                nudge(true);
                sceneFrame();
            };
            double without, with;
            measurePair(sceneWithout, sceneWith, without, with);
            nudge(false);
            sceneFrame();
            const int leftOutAtRest = leftOut;
            nudge(true);
            sceneFrame();
            std::printf("%-34s %7.1f fps leaving %d passes out, %7.1f fps with %d left out   ratio %.2f\n",
                        "the scene's frame", without, leftOutAtRest, with, leftOut, with / without);
        }
    }

    texture = nullptr;
    sprite.reset();
    font.reset();
    DestroyWindow(window);
    return 0;
}
