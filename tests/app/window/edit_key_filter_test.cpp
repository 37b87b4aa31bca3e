// The edit-key filter on a real multi-line edit control: Enter and Escape
// act once on the key-down and never reach the control; other keys do; the
// action lives as long as the control.
#include "app/window/EditKeyFilter.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives each test a fresh edit control as the child of a hidden popup. Destroying the parent
// destroys the edit with it, so only the parent is cleaned up.
class EditKeyFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
        m_Edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 200, 100, m_Parent,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_Edit, nullptr);
    }
    void TearDown() override
    {
        if (m_Parent) DestroyWindow(m_Parent);
    }

    // Sends the three messages of one key press straight to the control. No message loop
    // translates the key here, so the character is sent by hand; the key-up value has bits 30 and
    // 31 set, as for a key that was down and is now released.
    void stroke(WPARAM key, wchar_t character)
    {
        SendMessageW(m_Edit, WM_KEYDOWN, key, 1);
        SendMessageW(m_Edit, WM_CHAR, character, 1);
        SendMessageW(m_Edit, WM_KEYUP, key, 0xC0000001);
    }

    HWND m_Parent = nullptr;
    HWND m_Edit = nullptr;
};

TEST_F(EditKeyFilterTest, EnterAndEscapeActOnceOnKeyDownAndOtherKeysReachTheEdit)
{
    std::vector<int> heard;
    ASSERT_TRUE(tz2::installEditKeyFilter(m_Edit, [&](int key) { heard.push_back(key); }));
    stroke('A', L'a');
    stroke(VK_RETURN, L'\r');
    stroke(VK_ESCAPE, 27);
    stroke('B', L'b');
    // Each stroke sends three messages, yet each key is heard once.
    EXPECT_EQ(heard, (std::vector<int>{VK_RETURN, VK_ESCAPE}));
    EXPECT_EQ(tz2::getWholeWindowText(m_Edit), L"ab") << "no line break, no escape character";

    // A dialog asks with the waiting message in lParam, so the question is put the same way here.
    MSG pending = {};
    pending.message = WM_KEYDOWN;
    pending.wParam = VK_RETURN;
    const LRESULT code = SendMessageW(m_Edit, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&pending));
    EXPECT_TRUE(code & DLGC_WANTALLKEYS) << "a dialog passes the key on to the edit";
}

TEST_F(EditKeyFilterTest, PutOnAgainReplacesTheActionAndTheControlFreesIt)
{
    auto first = std::make_shared<int>(0);
    auto second = std::make_shared<int>(0);
    ASSERT_TRUE(tz2::installEditKeyFilter(m_Edit, [first](int) { ++*first; }));
    ASSERT_TRUE(tz2::installEditKeyFilter(m_Edit, [second](int) { ++*second; }));
    // The lambda held a copy of the pointer; a count of 1 means that only the test's own is left.
    EXPECT_EQ(first.use_count(), 1) << "the replaced action is freed";
    stroke(VK_RETURN, L'\r');
    EXPECT_EQ(*first, 0);
    EXPECT_EQ(*second, 1);
    DestroyWindow(m_Parent);
    // Keeps TearDown from destroying the window a second time.
    m_Parent = nullptr;
    EXPECT_EQ(second.use_count(), 1) << "freed with the control";
    EXPECT_FALSE(tz2::installEditKeyFilter(nullptr, [](int) {}));
}

// The action destroys the window while the filter is still handling its key-down, so nothing may
// touch the control or its stored action afterwards. Only the key-down is sent, as the window is
// gone after it.
TEST_F(EditKeyFilterTest, AnActionMayDestroyTheControl)
{
    int runs = 0;
    ASSERT_TRUE(tz2::installEditKeyFilter(m_Edit, [&](int) {
        ++runs;
        DestroyWindow(m_Parent);
        m_Parent = nullptr;
    }));
    SendMessageW(m_Edit, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(IsWindow(m_Edit));
}

TEST(WholeWindowText, ReadsLongTextsWhole)
{
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP | ES_MULTILINE, 0, 0, 100, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(edit, nullptr);
    // Long enough to show a reader that cuts the text at a small fixed buffer.
    const std::wstring text(5000, L'x');
    SetWindowTextW(edit, text.c_str());
    EXPECT_EQ(tz2::getWholeWindowText(edit), text);
    SetWindowTextW(edit, L"");
    EXPECT_EQ(tz2::getWholeWindowText(edit), L"");
    DestroyWindow(edit);
}

} // namespace
