// The file types the add menu offers: group "addfiles" of
// configaddfiles.ini with the pairs "file" + N (the type's name) and
// "fileext" + N (its extension without the dot), N = 0, 1, ... in decimal.
//
// A type exists only where both keys of an index exist; the menu lists the
// indices 0 to 49 and skips gaps. The extension becomes part of the name of
// a file the desktop creates, so only a plain one is taken.
#pragma once

#include <string>

namespace tz2 {
class Ini;
}

constexpr int kFileTemplateSlots = 50;

// A non-empty name without control characters (line breaks) and a non-empty
// extension that is a plain file-name part: no path separator, no ":", no
// "..", none of the characters Windows forbids in names, no control
// characters, no trailing dot or blank (the platform would drop it from
// the file's name). Neither starts with a blank or "=": the ini reader
// would drop them.
bool isAcceptableFileTemplate(const std::wstring& name, const std::wstring& extension);
// Each half of that rule.
bool isAcceptableFileTemplateName(const std::wstring& name);
bool isAcceptableFileTemplateExtension(const std::wstring& extension);

// Adds the pair at the lowest index below 50 that has neither key (an index
// with only one of its keys is left alone: its old half would be paired with
// the new one), creating the group when missing. False, and nothing changes,
// for an unacceptable pair or when every index is taken.
bool addFileTemplate(tz2::Ini& file, const std::wstring& name, const std::wstring& extension);
