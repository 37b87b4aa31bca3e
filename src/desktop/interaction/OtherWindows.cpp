// The other programs' top-level windows: which they are, and minimising, counting, remembering, restoring and describing them.
#include "desktop/interaction/OtherWindows.h"

#include <algorithm>

namespace {

// The default source of the windows: it forwards to the Win32 calls and keeps nothing between
// them, so one instance can serve several `OtherWindows` objects.
class SystemWindows final : public OtherWindows::Enumeration {
public:
    void forEach(WNDENUMPROC callback, LPARAM data) override { EnumWindows(callback, data); }
    HWND top() override { return GetTopWindow(nullptr); }
    HWND below(HWND window) override { return GetWindow(window, GW_HWNDNEXT); }
};

// Holds only for callbacks that were started with `this` as their data, as the `forEach` calls
// below do.
OtherWindows& self(LPARAM data) { return *reinterpret_cast<OtherWindows*>(data); }

} // namespace

OtherWindows::Enumeration& OtherWindows::systemWindows()
{
    // Static, because the constructor's default argument borrows the reference and keeps it after
    // this call.
    static SystemWindows windows;
    return windows;
}

OtherWindows::OtherWindows(HWND view, HWND helper, Enumeration& windows)
    : m_hView(view), m_hHelper(helper), m_Windows(windows)
{}

bool OtherWindows::readTitle(HWND window, std::wstring& title)
{
    wchar_t buffer[2000] = {};
    DWORD_PTR length = 0;
    // A result of 0 is a failure or a time-out, a length of 0 an untitled window; `title` keeps
    // its old value in both cases.
    if (!SendMessageTimeoutW(window, WM_GETTEXT, 2000, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG,
                             kTitleTimeoutMilliseconds, &length) ||
        length == 0)
        return false;
    // The length is the other window's own answer, so it is capped at what the buffer holds beside
    // the terminator: an answer of 5000 still takes 1999 characters.
    title.assign(buffer, std::min<size_t>(length, 1999));
    return true;
}

bool OtherWindows::isOtherWindow(HWND window) const
{
    std::wstring title;
    return isOtherWindow(window, title);
}

// The title asked once, with the time-out, serves both tests: GetWindowTextW
// would ask a window of this process again, and wait for it.
bool OtherWindows::isOtherWindow(HWND window, std::wstring& title) const
{
    // The tests that need no answer from the window come first, so a hidden window or one of the
    // application's own is never sent the title message.
    if (!window || !IsWindowVisible(window) || !IsWindow(window) || isApplicationWindow(window)) return false;
    if (!readTitle(window, title)) return false;
    return title != L"Program Manager" && title != L"Start";
}

BOOL CALLBACK OtherWindows::minimizeOtherWindowProc(HWND window, LPARAM data)
{
    if (self(data).isOtherWindow(window)) ShowWindowAsync(window, SW_SHOWMINIMIZED);
    // TRUE keeps the enumeration going; FALSE would end it at this window.
    return TRUE;
}

BOOL CALLBACK OtherWindows::countOtherWindowProc(HWND window, LPARAM data)
{
    // The minimised test comes first because it is cheap, while the title may cost the whole
    // time-out for each window.
    if (!IsIconic(window) && self(data).isOtherWindow(window)) ++self(data).m_iCount;
    return TRUE;
}

BOOL CALLBACK OtherWindows::collectOtherWindowProc(HWND window, LPARAM data)
{
    // Duplicates are not looked for: two collections in a row hold a handle twice, which
    // `isRememberedWindow` does not mind.
    if (!IsIconic(window) && self(data).isOtherWindow(window)) self(data).m_RememberedWindows.push_back(window);
    return TRUE;
}

BOOL CALLBACK OtherWindows::restoreRememberedWindowProc(HWND window, LPARAM data)
{
    OtherWindows& windows = self(data);
    // The full test runs again because the window may have changed since it was remembered. The
    // remembered list is not emptied, so a later call can restore the same windows once more.
    if (IsIconic(window) && windows.isRememberedWindow(window) && windows.isOtherWindow(window))
        ShowWindowAsync(window, SW_RESTORE);
    return TRUE;
}

