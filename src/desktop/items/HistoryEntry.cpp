// The history entry's class record, capture and restore of the marked icons and their groups.
#include "desktop/items/HistoryEntry.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "fund/object/ClassBuilder.h"

#include <algorithm>

TZ2_DEFINE_CLASS(HistoryEntry, "HistoryEntry", tz2::Node)
void HistoryEntry::describeClass(tz2::ClassBuilder<HistoryEntry>& c) { c.setFactory(); }

void HistoryEntry::capture()
{
    clear();
    if (!m_pItems) return;
    std::vector<Group*> groups;
    for (Icon* icon : m_pItems->m_MarkedIcons) {
        if (!icon) continue;
        addIconState(icon, icon->isInScreenSpace(), icon->getPosition(), icon->getSize());
        Group* group = icon->getGroup();
        if (group && std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
    }
    for (Group* group : groups) {
        GroupState state;
        state.group = group;
        state.fullyMarked = group->isFullyMarked();
        const Icon* first = group->getFirstMarker();
        state.inScreenSpace = first && first->isInScreenSpace();
        state.rect = group->getRect();
        state.members = group->getMembers();
        state.path = group->getPath();
        m_GroupStates.push_back(std::move(state));
    }
}

void HistoryEntry::restore()
{
    for (const IconState& state : m_IconStates) {
        state.icon->setScreenSpace(state.inScreenSpace);
        state.icon->setSize(state.size);
        state.icon->setPosition(state.position);
    }
    for (const GroupState& state : m_GroupStates) {
        state.group->setScreenSpace(state.inScreenSpace);
        state.group->setMembers(state.members);
        state.group->setPath(state.path);
        state.group->setRect(state.rect);
        state.group->arrange();
    }
}

void HistoryEntry::markDuplicates()
{
    for (Icon* icon : m_Duplicates) {
        icon->setMarked(true);
        if (m_pItems) m_pItems->m_MarkedIcons.push_back(icon);
    }
}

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

void HistoryEntry::clear()
{
    m_IconStates.clear();
    m_GroupStates.clear();
    m_Duplicates.clear();
}
