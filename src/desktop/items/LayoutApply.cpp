// The layout as a snapshot, icons following replayed file changes, and a snapshot applied to the icons and groups.
#include "desktop/items/LayoutApply.h"

#include "desktop/base/DesktopSettings.h"
#include "desktop/base/ViewState.h"
#include "desktop/items/DesktopListing.h"
#include "desktop/items/Group.h"
#include "desktop/items/GroupHost.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/PathRules.h"
#include "fund/io/file/File.h"
#include "scene/SceneHost.h"

#include <windows.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// The colour slots a snapshot stores, in its order.
constexpr IconColorSlot kStoredSlots[kStoredIconColorCount] = {
    IconColorSlot::Icon,      IconColorSlot::IconOver,      IconColorSlot::IconMarked,
    IconColorSlot::HIcon,     IconColorSlot::HIconOver,     IconColorSlot::HIconMarked,
    IconColorSlot::IconText,  IconColorSlot::IconTextOver,  IconColorSlot::IconTextMarked,
    IconColorSlot::HIconText, IconColorSlot::HIconTextOver, IconColorSlot::HIconTextMarked,
};

constexpr GroupMarker kMarkerSlots[] = {GroupMarker::LineStart,        GroupMarker::LineEnd,
                                        GroupMarker::CornerTopLeft,    GroupMarker::CornerTopRight,
                                        GroupMarker::CornerBottomLeft, GroupMarker::CornerBottomRight};

// The picture of a marker of each slot, in the order of kMarkerSlots.
constexpr const wchar_t* kMarkerPictures[] = {L"point.png",    L"point.png",    L"cornertl.png",
                                              L"cornertr.png", L"cornerbl.png", L"cornerbr.png"};

// An icon made for an item that no snapshot places stands at the origin
// with the size of a dropped file: this many screen widths.
constexpr float kUnplacedScreenSize = 0.027f;

// The same key for every spelling of one path: "/" separators, no
// trailing one, upper case as the file system compares.
std::wstring pathKey(const std::wstring& path)
{
    std::wstring key = path;
    std::replace(key.begin(), key.end(), L'\\', L'/');
    while (key.size() > 1 && key.back() == L'/' && !(key.size() == 3 && key[1] == L':')) key.pop_back();
    if (!key.empty()) CharUpperBuffW(&key[0], DWORD(key.size()));
    return key;
}

bool isDesktopEntry(const std::wstring& path, const std::wstring& root)
{
    return !root.empty() && isSamePath(parentPart(path), root);
}

bool isFolderOnDisk(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool isFixedIcon(const Icon* icon, const IconLists& items)
{
    return icon == items.m_pOriginIcon || icon == items.m_pTrashIcon || icon == items.m_pComputerIcon;
}

std::wstring themePicture(const LayoutApplyHost& host, const wchar_t* file)
{
    return L"data/textures/themes/" + host.icons.settings.m_ThemeDirectory + L"/" + file;
}

// The file or folder icon of that path, compared as the file system does.
Icon* findFileIcon(const IconLists& items, const std::wstring& path)
{
    for (const tz2::PtrOf<Icon>& icon : items.m_Icons)
        if (icon->isFileSystemItem() && isSamePath(icon->getFile().getFullPath(), path)) return icon.get();
    return nullptr;
}

Icon* makeFileIcon(LayoutApplyHost& host, const std::wstring& path)
{
    const tz2::PtrOf<Icon> owned =
        tz2::makePtr<Icon>(host.icons, spelledOnDisk(path), isFolderOnDisk(path) ? IconKind::Folder : IconKind::File);
    Icon* icon = owned.get();
    host.items.m_Icons.push_back(owned);
    const Icon* origin = host.items.m_pOriginIcon;
    const float size = origin ? origin->getSize() : kUnplacedScreenSize / host.icons.views.m_DesktopView.zoomX;
    icon->setSize(size);
    icon->setCurrentSize(size);
    icon->jumpToCentre(origin ? origin->getCentre() : tz2::Vector2Float(0.0f, 0.0f));
    return icon;
}

// Dissolves the group: its members and markers leave it (markers without a
// group go afterwards); it is deleted with its last reference.
void dissolveGroup(Group* group, LayoutApplyHost& host)
{
    std::vector<Icon*> icons;
    group->collectIcons(icons);
    group->collectMarkers(icons);
    for (Icon* icon : icons)
        if (icon->getGroup() == group) icon->setGroup(nullptr);
    for (GroupMarker slot : kMarkerSlots) group->setMarker(slot, nullptr);
    group->clearMembers();
    host.forgetGroup(group);
}

} // namespace

