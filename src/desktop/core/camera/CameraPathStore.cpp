// The camera path: the views the user rests on recorded, stepped through, and kept whole in cam.orv.
#include "desktop/core/camera/DesktopCamera.h"

#include "desktop/core/shell/UserFiles.h"
#include "desktop/interaction/CameraMoves.h"
#include "fund/io/file/File.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/scalartypes/string/StringConversion.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

void flyToPathEntry(ViewState& views, const CameraPathEntry& entry)
{
    aimCameraMove(views.m_CameraMove, tz2::Vector2Float(entry.offsetX, entry.offsetY), entry.zoomX, entry.zoomY);
    startCameraMoveOfSpace(views, entry.screenSpace);
}

} // namespace

bool DesktopCamera::isCameraPathBlocked() const
{
    if (m_Views.m_CameraMove.moving) return true;
    const CameraInput input = m_Calls.input();
    return input.middleDown || input.rightDown;
}

void DesktopCamera::recordCameraPath()
{
    const bool blocked = isCameraPathBlocked();
    // A write that failed is tried again once its pause is over, as the
    // record would write it: not while a flight runs or a button holds.
    if (m_Views.m_CameraPath.record(m_Views.m_DesktopView, m_Views.m_ScreenSpaceView, blocked) ||
        (!blocked && m_Views.m_CameraPathSave.isDue()))
        saveCameraPath();
}

void DesktopCamera::recordCameraPathAtQuit()
{
    // A step through the path moves the index, and its flight lands on a
    // view that counts as recorded: neither writes the file. So quit writes
    // whatever differs from it, and the next start stands where this one
    // was left.
    m_Views.m_CameraPath.record(m_Views.m_DesktopView, m_Views.m_ScreenSpaceView, false, false);
    saveCameraPath(true);
}

void DesktopCamera::restartCameraPathStillTimer() { m_Views.m_CameraPath.restartStillTimer(); }

std::optional<double> DesktopCamera::millisecondsToCameraPathDeadline() const
{
    const bool blocked = isCameraPathBlocked();
    const std::optional<double> still =
        m_Views.m_CameraPath.millisecondsToDeadline(m_Views.m_DesktopView, m_Views.m_ScreenSpaceView, blocked);
    // While blocked, the flight's end or the button's release wakes the loop.
    const std::optional<double> retry = blocked ? std::nullopt : m_Views.m_CameraPathSave.millisecondsToDue();
    if (still && retry) return std::min(*still, *retry);
    return still ? still : retry;
}

void DesktopCamera::saveCameraPath(bool onlyWhenChanged)
{
    const std::string text =
        formatCameraPathFile(m_Views.m_CameraPath.toFile(m_Views.m_DesktopView, m_Views.m_ScreenSpaceView));
    // A path in its first start's state (no file stands for it) has nothing
    // to keep.
    const std::string fresh = formatCameraPathFile(CameraPathFile{});
    if (onlyWhenChanged && text == fresh) return;
    std::wstring path;
    if (!userFile("configappdata", L"cam.orv", true, path)) {
        tz2::getLogger().writeLine("Could not write the camera path: no folder \"configappdata\".");
        return;
    }
    if (onlyWhenChanged && tz2::fileExists(path)) {
        std::vector<char> bytes;
        size_t size = 0;
        if (tz2::readWholeFile(path, bytes, size) && std::string(bytes.data(), size) == text) return;
    }
    SaveRetry& retry = m_Views.m_CameraPathSave;
    if (tz2::replaceFile(path, text.data(), text.size())) {
        if (retry.isPending())
            tz2::getLogger().writeLine("The camera path is written after " + std::to_string(retry.failures()) +
                                       " failed tries.");
        retry.succeeded();
        return;
    }
    // Most likely another program reads the file just now: the path waits
    // and is written again.
    if (!retry.isPending())
        tz2::getLogger().writeLine("Could not write the camera path to " + tz2::toNarrow(path) +
                                   "; it is tried again.");
    retry.failed();
}

void DesktopCamera::loadCameraPath()
{
    m_Views.m_CameraPath.clear();
    m_Views.m_DesktopView = CameraView{};
    m_Views.m_ScreenSpaceView = CameraView{};
    std::wstring path;
    std::vector<char> bytes;
    size_t size = 0;
    // No file yet: the first start.
    if (!userFile("configappdata", L"cam.orv", false, path) || !tz2::fileExists(path)) return;
    CameraPathFile file;
    if (!tz2::readWholeFile(path, bytes, size) || !parseCameraPathFile(std::string(bytes.data(), size), file)) {
        tz2::getLogger().writeLine("The camera path in " + tz2::toNarrow(path) +
                                   " is damaged or unreadable; the views start afresh.");
        return;
    }
    m_Views.m_CameraPath.restore(file);
    m_Views.m_DesktopView = file.desktopView;
    m_Views.m_ScreenSpaceView = file.screenView;
}

void DesktopCamera::stepCameraPath(bool back)
{
    if (isCameraPathBlocked()) return;
    const CameraPath::Step step = back ? m_Views.m_CameraPath.stepBack() : m_Views.m_CameraPath.stepForward();
    if (step.target) flyToPathEntry(m_Views, *step.target);
    if (step.message) m_Calls.showCentredMessage(L"textcenter", step.message, 1500.0f);
    m_Calls.setKeepRunning(true);
}

void DesktopCamera::stepCameraPathBack() { stepCameraPath(true); }

void DesktopCamera::stepCameraPathForward() { stepCameraPath(false); }
