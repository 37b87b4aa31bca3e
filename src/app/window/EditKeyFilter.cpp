#include "app/window/EditKeyFilter.h"

#include <commctrl.h>

#include <memory>

namespace tz2 {
namespace {

// The id of the filter among the control's subclasses, and the window
// property that holds its action.
const UINT_PTR kEditKeyFilterId = 0x4f4b4559; // "OKEY"
const wchar_t kActionProperty[] = L"OrvideEditKeyAction";

EditKeyAction* actionOf(HWND edit) { return static_cast<EditKeyAction*>(GetPropW(edit, kActionProperty)); }

bool isActingKey(WPARAM key) { return key == VK_RETURN || key == VK_ESCAPE; }

// The character messages that Enter (also with Ctrl: line feed) and Escape make.
bool isActingCharacter(WPARAM character) { return character == L'\r' || character == L'\n' || character == 27; }

// The next control of the edit's dialog that takes the focus (the previous
// one with Shift) gets it, its text selected as the dialog manager selects
// it.
void moveFocusOn(HWND edit)
{
    HWND next = GetNextDlgTabItem(GetParent(edit), edit, GetKeyState(VK_SHIFT) < 0);
    if (!next || next == edit) return;
    SetFocus(next);
    if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(next, EM_SETSEL, 0, -1);
}

LRESULT CALLBACK editKeyFilterProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR tabs)
{
    EditKeyAction* action = actionOf(edit);
    const bool tabMovesFocus = tabs != 0;
    switch (message) {
    case WM_GETDLGCODE: {
        const LRESULT code = DefSubclassProc(edit, message, wParam, lParam);
        const MSG* pending = reinterpret_cast<const MSG*>(lParam);
        if (pending && pending->message == WM_KEYDOWN && isActingKey(pending->wParam)) return code | DLGC_WANTALLKEYS;
        return code;
    }
    case WM_KEYDOWN:
        if (wParam == VK_TAB && tabMovesFocus) {
            moveFocusOn(edit);
            return 0;
        }
        if (!isActingKey(wParam)) break;
        if (action && *action) {
            // A copy: the action may destroy the control, and with it `action`.
            EditKeyAction run = *action;
            run(static_cast<int>(wParam));
        }
        return 0;
    case WM_KEYUP:
        if (isActingKey(wParam) || (wParam == VK_TAB && tabMovesFocus)) return 0;
        break;
    case WM_CHAR:
        if (isActingCharacter(wParam) || (wParam == L'\t' && tabMovesFocus)) return 0;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(edit, &editKeyFilterProc, kEditKeyFilterId);
        RemovePropW(edit, kActionProperty);
        delete action;
        break;
    default:
        break;
    }
    return DefSubclassProc(edit, message, wParam, lParam);
}

} // namespace

bool installEditKeyFilter(HWND edit, EditKeyAction action, bool tabMovesFocus)
{
    if (!edit || !IsWindow(edit)) return false;
    auto owned = std::make_unique<EditKeyAction>(std::move(action));
    // Put on again: the new action replaces the old one.
    EditKeyAction* previous = actionOf(edit);
    if (!SetPropW(edit, kActionProperty, owned.get())) return false;
    if (!SetWindowSubclass(edit, &editKeyFilterProc, kEditKeyFilterId, tabMovesFocus ? 1 : 0)) {
        if (previous)
            SetPropW(edit, kActionProperty, previous);
        else
            RemovePropW(edit, kActionProperty);
        return false;
    }
    owned.release();
    delete previous;
    return true;
}

std::wstring getWholeWindowText(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, &text[0], length + 1);
    text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
    return text;
}

} // namespace tz2
