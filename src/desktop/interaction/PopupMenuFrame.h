// The in-scene popup menu frame: what the twelve popup menus have in common,
// as one type driven by a description table.
//
// A menu is a tinted background panel with a soft shadow, a highlight bar
// under the hovered row and one text per row, drawn in the scene under the
// element "bar". `PopupMenuFrame` keeps one menu's state and runs its seven
// operations (build, show, close, is-open, update, hover, track) as the
// description says; `PopupMenuDescription` is the menu's table: its language
// group, its fixed rows (each with the condition it is shown under and the
// command a click on it runs, `findCommand`), its growing list rows and the
// few places where the menus differ (anchor offset, shadow alpha, when the
// hit test runs, what a show does while the menu is open). The frame runs no
// command itself: the left release does. A menu asks the run loop for frames
// (the animation flag) only in the frames in which it fades in or out: at
// rest, open or closed, it draws none; a hover change comes with the pointer
// move (or button) whose message draws the next frame.
//
// What a menu reads of the application and what it tells it goes through
// `PopupMenuHost` (clock, pointer, left button, colours, font, the "bar"
// node, the animation flag and keep-running); the renderer's size, text
// measuring, the texture manager and the render lists come from the scene
// host. Units: rectangles and the pointer are relative to the renderer
// (left, top, right, bottom as fractions of its width and height, origin
// top-left); "px" is renderer pixels, p / width across and p / height down.
// Times are seconds of the host's clock.
//
// Life cycle: closed -> show -> opening -> (fade time) -> open -> close ->
// closing -> (the time the opening had run, or the fade time) -> closed. A
// close during the opening shrinks back from the size reached; a show during
// the closing grows again from there, in place. Sprites and texts are made
// once by build; list texts are added when a longer list is shown and never
// removed. Nothing is highlighted and the hovered id stays -1 until the menu
// is fully open.
//
// The menus' own parts are additions to the table: cells of one line (a row
// with a width rule joins the previous row's line; lines are laid out and
// measured at the cells' laid-out widths), a partner cell a hit lights with a
// second bar, a lock while a named sub-menu is open (a row kept lit in the
// pressed colours, or the hit test frozen) and check markers: a row's
// condition that shows a marker over the row's text (under the text itself),
// placed by every hit test (optionally hidden while its row is hovered).
// Menus with other sprites of their own place them after the frame's update,
// from the row rectangles.
//
// Within a line the texts stand a margin (8 px, half the width's padding)
// inside the panel's edges and a gap (half the row font's text height)
// apart; each text keeps its whole width (its trailing blanks and dots
// too). A line's cells, the parts of it that hit and light, meet half way in
// the gaps and reach the panel's edges.
//
// Main thread only: build at scene construction, everything else from the
// input handlers and the per-frame update.
#pragma once

#include "desktop/interaction/PopupMenuState.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

#include <functional>
#include <string>
#include <vector>

struct ColorScheme;

namespace tz2 {
class Lang;
class Node;
} // namespace tz2

// The application as a menu sees it.
class PopupMenuHost {
public:
    virtual ~PopupMenuHost() = default;

    // The application clock, seconds.
    virtual double now() const = 0;
    // Length of the opening and of the closing animation, seconds.
    virtual float getFadeTime() const = 0;
    // The pointer, relative to the renderer.
    virtual tz2::Vector2Float getPointer() const = 0;
    // The left button is held: hovered rows take the pressed colours.
    virtual bool isLeftDown() const = 0;
    virtual const ColorScheme& getColors() const = 0;
    virtual tz2::Lang& getLang() = 0;
    // The face of the menus' font (size 10, upright).
    virtual std::wstring getFontFace() const = 0;
    // The scene element "bar" the menus hang under; null before the scene is
    // built.
    virtual tz2::Node* getBar() const = 0;
    // Where the taskbar lies (`tz2::TaskbarEdge`) and its window's size, in
    // pixels.
    virtual int getTaskbarEdge() const = 0;
    virtual int getTaskbarWidth() const = 0;
    virtual int getTaskbarHeight() const = 0;
    // Something moves this frame (the per-frame update turns it into
    // keep-running).
    virtual void markAnimating() = 0;
    // The run loop renders continuously from now on.
    virtual void keepRunning() = 0;
    // The named menu is opening or open (for the menus' locks).
    virtual bool isMenuOpen(PopupMenuId) const { return false; }
};

