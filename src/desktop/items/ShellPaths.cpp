// Shell paths and the zero-separated lists of the shell's file operations.
#include "desktop/items/ShellPaths.h"

#include "desktop/items/PathRules.h"

// Every check runs before the output is written. Swapping separators keeps the length, so the
// limit tested on the input holds for the result: 259 units pass, 260 are TooLong.
ShellPathFault toShellPath(const std::wstring& path, std::wstring& out)
{
    if (path.empty()) return ShellPathFault::Empty;
    if (path.find(L'\0') != std::wstring::npos) return ShellPathFault::HoldsNul;
    if (!isAbsolutePath(path)) return ShellPathFault::NotAbsolute;
    if (path.size() > kMaxShellPathLength) return ShellPathFault::TooLong;
    out = path;
    for (wchar_t& c : out)
        if (c == L'/') c = L'\\';
    return ShellPathFault::None;
}

// Two paths "C:/a" and "C:/b" give C:\a, zero, C:\b, zero, zero: 11 units in all.
ShellPathFault buildShellList(const std::vector<std::wstring>& paths, std::wstring& list, size_t* faultIndex)
{
    if (paths.empty()) {
        if (faultIndex) *faultIndex = 0;
        return ShellPathFault::Empty;
    }
    std::wstring built;
    std::wstring one;
    for (size_t i = 0; i < paths.size(); ++i) {
        const ShellPathFault fault = toShellPath(paths[i], one);
        if (fault != ShellPathFault::None) {
            if (faultIndex) *faultIndex = i;
            return fault;
        }
        built += one;
        built.push_back(L'\0');
    }
    // This zero is part of the string's own length, so the list's end does not depend on the
    // terminator c_str adds.
    built.push_back(L'\0');
    list = std::move(built);
    return ShellPathFault::None;
}
