// Tarvek's arrange menu: its rows' conditions from the marked icons' spaces, and what a click on a row moves (apart from the icons they land on).
#include "desktop/core/Tarvek.h"

#include "desktop/interaction/ArrangeMenu.h"
#include "desktop/items/Icon.h"

#include <utility>
#include <vector>

void Tarvek::showArrangeMenu()
{
    PopupMenuFrame& menu = m_Menus[PopupMenuId::Arrange];
    // Asked anew in every frame: a move shows at once, also while the menu
    // fades out.
    menu.setRowCondition([this](int condition) {
        switch (condition) {
        case ArrangeNotAllInScreenSpace:
            return !areMarkedAllInScreenSpace();
        case ArrangeNotAllInDesktopSpace:
            return !areMarkedInDesktopSpace();
        case ArrangeNotAllInBackSpace:
            return !areMarkedAllInBackSpace();
        default:
            return false;
        }
    });
    menu.show();
}

void Tarvek::moveMarkedKeepingThemApart(const std::function<void()>& move)
{
    std::vector<std::pair<Icon*, IconSpace>> before;
    for (Icon* icon : m_Items.m_MarkedIcons) before.emplace_back(icon, icon->getSpace());
    move();
    // An icon keeps its place on the screen as it changes space; one that
    // lands on an icon of its new space goes beside it. Grouped icons keep
    // the places of their group.
    std::vector<Icon*> arrived;
    for (const auto& [icon, space] : before)
        if (icon->getSpace() != space && !icon->getGroup()) arrived.push_back(icon);
    moveOffOtherIcons(arrived);
}

std::vector<PopupMenuEntry> Tarvek::arrangeMenuEntries()
{
    // A move closes the menu with the icon menu it came from; the refusal
    // leaves both open.
    auto moved = [this] {
        closeArrangeMenu();
        closeIconPropsMenu();
        markLayoutChanged();
    };
    std::vector<PopupMenuEntry> entries;
    entries.push_back({ArrangeRowBringToFront, ArrangeRowBringToFront, [this, moved](int) {
                           moveMarkedKeepingThemApart([this] { setMarkedInScreenSpace(true); });
                           moved();
                       }});
    entries.push_back({ArrangeRowMoveToMiddle, ArrangeRowMoveToMiddle, [this, moved](int) {
                           moveMarkedKeepingThemApart([this] { moveMarkedToDesktopSpace(); });
                           moved();
                       }});
    entries.push_back({ArrangeRowSendToBack, ArrangeRowSendToBack, [this, moved](int) {
                           if (m_Items.m_MarkedIcons.empty()) return;
                           // Only pictures and notes stand in the back space.
                           if (!areMarkedAllPictures()) {
                               showCentredMessage(L"textcenter", L"onlybmps", 2000.0f);
                               return;
                           }
                           setMarkedInBackSpace(true);
                           moved();
                       }});
    return entries;
}
