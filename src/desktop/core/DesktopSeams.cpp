// The desktop's standard picture dialog, the default of its seam.
#include "desktop/core/DesktopSeams.h"

#include "app/FileDialog.h"
#include "fund/io/file/Filename.h"

bool showPictureDialog(std::wstring& path)
{
    tz2::Filename chosen;
    if (!tz2::showLoadFileDialog(chosen, L"Jpg", {{L"Jpg", L"*.jpg"}})) return false;
    path = chosen.getFullPath();
    return true;
}
