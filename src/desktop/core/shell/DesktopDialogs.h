// The native dialogs of the desktop and the scene editor: one window handle
// and one open flag per dialog. One instance, the shell part's
// (core/shell/DesktopShell.h); main thread only. The about box has a handle
// of its own, so opening it never orphans an open Rename dialog.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <vector>

class Icon;

struct DesktopDialogs {
    // Every desktop dialog still open ends (the application's destructor);
    // the scene editor's end with the editor.
    void destroyWindows() const
    {
        for (HWND dialog : {m_hRenameDialog, m_hSetTextDialog, m_hSearchDialog, m_hAddFileTypeDialog, m_hFontListDialog,
                            m_hAboutDialog})
            if (dialog) DestroyWindow(dialog);
    }

    // Every dialog window of the desktop and of the scene editor that is
    // open, shown or not.
    std::vector<HWND> openWindows() const
    {
        std::vector<HWND> open;
        for (HWND dialog : {m_hRenameDialog, m_hSetTextDialog, m_hSearchDialog, m_hAddFileTypeDialog, m_hFontListDialog,
                            m_hAboutDialog, m_hObjectTreeDialog, m_hAddObjectDialog, m_hEditObjectDialog})
            if (dialog && IsWindow(dialog)) open.push_back(dialog);
        return open;
    }

    // The scene editor's dialogs.
    HWND m_hObjectTreeDialog = nullptr;
    bool m_bObjectTreeDialogOpen = false;
    HWND m_hAddObjectDialog = nullptr;
    bool m_bAddObjectDialogOpen = false;
    HWND m_hEditObjectDialog = nullptr;
    bool m_bEditObjectDialogOpen = false;

    // The desktop's dialogs.
    bool m_bRenameDialogOpen = false;
    HWND m_hRenameDialog = nullptr;
    bool m_bSetTextDialogOpen = false;
    HWND m_hSetTextDialog = nullptr;
    bool m_bSearchDialogOpen = false;
    HWND m_hSearchDialog = nullptr;
    bool m_bAddFileTypeDialogOpen = false;
    HWND m_hAddFileTypeDialog = nullptr;
    bool m_bFontListDialogOpen = false;
    HWND m_hFontListDialog = nullptr;
    HWND m_hAboutDialog = nullptr;

    // Keeps the add menu open while the pointer is away from it; shared by
    // the add menu and the Add Filetype dialog.
    bool m_bAddMenuHold = false;
    // The icon the Rename or Set text dialog works on (borrowed).
    Icon* m_pRenameIcon = nullptr;
};
