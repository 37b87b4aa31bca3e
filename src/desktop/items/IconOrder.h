// The order in which groups and the marked icons are sorted, and the
// comparisons it is built from.
//
// `compareIcons` is a strict weak order ("a comes before b"), always
// ascending: the layouts apply the descending option when they place the
// sorted icons. The caller gives the sort options to use (a group its own,
// the marked icons the application's) and reads the dates and sizes the
// keys need beforehand (`Icon::readFileDate`, `Icon::readFileSize`). Pure
// functions over the icons' fields; main thread (icons are).
#pragma once

#include <string>
#include <vector>

class Icon;
struct SortOptions;

namespace tz2 {
class DateTime;
}

// Three-way, character by character as unsigned 16-bit values; a proper
// prefix comes first.
int compareWideStrings(const std::wstring& a, const std::wstring& b);
// Three-way by year, month, day, hour, minute, second, millisecond (the day
// of the week is not compared).
int compareDates(const tz2::DateTime& a, const tz2::DateTime& b);
// `a` is later than `b`; equal dates give false.
bool isLaterDate(const tz2::DateTime& a, const tz2::DateTime& b);

// True when `a` comes before `b`; the first rule that decides wins:
// 1. a line's or free path's start marker first and its end marker last;
// 2. the origin icon (`origin`, may be null) first;
// 3. with the type key, the extensions by `compareWideStrings`;
// 4. the first key set of name (display names as Explorer orders them,
//    digits by value, `StrCmpLogicalW`), date, size and depth (the deeper,
//    that is smaller, first);
// 5. the engine object id: the order in which the icons were made.
bool compareIcons(const Icon* a, const Icon* b, const SortOptions& options, const Icon* origin);

// Both have the same length and every element of `a` occurs in `b`.
bool sameIconSet(const std::vector<Icon*>& a, const std::vector<Icon*>& b);
