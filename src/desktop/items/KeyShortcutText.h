// The text of an icon's key-shortcut badge: the names of its keys as the
// keyboard layout gives them.
#pragma once

#include <string>
#include <vector>

// The name of one virtual key: letters and digits as themselves ("A", "7"),
// any other key as the keyboard layout names it ("F5", "Num 1", "Space");
// a keypad or function key the layout leaves unnamed as "Num 1" or "F5",
// and any other such key as "#" and its code in decimal.
std::wstring keyName(int virtualKey);

// The names in list order. Neighbouring one-character names stand side by
// side (the keys A and B give "AB"); a longer name is set apart by a blank
// ("A F5").
std::wstring keyShortcutText(const std::vector<int>& virtualKeys);
