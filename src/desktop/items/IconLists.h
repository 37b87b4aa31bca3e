// The desktop's icons and groups: the lists, the marked icons, the hotkey
// groups and the fixed icons of the scene. One instance, the icons part's
// (`DesktopIcons::items`), lent to the other parts; main thread only.
//
// The application owns every icon of `m_Icons`, `m_GuiIcons` and
// `m_RemovedIcons` (an icon is in one of them) and every group of
// `m_Groups`, and lets them go through its removal paths; every other
// pointer here, and anywhere else, is borrowed: whoever removes an icon
// clears the borrowers first and takes it out of the scene
// (`Icon::removeFromScene`) before its owner lets go. A unit that destroys
// these lists includes Icon.h and Group.h.
#pragma once

#include "desktop/items/KeyShortcutTable.h"
#include "fund/object/Ptr.h"

#include <vector>

class Group;
class Icon;

struct IconLists {
    // Every icon of the desktop (files, folders, special and group-marker
    // icons), in drawing order after each frame's sort; snapshots are
    // written in this order.
    std::vector<tz2::PtrOf<Icon>> m_Icons;
    // The top bar's buttons, kept apart from `m_Icons`.
    std::vector<tz2::PtrOf<Icon>> m_GuiIcons;
    // Icons shrinking away after their files vanished or were deleted; each
    // is deleted 1000 ms after it was put here.
    std::vector<tz2::PtrOf<Icon>> m_RemovedIcons;
    // Snapshots are written in this order.
    std::vector<tz2::PtrOf<Group>> m_Groups;
    // The marked icons in marking order; each icon's marked flag mirrors it.
    std::vector<Icon*> m_MarkedIcons;
    KeyShortcutTable m_KeyShortcuts;

    // Made by the scene set-up and never removed by a snapshot.
    Icon* m_pOriginIcon = nullptr;
    Icon* m_pTrashIcon = nullptr;
    Icon* m_pComputerIcon = nullptr;
    Icon* m_pJumpIcon = nullptr; // the last jump location made

    // Every icon out of the scene and its list, every group let go, the
    // marked list and the fixed icons forgotten; the hotkey groups stay.
    void removeAll();

    // The icon is in `m_Icons` still.
    bool isListed(const Icon* icon) const
    {
        for (const tz2::PtrOf<Icon>& listed : m_Icons)
            if (listed.get() == icon) return true;
        return false;
    }
};
