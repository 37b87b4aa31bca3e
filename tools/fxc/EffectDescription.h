// The readable description of one effect file, as read from its text.
//
// A description is line based; '#' or '//' starts a comment outside strings
// and asm blocks. Parameters come first, then techniques with their passes:
//
//     float4 g_vRect : ZOOMRECT = 0, 0, 1, 1
//     annotation string UIName = "Zoom rectangle"
//     texture g_txSrcColor1
//
//     technique PostProcess
//     annotation string Parameter0 = "g_vRect"
//     annotation float4 Parameter0Def = 0, 0, 1, 1
//     pass P0
//         ZEnable = false
//         Texture[0] = <g_txSrcColor1>
//         MinFilter[0] = 1
//         VertexShader = null
//         PixelShader = asm
//             bind g_vRect c0
//             ps_2_0
//             ...
//         endasm
//
// Parameter and annotation types: bool, int, float, float2, float3, float4,
// float4x4, string and (parameters only) texture. An annotation belongs to
// the parameter, technique or pass declared last. Inside an asm block every
// line goes to the shader assembler except `bind <parameter> <register>`,
// which makes the effect load that parameter into the register (c#, i# or
// b#) whenever the pass runs.
#pragma once

#include "StateTable.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace fxc {

// A fault in a description, with the 1-based line it was found on.
class DescriptionError : public std::runtime_error {
public:
    DescriptionError(int line, const std::string& message) : std::runtime_error(message), m_iLine(line) {}
    int line() const { return m_iLine; }

private:
    int m_iLine;
};

enum class BaseType { Bool, Int, Float, String, Texture };

struct Type {
    BaseType base = BaseType::Float;
    int rows = 1;    // above 1 only for matrices
    int columns = 1; // components per row

    bool isNumeric() const { return base == BaseType::Bool || base == BaseType::Int || base == BaseType::Float; }
    int componentCount() const { return rows * columns; }
};

// A value as the effect stores it: numeric components as their 32-bit
// patterns (bool 0/1, int, float bits), or the text of a string.
struct Value {
    std::vector<uint32_t> components;
    std::string text;
    bool isSet = false;
};

struct Annotation {
    int line = 0;
    Type type;
    std::string name;
    Value value;
};

struct Parameter {
    int line = 0;
    Type type;
    std::string name;
    std::string semantic;
    Value value;
    std::vector<Annotation> annotations;
};

// A shader register loaded from an effect parameter.
struct ShaderBinding {
    int line = 0;
    std::string parameter;
    char registerKind = 'c'; // 'c' float4, 'i' int4, 'b' bool
    int registerIndex = 0;
};

struct ShaderSource {
    int firstLine = 0; // line of the first assembly line, for error messages
    std::string text;  // one text line per description line, binds blanked
    std::vector<ShaderBinding> bindings;
};

enum class StateKind { Number, Null, TextureReference, Shader };

struct State {
    int line = 0;
    const StateInfo* info = nullptr;
    int index = 0;
    StateKind kind = StateKind::Number;
    BaseType numberType = BaseType::Int; // Bool, Int or Float, for StateKind::Number
    uint32_t bits = 0;
    std::string reference; // the texture parameter, for StateKind::TextureReference
    ShaderSource shader;   // for StateKind::Shader
};

struct Pass {
    int line = 0;
    std::string name;
    std::vector<Annotation> annotations;
    std::vector<State> states;
};

struct Technique {
    int line = 0;
    std::string name;
    std::vector<Annotation> annotations;
    std::vector<Pass> passes;
};

struct EffectDescription {
    std::vector<Parameter> parameters;
    std::vector<Technique> techniques;

    const Parameter* findParameter(const std::string& name) const;
};

// Reads a description; throws DescriptionError on the first fault, naming
// its line.
EffectDescription parseEffectDescription(const std::string& text);

} // namespace fxc
