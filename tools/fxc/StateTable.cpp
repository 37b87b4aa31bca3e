/*
 * Maps the name of a state to its operation number, index kind and value kind. Three name lists
 * yield consecutive operation numbers from the first one of their group, and a short table adds
 * the object states. findState() merges them into one static table on its first call and then
 * searches it linearly, ignoring case. Position in a name list is therefore data: inserting,
 * removing or reordering a name changes the operations of others in that list.
 */
#include "StateTable.h"

#include <cctype>
#include <cstddef>

namespace fxc {
namespace {

// The operation of a name is firstOperation plus its position in names. ColorArg1 is third among
// the stage states, so it gets 0x67 + 2 = 0x69; MinFilter is the sixth sampler state and gets 0xa5
// + 5 = 0xaa.
struct Group {
    uint32_t firstOperation;
    StateIndex index;
    const char* const* names;
    size_t count;
};

// Render states, operations 0x00 to 0x66.
const char* const renderStates[] = {
    "ZEnable", "FillMode", "ShadeMode", "ZWriteEnable", "AlphaTestEnable", "LastPixel",
    "SrcBlend", "DestBlend", "CullMode", "ZFunc", "AlphaRef", "AlphaFunc", "DitherEnable",
    "AlphaBlendEnable", "FogEnable", "SpecularEnable", "FogColor", "FogTableMode", "FogStart",
    "FogEnd", "FogDensity", "RangeFogEnable", "StencilEnable", "StencilFail", "StencilZFail",
    "StencilPass", "StencilFunc", "StencilRef", "StencilMask", "StencilWriteMask",
    "TextureFactor", "Wrap0", "Wrap1", "Wrap2", "Wrap3", "Wrap4", "Wrap5", "Wrap6", "Wrap7",
    "Wrap8", "Wrap9", "Wrap10", "Wrap11", "Wrap12", "Wrap13", "Wrap14", "Wrap15", "Clipping",
    "Lighting", "Ambient", "FogVertexMode", "ColorVertex", "LocalViewer", "NormalizeNormals",
    "DiffuseMaterialSource", "SpecularMaterialSource", "AmbientMaterialSource",
    "EmissiveMaterialSource", "VertexBlend", "ClipPlaneEnable", "PointSize", "PointSize_Min",
    "PointSize_Max", "PointSpriteEnable", "PointScaleEnable", "PointScale_A", "PointScale_B",
    "PointScale_C", "MultiSampleAntialias", "MultiSampleMask", "PatchEdgeStyle",
    "DebugMonitorToken", "IndexedVertexBlendEnable", "ColorWriteEnable", "TweenFactor",
    "BlendOp", "PositionDegree", "NormalDegree", "ScissorTestEnable", "SlopeScaleDepthBias",
    "AntialiasedLineEnable", "MinTessellationLevel", "MaxTessellationLevel", "AdaptiveTess_X",
    "AdaptiveTess_Y", "AdaptiveTess_Z", "AdaptiveTess_W", "EnableAdaptiveTessellation",
    "TwoSidedStencilMode", "CCW_StencilFail", "CCW_StencilZFail", "CCW_StencilPass",
    "CCW_StencilFunc", "ColorWriteEnable1", "ColorWriteEnable2", "ColorWriteEnable3",
    "BlendFactor", "SRGBWriteEnable", "DepthBias", "SeparateAlphaBlendEnable", "SrcBlendAlpha",
    "DestBlendAlpha", "BlendOpAlpha",
};

// Texture stage states, operations 0x67 to 0x78.
const char* const stageStates[] = {
    "ColorOp", "ColorArg0", "ColorArg1", "ColorArg2", "AlphaOp", "AlphaArg0", "AlphaArg1",
    "AlphaArg2", "ResultArg", "BumpEnvMat00", "BumpEnvMat01", "BumpEnvMat10", "BumpEnvMat11",
    "TexCoordIndex", "BumpEnvLScale", "BumpEnvLOffset", "TextureTransformFlags", "Constant",
};

// Sampler states, operations 0xa5 to 0xb1.
const char* const samplerStates[] = {
    "AddressU", "AddressV", "AddressW", "BorderColor", "MagFilter", "MinFilter", "MipFilter",
    "MipMapLodBias", "MaxMipLevel", "MaxAnisotropy", "SRGBTexture", "ElementIndex", "DMAPOffset",
};

const Group groups[] = {
    {0x00, StateIndex::None, renderStates, sizeof(renderStates) / sizeof(renderStates[0])},
    {0x67, StateIndex::Stage, stageStates, sizeof(stageStates) / sizeof(stageStates[0])},
    {0xa5, StateIndex::Sampler, samplerStates, sizeof(samplerStates) / sizeof(samplerStates[0])},
};

// States whose device value is a float, not a DWORD.
const char* const floatStates[] = {
    "FogStart", "FogEnd", "FogDensity", "PointSize", "PointSize_Min", "PointSize_Max",
    "PointScale_A", "PointScale_B", "PointScale_C", "TweenFactor", "SlopeScaleDepthBias",
    "MinTessellationLevel", "MaxTessellationLevel", "AdaptiveTess_X", "AdaptiveTess_Y",
    "AdaptiveTess_Z", "AdaptiveTess_W", "DepthBias", "BumpEnvMat00", "BumpEnvMat01",
    "BumpEnvMat10", "BumpEnvMat11", "BumpEnvLScale", "BumpEnvLOffset", "MipMapLodBias",
};

// These operations lie outside the ranges of the three groups, and each entry states its own value
// kind instead of getting it from isFloatState().
const StateInfo objectStates[] = {
    {"VertexShader", 0x92, StateIndex::None, StateValue::VertexShader},
    {"PixelShader", 0x93, StateIndex::None, StateValue::PixelShader},
    {"Texture", 0xa4, StateIndex::Sampler, StateValue::Texture},
};

bool equalsIgnoringCase(const char* a, const char* b)
{
    // The casts matter because tolower is undefined for negative values other than EOF, which a
    // plain char can hold.
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // At least one string has ended here, so they are equal only if both have. "Wrap1" against
    // "Wrap10" compares a terminator with '0' and fails, which keeps a prefix from matching.
    return *a == *b;
}

// Consulted while the table is built. A state that is not listed in floatStates becomes a Dword
// state, so a misspelt entry there would go unreported.
bool isFloatState(const char* name)
{
    for (const char* floatName : floatStates)
        if (equalsIgnoringCase(floatName, name))
            return true;
    return false;
}

} // namespace

const StateInfo* findState(const std::string& name)
{
    // The table is built once on first use; function-local so no other
    // file's statics are involved.
    static const struct Table {
        // The sum gives one slot per name, 103 + 18 + 13 + 3 = 137, and follows along when a list
        // grows. A further group needs its own term here, because the constructor fills a slot for
        // each of its names.
        StateInfo entries[sizeof(renderStates) / sizeof(renderStates[0])
                          + sizeof(stageStates) / sizeof(stageStates[0])
                          + sizeof(samplerStates) / sizeof(samplerStates[0])
                          + sizeof(objectStates) / sizeof(objectStates[0])];
        size_t count = 0;
        Table()
        {
            for (const Group& group : groups)
                for (size_t i = 0; i < group.count; ++i)
                    entries[count++] = {group.names[i], group.firstOperation + uint32_t(i), group.index,
                                        isFloatState(group.names[i]) ? StateValue::Float : StateValue::Dword};
            for (const StateInfo& info : objectStates)
                entries[count++] = info;
        }
    } table;

    // The result points into the static table, so it stays valid for the rest of the program and
    // State can keep it as a plain pointer. If a name stood in the table twice, the earlier entry
    // would win; an unknown name gives nullptr.
    for (size_t i = 0; i < table.count; ++i)
        if (equalsIgnoringCase(table.entries[i].name, name.c_str()))
            return &table.entries[i];
    return nullptr;
}

} // namespace fxc
