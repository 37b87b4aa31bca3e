// One entry of an archive replaced, added or removed through a temporary
// archive moved over the old one when complete.
#include "desktop/items/ZipRewrite.h"

#include "desktop/items/ZipIo.h"
#include "desktop/items/ZipNames.h"
#include "fund/io/file/File.h"
#include "platform/UniqueHandle.h"

#include <windows.h>
#include <zlib.h>

#include <vector>

namespace {

// Rebuilds an archive beside the old one to replace, add or remove one entry. Entries that stay
// are copied in their packed form, the named one is left out, and a given source file is
// compressed in at the end. The new archive takes over the old comment, is flushed to the disk and
// then moved over the old path, so the original stays in place until that last step. Reader and
// writer must both be closed before the move.
constexpr unsigned long kKeptFlags = 0x0001 | kZipUtf8NameFlag; // encrypted, UTF-8 name
constexpr unsigned short kZip64ExtraId = 0x0001;
constexpr uLong kVersionMadeBy = 20; // MS-DOS attributes, format 2.0
// From this value on the 32-bit size fields do not suffice, as 0xFFFFFFFF itself marks a ZIP64
// size.
constexpr ZPOS64_T kZip64Limit = 0xFFFFFFFFu;

// The extra field without its ZIP64 block (the library writes its own); a
// field whose blocks do not add up is kept as stored.
std::vector<char> withoutZip64Block(const char* extra, size_t size)
{
    std::vector<char> kept;
    size_t at = 0;
    // Each block is a 2-byte id and a 2-byte length, low byte first, then its data. In a 36-byte
    // field, a ZIP64 block of length 16 takes bytes 0 to 19 and is skipped; a block of length 12
    // takes bytes 20 to 35 and is kept, so 16 bytes are returned.
    while (at + 4 <= size) {
        const unsigned id = static_cast<unsigned char>(extra[at]) | static_cast<unsigned char>(extra[at + 1]) << 8;
        const size_t length = static_cast<unsigned char>(extra[at + 2]) | static_cast<unsigned char>(extra[at + 3])
                                                                              << 8;
        if (at + 4 + length > size) break;
        if (id != kZip64ExtraId) kept.insert(kept.end(), extra + at, extra + at + 4 + length);
        at += 4 + length;
    }
    if (at != size) return std::vector<char>(extra, extra + size);
    return kept;
}

// minizip takes null for no comment; other text is handed on as a C string, so callers must end it
// with a zero.
const char* textOrNull(const std::vector<char>& text) { return text.empty() || text[0] == 0 ? nullptr : text.data(); }

// Copies the reader's current entry as it is stored.
bool copyStoredEntry(unzFile from, zipFile to, const unz_file_info64& info, const std::string& name,
                     const std::vector<char>& centralExtra, const std::vector<char>& comment, std::vector<char>& buffer)
{
    // The name is passed on as a C string, and a NUL inside would shorten it in the copy; the
    // whole rewrite fails instead.
    if (name.find('\0') != std::string::npos) return false;
    int method = 0;
    int level = 0;
    // The final 1 opens the entry raw: reads give the packed bytes, and an encrypted entry needs
    // no password.
    if (unzOpenCurrentFile2(from, &method, &level, 1) != UNZ_OK) return false;
    bool copied = false;
    // With a null buffer this returns the size of the local extra field. It can differ from the
    // central one, so the two are carried over separately.
    const int localSize = unzGetLocalExtrafield(from, nullptr, 0);
    std::vector<char> local(localSize > 0 ? static_cast<size_t>(localSize) : 0);
    if (localSize >= 0 &&
        (local.empty() || unzGetLocalExtrafield(from, local.data(), unsigned(local.size())) == localSize)) {
        local = withoutZip64Block(local.data(), local.size());
        const std::vector<char> central = withoutZip64Block(centralExtra.data(), centralExtra.size());
        zip_fileinfo stored = {};
        stored.dosDate = info.dosDate;
        stored.tmz_date = {int(info.tmu_date.tm_sec),  int(info.tmu_date.tm_min), int(info.tmu_date.tm_hour),
                           int(info.tmu_date.tm_mday), int(info.tmu_date.tm_mon), int(info.tmu_date.tm_year)};
        stored.internal_fa = info.internal_fa;
        stored.external_fa = info.external_fa;
        // Decided before any data is written, because the local header must reserve room for
        // 64-bit sizes from the start.
        const int zip64 = info.uncompressed_size >= kZip64Limit || info.compressed_size >= kZip64Limit;
        // Raw again, so the packed bytes go in unchanged under their old method. The encrypted
        // flag must survive because the data stays encrypted. Other flags are masked off, such as
        // the one for sizes stored behind the data: closing the entry puts them into its header.
        const bool opened = zipOpenNewFileInZip4_64(to, name.c_str(), &stored, local.empty() ? nullptr : local.data(),
                                                    uInt(local.size()), central.empty() ? nullptr : central.data(),
                                                    uInt(central.size()), textOrNull(comment), method, level, 1,
                                                    -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                                    info.version, info.flag & kKeptFlags, zip64) == ZIP_OK;
        copied = opened;
        while (copied) {
            const int read = unzReadCurrentFile(from, buffer.data(), kZipChunkSize);
            if (read < 0) copied = false;
            if (read <= 0) break;
            copied = zipWriteInFileInZip(to, buffer.data(), unsigned(read)) == ZIP_OK;
        }
        // Closed whenever it was opened, even after a failed read or write. In raw mode minizip
        // sees only packed bytes, so the unpacked size and CRC must be supplied.
        if (opened && zipCloseFileInZipRaw64(to, info.uncompressed_size, info.crc) != ZIP_OK) copied = false;
    }
    if (unzCloseCurrentFile(from) != UNZ_OK) copied = false;
    return copied;
}

// Every entry of `from` but the one named `dropped`, in order, into `to`.
bool copyEntriesExcept(unzFile from, zipFile to, const std::wstring& dropped)
{
    // Sized for the largest values the 16-bit length fields can state, so the lengths in info stay
    // within the buffers.
    std::vector<char> name(kMaxZipNameBytes + 1);
    std::vector<char> extra(0xFFFF);
    std::vector<char> comment(0xFFFF + 1);
    std::vector<char> buffer(kZipChunkSize);
    // The library reads a first entry even where the archive has none.
    unz_global_info64 global;
    if (unzGetGlobalInfo64(from, &global) != UNZ_OK) return false;
    if (global.number_entry == 0) return true;
    int status = unzGoToFirstFile(from);
    while (status == UNZ_OK) {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(from, &info, name.data(), uLong(name.size()), extra.data(), uLong(extra.size()),
                                    comment.data(), uLong(comment.size())) != UNZ_OK)
            return false;
        const std::string stored(name.data(), info.size_filename);
        std::wstring text;
        // A name that cannot be decoded never counts as the dropped one, and its entry is copied.
        // The comparison is exact, case included, and drops every entry that matches.
        const bool isDropped = decodeZipEntryName(stored, info.flag, text) && text == dropped;
        if (!isDropped) {
            const std::vector<char> centralExtra(extra.begin(), extra.begin() + info.size_file_extra);
            std::vector<char> entryComment(comment.begin(), comment.begin() + info.size_file_comment);
            entryComment.push_back('\0');
            if (!copyStoredEntry(from, to, info, stored, centralExtra, entryComment, buffer)) return false;
        }
        status = unzGoToNextFile(from);
    }
    // Any other status is a read error, so a list cut short does not pass for a complete copy.
    return status == UNZ_END_OF_LIST_OF_FILE;
}

