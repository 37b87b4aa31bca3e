#include "fund/io/file/logger/MessageBoxFunction.h"

#include <windows.h>

namespace tz2 {

int showMessageBox(const std::wstring& caption, const std::wstring& text, int type)
{
    return MessageBoxW(nullptr, text.c_str(), caption.c_str(), static_cast<UINT>(type));
}

MessageBoxFunc messageBoxFunction = &showMessageBox;

} // namespace tz2
