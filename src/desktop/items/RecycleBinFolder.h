// The shell's recycle bin: its folder object and its parsing name, read once
// at start-up for the trash icon and the bin commands.
#pragma once

#include "platform/ComPtr.h"

#include <windows.h>

#include <string>

struct IShellFolder;

// The bin's folder and its shell parsing name ("/" separators), asked of
// the shell for the window. Each shell call is checked: on a failure they
// stay empty (logged).
void readRecycleBinFolder(HWND window, tz2::ComPtr<IShellFolder>& folder, std::wstring& path);
