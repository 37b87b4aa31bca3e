// minizip on wide paths through its Windows file functions.
#include "desktop/items/ZipIo.h"

#include "fund/io/file/File.h"

#include <minizip/iowin32.h>

#include <cstdint>
#include <vector>

namespace {

// Opens, creates and closes minizip archives by wide path, and recognises an archive without
// entries from its raw bytes. The reader and writer classes each keep the handle that minizip
// returns and treat a null one as not open. A writer should end with close, which reports the
// result; its destructor closes too, but drops it.
zlib_filefunc64_def wideFileFunctions()
{
    zlib_filefunc64_def functions;
    fill_win32_filefunc64W(&functions);
    return functions;
}

constexpr size_t kEndRecordSize = 22;

unsigned readUint16(const char* bytes)
{
    return static_cast<unsigned char>(bytes[0]) | static_cast<unsigned char>(bytes[1]) << 8;
}

} // namespace

ZipReader::ZipReader(const std::wstring& path)
{
    // minizip takes a zero-terminated path, so a NUL inside would silently open a shorter one.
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
    // Cleared on failure too: zipClose frees the handle either way, and the destructor must not
    // close it again.
    m_File = nullptr;
    return result == ZIP_OK;
}

bool createEmptyZipArchive(const std::wstring& path)
{
    ZipWriter archive(path);
    return archive.isOpen() && archive.close(nullptr);
}

bool isEmptyZipArchive(const std::wstring& path, std::string& comment)
{
    uint32_t high = 0;
    uint32_t low = 0;
    // The comment's length is a 16-bit field, so such an archive has 22 to 65,557 bytes; larger
    // files are not read into memory.
    if (!tz2::getFileSize(path, high, low) || high != 0 || low < kEndRecordSize || low > kEndRecordSize + 0xFFFF)
        return false;
    std::vector<char> bytes;
    size_t size = 0;
    if (!tz2::readWholeFile(path, bytes, size) || size < kEndRecordSize) return false;
    // Signature, disk numbers, entry counts, directory size and offset: all
    // but the signature 0; then the comment's length, which ends the file.
    const char* record = bytes.data();
    if (std::string(record, 4) != std::string("PK\x05\x06", 4)) return false;
    for (size_t at = 4; at < 20; ++at)
        if (record[at] != 0) return false;
    const size_t commentLength = readUint16(record + 20);
    // A 27-byte file passes only with a stored comment length of 5.
    if (kEndRecordSize + commentLength != size) return false;
    comment.assign(record + kEndRecordSize, commentLength);
    return true;
}
