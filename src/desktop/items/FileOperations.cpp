// The file system behind the desktop's file-operations seam.
#include "desktop/items/FileOperations.h"

#include "fund/io/file/File.h"

bool DiskFileOperations::moveItem(const std::wstring& source, const std::wstring& target)
{
    return tz2::moveFile(source, target);
}

bool DiskFileOperations::renameItem(const std::wstring& source, const std::wstring& target)
{
    return tz2::moveFile(source, target);
}
