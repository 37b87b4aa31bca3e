/*
 * Each reported position is clamped to the client area, turned into a fraction of it and scaled to
 * the renderer, and events then carry the renderer position. Button handlers take no position and
 * rely on the last stored one, so the caller has to report the position before a press. A press
 * inside the area takes the capture, and the release of any button gives it back after its event
 * has fired. Moving the cursor runs the same conversion backwards, from renderer or normalized
 * values to screen pixels.
 */
#include "app/input/Mouse.h"

#include "app/events/EventId.h"
#include "app/events/InputEvents.h"
#include "app/events/Manager.h"
#include "app/input/MouseSystem.h"
#include "fund/debug/Assert.h"

#include <algorithm>

namespace tz2 {
namespace input {
namespace {

// Standard system cursors by cursor id.
constexpr int kSystemCursors[Mouse::CursorCount] = {
    32512, 32512, 32512, // IDC_ARROW
    32515,               // IDC_CROSS
    32649,               // IDC_HAND
    32651,               // IDC_HELP
    32648,               // IDC_NO
    32640,               // IDC_SIZE (four-headed arrow)
    32514,               // IDC_WAIT
};

// Positions reported beyond this are negative values of a captured drag,
// delivered as unsigned 16-bit words.
constexpr int kLargestClientPosition = 65000;

// Adding a half and truncating rounds to the nearest pixel only for values of 0 or more, which is
// what the callers pass.
int roundToPixel(float value) { return static_cast<int>(value + 0.5f); }

// Clamps a client coordinate into 0..extent; answers whether it was inside.
bool clampToArea(int& value, int extent)
{
    bool inside = true;
    // This test has to come before the one against `extent`: a drag to -5 arrives as 65531 and
    // must end at 0, not at the right or bottom edge.
    if (value < 0 || value > kLargestClientPosition) {
        value = 0;
        inside = false;
    }
    if (value > extent) {
        // `extent` is the last valid pixel, so in a width of 800 (extent 799) 799 is inside and
        // 800 becomes 799. A width of 0 gives extent -1, where `max` keeps the result at 0 and no
        // position counts as inside.
        value = std::max(extent, 0);
        inside = false;
    }
    return inside;
}

// value / extent, or 0 for an extent of no pixels (a size of 1 or less).
float fraction(int value, int extent)
{
    return extent > 0 ? static_cast<float>(value) / static_cast<float>(extent) : 0.0f;
}

} // namespace

Mouse::Mouse() : Mouse(standardMouseSystem()) {}

Mouse::Mouse(MouseSystem& system) : m_System(system) {}

// Calls only the mouse system, none of the pure virtual geometry queries, which could not be
// answered during destruction. The system must therefore outlive the mouse.
Mouse::~Mouse() { releaseCaptureIfHeld(); }

void Mouse::bindWindow(events::Manager* window)
{
    m_pWindow = window;
    m_pEvent = std::make_unique<MouseEvent>(window, this);
}

void Mouse::fire(int id, int extra)
{
    if (!m_pEvent || !m_pWindow) return;
    m_pEvent->setHandled(false);
    // `extra` is the wheel step or the X button number, and 0 for the other events.
    m_pEvent->set(m_iRendererX, m_iRendererY, extra);
    m_pWindow->fire(id, *m_pEvent);
}

void Mouse::onMouseLeave() { fire(EventId::MouseLeave); }

void Mouse::onMouseHover() {}

bool Mouse::updatePositions()
{
    const int extentX = getClientWidth() - 1;
    const int extentY = getClientHeight() - 1;
    // Both axes are clamped before the results are combined; calling inside the `&&` would skip Y
    // whenever X is outside.
    const bool insideX = clampToArea(m_iClientX, extentX);
    const bool insideY = clampToArea(m_iClientY, extentY);
    m_fNormalizedX = fraction(m_iClientX, extentX);
    m_fNormalizedY = fraction(m_iClientY, extentY);

    int width = 0;
    int height = 0;
    // Both scales use size - 1, so the last client pixel meets the last renderer pixel: client x
    // 400 of width 801 gives 0.5, and in a renderer width of 1921 that is 960. Without a renderer
    // the current and previous renderer positions keep their old values.
    if (getRendererSize(width, height)) {
        m_iPreviousRendererX = m_iRendererX;
        m_iPreviousRendererY = m_iRendererY;
        m_iRendererX = roundToPixel(static_cast<float>(std::max(width - 1, 0)) * m_fNormalizedX);
        m_iRendererY = roundToPixel(static_cast<float>(std::max(height - 1, 0)) * m_fNormalizedY);
    }
    return insideX && insideY;
}

void Mouse::setPosition(int x, int y)
{
    m_iClientX = x;
    m_iClientY = y;
    m_bInArea = updatePositions();
}

void Mouse::onMove(int x, int y)
{
    setPosition(x, y);
    fire(EventId::MouseMove);
}

void Mouse::captureOnPress()
{
    // `m_bInArea` is the answer of the last `setPosition`, not a fresh query.
    if (!m_bInArea || !m_bCaptureOnPress) return;
    m_System.setCapture(getCaptureWindow());
    m_bCaptured = true;
}

void Mouse::releaseCaptureIfHeld()
{
    if (!m_bCaptured) return;
    // Windows sends WM_CAPTURECHANGED from within ReleaseCapture, so the flag must be up around
    // the call for a handler to recognize it. `m_bCaptured` is still true at that moment.
    m_bReleasingCapture = true;
    m_System.releaseCapture();
    m_bReleasingCapture = false;
    m_bCaptured = false;
}

void Mouse::onLeftDown()
{
    m_bLeftDown = true;
    captureOnPress();
    fire(EventId::MouseLeftDown);
}

void Mouse::onMiddleDown()
{
    m_bMiddleDown = true;
    captureOnPress();
    fire(EventId::MouseMiddleDown);
}

void Mouse::onRightDown()
{
    m_bRightDown = true;
    captureOnPress();
    fire(EventId::MouseRightDown);
}

void Mouse::onLeftUp()
{
    m_bLeftDown = false;
    // The event fires before the release, so a listener still sees `isCaptured` as it was during
    // the drag.
    fire(EventId::MouseLeftUp);
    releaseCaptureIfHeld();
}

void Mouse::onMiddleUp()
{
    m_bMiddleDown = false;
    fire(EventId::MouseMiddleUp);
    releaseCaptureIfHeld();
}

void Mouse::onRightUp()
{
    m_bRightDown = false;
    fire(EventId::MouseRightUp);
    releaseCaptureIfHeld();
}

void Mouse::onLeftDoubleClick(int x, int y)
{
    m_iClientX = x;
    m_iClientY = y;
    // Only the positions are refreshed; `m_bInArea` keeps the answer of the last `setPosition`.
    updatePositions();
    fire(EventId::MouseLeftDoubleClick);
}

void Mouse::onMiddleDoubleClick(int x, int y)
{
    setPosition(x, y);
    fire(EventId::MouseMiddleDoubleClick);
}

void Mouse::onRightDoubleClick(int x, int y)
{
    m_iClientX = x;
    m_iClientY = y;
    updatePositions();
    fire(EventId::MouseRightDoubleClick);
}

void Mouse::onWheel(int step) { fire(EventId::MouseWheel, step); }

void Mouse::onXDown(int button)
{
    captureOnPress();
    fire(EventId::MouseXDown, button);
}

void Mouse::onXUp(int button)
{
    fire(EventId::MouseXUp, button);
    releaseCaptureIfHeld();
}

void Mouse::onXDoubleClick(int button, int x, int y)
{
    m_iClientX = x;
    m_iClientY = y;
    updatePositions();
    fire(EventId::MouseXDoubleClick, button);
}

void Mouse::setNormalizedPosition(float x, float y)
{
    x = std::clamp(x, 0.0f, 1.0f);
    y = std::clamp(y, 0.0f, 1.0f);
    const int extentX = std::max(getClientWidth() - 1, 0);
    const int extentY = std::max(getClientHeight() - 1, 0);
    // With the client origin at 100, a width of 801 and x = 0.5 this gives 100 + 400 = 500. Only
    // the system cursor moves; the stored positions are not touched here.
    m_System.setCursorPosition(getClientX() + roundToPixel(static_cast<float>(extentX) * x),
                               getClientY() + roundToPixel(static_cast<float>(extentY) * y));
}

void Mouse::setRendererPosition(int x, int y)
{
    int width = 0;
    int height = 0;
    if (!getRendererSize(width, height)) return;
    const int extentX = std::max(width - 1, 0);
    const int extentY = std::max(height - 1, 0);
    x = std::clamp(x, 0, extentX);
    y = std::clamp(y, 0, extentY);
    setNormalizedPosition(fraction(x, extentX), fraction(y, extentY));
    // Stored directly because the trip through client pixels can lose precision: x = 961 of width
    // 1921 lands on client pixel 400 of width 801, which maps back to 960.
    m_iRendererX = x;
    m_iRendererY = y;
}

void Mouse::showCursor(bool show)
{
    if (show)
        showSystemCursor();
    else
        hideSystemCursor();
}

void Mouse::showSystemCursor()
{
    // Each call changes the display count by one and at least one call is made: from -2 it takes
    // two calls to reach 0, while a count already at 0 rises to 1. The loop ends only if the
    // system's answer follows the count.
    while (m_System.showCursor(true) < 0) {}
}

void Mouse::hideSystemCursor()
{
    while (m_System.showCursor(false) >= 0) {}
}

void Mouse::setCursor(int id)
{
    // This check also guards the index into `kSystemCursors` below.
    if (id < 0 || id >= CursorCount) {
        TZ2_FAIL("Error in Mouse::setCursor. Cursor is not defined.");
        return;
    }
    auto found = m_Cursors.find(id);
    if (found == m_Cursors.end()) {
        void* cursor = m_System.loadSystemCursor(kSystemCursors[id]);
        // A failed load is not stored, so the next call with this id tries again and the current
        // shape stays.
        if (!cursor) return;
        found = m_Cursors.emplace(id, cursor).first;
    }
    m_System.setCursor(found->second);
}

} // namespace input
} // namespace tz2
