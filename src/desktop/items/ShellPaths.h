// Paths as the shell's file operations take them: one path with "\"
// separators, and the lists of SHFileOperationW (every path closed by a
// zero, the list by one more).
//
// The shell copies each path of a list through a buffer of MAX_PATH
// characters, so a path of MAX_PATH (260) UTF-16 units or more is refused
// here, never cut: a cut path would name another item. A list itself may be
// of any length. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The longest path the shell is handed: MAX_PATH - 1 UTF-16 units.
constexpr size_t kMaxShellPathLength = 259;

enum class ShellPathFault {
    None,
    Empty,       // an empty path, or a list without any path
    NotAbsolute, // no drive or share: the shell would take it from the current folder
    HoldsNul,    // a NUL inside: the shell would read only the part before it
    TooLong,     // kMaxShellPathLength + 1 units or more ("pathtoolong")
};

// `path` with every "/" turned into "\"; `out` is left unchanged on a fault.
ShellPathFault toShellPath(const std::wstring& path, std::wstring& out);

// The paths, each as toShellPath makes it and followed by a zero, and one
// more zero after the last. On a fault `list` is unchanged and
// `faultIndex` (when given) names the path at fault.
ShellPathFault buildShellList(const std::vector<std::wstring>& paths, std::wstring& list, size_t* faultIndex = nullptr);
