// The desktop of the undo and redo tests, started as the program starts it:
// the origin and the trash icon, the desktop folder listed by the desktop's
// own listing, the last run's layout restored and the first snapshot saved;
// the shell's file operations on the build's own trash, a new seam at every
// start as a new run has (through a recording seam that can fail calls).
// And the state the tests compare: the desktop folder's tree, the bin's
// items deleted from the test's desktop folder (read from the trash's own
// files), the icons, and the layout files.
//
// A test that uses it includes support/PrivateTrash.h itself (ctest gives
// such tests the recycle bin's lock by that include).
#pragma once

#include "desktop/core/FileDesk.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/PathRules.h"
#include "desktop/items/ShellFileOperations.h"
#include "fund/io/file/File.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "support/PrivateTrash.h"
#include "support/RecordingFileOperations.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace tz2test {

// A folder tree: each path below the folder ("/" separators) and what it
// holds: a file its bytes, a folder this mark.
using Tree = std::map<std::wstring, std::string>;
inline const std::string kFolderMark = "<folder>";

// Whether `path` lies inside the folder `item`.
inline bool isBelow(const std::wstring& path, const std::wstring& item)
{
    return path.size() > item.size() && path.compare(0, item.size(), item) == 0 && path[item.size()] == L'/';
}

// What `itemOf` (below) answers, taken out of the tree.
inline Tree takeItem(Tree& tree, const std::wstring& item)
{
    Tree taken;
    for (auto it = tree.begin(); it != tree.end();) {
        if (it->first == item || isBelow(it->first, item)) {
            taken[it->first.substr(item.size())] = it->second;
            it = tree.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}
// Puts what `itemOf` or `takeItem` answered at `item`.
inline void putItem(Tree& tree, const std::wstring& item, const Tree& content)
{
    for (const auto& entry : content) tree[item + entry.first] = entry.second;
}

inline void readTree(const std::wstring& root, const std::wstring& below, Tree& tree)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((root + (below.empty() ? L"" : L"/" + below) + L"/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = below.empty() ? name : below + L"/" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            tree[path] = kFolderMark;
            readTree(root, path, tree);
        } else {
            tree[path] = readFileBytes(root + L"/" + path);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

inline Tree treeOf(const std::wstring& folder)
{
    Tree tree;
    readTree(folder, L"", tree);
    return tree;
}

// What one item holds: itself as "" and what lies below it, as a tree.
inline Tree itemOf(const Tree& tree, const std::wstring& path)
{
    Tree item;
    for (const auto& entry : tree)
        if (entry.first == path || isBelow(entry.first, path)) item[entry.first.substr(path.size())] = entry.second;
    return item;
}

// The bin's items of one desktop folder: for each path below it (as
// deleted), what each item deleted from there holds, sorted.
using BinContents = std::map<std::wstring, std::vector<Tree>>;

inline std::string toNarrowUtf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), &narrow[0], size, nullptr, nullptr);
    return narrow;
}

inline std::wstring toWideUtf8(const std::string& text)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(size > 0 ? size : 0), L'\0');
    if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), int(text.size()), &wide[0], size);
    return wide;
}

// A trash info file's "Path=" line, %XX decoded.
inline std::string trashInfoPath(const std::string& info)
{
    const size_t at = info.find("Path=");
    if (at == std::string::npos) return "";
    const size_t end = info.find('\n', at);
    const std::string encoded = info.substr(at + 5, end == std::string::npos ? std::string::npos : end - at - 5);
    std::string path;
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            path += char(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (encoded[i] != '\r') {
            path += encoded[i];
        }
    }
    return path;
}

