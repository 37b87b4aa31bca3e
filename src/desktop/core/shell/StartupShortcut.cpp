// Locating, creating, finding and deleting the start-up shortcut.
#include "desktop/core/shell/StartupShortcut.h"

#include "fund/io/file/File.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/scalartypes/string/StringConversion.h"

#include "BuildConfig.h"

#include <cstdio>
#include <vector>

// Manages a single link file whose existence is itself the on/off state of starting at log-on.
// locate works out the link path and the target for the constructor; exists, create and remove
// then act on that link path. create and remove log their failures and answer whether the wanted
// state was reached.
StartupShortcut::StartupShortcut(const std::wstring& linkFile, const std::wstring& target, ShellLinkFactory factory)
    : m_LinkFile(linkFile), m_Target(target), m_Factory(factory)
{}

bool StartupShortcut::locate(std::wstring& linkFile, std::wstring& target)
{
    std::wstring folder;
    if (!tz2::getSpecialFolder(folder, tz2::SpecialFolderStartup, true)) return false;
    // GetModuleFileNameW answers the full buffer size when it cuts the path, so only a smaller
    // length proves the path whole. A path of 300 characters fills the first 260, the buffer grows
    // to 520, and the second call returns 300.
    std::vector<wchar_t> buffer(MAX_PATH);
    while (true) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (length == 0) return false;
        if (length < buffer.size()) {
            target.assign(buffer.data(), length);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    for (wchar_t& c : target)
        if (c == L'/') c = L'\\';
    linkFile = folder;
    for (wchar_t& c : linkFile)
        if (c == L'/') c = L'\\';
    // Adds the separator only when it is missing, so a folder with or without a trailing backslash
    // gives the same link path.
    if (!linkFile.empty() && linkFile.back() != L'\\') linkFile += L'\\';
    linkFile += std::wstring(ORVIDE_PRODUCT_NAME) + L".lnk";
    return true;
}

std::wstring StartupShortcut::description()
{
    return std::wstring(ORVIDE_PRODUCT_NAME) + L" - bring depth to your desktop";
}

bool StartupShortcut::exists() const { return GetFileAttributesW(m_LinkFile.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool StartupShortcut::create() const
{
    const HRESULT result = createShortcut(m_Target, m_LinkFile, description(), m_Factory);
    if (SUCCEEDED(result)) return true;
    char code[16];
    // HRESULT is signed; the cast matches %08lX, so E_FAIL is logged as 80004005.
    snprintf(code, sizeof(code), "%08lX", static_cast<unsigned long>(result));
    tz2::getLogger().writeLine("Could not create the start-up shortcut " + tz2::toNarrow(m_LinkFile) + " (error 0x" +
                               code + ").");
    return false;
}

bool StartupShortcut::remove() const
{
    // A missing link is already the wanted state, so removing twice succeeds.
    if (!exists()) return true;
    if (tz2::deleteFile(m_LinkFile)) return true;
    tz2::getLogger().writeLine("Could not delete the start-up shortcut " + tz2::toNarrow(m_LinkFile) + ".");
    return false;
}
