// File utilities of the engine: the one place that touches the Windows file
// system for the rest of the program.
//
// Paths are wide strings and may use either separator; texts the engine
// composes use "/". Every function reports failure by its result only: none
// logs or shows a message, and every handle a function opens is closed before
// it returns. Apart from the program folder, which is cached on its first use
// (made on the main thread during start-up), the functions keep no state and
// may be called from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace tz2 {

class DateTime;
class Filename;

// ---- Files ---------------------------------------------------------------

// Reads the whole file. On success `bytes` holds size + 1 bytes, the last one
// a 0 after the data, and `size` the file's length; an empty file gives size 0
// and the single 0 byte. False when the file cannot be opened or read; the
// outputs are left unchanged then. Other programs may read the file meanwhile.
bool readWholeFile(const std::wstring& path, std::vector<char>& bytes, size_t& size);

// Creates or truncates the file and writes the bytes. False for a null buffer,
// for a size of 0, when the file cannot be created or when not every byte
// was written.
bool writeFile(const std::wstring& path, const void* bytes, size_t size);

// Replaces the file's contents as a whole: writes the bytes to `path` +
// ".tmp", forces them to the disk and only then moves that file over `path`,
// so that a crash or a full disk at any moment leaves either the old or the
// new file, never a part of one. The temporary file is removed again when
// anything fails. False then, and for a null buffer with a size above 0.
bool replaceFile(const std::wstring& path, const void* bytes, size_t size);

// Creates or truncates the file and writes the UTF-16 little-endian byte-order
// mark (FF FE); text is then added with appendToFile.
bool createUtf16File(const std::wstring& path);

// Writes the bytes at the end of an existing file; a missing file is never
// created. False for a null buffer, a size of 0, a file that cannot be opened
// or a write that did not complete.
bool appendToFile(const std::wstring& path, const void* bytes, size_t size);

bool moveFile(const std::wstring& from, const std::wstring& to);
bool deleteFile(const std::wstring& path);
// Note the order: destination first.
bool copyFile(const std::wstring& destination, const std::wstring& source, bool failIfExists);

// Both answer true for files and folders alike.
bool fileExists(const std::wstring& path);
bool pathExists(const std::wstring& path);

// What the platform reports for an opened file or folder. Times are FILETIME
// values (100 ns ticks since 1601-01-01, UTC).
struct FileInformation {
    uint32_t attributes = 0;
    uint64_t creationTime = 0;
    uint64_t lastAccessTime = 0;
    uint64_t lastWriteTime = 0;
    uint32_t volumeSerialNumber = 0;
    uint64_t size = 0;
    uint32_t numberOfLinks = 0;
    uint64_t fileIndex = 0;
};

// Queries the file's information. The file is opened for attribute reading
// only, sharing everything, so read-only files and files another program
// holds open are answered too. False when the path cannot be opened.
bool getFileInformation(const std::wstring& path, FileInformation& information);

// The last-write time in local time, as a date meant for display. False
// (out unchanged) when the file's information cannot be read.
bool getFileLastWriteTime(DateTime& out, const std::wstring& path);

// The file's size as two 32-bit halves. False (outputs unchanged) when the
// path does not exist or its information cannot be read.
bool getFileSize(const std::wstring& path, uint32_t& high, uint32_t& low);

// Asks the Windows shell to open the path with its default verb; the result
// is not reported.
void shellOpen(const std::wstring& path);

// ---- Text ----------------------------------------------------------------

// True when the length is above 1 and the bytes start with FF FE.
bool hasUtf16Bom(const void* bytes, size_t length);

// Decodes a file's bytes: after a UTF-16LE byte-order mark the (length - 2) / 2
// code units that follow, up to the first 0 unit; otherwise the bytes up to the
// first 0 byte, each widened to the code unit of the same value (Latin-1). A
// null pointer gives the empty text.
std::wstring toWideText(const void* bytes, size_t length);

// Reads a whole text file (UTF-16 with its byte-order mark, or 8-bit) as
// toWideText decodes it. False when the file cannot be read or holds no text;
// `text` is left unchanged then.
bool readTextFile(const std::wstring& path, std::wstring& text);

void toForwardSlashes(std::wstring& text);
// Every character through the C run-time's lower-case function.
void toLowerInPlace(std::wstring& text);

