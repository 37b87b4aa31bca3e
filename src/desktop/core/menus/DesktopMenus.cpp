// The desktop's popup menus: what the frames read of the desktop, the shows of the menus opened over another, the change-colour menu, and the release's click on a row.
#include "desktop/core/menus/DesktopMenus.h"

#include "desktop/base/LabelFont.h"
#include "desktop/base/SceneElements.h"
#include "desktop/core/colors/DesktopColors.h"
#include "desktop/core/menus/rows/MenuRows.h"
#include "desktop/interaction/PopupMenuClosing.h"
#include "fund/object/Node.h"

// The desktop as the frames see it: the part's clock and fade time, its
// parts and calls.
class DesktopMenus::FrameHost final : public PopupMenuHost {
public:
    FrameHost(const MenuParts& parts, const MenuCalls& calls, const MenuContext& context, const DesktopMenus& menus)
        : m_Parts(parts), m_Calls(calls), m_Context(context), m_Menus(menus)
    {}

    double now() const override { return m_Context.m_Clock.now(); }
    float getFadeTime() const override { return m_Context.m_fMenuFadeTime; }
    tz2::Vector2Float getPointer() const override
    {
        return m_Calls.pointer ? m_Calls.pointer() : tz2::Vector2Float(0.0f, 0.0f);
    }
    bool isLeftDown() const override { return m_Calls.isLeftDown && m_Calls.isLeftDown(); }
    const ColorScheme& getColors() const override { return m_Parts.colors.scheme(); }
    tz2::Lang& getLang() override { return m_Parts.lang; }
    std::wstring getFontFace() const override { return m_Parts.font.m_FaceInUse; }
    tz2::Node* getBar() const override { return m_Parts.scene.m_pBar.get(); }
    int getTaskbarEdge() const override { return taskbar().edge; }
    int getTaskbarWidth() const override { return taskbar().width; }
    int getTaskbarHeight() const override { return taskbar().height; }
    void markAnimating() override
    {
        if (m_Calls.markAnimating) m_Calls.markAnimating();
    }
    void keepRunning() override
    {
        if (m_Calls.keepRunning) m_Calls.keepRunning();
    }
    bool isMenuOpen(PopupMenuId id) const override { return m_Menus[id].isOpen(); }

private:
    MenuTaskbar taskbar() const { return m_Calls.taskbar ? m_Calls.taskbar() : MenuTaskbar(); }

    MenuParts m_Parts;
    const MenuCalls& m_Calls;
    const MenuContext& m_Context;
    const DesktopMenus& m_Menus;
};

DesktopMenus::DesktopMenus(const MenuParts& parts, MenuCalls calls, std::unique_ptr<MenuRows> rows)
    : m_Colors(parts.colors), m_Calls(std::move(calls)),
      m_pHost(std::make_unique<FrameHost>(parts, m_Calls, m_Context, *this)), m_pRows(std::move(rows)),
      m_pFrames(std::make_unique<PopupMenus>(*m_pHost, [this](PopupMenuId id) { return m_pRows->table(id); }))
{}

DesktopMenus::DesktopMenus(const MenuParts& parts, MenuCalls calls, const PopupMenus::Tables& tables)
    : m_Colors(parts.colors), m_Calls(std::move(calls)),
      m_pHost(std::make_unique<FrameHost>(parts, m_Calls, m_Context, *this)),
      m_pFrames(std::make_unique<PopupMenus>(*m_pHost, tables))
{}

DesktopMenus::~DesktopMenus() = default;

PopupMenuHost& DesktopMenus::host() { return *m_pHost; }

// ---- Shows --------------------------------------------------------------------

// Their rows are their tables' alone: the shows are the frames'.
void DesktopMenus::showSizeMenu() { (*this)[PopupMenuId::Size].show(); }
// The arrange menu's rows follow the marked icons' spaces in every frame;
// nothing while it is open.
void DesktopMenus::showArrangeMenu() { (*this)[PopupMenuId::Arrange].show(); }
void DesktopMenus::showSortingGroupMenu() { (*this)[PopupMenuId::SortingGroup].show(); }
void DesktopMenus::showOptionsMenu() { (*this)[PopupMenuId::Options].show(); }

