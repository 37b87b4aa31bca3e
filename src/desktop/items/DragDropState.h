// Files dropped onto the desktop and files dragged out of it, and the
// program's own clipboard. One instance, `Tarvek::m_DragDrop`; main
// thread only.
#pragma once

#include "desktop/core/Owned.h"
#include "desktop/items/SystemClipboard.h"
#include "fund/math/Vector2.h"

#include <string>
#include <vector>

class CDropTarget;
class IconClipboard;

struct DragDropState {
    // The OLE drop target registered on the helper window by the start-up
    // and revoked by quit (it keeps its own COM reference).
    CDropTarget* m_pDropTarget = nullptr;
    bool m_bPointerInWindow = false;
    bool m_bDraggingOut = false; // an OLE drag of marked files out of the window runs

    // The files of the last drop, waiting for `Tarvek::processDroppedFiles`.
    std::vector<std::wstring> m_DroppedFiles;
    bool m_bUseDropPoint = false; // new icons go to the drop point, not the pointer
    tz2::Vector2Float m_DropPoint{0.0f, 0.0f};
    bool m_bExactDrop = false;    // centre new icons exactly on the point
    bool m_bDropAsksMenu = false; // the drop asked for the move, copy or link menu

    // The program's own copy and cut buffer of icons.
    Owned<IconClipboard> m_IconClipboard;
    bool m_bCutPending = false; // the last clipboard action was a cut
    // Whether the system clipboard changed while the window was in the
    // background, not by us (clipboardChangedElsewhere): the next paste takes
    // its files instead of `m_IconClipboard`.
    ClipboardChanges m_ClipboardChanges;
};
