/*
 * Checks that engine state numbers are turned into the matching Direct3D 9 constants and that
 * numbers without a counterpart are refused. The table functions report success as a bool and
 * write through a reference, so checkTable runs lists of cases over them and checks both results.
 * Texture stage values depend on a second argument and get a loop of their own. Text format and
 * sprite flags are bit sets returned directly, and the projection matrix is compared element by
 * element with its formula. No device is created.
 */
#include "renderer/rendererdx9/StateMapping.h"

#include "fund/math/MathConstants.h"

#include <gtest/gtest.h>

#include <d3d9.h>
#include <d3dx9core.h>

#include <cmath>

namespace {

using namespace tz2::dx9map;

// Placed in the output before each call. It equals none of the expected values, so finding it
// afterwards shows that a refusing mapping left the caller's variable alone.
constexpr std::uint32_t kUnset = 0xDEADBEEFu;

// When mapped is false, expected is not read; the 0 in those rows is a filler.
struct MapCase {
    const char* name;
    int engine;
    bool mapped;
    std::uint32_t expected;
};

// Runs one mapping over its cases. The checks are EXPECT, so a wrong row is reported by name and
// the later rows still run.
void checkTable(bool (*map)(int, std::uint32_t&), std::initializer_list<MapCase> cases)
{
    for (const MapCase& c : cases) {
        std::uint32_t out = kUnset;
        EXPECT_EQ(map(c.engine, out), c.mapped) << c.name;
        EXPECT_EQ(out, c.mapped ? c.expected : kUnset) << c.name;
    }
}

TEST(StateMapping, CompareFunctions)
{
    checkTable(mapCompareFunction, {{"less or equal", 0, true, D3DCMP_LESSEQUAL},
                                    {"never", 1, true, D3DCMP_NEVER},
                                    {"less", 2, true, D3DCMP_LESS},
                                    {"equal", 3, true, D3DCMP_EQUAL},
                                    {"greater", 4, true, D3DCMP_GREATER},
                                    {"not equal", 5, true, D3DCMP_NOTEQUAL},
                                    {"greater or equal", 6, true, D3DCMP_GREATEREQUAL},
                                    {"always", 7, true, D3DCMP_ALWAYS},
                                    {"8 unmapped", 8, false, 0},
                                    {"-1 unmapped", -1, false, 0}});
}

// The same engine number can be accepted by one list and refused by another: 4 is source alpha for
// the source factor, but is refused as a destination and by the short render state list. The three
// lists must therefore stay separate.
TEST(StateMapping, BlendFactorLists)
{
    checkTable(mapBlendSource, {{"zero", 0, true, D3DBLEND_ZERO},
                                {"source alpha", 4, true, D3DBLEND_SRCALPHA},
                                {"inverse blend factor", 14, true, D3DBLEND_INVBLENDFACTOR},
                                {"2 unmapped", 2, false, 0},
                                {"10 unmapped", 10, false, 0},
                                {"15 unmapped", 15, false, 0}});
    checkTable(mapBlendDestination, {{"one", 1, true, D3DBLEND_ONE},
                                     {"inverse source alpha", 5, true, D3DBLEND_INVSRCALPHA},
                                     {"source alpha is not a destination", 4, false, 0},
                                     {"2 unmapped", 2, false, 0}});
    checkTable(mapRenderStatesBlend, {{"inverse source colour", 3, true, D3DBLEND_INVSRCCOLOR},
                                      {"both inverse source alpha", 12, true, D3DBLEND_BOTHINVSRCALPHA},
                                      {"zero not in the short list", 0, false, 0},
                                      {"one not in the short list", 1, false, 0},
                                      {"source alpha not in the short list", 4, false, 0}});
}

TEST(StateMapping, MaterialSources)
{
    // The results here are plain numbers that rise with the engine value: 0 gives 145 and 3 gives
    // 148.
    checkTable(mapMaterialColorState, {{"diffuse", 0, true, 145},
                                       {"specular", 1, true, 146},
                                       {"ambient", 2, true, 147},
                                       {"emissive", 3, true, 148},
                                       {"4 unmapped", 4, false, 0}});
    checkTable(mapMaterialSource, {{"vertex colour 1", 0, true, D3DMCS_COLOR1},
                                   {"vertex colour 2", 1, true, D3DMCS_COLOR2},
                                   {"material", 2, true, D3DMCS_MATERIAL},
                                   {"3 unmapped", 3, false, 0}});
}

// The stage state type decides whether the value is looked up. For an argument 9 becomes
// D3DTA_ALPHAREPLICATE and 10 is refused, while for a colour operation both 9 and 10 come back
// unchanged.
TEST(StateMapping, TextureStageValues)
{
    const struct {
        const char* name;
        int type;
        int value;
        bool mapped;
        std::uint32_t expected;
    } cases[] = {
        {"colour argument 1, alpha replicate", D3DTSS_COLORARG1, 9, true, D3DTA_ALPHAREPLICATE},
        {"colour argument 1, complement", D3DTSS_COLORARG1, 8, true, D3DTA_COMPLEMENT},
        {"alpha argument 2, selection mask", D3DTSS_ALPHAARG2, 7, true, D3DTA_SELECTMASK},
        {"colour argument 0, texture factor", D3DTSS_COLORARG0, 3, true, D3DTA_TFACTOR},
        {"result argument, temporary", D3DTSS_RESULTARG, 5, true, D3DTA_TEMP},
        {"colour argument 1, 10 unmapped", D3DTSS_COLORARG1, 10, false, 0},
        {"alpha argument 0, -1 unmapped", D3DTSS_ALPHAARG0, -1, false, 0},
        {"colour operation passes 10", D3DTSS_COLOROP, 10, true, 10},
        {"colour operation passes 9", D3DTSS_COLOROP, 9, true, 9},
        {"texture coordinate index passes 0", D3DTSS_TEXCOORDINDEX, 0, true, 0},
    };
    for (const auto& c : cases) {
        std::uint32_t out = kUnset;
        EXPECT_EQ(mapTextureStageValue(c.type, c.value, out), c.mapped) << c.name;
        EXPECT_EQ(out, c.mapped ? c.expected : kUnset) << c.name;
    }
}

// Each engine bit is translated by itself and the results are joined: 48 is 16 | 32 and gives
// centring in both directions. DT_TOP and DT_LEFT are zero in Windows, so 6 yields 0. There is no
// failure result; bits without a meaning are dropped.
TEST(StateMapping, TextFormatBits)
{
    const struct {
        const char* name;
        int engine;
        std::uint32_t expected;
    } cases[] = {
        {"centred both ways", 48, DT_CENTER | DT_VCENTER},
        {"bottom", 1, DT_BOTTOM},
        {"top and left add nothing", 6, 0},
        {"right, single line, no clip", 8 | 1024 | 256, DT_RIGHT | DT_SINGLELINE | DT_NOCLIP},
        {"calculate, tabs, right to left, word break", 64 | 128 | 512 | 2048,
         DT_CALCRECT | DT_EXPANDTABS | DT_RTLREADING | DT_WORDBREAK},
        {"unknown bits ignored", 4096 | 8192, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(mapTextFormat(c.engine), c.expected) << c.name;
}

TEST(StateMapping, SpriteFlags)
{
    EXPECT_EQ(mapSpriteFlags(kDefaultSpriteFlags),
              static_cast<std::uint32_t>(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_DEPTH_BACKTOFRONT |
                                         D3DXSPRITE_DO_NOT_ADDREF_TEXTURE));
    // Sprite bits the mapping knows keep their D3DX value, while 512 and 1024 are masked off.
    EXPECT_EQ(mapSpriteFlags(D3DXSPRITE_OBJECTSPACE | 512 | 1024), static_cast<std::uint32_t>(D3DXSPRITE_OBJECTSPACE));
}

TEST(StateMapping, PerspectiveMatrix)
{
    const tz2::Matrix4 m = perspectiveMatrix(tz2::PI / 6.0f, 4.0f / 3.0f, 50.0f, 2000.0f);
    // The cotangent of half the field of view: the angle passed is PI / 6, so half is PI / 12 and
    // c is about 3.732. Row 0 divides it by the aspect ratio, about 2.799.
    const float c = 1.0f / std::tan(tz2::PI / 12.0f);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float expected = 0.0f;
            if (row == 0 && column == 0) expected = c / (4.0f / 3.0f);
            if (row == 1 && column == 1) expected = c;
            // Together with the term in row 3 this maps depth to 0..1 for row vectors. At z = 50
            // the sum is 51.28 - 51.28 = 0; at z = 2000 it is 2000, and dividing by w, which is z
            // through the 1 in row 2, gives 1.
            if (row == 2 && column == 2) expected = 2000.0f / 1950.0f;
            if (row == 2 && column == 3) expected = 1.0f;
            if (row == 3 && column == 2) expected = -50.0f * 2000.0f / 1950.0f;
            EXPECT_FLOAT_EQ(m(row, column), expected) << row << "," << column;
        }
}

} // namespace
