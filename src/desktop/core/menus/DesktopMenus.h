// The desktop's popup menus: the twelve menu frames with what they keep
// beside them (the clock and fade time, the menu icon, the icon menu's
// conditions, the language, theme and add menus' rows, the change-colour
// menu's chosen flag), the menus' named operations (build, close, is-open,
// update, hover and track of each), the shows of the menus that open over
// another, the change-colour menu and the release's click on a row; and
// their rows with the shows that fill menus from the other parts
// (`rows()`, core/menus/rows/).
//
// The part owns that state and those operations. It gets at construction
// the few things the frames draw with (`MenuParts`: the colours, the
// language texts, the label font, the scene's "bar"), the menus' rows (each
// row with its id, text, condition and command, on the parts the rows act
// on), and `MenuCalls`, the calls it makes into the rest of the desktop; it
// never sees the application.
// Main thread only.
#pragma once

#include "desktop/core/MenuContext.h"
#include "desktop/interaction/PopupMenus.h"
#include "fund/math/Vector2.h"

#include <functional>
#include <memory>

class DesktopColors;
class MenuRows;
struct LabelFont;
struct SceneElements;

namespace tz2 {
class Lang;
}

// What the menus draw with and change, borrowed from the desktop.
struct MenuParts {
    // The menus' colours; the change-colour menu sets their mode.
    DesktopColors& colors;
    tz2::Lang& lang;
    // The menus' font face is the label font's in use.
    const LabelFont& font;
    // The menus hang under the scene element "bar".
    const SceneElements& scene;
};

// Where the taskbar lies (`tz2::TaskbarEdge`) and its window's size, pixels.
struct MenuTaskbar {
    int edge = 0;
    int width = 0;
    int height = 0;
};

// What the menus ask of the rest of the desktop, one slot each, filled by
// the application's constructor; an empty slot does nothing (a question
// answers false, the pointer the origin). A test puts recording ones in.
struct MenuCalls {
    // The pointer, relative to the renderer, and whether the left button is
    // held (hovered rows take the pressed colours).
    std::function<tz2::Vector2Float()> pointer;
    std::function<bool()> isLeftDown;
    std::function<MenuTaskbar()> taskbar;
    // Something moves this frame; the run loop renders continuously.
    std::function<void()> markAnimating;
    std::function<void()> keepRunning;
    // A row's command changed the layout.
    std::function<void()> markLayoutChanged;
    // The release a row took goes no further.
    std::function<void()> swallowRelease;
    // The colours written into config.ini (every close of the change-colour
    // menu, every colour chosen there).
    std::function<void()> saveColors;
};

class DesktopMenus {
public:
    // The tables are asked once per menu, here: of the rows, which the part
    // keeps (core/menus/rows/MenuRows.h), or of `tables` (a part without
    // rows of its own).
    DesktopMenus(const MenuParts& parts, MenuCalls calls, std::unique_ptr<MenuRows> rows);
    DesktopMenus(const MenuParts& parts, MenuCalls calls, const PopupMenus::Tables& tables);
    ~DesktopMenus();
    DesktopMenus(const DesktopMenus&) = delete;
    DesktopMenus& operator=(const DesktopMenus&) = delete;

    // ---- The frames and what they keep beside them ----------------------
    PopupMenus& frames() { return *m_pFrames; }
    const PopupMenus& frames() const { return *m_pFrames; }
    PopupMenuFrame& operator[](PopupMenuId id) { return (*m_pFrames)[id]; }
    const PopupMenuFrame& operator[](PopupMenuId id) const { return (*m_pFrames)[id]; }
    MenuContext& context() { return m_Context; }
    const MenuContext& context() const { return m_Context; }
    // What the frames read of the desktop (a test builds a frame on it).
    PopupMenuHost& host();
    // The rows and the shows that fill menus from the other parts; only
    // for a part built with its rows.
    MenuRows& rows() { return *m_pRows; }

    // ---- Each menu's operations ------------------------------------------
    // Build once at scene construction; close starts the closing fade;
    // is-open is opening or open; update is the per-frame step; hover the
    // hit test (also after a press or release, so that the pressed colours
    // follow the button); track a pointer move.
#define DESKTOP_POPUP_MENU_OPERATIONS(Name)                                         \
    void build##Name##Menu() { (*this)[PopupMenuId::Name].build(); }                \
    void close##Name##Menu() { (*this)[PopupMenuId::Name].close(); }                \
    bool is##Name##MenuOpen() const { return (*this)[PopupMenuId::Name].isOpen(); } \
    void update##Name##Menu() { (*this)[PopupMenuId::Name].update(); }              \
    void hover##Name##Menu() { (*this)[PopupMenuId::Name].hover(); }                \
    void track##Name##Menu() { (*this)[PopupMenuId::Name].track(); }
    ORVIDE_POPUP_MENUS(DESKTOP_POPUP_MENU_OPERATIONS)
#undef DESKTOP_POPUP_MENU_OPERATIONS
    // Some popup menu is opening or open.
    bool isAnyPopupMenuOpen() const { return m_pFrames->isAnyOpen(); }

    // ---- Shows (DesktopMenus.cpp) -----------------------------------------
    // Each opens its menu at the pointer (or refreshes it in place, as its
    // table says); a menu without rows does not open. The size, arrange
    // and sorting menus open over the icon menu, the options menu over the
    // screen menu, the language and theme menus over the options menu
    // (their rows the names in the program folder at every show).
    void showSizeMenu();
    void showArrangeMenu();
    void showSortingGroupMenu();
    void showOptionsMenu();
    void showLanguageMenu();
    void showThemeMenu();
    // The change-colour menu for the settings or (icon mode) the marked
    // icons; nothing while it is open, so an open menu keeps its mode.
    // Every close saves the colours.
    void showChangeColorMenu(bool iconMode);
    // The menu icon is forgotten: the icon menu closes with its sub-menus.
    void forgetMenuIcon();

    // ---- A click on a row -------------------------------------------------
    // The release's popup-menu stage: the first open menu of the release
    // order runs its hovered row's entry (then the menus it closes and the
    // layout change) and is hovered again; false when no menu is open.
    // `clickHandled` is set by an entry that counts as the handled click.
    bool releaseOnPopupMenu(bool& clickHandled);
    // A middle or right press closes one level of each family of menus;
    // the press's flags it is handed (PopupMenuClosing.h's bits) come back
    // with what it closed, so that the release neither clicks nor opens the
    // menu again.
    unsigned closePopupMenus(unsigned pressFlags);

private:
    class FrameHost;
    // The release's step after the change-colour menu's row.
    void afterChangeColorRelease(int row);

    DesktopColors& m_Colors;
    MenuCalls m_Calls;
    MenuContext m_Context;
    std::unique_ptr<FrameHost> m_pHost;
    // Before the frames, which take their tables.
    std::unique_ptr<MenuRows> m_pRows;
    std::unique_ptr<PopupMenus> m_pFrames;
};
