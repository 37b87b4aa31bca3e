// What the layout snapshots keep between saves: the layout-changed flag and
// its timer, the current snapshot's name and the file-operation records
// pushed since the last save. The files themselves are LayoutStore's. One
// instance, owned by the layout part (core/layout/DesktopLayout.h); main
// thread only.
#pragma once

#include "desktop/base/SaveRetry.h"
#include "desktop/items/FileOperationRecord.h"
#include "fund/time/Timer.h"

#include <string>

struct LayoutState {
    // Set by `DesktopLayout::markLayoutChanged`; the per-frame update saves a
    // snapshot 600 ms after the last change, with no button held.
    bool m_bLayoutChanged = false;
    tz2::Timer m_LayoutChangeTimer;
    // The last save failed: the layout on disk is older than the desktop's.
    // It is tried again after a pause, with the next change's save, or at
    // the flush at quit.
    SaveRetry m_SaveRetry;
    // The user was told of the failures `m_SaveRetry` counts; cleared by a
    // save that goes through, so that a new failure is told again.
    bool m_bSaveFailureTold = false;
    // "notset" (kNoSnapshotName) until the first save or the start-up's
    // restore.
    std::wstring m_CurrentSnapshotName = L"notset";
    // The file changes since the last save, as record pairs: written to the
    // "opsforward" and "opsback" files of the next snapshot, kept when that
    // save fails.
    FileOperationLists m_Ops;
};
