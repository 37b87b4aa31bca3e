/*
 * Finds the platform's special folders by index and converts paths between absolute form and one
 * relative to the program folder. The program folder is worked out from the running module's path
 * on first use and kept for the life of the process; lookup, prefixing and stripping all read that
 * one copy. The other folders are asked from the shell on each call, through a table ordered by
 * index.
 */
#include "fund/io/file/SpecialFolder.h"

#include "fund/io/file/Filename.h"
#include "fund/io/file/TextDecoding.h"

#include <windows.h>
#include <shlobj.h>

namespace tz2 {
namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The CSIDL of each special folder index; index 0 (the program folder) has none.
constexpr int kCsidl[SpecialFolderCount] = {
    -1,
    CSIDL_APPDATA,
    CSIDL_LOCAL_APPDATA,
    CSIDL_COMMON_APPDATA,
    CSIDL_DESKTOP,
    CSIDL_COMMON_DESKTOPDIRECTORY,
    CSIDL_PERSONAL,
    CSIDL_COMMON_DOCUMENTS,
    CSIDL_FAVORITES,
    CSIDL_COMMON_FAVORITES,
    CSIDL_MYMUSIC,
    CSIDL_COMMON_MUSIC,
    CSIDL_MYPICTURES,
    CSIDL_COMMON_PICTURES,
    CSIDL_STARTMENU,
    CSIDL_COMMON_STARTMENU,
    CSIDL_PROGRAMS,
    CSIDL_COMMON_PROGRAMS,
    CSIDL_STARTUP,
    CSIDL_COMMON_STARTUP,
    CSIDL_TEMPLATES,
    CSIDL_COMMON_TEMPLATES,
    CSIDL_MYVIDEO,
    CSIDL_COMMON_VIDEO,
    CSIDL_COMPUTERSNEARME,
    CSIDL_CONNECTIONS,
    CSIDL_CONTROLS,
    CSIDL_COOKIES,
    CSIDL_DRIVES,
    CSIDL_FONTS,
    CSIDL_HISTORY,
    CSIDL_PRINTERS,
    CSIDL_PROFILE,
    CSIDL_RECENT,
    CSIDL_SENDTO,
    CSIDL_SYSTEM,
    CSIDL_BITBUCKET,
};

std::wstring computeProgramFolder()
{
    // GetModuleFileNameW truncates silently; grow until the whole path fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0) return std::wstring();
        // A result equal to the buffer size means the path was cut, so only a smaller one is
        // accepted. The buffer doubles from 260 (520, 1040 and so on) and the search gives up once
        // 33280 is too small as well.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= 32768) return std::wstring();
        path.resize(path.size() * 2);
    }
    std::wstring folder;
    if (!getDirectoryPart(folder, path)) return std::wstring();
    toForwardSlashes(folder);
    return folder;
}

} // namespace

bool getSpecialFolder(std::wstring& out, int index, bool create)
{
    if (index < 0 || index >= SpecialFolderCount) return false;
    // Answered before the table is read, because its entry there is -1, which is no CSIDL;
    // `create` plays no part here.
    if (index == SpecialFolderProgram) {
        const std::wstring& folder = getProgramFolder();
        if (folder.empty()) return false;
        out = folder;
        return true;
    }
    int csidl = kCsidl[index];
    if (create || index == SpecialFolderBitBucket) csidl |= CSIDL_FLAG_CREATE;
    // SHGetFolderPathW writes at most MAX_PATH characters and fails rather
    // than truncating, so the buffer cannot be overrun.
    wchar_t buffer[MAX_PATH + 1] = {};
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer) != S_OK) return false;
    buffer[MAX_PATH] = 0;
    if (buffer[0] == 0) return false;
    out = buffer;
    return true;
}

const std::wstring& getProgramFolder()
{
    // Initialised once, even with several threads calling; an empty result from a failed query is
    // kept too.
    static const std::wstring folder = computeProgramFolder();
    return folder;
}

void prependProgramFolder(std::wstring& path) { path = getProgramFolder() + L"/" + path; }

bool stripProgramFolder(std::wstring& path)
{
    // Runs before any test, so the path comes back lower-cased even when the answer is false.
    toLowerInPlace(path);
    const std::wstring& folder = getProgramFolder();
    // The size test keeps the index in range, and the separator test stops "c:/game2/x" from
    // matching the folder "C:/Game".
    if (folder.empty() || path.size() <= folder.size() || !isSeparator(path[folder.size()])) return false;
    // Case-insensitive by the file system's own rules (also outside ASCII);
    // either separator in the path matches the folder's "/".
    std::wstring head = path.substr(0, folder.size());
    toForwardSlashes(head);
    if (CompareStringOrdinal(head.c_str(), static_cast<int>(head.size()), folder.c_str(),
                             static_cast<int>(folder.size()), TRUE) != CSTR_EQUAL)
        return false;
    // The extra character is the separator: with "C:/Game" (7), "c:/game/data/x" loses 8
    // characters and becomes "data/x".
    path.erase(0, folder.size() + 1);
    return true;
}

} // namespace tz2