// When the per-frame hit test runs.
enum class PopupMenuFrames { Every, AnimatedOnly };

// What a show does while the menu is opening or open.
enum class PopupMenuReshow { RefreshInPlace, Ignore };

// How wide a cell of a line is laid out (and measured), times the progress.
enum class PopupMenuCellWidth {
    Span,     // the whole line (a row of one cell)
    Own,      // its text's own width; alone on its line it spans, unless `keepOwnAlone`
    Rest,     // what the line's other cells leave
    Multiple, // `factor` x its text's own width (at the right end, as the last cell)
};

// What a click on a row does, as the left release runs it: the command, the
// menus it closes afterwards, whether it changes the layout and whether it
// counts as the release's handled click (a question it asked is not
// answered by the same release).
struct PopupMenuCommand {
    // Given a fixed row's id, or a list row's or remove cell's index in the
    // list.
    std::function<void(int)> run;
    std::vector<PopupMenuId> closes;
    bool layoutChange = false;
    bool clickHandled = false;

    bool isSet() const { return static_cast<bool>(run); }
};

// A fixed row: one text of the menu's language group, with what a click on
// it does. A row that joins the previous row's line is a further cell of
// that line; a line takes its place when one of its cells is shown. A row
// without a command is shown all the same; a click on it runs nothing.
struct PopupMenuRow {
    // Always shown; other numbers are the menu's own conditions.
    static constexpr int Always = 0;
    // No condition for the departures below.
    static constexpr int None = -1;

    int id;             // the hovered id while the pointer is on the row
    const wchar_t* key; // language key in the menu's group
    int condition = Always;
    bool joinsLine = false;
    PopupMenuCellWidth width = PopupMenuCellWidth::Span;
    float factor = 1.0f;
    // While this condition holds the factor is `widerFactor` instead.
    int widerCondition = None;
    float widerFactor = 1.0f;
    bool keepOwnAlone = false;
    // A hit on this cell lights the partner cell too, with the second bar,
    // and the partner's partner with a third, and so on (a cell's ancestors,
    // nearest first).
    int partnerId = -1;
    // While this condition holds the row's line takes its place, shown or not.
    int placeCondition = None;
    // While this condition holds a check marker lies over the shown row; a
    // row with a marker condition gets its marker sprite at build.
    int markerCondition = None;
    // The menu's width has room for this row's text even while it is hidden.
    bool measuredWhenHidden = false;
    // The first cell of a line: the line starts at the right edge of this
    // cell of an earlier line (an indent under it) while that cell is shown,
    // else at the menu's left edge.
    int startsAfterId = -1;
    PopupMenuCommand command;
};

// While the named sub-menu is open the menu's hit test is locked: the row
// `litRowId` stays lit in the pressed colours and counts as hovered, or with
// -1 the highlight stays as it was and nothing is tested.
struct PopupMenuLock {
    PopupMenuId subMenu;
    int litRowId = -1;
};

// The growing rows of data a menu lists (file types, programs, languages,
// themes), set by the menu's show before the frame's.
//
// A list may give each of its rows a remove cell at the right of its line:
// the text `removeText`, hit apart from the row with the id
// `removeFirstId` + i, laid out and measured at `removeFactor` x its own
// width; the row's text takes the rest of the line.
//
// A click on a list row runs `command` with the row's index, one on a
// remove cell `removeCommand`, for the ids up to `lastId` and
// `removeLastId` (a row the list no longer holds gets its index too).
struct PopupMenuListRows {
    int firstId = -1;       // the id of list row i is firstId + i; -1: the menu has no list
    int lastId = -1;        // the last id the list's command takes
    int beforeRow = -1;     // the list stands before this fixed row (index); -1: after them all
    int removeFirstId = -1; // -1: the rows have no remove cell
    int removeLastId = -1;
    const wchar_t* removeText = nullptr;
    float removeFactor = 1.0f;
    PopupMenuCommand command;
    PopupMenuCommand removeCommand;

    bool hasRemoveCells() const { return removeFirstId >= 0 && removeText; }
};

