/*
 * Holds the one installed host in a global pointer and puts a do-nothing host in its place while
 * that pointer is null. Callers therefore get a reference from getSceneHost either way and need no
 * null check on the host itself, though pointers it returns can still be null.
 */
#include "scene/SceneHost.h"

#include "scene/graphic/postprocess/PostProcessEffect.h"

namespace tz2 {
namespace {

// The host while none is installed: no renderer, no frame.
class NeutralSceneHost final : public SceneHost {
public:
    bool hasRenderer() const override { return false; }
    int getRendererWidth() const override { return 0; }
    int getRendererHeight() const override { return 0; }
    int getFont(const std::wstring&, int, bool) override { return 0; }
    bool selectFont(int) override { return false; }
    int measureText(const wchar_t*, int, RectInt&, int) override { return 0; }
    Texture* createRendererTexture() override { return nullptr; }
    bool writeTextureLevels(const TextureWrite*, int) override { return false; }
    Texture* getRenderTarget(int) const override { return nullptr; }
    TextureManager* getTextureManager() const override { return nullptr; }
    void addPostProcess(PostProcess*) override {}
    void removePostProcess(PostProcess*) override {}
    std::unique_ptr<PostProcessEffect> createPostProcessEffect() override { return nullptr; }
    bool getFrameParity() const override { return true; }
    int getColorDepth() const override { return 32; }
    void invalidateRenderLists() override {}
};

NeutralSceneHost& neutralHost()
{
    // Built on the first call, then shared by later ones.
    static NeutralSceneHost host;
    return host;
}

SceneHost* g_pHost = nullptr;

} // namespace

SceneHost::~SceneHost() = default;

SceneHost& getSceneHost() { return g_pHost ? *g_pHost : neutralHost(); }

// The pointer is borrowed and no destructor here clears it, so the installer must pass null before
// its host goes away.
void setSceneHost(SceneHost* host) { g_pHost = host; }

bool hasSceneHost() { return g_pHost != nullptr; }

} // namespace tz2
