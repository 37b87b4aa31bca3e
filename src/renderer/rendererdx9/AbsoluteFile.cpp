/*
 * Copies the file name, clears the copy's relative flag when the full path has a colon second or
 * two leading slashes of either kind, and makes the copy absolute.
 */
#include "renderer/rendererdx9/AbsoluteFile.h"

namespace tz2 {

Filename absoluteFile(const Filename& file)
{
    Filename absolute = file;
    const std::wstring& path = file.getFullPath();
    const auto isSeparator = [](wchar_t c) { return c == L'/' || c == L'\\'; };
    const bool hasDrive = path.size() >= 2 && path[1] == L':';
    const bool isShare = path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
    if (hasDrive || isShare) absolute.setRelative(false);
    absolute.makeAbsolute();
    return absolute;
}

} // namespace tz2
