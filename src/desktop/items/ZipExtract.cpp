// Unpacking an archive: list first, then each entry inside the new folder.
#include "desktop/items/ZipExtract.h"

#include "desktop/items/PathRules.h"
#include "desktop/items/ZipIo.h"
#include "desktop/items/ZipNames.h"
#include "fund/io/file/File.h"
#include "platform/UniqueHandle.h"

#include <windows.h>

#include <vector>

namespace {

constexpr unsigned long kEncryptedFlag = 0x1;

struct ListedEntry {
    std::string name; // as stored
    unsigned long flags = 0;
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

// Writes the archive's current entry into a new file at `path`; false (and
// no file) when anything fails.
bool writeEntryFile(unzFile archive, const std::wstring& path, std::vector<char>& buffer)
{
    if (unzOpenCurrentFile(archive) != UNZ_OK) return false;
    tz2::FileHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        unzCloseCurrentFile(archive);
        return false;
    }
    bool written = true;
    while (true) {
        const int read = unzReadCurrentFile(archive, buffer.data(), kZipChunkSize);
        if (read < 0) written = false;
        if (read <= 0) break;
        DWORD done = 0;
        if (!WriteFile(file.get(), buffer.data(), static_cast<DWORD>(read), &done, nullptr) ||
            done != static_cast<DWORD>(read)) {
            written = false;
            break;
        }
    }
    // Closing checks the data's CRC once it was read whole.
    if (unzCloseCurrentFile(archive) != UNZ_OK) written = false;
    file.reset();
    if (!written) DeleteFileW(path.c_str());
    return written;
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
    return desktopFolder + L"/" + name;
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

    std::vector<char> buffer(kZipChunkSize);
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
        if (isFolder) {
            if (makeFolders(base, relative))
                ++report.folders;
            else
                ++report.failed;
            continue;
        }
        const size_t slash = relative.rfind(L'\\');
        const bool placed = (entry.flags & kEncryptedFlag) == 0 &&
                            (slash == std::wstring::npos || makeFolders(base, relative.substr(0, slash))) &&
                            unzGoToFilePos64(reader.get(), &entry.position) == UNZ_OK &&
                            writeEntryFile(reader.get(), target, buffer);
        if (placed)
            ++report.files;
        else
            ++report.failed;
    }
    return report;
}
