// Icons and their groups between the desktop space and the screen space.
#include "desktop/interaction/SpaceMoves.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"

#include <algorithm>

std::vector<Group*> groupsOf(const std::vector<Icon*>& icons)
{
    std::vector<Group*> groups;
    for (Icon* icon : icons) {
        Group* group = icon ? icon->getGroup() : nullptr;
        if (group && std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
    }
    return groups;
}

void putGroupInScreenSpace(Group& group, bool toScreen) { group.setScreenSpaceFlag(toScreen); }

void putInScreenSpace(const std::vector<Icon*>& icons, bool toScreen)
{
    for (Icon* icon : icons)
        if (icon) icon->setScreenSpace(toScreen);
    for (Group* group : groupsOf(icons)) putGroupInScreenSpace(*group, toScreen);
}

void collectGroupIcons(const Group& group, std::vector<Icon*>& out)
{
    out.insert(out.end(), group.getMembers().begin(), group.getMembers().end());
    for (Icon* corner : {group.getCornerTopLeft(), group.getCornerTopRight(), group.getCornerBottomLeft(),
                         group.getCornerBottomRight()})
        if (corner) out.push_back(corner);
}
