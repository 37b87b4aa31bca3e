// What the layout snapshots keep between saves: the layout-changed flag and
// its timer, the current snapshot's name, the file-operation records pushed
// since the last save, and the undo and redo history. One instance,
// `Tarvek::m_Layout`; main thread only.
#pragma once

#include "desktop/core/Owned.h"
#include "fund/time/Timer.h"

#include <string>
#include <vector>

class LayoutHistory;

struct LayoutState {
    // Set by `Tarvek::markLayoutChanged`; the per-frame update saves a
    // snapshot 600 ms after the last change, with no button held.
    bool m_bLayoutChanged = false;
    tz2::Timer m_LayoutChangeTimer;
    std::wstring m_CurrentSnapshotName = L"notset";
    // File-operation record texts since the last save, written to the
    // "opsforward" and "opsback" files of the next snapshot.
    std::vector<std::wstring> m_ForwardOps;
    std::vector<std::wstring> m_BackOps;
    Owned<LayoutHistory> m_pHistory;
};
