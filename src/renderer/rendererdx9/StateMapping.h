// The translation of the engine's state, format and flag numbers into
// Direct3D 9 and D3DX values: plain functions over numbers, so the tables
// are checked without a device.
//
// Every `map...` function answers false, leaving `out` untouched, for a
// number it does not map; the renderer then sets nothing.
#pragma once

#include "fund/math/Matrix4.h"

#include <cstdint>

namespace tz2 {
namespace dx9map {

// Depth compare function 0..7 to D3DCMPFUNC.
bool mapCompareFunction(int engine, std::uint32_t& out);

// Blend factors (engine number + 1 for the listed numbers): the source and
// destination lists of applyBlend, and the shorter common list of
// applyRenderStates.
bool mapBlendSource(int engine, std::uint32_t& out);
bool mapBlendDestination(int engine, std::uint32_t& out);
bool mapRenderStatesBlend(int engine, std::uint32_t& out);

// Which material colour (0 diffuse, 1 specular, 2 ambient, 3 emissive) to
// its D3DRS_...MATERIALSOURCE render state (145 to 148), and the source (0
// vertex colour 1, 1 vertex colour 2, 2 the material) to D3DMATERIALCOLORSOURCE.
bool mapMaterialColorState(int which, std::uint32_t& out);
bool mapMaterialSource(int source, std::uint32_t& out);

// The value of a texture-stage state: for the argument types (2, 3, 5, 6, 26,
// 27, 28) the engine argument 0..9, translated; for every other type the
// value unchanged.
bool mapTextureStageValue(int type, int value, std::uint32_t& out);

// The engine's text format bits to DrawText's DT_ flags (bits 2 and 4 and any
// unknown bit add nothing).
std::uint32_t mapTextFormat(int engineFlags);

// The engine's sprite flags: bits 1 to 256 as the D3DXSPRITE_ flags of the
// same value, higher bits dropped.
std::uint32_t mapSpriteFlags(int engineFlags);

// Alpha blend, sort back to front, no texture references.
constexpr int kDefaultSpriteFlags = 400;

// The left-handed perspective projection for a vertical field of view in
// radians: (0,0) = c / aspect, (1,1) = c, (2,2) = far / (far - near),
// (2,3) = 1, (3,2) = -near far / (far - near), c = 1 / tan(fov / 2).
Matrix4 perspectiveMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane);

} // namespace dx9map
} // namespace tz2
