// The path of a user file in a named folder.
#include "desktop/core/shell/UserFiles.h"

#include "app/DirectoryManager.h"

bool userFile(const char* folder, const wchar_t* file, bool create, std::wstring& path)
{
    std::wstring directory;
    if (!tz2::getDirectoryManager().getPathWithSlash(directory, folder, create)) return false;
    path = directory + file;
    return true;
}
