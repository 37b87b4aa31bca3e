#include "app/FileDialog.h"

#include "app/DialogCentring.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/SpecialFolder.h"
#include "fund/io/file/TextDecoding.h"
#include "fund/io/file/logger/MessageBoxFunction.h"

#include <windows.h>
#include <commdlg.h>

namespace tz2 {
namespace {

bool showFileDialog(Filename& out, const wchar_t* title, DWORD extraFlags, bool stripProgram,
                    const std::vector<FileFilter>& filters)
{
    const std::wstring filter = fileDialogFilter(filters);
    // Room for one path of the size the dialog is given.
    std::wstring buffer(520, L'\0');
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    // Owned by the window the thread's boxes belong to (the helper window):
    // it stays in front of the desktop while it is up.
    ofn.hwndOwner = getBoxOwner();
    ofn.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = &buffer[0];
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrInitialDir = nullptr;
    ofn.lpstrTitle = title;
    // Centred on the work area, as the program's own dialogs are.
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_ENABLEHOOK | OFN_PATHMUSTEXIST | extraFlags;
    ofn.lpfnHook = &centringFileDialogHook;
    if (!GetOpenFileNameW(&ofn)) return false;
    std::wstring chosen(buffer.c_str());
    toForwardSlashes(chosen);
    if (stripProgram) stripProgramFolder(chosen);
    out.setFullPath(chosen);
    return true;
}

} // namespace

std::wstring fileDialogFilter(const std::vector<FileFilter>& filters)
{
    std::wstring made;
    for (const FileFilter& filter : filters) {
        made += filter.name;
        made += L'\0';
        made += filter.pattern;
        made += L'\0';
    }
    if (!made.empty()) made += L'\0';
    return made;
}

bool showLoadFileDialog(Filename& out, const std::wstring& /*fileType*/, const std::vector<FileFilter>& filters)
{
    return showFileDialog(out, L"Load", OFN_FILEMUSTEXIST, true, filters);
}

bool showSaveFileDialog(Filename& out, const std::wstring& /*fileType*/)
{
    return showFileDialog(out, L"Save", 0, false, {});
}

} // namespace tz2
