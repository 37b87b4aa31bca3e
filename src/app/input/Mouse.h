// Mouse input of the window part.
//
// Keeps the pointer in three coordinate systems and turns the window
// procedure's button, move and wheel calls into mouse events fired through the
// bound window's event manager:
// - client pixels: the position as the window procedure reports it, clamped
//   into the client area (a captured drag outside the window reports values
//   below 0, which arrive as large unsigned words);
// - normalized: 0..1 across the client area;
// - renderer pixels: the normalized position scaled to the renderer's back
//   buffer, rounded to the nearest pixel.
// A client or renderer extent of one pixel (or none) maps everything to 0.
//
// The window answers the geometry queries below. A press inside the client
// area captures the mouse on the window's input window (so a drag keeps
// reporting outside it); a release lets it go. Cursor shapes are the standard
// system cursors, loaded once per id and shared with the system, so they are
// never destroyed. System calls go through a `MouseSystem` (Windows by
// default) so that tests can observe them.
//
// Every firing clears the event's handled flag first and does nothing until a
// window is bound. Main thread only.
#pragma once

#include "fund/math/Vector2.h"

#include <map>
#include <memory>

namespace tz2 {
namespace events {
class Manager;
}
namespace input {

class MouseEvent;
class MouseSystem;

class Mouse {
public:
    // Cursor ids of `setCursor`: 0 to 2 arrow, 3 cross, 4 hand, 5 help, 6 no,
    // 7 four-headed arrow, 8 wait.
    static constexpr int CursorCount = 9;

    Mouse();
    explicit Mouse(MouseSystem& system);
    // Releases a held capture.
    virtual ~Mouse();
    Mouse(const Mouse&) = delete;
    Mouse& operator=(const Mouse&) = delete;

    // Sets the window whose event manager fires the events and creates the
    // reusable event object (replacing a previous one).
    void bindWindow(events::Manager* window);

    // WM_MOUSELEAVE: fires EventId::MouseLeave.
    virtual void onMouseLeave();
    // WM_MOUSEHOVER: nothing here.
    virtual void onMouseHover();

    // Geometry the window answers. Client rectangle in screen pixels (the
    // origin is where `setNormalizedPosition` puts the cursor for 0, 0).
    virtual int getClientX() const = 0;
    virtual int getClientY() const = 0;
    virtual int getClientWidth() const = 0;
    virtual int getClientHeight() const = 0;
    // The renderer's back-buffer size; false while no renderer exists.
    virtual bool getRendererSize(int& width, int& height) const = 0;
    // The window handle that takes the capture (the helper window).
    virtual void* getCaptureWindow() const = 0;

    // Stores a client position, updates the derived positions and stores
    // whether the position lay inside the client area.
    void setPosition(int x, int y);
    // setPosition, then EventId::MouseMove.
    void onMove(int x, int y);
    void onLeftDown();
    void onMiddleDown();
    void onRightDown();
    void onLeftUp();
    void onMiddleUp();
    void onRightUp();
    void onLeftDoubleClick(int x, int y);
    void onMiddleDoubleClick(int x, int y);
    void onRightDoubleClick(int x, int y);
    // +1 forward, -1 backward.
    void onWheel(int step);
    void onXDown(int button);
    void onXUp(int button);
    void onXDoubleClick(int button, int x, int y);

    int getClientPositionX() const { return m_iClientX; }
    int getClientPositionY() const { return m_iClientY; }
    float getNormalizedX() const { return m_fNormalizedX; }
    float getNormalizedY() const { return m_fNormalizedY; }
    int getRendererX() const { return m_iRendererX; }
    int getRendererY() const { return m_iRendererY; }
    // The same positions as one value each.
    Vector2Float getNormalizedPosition() const { return Vector2Float(m_fNormalizedX, m_fNormalizedY); }
    Vector2Int getRendererPosition() const { return Vector2Int(m_iRendererX, m_iRendererY); }
    int getPreviousRendererX() const { return m_iPreviousRendererX; }
    int getPreviousRendererY() const { return m_iPreviousRendererY; }
    bool isInArea() const { return m_bInArea; }
    bool isLeftDown() const { return m_bLeftDown; }
    bool isMiddleDown() const { return m_bMiddleDown; }
    bool isRightDown() const { return m_bRightDown; }
    bool isCaptured() const { return m_bCaptured; }
    // True while the mouse gives back its own capture (a button's release):
    // the capture change that this sends is no loss of the capture.
    bool isReleasingCapture() const { return m_bReleasingCapture; }
    bool isCaptureOnPress() const { return m_bCaptureOnPress; }
    void setCaptureOnPress(bool capture) { m_bCaptureOnPress = capture; }

    // Moves the system cursor to a normalized position (each clamped to 0..1).
    void setNormalizedPosition(float x, float y);
    // Moves the system cursor to a renderer position (clamped to the back
    // buffer) and stores it as the renderer position; nothing without a
    // renderer.
    void setRendererPosition(int x, int y);
    void showCursor(bool show);
    // ShowCursor(TRUE) until the display count is 0 or more.
    void showSystemCursor();
    // ShowCursor(FALSE) until the display count is below 0.
    void hideSystemCursor();
    // Sets the cursor shape; an id outside 0 to 8 is reported and ignored.
    void setCursor(int id);

private:
    // Clamps the stored client position and derives the other two systems;
    // answers whether no clamping was needed.
    bool updatePositions();
    void captureOnPress();
    void releaseCaptureIfHeld();
    void fire(int id, int extra = 0);

    MouseSystem& m_System;
    events::Manager* m_pWindow = nullptr;
    std::unique_ptr<MouseEvent> m_pEvent;
    int m_iClientX = 0;
    int m_iClientY = 0;
    float m_fNormalizedX = 0.0f;
    float m_fNormalizedY = 0.0f;
    int m_iRendererX = 0;
    int m_iRendererY = 0;
    int m_iPreviousRendererX = 0;
    int m_iPreviousRendererY = 0;
    bool m_bInArea = false;
    bool m_bLeftDown = false;
    bool m_bMiddleDown = false;
    bool m_bRightDown = false;
    bool m_bCaptureOnPress = true;
    bool m_bCaptured = false;
    bool m_bReleasingCapture = false;
    std::map<int, void*> m_Cursors; // cursor id -> shared system cursor
};

} // namespace input
} // namespace tz2