void DesktopMenus::showLanguageMenu()
{
    SettingsMenuState& lists = m_Context.m_SettingsMenus;
    lists.m_LanguageNames = listLanguages(lists.programFolder());
    PopupMenuFrame& menu = (*this)[PopupMenuId::Language];
    menu.setListTexts(settingsListTexts(lists.m_LanguageNames));
    menu.show();
}

void DesktopMenus::showThemeMenu()
{
    SettingsMenuState& lists = m_Context.m_SettingsMenus;
    lists.m_ThemeNames = listThemes(lists.programFolder());
    PopupMenuFrame& menu = (*this)[PopupMenuId::Theme];
    menu.setListTexts(settingsListTexts(lists.m_ThemeNames));
    menu.show();
}

// ---- The change-colour menu -------------------------------------------------

void DesktopMenus::showChangeColorMenu(bool iconMode)
{
    PopupMenuFrame& menu = (*this)[PopupMenuId::ChangeColor];
    if (menu.isOpen()) return;
    m_Context.m_bColorChosen = false;
    m_Colors.setIconMode(iconMode);
    // After a chosen colour the menu waits for a click outside.
    menu.setTrackHold([this] { return m_Context.m_bColorChosen; });
    menu.setOnClose([this] {
        if (m_Calls.saveColors) m_Calls.saveColors();
    });
    menu.show();
}

// Once a colour was chosen a click outside closes the menu with the menus
// it came from; a chosen cell saves the colours and keeps it open.
void DesktopMenus::afterChangeColorRelease(int row)
{
    PopupMenuFrame& menu = (*this)[PopupMenuId::ChangeColor];
    const tz2::Vector2Float pointer = m_Calls.pointer ? m_Calls.pointer() : tz2::Vector2Float(0.0f, 0.0f);
    if (m_Context.m_bColorChosen && !menu.getRect().contains(pointer)) {
        // Done: the menu closes (saving the colours) with the menus it was
        // opened from; in icon mode that is the icon menu.
        closeChangeColorMenu();
        closeScreenPropsMenu();
        closeOptionsMenu();
        if (m_Colors.isIconMode()) closeIconPropsMenu();
        if (m_Calls.markLayoutChanged) m_Calls.markLayoutChanged();
        m_Context.m_bColorChosen = false;
    }
    if (!menu.findCommand(row).command) return;
    m_Context.m_bColorChosen = true;
    updateScreenPropsMenu();
    hoverScreenPropsMenu();
    if (m_Calls.saveColors) m_Calls.saveColors();
    if (m_Calls.markLayoutChanged) m_Calls.markLayoutChanged();
}

// ---- The icon menu ------------------------------------------------------------

void DesktopMenus::forgetMenuIcon()
{
    m_Context.m_IconMenuConditions.clear();
    closeChangeColorMenu();
    for (PopupMenuId id : PopupMenus::CloseIconFamily) (*this)[id].close();
    closeIconPropsMenu();
}

// ---- A click on a row ---------------------------------------------------------

bool DesktopMenus::releaseOnPopupMenu(bool& clickHandled)
{
    const PopupMenuId id = m_pFrames->firstOpen(PopupMenus::ReleaseOrder);
    if (id == PopupMenuId::Count) return false;
    PopupMenuFrame& menu = (*this)[id];
    const int row = menu.getHoveredId();
    menu.clicked();
    const PopupMenuClick click = menu.findCommand(row);
    if (click.command) {
        // The command is copied: it may replace the menus' tables.
        const PopupMenuCommand command = *click.command;
        command.run(click.argument);
        for (PopupMenuId closed : command.closes) (*this)[closed].close();
        if (command.layoutChange && m_Calls.markLayoutChanged) m_Calls.markLayoutChanged();
        if (command.clickHandled) clickHandled = true;
    }
    if (id == PopupMenuId::ChangeColor) afterChangeColorRelease(row);
    (*this)[id].hover();
    if (m_Calls.swallowRelease) m_Calls.swallowRelease();
    return true;
}

unsigned DesktopMenus::closePopupMenus(unsigned pressFlags) { return closePopupMenuLevel(frames(), pressFlags).flags; }
