// The full path the renderer hands to D3DX for a file name: a path that
// already names a drive or a network share is used as it is, any other one is
// taken from the program folder (Filename::makeAbsolute).
#pragma once

#include "fund/io/file/Filename.h"

namespace tz2 {

Filename absoluteFile(const Filename& file);

} // namespace tz2
