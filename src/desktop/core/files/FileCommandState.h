// What the desktop's file commands keep between calls: where new items go,
// the add menu's file types, the shell's file operations once made, and
// the file chooser of a new shortcut. The files part's; main thread
// only.
#pragma once

#include "desktop/items/ShellFileOperations.h"
#include "fund/math/Vector2.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// Asks the user for the program a new shortcut leads to: true with its
// absolute path in `target`, false when the user cancelled.
using ShortcutTargetChooser = bool (*)(HWND owner, std::wstring& target);

struct FileCommandState {
    // The pointer (normalized) when an add-menu row was clicked: where a new
    // folder or shortcut stands (`newItemPoint`).
    tz2::Vector2Float m_NewItemPoint{0.0f, 0.0f};
    // The extensions (without the dot) of the add menu's file types, row
    // for row: `newFile` (i) makes a file of the i-th.
    std::vector<std::wstring> m_FileTypeExtensions;
    // The shell's file operations on the desktop's recycle bin, made on
    // first use unless a test put its own seam in place.
    std::unique_ptr<ShellFileOperations> m_pShellOperations;
    ShortcutTargetChooser m_ChooseShortcutTarget = nullptr;
};
