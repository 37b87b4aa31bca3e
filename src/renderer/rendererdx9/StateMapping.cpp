/*
 * Turns engine numbers into Direct3D 9 values with no device and no state kept between calls, so
 * the functions can run in any order. The compare, material and stage argument mappings index a
 * constant array after a range check, the blend mappings test the number against a list and add
 * one, and the flag mappings work on bits. `out` is written only after the number has been
 * accepted, so a caller can keep its old value on false.
 */
#include "renderer/rendererdx9/StateMapping.h"

#include <d3d9.h>
#include <initializer_list>

#include <cmath>

namespace tz2 {
namespace dx9map {

namespace {

bool isOneOf(int value, std::initializer_list<int> list)
{
    for (int v : list)
        if (v == value) return true;
    return false;
}

} // namespace

bool mapCompareFunction(int engine, std::uint32_t& out)
{
    // The engine's order is not D3DCMPFUNC's, so adding one would not do: engine 0 gives
    // D3DCMP_LESSEQUAL (4), engine 2 gives D3DCMP_LESS (2).
    static const std::uint32_t table[8] = {D3DCMP_LESSEQUAL, D3DCMP_NEVER,    D3DCMP_LESS,         D3DCMP_EQUAL,
                                           D3DCMP_GREATER,   D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_ALWAYS};
    if (engine < 0 || engine > 7) return false;
    out = table[engine];
    return true;
}

bool mapBlendSource(int engine, std::uint32_t& out)
{
    // Engine 4 becomes D3DBLEND_SRCALPHA (5), while 2 and 10 are refused.
    if (!isOneOf(engine, {0, 1, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14})) return false;
    out = static_cast<std::uint32_t>(engine + 1);
    return true;
}

bool mapBlendDestination(int engine, std::uint32_t& out)
{
    // The source list without 4; engine 5 becomes D3DBLEND_INVSRCALPHA (6).
    if (!isOneOf(engine, {0, 1, 3, 5, 6, 7, 8, 9, 11, 12, 13, 14})) return false;
    out = static_cast<std::uint32_t>(engine + 1);
    return true;
}

bool mapRenderStatesBlend(int engine, std::uint32_t& out)
{
    if (!isOneOf(engine, {3, 5, 6, 7, 8, 9, 11, 12, 13, 14})) return false;
    out = static_cast<std::uint32_t>(engine + 1);
    return true;
}

bool mapMaterialColorState(int which, std::uint32_t& out)
{
    static const std::uint32_t table[4] = {D3DRS_DIFFUSEMATERIALSOURCE, D3DRS_SPECULARMATERIALSOURCE,
                                           D3DRS_AMBIENTMATERIALSOURCE, D3DRS_EMISSIVEMATERIALSOURCE};
    if (which < 0 || which > 3) return false;
    out = table[which];
    return true;
}

bool mapMaterialSource(int source, std::uint32_t& out)
{
    static const std::uint32_t table[3] = {D3DMCS_COLOR1, D3DMCS_COLOR2, D3DMCS_MATERIAL};
    if (source < 0 || source > 2) return false;
    out = table[source];
    return true;
}

bool mapTextureStageValue(int type, int value, std::uint32_t& out)
{
    // Values of types outside this list, such as an operation or a filter index, are not checked
    // at all.
    if (!isOneOf(type, {D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2, D3DTSS_COLORARG0,
                        D3DTSS_ALPHAARG0, D3DTSS_RESULTARG})) {
        out = static_cast<std::uint32_t>(value);
        return true;
    }
    static const std::uint32_t arguments[10] = {D3DTA_DIFFUSE,    D3DTA_CURRENT,       D3DTA_TEXTURE,  D3DTA_TFACTOR,
                                                D3DTA_SPECULAR,   D3DTA_TEMP,          D3DTA_CONSTANT, D3DTA_SELECTMASK,
                                                D3DTA_COMPLEMENT, D3DTA_ALPHAREPLICATE};
    if (value < 0 || value > 9) return false;
    out = arguments[value];
    return true;
}

std::uint32_t mapTextFormat(int engineFlags)
{
    // The bits are tested one by one and combined: 48 (16 + 32) gives DT_CENTER | DT_VCENTER, and
    // 0 gives 0, which DrawText reads as top left.
    static const struct {
        int engine;
        std::uint32_t format;
    } table[] = {{1, DT_BOTTOM},        {8, DT_RIGHT},        {16, DT_CENTER},  {32, DT_VCENTER},
                 {64, DT_CALCRECT},     {128, DT_EXPANDTABS}, {256, DT_NOCLIP}, {512, DT_RTLREADING},
                 {1024, DT_SINGLELINE}, {2048, DT_WORDBREAK}};
    std::uint32_t format = 0;
    for (const auto& row : table)
        if (engineFlags & row.engine) format |= row.format;
    return format;
}

std::uint32_t mapSpriteFlags(int engineFlags) { return static_cast<std::uint32_t>(engineFlags) & 511u; }

Matrix4 perspectiveMatrix(float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    Matrix4 m;
    for (float& e : m.m) e = 0.0f;
    const float c = 1.0f / std::tan(fieldOfView * 0.5f);
    m(0, 0) = c / aspect;
    m(1, 1) = c;
    // Depth runs from 0 at the near plane to 1 at the far one: with near 1 and far 3 this is 1.5
    // and (3,2) is -1.5, so z = 3 gives (4.5 - 1.5) / 3 = 1. The planes must differ and `aspect`
    // must not be 0.
    m(2, 2) = farPlane / (farPlane - nearPlane);
    m(2, 3) = 1.0f;
    m(3, 2) = -nearPlane * farPlane / (farPlane - nearPlane);
    return m;
}

} // namespace dx9map
} // namespace tz2
