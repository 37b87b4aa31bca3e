// The places where the desktop reaches the system's dialogs and the shell,
// each holding the standard one until a test puts its own in: the
// picture dialog, what runs after a file type was added and the listing of
// the desktop folder (the file operations, the shell-link maker and the
// shell's open are the files part's). One instance, `Tarvek::m_Seams`;
// main thread only.
#pragma once

#include "desktop/items/DesktopListing.h"

#include <windows.h>

#include <commdlg.h>

#include <functional>
#include <string>
#include <vector>

// The standard open dialog for a picture ("Jpg"): true with the chosen
// path.
bool showPictureDialog(std::wstring& path);

struct DesktopSeams {
    // The file-open dialog for a picture, as the editor's file choosers:
    // true with the chosen path.
    std::function<bool(std::wstring& path)> m_ChoosePicture = &showPictureDialog;
    // Run after a file type was added (the add menu opens again).
    std::function<void()> m_ReopenAddMenu;
    // Lists the desktop folder for the start-up listing and the
    // resynchronisation (`listDesktopFolder`'s contract).
    std::function<bool(const std::wstring&, std::vector<DesktopEntry>&)> m_ListDesktopFolder = &listDesktopFolder;
};
