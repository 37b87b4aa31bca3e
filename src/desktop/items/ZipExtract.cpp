// Unpacking an archive: list first, then each entry inside the new folder.
#include "desktop/items/ZipExtract.h"

#include "desktop/items/PathRules.h"
#include "desktop/items/ZipIo.h"
#include "desktop/items/ZipNames.h"
#include "fund/io/file/File.h"
#include "platform/UniqueHandle.h"

#include <windows.h>

#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr unsigned long kEncryptedFlag = 0x1;

// The compression methods unpacked: stored and deflated. Anything else
// (bzip2 among them, which this library would hand out still packed) is
// not written.
constexpr unsigned long kStoredMethod = 0;
constexpr unsigned long kDeflatedMethod = Z_DEFLATED;

struct ListedEntry {
    std::string name; // as stored
    unsigned long flags = 0;
    unsigned long method = 0;
    unsigned long crc = 0;
    ZPOS64_T compressedSize = 0;
    ZPOS64_T size = 0; // uncompressed, as the central directory declares it
    unz64_file_pos position = {};
};

// The archive's entries in their order; false when the list cannot be read
// whole.
bool listEntries(unzFile archive, std::vector<ListedEntry>& entries)
{
    // The library reads a first entry even where the archive has none.
    unz_global_info64 global;
    if (unzGetGlobalInfo64(archive, &global) != UNZ_OK) return false;
    if (global.number_entry == 0) return true;
    std::vector<char> name(kMaxZipNameBytes + 1);
    int status = unzGoToFirstFile(archive);
    while (status == UNZ_OK) {
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(archive, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr,
                                    0) != UNZ_OK)
            return false;
        ListedEntry entry;
        entry.name.assign(name.data(), info.size_filename);
        entry.flags = info.flag;
        entry.method = info.compression_method;
        entry.crc = info.crc;
        entry.compressedSize = info.compressed_size;
        entry.size = info.uncompressed_size;
        if (unzGetFilePos64(archive, &entry.position) != UNZ_OK) return false;
        entries.push_back(std::move(entry));
        status = unzGoToNextFile(archive);
    }
    return status == UNZ_END_OF_LIST_OF_FILE;
}

std::wstring fullPathOf(const std::wstring& path)
{
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return std::wstring();
    std::wstring full(size, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (written == 0 || written >= size) return std::wstring();
    full.resize(written);
    return full;
}

// Each level of `relative` below `base` is a folder, made when missing;
// false at a level that cannot be made or that is a file or a link.
bool makeFolders(const std::wstring& base, const std::wstring& relative)
{
    size_t at = 0;
    while (at <= relative.size()) {
        size_t end = relative.find(L'\\', at);
        if (end == std::wstring::npos) end = relative.size();
        const std::wstring level = base + L"\\" + relative.substr(0, end);
        DWORD attributes = GetFileAttributesW(level.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            if (!CreateDirectoryW(level.c_str(), nullptr)) return false;
            attributes = FILE_ATTRIBUTE_DIRECTORY;
        }
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
        at = end + 1;
    }
    return true;
}

// Whether the library can give the entry's data as it is meant: a method
// it unpacks, and for a stored entry as many bytes packed as unpacked.
bool isUnpackable(const ListedEntry& entry)
{
    if ((entry.flags & kEncryptedFlag) != 0) return false;
    if (entry.method == kStoredMethod) return entry.compressedSize == entry.size;
    return entry.method == kDeflatedMethod;
}

// Copies the current entry's packed bytes (opened raw) into `file`,
// unpacking a deflated entry here rather than in the library: the data must
// come to exactly the declared size with the declared CRC, and a deflate
// stream must end inside the declared compressed size (the library stops
// at the declared size whether or not the stream ends there).
bool copyEntryData(unzFile archive, const ListedEntry& entry, HANDLE file, std::vector<char>& buffer)
{
    char* const packed = buffer.data();
    char* const unpacked = buffer.data() + kZipChunkSize;
    const bool deflated = entry.method == kDeflatedMethod;
    z_stream stream = {};
    if (deflated && inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    bool ended = !deflated;
    bool sound = true;
    ZPOS64_T total = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    // Takes `size` unpacked bytes at `bytes`; false when they go beyond the
    // declared size or cannot be written.
    const auto put = [&](const char* bytes, size_t size) {
        if (size == 0) return true;
        total += static_cast<ZPOS64_T>(size);
        if (total > entry.size) return false;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes), static_cast<uInt>(size));
        DWORD done = 0;
        return WriteFile(file, bytes, static_cast<DWORD>(size), &done, nullptr) && done == static_cast<DWORD>(size);
    };
    while (sound && !(deflated && ended)) {
        const int read = unzReadCurrentFile(archive, packed, kZipChunkSize);
        if (read < 0) sound = false;
        if (read <= 0) break;
        if (!deflated) {
            sound = put(packed, static_cast<size_t>(read));
            continue;
        }
        stream.next_in = reinterpret_cast<Bytef*>(packed);
        stream.avail_in = static_cast<uInt>(read);
        // Until the stream ends or wants more input: a full output buffer
        // may leave unpacked bytes inside the stream with no input left.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(unpacked);
            stream.avail_out = kZipChunkSize;
            const int status = inflate(&stream, Z_NO_FLUSH);
            if (status == Z_BUF_ERROR) break; // no progress without more input
            if (status == Z_STREAM_END)
                ended = true;
            else if (status != Z_OK)
                sound = false;
            if (sound) sound = put(unpacked, kZipChunkSize - stream.avail_out);
        } while (sound && !ended && (stream.avail_in > 0 || stream.avail_out == 0));
    }
    if (deflated) inflateEnd(&stream);
    return sound && ended && total == entry.size && crc == entry.crc;
}

