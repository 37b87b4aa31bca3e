// The recycle bin's folder and parsing name, read from the shell.
#include "desktop/items/RecycleBinFolder.h"

#include "fund/io/file/TextDecoding.h"
#include "fund/io/file/logger/Logger.h"

#include <shlobj.h>
#include <shlwapi.h>

// Starts from the shell's desktop folder and gets the bin's id list, then the folder bound from
// that list, then the parsing name. Both outputs are cleared first, so an early return leaves them
// empty. A failed bind does not stop the name from being read, so one can be filled without the
// other.
void readRecycleBinFolder(HWND window, tz2::ComPtr<IShellFolder>& folder, std::wstring& path)
{
    tz2::Logger& log = tz2::getLogger();
    path.clear();
    folder.reset();
    tz2::ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(desktop.outParam()))) {
        log.writeLine("Recycle bin: the shell's desktop folder is not available.");
        return;
    }
    PIDLIST_ABSOLUTE list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(window, CSIDL_BITBUCKET, &list)) || !list) {
        log.writeLine("Recycle bin: the shell gives no location for it.");
        return;
    }
    if (FAILED(desktop->BindToObject(list, nullptr, IID_IShellFolder, reinterpret_cast<void**>(folder.outParam()))))
        log.writeLine("Recycle bin: its folder could not be bound.");
    STRRET name = {};
    wchar_t* text = nullptr;
    // A STRRET may hold only an offset into the id list, so the conversion needs `list`, which
    // therefore stays allocated until the end.
    if (SUCCEEDED(desktop->GetDisplayNameOf(list, SHGDN_FORPARSING | SHGDN_INFOLDER, &name)) &&
        SUCCEEDED(StrRetToStrW(&name, list, &text)) && text) {
        path = text;
        tz2::toForwardSlashes(path);
        CoTaskMemFree(text);
    } else {
        log.writeLine("Recycle bin: its name could not be read.");
    }
    CoTaskMemFree(list);
}
