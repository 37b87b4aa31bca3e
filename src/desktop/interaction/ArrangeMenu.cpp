// The arrange menu's table: its rows, their conditions and where it departs from the frame.
#include "desktop/interaction/ArrangeMenu.h"

PopupMenuDescription arrangeMenuDescription()
{
    PopupMenuDescription d;
    d.languageGroup = L"arrange";
    PopupMenuRow front{ArrangeRowBringToFront, L"bringtofront", ArrangeNotAllInScreenSpace};
    front.measuredWhenHidden = true;
    d.rows = {front,
              {ArrangeRowMoveToMiddle, L"movetomiddle", ArrangeNotAllInDesktopSpace},
              {ArrangeRowSendToBack, L"sendtoback", ArrangeNotAllInBackSpace}};
    d.hitOrder = {ArrangeRowSendToBack, ArrangeRowBringToFront, ArrangeRowMoveToMiddle};
    d.referenceRowId = ArrangeRowSendToBack;
    d.anchorOffset = 26;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return d;
}