// A name beside `path` for the entry's data while it is being written:
// `path` and ".tmp", numbered when something has that name already.
std::wstring temporaryPathFor(const std::wstring& path, int attempt)
{
    std::wstring temporary = path + L".tmp";
    if (attempt > 0) temporary += std::to_wstring(attempt);
    return temporary;
}

// Writes the archive's current entry into a new file at `path`; false (and
// no file) when anything fails. The data is written under a temporary name
// beside `path` and given its name only when it is whole and on the disk,
// so that an unpacking cut short leaves no cut file under an entry's name.
bool writeEntryFile(unzFile archive, const ListedEntry& entry, const std::wstring& path, std::vector<char>& buffer)
{
    int method = 0;
    int level = 0;
    if (unzOpenCurrentFile2(archive, &method, &level, 1) != UNZ_OK) return false;
    std::wstring temporary;
    tz2::FileHandle file;
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = temporaryPathFor(path, attempt);
        file.reset(
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    if (!file) {
        unzCloseCurrentFile(archive);
        return false;
    }
    bool written = copyEntryData(archive, entry, file.get(), buffer) && FlushFileBuffers(file.get());
    if (unzCloseCurrentFile(archive) != UNZ_OK) written = false;
    file.reset();
    // Nothing existing is replaced: a name taken meanwhile fails the entry.
    written = written && MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!written) DeleteFileW(temporary.c_str());
    return written;
}

// The key under which names that the file system takes for the same are
// equal: upper case as it compares them.
std::wstring namesakeKey(const std::wstring& relative)
{
    std::wstring key = relative;
    if (!key.empty()) CharUpperBuffW(&key[0], DWORD(key.size()));
    return key;
}

} // namespace

const char* UnzipReport::messageKey() const
{
    switch (result) {
    case Result::FolderTaken:
        return "diralreadyexists";
    case Result::CantOpenArchive:
        return "cantopenarchive";
    case Result::CantCreateFolder:
        return "unzipincomplete";
    case Result::Unpacked:
        break;
    }
    return isComplete() ? nullptr : "unzipincomplete";
}

std::wstring unzipFolderFor(const std::wstring& archive, const std::wstring& desktopFolder)
{
    std::wstring name = lastComponent(archive);
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos) name.resize(dot);
    if (name.empty()) return std::wstring();
    // As the platform names the folder it makes ("x..zip" unpacks into "x").
    std::wstring folder;
    if (!toPlatformPath(desktopFolder + L"/" + name, folder) || !isPathInside(folder, desktopFolder))
        return std::wstring();
    return folder;
}

UnzipReport unzipArchive(const std::wstring& archive, const std::wstring& folder)
{
    UnzipReport report;
    if (!isAbsolutePath(folder) || tz2::hasEmbeddedNul(folder)) {
        report.result = UnzipReport::Result::CantCreateFolder;
        return report;
    }
    if (tz2::pathExists(folder)) {
        report.result = UnzipReport::Result::FolderTaken;
        return report;
    }
    const ZipReader reader(archive);
    std::vector<ListedEntry> entries;
    std::string comment;
    const bool listed = reader.isOpen() ? listEntries(reader.get(), entries) : isEmptyZipArchive(archive, comment);
    if (!listed) {
        report.result = UnzipReport::Result::CantOpenArchive;
        return report;
    }
    report.entries = entries.size();
    const std::wstring base = fullPathOf(folder);
    if (base.empty() || !tz2::createDirectory(base, true)) {
        report.result = UnzipReport::Result::CantCreateFolder;
        return report;
    }
    report.result = UnzipReport::Result::Unpacked;

    std::vector<char> buffer(2 * size_t(kZipChunkSize)); // packed and unpacked data
    // The entries unpacked so far by the name the file system knows them
    // by: the spelling and whether it was a folder entry.
    std::unordered_map<std::wstring, std::pair<std::wstring, bool>> unpacked;
    for (const ListedEntry& entry : entries) {
        std::wstring name;
        std::wstring relative;
        bool isFolder = false;
        if (!decodeZipEntryName(entry.name, entry.flags, name) || !zipEntryTarget(name, relative, isFolder)) {
            ++report.refused;
            continue;
        }
        // The normalised path must be the joined one, inside the folder:
        // whatever normalising would change is refused.
        const std::wstring joined = base + L"\\" + relative;
        const std::wstring target = fullPathOf(joined);
        if (target != joined || !isPathInside(target, base)) {
            ++report.refused;
            continue;
        }
        // A name the file system takes for an earlier one's is unpacked
        // once: a later namesake would be refused or land in the first; a
        // folder entry given again in the same spelling is only a repeat.
        const auto [earlier, first] = unpacked.emplace(namesakeKey(relative), std::make_pair(relative, isFolder));
        if (!first) {
            if (!(isFolder && earlier->second.second && earlier->second.first == relative)) ++report.namesakes;
            continue;
        }
        if (isFolder) {
            if (makeFolders(base, relative))
                ++report.folders;
            else
                ++report.failed;
            continue;
        }
        const size_t slash = relative.rfind(L'\\');
        const bool placed = isUnpackable(entry) &&
                            (slash == std::wstring::npos || makeFolders(base, relative.substr(0, slash))) &&
                            unzGoToFilePos64(reader.get(), &entry.position) == UNZ_OK &&
                            writeEntryFile(reader.get(), entry, target, buffer);
        if (placed)
            ++report.files;
        else
            ++report.failed;
    }
    return report;
}