// ---- Capture --------------------------------------------------------------------------

LayoutSnapshot captureLayout(const IconLists& items)
{
    LayoutSnapshot snapshot;
    snapshot.groups.reserve(items.m_Groups.size());
    for (const tz2::PtrOf<Group>& group : items.m_Groups) {
        GroupRecord record;
        record.id = group->getId();
        record.shape = static_cast<int>(group->getShape());
        record.inScreenSpace = group->isInScreenSpace();
        record.inBackSpace = group->isInBackSpace();
        record.rect = group->getRect();
        record.sortOptions = group->getSortOptions();
        record.lineStartId = group->getMarkerId(GroupMarker::LineStart);
        record.lineEndId = group->getMarkerId(GroupMarker::LineEnd);
        record.cornerTopLeftId = group->getMarkerId(GroupMarker::CornerTopLeft);
        record.cornerTopRightId = group->getMarkerId(GroupMarker::CornerTopRight);
        record.cornerBottomLeftId = group->getMarkerId(GroupMarker::CornerBottomLeft);
        record.cornerBottomRightId = group->getMarkerId(GroupMarker::CornerBottomRight);
        record.path = group->getPath();
        snapshot.groups.push_back(std::move(record));
    }
    snapshot.icons.reserve(items.m_Icons.size());
    for (const tz2::PtrOf<Icon>& icon : items.m_Icons) {
        IconRecord record;
        record.kind = static_cast<int>(icon->getKind());
        record.id = icon->getId();
        record.groupId = icon->getGroupConst() ? icon->getGroupConst()->getId() : 0;
        record.customColors = icon->hasCustomColors();
        if (record.customColors)
            for (int i = 0; i < kStoredIconColorCount; ++i) {
                tz2::ColorRGBAUChar color = icon->getColor(kStoredSlots[i]);
                color.a = 255;
                record.colors[size_t(i)] = color;
            }
        record.path = icon->getFile().getFullPath();
        record.inScreenSpace = icon->isInScreenSpace();
        record.inBackSpace = icon->isInBackSpace();
        record.position = icon->getPosition();
        record.size = icon->getSize();
        record.scaleX = icon->getScaleX();
        record.scaleY = icon->getScaleY();
        record.fadeInWidth = icon->getFadeInWidth();
        if (icon->getKind() == IconKind::Text || icon->getKind() == IconKind::Jumper)
            icon->getDisplayName(record.displayName);
        if (icon->getKind() == IconKind::Jumper) {
            record.storedViewScreenSpace = icon->isStoredViewScreenSpace();
            record.storedOffset = icon->getStoredOffset();
            record.storedZoomX = icon->getStoredZoomX();
            record.storedZoomY = icon->getStoredZoomY();
        }
        for (int key : icon->getKeyShortcuts())
            if (key >= 1 && key <= 254) record.keys.push_back(key);
        snapshot.icons.push_back(std::move(record));
    }
    return snapshot;
}

int highestLayoutId(const LayoutSnapshot& snapshot)
{
    int highest = 0;
    for (const GroupRecord& group : snapshot.groups) {
        for (int id : {group.id, group.lineStartId, group.lineEndId, group.cornerTopLeftId, group.cornerTopRightId,
                       group.cornerBottomLeftId, group.cornerBottomRightId})
            highest = std::max(highest, id);
    }
    for (const IconRecord& icon : snapshot.icons) highest = std::max(highest, icon.id);
    return highest;
}

// ---- Removal and replayed changes -----------------------------------------------------

void retireIcon(Icon* icon, LayoutApplyHost& host)
{
    tz2::PtrOf<Icon> keep(icon);
    if (Group* group = icon->getGroup()) {
        group->removeMember(icon);
        icon->setGroup(nullptr);
    }
    host.forgetIcon(icon);
    icon->setSize(0.0f);
    icon->setPosition(icon->getCentre());
    icon->setRemoved(true);
    host.items.m_RemovedIcons.push_back(keep);
}

