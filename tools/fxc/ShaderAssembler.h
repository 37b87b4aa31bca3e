// Assembles the asm block of a shader state into shader byte code.
#pragma once

#include "EffectDescription.h"

#include <cstdint>
#include <vector>

namespace fxc {

enum class ShaderKind { Vertex, Pixel };

// Runs D3DX's shader assembler on the block and puts a constant table into
// the byte code that names the parameters of the block's binds with their
// registers; D3DX's effect reads that table to load the parameters when the
// pass begins. Throws DescriptionError (with the description line of the
// fault) when the assembler refuses the block, the shader is of the other
// kind, or two binds share a register.
std::vector<uint32_t> assembleShader(const ShaderSource& source, const EffectDescription& effect, ShaderKind kind);

} // namespace fxc