// The items of the build's trash deleted from below `desktop`: each with
// its name in the trash (files/<name>, info/<name>.trashinfo) and the path
// below the desktop it was deleted from.
struct TrashEntry {
    std::wstring name;
    std::wstring path;
};
inline std::vector<TrashEntry> trashEntriesOf(const std::wstring& desktop)
{
    std::vector<TrashEntry> entries;
    const std::wstring trash = privateTrashFolder();
    if (trash.empty()) return entries;
    // The trash names the desktop by its Unix path: the folder's own name
    // and the one above it are unique to the test program.
    const std::string marker = toNarrowUtf8(lastComponent(parentPart(desktop)) + L"/" + lastComponent(desktop) + L"/");
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((trash + L"/info/*.trashinfo").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return entries;
    do {
        const std::wstring file = found.cFileName;
        const std::string path = trashInfoPath(readFileBytes(trash + L"/info/" + file));
        const size_t at = path.find(marker);
        if (at == std::string::npos) continue;
        entries.push_back(TrashEntry{file.substr(0, file.size() - 10), toWideUtf8(path.substr(at + marker.size()))});
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return entries;
}

inline BinContents binContentsOf(const std::wstring& desktop)
{
    BinContents bin;
    const std::wstring trash = privateTrashFolder();
    for (const TrashEntry& entry : trashEntriesOf(desktop)) {
        const std::wstring file = trash + L"/files/" + entry.name;
        Tree item;
        const DWORD attributes = GetFileAttributesW(file.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            item[L""] = kFolderMark;
            for (const auto& below : treeOf(file)) item[L"/" + below.first] = below.second;
        } else {
            item[L""] = readFileBytes(file);
        }
        bin[entry.path].push_back(item);
    }
    for (auto& entry : bin) std::sort(entry.second.begin(), entry.second.end());
    return bin;
}

// Every byte of the trash's files and info files of those items.
inline std::map<std::wstring, std::string> trashBytesOf(const std::wstring& desktop)
{
    std::map<std::wstring, std::string> bytes;
    const std::wstring trash = privateTrashFolder();
    for (const TrashEntry& entry : trashEntriesOf(desktop)) {
        bytes[L"info/" + entry.name] = readFileBytes(trash + L"/info/" + entry.name + L".trashinfo");
        const std::wstring file = trash + L"/files/" + entry.name;
        Tree below;
        readTree(file, L"", below);
        bytes[L"files/" + entry.name] = readFileBytes(file);
        for (const auto& inside : below) bytes[L"files/" + entry.name + L"/" + inside.first] = inside.second;
    }
    return bytes;
}

// Takes the items of those paths out of the trash for good.
inline void eraseTrashOf(const std::wstring& desktop)
{
    const std::wstring trash = privateTrashFolder();
    for (const TrashEntry& entry : trashEntriesOf(desktop)) {
        const std::wstring file = trash + L"/files/" + entry.name;
        emptyFolder(file);
        if (!RemoveDirectoryW(file.c_str())) DeleteFileW(file.c_str());
        DeleteFileW((trash + L"/info/" + entry.name + L".trashinfo").c_str());
    }
}

// Every file of a folder, name and bytes (the layout files).
inline std::map<std::wstring, std::string> filesOf(const std::wstring& folder)
{
    std::map<std::wstring, std::string> files;
    for (const auto& entry : treeOf(folder))
        if (entry.second != kFolderMark) files[entry.first] = entry.second;
    return files;
}

// One icon as the layout holds it: where it stands, how large, in which
// space and group; a file's icon by its name below the desktop, another
// with an id (a group's marker) by "#" and the id.
struct IconPlace {
    int kind = 0;
    std::wstring name;
    float x = 0, y = 0, size = 0;
    bool screenSpace = false, backSpace = false;
    int group = 0;

    bool operator==(const IconPlace& other) const
    {
        return std::tie(kind, name, x, y, size, screenSpace, backSpace, group) ==
               std::tie(other.kind, other.name, other.x, other.y, other.size, other.screenSpace, other.backSpace,
                        other.group);
    }
    bool operator<(const IconPlace& other) const
    {
        return std::tie(kind, name, x, y, size) < std::tie(other.kind, other.name, other.x, other.y, other.size);
    }
};

inline std::ostream& operator<<(std::ostream& out, const IconPlace& icon)
{
    return out << tz2::toNarrow(icon.name) << " (kind " << icon.kind << ") at " << icon.x << ", " << icon.y << " size "
               << icon.size << (icon.screenSpace ? " screen" : "") << (icon.backSpace ? " back" : "") << " group "
               << icon.group;
}

// A FileDesk that makes the origin as the scene's start does.
class StartedDesk : public FileDesk {
public:
    // The left release's end of the arrangements (the mouse router's stage).
    void endArrangementsOnRelease() { mouse().endArrangementsOnRelease(mouse().pointerNow()); }
};

// The desktop as the tests start, stop and look at it.
class UndoDesk {
public:
    ~UndoDesk()
    {
        stop();
        for (const wchar_t* picture : kPictures) DeleteFileW((m_ThemeFolder + L"/" + picture).c_str());
        if (!m_ThemeFolder.empty()) RemoveDirectoryW(m_ThemeFolder.c_str());
    }

    // Refuses anything but the build's own trash; empties the layout
    // folder and the desktop folder and takes this desktop's items out of
    // the trash. False with the reason when the trash is not the build's.
    bool prepare(std::string& why)
    {
        if (!isPrivateTrash(why)) return false;
        stop();
        m_Folders = &programFolders();
        m_Desktop = desktopFolder();
        emptyFolder(m_Folders->user);
        emptyFolder(m_Desktop);
        eraseTrashOf(m_Desktop);
        return true;
    }

    // A start of the desktop (see above); `texts` are language rows the
    // test adds.
    void start(const std::string& texts = "")
    {
        m_Desk = std::make_unique<StartedDesk>();
        ASSERT_TRUE(m_Desk->setUp());
        ASSERT_TRUE(m_Desk->loadTexts(HeadlessTarvek::kIconTexts + kFileCommandTexts + kUndoTexts + texts));
        m_Desk->attachMessage();
        m_Shell = m_Desk->files().makeShellFileOperations();
        m_Recording = std::make_unique<RecordingFileOperations>(m_Shell.get());
        m_Recording->setRecycleBin(true);
        m_Desk->setFileOperations(m_Recording.get());
        m_Desk->settings().m_iMaxHistoryEntry = 500;
        m_Desk->settings().m_bShowExt = true;
        m_Desk->files().setFileTypeExtensions({L"txt"});
        m_Desk->setScreenSize(kWidth, kHeight);
        // One theme for every run: the scene's icons name their pictures,
        // and a snapshot finds them by those names.
        if (m_ThemeFolder.empty()) {
            const std::wstring theme = L"undo" + std::to_wstring(GetCurrentProcessId());
            m_ThemeFolder = tz2::getProgramFolder() + L"/data/textures/themes/" + theme;
            tz2::createDirectory(m_ThemeFolder, true);
            for (const wchar_t* picture : kPictures) writeText(m_ThemeFolder + L"/" + picture, "x");
        }
        m_Desk->settings().m_ThemeDirectory = lastComponent(m_ThemeFolder);
        m_Desk->setPosition(kWidth / 2, kHeight / 4);
        m_Desk->desktopScene().createOriginIcon();
        m_Desk->desktopScene().createTrashIcon();
        m_Desk->icons().collectDesktopIcons();
        m_Desk->layout().restoreLayoutAtStartup();
        m_Desk->layout().saveSnapshot();
        m_Desk->takeMessage();
    }

    // As quit and the next start do: the waiting changes saved, then a new
    // run.
    void restart(const std::string& texts = "")
    {
        m_Desk->layout().flushAtQuit();
        stop();
        start(texts);
    }

    void stop()
    {
        m_Desk.reset();
        m_Recording.reset();
        m_Shell.reset();
    }

    StartedDesk& desk() { return *m_Desk; }
    RecordingFileOperations& recording() { return *m_Recording; }
    const std::wstring& desktop() const { return m_Desktop; }
    std::wstring at(const std::wstring& name) const { return m_Desktop + L"/" + name; }
    std::wstring layoutFolder() const { return m_Folders->user; }

    // Every icon standing for the item at `path`.
    std::vector<Icon*> iconsOf(const std::wstring& path) const
    {
        std::vector<Icon*> icons;
        for (const tz2::PtrOf<Icon>& icon : m_Desk->items().m_Icons)
            if (icon->isFileSystemItem() && isSamePath(icon->getFile().getFullPath(), path))
                icons.push_back(icon.get());
        return icons;
    }
    Icon* iconOf(const std::wstring& path) const
    {
        const std::vector<Icon*> icons = iconsOf(path);
        return icons.empty() ? nullptr : icons.front();
    }

    void mark(const std::vector<Icon*>& icons)
    {
        m_Desk->selection().unmarkAll();
        for (Icon* icon : icons) {
            icon->setMarked(true);
            m_Desk->items().m_MarkedIcons.push_back(icon);
        }
    }

    // As the add menu's click and the other commands end: the change is
    // saved as the per-frame update saves it once its delay is over.
    void save()
    {
        m_Desk->layout().markLayoutChanged();
        m_Desk->layout().flushLayout();
    }

    // The icons of the icon list as the layout holds them, sorted.
    std::vector<IconPlace> icons() const
    {
        std::vector<IconPlace> places;
        for (const tz2::PtrOf<Icon>& icon : m_Desk->items().m_Icons) {
            IconPlace place;
            place.kind = int(icon->getKind());
            if (icon->isFileSystemItem()) {
                const std::wstring& path = icon->getFile().getFullPath();
                place.name = isPathInside(path, m_Desktop) ? path.substr(m_Desktop.size() + 1) : path;
            } else if (icon->getId() > 0) {
                place.name = L"#" + std::to_wstring(icon->getId()); // a group's marker, by its id
            }
            place.x = icon->getPosition().x;
            place.y = icon->getPosition().y;
            place.size = icon->getSize();
            place.screenSpace = icon->isInScreenSpace();
            place.backSpace = icon->isInBackSpace();
            place.group = icon->getGroupConst() ? icon->getGroupConst()->getId() : 0;
            places.push_back(place);
        }
        std::sort(places.begin(), places.end());
        return places;
    }

    // Everything a step may change, for comparisons.
    struct State {
        Tree tree;
        BinContents bin;
        std::map<std::wstring, std::string> trashBytes;
        std::vector<IconPlace> icons;
        std::map<std::wstring, std::string> layoutFiles;
    };
    State state() const
    {
        return State{treeOf(m_Desktop), binContentsOf(m_Desktop), trashBytesOf(m_Desktop), icons(),
                     filesOf(m_Folders->user)};
    }

    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 500;
    static inline const std::string kUndoTexts = "info\tundo\tundo\n"
                                                 "info\tredo\tredo\n"
                                                 "info\tnooptoundo\tnooptoundo\n"
                                                 "info\tnoredoop\tnoredoop\n"
                                                 "info\tundofailed\tundofailed\n"
                                                 "info\tredofailed\tredofailed\n"
                                                 "info\tcopyincomplete\tcopyincomplete\n"
                                                 "textcenter\tfilesadded\t filesadded\n"
                                                 "textcenter\tfilesdel\t filesdel\n";

private:
    static constexpr const wchar_t* kPictures[] = {L"trash.png", L"trashempty.png", L"origin.png"};

    std::wstring m_ThemeFolder;
    const ProgramFolders* m_Folders = nullptr;
    std::wstring m_Desktop;
    std::unique_ptr<StartedDesk> m_Desk;
    std::unique_ptr<ShellFileOperations> m_Shell;
    std::unique_ptr<RecordingFileOperations> m_Recording;
};

} // namespace tz2test