void followReplayedRecords(const std::vector<FileOperationRecord>& applied, LayoutApplyHost& host)
{
    for (const FileOperationRecord& record : applied) {
        switch (record.getCode()) {
        case FileOperationCode::Delete:
            // The item went to the bin: its icon goes with it at once, so
            // that a later step of the same replay that brings another item
            // to the path (a rename back, a restore) gives that one the
            // path's only icon.
            if (Icon* icon = findFileIcon(host.items, record.getSource()); icon && !tz2::pathExists(record.getSource()))
                retireIcon(icon, host);
            break;
        case FileOperationCode::Restore:
            // An item brought back from the bin (an undone delete, a redone
            // new item) gets its place from the snapshot applied next; one
            // that came to the desktop after that snapshot was saved
            // (another program's restore, then a delete of it undone) is in
            // none, and would stay on the desktop without an icon.
            if (isDesktopEntry(record.getTarget(), host.root) && !findFileIcon(host.items, record.getTarget()) &&
                tz2::pathExists(record.getTarget()))
                makeFileIcon(host, record.getTarget());
            break;
        case FileOperationCode::Rename:
        case FileOperationCode::Move: {
            const bool onDesktop = isDesktopEntry(record.getTarget(), host.root);
            Icon* icon = findFileIcon(host.items, record.getSource());
            // An icon still standing for the target stands for nothing: the
            // target was free for the step.
            if (Icon* stale = onDesktop ? findFileIcon(host.items, record.getTarget()) : nullptr;
                stale && stale != icon)
                retireIcon(stale, host);
            if (icon) {
                if (onDesktop)
                    icon->followRename(record.getTarget());
                else
                    retireIcon(icon, host);
            } else if (onDesktop && tz2::pathExists(record.getTarget())) {
                makeFileIcon(host, record.getTarget());
            }
            break;
        }
        }
    }
}

// ---- Applying a snapshot ----------------------------------------------------------------

namespace {

class LayoutLoad {
public:
    LayoutLoad(LayoutApplyHost& host, const LayoutApplyOptions& options) : m_Host(host), m_Options(options) {}

    void run(const LayoutSnapshot& snapshot)
    {
        indexIcons();
        loadGroups(snapshot.groups);
        for (const tz2::PtrOf<Group>& group : m_Host.items.m_Groups) group->clearMembers();
        for (const IconRecord& record : snapshot.icons) loadIcon(record);
        buildMemberLists();
        dropIncompleteGroups();
        releaseStrayIcons();
        if (m_bKeysChanged) rebuildKeyShortcuts();
        completeMarkedGroups();
        m_Host.icons.sceneHost.invalidateRenderLists();
    }

private:
    void indexIcons()
    {
        m_ById.reserve(m_Host.items.m_Icons.size());
        m_ByPath.reserve(m_Host.items.m_Icons.size());
        for (const tz2::PtrOf<Icon>& icon : m_Host.items.m_Icons) {
            icon->setSeen(false);
            index(icon.get());
        }
    }

    void index(Icon* icon)
    {
        if (icon->getId() > 0) m_ById.emplace(icon->getId(), icon);
        m_ByPath.emplace(pathKey(icon->getFile().getFullPath()), icon);
    }

    void loadGroups(const std::vector<GroupRecord>& records)
    {
        std::unordered_map<int, Group*> existing;
        for (const tz2::PtrOf<Group>& group : m_Host.items.m_Groups) existing.emplace(group->getId(), group.get());
        for (const GroupRecord& record : records) {
            if (m_Loaded.count(record.id)) continue;
            Group* group = nullptr;
            if (const auto found = existing.find(record.id); found != existing.end()) {
                group = found->second;
            } else {
                group = new Group(m_Host.groups);
                m_Host.items.m_Groups.emplace_back(group);
            }
            group->setId(record.id);
            group->setShape(static_cast<GroupShape>(record.shape));
            group->setScreenSpaceFlag(record.inScreenSpace);
            group->setBackSpaceFlag(record.inBackSpace);
            group->setRect(record.rect);
            group->setSortOptions(record.sortOptions);
            const int ids[] = {record.lineStartId,      record.lineEndId,          record.cornerTopLeftId,
                               record.cornerTopRightId, record.cornerBottomLeftId, record.cornerBottomRightId};
            for (size_t i = 0; i < 6; ++i) {
                group->setMarker(kMarkerSlots[i], nullptr);
                group->setMarkerId(kMarkerSlots[i], ids[i]);
            }
            group->setPath(record.path);
            m_Loaded.emplace(record.id, group);
            m_LoadedOrder.push_back(group);
            m_LoadedGroups.insert(group);
        }
    }

