// Direct3D 9's own numbers for the settings the render states carry.
//
// The scene's render states store these numbers as plain ints so that scene
// headers stay free of Direct3D; the renderer passes them to the device (or
// translates the few that the states renumber: the texture-stage arguments
// and the blend factors, see TextureStageState.h and Blend.h). The names are
// Direct3D's, inside `tz2::d3d9`, so they never meet the global ones. The
// texture-argument values (Direct3D's D3DTA_ macros) are deliberately not
// named here: a macro of that name would rewrite them.
#pragma once

namespace tz2 {
namespace d3d9 {

// Texture-stage-state types (D3DTEXTURESTAGESTATETYPE).
constexpr int D3DTSS_COLOROP = 1;
constexpr int D3DTSS_COLORARG1 = 2;
constexpr int D3DTSS_COLORARG2 = 3;
constexpr int D3DTSS_ALPHAOP = 4;
constexpr int D3DTSS_ALPHAARG1 = 5;
constexpr int D3DTSS_ALPHAARG2 = 6;
constexpr int D3DTSS_COLORARG0 = 26;
constexpr int D3DTSS_ALPHAARG0 = 27;
constexpr int D3DTSS_RESULTARG = 28;

// Texture operations (D3DTEXTUREOP) start at 1; modulate is the device's own
// setting for stage 0's colour.
constexpr int D3DTOP_MODULATE = 4;

// Texture filters (D3DTEXTUREFILTERTYPE).
constexpr int D3DTEXF_NONE = 0;
constexpr int D3DTEXF_POINT = 1;
constexpr int D3DTEXF_LINEAR = 2;
constexpr int D3DTEXF_ANISOTROPIC = 3;

// Sampler-state types (D3DSAMPLERSTATETYPE) and texture address modes
// (D3DTEXTUREADDRESS).
constexpr int D3DSAMP_ADDRESSU = 1;
constexpr int D3DSAMP_ADDRESSV = 2;
constexpr int D3DSAMP_ADDRESSW = 3;
constexpr int D3DTADDRESS_WRAP = 1;
constexpr int D3DTADDRESS_MIRROR = 2;
constexpr int D3DTADDRESS_CLAMP = 3;

} // namespace d3d9
} // namespace tz2
