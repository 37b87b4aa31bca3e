// Tarvek's side of the per-frame update: the run loop's call handed to the frame, and the calls the frame and its overlays make into the other concerns.
#include "desktop/core/Tarvek.h"

void Tarvek::updateFrame() { m_Frame.updateFrame(); }

// Each slot a one-line forward to the operation of its concern.
FrameCalls Tarvek::frameCalls()
{
    FrameCalls calls;
    calls.helperWindow = [this] { return getHelperHwnd(); };
    calls.setKeepRunning = [this](bool keep) { setKeepRunning(keep); };
    calls.isScreenshotPending = [this] { return isScreenshotPending(); };
    calls.showSystemCursor = [this](bool show) { showCursor(show); };
    calls.pointer = [this] { return getNormalizedPosition(); };
    calls.pointerPixel = [this] { return getRendererPosition(); };
    calls.recordCameraPath = [this] { m_Camera.recordCameraPath(); };
    calls.millisecondsToCameraPathDeadline = [this] { return m_Camera.millisecondsToCameraPathDeadline(); };
    calls.animateCameraMove = [this] { m_Camera.animateCameraMove(); };
    calls.computeSceneBounds = [this] { m_Camera.computeSceneBounds(); };
    calls.depthRangeFactor = [this] { return m_Camera.depthRangeFactor(); };
    calls.updateScreenEdges = [this] { m_Camera.updateScreenEdges(); };
    calls.updateBackSpaceEdge = [this] { m_Camera.updateBackSpaceEdge(); };
    calls.updateSelectionRects = [this] { m_Selection.updateSelectionRects(); };
    calls.dragMarkedOut = [this] { m_Files.dragMarkedOut(); };
    calls.syncDesktopFolder = [this] { m_Icons.syncDesktopFolder(); };
    calls.saveLayoutWhenDue = [this] { m_Layout.saveLayoutWhenDue(); };
    calls.saveConfigWhenDue = [this] { m_Shell.saveConfigWhenDue(); };
    return calls;
}
