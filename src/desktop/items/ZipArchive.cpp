// ZIP archives through minizip: the empty archive.
#include "desktop/items/ZipArchive.h"

#include "fund/io/file/File.h"

// zip.h first: iowin32.h leans on its declarations.
#include <minizip/zip.h>

#include <minizip/iowin32.h>

namespace {

// minizip's file functions on wide paths.
zlib_filefunc64_def wideFileFunctions()
{
    zlib_filefunc64_def functions = {};
    fill_win32_filefunc64W(&functions);
    return functions;
}

} // namespace

bool createEmptyZipArchive(const std::wstring& path)
{
    if (tz2::hasEmbeddedNul(path)) return false;
    zlib_filefunc64_def functions = wideFileFunctions();
    zipFile archive = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
    if (!archive) return false;
    return zipClose(archive, nullptr) == ZIP_OK;
}
