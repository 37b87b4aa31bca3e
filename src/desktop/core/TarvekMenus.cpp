// Tarvek's popup menus: the menus' named operations as forwards to their frames, and what the frames read of the application.
#include "desktop/core/Tarvek.h"

#include "fund/math/Vector2.h"

// The application as the popup menus see it.
class Tarvek::MenuHost final : public PopupMenuHost {
public:
    explicit MenuHost(Tarvek& tarvek) : m_Tarvek(tarvek) {}

    double now() const override { return m_Tarvek.m_Clock.now(); }
    float getFadeTime() const override { return m_Tarvek.m_fMenuFadeTime; }
    tz2::Vector2Float getPointer() const override
    {
        return tz2::Vector2Float(m_Tarvek.getNormalizedX(), m_Tarvek.getNormalizedY());
    }
    bool isLeftDown() const override { return m_Tarvek.m_Input.m_bLeftDown; }
    const ColorScheme& getColors() const override { return m_Tarvek.m_Colors; }
    tz2::Lang& getLang() override { return m_Tarvek.getLang(); }
    std::wstring getFontFace() const override { return m_Tarvek.m_LabelFont.m_FontName; }
    tz2::Node* getBar() const override { return m_Tarvek.m_Scene.m_pBar.get(); }
    int getTaskbarEdge() const override { return m_Tarvek.getTaskbarEdge(); }
    int getTaskbarWidth() const override { return m_Tarvek.getTaskbarWidth(); }
    int getTaskbarHeight() const override { return m_Tarvek.getTaskbarHeight(); }
    void markAnimating() override { m_Tarvek.m_bAnimating = true; }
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

// Each menu fills its own rows before the frame's show when its rows come;
// until then the frame finds none and the menu stays closed.
void Tarvek::showIconPropsMenu() { m_Menus[PopupMenuId::IconProps].show(); }
void Tarvek::showSizeMenu() { m_Menus[PopupMenuId::Size].show(); }
void Tarvek::showArrangeMenu() { m_Menus[PopupMenuId::Arrange].show(); }
void Tarvek::showMoveCopyPasteMenu() { m_Menus[PopupMenuId::MoveCopyPaste].show(); }
void Tarvek::showSortingGroupMenu() { m_Menus[PopupMenuId::SortingGroup].show(); }
void Tarvek::showScreenPropsMenu() { m_Menus[PopupMenuId::ScreenProps].show(); }
// The mode (settings or the marked icons) is the change-colour menu's own,
// kept with its rows.
void Tarvek::showChangeColorMenu(bool) { m_Menus[PopupMenuId::ChangeColor].show(); }
void Tarvek::showOptionsMenu() { m_Menus[PopupMenuId::Options].show(); }
void Tarvek::showAddMenu() { m_Menus[PopupMenuId::Add].show(); }
void Tarvek::showOpenWithMenu() { m_Menus[PopupMenuId::OpenWith].show(); }
void Tarvek::showLanguageMenu() { m_Menus[PopupMenuId::Language].show(); }
void Tarvek::showThemeMenu() { m_Menus[PopupMenuId::Theme].show(); }

bool Tarvek::isAnyPopupMenuOpen() const { return m_Menus.isAnyOpen(); }

// ---- What the rows do -------------------------------------------------------

std::vector<PopupMenuEntry> Tarvek::menuEntries(PopupMenuId id)
{
    using Id = PopupMenuId;
    std::vector<PopupMenuEntry> entries;
    switch (id) {
    case Id::IconProps:
        // Emptying the bin loses its files for good: it asks first.
        entries.push_back({181,
                           181,
                           [this](int) {
                               m_Lang.selectGroup(L"info");
                               showYesNoQuestion(m_Lang.getText(L"emptybinquest"), YesNoEmptyRecycleBin);
                           },
                           {Id::IconProps},
                           false,
                           true});
        break;
    default:
        break;
    }
    return entries;
}

bool Tarvek::releaseOnPopupMenu(bool& clickHandled)
{
    const PopupMenuId id = m_Menus.firstOpen(PopupMenus::ReleaseOrder);
    if (id == PopupMenuId::Count) return false;
    PopupMenuFrame& menu = m_Menus[id];
    const int row = menu.getHoveredId();
    if (const PopupMenuEntry* entry = menu.findEntry(row)) {
        // The entry is copied: a command may rebuild the menus' tables.
        const PopupMenuEntry run = *entry;
        run.command(row);
        for (PopupMenuId closed : run.closes) m_Menus[closed].close();
        if (run.layoutChange) markLayoutChanged();
        if (run.clickHandled) clickHandled = true;
    }
    m_Menus[id].hover();
    m_Input.m_bSwallowRelease = true;
    return true;
}
