// Decoding of text files: the UTF-16 little-endian files with their
// byte-order mark that the program writes, and 8-bit files read as Latin-1;
// plus the two in-place text edits that paths need.
//
// Pure functions but readTextFile, which reads through readWholeFile
// (File.h); any thread.
#pragma once

#include <cstddef>
#include <string>

namespace tz2 {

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

} // namespace tz2
