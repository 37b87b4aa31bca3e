// Device states the renderer applies that have no scene class of their own:
// plain records handed to `Renderer::applyAlphaTest`, `applyZState`,
// `applyMaterialSource` and `applyRenderStates`. The numbers are the
// engine's (see the renderer's mapping tables), not Direct3D's.
#pragma once

namespace tz2 {

class AlphaBlend;
class Blend;

struct AlphaTestState {
    bool enabled = false;
};

struct DepthState {
    bool zEnabled = true;
    bool zWriteEnabled = true;
    // Engine compare function 0..7 (0 less or equal, 1 never, 2 less,
    // 3 equal, 4 greater, 5 not equal, 6 greater or equal, 7 always).
    int compareFunction = 0;
};

struct MaterialSourceState {
    // 0 diffuse, 1 specular, 2 ambient, 3 emissive.
    int whichColor = 0;
    // 0 vertex colour 1, 1 vertex colour 2, 2 the material.
    int source = 2;
};

// Up to four states applied together, each only when present, in the order
// alpha blend, alpha test, blend, depth. The pointers are borrowed for the call.
struct RenderStateSet {
    const AlphaBlend* alphaBlend = nullptr;
    const AlphaTestState* alphaTest = nullptr;
    const Blend* blend = nullptr;
    const DepthState* depth = nullptr;
};

} // namespace tz2