    // The slot whose stored id is the icon's, or Count.
    static GroupMarker slotOf(const Group& group, int id)
    {
        if (id <= 0) return GroupMarker::Count;
        for (GroupMarker slot : kMarkerSlots)
            if (group.getMarkerId(slot) == id) return slot;
        return GroupMarker::Count;
    }

    static bool isFileRecord(const IconRecord& record)
    {
        return record.kind == int(IconKind::File) || record.kind == int(IconKind::Folder);
    }

    // The entry of the desktop folder at exactly `path` (its last part as
    // written, as the listing spells it: "a." is not "a"), from one listing
    // of the folder per load; looked for on its own where the listing has
    // none (a folder whose name begins with "." is never listed, a folder
    // that cannot be listed lists nothing).
    bool findDesktopEntry(const std::wstring& path, DesktopEntry& entry)
    {
        if (!m_bListed) {
            m_bListed = true;
            std::vector<DesktopEntry> entries;
            if (listDesktopFolder(m_Host.root, entries)) {
                m_Entries.reserve(entries.size());
                for (DesktopEntry& listed : entries) m_Entries.emplace(pathKey(listed.path), std::move(listed));
            }
        }
        if (const auto found = m_Entries.find(pathKey(path)); found != m_Entries.end()) {
            entry = found->second;
            return true;
        }
        std::wstring spelled;
        bool isFolder = false;
        if (!findEntryExactly(path, spelled, isFolder)) return false;
        entry = DesktopEntry{parentPart(path) + L"/" + spelled, isFolder ? IconKind::Folder : IconKind::File};
        return true;
    }

    // Whether the item of a file or folder icon exists: an entry of the
    // desktop folder by its exact name, anything else as the platform reads
    // its path.
    bool itemExists(const std::wstring& path)
    {
        if (!isDesktopEntry(path, m_Host.root)) return tz2::pathExists(path);
        DesktopEntry entry;
        return findDesktopEntry(path, entry);
    }

    // The path of the item a file or folder record names: an entry of the
    // desktop folder by its exact name (the listing's spelling: "a " and
    // "a." are neither "a" nor each other, "COM1.log" is a file), anything
    // else in the platform's form. False when it names no item.
    bool resolveFileRecord(const std::wstring& recordPath, std::wstring& filePath) const
    {
        if (!isDesktopEntry(recordPath, m_Host.root)) return toPlatformPath(recordPath, filePath);
        filePath = recordPath;
        std::replace(filePath.begin(), filePath.end(), L'\\', L'/');
        return true;
    }

    // The icon the record names: a file or folder record its item by path
    // (`filePath`, resolveFileRecord's answer), whatever id it carries, so
    // that one item never gets a second icon; any other record its icon by
    // id, or by path without one. False when the record names an icon that
    // cannot be its own (an id of an icon of another kind): the record is
    // skipped.
    bool findIcon(const IconRecord& record, const std::wstring& filePath, Icon*& icon) const
    {
        icon = nullptr;
        if (isFileRecord(record)) {
            const auto found = m_ByPath.find(pathKey(filePath));
            if (found != m_ByPath.end() && found->second->isFileSystemItem()) icon = found->second;
            return true;
        }
        if (record.id > 0) {
            const auto found = m_ById.find(record.id);
            if (found == m_ById.end()) return true;
            icon = found->second;
            return int(icon->getKind()) == record.kind;
        }
        // Notes and jump locations all share their picture: without an id
        // the path names none of them.
        if (record.kind == int(IconKind::Text) || record.kind == int(IconKind::Jumper)) return true;
        const auto found = m_ByPath.find(pathKey(record.path));
        if (found == m_ByPath.end()) return true;
        icon = found->second;
        return int(icon->getKind()) == record.kind;
    }

