// The place where the desktop reaches the listing of the desktop folder,
// holding the standard one until a test puts its own in (the file
// operations, the shell-link maker and the shell's open are the files
// part's, the picture dialog the menus' rows'). One instance,
// `Tarvek::m_Seams`; main thread only.
#pragma once

#include "desktop/items/DesktopListing.h"

#include <functional>
#include <string>
#include <vector>

struct DesktopSeams {
    // Lists the desktop folder for the start-up listing and the
    // resynchronisation (`listDesktopFolder`'s contract).
    std::function<bool(const std::wstring&, std::vector<DesktopEntry>&)> m_ListDesktopFolder = &listDesktopFolder;
};
