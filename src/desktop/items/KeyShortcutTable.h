// The hotkey groups: keys (Windows virtual-key codes) bound to marked icons,
// which a press of the key later flies to and a second press marks.
//
// The table keeps three rules after every operation: a key has at most one
// group, no group is empty, and an icon stands in at most one group. Each
// icon in a group carries that group's key as its only key shortcut (its
// badge shows it); an icon in no group carries none, except one that left
// through `remove` or `forgetIcon`, whose caller clears its keys or lets it
// go. Reserved keys are never bound.
//
// The icons are borrowed: the application owns them and takes each one out
// here (`forgetIcon`) before it lets it go. Groups keep the order of
// binding; a group's icons keep the order they were marked in. One
// instance, `Tarvek::m_Items.m_KeyShortcuts`; main thread only.
#pragma once

#include "fund/object/Ptr.h"

#include <vector>

class Icon;

struct KeyShortcutGroup {
    int key = 0;
    std::vector<Icon*> icons;
};

class KeyShortcutTable {
public:
    // What a key flies to and marks: a group's icons when its only icon is a
    // marker of an icon group, the stored view of its only icon when that is
    // a jump location, else its own icons.
    enum class TargetKind { IconGroup, JumpLocation, GroupIcons };
    struct Targets {
        TargetKind kind = TargetKind::GroupIcons;
        std::vector<Icon*> icons; // the jump location alone for JumpLocation
    };

    // Tab, Shift, Ctrl, Space, Delete, the left Windows key, F2 and the
    // letters whose keys act on their own (A, C to J, L, M, Q, S, U to X, Z).
    static bool isReservedKey(int key);

    // Binds the icons to the key: the key's old icons lose their keys, the
    // icons leave any other key, each gets this key as its only key, and the
    // group goes to the end of the table. False, nothing changed, for a
    // reserved key or no icons. An icon listed twice is bound once.
    bool bind(int key, const std::vector<Icon*>& icons);
    // Takes the icons out of every group (their keys stay); a group left
    // empty goes.
    void remove(const std::vector<Icon*>& icons);
    // The icon goes away: it leaves its group (its keys stay).
    void forgetIcon(Icon* icon);
    // The table made anew from the icons' own keys, in the icons' order and
    // each icon's keys' order, after a layout snapshot gave the icons their
    // keys. An icon joins the group of its first key that is not reserved;
    // keys it holds beyond that one are dropped from it, so that what its
    // badge shows is what acts.
    void rebuildFromIcons(const std::vector<tz2::PtrOf<Icon>>& icons);

    bool hasGroup(int key) const { return findGroup(key) != nullptr; }
    // Null when the key is not bound.
    const KeyShortcutGroup* findGroup(int key) const;
    // False when the key is not bound.
    bool findTargets(int key, Targets& out) const;
    const std::vector<KeyShortcutGroup>& getGroups() const { return m_Groups; }

private:
    std::vector<KeyShortcutGroup> m_Groups;
};
