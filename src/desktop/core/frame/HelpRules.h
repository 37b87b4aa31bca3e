// The help the desktop shows in a frame: the hover help next to the pointer
// and the text of the info panel, chosen by rules from the frame's input and
// mode state (`HelpFrame`, filled by the per-frame update).
//
// Three steps of the update run them: `firstHelpTexts` before the hover
// pick (its hovered icons are still the previous frame's),
// `panelHelpTexts` after it, `groupDrawingHelpTexts` after the brush and
// the stroke. A rule that sets the hover help overwrites what an earlier
// one set, so the last wins; an unset result leaves the hover help as the
// frame has it (the update clears it first in every frame). Most rules need
// the "showhelp" option; the file information, the question, the early
// drag hints and the group-drawing hints do not.
//
// Menu row help comes from row tables (menu, row ids, language key), read
// in the menu's own language group. Every text comes from the language
// module. Main thread only (the language module's group selection).
#pragma once

#include "desktop/interaction/GestureState.h"
#include "desktop/interaction/PopupMenuState.h"
#include "fund/time/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Icon;

namespace tz2 {
class Lang;
}

// The folder and program tests of the hovered icon, kept for one icon: for
// a shortcut each test resolves it through the shell (a round trip, and the
// shell may raise its search dialog), so the update asks them once per
// hovered icon, not in every frame of a drag.
class HoveredIconKinds {
public:
    // `ask(isFolder, isProgram)` fills the kinds of `icon`; it is called only
    // when `icon` is another icon than last time (never for null, whose
    // kinds are both false).
    template <class Ask>
    void refresh(const Icon* icon, Ask ask)
    {
        if (icon == m_pIcon) return;
        m_pIcon = icon;
        m_bFolder = false;
        m_bProgram = false;
        if (icon) ask(m_bFolder, m_bProgram);
    }
    // Drops the kinds of an icon that goes away.
    void forget(const Icon* icon)
    {
        if (icon == m_pIcon) refresh(nullptr, [](bool&, bool&) {});
    }
    const Icon* getIcon() const { return m_pIcon; }
    bool isFolder() const { return m_bFolder; }
    bool isProgram() const { return m_bProgram; }

private:
    const Icon* m_pIcon = nullptr;
    bool m_bFolder = false;
    bool m_bProgram = false;
};

// The frame's state the rules read. Icons are borrowed, for identity only.
struct HelpFrame {
    explicit HelpFrame(tz2::Lang& language) : lang(language) {}

    tz2::Lang& lang;
    bool showHelp = false; // the "showhelp" option

    // Buttons, keys and drags.
    bool leftDown = false;    // the left-button flag
    bool dragMoved = false;   // moved since the left press
    bool iconDrag = false;    // the press took hold of icons
    bool pressedIcon = false; // ... and of this icon (there is one)
    bool middleDrag = false;
    bool rightDown = false;
    bool ctrlHeld = false;  // left Ctrl
    bool shiftHeld = false; // left Shift

    // What lies under the pointer; for `firstHelpTexts` still the previous
    // frame's. The kinds come from `HoveredIconKinds` (asked once per icon).
    Icon* hoveredIcon = nullptr;
    Icon* hoveredUnselectableIcon = nullptr;
    bool iconHovered = false; // the icon-hover byte
    bool hoveredMarked = false;
    bool hoveredIsFolder = false;
    bool hoveredIsProgram = false;
    std::wstring hoveredFileName;   // the name of its file, without folder
    std::wstring hoveredHelpText;   // Icon::getHelpText
    std::wstring hoveredCursorText; // Icon::getCursorText
    bool hoveredIsMoveOrZoomButton = false;
    bool hoveredIsGroupMarker = false;
    bool hoveredGroupFullyMarked = false; // the group it marks is fully marked
    bool handleHovered = false;           // a corner handle of a back-space picture
    bool pointerOnCloseButton = false;    // the top bar's close button
    bool groupUnderDrag = false;          // a group lies under the dragged icons

    // Modes and tools.
    bool moveButtonActs = false; // move button on and not hovering the move or zoom button
    bool moveButtonOn = false;
    bool zoomButtonOn = false;
    bool zoomRect = false;
    int zoomDirection = 0; // 0 zoom in, 2 zoom out
    bool screenSpaceMode = false;
    bool backSpaceMode = false;
    float pointerX = 0.5f; // normalized
    float edgeBand = 0.0f; // width of the left and right edge bands, normalized
    bool jumpPlacementPending = false;
    bool shortcutKeyAwaited = false;
    bool unzipPending = false;

