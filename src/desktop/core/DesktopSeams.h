// The places where the desktop reaches the system's dialogs and the shell,
// each holding the standard one until a test puts its own in: the
// picture dialog, the shell-link maker, the file operations, what runs
// after a file type was added, and the listing of the desktop folder. One instance, `Tarvek::m_Seams`; main thread
// only.
#pragma once

#include "desktop/base/ShellLink.h"
#include "desktop/items/DesktopListing.h"

#include <windows.h>

#include <commdlg.h>

#include <functional>
#include <string>
#include <vector>

class FileOperations;

// The standard open dialog for a picture ("Jpg"): true with the chosen
// path.
bool showPictureDialog(std::wstring& path);

struct DesktopSeams {
    // The file-open dialog for a picture, as the editor's file choosers:
    // true with the chosen path.
    std::function<bool(std::wstring& path)> m_ChoosePicture = &showPictureDialog;
    ShellLinkFactory m_ShellLinkFactory = &createShellLinkObject;
    // The file commands, renames and the replays of undo and redo go
    // through this seam; null until a test sets one or the shell's is made.
    FileOperations* m_pFileOperations = nullptr;
    // Run after a file type was added (the add menu opens again).
    std::function<void()> m_ReopenAddMenu;
    // Opens a path or shell name in place of the shell's default verb;
    // answers whether it opened.
    std::function<bool(const std::wstring&)> m_ShellOpen;
    // Lists the desktop folder for the start-up listing and the
    // resynchronisation (`listDesktopFolder`'s contract).
    std::function<bool(const std::wstring&, std::vector<DesktopEntry>&)> m_ListDesktopFolder = &listDesktopFolder;
};
