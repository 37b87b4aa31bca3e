// Moving icons with their groups between the desktop space and the screen
// space.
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

// The group's own space, its rectangle or path converted through the two
// views (`Group::setScreenSpace`); its members and markers are icons and
// convert themselves.
void putGroupInScreenSpace(Group& group, bool toScreen);

// Every icon into the screen space (true) or the desktop space, then each
// of their groups.
void putInScreenSpace(const std::vector<Icon*>& icons, bool toScreen);
