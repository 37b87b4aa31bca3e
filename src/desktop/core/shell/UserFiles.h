// Where the program's user files live: a file in one of the named folders.
#pragma once

#include <string>

// "<named folder>/<file>", the folder created when missing and `create`;
// false when the name is not registered.
bool userFile(const char* folder, const wchar_t* file, bool create, std::wstring& path);
