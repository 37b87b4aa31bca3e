// A desktop for the tests of the icon menu's sub-menus: a HeadlessTarvek on a
// 1000 x 500 recording renderer (8 px per character, texts 16 px high) whose
// clock the test drives, with the icon, arrange and change-colour menus
// built from a small language table (which needs their groups), the pointer
// placed on a row's centre and the left release run there.
#pragma once

#include "desktop/items/Icon.h"
#include "scene/graphic/Text.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace tz2test {

class MenuDesk : public HeadlessTarvek {
public:
    bool setUpMenus(const std::string& texts)
    {
        // The options and screen menus, built too, read their groups.
        if (!setUp() ||
            !loadTexts(std::string(kIconTexts) + "options\tcolor\tColours\nscreenprops\tnew\tNew\n" + texts))
            return false;
        setScreenSize(1000, 500);
        clock().setSource([this] { return time; });
        m_Message = tz2::makePtr<tz2::Text>();
        overlays().centredMessage().attach(m_Message.get(), nullptr, nullptr);
        popupMenus().buildIconPropsMenu();
        popupMenus().buildArrangeMenu();
        popupMenus().buildChangeColorMenu();
        return menus()[PopupMenuId::IconProps].isBuilt();
    }
    ~MenuDesk() override { overlays().centredMessage().attach(nullptr, nullptr, nullptr); }

    Icon* icon(const std::wstring& name, IconKind kind = IconKind::File)
    {
        Icon* made = makeIcon(L"C:/desktop/" + name, kind);
        made->setSize(0.05f);
        made->setCurrentSize(0.05f);
        return made;
    }
    // Marks exactly these; the first is the menu icon.
    void mark(const std::vector<Icon*>& icons)
    {
        selection().unmarkAll();
        for (Icon* each : icons) {
            each->setMarked(true);
            items().m_MarkedIcons.push_back(each);
        }
        menuIcon() = icons.empty() ? nullptr : icons.front();
    }
    std::vector<Icon*>& marked() { return items().m_MarkedIcons; }

    // One per-frame step of every menu at that time.
    void frameAt(double seconds)
    {
        time = seconds;
        menus().update(PopupMenus::UpdateOrderBeforeGestures);
    }
    // Time runs on until the animations have ended.
    void settle()
    {
        frameAt(time + 0.01);
        frameAt(time + 0.3);
    }
    // Every menu closed and faded out; the icon menu may open again.
    void closeAll()
    {
        for (int i = 0; i < kPopupMenuCount; ++i) menus()[static_cast<PopupMenuId>(i)].close();
        settle();
        input().m_bIconPropsJustClosed = false;
    }
    // The pointer at a renderer pixel, or on the centre of a visible row.
    void pointAt(float x, float y) { setPosition(int(std::lround(x * 1000.0f)), int(std::lround(y * 500.0f))); }
    bool pointAtRow(PopupMenuId menu, int row)
    {
        tz2::RectFloat rect;
        if (!menus()[menu].getRowRect(row, rect)) return false;
        pointAt((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        return true;
    }
    // The pointer moved: the first open menu of the track order takes it.
    void track()
    {
        const PopupMenuId menu = menus().firstOpen(PopupMenus::TrackOrder);
        if (menu != PopupMenuId::Count) menus()[menu].track();
    }
    // A left click with the pointer where it is: the press hovers, the
    // release's menu stage runs the row; true when a menu took it.
    bool click()
    {
        const PopupMenuId menu = menus().firstOpen(PopupMenus::TrackOrder);
        if (menu != PopupMenuId::Count) menus()[menu].hover();
        bool handled = false;
        return popupMenus().releaseOnPopupMenu(handled);
    }
    // Clicks a visible row of the open menu.
    bool clickRow(PopupMenuId menu, int row)
    {
        if (!pointAtRow(menu, row)) return false;
        track();
        return click();
    }

    std::set<int> shownRows(PopupMenuId menu, const std::vector<int>& ids) const
    {
        std::set<int> shown;
        tz2::RectFloat rect;
        for (int id : ids)
            if (menus()[menu].getRowRect(id, rect)) shown.insert(id);
        return shown;
    }
    bool isOpen(PopupMenuId menu) const { return menus()[menu].isOpen(); }
    std::wstring message() const { return overlays().centredMessage().isShown() ? m_Message->getText() : L""; }
    void hideMessage() { overlays().centredMessage().hide(); }

    double time = 0.0;

private:
    tz2::PtrOf<tz2::Text> m_Message;
};

inline std::string names(const std::set<int>& ids)
{
    std::string made;
    for (int id : ids) made += std::to_string(id) + " ";
    return made;
}

} // namespace tz2test
