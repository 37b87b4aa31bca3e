// The marking of the icons: the marked list with its queries, the select-all
// family and the search, the rectangle selection, the group markers that
// follow their members, the pick at a point, the plates behind the marked
// icons, the hotkey groups (keys bound to icons, flown to and marked) and
// the arrangements of the marked icons (on a line, along a stroke, in a
// grid, sorted, resized like another icon; a group sorted again).
//
// The part owns the marked list's keeper (items/Selection.h) and the plates
// (interaction/SelectionPlates.h) with their operations. It borrows at
// construction the icons, the camera (the active space, its view and depth
// range), what the plates hang in and the sort keys (`SelectionParts`);
// what it asks of the rest of the desktop goes through the slots of
// `SelectionCalls`. Files: Marking.cpp (the list, the
// select-all family, the rectangle, the pick), MarkedPlates.cpp (the
// plates), KeyShortcuts.cpp (the hotkey groups), Arranging.cpp (line,
// stroke, grid, sorting), ResizingLike.cpp (resizing like another icon).
// An arrangement's gesture keeps its own state and hands each step in
// (interaction/ArrangementSteps.h). Main thread only.
#pragma once

#include "desktop/interaction/ArrangementSteps.h"
#include "desktop/interaction/SelectionPlates.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/items/Selection.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

#include <functional>
#include <string>
#include <vector>

class DesktopCamera;
class Icon;
struct DesktopSettings;
struct IconLists;
struct SceneElements;
struct SortOptions;

namespace tz2 {
class Lang;
class SceneHost;
} // namespace tz2

// What the marking works on, borrowed for its life. The camera may be
// made after the part: it reads it only in its operations.
struct SelectionParts {
    IconLists& items;
    // The space modes ("the active space"), the views, the depth range the
    // plates gather by.
    DesktopCamera& camera;
    // Whether the plates show, and where they fade out.
    const DesktopSettings& settings;
    // The found count's text.
    tz2::Lang& lang;
    // The plates hang under the scene's "lines"; their picture and the
    // render lists are the scene host's.
    SceneElements& scene;
    tz2::SceneHost& sceneHost;
    // The current sort keys and direction the arrangements go by.
    const SortOptions& sortOptions;
};

// What the marking asks of the rest of the desktop, one slot each; each
// starts as doing nothing (a question answers no, an icon null) until the
// application binds its forward or a test its recording.
struct SelectionCalls {
    // The icon whose context menu is open: the same-size select goes by
    // its size.
    std::function<Icon*()> menuIcon = [] { return static_cast<Icon*>(nullptr); };
    // The centred message over the scene, for that long.
    std::function<void(const std::wstring& text, float milliseconds)> showCentredMessage = [](const std::wstring&,
                                                                                              float) {};
    // The input: a line, grid or stroke arrangement is armed or runs; the
    // left button is held or has dragged (the plates wait meanwhile).
    std::function<bool()> isArranging = [] { return false; };
    std::function<bool()> isLeftHeldOrDragged = [] { return false; };
    // The camera flies to its zoom targets (a key's icons).
    std::function<void()> zoomToTargetIcons = [] {};
    // What the pick found goes to the input's hover state: the icon under
    // the point or else the nearest allowed one, and that nearest one (null
    // when an icon lies under the point).
    std::function<void(Icon* picked, Icon* nearest)> notePick = [](Icon*, Icon*) {};
    // The renderer's back buffer in pixels; false without one.
    std::function<bool(int& width, int& height)> rendererSize = [](int&, int&) { return false; };
    // The arrangements: the input ends the running line, grid or stroke
    // arrangement as it stands (false when none ran); the buttons' facts
    // (the pointer held in place and its pixel, the held anchor icon); the
    // pointer, normalized; a change of the layout; the icon under the
    // pointer a resize took as its model goes to the hover state as the
    // picked icon.
    std::function<bool()> endGroupDrawing = [] { return false; };
    std::function<InputView()> input = [] { return InputView{}; };
    std::function<tz2::Vector2Float()> pointer = [] { return tz2::Vector2Float(0.0f, 0.0f); };
    std::function<void()> markLayoutChanged = [] {};
    std::function<void(Icon* model)> noteResizeModel = [](Icon*) {};
};

class DesktopSelection {
public:
    DesktopSelection(const SelectionParts& parts, SelectionCalls calls);
    DesktopSelection(const DesktopSelection&) = delete;
    DesktopSelection& operator=(const DesktopSelection&) = delete;

    // The marked list's keeper and the plates, lent to the parts that read
    // them.
    Selection& marked() { return m_Marked; }
    const Selection& marked() const { return m_Marked; }
    SelectionPlates& plates() { return m_Plates; }

    // ---- The list (Marking.cpp) -------------------------------------------
    // `IconLists::m_MarkedIcons` and the icons' marked flags stay in step
    // through these; "the active space" is the screen space in screen-space
    // mode, else the desktop and back space.
    void unmarkAll();
    void collectMarkedIcons();
    void restoreMarkFlags();
    void removeFromMarked(Icon* icon);
    void selectAll();
    void selectAllInView();
    void selectAllSameSize();
    void selectAllSameSizeInView();
    void selectByName(const std::wstring& text);
    void showFoundCount();
    void applySelectionRectangle(const tz2::RectFloat& rect, bool ctrl, bool shift);
    void refreshGroupMarks();
    Icon* pickIcon(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText);

    // The queries on the marked icons, by the desktop's names (items/Selection.h).
#define DESKTOP_SELECTION_QUERY(result, name, query) \
    result name() const { return m_Marked.query(); }
    SELECTION_QUERIES(DESKTOP_SELECTION_QUERY)
#undef DESKTOP_SELECTION_QUERY

    // ---- The plates (MarkedPlates.cpp) ------------------------------------
    void buildSelectionRects();
    void updateSelectionRects();

    // ---- Hotkey groups (KeyShortcuts.cpp) ---------------------------------
    bool assignKeyShortcut(int key, const std::vector<Icon*>& marked);
    bool zoomToKeyShortcutIcons(int key);
    bool selectKeyShortcutIcons(int key);
    void removeFromKeyShortcutGroups(const std::vector<Icon*>& icons);
    bool hasKeyShortcutGroup(int key) const;

    // ---- Arranging the marked icons (Arranging.cpp, ResizingLike.cpp) -----
    bool cancelGroupDrawing(bool unmark);
    void sortMarkedIcons();
    void storeMarkedSizes();
    int arrangeMarkedOnLine(const LineArrangeStep& line);
    void arrangeAlongStroke(const StrokeArrangeStep& stroke);
    int averageMarkedSize(float& cellSize) const;
    GridArranged arrangeMarkedInRect(const GridArrangeStep& grid);
    bool sortMarkedGroup();
    void resizeMarkedLike(Icon* icon);
    void resizeMarkedLikeNearest();

private:
    // The pointer, normalized, that an arrangement goes to; while the
    // pointer is held in place the held pixel position stands for it.
    tz2::Vector2Float arrangementPointer() const;
    // The select-all family's step: the chosen icons become the marked
    // ones, the plates built again.
    void selectOnly(const std::function<bool(const Icon&)>& chosen);

    SelectionParts m_Parts;
    SelectionCalls m_Calls;
    Selection m_Marked;
    SelectionPlates m_Plates;
};
