// The camera path: the views the user rested on, in both spaces, so that the
// user can step back and forward through them.
//
// A view is recorded when it changed noticeably (a relative 10 % on any of
// its four values) while no middle or right button is held, no camera move
// runs and no wheel step came in the last 500 ms. The entries run oldest
// first; after every recording at most 25 remain. The index counts the steps
// back from the newest entry to the one the camera was last sent to, -1 at
// the live view; the newest entry normally equals the live view, so the first
// step back goes to the second newest.
//
// The 500 ms of stillness are a deadline, not a poll: the run loop's deadline
// timer asks `millisecondsToDeadline`, so a wheel zoom is recorded without
// further input.
//
// cam.orv (in "configappdata"): one line of 8-bit text, every value followed
// by one blank, no line end: the index; the live desktop view and the live
// screen-space view (offsetX, offsetY, zoomX, zoomY each); the number of
// entries n; the n entries oldest first (screenSpace as 0 or 1, offsetX,
// offsetY, zoomX, zoomY). Floats are written with nine significant digits, so
// that they read back exactly; reading takes any decimal or exponent form.
// A file is read all or nothing (`parseCameraPathFile`). Main thread only.
#pragma once

#include "desktop/base/CameraView.h"
#include "fund/time/Timer.h"

#include <cstddef>
#include <list>
#include <optional>
#include <string>

struct CameraPathEntry {
    bool screenSpace = false; // the view of the screen space, else of the desktop space
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float zoomX = 1.0f;
    float zoomY = 1.0f;
};

// For b != 0: |1 - a / b| <= tolerance; for b == 0: a == 0 exactly.
bool nearlyEqual(float a, float b, float tolerance);

// What cam.orv holds.
struct CameraPathFile {
    int index = -1;
    CameraView desktopView;
    CameraView screenView;
    std::list<CameraPathEntry> entries; // oldest first
};

std::string formatCameraPathFile(const CameraPathFile& file);
// True when every token parses (integers for the index, n and the space
// flag, which is 0 or 1; finite floats), every zoom is above 0, exactly n
// entries follow and nothing after them; tokens are separated by blanks,
// tabs or line ends. Of more than 25 entries the newest 25 are kept, and the
// index is clamped into -1 .. n - 1 of what is kept. False leaves `out` as
// it was.
bool parseCameraPathFile(const std::string& text, CameraPathFile& out);

class CameraPath {
public:
    static constexpr std::size_t MaxEntries = 25;
    static constexpr double StillMilliseconds = 500.0;
    static constexpr float Tolerance = 0.1f;

    // Where a step sends the camera: the entry to fly to (none: the camera
    // stays) and the message key of group "textcenter" (null: none).
    struct Step {
        std::optional<CameraPathEntry> target;
        const wchar_t* message = nullptr;
    };

    // The stillness timer starts now.
    explicit CameraPath(tz2::TickSource ticks = &tz2::getPerformanceCounter,
                        double frequency = double(tz2::getPerformanceFrequency()));
    // The stillness is timed by these ticks from now on, starting now.
    void setTickSource(tz2::TickSource ticks, double frequency);

    // A wheel step: the view is not still for the next 500 ms.
    void restartStillTimer() { m_StillTimer.start(); }

    // The per-frame recording. Nothing while `blocked` (a middle or right
    // button held, a camera move running) or, with `waitForStillness`, within
    // 500 ms of the last wheel step. Each view that changed appends its entry
    // (the desktop view's first), after the forward history beyond the entry
    // last shown went. Answers whether an entry was appended: the file is to
    // be written, once, after this call.
    bool record(const CameraView& desktopView, const CameraView& screenView, bool blocked,
                bool waitForStillness = true);
    // The milliseconds until a change waiting for stillness is due (0 when it
    // is); none when nothing waits or `blocked` (the release of a button or
    // the end of the move comes with frames of its own).
    std::optional<double> millisecondsToDeadline(const CameraView& desktopView, const CameraView& screenView,
                                                 bool blocked) const;

    // One entry older, or newer. A step that flies makes the entry its
    // space's last recorded view, so that arriving there records nothing.
    Step stepBack();
    Step stepForward();

    // The file's content with the two live views.
    CameraPathFile toFile(const CameraView& desktopView, const CameraView& screenView) const;
    // The history of a file read at start-up: its index and entries, its live
    // views as the last recorded ones.
    void restore(const CameraPathFile& file);
    // No entries, index -1, both last recorded views at (0, 0) zoom (1, 1).
    void clear();

    const std::list<CameraPathEntry>& getEntries() const { return m_Entries; }
    int getIndex() const { return m_iIndex; }
    const CameraView& getLastRecordedView(bool screenSpace) const
    {
        return screenSpace ? m_LastRecordedScreenView : m_LastRecordedDesktopView;
    }

private:
    // e(i): the entry i steps back from the newest (0 the newest).
    const CameraPathEntry& entryFromNewest(int i) const;
    Step flyTo(int i, const wchar_t* message);

    std::list<CameraPathEntry> m_Entries;
    int m_iIndex = -1;
    CameraView m_LastRecordedDesktopView;
    CameraView m_LastRecordedScreenView;
    tz2::Timer m_StillTimer;
};
