// The change-colour menu's rows: a grid of the colour settings' labels and their variant cells.
#include "desktop/core/menus/rows/MenuRows.h"

#include "desktop/base/ColorScheme.h"
#include "desktop/core/colors/DesktopColors.h"
#include "desktop/core/menus/DesktopMenus.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/interaction/PopupMenuTable.h"

#include <initializer_list>
#include <utility>

// A grid of colour labels and their variant cells, in the settings'
// (general) or the marked icons' (icon) mode. Each line begins with a label
// ("icon" for the icon colour) followed by its "over" and "marked" cells,
// every cell as wide as its text; a line that refines another begins where
// that line's label ends. A hit lights the cell and its ancestors (the
// labels it refines, nearest first) with up to four bars. The cells' ids are
// the colour table's change-colour column (ColorScheme.h). Every cell runs
// its colour command and keeps the menu open; never refreshed in place.
PopupMenuDescription changeColorMenuRows(DesktopMenus& menus, DesktopColors& colors)
{
    using W = PopupMenuCellWidth;
    PopupMenuTable t(L"changecolor");
    using S = ColorSlot;
    const int none = -1;
    const PopupMenuTable::Condition generalMode = [&colors] { return !colors.isIconMode(); };
    auto chosen = [&menus, &colors](int id) {
        return [&menus, &colors, id] {
            menus.context().m_bColorChosen = true;
            colors.runColorCommand(id);
        };
    };
    // A line: its label (starting after the label `after`, lit with the
    // label `parent`), then its variant cells, each lit with the label.
    auto line = [&](bool generalOnly, int after, int parent, int id, const wchar_t* key,
                    std::initializer_list<std::pair<S, const wchar_t*>> cells) {
        PopupMenuTable::Row label = t.row(id, key);
        label.width(W::Own).keepOwnAlone().startsAfter(after).partner(parent).runs(chosen(id));
        if (generalOnly) label.when(generalMode);
        for (const auto& [slot, text] : cells) {
            PopupMenuTable::Row made = t.cell(changeColorCell(slot), text);
            made.width(W::Own).partner(id).runs(chosen(changeColorCell(slot)));
            if (generalOnly) made.when(generalMode);
        }
    };
    auto cell = [](S slot) { return changeColorCell(slot); };
    const int icon = cell(S::Icon), menu = cell(S::Menu), iconText = cell(S::IconText);
    const bool G = true;
    line(G, none, none, cell(S::Background), L"background", {{S::Disabled, L"disabled"}});
    line(G, none, none, menu, L"menu", {{S::MenuOver, L"over"}, {S::MenuMarked, L"marked"}});
    line(G, menu, menu, cell(S::MenuText), L"text", {{S::MenuTextOver, L"over"}, {S::MenuTextMarked, L"marked"}});
    line(!G, none, none, icon, L"icon", {{S::IconOver, L"over"}, {S::IconMarked, L"marked"}});
    line(!G, icon, icon, cell(S::IconHighlight), L"highlight",
         {{S::IconHighlightOver, L"over"}, {S::IconHighlightMarked, L"marked"}});
    line(!G, icon, icon, iconText, L"text", {{S::IconTextOver, L"over"}, {S::IconTextMarked, L"marked"}});
    line(!G, iconText, iconText, cell(S::IconTextHighlight), L"highlight",
         {{S::IconTextHighlightOver, L"over"}, {S::IconTextHighlightMarked, L"marked"}});
    // The group's line stands under its ancestor, "icon".
    line(G, icon, icon, cell(S::Group), L"group", {{S::GroupOver, L"over"}, {S::GroupMarked, L"marked"}});
    line(G, none, none, cell(S::Selection), L"selcolor", {{S::SelectionMarked, L"markeds"}});
    line(!G, none, none, ColorRowReset, L"reset", {});

    PopupMenuDescription& d = t.description();
    d.hitOrder = {icon,
                  cell(S::IconOver),
                  cell(S::IconMarked),
                  ColorRowReset,
                  cell(S::Background),
                  cell(S::Disabled),
                  iconText,
                  cell(S::IconTextOver),
                  cell(S::IconTextMarked),
                  cell(S::Group),
                  cell(S::GroupOver),
                  cell(S::GroupMarked),
                  cell(S::Selection),
                  cell(S::SelectionMarked),
                  menu,
                  cell(S::MenuOver),
                  cell(S::MenuMarked),
                  cell(S::MenuText),
                  cell(S::MenuTextOver),
                  cell(S::MenuTextMarked),
                  cell(S::IconHighlight),
                  cell(S::IconHighlightOver),
                  cell(S::IconHighlightMarked),
                  cell(S::IconTextHighlight),
                  cell(S::IconTextHighlightOver),
                  cell(S::IconTextHighlightMarked)};
    d.referenceRowId = icon;
    d.anchorOffset = 27;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return t.take();
}
