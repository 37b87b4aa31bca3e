// Shell shortcut targets read through IShellLinkW without UI, update or search.
#include "desktop/items/ShellShortcut.h"

#include "platform/ComPtr.h"

#include <shobjidl.h>

#include <algorithm>

namespace {

const DWORD kQuietResolve = DWORD(SLR_NO_UI) | DWORD(SLR_NOUPDATE) | DWORD(SLR_NOSEARCH);

// Loads the link file and resolves it; the link on success.
HRESULT openLink(ShellLinkFactory factory, const std::wstring& path, HWND owner, DWORD flags,
                 tz2::ComPtr<IShellLinkW>& link)
{
    HRESULT result = factory(link.outParam());
    if (FAILED(result)) return result;
    // A factory may report success and still leave the pointer null; this turns that into a
    // failure before the link is used.
    if (!link.get()) return E_POINTER;
    tz2::ComPtr<IPersistFile> file;
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.outParam()));
    if (FAILED(result)) return result;
    // Loading has to precede Resolve, which works on the data read from the file. Opening it with
    // STGM_READ asks for no write access.
    result = file->Load(path.c_str(), STGM_READ);
    if (FAILED(result)) return result;
    return link->Resolve(owner, flags);
}

// GetPath into a buffer of MAX_PATH characters.
HRESULT readPath(IShellLinkW& link, DWORD flags, std::wstring& out)
{
    wchar_t buffer[MAX_PATH] = {};
    const HRESULT result = link.GetPath(buffer, MAX_PATH, nullptr, flags);
    if (FAILED(result)) return result;
    // Together with the zeroed buffer this guarantees a terminator, so the assignment below cannot
    // read past the array.
    buffer[MAX_PATH - 1] = L'\0';
    out = buffer;
    return result;
}

} // namespace

// The target is cleared first and set only after the last step, so a failure never leaves an
// earlier value in it. A raw path can still contain environment variables such as %SystemRoot%,
// unexpanded.
HRESULT resolveShortcut(const std::wstring& path, std::wstring& target, ShellLinkFactory factory)
{
    target.clear();
    tz2::ComPtr<IShellLinkW> link;
    HRESULT result = openLink(factory, path, nullptr, kQuietResolve, link);
    if (FAILED(result)) return result;
    std::wstring found;
    result = readPath(*link.get(), SLGP_RAWPATH, found);
    if (FAILED(result)) return result;
    target = found;
    return result;
}

std::wstring getLinkTarget(const std::wstring& path, HWND askOwner, ShellLinkFactory factory)
{
    std::wstring windowsPath = path;
    std::replace(windowsPath.begin(), windowsPath.end(), L'/', L'\\');
    tz2::ComPtr<IShellLinkW> link;
    // The window decides the mode as well as the owner: null resolves quietly, any other value
    // passes no flags and so permits the shell's search and dialog.
    if (FAILED(openLink(factory, windowsPath, askOwner, askOwner ? 0 : kQuietResolve, link))) return std::wstring();
    std::wstring target;
    if (FAILED(readPath(*link.get(), 0, target))) return std::wstring();
    return target;
}
