// The effect states a pass may set, by the names the descriptions use.
//
// A state's operation number is its position in D3DX's effect state
// enumeration, which the compiled effect format stores; the groups below
// keep that order and start at their first operation number.
#pragma once

#include <cstdint>
#include <string>

namespace fxc {

// What the [index] after a state name selects.
enum class StateIndex {
    None,    // a device-wide render state or a shader
    Stage,   // texture stage 0..7
    Sampler, // sampler 0..15
};

// What a state takes as its value.
enum class StateValue {
    Dword,        // integer or true/false, handed to the device as it is
    Float,        // number, handed to the device as the bits of a float
    VertexShader, // an asm block or null
    PixelShader,  // an asm block or null
    Texture,      // a texture parameter reference or null
};

struct StateInfo {
    const char* name;
    uint32_t operation;
    StateIndex index;
    StateValue value;
};

// The state named `name` (compared without regard to case), or null.
const StateInfo* findState(const std::string& name);

} // namespace fxc
