// A hotkey group: a key (Windows virtual-key code) with the icons assigned
// to it. The icons are borrowed: `Tarvek` owns every icon, and an icon that
// goes away leaves every group first.
#pragma once

#include <vector>

class Icon;

struct KeyShortcutGroup {
    int key = 0;
    std::vector<Icon*> icons;
};
