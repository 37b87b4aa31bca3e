// The desktop's files on the Windows clipboard and other programs' files from
// it, and the rule that tells the program's own clipboard changes from
// everyone else's.
//
// The clipboard is opened for the helper window, which thereby becomes the
// clipboard's owner at every copy and cut of ours. A copy puts our file list
// (CF_HDROP, FileDropList.h); a cut puts "Preferred DropEffect" 2 (move)
// first, then the list. The clipboard owns both blocks afterwards. Main
// thread.
#pragma once

#include "desktop/items/FileDropList.h"

#include <windows.h>

#include <string>
#include <vector>

// Empties the clipboard and puts the file list of `paths` on it (`written`
// tells what it carries), for a cut with "Preferred DropEffect" 2. False
// when the clipboard cannot be opened or a block not made or set; the
// clipboard may be empty then.
bool putFilesOnClipboard(HWND owner, const std::vector<std::wstring>& paths, bool cut, FileDropList& written);

// Another program's files on the clipboard.
struct ClipboardFiles {
    FileDropList files;
    bool move = false; // "Preferred DropEffect" of 4 bytes or more has the move bit (2)
};

// Reads the clipboard's file list. False when the clipboard cannot be
// opened, holds no file list, or the list is unreadable.
bool readFilesFromClipboard(HWND owner, ClipboardFiles& files);

// Whether the next paste takes the system clipboard: the clipboard changed
// while the window was in the background, and not by the program itself
// (whose copies and cuts make its helper window the owner: the notice comes
// some milliseconds later, when the window may have lost its active state).
// Every copy and cut of ours clears it.
class ClipboardChanges {
public:
    // At every WM_CLIPBOARDUPDATE: `owner` is GetClipboardOwner's answer
    // then, `ownWindow` the helper window the program opens it for.
    void onClipboardUpdate(bool windowActive, HWND owner, HWND ownWindow)
    {
        const bool own = ownWindow != nullptr && owner == ownWindow;
        m_bChangedElsewhere = !windowActive && !own;
    }
    void onOwnCopyOrCut() { m_bChangedElsewhere = false; }
    bool changedElsewhere() const { return m_bChangedElsewhere; }

private:
    bool m_bChangedElsewhere = false;
};