void OtherWindows::minimizeOtherWindows()
{
    m_Windows.forEach(&minimizeOtherWindowProc, reinterpret_cast<LPARAM>(this));
}

int OtherWindows::countOtherWindows()
{
    // The callback only adds to the member, so a count left from an earlier call must go first.
    m_iCount = 0;
    m_Windows.forEach(&countOtherWindowProc, reinterpret_cast<LPARAM>(this));
    return m_iCount;
}

void OtherWindows::collectOtherWindows() { m_Windows.forEach(&collectOtherWindowProc, reinterpret_cast<LPARAM>(this)); }

void OtherWindows::restoreRememberedWindows()
{
    m_Windows.forEach(&restoreRememberedWindowProc, reinterpret_cast<LPARAM>(this));
}

bool OtherWindows::isRememberedWindow(HWND window) const
{
    return std::find(m_RememberedWindows.begin(), m_RememberedWindows.end(), window) != m_RememberedWindows.end();
}

template <class Visit>
void OtherWindows::walkAbove(Visit visit)
{
    // Ends at the first of the application's windows or at the bottom. When both application
    // handles are null nothing stops it early and the whole Z order is walked.
    for (HWND window = m_Windows.top(); window && !isApplicationWindow(window); window = m_Windows.below(window)) {
        std::wstring title;
        if (!IsIconic(window) && isOtherWindow(window, title)) visit(window, title);
    }
}

void OtherWindows::rememberWindowsAbove()
{
    m_RememberedWindows.clear();
    walkAbove([this](HWND window, const std::wstring&) { m_RememberedWindows.push_back(window); });
}

void OtherWindows::describe(HWND window, const std::wstring& title, std::wstring& out)
{
    WINDOWINFO info = {};
    // GetWindowInfo requires the structure's size to be set before the call.
    info.cbSize = sizeof(info);
    GetWindowInfo(window, &info);
    const DWORD style = info.dwExStyle;
    out += title;
    out += L'(';
    out += info.dwWindowStatus == WS_ACTIVECAPTION ? L'a' : L'd';
    const struct {
        DWORD bits;
        wchar_t letter;
    } letters[] = {
        {WS_EX_NOACTIVATE, L'x'},     {WS_EX_TRANSPARENT, L't'},
        {WS_EX_APPWINDOW, L'A'},      {WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE, L'p'},
        {WS_EX_TOPMOST, L'T'},        {WS_EX_OVERLAPPEDWINDOW, L'O'},
        {WS_EX_NOPARENTNOTIFY, L'P'}, {WS_EX_NOINHERITLAYOUT, L'l'},
    };
    // One style bit can give several letters: an inactive window titled "Editor" with only the
    // topmost bit, 8, matches both the `p` and the `T` row and becomes "Editor(dpT8)".
    for (const auto& letter : letters)
        if (style & letter.bits) out += letter.letter;
    out += std::to_wstring(style);
    out += L')';
}

int OtherWindows::describeWindowsAbove()
{
    m_AboveDescription.clear();
    int count = 0;
    walkAbove([&](HWND window, const std::wstring& title) {
        describe(window, title, m_AboveDescription);
        m_AboveDescription += L',';
        ++count;
    });
    return count;
}

int OtherWindows::describeAllWindows()
{
    m_AllDescription.clear();
    int count = 0;
    // Not `walkAbove`: that stops at the application's windows and passes over untitled ones, and
    // both belong in this list.
    for (HWND window = m_Windows.top(); window; window = m_Windows.below(window)) {
        if (!IsWindowVisible(window) || !IsWindow(window) || IsIconic(window)) continue;
        std::wstring title;
        // The answer is ignored on purpose of the listing: a window with no title, or none in
        // time, still gets an entry, with nothing before the bracket.
        readTitle(window, title);
        describe(window, title, m_AllDescription);
        m_AllDescription += L'\n';
        ++count;
    }
    return count;
}
