// The naming rule for every item the desktop creates or copies into a
// folder: the name's stem up to the copy word, the copy word (the language
// text "info" / "copyfiles"), a blank and the lowest number from 1 up under
// which nothing (file or folder) exists yet. The number is added even when
// the plain name is free; a stem that already holds the copy word starts
// again from the part before it, so copies of copies do not grow.
//
// The answer is only as good as the moment it was made: whoever creates
// under the name must still refuse a name taken meanwhile (FileCommands.h
// tries the next one). Main thread (it reads the file system).
#pragma once

#include <string>

namespace tz2 {
class Filename;
class Lang;
} // namespace tz2

// Gives `name` (directory and extension unchanged) the copy word and the
// lowest free number. An empty copy word counts as absent from the stem.
void makeUniqueCopyName(tz2::Filename& name, const std::wstring& copyWord);

// The copy word of the language file: "info" / "copyfiles".
std::wstring copyWordOf(tz2::Lang& lang);
