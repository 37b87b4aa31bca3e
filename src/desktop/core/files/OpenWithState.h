// What the open-with menu keeps: the programs of configprograms.ini, the
// paths its program rows stand for, and the dialog that chooses another
// program. The files part's (core/files/DesktopFiles.h); main thread only.
#pragma once

#include "desktop/core/ProgramStore.h"

#include <windows.h>

#include <commdlg.h>

#include <string>
#include <vector>

// Chooses a program file as GetOpenFileNameW does (a test puts a stand-in
// in its place): nonzero with the path in the structure's file buffer,
// zero when cancelled or failed.
using ProgramChooser = BOOL(WINAPI*)(LPOPENFILENAMEW dialog);

struct OpenWithState {
    ProgramStore m_Programs;
    // Full paths, row for row, as read at the last showing.
    std::vector<std::wstring> m_ProgramList;
    ProgramChooser m_ChooseProgram = &GetOpenFileNameW;
};
