// The other programs' windows, played by the test's own windows through an
// enumeration of its own: which count as other windows (a window whose
// thread stopped answering does not), and counting, remembering,
// minimising, restoring and describing them.
#include "desktop/interaction/OtherWindows.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <thread>

namespace {

// The test's windows as the top-level windows, the first on top.
class ListedWindows final : public OtherWindows::Enumeration {
public:
    // Stops at the first callback that returns FALSE, as EnumWindows does, so code under test can
    // end its walk early.
    void forEach(WNDENUMPROC callback, LPARAM data) override
    {
        for (HWND window : windows)
            if (!callback(window, data)) return;
    }
    HWND top() override { return windows.empty() ? nullptr : windows.front(); }
    // A window that is last or not in the list gives null, which ends a walk down the stack.
    HWND below(HWND window) override
    {
        const auto at = std::find(windows.begin(), windows.end(), window);
        return at == windows.end() || at + 1 == windows.end() ? nullptr : *(at + 1);
    }

    // Order stands for stacking: index 0 is on top. The real desktop order plays no part.
    std::vector<HWND> windows;
};

// The window belongs to the calling thread, and only that thread can destroy it. Gives null when
// creation fails, so callers check.
HWND makeWindow(const wchar_t* title, bool visible)
{
    return CreateWindowExW(0, L"STATIC", title, WS_OVERLAPPED | WS_CAPTION | (visible ? WS_VISIBLE : 0), 0, 0, 120, 60,
                           nullptr, nullptr, nullptr, nullptr);
}

// A titled, visible window whose thread made it and then stopped pumping
// messages until the object goes.
class HungWindow {
public:
    // The thread starts while the members are still being initialised, and it uses both events and
    // m_Window. They are declared before m_Thread so that they are ready by then.
    HungWindow()
        : m_Made(CreateEventW(nullptr, TRUE, FALSE, nullptr)), m_Release(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          m_Thread([this] {
              m_Window = makeWindow(L"hung", true);
              SetEvent(m_Made);
              WaitForSingleObject(m_Release, INFINITE);
              DestroyWindow(m_Window);
          })
    {
        // Without this wait, window() could be read before the thread has stored the handle.
        WaitForSingleObject(m_Made, INFINITE);
    }
    ~HungWindow()
    {
        // The thread must be released before the join, or the join would never return. The events
        // are closed last because the thread waits on m_Release.
        SetEvent(m_Release);
        m_Thread.join();
        CloseHandle(m_Made);
        CloseHandle(m_Release);
    }
    HWND window() const { return m_Window; }

private:
    HANDLE m_Made;
    HANDLE m_Release;
    HWND m_Window = nullptr;
    std::thread m_Thread;
};

TEST(OtherWindows, WhichWindowsAreOtherAndWhatIsDoneWithThem)
{
    HungWindow hung;
    ASSERT_NE(hung.window(), nullptr);
    struct Row {
        const char* name;
        HWND window;
        bool other;
    } rows[] = {
        {"titled", makeWindow(L"titled", true), true},
        {"hung thread", hung.window(), false},
        {"minimised", makeWindow(L"minimised", true), true},
        {"untitled", makeWindow(L"", true), false},
        {"Program Manager", makeWindow(L"Program Manager", true), false},
        {"Start", makeWindow(L"Start", true), false},
        {"hidden", makeWindow(L"hidden", false), false},
        {"the application's view", makeWindow(L"view", true), false},
        {"below the application", makeWindow(L"below", true), true},
        {"the application's helper", makeWindow(L"helper", true), false},
    };
    for (const Row& row : rows) ASSERT_NE(row.window, nullptr) << row.name;
    HWND titled = rows[0].window;
    HWND minimised = rows[2].window;
    HWND below = rows[8].window;
    // Minimised windows still pass isOtherWindow, but are left out of the count and the lists
    // below.
    ShowWindow(minimised, SW_MINIMIZE);
    ListedWindows listed;
    for (const Row& row : rows) listed.windows.push_back(row.window);
    OtherWindows others(rows[7].window, rows[9].window, listed);

    for (const Row& row : rows) EXPECT_EQ(others.isOtherWindow(row.window), row.other) << row.name;
    // Three rows are marked other; taking off the minimised one leaves 2.
    EXPECT_EQ(others.countOtherWindows(), 2) << "titled and below: the others not minimised";

    others.collectOtherWindows();
    EXPECT_EQ(others.getRememberedWindows(), (std::vector<HWND>{titled, below}));
    // Replaces the list collected before. The view is at index 7, so "below" at index 8 drops out
    // and only "titled" stays.
    others.rememberWindowsAbove();
    EXPECT_EQ(others.getRememberedWindows(), std::vector<HWND>{titled}) << "down to the application's view only";
    EXPECT_TRUE(others.isRememberedWindow(titled));
    EXPECT_FALSE(others.isRememberedWindow(below));

    EXPECT_EQ(others.describeWindowsAbove(), 1);
    const std::wstring above = others.getAboveDescription();
    // rfind from position 0 tests for a prefix only.
    EXPECT_EQ(above.rfind(L"titled(", 0), 0u) << std::string(above.begin(), above.end());
    EXPECT_EQ(above.back(), L',');
    // Ten rows less the hidden and the minimised one give 8; the application's own windows count
    // here.
    EXPECT_EQ(others.describeAllWindows(), 8) << "every visible window not minimised, the hung one untitled";
    const std::wstring all = others.getAllDescription();
    EXPECT_NE(all.find(L"\n("), std::wstring::npos) << "an entry without a title";
    EXPECT_EQ(std::count(all.begin(), all.end(), L'\n'), 8);

    others.minimizeOtherWindows();
    EXPECT_TRUE(IsIconic(titled));
    EXPECT_TRUE(IsIconic(below));
    EXPECT_FALSE(IsIconic(rows[3].window)) << "an untitled window stays";
    EXPECT_FALSE(IsIconic(rows[7].window)) << "the application's window stays";
    // Works from the list left by rememberWindowsAbove, which holds "titled" alone.
    others.restoreRememberedWindows();
    EXPECT_FALSE(IsIconic(titled)) << "remembered: restored";
    EXPECT_TRUE(IsIconic(below)) << "not remembered: stays minimised";
    EXPECT_TRUE(IsIconic(minimised));

    // The hung window belongs to another thread, so its own object destroys it there.
    for (const Row& row : rows)
        if (row.window != hung.window()) DestroyWindow(row.window);
}

TEST(OtherWindows, TitlesAreReadWithATimeOut)
{
    // The thread is in this process, so an ordinary GetWindowText would send it a message and wait
    // without end.
    HungWindow hung;
    std::wstring title = L"old";
    EXPECT_FALSE(OtherWindows::readTitle(hung.window(), title));
    // Made by this thread, so its window procedure is called directly and no message loop is
    // needed.
    HWND own = makeWindow(L"own title", false);
    ASSERT_TRUE(OtherWindows::readTitle(own, title));
    EXPECT_EQ(title, L"own title");
    DestroyWindow(own);
}

} // namespace
