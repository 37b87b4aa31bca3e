// Paints the shell's icon for a file type into level 0 of a 256 x 256
// A8R8G8B8 texture: the "jumbo" icon of the system image list, or, when that
// draws nothing, the large shell icon copied into the top-right corner.
//
// The icon follows the file's type (its extension), not the file itself: the
// file need not exist. `bounds` receives the box of the drawn pixels (any
// pixel with alpha above 0), with horizontal values measured from the right
// edge of the texture (255 - column), as the desktop's icons expect.
#pragma once

#include "fund/math/Rect.h"

#include <d3d9.h>

#include <string>

namespace tz2 {

// False when the shell knows no icon for the file or neither icon could be
// drawn; the texture may then hold a partial picture.
bool paintShellIcon(IDirect3DTexture9* texture, const std::wstring& path, RectInt& bounds);

} // namespace tz2
