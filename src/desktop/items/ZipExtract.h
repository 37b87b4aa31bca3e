// Unpacking a ZIP archive into a new folder of its own.
//
// The archive is opened and its whole list read first: an archive that
// cannot be opened or listed makes no folder ("info" / "cantopenarchive").
// Then the folder is created and each entry written below it by absolute
// path (the process's current folder is neither used nor changed), its data
// in bounded chunks. An entry whose name is refused (ZipNames.h: it would
// land outside the folder, names a device, ...) writes nothing; so does an
// entry whose name the file system takes for an earlier entry's
// ("Dir/C.txt" after "dir/c.txt": the first is unpacked). An entry that
// cannot be written (a method other than stored or deflated, data that does
// not come to its declared size or CRC, a deflate stream that does not end
// inside the entry's packed size, a name taken, a path too long) leaves no
// partial file. Each is counted, and the user is told that the folder is
// incomplete ("info" / "unzipincomplete"). Nothing existing is ever
// overwritten: files are created only where nothing is. Each file is
// written under a temporary name beside its own (its name and ".tmp") and
// renamed when it is whole, so an unpacking cut short (the program ended,
// the power gone) leaves no cut file under an entry's name.
//
// Blocks the calling thread for the time of the unpacking.
#pragma once

#include <cstddef>
#include <string>

struct UnzipReport {
    enum class Result {
        Unpacked,         // the folder exists with what could be written
        FolderTaken,      // something exists at the folder's path: nothing done
        CantOpenArchive,  // not opened or not listed: nothing done
        CantCreateFolder, // the folder could not be made: nothing done
    };

    Result result = Result::CantOpenArchive;
    size_t entries = 0;   // the archive lists
    size_t files = 0;     // written whole
    size_t folders = 0;   // folder entries made
    size_t refused = 0;   // names refused: nothing written
    size_t failed = 0;    // not written; no partial file left
    size_t namesakes = 0; // names the file system takes for an earlier entry's: not written

    bool folderCreated() const { return result == Result::Unpacked; }
    bool isComplete() const { return folderCreated() && refused == 0 && failed == 0 && namesakes == 0; }
    // The "info" text to show: "diralreadyexists", "cantopenarchive",
    // "unzipincomplete", or null when everything was unpacked.
    const char* messageKey() const;
};

// The folder an archive unpacks into: its name without extension, in
// `desktopFolder`, in the platform's form (PathRules.h: "x..zip" gives
// "x"); empty when the archive's path has no name before its extension or
// that name has no such form inside the folder.
std::wstring unzipFolderFor(const std::wstring& archive, const std::wstring& desktopFolder);

// Unpacks the archive at the absolute path `archive` into the new folder
// `folder` (absolute; it must not exist yet).
UnzipReport unzipArchive(const std::wstring& archive, const std::wstring& folder);
