// The hotkey groups' table: binding, leaving, rebuilding and what a key flies to.
#include "desktop/items/KeyShortcutTable.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"

#include <algorithm>

namespace {

void setKeys(Icon& icon, std::vector<int> keys)
{
    // Equal keys return early, which spares the badge an update.
    if (icon.getKeyShortcuts() == keys) return;
    icon.getKeyShortcuts() = std::move(keys);
    icon.updateKeyShortcutBadge();
}

bool contains(const std::vector<Icon*>& icons, const Icon* icon)
{
    return std::find(icons.begin(), icons.end(), icon) != icons.end();
}

// Every member of the group and its existing corner markers (the end
// markers of a line are members).
std::vector<Icon*> iconsOfGroup(const Group& group)
{
    // The members are copied, so adding the corner markers does not change the group's own list.
    std::vector<Icon*> icons = group.getMembers();
    for (GroupMarker corner : {GroupMarker::CornerTopLeft, GroupMarker::CornerTopRight, GroupMarker::CornerBottomLeft,
                               GroupMarker::CornerBottomRight})
        if (Icon* marker = group.getMarker(corner)) icons.push_back(marker);
    return icons;
}

} // namespace

bool KeyShortcutTable::isReservedKey(int key)
{
    // Tab, Shift, Ctrl, Space, Delete, left Windows key, F2, then the letters.
    static const int reserved[] = {9,   16,  17,  32,  46,  91,  113, 'A', 'C', 'D', 'E', 'F', 'G',
                                   'H', 'I', 'J', 'L', 'M', 'Q', 'S', 'U', 'V', 'W', 'X', 'Z'};
    // Letters have their capital's character code as virtual key, so B, K, N, O, P, R, T and Y
    // remain free for binding.
    return std::find(std::begin(reserved), std::end(reserved), key) != std::end(reserved);
}

// The list must not be one held by this table, because erasing the key's old group would destroy
// it before it is read.
bool KeyShortcutTable::bind(int key, const std::vector<Icon*>& icons)
{
    if (isReservedKey(key) || icons.empty()) return false;
    for (auto group = m_Groups.begin(); group != m_Groups.end();) {
        if (group->key != key) {
            ++group;
            continue;
        }
        // Old icons lose their keys before the new ones get theirs, so an icon in both lists ends
        // up with the key.
        for (Icon* icon : group->icons) setKeys(*icon, {});
        group = m_Groups.erase(group);
    }
    // Leaving every other group first keeps an icon in one group at most. The old keys that remain
    // on it are replaced by setKeys below.
    remove(icons);
    KeyShortcutGroup bound{key, {}};
    for (Icon* icon : icons) {
        if (!icon || contains(bound.icons, icon)) continue;
        setKeys(*icon, {key});
        bound.icons.push_back(icon);
    }
    // A list of nulls binds nothing, and this check keeps an empty group out of the table.
    if (!bound.icons.empty()) m_Groups.push_back(std::move(bound));
    return true;
}

// Works in two passes, first the icons and then the groups they emptied. Pointers from findGroup
// do not outlast it.
void KeyShortcutTable::remove(const std::vector<Icon*>& icons)
{
    for (KeyShortcutGroup& group : m_Groups)
        group.icons.erase(std::remove_if(group.icons.begin(), group.icons.end(),
                                         [&](const Icon* icon) { return contains(icons, icon); }),
                          group.icons.end());
    m_Groups.erase(std::remove_if(m_Groups.begin(), m_Groups.end(),
                                  [](const KeyShortcutGroup& group) { return group.icons.empty(); }),
                   m_Groups.end());
}

void KeyShortcutTable::forgetIcon(Icon* icon) { remove({icon}); }

void KeyShortcutTable::rebuildFromIcons(const std::vector<tz2::PtrOf<Icon>>& icons)
{
    m_Groups.clear();
    for (const tz2::PtrOf<Icon>& icon : icons) {
        const std::vector<int>& keys = icon->getKeyShortcuts();
        // Keys 65 and 116 give 116, since 65 is the reserved A; the icon then keeps 116 alone.
        const auto first = std::find_if(keys.begin(), keys.end(), [](int key) { return !isReservedKey(key); });
        if (first == keys.end()) {
            setKeys(*icon, {});
            continue;
        }
        // Copied, because setKeys replaces the list that `first` points into.
        const int key = *first;
        setKeys(*icon, {key});
        auto group = std::find_if(m_Groups.begin(), m_Groups.end(),
                                  [key](const KeyShortcutGroup& entry) { return entry.key == key; });
        if (group == m_Groups.end())
            m_Groups.push_back({key, {icon.get()}});
        else if (!contains(group->icons, icon.get()))
            group->icons.push_back(icon.get());
    }
}

// The pointer leads into the table's vector, so use it before the next bind, remove or rebuild.
const KeyShortcutGroup* KeyShortcutTable::findGroup(int key) const
{
    for (const KeyShortcutGroup& group : m_Groups)
        if (group.key == key) return &group;
    return nullptr;
}

bool KeyShortcutTable::findTargets(int key, Targets& out) const
{
    const KeyShortcutGroup* group = findGroup(key);
    if (!group) return false;
    // Only a group of exactly one icon can stand for an icon group or a jump location; with two or
    // more, the icons themselves are the target.
    Icon* only = group->icons.size() == 1 ? group->icons.front() : nullptr;
    Group* iconGroup = only ? only->getGroup() : nullptr;
    // The marker test comes before the jump test, so a marker leads to its whole group. `out` is
    // untouched when the key is not bound.
    if (iconGroup && iconGroup->isMarker(only)) {
        out.kind = TargetKind::IconGroup;
        out.icons = iconsOfGroup(*iconGroup);
    } else if (only && only->isJumper()) {
        out.kind = TargetKind::JumpLocation;
        out.icons = {only};
    } else {
        out.kind = TargetKind::GroupIcons;
        out.icons = group->icons;
    }
    return true;
}
