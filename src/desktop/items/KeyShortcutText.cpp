// Names of virtual keys for the key-shortcut badge, from the keyboard layout.
#include "desktop/items/KeyShortcutText.h"

#include <windows.h>

namespace {

// Keys whose scan code needs the extended flag for the layout to name them
// (otherwise "Delete" reads as the numpad's "Num Del", and so on).
bool isExtendedKey(int key)
{
    switch (key) {
    case VK_INSERT:
    case VK_DELETE:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_DIVIDE:
    case VK_NUMLOCK:
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
    case VK_SNAPSHOT:
        return true;
    default:
        return false;
    }
}

// The names of keys the layout may leave unnamed (Wine's layouts give the
// numeric keypad no scan codes): the keypad and the function keys.
std::wstring fallbackName(int key)
{
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return L"Num " + std::to_wstring(key - VK_NUMPAD0);
    if (key >= VK_F1 && key <= VK_F24) return L"F" + std::to_wstring(key - VK_F1 + 1);
    switch (key) {
    case VK_MULTIPLY:
        return L"Num *";
    case VK_ADD:
        return L"Num +";
    case VK_SUBTRACT:
        return L"Num -";
    case VK_DECIMAL:
        return L"Num Del";
    case VK_DIVIDE:
        return L"Num /";
    default:
        return L"#" + std::to_wstring(key);
    }
}

} // namespace

std::wstring keyName(int virtualKey)
{
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return std::wstring(1, static_cast<wchar_t>(virtualKey));
    const UINT scanCode = MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC);
    if (scanCode != 0) {
        LONG keyData = static_cast<LONG>(scanCode << 16);
        if (isExtendedKey(virtualKey)) keyData |= 1L << 24;
        wchar_t name[64] = {};
        const int length = GetKeyNameTextW(keyData, name, 64);
        if (length > 0) return std::wstring(name, static_cast<size_t>(length));
    }
    return fallbackName(virtualKey);
}

std::wstring keyShortcutText(const std::vector<int>& virtualKeys)
{
    std::wstring text;
    bool previousSingle = true;
    for (int key : virtualKeys) {
        const std::wstring name = keyName(key);
        const bool single = name.size() == 1;
        if (!text.empty() && !(single && previousSingle)) text += L' ';
        text += name;
        previousSingle = single;
    }
    return text;
}
