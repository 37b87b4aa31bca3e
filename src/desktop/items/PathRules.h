// Rules for the paths and names of desktop items: what a recorded path must
// be before the program hands it to the file system again, and what a new
// name of a file or folder may be.
//
// Paths may use either separator. Comparisons fold case as the file system
// does (ordinal, case-insensitive) and treat "/" and "\" alike. Pure
// functions; any thread.
#pragma once

#include <string>

// A drive path ("C:/..." or "C:\...") or a path that starts with two
// separators (a network share or a device path).
bool isAbsolutePath(const std::wstring& path);

// True when a component of the path is "." or "..".
bool hasDotComponent(const std::wstring& path);

// The same item: equal after "\" became "/" and trailing separators went,
// case folded.
bool isSamePath(const std::wstring& a, const std::wstring& b);

// A key under which paths that isSamePath finds equal are equal: "/" for
// "\", no trailing separator, upper case (for hashing lists of paths).
std::wstring pathKey(const std::wstring& path);

// `path` lies below `folder` (at any depth); the folder itself is not
// inside itself.
bool isPathInside(const std::wstring& path, const std::wstring& folder);

// The text before the last separator of either kind (empty without one),
// and the text after it (the whole path without one).
std::wstring parentPart(const std::wstring& path);
std::wstring lastComponent(const std::wstring& path);

// A name a file or folder may take: not empty, not "." or "..", none of
// \ / : * ? " < > |, no control character, no trailing dot or blank.
bool isValidItemName(const std::wstring& name);
