// File helpers the two data tools share: whole-file reading, and writing a
// file whole or not at all (into "<file>.tmp", which replaces the file only
// when every byte is written), so that a failed run never leaves a partial
// output for the build to take as up to date.
#pragma once

#include <string>
#include <vector>

namespace datatools {

bool readWholeFile(const std::wstring& path, std::string& out);
bool replaceFile(const std::wstring& path, const void* bytes, size_t size);
// The text of a wide path as the tool's messages show it.
std::string narrowPath(const std::wstring& path);
// The extension after the last dot of the last path component, lower case.
std::wstring lowerExtension(const std::wstring& path);

} // namespace datatools
