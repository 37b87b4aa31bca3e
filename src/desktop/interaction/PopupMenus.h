// The twelve popup menus of the desktop: one frame per menu of
// ORVIDE_POPUP_MENUS, each driven by its table (its description: rows with
// their commands and conditions, and its departures from the frame), and
// the orders in which the input handlers and the per-frame update walk them.
// The tables are the menus' rows (core/menus/rows/MenuRows.h). One
// instance, the menus part's (core/menus/DesktopMenus.h); main thread only.
//
// The orders, sub-menus before their parents where a handler takes the
// first open menu:
// - press: the menu the left press hovers (the move-copy-paste menu takes
//   no press);
// - track: the one menu a pointer move tracks;
// - release: the menu whose hovered row the left release runs;
// - update: the per-frame update's, in two parts: the gesture menus and the
//   yes/no question are updated between them;
// - the families a press closes one level of (the steps and their flags are
//   the table of PopupMenuClosing.h): the change-colour menu, then the first
//   open of the settings family, the screen menu, the first open of the icon
//   family and the icon menu;
// - a move with the right or middle button held closes the change-colour
//   menu, the first open of the settings family (with its parents) and the
//   first open of the drag's icon family, the icon family without the
//   move-copy-paste menu (with the icon menu).
#pragma once

#include "desktop/interaction/PopupMenuFrame.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class PopupMenus {
public:
    using Id = PopupMenuId;

    static constexpr Id PressOrder[] = {Id::Language,     Id::Theme,       Id::ChangeColor, Id::Options,
                                        Id::Add,          Id::OpenWith,    Id::Size,        Id::Arrange,
                                        Id::SortingGroup, Id::ScreenProps, Id::IconProps};
    static constexpr Id TrackOrder[] = {Id::Language,      Id::Theme,        Id::ChangeColor, Id::Options,
                                        Id::Add,           Id::OpenWith,     Id::Size,        Id::Arrange,
                                        Id::MoveCopyPaste, Id::SortingGroup, Id::ScreenProps, Id::IconProps};
    static constexpr Id ReleaseOrder[] = {Id::Language,      Id::Theme,        Id::ChangeColor, Id::Options,
                                          Id::OpenWith,      Id::Add,          Id::Size,        Id::Arrange,
                                          Id::MoveCopyPaste, Id::SortingGroup, Id::IconProps,   Id::ScreenProps};
    static constexpr Id UpdateOrderBeforeGestures[] = {
        Id::IconProps, Id::ChangeColor, Id::ScreenProps,   Id::Options,      Id::Add,
        Id::Size,      Id::Arrange,     Id::MoveCopyPaste, Id::SortingGroup, Id::OpenWith};
    static constexpr Id UpdateOrderAfterGestures[] = {Id::Language, Id::Theme};
    static constexpr Id CloseSettingsFamily[] = {Id::Language, Id::Theme, Id::Options, Id::Add};
    static constexpr Id CloseIconFamily[] = {Id::Size, Id::Arrange, Id::MoveCopyPaste, Id::SortingGroup, Id::OpenWith};
    static constexpr Id DragCloseIconFamily[] = {Id::Size, Id::Arrange, Id::SortingGroup, Id::OpenWith};

    // The table of each menu, asked once per menu at construction.
    using Tables = std::function<PopupMenuDescription(Id)>;

    // Every frame takes its menu's table, kept here; without tables every
    // menu has none and never opens. The host is borrowed and outlives the
    // menus.
    PopupMenus(PopupMenuHost& host, const Tables& tables);
    ~PopupMenus();
    PopupMenus(const PopupMenus&) = delete;
    PopupMenus& operator=(const PopupMenus&) = delete;

    PopupMenuFrame& operator[](Id id) { return *m_Frames[static_cast<int>(id)]; }
    const PopupMenuFrame& operator[](Id id) const { return *m_Frames[static_cast<int>(id)]; }

    // The first menu of `order` that is opening or open; `Id::Count` when
    // none is.
    template <size_t N>
    Id firstOpen(const Id (&order)[N]) const
    {
        for (Id id : order)
            if ((*this)[id].isOpen()) return id;
        return Id::Count;
    }
    // Some menu is opening or open.
    bool isAnyOpen() const;
    // Seam: the menu's frame made anew from another table.
    void replace(Id id, PopupMenuDescription table);

    // Builds every menu (at scene construction).
    void buildAll();
    // The per-frame steps of the menus of one part of the update order.
    template <size_t N>
    void update(const Id (&order)[N])
    {
        for (Id id : order) (*this)[id].update();
    }

private:
    PopupMenuHost& m_Host;
    // Each frame holds its table by reference.
    PopupMenuDescription m_Tables[kPopupMenuCount];
    std::unique_ptr<PopupMenuFrame> m_Frames[kPopupMenuCount];
};
