// Tarvek's popup menus: the menus' named operations as forwards to their frames, and what the frames read of the application.
//
// Each popup menu's operations forward to its frame in `m_Menus`
// (interaction/PopupMenuFrame.h): build once at scene construction; close
// starts the closing fade; is-open is opening or open; update is the
// per-frame step; hover the hit test (also after a press or release, so
// that the pressed colours follow the button); track a pointer move. A
// show fills the menu's rows and opens it at the pointer (or refreshes it
// in place); a menu without rows does not open.
#include "desktop/core/Tarvek.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "fund/math/Vector2.h"

// The application as the popup menus see it.
class Tarvek::MenuHost final : public PopupMenuHost {
public:
    explicit MenuHost(Tarvek& tarvek) : m_Tarvek(tarvek) {}

    double now() const override { return m_Tarvek.m_MenuContext.m_Clock.now(); }
    float getFadeTime() const override { return m_Tarvek.m_MenuContext.m_fMenuFadeTime; }
    tz2::Vector2Float getPointer() const override { return m_Tarvek.getNormalizedPosition(); }
    bool isLeftDown() const override { return m_Tarvek.m_Input.m_bLeftDown; }
    const ColorScheme& getColors() const override { return m_Tarvek.m_Colors.scheme(); }
    tz2::Lang& getLang() override { return m_Tarvek.getLang(); }
    std::wstring getFontFace() const override { return m_Tarvek.m_Shell.labelFont().m_FaceInUse; }
    tz2::Node* getBar() const override { return m_Tarvek.m_Scene.m_pBar.get(); }
    int getTaskbarEdge() const override { return m_Tarvek.getTaskbarEdge(); }
    int getTaskbarWidth() const override { return m_Tarvek.getTaskbarWidth(); }
    int getTaskbarHeight() const override { return m_Tarvek.getTaskbarHeight(); }
    void markAnimating() override { m_Tarvek.m_FrameFlags.m_bAnimating = true; }
    void keepRunning() override { m_Tarvek.setKeepRunning(true); }
    bool isMenuOpen(PopupMenuId id) const override { return m_Tarvek.m_Menus[id].isOpen(); }

private:
    Tarvek& m_Tarvek;
};

std::unique_ptr<PopupMenuHost> Tarvek::makeMenuHost() { return std::make_unique<MenuHost>(*this); }

#define TARVEK_POPUP_MENU_FORWARDS(Name)                                                    \
    void Tarvek::build##Name##Menu() { m_Menus[PopupMenuId::Name].build(); }                \
    void Tarvek::close##Name##Menu() { m_Menus[PopupMenuId::Name].close(); }                \
    bool Tarvek::is##Name##MenuOpen() const { return m_Menus[PopupMenuId::Name].isOpen(); } \
    void Tarvek::update##Name##Menu() { m_Menus[PopupMenuId::Name].update(); }              \
    void Tarvek::hover##Name##Menu() { m_Menus[PopupMenuId::Name].hover(); }                \
    void Tarvek::track##Name##Menu() { m_Menus[PopupMenuId::Name].track(); }
ORVIDE_POPUP_MENUS(TARVEK_POPUP_MENU_FORWARDS)
#undef TARVEK_POPUP_MENU_FORWARDS

// The size menu's rows are its table's alone: its show is the frame's.
void Tarvek::showSizeMenu() { m_Menus[PopupMenuId::Size].show(); }

// Some popup menu is opening or open.
bool Tarvek::isAnyPopupMenuOpen() const { return m_Menus.isAnyOpen(); }

// ---- A click on a row ------------------------------------------------------

// The release's popup-menu stage: the first open menu of the release
// order runs its hovered row's entry (then the menus it closes and the
// layout change) and is hovered again; false when no menu is open.
// `clickHandled` is set by an entry that counts as the handled click.
bool Tarvek::releaseOnPopupMenu(bool& clickHandled)
{
    const PopupMenuId id = m_Menus.firstOpen(PopupMenus::ReleaseOrder);
    if (id == PopupMenuId::Count) return false;
    PopupMenuFrame& menu = m_Menus[id];
    const int row = menu.getHoveredId();
    menu.clicked();
    const PopupMenuClick click = menu.findCommand(row);
    if (click.command) {
        // The command is copied: it may replace the menus' tables.
        const PopupMenuCommand command = *click.command;
        command.run(click.argument);
        for (PopupMenuId closed : command.closes) m_Menus[closed].close();
        if (command.layoutChange) markLayoutChanged();
        if (command.clickHandled) clickHandled = true;
    }
    if (id == PopupMenuId::ChangeColor) afterChangeColorRelease(row);
    m_Menus[id].hover();
    m_Input.m_bSwallowRelease = true;
    return true;
}

// ---- The icon context menu --------------------------------------------------

// Opens the icon menu for the marked icons and the menu icon (nothing
// while it is open or just closed); its rows follow the conditions,
// evaluated at the show and in every frame.
void Tarvek::showIconPropsMenu()
{
    PopupMenuFrame& menu = m_Menus[PopupMenuId::IconProps];
    if (menu.isOpen() || m_Input.m_bIconPropsJustClosed) return;
    // Pointer moves reach it not while the Add Filetype dialog is in front.
    menu.setTrackSuspended([this] { return m_Shell.dialogs().m_bAddFileTypeDialogOpen; });
    menu.setOnClose([this] {
        // A group marker marked alone only for its menu is let go with it.
        if (isSingleMarkedGroupMarker() && !m_Mouse.view().shortcutKeyAwaited) unmarkAll();
    });
    if (!menu.getState().m_bClosing) {
        m_MenuContext.evaluateIconMenuConditions(m_Items.m_MarkedIcons, m_Items.m_pTrashIcon,
                                                 m_Camera.spaces().m_bBackSpaceMode);
        // The sorting-group menu edits the application's current options.
        if (m_MenuContext.m_IconMenuConditions.holds(IconMenuSortShown) && !m_Items.m_MarkedIcons.empty())
            if (Group* group = m_Items.m_MarkedIcons.front()->getGroup()) group->exportSortOptions();
    }
    menu.show();
}

// The menu icon is forgotten: the icon menu closes with its sub-menus.
void Tarvek::forgetMenuIcon()
{
    m_MenuContext.m_IconMenuConditions.clear();
    closeChangeColorMenu();
    for (PopupMenuId id : PopupMenus::CloseIconFamily) m_Menus[id].close();
    closeIconPropsMenu();
}

void Tarvek::renameFromIconPropsMenu() { m_Shell.openRenameDialog(); }

// The open dialog for a picture; once one is chosen the menu icon loads
// its own picture at full size.
void Tarvek::choosePicture()
{
    setSystemCursorVisible(true);
    std::wstring chosen;
    if (!m_Seams.m_ChoosePicture || !m_Seams.m_ChoosePicture(chosen)) return;
    if (m_MenuContext.m_pMenuIcon) m_MenuContext.m_pMenuIcon->loadFullPicture();
}

// The delete question for the marked icons' files (nothing when none
// may be deleted).
void Tarvek::askDeleteFiles()
{
    if (!m_Files.canDeleteMarked()) return;
    m_Lang.selectGroup(L"info");
    showYesNoQuestion(m_Lang.getText(L"deletefilesquest"), YesNoDeleteMarked);
}