    Icon* makeIcon(const IconRecord& record, const std::wstring& filePath, Group* group)
    {
        IconHost& host = m_Host.icons;
        tz2::PtrOf<Icon> icon;
        switch (static_cast<IconKind>(record.kind)) {
        case IconKind::Text:
            icon = tz2::makePtr<Icon>(host, L"data/textures/colors/white.dds", IconKind::Text);
            icon->rename(record.displayName);
            break;
        case IconKind::Jumper:
            icon = tz2::makePtr<Icon>(host, themePicture(m_Host, L"jump.png"), IconKind::Jumper);
            icon->rename(record.displayName);
            icon->setStoredView(record.storedViewScreenSpace, record.storedOffset, record.storedZoomX,
                                record.storedZoomY);
            break;
        case IconKind::GroupMarker: {
            const GroupMarker slot = group ? slotOf(*group, record.id) : GroupMarker::Count;
            if (slot == GroupMarker::Count) return nullptr;
            icon = tz2::makePtr<Icon>(host, themePicture(m_Host, kMarkerPictures[int(slot)]), IconKind::GroupMarker);
            break;
        }
        case IconKind::File:
        case IconKind::Folder: {
            // Spelled as the folder lists it, of the kind it gives; a file's
            // icon needs no id. What the listing skips gets no icon here
            // either.
            DesktopEntry entry;
            if (!isDesktopEntry(filePath, m_Host.root) || !findDesktopEntry(filePath, entry) ||
                isSkippedEntry(entry, m_Options.listing))
                return nullptr;
            icon = tz2::makePtr<Icon>(host, entry.path, entry.kind);
            break;
        }
        default:
            return nullptr;
        }
        if (!icon->isFileSystemItem()) icon->setId(record.id);
        m_Host.items.m_Icons.push_back(icon);
        index(icon.get());
        return icon.get();
    }

    void loadIcon(const IconRecord& record)
    {
        const auto loadedGroup = m_Loaded.find(record.groupId);
        Group* group = record.groupId != 0 && loadedGroup != m_Loaded.end() ? loadedGroup->second : nullptr;
        // A file record's path as the platform reads it; none: it names no
        // item.
        std::wstring filePath;
        if (isFileRecord(record) && !resolveFileRecord(record.path, filePath)) return;
        Icon* icon = nullptr;
        if (!findIcon(record, filePath, icon)) return;
        if (icon && (icon->isSeen() || (icon->isFileSystemItem() && !itemExists(icon->getFile().getFullPath()))))
            return;
        const bool made = !icon;
        if (made && !(icon = makeIcon(record, filePath, group))) return;
        icon->setSeen(true);

        icon->setGroup(group);
        if (group) {
            const GroupMarker slot = slotOf(*group, icon->getId());
            if (icon->getKind() == IconKind::GroupMarker) {
                if (slot != GroupMarker::Count && !group->getMarker(slot)) group->setMarker(slot, icon);
            } else {
                m_Grouped[group].push_back(icon);
            }
        }

        icon->setScreenSpace(record.inScreenSpace);
        icon->setBackSpace(record.inBackSpace);
        // The size before the position: the centre is measured with the
        // size the icon takes (sized afterwards, it would keep the centre
        // of its old size, and whatever gathers at it would stand off).
        icon->setSize(record.size);
        icon->setPosition(record.position);
        icon->setScaleX(record.scaleX);
        icon->setScaleY(record.scaleY);
        icon->setFadeInWidth(record.fadeInWidth);
        if (!m_Options.glide || made) {
            icon->setCurrentPosition(record.position);
            icon->setCurrentSize(record.size);
        }

        if (record.customColors) {
            for (int i = 0; i < kStoredIconColorCount; ++i) icon->setColor(kStoredSlots[i], record.colors[size_t(i)]);
        } else {
            icon->resetColors();
        }

        const std::vector<int>& keys = icon->getKeyShortcuts();
        const bool sameKeys = keys.size() == record.keys.size() && std::all_of(keys.begin(), keys.end(), [&](int key) {
                                  return std::find(record.keys.begin(), record.keys.end(), key) != record.keys.end();
                              });
        if (!sameKeys) {
            icon->clearKeyShortcuts();
            for (int key : record.keys) icon->addKeyShortcut(key, false);
            m_bKeysChanged = true;
        }
    }

    void buildMemberLists()
    {
        for (Group* group : m_LoadedOrder) {
            std::vector<Icon*> members;
            const bool ends = group->getShape() != GroupShape::Rectangle;
            if (ends && group->getLineStart()) members.push_back(group->getLineStart());
            const auto grouped = m_Grouped.find(group);
            if (grouped != m_Grouped.end())
                members.insert(members.end(), grouped->second.begin(), grouped->second.end());
            if (ends && group->getLineEnd()) members.push_back(group->getLineEnd());
            group->setMembers(members);
        }
    }

