// HistoryEntry: an in-memory record of the marked icons and their groups
// (spaces, target places and sizes; each group's members, path and
// rectangle) that can put them back as they were.
//
// The entry borrows the icons and groups it records: whoever removes one
// while an entry holds it takes it out first (`removeIconState`,
// `removeGroupState`). The layout snapshots are the desktop's history; an
// entry is a tool for operations that want to go back within a gesture.
// Main thread only.
#pragma once

#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"
#include "fund/object/Node.h"

#include <vector>

class Group;
class Icon;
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

    // The factory's entry: without the application's lists it records and
    // marks nothing.
    HistoryEntry() = default;
    explicit HistoryEntry(IconLists& items) : m_pItems(&items) {}

    // Records the marked icons in marking order and their groups, each
    // group once, in the order first met.
    void capture();
    // Puts every recorded icon back into its space, size and place, and
    // every recorded group's members, path and rectangle, re-arranged.
    void restore();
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
    IconLists* m_pItems = nullptr;
    std::vector<IconState> m_IconStates;
    std::vector<GroupState> m_GroupStates;
    std::vector<Icon*> m_Duplicates;
};
