// Icons and their groups between the desktop space and the screen space.
#include "desktop/interaction/SpaceMoves.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"

#include <algorithm>

// Collects the distinct groups behind a set of icons and switches icons and groups between the two
// spaces; putInScreenSpace gets the groups from groupsOf and hands each to putGroupInScreenSpace.
std::vector<Group*> groupsOf(const std::vector<Icon*>& icons)
{
    std::vector<Group*> groups;
    for (Icon* icon : icons) {
        Group* group = icon ? icon->getGroup() : nullptr;
        // The linear search keeps the first-met order, which a set sorted by pointer would lose.
        if (group && std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
    }
    return groups;
}

void putGroupInScreenSpace(Group& group, bool toScreen) { group.setScreenSpace(toScreen); }

void putInScreenSpace(const std::vector<Icon*>& icons, bool toScreen)
{
    for (Icon* icon : icons)
        if (icon) icon->setScreenSpace(toScreen);
    for (Group* group : groupsOf(icons)) putGroupInScreenSpace(*group, toScreen);
}
