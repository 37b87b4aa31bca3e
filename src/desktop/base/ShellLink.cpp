// Making .lnk files through IShellLinkW and IPersistFile, each step checked.
#include "desktop/base/ShellLink.h"

#include "platform/ComPtr.h"

HRESULT createShellLinkObject(IShellLinkW** out)
{
    return CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                            reinterpret_cast<void**>(out));
}

HRESULT createShortcut(const std::wstring& target, const std::wstring& linkFile, const std::wstring& description,
                       ShellLinkFactory factory)
{
    tz2::ComPtr<IShellLinkW> link;
    HRESULT result = factory(link.outParam());
    if (FAILED(result)) return result;
    // A factory can report success and still leave the pointer null; E_POINTER then gives the
    // caller a failure code, and SetPath is not called through null.
    if (!link.get()) return E_POINTER;
    result = link->SetPath(target.c_str());
    if (FAILED(result)) return result;
    result = link->SetDescription(description.c_str());
    if (FAILED(result)) return result;
    tz2::ComPtr<IPersistFile> file;
    // Target and description are held by the link object, and this is the same object asked for
    // its file interface, so Save writes what was set above.
    result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.outParam()));
    if (FAILED(result)) return result;
    return file->Save(linkFile.c_str(), TRUE);
}
