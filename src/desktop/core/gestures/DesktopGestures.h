// The desktop's gestures drawn at the pointer: the three radial gesture
// menus (navigation, group shape, selection), the yes/no question, the
// sorting circle and the delete gesture.
//
// The part owns what they read and fire through (`GestureMenuHost`, over
// the parts of `GestureParts` and the slots of `GestureCalls::menus`), their
// state (`GestureState`: the menus, the question, the program a drop asks
// about) and their operations: show, close, update and pick of each menu,
// the question's show, answer, close, hide, pick and update, and the
// answers it binds to the question's actions, the sorting circle's show,
// hide, track and pick, the delete gesture's begin, track, finish and
// cancel. The input desk asks it about
// a press's gesture (`isGestureOpen`, `closeGesture`, ...); the frame reads
// and updates the state it lends (`state()`). It never sees the
// application. Files by concern: DesktopGestures.cpp (the menus, the
// question), SortingCircle.cpp, DeleteGesture.cpp. Main thread only.
#pragma once

#include "desktop/core/gestures/GestureMenuHost.h"
#include "desktop/interaction/GestureState.h"

#include <functional>
#include <string>

class Icon;
enum class PressGesture;
struct ColorScheme;
struct DesktopSettings;
struct HoverState;
struct IconLists;
class MouseRouter;
struct SceneElements;
struct SortOptions;

namespace tz2 {
class Lang;
}

// What the gestures work on, borrowed from the desktop; the router may be
// made after the part (nothing is asked of it before the first gesture).
struct GestureParts {
    // The radii ("minradius", "maxradius") and the colours the menus draw in.
    const DesktopSettings& settings;
    const ColorScheme& colors;
    // The left button, the press pixel, the selection tools and the group
    // drawing the menus read and arm.
    MouseRouter& mouse;
    // The marked icons and the groups; the current sort keys (the
    // group-shape menu's direction, what the sorting circle edits).
    IconLists& items;
    SortOptions& sortOptions;
    // The question's texts.
    tz2::Lang& lang;
    // The hovered icon, whose group the sorting circle opens on, and the
    // circle's sprites.
    const HoverState& hover;
    SceneElements& scene;
};

// What the gestures ask of the rest of the desktop, one slot each, filled
// by the application's constructor. A question whose answer slot is empty is
// not asked; any other empty slot does nothing. A test puts recording ones
// in.
struct GestureCalls {
    // The pointer, the renderer's size, the loop flags and the navigation
    // menu's camera moves (what the menus and the question read and fire).
    GestureMenuCalls menus;
    // The question's answers: the marked files opened with their programs;
    // dropped on a shortcut (a drop on it, copies with `copy`) or on a
    // program (opened with it); the drop undone (the current layout again);
    // the built-in colours in use and saved; the marked icons deleted, taken
    // out of their groups, and the recycle bin emptied.
    std::function<void()> openMarkedFiles;
    std::function<void(Icon* target, bool copy)> dropMarkedOnIcon;
    std::function<void(const std::wstring& program)> openMarkedWith;
    std::function<void()> undoDrop;
    std::function<void()> useDefaultColors;
    std::function<void()> deleteMarkedIcons;
    std::function<void(bool wholeGroups)> ungroupMarked;
    std::function<void()> emptyRecycleBin;
    // The sorting circle gave a group new options and arranged it.
    std::function<void()> markLayoutChanged;
    // The help line while the delete gesture runs (its deletion is
    // `deleteMarkedIcons` above).
    std::function<void(const std::wstring& text)> showHelpText;
};

class DesktopGestures {
public:
    // Binds the question's answers to the slots that are set.
    DesktopGestures(const GestureParts& parts, GestureCalls calls);
    DesktopGestures(const DesktopGestures&) = delete;
    DesktopGestures& operator=(const DesktopGestures&) = delete;

    // Gives the menus and the question their sprites once the scene is
    // built (each one missing a sprite logs it and stays closed).
    void attach(const SceneElements& scene);

