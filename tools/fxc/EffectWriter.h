// Writes an effect description as a D3DX compiled effect file (fx_2_0
// binary), the form D3DXCreateEffectFromFile loads without compiling.
//
// Layout: the tag 0xFEFF0901 and the offset of the structure block, then the
// data area that every offset counts from: names (length with terminator,
// bytes, padding), type definitions and initial values; then the structure
// block (counts, parameters, techniques with passes and states), the
// string and shader objects, and the resources that tie a state to its
// shader byte code or to the texture parameter it references.
#pragma once

#include "EffectDescription.h"

#include <cstdint>
#include <vector>

namespace fxc {

// Throws DescriptionError when a shader of the description fails to assemble.
std::vector<uint8_t> writeEffect(const EffectDescription& effect);

} // namespace fxc
