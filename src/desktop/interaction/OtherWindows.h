// The other programs' top-level windows: minimise them, count them,
// remember the ones above the desktop in the Z order and restore them, and
// describe them as text for diagnosis. Nothing of the desktop calls these
// yet.
//
// An other window is a window that is visible, has a title, is none of the
// application's two windows (the view the scene is drawn into and the
// helper window) and is titled neither "Program Manager" nor "Start". Titles
// are asked with a time-out (`kTitleTimeoutMilliseconds`), so that a program
// whose window stopped answering cannot freeze the desktop: such a window
// has no title and is passed over; windows are shown and hidden without
// waiting for their programs either.
//
// The state (the remembered windows, the count, the two descriptions) is
// the object's; the enumeration callbacks get the object as their parameter.
// The top-level windows come from an `Enumeration`, the system's unless a
// test gives its own. Main thread only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class OtherWindows {
public:
    static constexpr UINT kTitleTimeoutMilliseconds = 100;

    // The top-level windows: every one (EnumWindows), and the Z order from
    // the top downwards.
    class Enumeration {
    public:
        virtual ~Enumeration() = default;
        // Calls `callback` with `data` for each window until it answers FALSE.
        virtual void forEach(WNDENUMPROC callback, LPARAM data) = 0;
        // The top window, and the window below `window`; null at the end.
        virtual HWND top() = 0;
        virtual HWND below(HWND window) = 0;
    };
    static Enumeration& systemWindows();

    // `view` and `helper`: the application's own windows (either may be
    // null). The enumeration is borrowed.
    OtherWindows(HWND view, HWND helper, Enumeration& windows = systemWindows());

    bool isOtherWindow(HWND window) const;
    // Every other window shown minimised.
    void minimizeOtherWindows();
    // The other windows that are not minimised.
    int countOtherWindows();
    // Appends every other window that is not minimised to the remembered ones.
    void collectOtherWindows();
    // The remembered windows become the other windows that are not
    // minimised above the application's windows, from the top of the Z
    // order down to the first of the application's windows.
    void rememberWindowsAbove();
    bool isRememberedWindow(HWND window) const;
    // Every other window that is minimised and remembered is restored.
    void restoreRememberedWindows();
    // The windows `rememberWindowsAbove` takes, described: each as its
    // title, "(", "a" (active) or "d", the letters of its extended style
    // (x no-activate, t transparent, A app window, p any of topmost, tool
    // window and window edge, T topmost, O any bit of the overlapped
    // window's, P no parent notify, l no inherited layout), the extended
    // style in decimal, ")" and ",". Answers how many; the text is
    // `getAboveDescription`.
    int describeWindowsAbove();
    // The same for every visible top-level window that is not minimised,
    // from the top of the Z order, each entry ending with ")" and a line
    // feed; the text is `getAllDescription`.
    int describeAllWindows();

    const std::vector<HWND>& getRememberedWindows() const { return m_RememberedWindows; }
    const std::wstring& getAboveDescription() const { return m_AboveDescription; }
    const std::wstring& getAllDescription() const { return m_AllDescription; }

    // The window's title through WM_GETTEXT with the time-out (at most 1999
    // characters); false when it has none or did not answer in time.
    static bool readTitle(HWND window, std::wstring& title);

private:
    static BOOL CALLBACK minimizeOtherWindowProc(HWND window, LPARAM self);
    static BOOL CALLBACK countOtherWindowProc(HWND window, LPARAM self);
    static BOOL CALLBACK collectOtherWindowProc(HWND window, LPARAM self);
    static BOOL CALLBACK restoreRememberedWindowProc(HWND window, LPARAM self);

    bool isApplicationWindow(HWND window) const { return window && (window == m_hView || window == m_hHelper); }
    bool isOtherWindow(HWND window, std::wstring& title) const;
    // The windows above the application's ones that `rememberWindowsAbove`
    // takes, top first, with their titles.
    template <class Visit>
    void walkAbove(Visit visit);
    static void describe(HWND window, const std::wstring& title, std::wstring& out);

    HWND m_hView;
    HWND m_hHelper;
    Enumeration& m_Windows;
    std::vector<HWND> m_RememberedWindows;
    int m_iCount = 0;
    std::wstring m_AboveDescription;
    std::wstring m_AllDescription;
};
