// minizip on wide paths through its Windows file functions.
#include "desktop/items/ZipIo.h"

#include "fund/io/file/File.h"

#include <minizip/iowin32.h>

namespace {

zlib_filefunc64_def wideFileFunctions()
{
    zlib_filefunc64_def functions;
    fill_win32_filefunc64W(&functions);
    return functions;
}

} // namespace

ZipReader::ZipReader(const std::wstring& path)
{
    if (path.empty() || tz2::hasEmbeddedNul(path)) return;
    zlib_filefunc64_def functions = wideFileFunctions();
    m_File = unzOpen2_64(path.c_str(), &functions);
}

ZipReader::~ZipReader()
{
    if (m_File) unzClose(m_File);
}

ZipWriter::ZipWriter(const std::wstring& path)
{
    if (path.empty() || tz2::hasEmbeddedNul(path)) return;
    zlib_filefunc64_def functions = wideFileFunctions();
    m_File = zipOpen2_64(path.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
}

ZipWriter::~ZipWriter()
{
    if (m_File) zipClose(m_File, nullptr);
}

bool ZipWriter::close(const char* comment)
{
    if (!m_File) return false;
    const int result = zipClose(m_File, comment);
    m_File = nullptr;
    return result == ZIP_OK;
}
