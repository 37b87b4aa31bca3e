// Paints the shell's icon for a file type into a 256 x 256 picture: the
// "jumbo" icon of the system image list, drawn by GDI on a transparent
// black ground, or, when that draws nothing, the large shell icon copied
// into the top-right corner.
//
// The icon follows the file's type (its extension), not the file itself: the
// file need not exist. `bounds` receives the box of the drawn pixels (any
// pixel with alpha above 0), with horizontal values measured from the right
// edge of the texture (255 - column), as the desktop's icons expect.
#pragma once

#include "fund/math/Rect.h"

#include <string>
#include <unordered_map>

namespace tz2 {

class Image;

// False when the picture is not 256 x 256, the shell knows no icon for the
// file or neither icon could be drawn (the picture is then unchanged).
bool paintShellIcon(Image& picture, const std::wstring& path, RectInt& bounds);

// The index in the system image list of the icon `paintShellIcon` draws for
// the file (backslashed path): files with the same index get the same
// picture. False when the shell knows no icon for it.
bool findShellIconIndex(const std::wstring& path, int& index);

// `findShellIconIndex` for many files, the shell asked once per file type
// where its answer follows from the type alone: it looks at the name only
// (the file is never opened), and for a type whose icon is not the file's
// own that is its extension (as PathFindExtension finds it, without regard
// to the case of ASCII letters), through the type's association. A type
// whose icon comes from each file (the association's icon "%1", as
// programs' icons do, or an icon handler) is asked for every file. What
// it learnt of a type stays for its life: one made for a listing answers
// as the associations stood at its first ask of each type. Main thread.
class ShellIconIndexes {
public:
    bool find(const std::wstring& path, int& index);

private:
    struct Type {
        bool iconPerFile = false;
        bool asked = false;
        int index = 0;
    };
    std::unordered_map<std::wstring, Type> m_Types;
};

// Draws that icon of the jumbo image list at (0, 0) of the device context (an
// HDC) in its own size; false without the list or when the drawing fails.
bool drawJumboIcon(void* dc, int iconIndex);

} // namespace tz2
