// Free functions over the Windows tree-view control messages, used by the
// object tree dialog of the scene tools. They hold no state; windows and
// items are Windows handles (HWND, HTREEITEM).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace tz2 {

// Inserts an item with the text under `parent` after `insertAfter`; its item
// parameter is 0. An image index of -1 gives an item without own image (the
// control's default image); a selected-image index of -1 sets the image
// only. Asks the control for the item's drag image and destroys it again
// (nothing keeps it). Answers the new item, null on failure.
HTREEITEM insertTreeItem(HWND tree, HTREEITEM parent, HTREEITEM insertAfter, const std::wstring& text, int image,
                         int selectedImage);

// True when the control answered 1.
bool deleteTreeItem(HWND tree, HTREEITEM item);
bool deleteAllTreeItems(HWND tree);

// Takes the control's normal image list away from it and destroys it (there
// may be none).
void destroyTreeImageList(HWND tree);

} // namespace tz2
