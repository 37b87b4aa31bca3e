// The sort order of icons and the string and date comparisons it uses.
#include "desktop/items/IconOrder.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/SortOptions.h"
#include "fund/time/DateTime.h"

#include <windows.h>

#include <shlwapi.h>

#include <algorithm>

namespace {

int sign(int value) { return (value > 0) - (value < 0); }

// The engine's object id (the icon's own id is its persistent one).
unsigned creationOrder(const Icon* icon) { return static_cast<const tz2::Object*>(icon)->getId(); }

// Decides by `c` when it is not 0.
bool decides(int c, bool& before)
{
    // Zero leaves `before` untouched and returns false, so the caller moves on to its next key.
    if (c == 0) return false;
    before = c < 0;
    return true;
}

const Group* groupOf(const Icon* icon) { return icon->getGroupConst(); }
// An icon without a group is neither a start nor an end marker, so the null test must come before
// the markers are read.
bool isLineStart(const Icon* icon) { return groupOf(icon) && groupOf(icon)->getLineStart() == icon; }
bool isLineEnd(const Icon* icon) { return groupOf(icon) && groupOf(icon)->getLineEnd() == icon; }

// Returned by value: in `compareIcons` the temporaries live until the whole comparison is done, so
// their `c_str()` pointers stay valid during the call.
std::wstring displayName(const Icon* icon)
{
    std::wstring name;
    icon->getDisplayName(name);
    return name;
}

} // namespace

int compareWideStrings(const std::wstring& a, const std::wstring& b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const unsigned ca = static_cast<unsigned short>(a[i]), cb = static_cast<unsigned short>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // "ab" and "abc" agree over the two common characters, so the lengths decide and "ab" gives
    // -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareDates(const tz2::DateTime& a, const tz2::DateTime& b)
{
    // The fields run from the most to the least significant, so the first difference settles it:
    // 31 December 2023 against 1 January 2024 gives -1 at the year, and the month is not looked
    // at.
    const int fieldsA[] = {a.getYear(),   a.getMonth(),  a.getDay(),        a.getHour(),
                           a.getMinute(), a.getSecond(), a.getMillisecond()};
    const int fieldsB[] = {b.getYear(),   b.getMonth(),  b.getDay(),        b.getHour(),
                           b.getMinute(), b.getSecond(), b.getMillisecond()};
    for (size_t i = 0; i < 7; ++i)
        if (fieldsA[i] != fieldsB[i]) return fieldsA[i] < fieldsB[i] ? -1 : 1;
    return 0;
}

bool isLaterDate(const tz2::DateTime& a, const tz2::DateTime& b) { return compareDates(a, b) > 0; }

bool compareIcons(const Icon* a, const Icon* b, const SortOptions& options, const Icon* origin)
{
    // Each marker rule needs the other icon not to have the same role. Two start markers pass all
    // four tests and are ordered by the keys below, which keeps the comparison strict.
    if (isLineStart(a) && !isLineStart(b)) return true;
    if (isLineEnd(a) && !isLineEnd(b)) return false;
    if (isLineStart(b) && !isLineStart(a)) return false;
    if (isLineEnd(b) && !isLineEnd(a)) return true;

    // The origin compared with itself gives false, as a strict order needs.
    if (origin && a == origin) return b != origin;
    if (origin && b == origin) return false;

    bool before = false;
    // The type key combines with the chain below: icons of equal extension are still sorted by
    // name, date, size or depth.
    if (options.type && decides(compareWideStrings(a->getExtension(), b->getExtension()), before)) return before;

    // One key of this chain is used at most. With name and date both set, equal names go straight
    // to the object id.
    if (options.name) {
        if (decides(sign(StrCmpLogicalW(displayName(a).c_str(), displayName(b).c_str())), before)) return before;
    } else if (options.date) {
        if (decides(compareDates(a->getDate(), b->getDate()), before)) return before;
    } else if (options.size) {
        if (decides(a->compareFileSize(*b), before)) return before;
    } else if (options.depth) {
        const float d = a->getSize() - b->getSize();
        if (d != 0.0f) return d < 0.0f;
    }
    // The tie-break makes the result independent of the input order, since different ids cannot
    // tie; an icon against itself gives false.
    return creationOrder(a) < creationOrder(b);
}

bool sameIconSet(const std::vector<Icon*>& a, const std::vector<Icon*>& b)
{
    if (a.size() != b.size()) return false;
    // The search goes one way only. With no icon repeated in `a`, equal lengths and containment
    // are enough to make the sets equal, in whatever order they stand.
    return std::all_of(a.begin(), a.end(), [&](Icon* icon) { return std::find(b.begin(), b.end(), icon) != b.end(); });
}