struct PopupMenuDescription {
    // Language group of the fixed rows; null for a menu whose texts are
    // data (language and theme menus).
    const wchar_t* languageGroup = nullptr;
    // Top to bottom.
    std::vector<PopupMenuRow> rows;
    // The order the hit test tries the fixed rows in, by id (the last hit
    // wins where rectangles touch); empty: top to bottom. List rows follow.
    std::vector<int> hitOrder;
    // The fixed row whose text height (x 1.3) is the row height; without
    // such a row, the first row shown.
    int referenceRowId = -1;
    PopupMenuListRows list;
    int anchorOffset = 26; // px from the pointer to the menu's top-left corner, 26 or 27
    int shadowAlpha = 230; // the shadow's alpha as built
    PopupMenuFrames hitTest = PopupMenuFrames::Every;
    PopupMenuReshow reshow = PopupMenuReshow::RefreshInPlace;
    // Tried in order; the first whose sub-menu is open holds.
    std::vector<PopupMenuLock> locks;
    // A row's check marker is hidden while the pointer is on that row.
    bool markersHideWhileHovered = false;
    // Answers the rows' conditions other than `Always` (and their
    // departures'); without it every row is shown and no departure holds.
    std::function<bool(int condition)> condition;
    // Runs once at the start of every show and every per-frame step, before
    // any row is asked about: a menu evaluates its conditions there.
    std::function<void()> refreshConditions;

    // Some row lights a partner: the frame builds a second bar.
    bool hasPartners() const { return longestPartnerChain() > 0; }
    // The most partners one hit lights (a cell's chain of partners): the
    // frame builds one bar more for each.
    int longestPartnerChain() const;

    // A menu without rows and without a list never opens.
    bool hasRows() const { return !rows.empty() || list.firstId >= 0; }
    // The fixed row of that id; null for none.
    const PopupMenuRow* findRow(int id) const;
};

// The command a click on a row runs and what it is given: the fixed row's
// id, or the list row's or remove cell's index.
struct PopupMenuClick {
    const PopupMenuCommand* command = nullptr;
    int argument = -1;
};

class PopupMenuFrame {
public:
    // Texture files, under the named folder "textures" ("data/textures/").
    static const wchar_t* const BackgroundTexture; // "gui/menuback.dds"
    static const wchar_t* const ShadowTexture;     // "gui/menubackshadow.dds"
    static const wchar_t* const HighlightTexture;  // "colors/white.dds"
    // Format flags of every row text: centred vertically in its row.
    static const int RowFormat;

    // Both are borrowed and outlive the frame.
    PopupMenuFrame(const PopupMenuDescription& description, PopupMenuHost& host);

    // ---- The seven operations ---------------------------------------------
    // Makes the sprites and the fixed rows' texts under "bar", once; nothing
    // without a "bar" node or when built already.
    void build();
    // The frame's part of showing (the menu has set its rows before): opens
    // at the pointer, turns a closing back, or refreshes an open menu in
    // place (`reshow`). Nothing before build or for a menu without rows.
    void show();
    // Starts the closing animation; nothing while closing or closed.
    void close();
    // Opening or open.
    bool isOpen() const { return m_State.m_bOpening || m_State.m_bOpen; }
    // The per-frame step: the animation, the rows shown, the layout in
    // animated frames, the background colour and the hit test.
    void update();
    // The hit test: the row under the pointer lit, its id kept; nothing lit
    // unless fully open. Then the check markers are placed: each over its
    // shown row while its condition holds (and the row is not hovered, when
    // the menu says so), hidden otherwise.
    void hover();
    // A pointer move: hit test; outside an open menu it closes first, and a
    // menu is never closed during its opening.
    void track();

    // ---- Rows -------------------------------------------------------------
    // The list rows' texts, top to bottom: the pool grows to hold them
    // (new texts linked under "bar", the render lists rebuilt; with remove
    // cells, their pool grows alike) and every text of the pools is hidden
    // until the next update shows the rows. Nothing before build.
    void setListTexts(const std::vector<std::wstring>& texts);
    // The command of the row, remove cell or list row of that id and what it
    // is given; no command for an id no row takes (and for -1), nor for a
    // row without one.
    PopupMenuClick findCommand(int id) const;
    // Runs after a close started the closing animation (from whichever
    // caller closed the menu).
    void setOnClose(std::function<void()> onClose);
    // While this answers true a pointer move only hit-tests: the menu is not
    // closed by the pointer leaving it.
    void setTrackHold(std::function<bool()> hold);
    // While this answers true pointer moves neither hit-test nor close the
    // menu (a dialog it opened is in front).
    void setTrackSuspended(std::function<bool()> suspended);
    // Runs when a pointer move finds the pointer inside the open menu.
    void setOnPointerEntered(std::function<void()> entered);
    // Runs first when the left release clicks the menu, on any row and on
    // none (`clicked`, called by the release before the row's entry).
    void setOnClick(std::function<void()> onClick);
    void clicked();

