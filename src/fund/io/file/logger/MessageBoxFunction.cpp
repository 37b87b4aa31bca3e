/*
 * Routes modal boxes through a replaceable function pointer that starts out as the Windows message
 * box, owned by whatever window the calling thread has set.
 */
#include "fund/io/file/logger/MessageBoxFunction.h"

#include <windows.h>

namespace tz2 {
namespace {

thread_local HWND g_BoxOwner = nullptr;

} // namespace

int showMessageBox(const std::wstring& caption, const std::wstring& text, int type)
{
    return MessageBoxW(g_BoxOwner, text.c_str(), caption.c_str(), static_cast<UINT>(type));
}

MessageBoxFunc messageBoxFunction = &showMessageBox;

void setBoxOwner(HWND__* owner) { g_BoxOwner = owner; }

HWND__* getBoxOwner() { return g_BoxOwner; }

} // namespace tz2