// ---- Folders -------------------------------------------------------------

// Index 0 is the program's own folder; 1 to 36 are Windows shell folders.
enum SpecialFolder : int {
    SpecialFolderProgram = 0,
    SpecialFolderAppData = 1,
    SpecialFolderLocalAppData = 2,
    SpecialFolderCommonAppData = 3,
    SpecialFolderDesktop = 4,
    SpecialFolderCommonDesktop = 5,
    SpecialFolderPersonal = 6,
    SpecialFolderCommonDocuments = 7,
    SpecialFolderFavorites = 8,
    SpecialFolderCommonFavorites = 9,
    SpecialFolderMyMusic = 10,
    SpecialFolderCommonMusic = 11,
    SpecialFolderMyPictures = 12,
    SpecialFolderCommonPictures = 13,
    SpecialFolderStartMenu = 14,
    SpecialFolderCommonStartMenu = 15,
    SpecialFolderPrograms = 16,
    SpecialFolderCommonPrograms = 17,
    SpecialFolderStartup = 18,
    SpecialFolderCommonStartup = 19,
    SpecialFolderTemplates = 20,
    SpecialFolderCommonTemplates = 21,
    SpecialFolderMyVideo = 22,
    SpecialFolderCommonVideo = 23,
    SpecialFolderComputersNearMe = 24,
    SpecialFolderConnections = 25,
    SpecialFolderControls = 26,
    SpecialFolderCookies = 27,
    SpecialFolderDrives = 28,
    SpecialFolderFonts = 29,
    SpecialFolderHistory = 30,
    SpecialFolderPrinters = 31,
    SpecialFolderProfile = 32,
    SpecialFolderRecent = 33,
    SpecialFolderSendTo = 34,
    SpecialFolderSystem = 35,
    SpecialFolderBitBucket = 36,
    SpecialFolderCount = 37
};

// The folder of the index: 0 gives the program folder (forward slashes), the
// others what the shell reports, created first when `create` is set (the
// recycle bin, 36, always asks for creation). False, `out` untouched, for an
// index outside 0 to 36 and when the shell finds no such folder.
bool getSpecialFolder(std::wstring& out, int index, bool create);

// The folder of the program's executable with forward slashes and no trailing
// separator; computed once and cached.
const std::wstring& getProgramFolder();

// path := program folder + "/" + path.
void prependProgramFolder(std::wstring& path);

// Lower-cases the path and, when it starts with the program folder (compared
// without regard to case) followed by a separator, removes both so that the
// path becomes relative to the program folder. Answers whether it stripped.
bool stripProgramFolder(std::wstring& path);

// Without parents: true when the path exists, else the result of creating that
// one folder. With parents: every level of the path, top-most first, that does
// not exist yet is created; false at the first level that cannot be.
bool createDirectory(const std::wstring& path, bool withParents);

// Lists one folder: files are appended to `files`, subfolders whose names do
// not start with "." to `folders` and, when `recursive`, also to the end of
// `queue`. Each entry is the folder, a backslash (unless the folder already
// ends with a separator) and the name, in the platform's enumeration order.
// False when the folder cannot be listed (missing, not a folder, no access)
// or the enumeration ends with an error.
bool listDirectory(std::deque<std::wstring>& queue, std::vector<std::wstring>& files,
                   std::vector<std::wstring>& folders, const std::wstring& folder, bool recursive);

// Lists `root` and, when `recursive`, its subfolders breadth-first; stops with
// false at the first folder that cannot be listed.
bool listDirectoryTree(std::vector<std::wstring>& files, std::vector<std::wstring>& folders,
                       const std::wstring& root, bool recursive);

// ---- Dialogs -------------------------------------------------------------

// The standard open-file dialog titled "Load" (the file must exist). On
// confirmation the chosen path gets forward slashes and goes through
// stripProgramFolder before it becomes the full path of `out`; true. Cancel
// answers false and leaves `out` unchanged. Modal: blocks the calling thread.
// The file-type text is not used.
bool showLoadFileDialog(Filename& out, const std::wstring& fileType);

// The same dialog titled "Save", without the must-exist condition; the chosen
// path only gets forward slashes.
bool showSaveFileDialog(Filename& out, const std::wstring& fileType);

} // namespace tz2