    // ---- Queries ----------------------------------------------------------
    const PopupMenuState& getState() const { return m_State; }
    const PopupMenuDescription& getDescription() const { return m_Description; }
    int getHoveredId() const { return m_State.m_iHoveredId; }
    bool isBuilt() const { return m_State.m_pBackground.get() != nullptr; }
    // The panel's rectangle as last laid out.
    tz2::RectFloat getRect() const;
    // The cell of a visible row of that id (fixed row, list row or a list
    // row's remove cell): the part of its line that hits it and that the
    // highlight bar takes; false when no such row is visible. The cells of a
    // line share it without a seam.
    bool getRowRect(int id, tz2::RectFloat& out) const;
    // The rectangle its text is drawn in, inside its cell: the panel's
    // margin from the panel's edges, a gap from the texts beside it.
    bool getRowTextRect(int id, tz2::RectFloat& out) const;
    // The text of a fixed row, for the menu's own additions; null when the
    // description has no such row or before build.
    tz2::Text* findRowText(int id) const;
    // The check marker of a fixed row; null for a row without a marker
    // condition or before build.
    tz2::Sprite* findRowMarker(int id) const;

private:
    // One row as the frame walks them: a fixed row or a list row.
    struct RowRef {
        tz2::Text* text;
        int id;
        bool shown;
        const PopupMenuRow* row; // null for a list row and its remove cell
        int rowIndex = -1;       // a fixed row's place in the description
        int listIndex = -1;      // a list row's or remove cell's place in its pool
        bool removeCell = false;
    };
    // Where a line's cells and texts go across: the cells from `cellLeft`
    // to `cellRight`, the texts from `textLeft` to `textRight`.
    struct LineSpan {
        float cellLeft = 0.0f, textLeft = 0.0f, textRight = 0.0f, cellRight = 0.0f;
    };
    // Rows of one line: the first, and the cells joining it.
    struct Line {
        std::vector<RowRef> cells;
        float ownWidth(size_t cell) const;
    };
    std::vector<Line> linesTopDown() const;
    bool takesPlace(const Line& line) const;
    float cellWidth(const RowRef& cell, float own) const;
    float measuredOwnWidth(const RowRef& cell) const;
    void placeLine(const Line& line, const LineSpan& span, float top, float bottom);
    // The cell of a row as last laid out.
    tz2::RectFloat& cellOf(const RowRef& row);
    const tz2::RectFloat& cellOf(const RowRef& row) const;
    const tz2::RectFloat* findRowCell(int id) const;
    bool holds(int condition) const
    {
        return condition != PopupMenuRow::None && m_Description.condition && m_Description.condition(condition);
    }
    bool applyLock();
    void hidePartnerBars();
    // A line indented under the text it starts after (while that is shown)
    // starts one gap right of it.
    void lineStart(const Line& line, LineSpan& span) const;
    void light(tz2::Text* text, int id, bool pressed);
    // The rows top to bottom, list rows at their place; `shown` from the
    // condition (list rows always).
    std::vector<RowRef> rowsTopDown() const;
    bool isShown(const PopupMenuRow& row) const;
    tz2::Text* makeRowText(const std::wstring& text);
    void measure();
    void advance(bool& animated);
    void showRows(bool visible);
    void layOut();
    void placeRows(const tz2::RectFloat& panel);
    void hitTest();
    void placeMarkers();
    void reverseAnimation();

    const PopupMenuDescription& m_Description;
    PopupMenuHost& m_Host;
    std::function<void()> m_OnClose;
    std::function<bool()> m_TrackHold;
    std::function<bool()> m_TrackSuspended;
    std::function<void()> m_OnPointerEntered;
    std::function<void()> m_OnClick;
    PopupMenuState m_State;
};
