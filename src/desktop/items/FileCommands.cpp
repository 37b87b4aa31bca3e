// The desktop's file commands on plain paths: new items, copies beside the
// original, moves into a folder, opening, and their messages.
#include "desktop/items/FileCommands.h"

#include "desktop/items/CopyName.h"
#include "desktop/items/PathRules.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"

#include <windows.h>

#include <algorithm>
#include <unordered_set>

namespace {

// How often a name taken between choosing it and creating under it is
// given up for the next one.
const int kNameAttempts = 8;

bool isFolder(const std::wstring& nativePath)
{
    const DWORD attributes = GetFileAttributesW(nativePath.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test
    // a missing path would pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool hasExtension(const std::wstring& path, const wchar_t* wanted)
{
    std::wstring extension;
    // An ordinal comparison that ignores case, so the answer does not hang on the user's locale;
    // the -1 says that `wanted` ends at its null.
    return tz2::getExtension(extension, path) &&
           CompareStringOrdinal(extension.c_str(), int(extension.size()), wanted, -1, TRUE) == CSTR_EQUAL;
}

// Stops at three characters so that a drive root keeps its separator: "C:/a//" becomes "C:/a", but
// "C:/" stays as it is.
std::wstring withoutTrailingSeparators(std::wstring path)
{
    while (path.size() > 3 && (path.back() == L'/' || path.back() == L'\\')) path.pop_back();
    return path;
}

} // namespace

RoomBelow roomBelow(const std::wstring& folder, size_t room, size_t& budget)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return RoomBelow::Fits;
    RoomBelow result = RoomBelow::Fits;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        // Tested before the entry is counted, so a budget of 2 looks at two entries and gives up
        // at the third. The budget is passed by reference through the recursion and so covers the
        // whole tree, not each folder.
        if (budget == 0) {
            result = RoomBelow::Unchecked;
            break;
        }
        --budget;
        // The 1 is the separator before the name. With a room of 10, the folder "sub" takes 4 and
        // leaves 6 for what lies in it: a name of five characters still fits there, one of six
        // does not.
        const size_t length = 1 + name.size();
        if (length > room) {
            result = RoomBelow::TooLong;
            break;
        }
        // A junction or folder link can point back to a folder above it; following it would walk
        // the same tree again until the room or the budget ran out.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            result = roomBelow(folder + L"\\" + name, room - length, budget);
            // Too long or unchecked further down ends the look at every level. It leaves by
            // `break`, not `return`, so that each level still closes its own search handle.
            if (result != RoomBelow::Fits) break;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return result;
}

NewItem createNewItem(const tz2::Filename& name, const std::wstring& copyWord,
                      const std::function<FileOutcome(const std::wstring&)>& create)
{
    tz2::Filename candidate = name;
    NewItem item;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        makeUniqueCopyName(candidate, copyWord);
        // Made, shown and recorded as the platform names it (an extension
        // with a trailing dot or blank loses it).
        item.path = candidate.getFullPath();
        if (!toPlatformPath(item.path, item.path)) {
            item.outcome = FileOutcome::BadPath;
            break;
        }
        item.outcome = create(item.path);
        // Only a taken name is worth another round; any other failure would meet the next number
        // too. When the last round is still Taken, that is the answer and `path` holds the name
        // tried last.
        if (item.outcome != FileOutcome::Taken) break;
    }
    return item;
}

CopiedItem copyItemBeside(const tz2::Filename& source, bool folder, const std::wstring& copyWord)
{
    const std::wstring from = source.getFullPath();
    CopiedItem copied;
    // The lambda writes into `copied` by reference while `createNewItem` runs. Each attempt
    // replaces the folder report, so the one handed back belongs to the name tried last.
    copied.item = createNewItem(source, copyWord, [&](const std::wstring& path) {
        if (folder) {
            copied.folder = copyDirectoryTree(from, path);
            switch (copied.folder.result) {
            case FolderCopyReport::Result::Copied:
                return FileOutcome::Done;
            case FolderCopyReport::Result::Taken:
                return FileOutcome::Taken;
            case FolderCopyReport::Result::NotFolder:
                return FileOutcome::Missing;
            case FolderCopyReport::Result::Failed:
                break;
            }
            return FileOutcome::Failed;
        }
        if (tz2::copyFile(path, from, true)) return FileOutcome::Done;
        // The file copy answers only yes or no, so the reason is looked up afterwards: something
        // at the path counts as a taken name and sends `createNewItem` on to the next number.
        return tz2::fileExists(path) || tz2::pathExists(path) ? FileOutcome::Taken : FileOutcome::Failed;
    });
    return copied;
}

