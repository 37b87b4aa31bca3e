// The conditions of the icon context menu, as one table evaluated once per
// frame from the marked icons, the menu icon, the trash icon and the back
// space mode.
//
// Each condition is a number the menu's rows name (`PopupMenuRow::condition`
// and its departures); `IconMenuConditions::evaluate` fills the table and
// `holds` answers the frame. With nothing marked, or without a menu icon
// where one is read, every condition is false (the "always" rows aside):
// the menu of an icon that vanished shows nothing that would act on it.
// Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

class Icon;

enum IconMenuCondition : int {
    IconMenuNormal = 1,      // not marker mode
    IconMenuMarker,          // one marked group marker, the menu icon
    IconMenuWith,            // normal mode, single and not a program
    IconMenuKeys,            // some marked icon has key shortcuts
    IconMenuZip,             // one marked file-system item with extension "zip" in any case
    IconMenuJumper,          // one marked jump location
    IconMenuPictureTools,    // one marked full picture, in the back space mode
    IconMenuFadeInDelete,    // picture tools and the menu icon fades in
    IconMenuSeveral,         // more than one icon marked
    IconMenuSortShown,       // whole group, or marker mode
    IconMenuTrash,           // the trash icon alone marked
    IconMenuSingleBackSpace, // one marked, in the back space mode (refresh's place)
    IconMenuWholeGroup,      // every marked icon in the first one's fully marked group
    IconMenuProgram,         // the first marked icon is a program
    IconMenuSingle,          // exactly one marked
    IconMenuConditionCount
};

struct IconMenuFacts {
    const std::vector<Icon*>* marked = nullptr;
    const Icon* menuIcon = nullptr;
    const Icon* trashIcon = nullptr;
    bool backSpaceMode = false;
};

class IconMenuConditions {
public:
    void evaluate(const IconMenuFacts& facts);
    bool holds(int condition) const
    {
        return condition > 0 && condition < IconMenuConditionCount && m_Holds[size_t(condition)];
    }
    // Every condition false (the menu icon forgotten, or nothing marked).
    void clear() { m_Holds.fill(false); }

private:
    std::array<bool, IconMenuConditionCount> m_Holds{};
};
