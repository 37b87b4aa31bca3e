// The desktop's standard font and picture dialogs, the defaults of their seams.
#include "desktop/core/DesktopSeams.h"

#include "app/DialogCentring.h"
#include "app/FileDialog.h"
#include "fund/io/file/Filename.h"

bool showPictureDialog(std::wstring& path)
{
    tz2::Filename chosen;
    if (!tz2::showLoadFileDialog(chosen, L"Jpg", {{L"Jpg", L"*.jpg"}})) return false;
    path = chosen.getFullPath();
    return true;
}

bool showFontDialog(HWND owner, LOGFONTW& font, COLORREF& color)
{
    CHOOSEFONTW choice = {};
    choice.lStructSize = sizeof(choice);
    choice.hwndOwner = owner;
    choice.lpLogFont = &font;
    // Centred on the work area, as the program's own dialogs are.
    choice.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_ENABLEHOOK | (font.lfFaceName[0] ? CF_INITTOLOGFONTSTRUCT : 0);
    choice.lpfnHook = &tz2::centringDialogHook;
    choice.rgbColors = color;
    if (!ChooseFontW(&choice)) return false;
    color = choice.rgbColors;
    return true;
}
