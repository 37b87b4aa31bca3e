// Moving icons with their groups between the desktop space and the screen
// space, and the icons a group shows.
//
// An icon converts itself (`Icon::setScreenSpace`: same place and size on
// the screen, in the other view); a group follows its icons, each group
// once, after them, in the order first met. The icons and groups are
// borrowed; null entries are skipped. Main thread only.
#pragma once

#include <vector>

class Group;
class Icon;

// The groups of the icons, each once, in the order first met; icons without
// a group add none.
std::vector<Group*> groupsOf(const std::vector<Icon*>& icons);

// The group's own space. Its members and markers are icons and convert
// themselves; the group keeps no geometry of its own to convert besides.
void putGroupInScreenSpace(Group& group, bool toScreen);

// Every icon into the screen space (true) or the desktop space, then each
// of their groups.
void putInScreenSpace(const std::vector<Icon*>& icons, bool toScreen);

// Appends the group's members in order, then its existing corner markers:
// top left, top right, bottom left, bottom right.
void collectGroupIcons(const Group& group, std::vector<Icon*>& out);
