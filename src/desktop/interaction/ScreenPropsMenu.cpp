// The screen menu's description: rows, hit order, locks and where it departs from the popup menu frame.
#include "desktop/interaction/ScreenPropsMenu.h"

#include "desktop/interaction/PopupMenuState.h"

PopupMenuDescription screenPropsMenu()
{
    using W = PopupMenuCellWidth;
    PopupMenuDescription d;
    d.languageGroup = L"screenprops";
    d.rows = {
        {ScreenMenuNew, L"new"},         {ScreenMenuPaste, L"paste", ScreenMenuClipboardHolds},
        {ScreenMenuOptions, L"options"}, {ScreenMenuSelectionTool, L"selectionmode"},
        {ScreenMenuSearch, L"search"},
    };
    // The last line: "selectall" over its own width, "inscreen" the rest.
    PopupMenuRow selectAll{ScreenMenuSelectAll, L"selectall"};
    selectAll.width = W::Own;
    d.rows.push_back(selectAll);
    PopupMenuRow inView{ScreenMenuSelectAllInView, L"inscreen"};
    inView.joinsLine = true;
    inView.width = W::Rest;
    inView.partnerId = ScreenMenuSelectAll;
    d.rows.push_back(inView);

    d.hitOrder = {ScreenMenuNew,    ScreenMenuOptions,   ScreenMenuPaste,          ScreenMenuSelectionTool,
                  ScreenMenuSearch, ScreenMenuSelectAll, ScreenMenuSelectAllInView};
    d.referenceRowId = ScreenMenuNew;
    d.anchorOffset = 27;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    // Refused while it opens or is open: no refresh in place.
    d.reshow = PopupMenuReshow::Ignore;
    // The row that opened a sub-menu stays lit while it is open; under the
    // change-colour menu the rest stays as it is.
    d.locks = {
        {PopupMenuId::Add, ScreenMenuNew}, {PopupMenuId::Options, ScreenMenuOptions}, {PopupMenuId::ChangeColor, -1}};
    return d;
}
