// HistoryEntry: an in-memory record of the marked icons and their groups
// (spaces, target places and sizes; each group's members, path and
// rectangle) that can put them back as they were, or duplicate them: copy
// their files and make icons and groups for the copies with the same
// layout.
//
// The entry borrows the icons and groups it records: whoever removes one
// while an entry holds it takes it out first (`removeIconState`,
// `removeGroupState`). The layout snapshots are the desktop's history; an
// entry is a tool for operations that want to go back within a gesture.
// Main thread only (the duplication copies files on it).
#pragma once

#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"
#include "fund/object/Node.h"

#include <vector>

class Group;
class Icon;
struct GroupHost;
struct IconLists;

class HistoryEntry : public tz2::Node {
    TZ2_DECLARE_CLASS(HistoryEntry)

public:
    struct IconState {
        Icon* icon = nullptr;
        bool inScreenSpace = false;
        tz2::Vector2Float position{0.0f, 0.0f}; // target position
        float size = 0.0f;                      // target size
    };
    struct GroupState {
        Group* group = nullptr;
        bool inScreenSpace = false; // of the group's first marker
        bool fullyMarked = false;
        std::vector<Icon*> members;
        std::vector<tz2::Vector2Float> path;
        tz2::RectFloat rect;
    };

    // The factory's entry: without the application it records, marks and
    // duplicates nothing.
    HistoryEntry() = default;
    explicit HistoryEntry(GroupHost& host);

    // Records the marked icons in marking order and their groups, each
    // group once, in the order first met.
    void capture();
    // Puts every recorded icon back into its space, size and place, and
    // every recorded group's members, path and rectangle, re-arranged.
    void restore();
    // Copies the recorded icons' files beside them and makes an icon for
    // each copy in the original's space, at its present sizes and places;
    // the members of each fully marked group become a new group of the
    // same shape (marked, with a new id) over the copies. Only files and
    // folders are copied (a folder with its whole tree, nothing ever
    // overwritten); the origin and group markers never. A copy that cannot
    // be made gets no icon. The new icons, markers included, are the
    // duplicates (`getDuplicates`); the icon list owns them.
    void duplicateIcons();
    // Marks every duplicate and appends it to the marked icons.
    void markDuplicates();

    // A null icon is ignored.
    void addIconState(Icon* icon, bool inScreenSpace, const tz2::Vector2Float& position, float size);
    // A copy of the first state of the icon, or an empty state.
    IconState findIconState(const Icon* icon) const;
    void removeIconState(const Icon* icon);
    void removeGroupState(const Group* group);
    void clear();

    const std::vector<IconState>& getIconStates() const { return m_IconStates; }
    const std::vector<GroupState>& getGroupStates() const { return m_GroupStates; }
    // The icons the last duplication made.
    std::vector<Icon*>& getDuplicates() { return m_Duplicates; }

private:
    // The copy of one icon's file and its new icon, or null.
    Icon* duplicate(const Icon& original);

    GroupHost* m_pHost = nullptr;
    IconLists* m_pItems = nullptr;
    std::vector<IconState> m_IconStates;
    std::vector<GroupState> m_GroupStates;
    std::vector<Icon*> m_Duplicates;
};
