#include "app/FileDialog.h"

#include "fund/io/file/Filename.h"
#include "fund/io/file/SpecialFolder.h"
#include "fund/io/file/TextDecoding.h"

#include <windows.h>
#include <commdlg.h>

namespace tz2 {
namespace {

bool showFileDialog(Filename& out, const wchar_t* title, DWORD extraFlags, bool stripProgram)
{
    // Room for one path of the size the dialog is given.
    std::wstring buffer(520, L'\0');
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = nullptr;
    ofn.lpstrFilter = nullptr;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = &buffer[0];
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrInitialDir = nullptr;
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_PATHMUSTEXIST | extraFlags;
    if (!GetOpenFileNameW(&ofn)) return false;
    std::wstring chosen(buffer.c_str());
    toForwardSlashes(chosen);
    if (stripProgram) stripProgramFolder(chosen);
    out.setFullPath(chosen);
    return true;
}

} // namespace

bool showLoadFileDialog(Filename& out, const std::wstring& /*fileType*/)
{
    return showFileDialog(out, L"Load", OFN_FILEMUSTEXIST, true);
}

bool showSaveFileDialog(Filename& out, const std::wstring& /*fileType*/)
{
    return showFileDialog(out, L"Save", 0, false);
}

} // namespace tz2