// The file as a new, compressed entry with its date and attributes.
bool addFileEntry(zipFile to, HANDLE file, const BY_HANDLE_FILE_INFORMATION& information, const std::string& name)
{
    zip_fileinfo stored = {};
    FILETIME local;
    WORD date = 0;
    WORD time = 0;
    // The date goes into the upper 16 bits: 1 May 2024, 12:30:00 is 0x58A1 and 0x63C0, giving
    // 0x58A163C0. A time that cannot be converted leaves 0 and does not fail the entry.
    if (FileTimeToLocalFileTime(&information.ftLastWriteTime, &local) && FileTimeToDosDateTime(&local, &date, &time))
        stored.dosDate = (uLong(date) << 16) | time;
    stored.external_fa = information.dwFileAttributes & 0xFFFF;
    const ZPOS64_T size = (ZPOS64_T(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
    if (zipOpenNewFileInZip4_64(to, name.c_str(), &stored, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                kVersionMadeBy, kZipUtf8NameFlag, size >= kZip64Limit) != ZIP_OK)
        return false;
    std::vector<char> buffer(kZipChunkSize);
    bool written = true;
    while (written) {
        DWORD read = 0;
        if (!ReadFile(file, buffer.data(), kZipChunkSize, &read, nullptr)) written = false;
        // A successful read of 0 bytes is the end of the file; an empty file thus becomes an entry
        // without data.
        if (!written || read == 0) break;
        written = zipWriteInFileInZip(to, buffer.data(), read) == ZIP_OK;
    }
    if (zipCloseFileInZip(to) != ZIP_OK) written = false;
    return written;
}

// The archive's comment, closed by a zero.
bool readGlobalComment(unzFile from, std::vector<char>& comment)
{
    unz_global_info64 global;
    if (unzGetGlobalInfo64(from, &global) != UNZ_OK) return false;
    comment.assign(global.size_comment + 1, '\0');
    return global.size_comment == 0 || unzGetGlobalComment(from, comment.data(), uLong(comment.size())) >= 0;
}

// A path beside the archive that nothing takes yet.
std::wstring freeTemporaryPath(const std::wstring& archive)
{
    // Tries "x.zip.tmp", then "x.zip.tmp1" to "x.zip.tmp999"; empty when all are taken. Staying
    // beside the archive keeps the file on its volume, which the final move needs, as it does not
    // allow copying.
    for (int i = 0; i < 1000; ++i) {
        std::wstring path = archive + L".tmp";
        if (i > 0) path += std::to_wstring(i);
        if (!tz2::pathExists(path)) return path;
    }
    return std::wstring();
}

// Forces the file's bytes to the disk.
bool flushToDisk(const std::wstring& path)
{
    // FlushFileBuffers needs write access although nothing is written. The open shares nothing, so
    // the writer must have closed the file before.
    tz2::FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    return file && FlushFileBuffers(file.get());
}

bool isPlainFile(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

ZipRewriteResult replaceFileInZip(const std::wstring& archive, const std::wstring& entry, const std::wstring& file)
{
    std::wstring name = entry;
    // Done before both uses of the name: the comparison with stored names and the new entry's own
    // name. "a\b.txt" becomes "a/b.txt".
    for (wchar_t& c : name)
        if (c == L'\\') c = L'/';
    std::string nameBytes;
    if (!encodeZipEntryName(name, nameBytes)) return ZipRewriteResult::NameRefused;
    if (tz2::hasEmbeddedNul(archive) || !isPlainFile(archive)) return ZipRewriteResult::NoArchive;

    tz2::FileHandle source;
    BY_HANDLE_FILE_INFORMATION information = {};
    if (!file.empty()) {
        if (tz2::hasEmbeddedNul(file)) return ZipRewriteResult::NoFile;
        // Sharing only reads keeps others from writing the file while it is packed, so the size
        // taken here still holds in addFileEntry.
        source.reset(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!source || !GetFileInformationByHandle(source.get(), &information) ||
            (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            return ZipRewriteResult::NoFile;
    }

    const std::wstring temporary = freeTemporaryPath(archive);
    if (temporary.empty()) return ZipRewriteResult::WriteFailed;
    bool written = false;
    {
        // The scope closes both archives before the move and the delete below, which open handles
        // would block.
        ZipReader reader(archive);
        std::vector<char> comment;
        std::string emptyComment;
        // minizip also fails to open a valid archive without entries, so that case is checked
        // before giving up. The returns here come before the writer exists and leave no temporary
        // file.
        if (!reader.isOpen()) {
            if (!isEmptyZipArchive(archive, emptyComment)) return ZipRewriteResult::NoArchive;
            comment.assign(emptyComment.begin(), emptyComment.end());
            comment.push_back('\0');
        } else if (!readGlobalComment(reader.get(), comment)) {
            return ZipRewriteResult::NoArchive;
        }
        ZipWriter writer(temporary);
        // Each step runs only if the one before succeeded. An archive without entries skips the
        // copying, and an empty file path skips the adding, which makes the call a plain removal.
        written = writer.isOpen() && (!reader.isOpen() || copyEntriesExcept(reader.get(), writer.get(), name)) &&
                  (file.empty() || addFileEntry(writer.get(), source.get(), information, nameBytes)) &&
                  writer.close(textOrNull(comment));
    }
    source.reset();
    // Flushed first, so that the archive's name is not given to data still waiting to reach the
    // disk.
    written = written && flushToDisk(temporary) &&
              MoveFileExW(temporary.c_str(), archive.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!written) {
        DeleteFileW(temporary.c_str());
        return ZipRewriteResult::WriteFailed;
    }
    return ZipRewriteResult::Rewritten;
}
