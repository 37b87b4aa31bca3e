// A replay's steps tried on a view of the folder and the recycle bin before any of them runs.
#include "desktop/items/ReplayRehearsal.h"

#include "desktop/items/PathRules.h"

#include <algorithm>

namespace {

// The path with "/" separators and no trailing one, as its key spells it
// (pathKey only folds the case of this).
std::wstring normalized(const std::wstring& path)
{
    // `C:\Docs\` becomes `C:/Docs`, while a drive root keeps its separator: `C:\` becomes `C:/`.
    std::wstring text = path;
    std::replace(text.begin(), text.end(), L'\\', L'/');
    while (text.size() > 1 && text.back() == L'/' && !(text.size() == 3 && text[1] == L':')) text.pop_back();
    return text;
}

bool startsWith(const std::wstring& text, const std::wstring& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

// Checks one step against the state the earlier steps would leave, then records its own effect.
// Entries override the disk, which is asked only where none applies or where an entry's origin
// points. A step with a fault leaves the entries unchanged.
RehearsalFault ReplayRehearsal::step(const FileOperationRecord& record)
{
    const std::wstring& source = record.getSource();
    const std::wstring& target = record.getTarget();
    switch (record.getCode()) {
    case FileOperationCode::Rename:
    case FileOperationCode::Move: {
        // Only a certain absence is a fault; a source seen as Unknown passes.
        if (seenAt(source) == Seen::Nothing) return RehearsalFault::ItemMissing;
        // Another spelling of the same name is the same item.
        if (pathKey(source) != pathKey(target)) {
            if (isPathInside(target, source)) return RehearsalFault::IntoItself;
            if (const RehearsalFault fault = checkTarget(target); fault != RehearsalFault::None) return fault;
        }
        move(source, target);
        return RehearsalFault::None;
    }
    case FileOperationCode::Delete: {
        if (seenAt(source) == Seen::Nothing) return RehearsalFault::ItemMissing;
        Restorable& items = m_Restorable[pathKey(source)];
        ++items.added;
        put(source, Entry{Seen::Nothing, L""});
        return RehearsalFault::None;
    }
    case FileOperationCode::Restore: {
        if (const RehearsalFault fault = checkTarget(target); fault != RehearsalFault::None) return fault;
        Restorable& items = m_Restorable[pathKey(target)];
        // What this replay put into the bin comes back first; then what the
        // bin held before it.
        if (items.taken >= items.added) {
            // The bin is asked only once this replay's own deletes are used up, and once per path.
            // With one item there before and one added, the first restore passes unasked, the
            // second passes as 1 + 1 > 1, and the third fails as 2 <= 2. Without a count the
            // restore passes.
            if (!items.fetched) {
                items.before = m_Operations.restorableItems(target);
                items.fetched = true;
            }
            if (items.before && *items.before + items.added <= items.taken) return RehearsalFault::NotInRecycleBin;
        }
        ++items.taken;
        // The empty origin says that no place on disk shows this item's contents, so paths below
        // it are Unknown.
        put(target, Entry{Seen::Something, L""});
        return RehearsalFault::None;
    }
    }
    return RehearsalFault::None;
}

ReplayRehearsal::Seen ReplayRehearsal::fromDisk(const std::wstring& path) const
{
    switch (m_Operations.itemAt(path)) {
    case ItemState::Nothing:
        return Seen::Nothing;
    case ItemState::File:
        return Seen::File;
    case ItemState::Folder:
        return Seen::Folder;
    case ItemState::Unknown:
        break;
    }
    return Seen::Unknown;
}

const ReplayRehearsal::Entry* ReplayRehearsal::nearest(const std::wstring& path, std::wstring& below) const
{
    const std::wstring spelled = normalized(path);
    const std::wstring key = pathKey(spelled);
    // Tries the whole key, then each parent, so the deepest entry wins. For `C:/A/b.txt` with an
    // entry at `c:/a`, `below` becomes `/b.txt`. Cutting `spelled` at a length taken from the key
    // relies on both having the same length.
    for (size_t length = key.size();;) {
        const auto found = m_Entries.find(key.substr(0, length));
        if (found != m_Entries.end()) {
            below = spelled.substr(length);
            return &found->second;
        }
        const size_t slash = key.rfind(L'/', length - 1);
        if (slash == std::wstring::npos || slash == 0) return nullptr;
        length = slash;
    }
}

ReplayRehearsal::Seen ReplayRehearsal::seenAt(const std::wstring& path) const
{
    std::wstring below;
    const Entry* entry = nearest(path, below);
    if (!entry) return fromDisk(path);
    if (below.empty()) return entry->seen;
    switch (entry->seen) {
    case Seen::Nothing:
    case Seen::File:
        return Seen::Nothing;
    case Seen::Folder:
    case Seen::Something:
        // Nothing has really moved yet, so a moved folder's contents are still at its origin:
        // after `D:/a` goes to `D:/b`, `D:/b/x` is looked up as `D:/a/x`.
        return entry->origin.empty() ? Seen::Unknown : fromDisk(entry->origin + below);
    case Seen::Unknown:
        break;
    }
    return Seen::Unknown;
}

std::wstring ReplayRehearsal::originOf(const std::wstring& path) const
{
    std::wstring below;
    const Entry* entry = nearest(path, below);
    if (!entry) return normalized(path);
    return entry->origin.empty() ? std::wstring() : entry->origin + below;
}

// An Unknown target or parent passes, as in the source check; a target without a parent part
// counts as having no folder.
RehearsalFault ReplayRehearsal::checkTarget(const std::wstring& target) const
{
    switch (seenAt(target)) {
    case Seen::File:
    case Seen::Folder:
    case Seen::Something:
        return RehearsalFault::TargetTaken;
    case Seen::Nothing:
    case Seen::Unknown:
        break;
    }
    const std::wstring folder = parentPart(normalized(target));
    if (folder.empty()) return RehearsalFault::NoTargetFolder;
    const Seen seen = seenAt(folder);
    return seen == Seen::Nothing || seen == Seen::File ? RehearsalFault::NoTargetFolder : RehearsalFault::None;
}

void ReplayRehearsal::move(const std::wstring& source, const std::wstring& target)
{
    // Read before any entry changes, since the lines below erase what these answers come from.
    const Entry moved{seenAt(source), originOf(source)};
    const std::wstring sourceKey = pathKey(normalized(source)), targetKey = pathKey(normalized(target));
    // The changes below the item travel with it.
    std::vector<std::pair<std::wstring, Entry>> along;
    // The added slash keeps siblings such as `d:/ab` out when `d:/a` moves. If `d:/a/x` was
    // renamed to `d:/a/y` before, `d:/b/x` becomes the missing one and `d:/b/y` keeps its origin
    // `D:/a/x`.
    for (auto entry = m_Entries.lower_bound(sourceKey + L"/");
         entry != m_Entries.end() && startsWith(entry->first, sourceKey + L"/");) {
        along.emplace_back(targetKey + entry->first.substr(sourceKey.size()), entry->second);
        entry = m_Entries.erase(entry);
    }
    if (sourceKey != targetKey) put(source, Entry{Seen::Nothing, L""});
    put(target, moved);
    // Must follow the put of the target, which erases all entries below it.
    for (auto& entry : along) m_Entries[entry.first] = std::move(entry.second);
}

// An entry answers for everything beneath its path, so older entries there are dropped; left in
// place, they would win in `nearest` as the deeper match.
void ReplayRehearsal::put(const std::wstring& path, const Entry& entry)
{
    const std::wstring key = pathKey(normalized(path));
    for (auto below = m_Entries.lower_bound(key + L"/");
         below != m_Entries.end() && startsWith(below->first, key + L"/");)
        below = m_Entries.erase(below);
    m_Entries[key] = entry;
}

// One rehearsal serves the whole order, so each step sees the results of those before it. It stops
// at the first fault; `faultStep` is an index into `order` and is written only then.
RehearsalFault rehearseReplay(const std::vector<const FileOperationRecord*>& order, FileOperations& operations,
                              size_t& faultStep)
{
    ReplayRehearsal rehearsal(operations);
    for (size_t step = 0; step < order.size(); ++step) {
        const RehearsalFault fault = rehearsal.step(*order[step]);
        if (fault != RehearsalFault::None) {
            faultStep = step;
            return fault;
        }
    }
    return RehearsalFault::None;
}
