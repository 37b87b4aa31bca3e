// Files dropped onto the desktop and files dragged out of it, and the
// program's own clipboard. The files part's (core/files/DesktopFiles.h); main
// thread only.
#pragma once

#include "desktop/items/DropChoice.h"
#include "desktop/items/SystemClipboard.h"
#include "fund/math/Vector2.h"

#include <string>
#include <vector>

class CDropTarget;
class Icon;

struct DragDropState {
    // The OLE drop target registered on the helper window by the start-up
    // and revoked by quit (it keeps its own COM reference).
    CDropTarget* m_pDropTarget = nullptr;
    bool m_bPointerInWindow = false;
    bool m_bDraggingOut = false; // an OLE drag of marked files out of the window runs

    // The files of the last drop (or paste) from outside the desktop folder,
    // in the platform's form (PathRules.h) and in drop order (pendingDrops);
    // emptied at each drop begin, kept after the import so that a later
    // choice can act on them.
    std::vector<std::wstring> m_DroppedFiles;
    // The paths of the last drop (or paste) that refuse it whole: a drive
    // root, the desktop folder or a folder holding it, or a path without
    // the platform's form; emptied at each drop begin.
    std::vector<std::wstring> m_RefusedDrops;
    bool m_bUseDropPoint = false; // new icons go to the drop point, not the pointer
    tz2::Vector2Float m_DropPoint{0.0f, 0.0f};
    bool m_bExactDrop = false;    // centre new icons exactly on the point
    bool m_bDropAsksMenu = false; // the drop asked for the move, copy or link menu
    // A right-button drop waiting for the move, copy or link menu.
    DropChoice m_DropChoice;
    // The menu closed, chosen or left: the waiting drop and the pending
    // files are let go.
    void forgetWaitingDrop()
    {
        m_bDropAsksMenu = false;
        m_DropChoice.clear();
        m_DroppedFiles.clear();
    }

    // The program's own copy and cut buffer of icons (IconClipboard), in
    // marking order; borrowed: forgetting an icon takes an icon out as it
    // leaves the desktop, and a paste skips any that is no longer listed.
    std::vector<Icon*> m_IconClipboard;
    bool m_bCutPending = false; // the buffer holds a cut (iconClipboardCut)
    // Whether the system clipboard changed while the window was in the
    // background, not by us (clipboardChangedElsewhere): the next paste takes
    // its files instead of `m_IconClipboard`.
    ClipboardChanges m_ClipboardChanges;
};
