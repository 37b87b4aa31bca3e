// Names of ZIP archive entries: their text, and where an entry may be
// unpacked.
//
// An entry's name is UTF-8 when its general-purpose flags have bit 11 set,
// else it is in the OEM code page (CP437 on an English system). Names we
// write are UTF-8 and flagged. The format holds names of up to 65,535 bytes;
// a longer one is refused before anything is written (the ZIP library would
// write a wrong length).
//
// An entry is unpacked only below the new folder: the name is split at both
// separators ("/" and "\"); a trailing separator makes it a folder entry; it
// is refused when it is empty, holds ":" anywhere (a drive, "C:x", a
// stream), has an empty part (a leading separator, "a//b"), a "." or ".."
// part, a part ending in a dot or a blank, a control character or one of
// * ? " < > |, or a part that names a device (CON, NUL, COM1, "aux.txt" ...).
// Pure functions; any thread.
#pragma once

#include "desktop/items/PathRules.h"

#include <cstddef>
#include <string>

constexpr unsigned long kZipUtf8NameFlag = 0x800; // general-purpose flag bit 11
constexpr size_t kMaxZipNameBytes = 65535;

// The name as text; false for bytes that are not valid in its code
// (broken UTF-8).
bool decodeZipEntryName(const std::string& bytes, unsigned long flags, std::wstring& name);
// The name as UTF-8 bytes (to be written with kZipUtf8NameFlag); false when
// it is empty, holds a NUL or a lone surrogate, or takes more than
// kMaxZipNameBytes bytes.
bool encodeZipEntryName(const std::wstring& name, std::string& bytes);

// Where the entry `name` is unpacked: its path below the new folder with "\"
// separators (without a trailing one) and whether it is a folder entry;
// false when the name is refused (see above).
bool zipEntryTarget(const std::wstring& name, std::wstring& relativePath, bool& isFolder);

// The path names a ZIP archive: a name with the extension "zip" in any case.
bool isZipArchivePath(const std::wstring& path);
