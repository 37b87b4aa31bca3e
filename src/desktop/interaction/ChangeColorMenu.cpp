// The change-colour menu's table: its grid of cells, their ancestors and where it departs from the frame.
#include "desktop/interaction/ChangeColorMenu.h"

#include "desktop/base/ColorScheme.h"

PopupMenuDescription changeColorMenuDescription()
{
    PopupMenuDescription d;
    d.languageGroup = L"changecolor";
    // A line: its label (starting after the label `after`, lit with the
    // label `parent`), then its variant cells, each lit with the label.
    using S = ColorSlot;
    // Stands for "no row" in the `after` and `parent` arguments of the lines that start on their
    // own.
    const int none = -1;
    // Appends one label row and then its cells to `d.rows`, so the order of the calls below is the
    // order of the rows. The background call, for example, adds two rows: the label and
    // "disabled".
    auto line = [&d](bool generalOnly, int after, int parent, int id, const wchar_t* key,
                     std::initializer_list<std::pair<S, const wchar_t*>> cells) {
        // General-only lines carry the general-mode condition on the label and on each cell alike,
        // so a line appears or disappears as a whole.
        const int condition = generalOnly ? ChangeColorGeneralMode : PopupMenuRow::Always;
        PopupMenuRow label{id, key, condition};
        label.width = PopupMenuCellWidth::Own;
        label.keepOwnAlone = true;
        label.startsAfterId = after;
        label.partnerId = parent;
        d.rows.push_back(label);
        for (const auto& cell : cells) {
            PopupMenuRow made{changeColorCell(cell.first), cell.second, condition};
            made.width = PopupMenuCellWidth::Own;
            // Keeps the cell on its label's line; `partnerId` below ties it to that label, not to
            // the cell before it.
            made.joinsLine = true;
            made.partnerId = id;
            d.rows.push_back(made);
        }
    };
    auto cell = [](S slot) { return changeColorCell(slot); };
    // These three ids are kept by name because later lines hang from them as ancestors.
    const int icon = cell(S::Icon), menu = cell(S::Menu), iconText = cell(S::IconText);
    const bool G = true;
    line(G, none, none, cell(S::Background), L"background", {{S::Disabled, L"disabled"}});
    line(G, none, none, menu, L"menu", {{S::MenuOver, L"over"}, {S::MenuMarked, L"marked"}});
    // The menu row is both the label this one starts after and the one it is lit with.
    line(G, menu, menu, cell(S::MenuText), L"text", {{S::MenuTextOver, L"over"}, {S::MenuTextMarked, L"marked"}});
    line(!G, none, none, icon, L"icon", {{S::IconOver, L"over"}, {S::IconMarked, L"marked"}});
    line(!G, icon, icon, cell(S::IconHighlight), L"highlight",
         {{S::IconHighlightOver, L"over"}, {S::IconHighlightMarked, L"marked"}});
    line(!G, icon, icon, iconText, L"text", {{S::IconTextOver, L"over"}, {S::IconTextMarked, L"marked"}});
    // Hangs from the icon's text, which itself hangs from "icon", so this label stands at the
    // third level. Its key "highlight" is the same as the icon highlight's; the ids tell the two
    // apart.
    line(!G, iconText, iconText, cell(S::IconTextHighlight), L"highlight",
         {{S::IconTextHighlightOver, L"over"}, {S::IconTextHighlightMarked, L"marked"}});
    // The group's line stands under its ancestor, "icon".
    line(G, icon, icon, cell(S::Group), L"group", {{S::GroupOver, L"over"}, {S::GroupMarked, L"marked"}});
    // The cell's key is "markeds", not the "marked" of the other lines, so it looks up a text of
    // its own.
    line(G, none, none, cell(S::Selection), L"selcolor", {{S::SelectionMarked, L"markeds"}});
    // Reset is a plain row id rather than a colour slot's cell, and has no variants.
    line(!G, none, none, ColorRowReset, L"reset", {});
    // Holds each of the 26 rows made above exactly once, in an order different from the rows'. A
    // row added above needs its id here as well.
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
    // The "icon" label has the condition Always, so the reference row is there with and without
    // general mode.
    d.referenceRowId = icon;
    d.anchorOffset = 27;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return d;
}
