// Replacing, adding or removing one entry of a ZIP archive.
//
// The archive is rebuilt into a temporary archive beside it, which is moved
// over the old one only when it is complete and on the disk (as
// `tz2::replaceFile` does for whole files): a failure at any step leaves the
// old archive as it was and no temporary file. Every other entry is copied
// as it is stored (compressed data, name, flags, date, attributes, extra
// fields and comment), in bounded chunks, in its order; the archive's
// comment stays. The new file is added at the end, compressed, as a UTF-8
// name (flag bit 11) with the file's date and attributes.
//
// Blocks the calling thread for the time of the rewrite.
#pragma once

#include <string>

enum class ZipRewriteResult {
    Rewritten,
    NoArchive,   // the archive does not exist, or cannot be opened and listed
    NoFile,      // the file to add does not exist or cannot be read
    NameRefused, // the entry name is empty, holds a NUL or is over 65,535 UTF-8 bytes
    WriteFailed, // an entry could not be copied or the new archive not written or moved
};

// Rewrites the archive with the entry named `entry` (compared exactly,
// case-sensitive; "\" taken as "/") dropped and, unless `file` is empty,
// the file at that path added as `entry` at the end: a replacement, an
// addition when there was no such entry, a removal without a file.
ZipRewriteResult replaceFileInZip(const std::wstring& archive, const std::wstring& entry, const std::wstring& file);
