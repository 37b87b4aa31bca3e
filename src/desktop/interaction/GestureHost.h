// The application as the radial gesture menus and the yes/no question see
// it: the pointer, the renderer's size, the radii, the colours, the facts of
// the press they read and tell the input handlers, the loop flags they set,
// and the camera operations the navigation menu fires. The gestures part's
// host implements it (core/gestures/GestureMenuHost.h); a test gives its own
// and records the calls.
#pragma once

#include "fund/math/Vector2.h"

#include <string>

enum class GroupShape : int;
struct ColorScheme;
class SelectionTools;

class GestureHost {
public:
    virtual ~GestureHost() = default;

    // ---- What the gestures read -------------------------------------------
    // The pointer, normalized (0 to 1 across the client area) and in
    // renderer pixels.
    virtual tz2::Vector2Float getPointer() const = 0;
    virtual tz2::Vector2Int getPointerPixel() const = 0;
    // The renderer's back buffer, pixels.
    virtual tz2::Vector2Int getRendererSize() const = 0;
    // "minradius" and "maxradius", pixels.
    virtual float getMinRadius() const = 0;
    virtual float getMaxRadius() const = 0;
    virtual const ColorScheme& getColors() const = 0;
    // The left button is held; the renderer pixel the strokes are measured
    // from (the last left press on the scene, or where a gesture opened).
    virtual bool isLeftDown() const = 0;
    virtual tz2::Vector2Int getPressPixel() const = 0;
    // The selection tools' choice, which the selection menu shows and
    // changes.
    virtual SelectionTools& getSelectionTools() = 0;
    // At least one icon is marked.
    virtual bool hasMarkedIcons() const = 0;
    // The current sort options say ascending.
    virtual bool isSortAscending() const = 0;

    // ---- What they tell ---------------------------------------------------
    // Something moves this frame (the per-frame update turns it into
    // keep-running).
    virtual void markAnimating() = 0;
    // The run loop renders continuously from now on.
    virtual void keepRunning() = 0;
    // One line into the program's log.
    virtual void log(const std::string& line) = 0;
    // The left press that closed the gesture starts no selection with its
    // first move.
    virtual void dropPendingSelection() = 0;
    // To the input handlers: the strokes are measured from `pixel` from now
    // on (a gesture opened there); the current press closed a gesture (its
    // middle or right release does no click); the gesture's end lets go of
    // the left button, whose press was the gesture's.
    virtual void measureStrokesFrom(const tz2::Vector2Int& pixel) = 0;
    virtual void notePressClosedGesture() = 0;
    virtual void letGoOfLeftButton() = 0;

    // ---- What the navigation menu fires -----------------------------------
    virtual void zoomToIconAt(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly,
                              bool includeText) = 0;
    virtual void stepCameraPathBack() = 0;
    virtual void stepCameraPathForward() = 0;
    virtual void zoomOutToTop() = 0;

    // ---- What the selection menu arms -------------------------------------
    // A new group of `shape` is drawn by the next left drag: the marked
    // icons follow that shape's arrangement, the last marked first with
    // `reverse` (nothing while that shape's arrangement runs).
    virtual void armGroupDrawing(GroupShape shape, bool reverse) = 0;
};
