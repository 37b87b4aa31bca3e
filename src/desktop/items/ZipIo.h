// The ZIP library (minizip over zlib) on the Windows file functions with wide
// paths (its iowin32 module): archives opened and created by full path
// whatever the code page, never through the current folder.
//
// `ZipReader` and `ZipWriter` own one open archive each and close it when
// they go; a writer that is not finished with `close` is closed as it stands
// and leaves a file that the caller deletes. Any thread, one archive per
// thread.
#pragma once

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <string>

class ZipReader {
public:
    // Opens the archive for reading (its central directory is read); see
    // `isOpen`.
    explicit ZipReader(const std::wstring& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool isOpen() const { return m_File != nullptr; }
    unzFile get() const { return m_File; }

private:
    unzFile m_File = nullptr;
};

class ZipWriter {
public:
    // Creates the archive file anew (an existing one is truncated); see
    // `isOpen`.
    explicit ZipWriter(const std::wstring& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool isOpen() const { return m_File != nullptr; }
    zipFile get() const { return m_File; }
    // Writes the central directory with the comment and closes the file;
    // false when that fails.
    bool close(const char* comment);

private:
    zipFile m_File = nullptr;
};

// Writes a valid empty archive (no entries) at `path`, replacing a file
// already there: callers that must not replace anything reserve the name
// first (FileOperations::createEmptyArchive does). False when the archive
// could not be written whole; a partly written file is left to the caller.
bool createEmptyZipArchive(const std::wstring& path);

// Whether the file is an archive without entries: its end record alone (22
// bytes and the archive's comment, which lands in `comment`). The library
// cannot open such an archive: it takes an end record at the file's start
// for none at all.
bool isEmptyZipArchive(const std::wstring& path, std::string& comment);

// The bounded piece that every copy of entry data moves at once.
constexpr unsigned kZipChunkSize = 64 * 1024;