    // Group drawing, by shape.
    enum Shape : int { ShapeLine, ShapeRect, ShapeFreeLine, ShapeCount };
    struct GroupDrawing {
        bool armed = false;    // the shape was chosen
        bool dragging = false; // its drawing drag is under way
        bool started = false;  // its first point is set
    };
    GroupDrawing drawing[ShapeCount];

    // Popup menus: opening or open, and the hovered row id.
    bool menuOpen[kPopupMenuCount] = {};
    int menuRow[kPopupMenuCount] = {};
    // Gesture menus: shown and the hovered sector.
    enum Gesture : int { GestureSelectGroup, GestureSelection, GestureNavigation, GestureCount };
    struct GestureMenuShown {
        bool shown = false;
        int sector = -1;
    };
    GestureMenuShown gestures[GestureCount];
    bool sortingLit[GestureState::SortingOptionCount] = {};
    bool yesNoShown = false;
    std::wstring yesNoText;
    bool deleteGesture = false;

    // The marked icons: their count, whether they form one whole group (or,
    // one marked, a group's marker). What the panel tells of them leaves out
    // the groups' markers (their corner and line-end icons, marked with their
    // group): how many the user marked, their files' total size and the date
    // of the first of them, refreshed from its file.
    int markedCount = 0;
    bool markedOneWholeGroup = false;
    bool singleMarkedGroupMarker = false;
    int shownMarkedCount = 0;
    std::uint64_t markedSize = 0;
    tz2::DateTime firstMarkedDate;

    bool isMenuOpen(PopupMenuId menu) const { return menuOpen[static_cast<int>(menu)]; }
    int hoveredRow(PopupMenuId menu) const { return menuRow[static_cast<int>(menu)]; }
};

struct FirstHelp {
    std::optional<std::wstring> hover;
    // The focal-depth hint (cleared, then set when shown) and the icon it was
    // shown for, which the left release takes as its nearest icon.
    bool focalDepthHint = false;
    Icon* focalDepthIcon = nullptr;
    bool zoomCursor = false; // the cursor mode becomes zoom (2)
};

struct PanelHelp {
    std::wstring panelText; // line feeds in place of "<endl>"; see InfoPanel::follow
    std::optional<std::wstring> hover;
    // The open-with menu is opening or open: run its hover and set the
    // menu-hit byte of the input handlers.
    bool hoverOpenWithMenu = false;
};

struct GroupDrawingHelp {
    std::optional<std::wstring> hover;
    bool iconHovered = false; // set the icon-hover byte
};

FirstHelp firstHelpTexts(const HelpFrame& frame);
PanelHelp panelHelpTexts(const HelpFrame& frame);
GroupDrawingHelp groupDrawingHelpTexts(const HelpFrame& frame);

// One row of a menu's help: the hovered row ids first..last give the key.
struct MenuHelpRow {
    MenuHelpRow(PopupMenuId inMenu, int id, const wchar_t* inKey) : MenuHelpRow(inMenu, id, id, inKey) {}
    MenuHelpRow(PopupMenuId inMenu, int inFirst, int inLast, const wchar_t* inKey)
        : menu(inMenu), first(inFirst), last(inLast), key(inKey)
    {}

    PopupMenuId menu;
    int first;
    int last;
    const wchar_t* key;
};
// A menu's language group and what a row missing from its table does to the
// panel text: empty it, or leave it as it is.
struct MenuHelpGroup {
    PopupMenuId menu;
    const wchar_t* group;
    bool missingRowEmpties;
};
const std::vector<MenuHelpRow>& menuHelpRows();
const std::vector<MenuHelpGroup>& menuHelpGroups();
// The key of the hovered row, or null when the menu's table lacks it.
const wchar_t* menuHelpKey(PopupMenuId menu, int row);

// A file's 64-bit size from its two halves.
inline std::uint64_t fileSize64(std::uint32_t high, std::uint32_t low) { return (std::uint64_t(high) << 32) | low; }
// "1023 Bytes.", "1 KB.", "5 MB.", "5 GB." (whole units, rounded down).
std::wstring fileSizeText(std::uint64_t bytes);
// "3.7.2024 09:05.": day and month without, hour and minute with a
// leading zero.
std::wstring fileDateText(const tz2::DateTime& date);
