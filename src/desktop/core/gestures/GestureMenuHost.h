// What the radial gesture menus and the yes/no question read of the desktop
// and fire in it (interaction/GestureHost.h), over the parts they read: the
// radii of the settings, the colours, the mouse router (its left
// button, press pixel and selection tools), the marked icons and the sort direction; the
// pointer, the loop flags and the navigation menu's camera moves come
// through `GestureMenuCalls`. Main thread only.
#pragma once

#include "desktop/interaction/GestureHost.h"

#include <functional>
#include <string>

struct ColorScheme;
struct DesktopSettings;
struct IconLists;
class MouseRouter;
struct SortOptions;

// What the gesture menus read, borrowed from the desktop; the router may be
// made after the host (nothing is asked of it before the first gesture).
struct GestureMenuParts {
    const DesktopSettings& settings;
    const ColorScheme& colors;
    MouseRouter& mouse;
    const IconLists& items;
    const SortOptions& sortOptions;
};

// What the gesture menus ask of the rest of the desktop, one slot each,
// filled by the application's constructor; an empty slot does nothing (the
// pointer answers the origin, the size 0 x 0). A test puts recording ones in.
struct GestureMenuCalls {
    std::function<tz2::Vector2Float()> pointer;    // relative to the renderer
    std::function<tz2::Vector2Int()> pointerPixel; // renderer pixels
    std::function<tz2::Vector2Int()> rendererSize; // pixels; 0 x 0 without one
    std::function<void()> markAnimating;
    std::function<void()> keepRunning;
    // The navigation menu's moves.
    std::function<void(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText)>
        zoomToIconAt;
    std::function<void()> stepCameraPathBack;
    std::function<void()> stepCameraPathForward;
    std::function<void()> zoomOutToTop;
};

class GestureMenuHost final : public GestureHost {
public:
    GestureMenuHost(const GestureMenuParts& parts, GestureMenuCalls calls);

    tz2::Vector2Float getPointer() const override;
    tz2::Vector2Int getPointerPixel() const override;
    tz2::Vector2Int getRendererSize() const override;
    float getMinRadius() const override;
    float getMaxRadius() const override;
    const ColorScheme& getColors() const override { return m_Parts.colors; }
    bool isLeftDown() const override;
    tz2::Vector2Int getPressPixel() const override;
    SelectionTools& getSelectionTools() override;
    bool hasMarkedIcons() const override;
    bool isSortAscending() const override;

    void markAnimating() override;
    void keepRunning() override;
    void log(const std::string& line) override;
    void dropPendingSelection() override;
    void measureStrokesFrom(const tz2::Vector2Int& pixel) override;
    void notePressClosedGesture() override;
    void letGoOfLeftButton() override;

    void zoomToIconAt(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly,
                      bool includeText) override;
    void stepCameraPathBack() override;
    void stepCameraPathForward() override;
    void zoomOutToTop() override;
    void armGroupDrawing(GroupShape shape, bool reverse) override;

private:
    GestureMenuParts m_Parts;
    GestureMenuCalls m_Calls;
};
