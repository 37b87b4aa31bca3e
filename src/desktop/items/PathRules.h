// Rules for the paths and names of desktop items: the form in which the
// platform reads a path, what a recorded path must be before the program
// hands it to the file system again, and what a new name of a file or
// folder may be.
//
// Paths may use either separator. Comparisons fold case as the file system
// does (ordinal, case-insensitive) and treat "/" and "\" alike. Pure
// functions but `spelledOnDisk` and `findEntryExactly`, which look at the
// disk; any thread.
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

// The path as the platform resolves it, the form in which a path from
// outside (a record, a dropped list, a menu file) is checked, acted on,
// shown and recorded: the full path that GetFullPathNameW makes of it ("."
// and ".." resolved, doubled separators merged, the last part's trailing
// dots and blanks gone, "x." of a folder part read as "x"), with "/"
// separators. False when the path is not absolute or holds a NUL, or when
// what the platform makes of it is not a plain item path: a device ("CON",
// "nul.txt", "\\.\..."), a "\\?\" path, a stream (":" after the drive),
// a part that the resolving still leaves ending in a dot or a blank or made
// of dots only, or a character no name may hold (* ? " < > | or a control
// character). A drive root is "C:/".
bool toPlatformPath(const std::wstring& path, std::wstring& platform);

// The path with its last part spelled as the directory lists it (letter
// case, a long name for a short one); the path itself when nothing is
// there or it is a drive root.
std::wstring spelledOnDisk(const std::wstring& platformPath);

// Whether an entry stands at exactly `path`, its last part as written:
// trailing dots and blanks and device-like names ("a.", "a ", "COM1.log")
// too, which the platform otherwise reads as another name or a device, as
// the folder lists them. Then `spelled` holds the last part as the folder
// lists it (letter case) and `isFolder` its kind. False when nothing
// stands there, the folder is no platform path (toPlatformPath), or the
// last part is no name an entry can hold (empty, "." or "..", a separator,
// a stream's ":", a wildcard or another character no name may hold).
// Looks at the disk.
bool findEntryExactly(const std::wstring& path, std::wstring& spelled, bool& isFolder);

// A drive root ("C:/", "c:\\") or a share's root ("//server/share").
bool isVolumeRoot(const std::wstring& path);

// A part of a path that Windows takes for a device, whatever its extension
// ("CON", "nul.txt", "COM1", "LPT¹", "CONIN$"); case folded.
bool isDeviceName(const std::wstring& part);

// A name a file or folder may take: not empty, not "." or "..", none of
// \ / : * ? " < > |, no control character, no trailing dot or blank.
bool isValidItemName(const std::wstring& name);