    // ---- The gesture menus -----------------------------------------------
    // show opens the menu at the pointer; close starts its closing; update
    // is the per-frame step; pick is a left release while it is open.
#define DESKTOP_GESTURE_MENU_OPERATIONS(Name) \
    void show##Name##GestureMenu();           \
    void close##Name##GestureMenu();          \
    void update##Name##GestureMenu();         \
    void pick##Name##GestureMenu();
    ORVIDE_GESTURE_MENUS(DESKTOP_GESTURE_MENU_OPERATIONS)
#undef DESKTOP_GESTURE_MENU_OPERATIONS
    // The navigation menu's close, only while open and not closing (the
    // middle button's double click).
    void closeNavigationGestureMenuIfOpen();
    // A pointer move while the group-shape menu is open: nothing.
    void trackSelectGroupGestureMenu();

    // ---- The yes/no question ---------------------------------------------
    // The question at the pointer; `action` is a `YesNoAction`. Not asked
    // while another question is shown or when its action has no answer.
    void showYesNoQuestion(const std::wstring& text, int action);
    // Files dropped on a program: the question keeps the program and the
    // copy choice for its answer.
    void askOpenMarkedWith(Icon* target, bool copy);
    void answerYesNoQuestion(bool yes);
    void closeYesNoQuestion();
    void hideYesNoQuestion();
    void pickYesNoQuestion();
    void updateYesNoQuestion();
    // A pointer move while the question is shown: nothing.
    void trackYesNoQuestion();

    // ---- The sorting circle (SortingCircle.cpp) ----------------------------
    // A radial chooser of a group's sort options around the pointer: shown
    // only for an icon of a group (whose options become the current ones);
    // a pointer move lights the item under it, a left release toggles it
    // (the group arranged again) or ungroups in the far sector.
    void showSortingCircleMenu();
    void hideSortingCircleMenu();
    void trackSortingCircleMenu();
    void pickSortingCircleMenu();

    // ---- The delete gesture (DeleteGesture.cpp) ----------------------------
    // A stroke from the pointer towards the upper left deletes the marked
    // icons. Begin shows the question square (0.1 of the width, white)
    // around the pointer and measures the stroke from there; nothing while
    // it runs or with nothing marked.
    void beginDeleteGesture();
    // Ends it: the square hidden, nothing deleted.
    void cancelDeleteGesture();
    // A pointer move while it runs: past 15 pixels a stroke towards the
    // upper left (210 to 245 degrees, renderer y down) greys the square
    // deeper the longer it gets and deletes past 155 pixels; any other
    // direction cancels it.
    void trackDeleteGesture();
    // The left release: deletes after a stroke past 15 pixels towards the
    // upper left; ends the gesture in any case.
    void finishDeleteGesture();
    bool isDeleteGestureActive() const { return m_State.m_bDeleteGestureActive; }

    // ---- A press's gesture, as the input handlers ask it -----------------
    bool isGestureOpen(PressGesture gesture) const;
    bool isGestureClosing(PressGesture gesture) const;
    // Starts the closing of that gesture when it is open and not closing
    // already; false (nothing done) otherwise.
    bool closeGesture(PressGesture gesture);
    // A left release on that gesture.
    void pickGesture(PressGesture gesture);
    // The action of the question shown; `YesNoNoAction` for none.
    int questionAction() const { return m_State.m_YesNoQuestion.getAction(); }

    // The icon is going: the question forgets it as the drop's target.
    void forgetIcon(const Icon* icon);

    // What the frame reads and updates, and a test drives.
    GestureState& state() { return m_State; }
    const GestureState& state() const { return m_State; }

private:
    // The yes and no answers of the actions whose slots are set.
    void bindYesNoActions();
    // The drop's question answered yes.
    void openWithTarget();
    // The marked icons out of their groups, whole groups too.
    void ungroupMarked();

    GestureParts m_Parts;
    GestureCalls m_Calls;
    GestureMenuHost m_Host;
    GestureState m_State;
};
