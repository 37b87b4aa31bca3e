// Tarvek's popup menus: the menus' named operations as forwards to their frames, and what the frames read of the application.
#include "desktop/core/Tarvek.h"

#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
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
void Tarvek::showSizeMenu() { m_Menus[PopupMenuId::Size].show(); }

bool Tarvek::isAnyPopupMenuOpen() const { return m_Menus.isAnyOpen(); }

// ---- What the rows do -------------------------------------------------------

std::vector<PopupMenuEntry> Tarvek::menuEntries(PopupMenuId id)
{
    using Id = PopupMenuId;
    std::vector<PopupMenuEntry> entries;
    switch (id) {
    case Id::IconProps: {
        // Rows that open a further menu keep this one open; rename, delete,
        // cut, copy and open are the release's handled click.
        const std::vector<Id> closes = {Id::IconProps};
        entries.push_back({IconRowColor, IconRowColor, [this](int) { showChangeColorMenu(true); }});
        entries.push_back({IconRowArrange, IconRowArrange, [this](int) { showArrangeMenu(); }});
        auto add = [&](int row, std::function<void(int)> command, bool handled = false, bool layout = false) {
            entries.push_back({row, row, std::move(command), closes, layout, handled});
        };
        add(
            IconRowRename, [this](int) { openRenameDialog(); }, true);
        add(
            IconRowDelete, [this](int) { askDeleteFiles(); }, true);
        add(
            IconRowCut, [this](int) { cutIcons(); }, true);
        add(
            IconRowCopy, [this](int) { copyIcons(); }, true);
        add(
            IconRowOpen, [this](int) { openMarkedFiles(false); }, true);
        add(IconRowProperties, [this](int) { showFileProperties(); });
        add(IconRowKeyShortcut, [this](int) {
            m_Input.m_iLastAssignedKey = -1;
            m_Input.m_bShortcutAssignArmed = true;
            m_Input.m_bShortcutAssignDone = false;
        });
        add(
            IconRowRemoveKeyShortcuts,
            [this](int) {
                for (Icon* icon : m_Items.m_MarkedIcons)
                    if (icon) icon->clearKeyShortcuts();
                removeFromKeyShortcutGroups(m_Items.m_MarkedIcons);
            },
            false, true);
        add(
            IconRowSameSize,
            [this](int) {
                if (m_pMenuIcon) resizeMarkedLike(m_pMenuIcon);
            },
            false, true);
        add(IconRowJumpLocation, [this](int) {
            if (!m_pMenuIcon) return;
            m_Input.m_bJumpIconAwaitingView = true;
            m_Input.m_pJumpIconForView = m_pMenuIcon;
        });
        add(IconRowRefresh, [](int) {});
        // The size and sorting menus open over this one, which stays open.
        entries.push_back({IconRowSize, IconRowSize, [this](int) { showSizeMenu(); }});
        entries.push_back({IconRowSort, IconRowSort, [this](int) { showSortingGroupMenu(); }});
        add(IconRowSelectSameSize, [this](int) { selectAllSameSize(); });
        add(IconRowSelectSameSizeInView, [this](int) { selectAllSameSizeInView(); });
        add(IconRowUnzip, [this](int) {
            if (m_pMenuIcon) m_Input.m_bUnzipPending = true;
        });
        add(
            IconRowFadeIn,
            [this](int) {
                if (m_pMenuIcon) m_pMenuIcon->setFadeInWidthToCurrent();
            },
            false, true);
        add(
            IconRowNoFadeIn,
            [this](int) {
                if (m_pMenuIcon) m_pMenuIcon->clearFadeInWidth();
            },
            false, true);
        // The open-with menu opens beside this one, which stays open.
        entries.push_back({IconRowOpenWith, IconRowOpenWith, [this](int) { showOpenWithMenu(); }, {}});
        // Emptying the bin loses its files for good: it asks first.
        entries.push_back({IconRowEmptyTrash,
                           IconRowEmptyTrash,
                           [this](int) {
                               m_Lang.selectGroup(L"info");
                               showYesNoQuestion(m_Lang.getText(L"emptybinquest"), YesNoEmptyRecycleBin);
                           },
                           {Id::IconProps},
                           false,
                           true});
        break;
    }
    case Id::Size:
        return sizeMenuEntries();
    case Id::SortingGroup:
        return sortingGroupMenuEntries();
    case Id::MoveCopyPaste:
        return moveCopyPasteMenuEntries();
    case Id::Arrange:
        return arrangeMenuEntries();
    case Id::Options:
        return optionsMenuEntries();
    case Id::Language:
    case Id::Theme:
        return settingsListEntries(id);
    case Id::OpenWith:
        return openWithMenuEntries();
    case Id::Add:
        return addMenuEntries();
    case Id::ChangeColor:
        return changeColorMenuEntries();
    case Id::ScreenProps:
        return screenPropsMenuEntries();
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
    menu.clicked();
    if (const PopupMenuEntry* entry = menu.findEntry(row)) {
        // The entry is copied: a command may rebuild the menus' tables.
        const PopupMenuEntry run = *entry;
        run.command(row);
        for (PopupMenuId closed : run.closes) m_Menus[closed].close();
        if (run.layoutChange) markLayoutChanged();
        if (run.clickHandled) clickHandled = true;
    }
    if (id == PopupMenuId::ChangeColor) afterChangeColorRelease(row);
    m_Menus[id].hover();
    m_Input.m_bSwallowRelease = true;
    return true;
}

// ---- The icon context menu --------------------------------------------------

void Tarvek::evaluateIconMenuConditions()
{
    IconMenuFacts facts;
    facts.marked = &m_Items.m_MarkedIcons;
    facts.menuIcon = m_pMenuIcon;
    facts.trashIcon = m_Items.m_pTrashIcon;
    facts.backSpaceMode = m_Spaces.m_bBackSpaceMode;
    m_IconMenuConditions.evaluate(facts);
}

void Tarvek::showIconPropsMenu()
{
    PopupMenuFrame& menu = m_Menus[PopupMenuId::IconProps];
    if (menu.isOpen() || m_Input.m_bIconPropsJustClosed) return;
    // The frame asks the table; the table is filled once per show and frame.
    menu.setRowCondition([this](int condition) { return m_IconMenuConditions.holds(condition); });
    menu.setConditionRefresh([this] { evaluateIconMenuConditions(); });
    // Pointer moves reach it not while the Add Filetype dialog is in front.
    menu.setTrackSuspended([this] { return m_Dialogs.m_bAddFileTypeDialogOpen; });
    menu.setOnClose([this] {
        // A group marker marked alone only for its menu is let go with it.
        if (isSingleMarkedGroupMarker() && !m_Input.m_bShortcutAssignArmed) unmarkAll();
    });
    if (!menu.getState().m_bClosing) {
        evaluateIconMenuConditions();
        // The sorting-group menu edits the application's current options.
        if (m_IconMenuConditions.holds(IconMenuSortShown) && !m_Items.m_MarkedIcons.empty())
            if (Group* group = m_Items.m_MarkedIcons.front()->getGroup()) group->exportSortOptions();
    }
    menu.show();
}

void Tarvek::forgetMenuIcon()
{
    m_IconMenuConditions.clear();
    closeChangeColorMenu();
    for (PopupMenuId id : PopupMenus::CloseIconFamily) m_Menus[id].close();
    closeIconPropsMenu();
}

void Tarvek::askDeleteFiles()
{
    if (!canDeleteMarked()) return;
    m_Lang.selectGroup(L"info");
    showYesNoQuestion(m_Lang.getText(L"deletefilesquest"), YesNoDeleteMarked);
}