    void dropIncompleteGroups()
    {
        std::vector<tz2::PtrOf<Group>>& groups = m_Host.items.m_Groups;
        std::vector<tz2::PtrOf<Group>> dropped;
        std::vector<tz2::PtrOf<Group>> kept;
        for (tz2::PtrOf<Group>& group : groups) {
            const bool loaded = m_LoadedGroups.count(group.get()) > 0;
            if (loaded && group->hasAllMarkers() && group->getMemberCount() >= 1)
                kept.push_back(std::move(group));
            else
                dropped.push_back(std::move(group));
        }
        groups = std::move(kept);
        for (const tz2::PtrOf<Group>& group : dropped) dissolveGroup(group.get(), m_Host);
        // Kept until the load ends: icons may still point to them.
        m_Dropped = std::move(dropped);
    }

    // Icons pointing to a group that no longer holds them leave it; markers
    // without their group, and, unless kept, the unlisted icons, go.
    void releaseStrayIcons()
    {
        std::unordered_set<const Icon*> grouped;
        for (const tz2::PtrOf<Group>& group : m_Host.items.m_Groups) {
            grouped.insert(group->getMembers().begin(), group->getMembers().end());
            std::vector<Icon*> markers;
            group->collectMarkers(markers);
            grouped.insert(markers.begin(), markers.end());
        }
        const std::vector<tz2::PtrOf<Icon>> icons = m_Host.items.m_Icons;
        for (const tz2::PtrOf<Icon>& icon : icons) {
            if (icon->getGroup() && !grouped.count(icon.get())) icon->setGroup(nullptr);
            if (isFixedIcon(icon.get(), m_Host.items)) {
                if (!icon->isSeen() && m_Options.unlistedKept && icon.get() != m_Host.items.m_pOriginIcon)
                    m_Options.unlistedKept->push_back(icon.get());
                continue;
            }
            const bool strayMarker = icon->getKind() == IconKind::GroupMarker && !icon->getGroup();
            bool goes = strayMarker;
            if (!goes && !icon->isSeen() && !m_Options.keepUnlisted)
                goes = !icon->isFileSystemItem() || !itemExists(icon->getFile().getFullPath());
            if (goes)
                retireIcon(icon.get(), m_Host);
            else if (!icon->isSeen() && m_Options.unlistedKept)
                m_Options.unlistedKept->push_back(icon.get());
        }
    }

    void rebuildKeyShortcuts() { m_Host.items.m_KeyShortcuts.rebuildFromIcons(m_Host.items.m_Icons); }

    void completeMarkedGroups()
    {
        std::vector<Icon*>& marked = m_Host.items.m_MarkedIcons;
        std::unordered_set<const Icon*> inList(marked.begin(), marked.end());
        std::vector<Group*> groups;
        for (Icon* icon : marked)
            if (Group* group = icon->getGroup();
                group && std::find(groups.begin(), groups.end(), group) == groups.end())
                groups.push_back(group);
        for (Group* group : groups) {
            if (!group->areMembersMarked() || group->isFullyMarked()) continue;
            group->setAllMarked(true);
            std::vector<Icon*> markers;
            group->collectMarkers(markers);
            for (Icon* marker : markers)
                if (inList.insert(marker).second) marked.push_back(marker);
        }
    }

    LayoutApplyHost& m_Host;
    const LayoutApplyOptions& m_Options;
    std::unordered_map<int, Icon*> m_ById;
    std::unordered_map<std::wstring, Icon*> m_ByPath;
    std::unordered_map<int, Group*> m_Loaded;
    std::vector<Group*> m_LoadedOrder;
    std::unordered_set<const Group*> m_LoadedGroups;
    std::unordered_map<Group*, std::vector<Icon*>> m_Grouped;
    std::vector<tz2::PtrOf<Group>> m_Dropped;
    bool m_bKeysChanged = false;
    // The desktop folder's entries by path key, listed once asked for.
    std::unordered_map<std::wstring, DesktopEntry> m_Entries;
    bool m_bListed = false;
};

} // namespace

void applyLayout(const LayoutSnapshot& snapshot, LayoutApplyHost& host, const LayoutApplyOptions& options)
{
    LayoutLoad(host, options).run(snapshot);
}