FolderMove moveItemsIntoFolder(FileOperations& operations, const std::vector<std::wstring>& sources,
                               const std::wstring& folder, bool copy, const std::wstring& copyWord)
{
    FolderMove result;
    std::wstring nativeFolder;
    result.folder = outcomeOfShellPath(toShellPath(folder, nativeFolder));
    if (result.folder != FileOutcome::Done) return result;
    // Only into an existing directory, and never into an item moved or
    // copied itself, or one inside it.
    bool fits = isFolder(nativeFolder);
    // A single such source refuses the whole call before the first shell call, so `items` stays
    // empty and nothing has been moved.
    for (const std::wstring& source : sources)
        if (isSamePath(source, folder) || isPathInside(folder, source)) fits = false;
    if (!fits) {
        result.folder = FileOutcome::NotAFolder;
        return result;
    }
    const std::wstring folderPath = withoutTrailingSeparators(folder);
    for (const std::wstring& source : sources) {
        MovedItem item;
        item.source = source;
        // Moving "D:/a/x.txt" into "D:/a/" ends here. A copy goes on instead: it finds its own
        // name taken below and gets a copy name beside the original.
        if (!copy && isSamePath(parentPart(withoutTrailingSeparators(source)), folderPath)) {
            item.target = source;
            item.outcome = FileOutcome::Kept;
            result.items.push_back(std::move(item));
            continue;
        }
        tz2::Filename target;
        target.setFullPath(folderPath + L"/" + lastComponent(withoutTrailingSeparators(source)));
        target.compose();
        if (tz2::fileExists(target.getFullPath())) makeUniqueCopyName(target, copyWord);
        // The shell copies what a folder holds through paths of MAX_PATH
        // characters and skips, unreported, what does not fit: an item
        // whose contents would not fit below the target is refused.
        const bool folderItem = isFolder(source);
        // The lengths are measured anew in each round, since a new copy name can be longer than
        // the last and leaves less room for what the folder holds.
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            item.target = target.getFullPath();
            RoomBelow room = RoomBelow::Fits;
            if (item.target.size() > kMaxShellPathLength) {
                room = RoomBelow::TooLong;
            } else if (folderItem) {
                size_t budget = kMaxCheckedEntries;
                // What the target's own path leaves of the limit is the room for everything below
                // it. The subtraction cannot wrap around, because a target over the limit was
                // caught in the branch before.
                room = roomBelow(withoutTrailingSeparators(source), kMaxShellPathLength - item.target.size(), budget);
            }
            if (room == RoomBelow::TooLong) {
                item.outcome = FileOutcome::PathTooLong;
                break;
            }
            // An unchecked folder is still handed to the shell; only this flag tells the caller
            // that its paths were not all looked at.
            item.lengthsChecked = room == RoomBelow::Fits;
            item.outcome = operations.shellMoveItem(source, item.target, copy);
            if (item.outcome != FileOutcome::Taken) break;
            // `item.target` is set only at the top of a round, so after the last attempt it still
            // names the path really tried, not this new one.
            makeUniqueCopyName(target, copyWord);
        }
        result.items.push_back(std::move(item));
    }
    return result;
}

std::vector<FileOutcome> openItems(FileOperations& operations, const std::vector<std::wstring>& paths)
{
    std::vector<FileOutcome> outcomes;
    std::unordered_set<std::wstring> opened;
    // A repeated path answers Done even when its first opening failed; that failure stands at the
    // first one's place, where `firstMessageKey` finds it.
    for (const std::wstring& path : paths)
        outcomes.push_back(opened.insert(pathKey(path)).second ? operations.openItem(path) : FileOutcome::Done);
    return outcomes;
}

std::vector<FileOutcome> openItemsWith(FileOperations& operations, const std::wstring& program,
                                       const std::vector<std::wstring>& files, const ShortcutReader& readTarget)
{
    // The program as the platform will start it; a path naming no item
    // (from a damaged program list, say) starts nothing.
    std::wstring platformProgram;
    // One answer per file even here, so that the outcomes keep lining up with `files`.
    if (!toPlatformPath(program, platformProgram)) return std::vector<FileOutcome>(files.size(), FileOutcome::BadPath);
    std::vector<FileOutcome> outcomes;
    for (const std::wstring& file : files) {
        const std::wstring argument = hasExtension(file, L"lnk") ? readTarget(file) : file;
        outcomes.push_back(argument.empty() ? FileOutcome::BadPath
                                            : operations.openItemWith(platformProgram, argument));
    }
    return outcomes;
}

const wchar_t* messageKeyFor(FileCommand command, FileOutcome outcome)
{
    // Done and PathTooLong are settled before the switch because they mean the same for every
    // command.
    if (outcome == FileOutcome::Done) return nullptr;
    if (outcome == FileOutcome::PathTooLong) return L"pathtoolong";
    switch (command) {
    case FileCommand::Create:
        return L"createfailed";
    case FileCommand::Delete:
        return outcome == FileOutcome::DeletedForGood ? L"deletedforgood" : L"deletefailed";
    case FileCommand::Move:
        if (outcome == FileOutcome::Kept) return nullptr;
        return outcome == FileOutcome::NotAFolder ? L"notafolder" : L"movefailed";
    case FileCommand::Open:
        return L"openfailed";
    case FileCommand::Properties:
        return L"propertiesfailed";
    case FileCommand::Replay:
        return L"undofailed";
    }
    return nullptr;
}

const wchar_t* firstMessageKey(FileCommand command, const std::vector<FileOutcome>& outcomes)
{
    // The order of the answers decides, not how grave they are: for a move, Kept, PathTooLong,
    // Failed gives "pathtoolong", as Kept has no message and is passed over.
    for (FileOutcome outcome : outcomes)
        if (const wchar_t* key = messageKeyFor(command, outcome)) return key;
    return nullptr;
}
