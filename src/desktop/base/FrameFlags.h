// What the per-frame update and the operations around it note about the
// frame: whether something moves, whether a menu or mode holds the hover
// effects back, the picture loader's sample and the "infotext" line. One instance, `Tarvek::m_FrameFlags`;
// main thread only.
#pragma once

#include <string>

struct FrameFlags {
    bool m_bAnimating = false;        // something moves this frame; becomes keep-running
    bool m_bMenuOrModeActive = false; // set by the update each frame
    bool m_bPicturesWaiting = false;  // the loader's results sample of this frame
    std::wstring m_InfoLine;          // the "infotext" line; nothing fills it
};
