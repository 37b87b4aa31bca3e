// The arrange menu's table: its rows, their conditions and where it departs from the frame.
#include "desktop/interaction/ArrangeMenu.h"

PopupMenuDescription arrangeMenuDescription()
{
    PopupMenuDescription d;
    d.languageGroup = L"arrange";
    PopupMenuRow front{ArrangeBringToFront, L"bringtofront", ArrangeNotAllInScreenSpace};
    front.measuredWhenHidden = true;
    d.rows = {front,
              {ArrangeMoveToMiddle, L"movetomiddle", ArrangeNotAllInDesktopSpace},
              {ArrangeSendToBack, L"sendtoback", ArrangeNotAllInBackSpace}};
    d.hitOrder = {ArrangeSendToBack, ArrangeBringToFront, ArrangeMoveToMiddle};
    d.referenceRowId = ArrangeSendToBack;
    d.anchorOffset = 26;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return d;
}
