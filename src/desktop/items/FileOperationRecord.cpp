// Recorded file changes as values, and the forward and back lists.
#include "desktop/items/FileOperationRecord.h"

#include "desktop/items/PathRules.h"

#include <utility>

namespace {

bool hasNul(const std::wstring& text) { return text.find(L'\0') != std::wstring::npos; }

// The path in the platform's form (PathRules.h); a "." or ".." part as
// written is refused: records are written in that form, and one with such a
// part is damaged.
bool recordablePath(const std::wstring& path, std::wstring& platform)
{
    // The dot check comes first and looks at the text as given, because the conversion resolves
    // paths and such a part might no longer show afterwards.
    return !hasDotComponent(path) && toPlatformPath(path, platform);
}

} // namespace

// Checks nothing itself, so it is private: the makers test their texts first, and `reversed`
// passes on texts that a record already holds.
FileOperationRecord::FileOperationRecord(FileOperationCode code, std::wstring source, std::wstring target,
                                         std::wstring sourceName, std::wstring targetName)
    : m_Code(code), m_Source(std::move(source)), m_Target(std::move(target)), m_SourceName(std::move(sourceName)),
      m_TargetName(std::move(targetName))
{}

std::optional<FileOperationRecord> FileOperationRecord::makeRename(const std::wstring& source,
                                                                   const std::wstring& target,
                                                                   const std::wstring& sourceName,
                                                                   const std::wstring& targetName)
{
    std::wstring from, to;
    // All four texts are tested before a record exists, so one bad text refuses the whole rename.
    // Names are tested for a NUL alone and may be empty.
    if (!recordablePath(source, from) || !recordablePath(target, to) || hasNul(sourceName) || hasNul(targetName))
        return std::nullopt;
    // Stores the converted paths, not the arguments, so two spellings that convert to the same
    // path give equal records.
    return FileOperationRecord(FileOperationCode::Rename, from, to, sourceName, targetName);
}

std::optional<FileOperationRecord> FileOperationRecord::makeMove(const std::wstring& source, const std::wstring& target)
{
    std::wstring from, to;
    if (!recordablePath(source, from) || !recordablePath(target, to)) return std::nullopt;
    return FileOperationRecord(FileOperationCode::Move, from, to, {}, {});
}

std::optional<FileOperationRecord> FileOperationRecord::makeDelete(const std::wstring& path)
{
    std::wstring platform;
    if (!recordablePath(path, platform)) return std::nullopt;
    // A delete fills only the source. `reversed` relies on that when it turns this path into the
    // target of a restore.
    return FileOperationRecord(FileOperationCode::Delete, platform, {}, {}, {});
}

std::optional<FileOperationRecord> FileOperationRecord::makeRestore(const std::wstring& path)
{
    std::wstring platform;
    if (!recordablePath(path, platform)) return std::nullopt;
    // The mirror of a delete: only the target is filled, and the source stays empty.
    return FileOperationRecord(FileOperationCode::Restore, {}, platform, {}, {});
}

// Builds the opposite record directly, without the makers, since its texts have already passed
// them; it therefore has no failure to report. Reversing twice gives a record equal to the first.
FileOperationRecord FileOperationRecord::reversed() const
{
    switch (m_Code) {
    case FileOperationCode::Rename:
        // Names swap together with the paths, so each name stays with its own path.
        return FileOperationRecord(m_Code, m_Target, m_Source, m_TargetName, m_SourceName);
    case FileOperationCode::Move:
        return FileOperationRecord(m_Code, m_Target, m_Source, {}, {});
    case FileOperationCode::Restore:
        return FileOperationRecord(FileOperationCode::Delete, m_Target, {}, {}, {});
    case FileOperationCode::Delete:
        // Leaves the switch for the return below, which also gives the function a result should
        // the code hold a value outside the enum.
        break;
    }
    return FileOperationRecord(FileOperationCode::Restore, {}, m_Source, {}, {});
}

bool FileOperationRecord::operator==(const FileOperationRecord& other) const
{
    // Texts are compared exactly, so paths that differ only in letter case make different records.
    return m_Code == other.m_Code && m_Source == other.m_Source && m_Target == other.m_Target &&
           m_SourceName == other.m_SourceName && m_TargetName == other.m_TargetName;
}

namespace {

bool pushPair(FileOperationLists& lists, std::optional<FileOperationRecord> forward)
{
    if (!forward) return false;
    // The reverse must be taken before the next line moves the strings out of `forward`. Each
    // accepted change adds one record to both lists, so entry i of one undoes entry i of the
    // other.
    lists.m_BackOps.push_back(forward->reversed());
    lists.m_ForwardOps.push_back(std::move(*forward));
    return true;
}

} // namespace

bool FileOperationLists::pushRename(const std::wstring& source, const std::wstring& target,
                                    const std::wstring& sourceName, const std::wstring& targetName)
{
    return pushPair(*this, FileOperationRecord::makeRename(source, target, sourceName, targetName));
}

bool FileOperationLists::pushMove(const std::wstring& source, const std::wstring& target)
{
    return pushPair(*this, FileOperationRecord::makeMove(source, target));
}

bool FileOperationLists::pushDelete(const std::wstring& path)
{
    return pushPair(*this, FileOperationRecord::makeDelete(path));
}

bool FileOperationLists::pushCreation(const std::wstring& path)
{
    // The forward record is a restore because a redo follows an undo, which has sent the item to
    // the bin. For "C:/a.txt" the forward list gets a Restore with that target, and the back list
    // a Delete with that source.
    return pushPair(*this, FileOperationRecord::makeRestore(path));
}

void FileOperationLists::clear()
{
    // Both lists are emptied together, as clearing one alone would break the pairing of their
    // entries.
    m_ForwardOps.clear();
    m_BackOps.clear();
}
