// The screen menu's description: rows, hit order, locks and where it departs from the popup menu frame.
#include "desktop/interaction/ScreenPropsMenu.h"

#include "desktop/interaction/PopupMenuState.h"

PopupMenuDescription screenPropsMenu()
{
    using W = PopupMenuCellWidth;
    PopupMenuDescription d;
    d.languageGroup = L"screenprops";
    d.rows = {
        {ScreenRowNew, L"new"},         {ScreenRowPaste, L"paste", ScreenMenuClipboardHolds},
        {ScreenRowOptions, L"options"}, {ScreenRowSelectionTool, L"selectionmode"},
        {ScreenRowSearch, L"search"},
    };
    // The last line: "selectall" over its own width, "inscreen" the rest.
    PopupMenuRow selectAll{ScreenRowSelectAll, L"selectall"};
    selectAll.width = W::Own;
    d.rows.push_back(selectAll);
    PopupMenuRow inView{ScreenRowSelectAllInView, L"inscreen"};
    inView.joinsLine = true;
    inView.width = W::Rest;
    inView.partnerId = ScreenRowSelectAll;
    d.rows.push_back(inView);

    d.hitOrder = {ScreenRowNew,    ScreenRowOptions,   ScreenRowPaste,          ScreenRowSelectionTool,
                  ScreenRowSearch, ScreenRowSelectAll, ScreenRowSelectAllInView};
    d.referenceRowId = ScreenRowNew;
    d.anchorOffset = 27;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    // Refused while it opens or is open: no refresh in place.
    d.reshow = PopupMenuReshow::Ignore;
    // The row that opened a sub-menu stays lit while it is open; under the
    // change-colour menu the rest stays as it is.
    d.locks = {
        {PopupMenuId::Add, ScreenRowNew}, {PopupMenuId::Options, ScreenRowOptions}, {PopupMenuId::ChangeColor, -1}};
    return d;
}
