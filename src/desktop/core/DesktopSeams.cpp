// The desktop's standard font dialog, the default of its font seam.
#include "desktop/core/DesktopSeams.h"

bool showFontDialog(HWND owner, LOGFONTW& font, COLORREF& color)
{
    CHOOSEFONTW choice = {};
    choice.lStructSize = sizeof(choice);
    choice.hwndOwner = owner;
    choice.lpLogFont = &font;
    choice.Flags = CF_SCREENFONTS | CF_EFFECTS | (font.lfFaceName[0] ? CF_INITTOLOGFONTSTRUCT : 0);
    choice.rgbColors = color;
    if (!ChooseFontW(&choice)) return false;
    color = choice.rgbColors;
    return true;
}
