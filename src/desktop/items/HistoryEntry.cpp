// The history entry's class record, capture, restore and duplication of the marked icons and their groups.
#include "desktop/items/HistoryEntry.h"

#include "desktop/items/CopyName.h"
#include "desktop/items/FileCommands.h"
#include "desktop/items/Group.h"
#include "desktop/items/GroupHost.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/object/ClassBuilder.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/SceneHost.h"

#include <algorithm>
#include <unordered_set>

// Records the marked icons and the groups they belong to, and either puts them back or builds
// copies of them. `capture` fills the icon and group states, which `restore` writes back and
// `duplicateIcons` uses as its work list, so a capture or added states must come first.
// `duplicateIcons` handles fully marked groups before the remaining icons and collects the
// results, which `markDuplicates` then marks. The states hold plain pointers that are used without
// a check, so the recorded icons and groups must still exist at that time.
TZ2_DEFINE_CLASS(HistoryEntry, "HistoryEntry", tz2::Node)
void HistoryEntry::describeClass(tz2::ClassBuilder<HistoryEntry>& c) { c.setFactory(); }

HistoryEntry::HistoryEntry(GroupHost& host) : m_pHost(&host), m_pItems(&host.items) {}

void HistoryEntry::capture()
{
    // Happens before the check, so an entry without an application also ends up empty; the list of
    // earlier duplicates goes too.
    clear();
    if (!m_pItems) return;
    std::vector<Group*> groups;
    for (Icon* icon : m_pItems->m_MarkedIcons) {
        if (!icon) continue;
        addIconState(icon, icon->isInScreenSpace(), icon->getPosition(), icon->getSize());
        Group* group = icon->getGroup();
        // A linear search instead of a set keeps the groups in the order they were met.
        if (group && std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
    }
    for (Group* group : groups) {
        GroupState state;
        state.group = group;
        state.fullyMarked = group->isFullyMarked();
        const Icon* first = group->getFirstMarker();
        // A group without a first marker is recorded as not being in screen space.
        state.inScreenSpace = first && first->isInScreenSpace();
        state.rect = group->getRect();
        // Members and path are copied by value, so later changes to the group do not reach the
        // record.
        state.members = group->getMembers();
        state.path = group->getPath();
        m_GroupStates.push_back(std::move(state));
    }
}

void HistoryEntry::restore()
{
    // Icons go first: arranging a line reads its markers' centres, so these must be back in place
    // before the groups follow.
    for (const IconState& state : m_IconStates) {
        state.icon->setScreenSpace(state.inScreenSpace);
        state.icon->setSize(state.size);
        state.icon->setPosition(state.position);
    }
    for (const GroupState& state : m_GroupStates) {
        // The space comes before path and rectangle, because the change of space converts the
        // group's present geometry. The other way round it would convert the recorded values as
        // well.
        state.group->setScreenSpace(state.inScreenSpace);
        state.group->setMembers(state.members);
        state.group->setPath(state.path);
        state.group->setRect(state.rect);
        // Needs members, path and rectangle in place. It also sorts again when the group has a
        // sort key, so the recorded order holds only without one.
        state.group->arrange();
    }
}

void HistoryEntry::duplicateIcons()
{
    m_Duplicates.clear();
    if (!m_pHost) return;
    std::unordered_set<const Icon*> done;
    for (const GroupState& state : m_GroupStates) {
        // The marked icons of a partly marked group are copied one by one in the second loop,
        // without a new group.
        if (!state.fullyMarked) continue;
        Group& group = *state.group;
        std::vector<Icon*> copies;
        // Runs over a copy of the member list, so a change to the group's list during the copying
        // cannot disturb the loop.
        for (Icon* member : std::vector<Icon*>(group.getMembers())) {
            if (!member || member->getKind() == IconKind::Origin || member->getKind() == IconKind::GroupMarker)
                continue;
            // Noted before the attempt, so a member whose copy fails is not tried again in the
            // second loop.
            done.insert(member);
            if (Icon* copy = duplicate(*member)) copies.push_back(copy);
        }
        // A free path without its old marker points: the new markers add
        // their own.
        Group::Path path;
        // Drops the first and last point: a path of 5 points passes on 3. With two or fewer
        // nothing lies between the ends and the path stays empty.
        if (group.getShape() == GroupShape::FreePath && group.getPath().size() > 2)
            path.assign(group.getPath().begin() + 1, group.getPath().end() - 1);
        tz2::PtrOf<Group> made =
            group.getShape() == GroupShape::FreePath ? new Group(*m_pHost, path) : new Group(*m_pHost);
        // An id of its own: the snapshots tell groups by id, and 0 is none.
        made->setId(m_pHost->services.allocateIconId());
        made->create(copies, group.getShape(), true, group.anchorsForCopy());
        // Set after `create`, so the original's rectangle is the one that remains.
        made->setRect(group.getRect());
        m_Duplicates.insert(m_Duplicates.end(), copies.begin(), copies.end());
    }
    for (const IconState& state : m_IconStates) {
        if (done.count(state.icon)) continue;
        // A marked group marker or origin can get here too; `duplicate` answers null for whatever
        // is not a file or folder.
        if (Icon* copy = duplicate(*state.icon)) m_Duplicates.push_back(copy);
    }
    // Once, after all copies have been made, instead of for each icon.
    m_pHost->icons.sceneHost.invalidateRenderLists();
}

Icon* HistoryEntry::duplicate(const Icon& original)
{
    // Only files and folders have files to copy; every other icon's path
    // names its picture.
    if (!original.isFileSystemItem()) return nullptr;
    const CopiedItem copied =
        copyItemBeside(original.getFile(), original.getKind() == IconKind::Folder, copyWordOf(m_pHost->icons.lang));
    // A failed copy is logged and skipped, and the other icons are still duplicated.
    if (copied.item.outcome != FileOutcome::Done) {
        tz2::getLogger().writeLine("HistoryEntry::duplicateIcons: no copy of " +
                                   tz2::toNarrow(original.getFile().getFullPath()));
        return nullptr;
    }
    // An incomplete folder copy still gets its icon; the gap is only logged.
    if (!copied.isComplete())
        tz2::getLogger().writeLine("HistoryEntry::duplicateIcons: the copy " + tz2::toNarrow(copied.item.path) +
                                   " lacks entries of its folder");
    const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(m_pHost->icons, copied.item.path, original.getKind());
    Icon* copy = owned.get();
    copy->setScreenSpace(original.isInScreenSpace());
    // Target and current values are both taken over, so the copy of an icon in mid-movement starts
    // from the same state.
    copy->setSize(original.getTargetSize());
    copy->setCurrentSize(original.getCurrentSize());
    copy->setPosition(original.getPosition());
    copy->setCurrentPosition(original.getCurrentPosition());
    // The list's reference keeps the icon alive after `owned` goes out of scope, so the returned
    // plain pointer stays valid.
    m_pItems->m_Icons.push_back(owned);
    return copy;
}

void HistoryEntry::markDuplicates()
{
    for (Icon* icon : m_Duplicates) {
        icon->setMarked(true);
        // Appended without looking for an earlier entry, so a second call would list each
        // duplicate twice.
        if (m_pItems) m_pItems->m_MarkedIcons.push_back(icon);
    }
}

// Does not look for an existing state: adding an icon twice keeps both, `findIconState` returns
// the first and `removeIconState` drops both.
void HistoryEntry::addIconState(Icon* icon, bool inScreenSpace, const tz2::Vector2Float& position, float size)
{
    if (!icon) return;
    IconState state;
    state.icon = icon;
    state.inScreenSpace = inScreenSpace;
    state.position = position;
    state.size = size;
    m_IconStates.push_back(state);
}

HistoryEntry::IconState HistoryEntry::findIconState(const Icon* icon) const
{
    const auto found = std::find_if(m_IconStates.begin(), m_IconStates.end(),
                                    [icon](const IconState& state) { return state.icon == icon; });
    // An empty state is recognised by its null icon.
    return found == m_IconStates.end() ? IconState() : *found;
}

void HistoryEntry::removeIconState(const Icon* icon)
{
    m_IconStates.erase(std::remove_if(m_IconStates.begin(), m_IconStates.end(),
                                      [icon](const IconState& state) { return state.icon == icon; }),
                       m_IconStates.end());
}

void HistoryEntry::removeGroupState(const Group* group)
{
    m_GroupStates.erase(std::remove_if(m_GroupStates.begin(), m_GroupStates.end(),
                                       [group](const GroupState& state) { return state.group == group; }),
                        m_GroupStates.end());
}

// Forgets the records only; the icons and groups are borrowed and stay untouched.
void HistoryEntry::clear()
{
    m_IconStates.clear();
    m_GroupStates.clear();
    m_Duplicates.clear();
}
