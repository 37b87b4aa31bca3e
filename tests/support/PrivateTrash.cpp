// The check that the recycle bin of a test is the build's own trash.
#include "support/PrivateTrash.h"

#include <windows.h>

#include <cstdlib>

namespace tz2test {

bool isPrivateTrash(std::string& why)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* build = std::getenv("ORVIDE_BUILD_DIR");
    if (!data || !*data) {
        why = "XDG_DATA_HOME is not set: the recycle bin would be the user's (run through scripts/wine-run.sh)";
        return false;
    }
    if (!build || !*build || build[0] != '/') {
        why = "ORVIDE_BUILD_DIR is not set: run the test through scripts/wine-run.sh";
        return false;
    }
    // The closing slash makes the prefix end at a folder: with /b as the build, /b/wine/home/x
    // passes and /b/wine/homes does not.
    const std::string home = std::string(build) + "/wine/home/";
    const std::string folder = data;
    // A "/.." is refused even behind the right prefix, since it could climb out of the folder
    // again.
    if (folder.compare(0, home.size(), home) != 0 || folder.find("/..") != std::string::npos) {
        why = "XDG_DATA_HOME (" + folder + ") lies outside the build's Wine home (" + home + ")";
        return false;
    }
    return true;
}

std::wstring privateTrashFolder()
{
    std::string why;
    if (!isPrivateTrash(why)) return L"";
    const std::string folder = std::string(std::getenv("XDG_DATA_HOME")) + "/Trash";
    // The length -1 makes the count include the closing zero: "/b/Trash" gives 9, so the string
    // gets 8 characters and the zero of the second call falls on its terminator.
    const int size = MultiByteToWideChar(CP_UTF8, 0, folder.c_str(), -1, nullptr, 0);
    std::wstring wide(size_t(size > 0 ? size - 1 : 0), L'\0');
    if (size > 1) MultiByteToWideChar(CP_UTF8, 0, folder.c_str(), -1, &wide[0], size);
    return L"Z:" + wide;
}

} // namespace tz2test
