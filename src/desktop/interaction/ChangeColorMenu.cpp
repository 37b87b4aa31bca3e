// The change-colour menu's table: its grid of cells, their ancestors and where it departs from the frame.
#include "desktop/interaction/ChangeColorMenu.h"

PopupMenuDescription changeColorMenuDescription()
{
    PopupMenuDescription d;
    d.languageGroup = L"changecolor";
    // A line: its label (starting after `after`, lit with `parent`), then
    // its variant cells, each lit with the label.
    auto line = [&d](bool generalOnly, int after, int parent, int id, const wchar_t* key,
                     std::initializer_list<std::pair<int, const wchar_t*>> cells) {
        const int condition = generalOnly ? ChangeColorGeneralMode : PopupMenuRow::Always;
        PopupMenuRow label{id, key, condition};
        label.width = PopupMenuCellWidth::Own;
        label.keepOwnAlone = true;
        label.startsAfterId = after;
        label.partnerId = parent;
        d.rows.push_back(label);
        for (const auto& cell : cells) {
            PopupMenuRow made{cell.first, cell.second, condition};
            made.width = PopupMenuCellWidth::Own;
            made.joinsLine = true;
            made.partnerId = id;
            d.rows.push_back(made);
        }
    };
    const bool G = true;
    line(G, -1, -1, 6, L"background", {{99, L"disabled"}});
    line(G, -1, -1, 19, L"menu", {{20, L"over"}, {21, L"marked"}});
    line(G, 19, 19, 23, L"text", {{24, L"over"}, {25, L"marked"}});
    line(!G, -1, -1, 1, L"icon", {{2, L"over"}, {3, L"marked"}});
    line(!G, 1, 1, 35, L"highlight", {{36, L"over"}, {37, L"marked"}});
    line(!G, 1, 1, 15, L"text", {{16, L"over"}, {17, L"marked"}});
    line(!G, 15, 15, 38, L"highlight", {{39, L"over"}, {40, L"marked"}});
    // The group's line stands under its ancestor, "icon".
    line(G, 1, 1, 115, L"group", {{116, L"over"}, {117, L"marked"}});
    line(G, -1, -1, 118, L"selcolor", {{119, L"markeds"}});
    line(!G, -1, -1, kChangeColorResetRow, L"reset", {});
    d.hitOrder = {
        1,  2,  3, kChangeColorResetRow, 6, 99, 15, 16, 17, 115, 116, 117, 118, 119, 19, 20, 21, 23, 24, 25, 35, 36, 37,
        38, 39, 40};
    d.referenceRowId = 1;
    d.anchorOffset = 27;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return d;
}
