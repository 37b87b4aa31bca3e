// The Windows clipboard: our copy and cut as another process reads them
// (the file list byte for byte, "Preferred DropEffect" 2 for a cut only, the
// helper window as owner); another process's list read back with its effect
// (a short effect block means copy); and whose change counts as one made
// elsewhere, also as the clipboard listener is told of it.
//
// The clipboard is one per Wine server, shared by every test program that
// runs at the same time: the tests here hold the named mutex
// "OrvideTestClipboard" while they use it.
#include "desktop/items/FileDropList.h"
#include "desktop/items/SystemClipboard.h"
#include "fund/io/file/File.h"
#include "platform/UniqueHandle.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <ole2.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

const std::vector<std::wstring> kPaths = {L"C:/Users/test/Desktop/a.txt", L"C:/Users/test/Desktop/Отчёт",
                                          L"C:/Users/test/Desktop/\U0001F600.png"};

std::string toUtf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::wstring fromUtf8(const std::string& bytes)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring text(size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), text.data(), size);
    return text;
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// ---- The other process ---------------------------------------------------
// This program started again with ORVIDE_CLIPBOARD_CHILD="<action>|<file>":
// "dump" writes <file>.hdrop and <file>.effect with the clipboard's blocks
// (each only when present); "put" sets the clipboard to the list in
// <file>.hdrop and, when it exists, the effect in <file>.effect.

void writeBlock(const std::wstring& path, UINT format)
{
    const HGLOBAL block = GetClipboardData(format);
    if (!block) return;
    const void* data = GlobalLock(block);
    tz2::writeFile(path, data, GlobalSize(block));
    GlobalUnlock(block);
}

void putBlock(const std::wstring& path, UINT format)
{
    std::vector<char> bytes;
    size_t size = 0;
    if (!tz2::readWholeFile(path, bytes, size)) return;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(block), bytes.data(), size);
    GlobalUnlock(block);
    SetClipboardData(format, block);
}

TEST(ClipboardChild, DISABLED_Run)
{
    const char* request = std::getenv("ORVIDE_CLIPBOARD_CHILD");
    ASSERT_NE(request, nullptr);
    const std::string text = request;
    const size_t bar = text.find('|');
    const std::string action = text.substr(0, bar);
    const std::wstring file = fromUtf8(text.substr(bar + 1));
    const UINT effect = RegisterClipboardFormatW(L"Preferred DropEffect");
    bool open = false;
    for (int i = 0; i < 100 && !open; ++i) {
        open = OpenClipboard(nullptr) != FALSE;
        if (!open) Sleep(20);
    }
    ASSERT_TRUE(open);
    if (action == "dump") {
        writeBlock(file + L".hdrop", CF_HDROP);
        writeBlock(file + L".effect", effect);
    } else {
        EmptyClipboard();
        putBlock(file + L".hdrop", CF_HDROP);
        putBlock(file + L".effect", effect);
    }
    CloseClipboard();
}

// Runs the other process and waits for it.
void runChild(const std::string& action, const std::wstring& file)
{
    wchar_t self[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    SetEnvironmentVariableW(L"ORVIDE_CLIPBOARD_CHILD", fromUtf8(action + "|" + toUtf8(file)).c_str());
    std::wstring command =
        L"\"" + std::wstring(self) + L"\" --gtest_filter=ClipboardChild.DISABLED_Run --gtest_also_run_disabled_tests";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    SetEnvironmentVariableW(L"ORVIDE_CLIPBOARD_CHILD", nullptr);
    tz2::KernelHandle thread(process.hThread);
    tz2::KernelHandle child(process.hProcess);
    ASSERT_EQ(WaitForSingleObject(child.get(), 60000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(child.get(), &code);
    ASSERT_EQ(code, 0u);
}

// ---- This process --------------------------------------------------------

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Lock.reset(CreateMutexW(nullptr, FALSE, L"OrvideTestClipboard"));
        ASSERT_TRUE(m_Lock);
        const DWORD waited = WaitForSingleObject(m_Lock.get(), 120000);
        ASSERT_TRUE(waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED);
        m_bLocked = true;
        m_Window = CreateWindowExW(0, L"STATIC", L"helper", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_Window, nullptr);
        m_Files = tz2test::makeTempFolder(L"clipboard") + L"/blocks";
    }
    void TearDown() override
    {
        if (m_Window) DestroyWindow(m_Window);
        if (m_bLocked) ReleaseMutex(m_Lock.get());
    }

    // What another process finds on the clipboard.
    void dump(std::string& list, std::string& effect)
    {
        DeleteFileW((m_Files + L".hdrop").c_str());
        DeleteFileW((m_Files + L".effect").c_str());
        runChild("dump", m_Files);
        list = tz2test::readFileBytes(m_Files + L".hdrop");
        effect = tz2test::readFileBytes(m_Files + L".effect");
    }

    // Another process puts a list (and an effect block unless empty).
    void put(const Bytes& list, const Bytes& effect)
    {
        ASSERT_TRUE(tz2::writeFile(m_Files + L".hdrop", list.data(), list.size()));
        DeleteFileW((m_Files + L".effect").c_str());
        if (!effect.empty()) {
            ASSERT_TRUE(tz2::writeFile(m_Files + L".effect", effect.data(), effect.size()));
        }
        runChild("put", m_Files);
    }

    tz2::KernelHandle m_Lock;
    bool m_bLocked = false;
    HWND m_Window = nullptr;
    std::wstring m_Files;
};

TEST_F(ClipboardTest, AnotherProcessReadsOurCopyAndOurCut)
{
    FileDropList expectedWritten;
    const Bytes ours = encodeFileDropList(kPaths, expectedWritten);
    for (bool cut : {false, true}) {
        FileDropList written;
        ASSERT_TRUE(putFilesOnClipboard(m_Window, kPaths, cut, written)) << cut;
        EXPECT_EQ(written.paths, expectedWritten.paths);
        EXPECT_EQ(GetClipboardOwner(), m_Window);
        std::string list;
        std::string effect;
        dump(list, effect);
        // The block may be longer than asked (the platform's rounding): our
        // bytes first, zeros after.
        ASSERT_GE(list.size(), ours.size()) << cut;
        EXPECT_EQ(Bytes(list.begin(), list.begin() + ours.size()), ours) << cut;
        EXPECT_EQ(list.find_first_not_of('\0', ours.size()), std::string::npos) << cut;
        // A cut's effect is move; a copy has no effect block at all.
        EXPECT_EQ(effect, cut ? std::string("\x02\x00\x00\x00", 4) : std::string("<unreadable>")) << cut;
    }
    // The paths we cannot carry are left out and told.
    FileDropList written;
    ASSERT_TRUE(putFilesOnClipboard(m_Window, {L"C:/a", L"C:/" + std::wstring(300, L'x')}, false, written));
    EXPECT_EQ(written.paths, std::vector<std::wstring>{L"C:\\a"});
    EXPECT_EQ(written.refused, 1u);
}

TEST_F(ClipboardTest, AnotherProgramsListIsReadWithItsEffect)
{
    FileDropList theirsWritten;
    const Bytes theirs = encodeFileDropList({L"D:\\docs\\x.txt", L"D:\\docs\\y"}, theirsWritten);
    struct Case {
        const char* name;
        Bytes effect;
        bool move;
    } cases[] = {
        {"no effect: copy", {}, false},
        {"move (2)", {2, 0, 0, 0}, true},
        {"copy and move (3)", {3, 0, 0, 0}, true},
        {"copy (1)", {1, 0, 0, 0}, false},
        {"an effect of 3 bytes is none", {2, 0, 0}, false},
    };
    for (const Case& c : cases) {
        put(theirs, c.effect);
        ClipboardFiles files;
        ASSERT_TRUE(readFilesFromClipboard(m_Window, files)) << c.name;
        EXPECT_EQ(files.files.paths, theirsWritten.paths) << c.name;
        EXPECT_EQ(files.move, c.move) << c.name;
    }
    // A list that is no list, and no list at all.
    put(bytesOf("short"), {});
    ClipboardFiles files;
    EXPECT_FALSE(readFilesFromClipboard(m_Window, files));
    EXPECT_TRUE(files.files.paths.empty());
    ASSERT_TRUE(OpenClipboard(m_Window));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(readFilesFromClipboard(m_Window, files));
}

TEST(ClipboardChanges, OnlyAnotherProgramsChangeInTheBackgroundCounts)
{
    HWND own = reinterpret_cast<HWND>(0x1234);
    HWND other = reinterpret_cast<HWND>(0x5678);
    struct Case {
        const char* name;
        bool active;
        HWND owner;
        HWND ownWindow;
        bool elsewhere;
    } cases[] = {
        {"in the background, another owner", false, other, own, true},
        {"in the background, no owner", false, nullptr, own, true},
        {"in the background, our own change", false, own, own, false},
        {"active, another owner", true, other, own, false},
        {"active, our own change", true, own, own, false},
        {"no helper window yet", false, nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        ClipboardChanges changes;
        changes.onClipboardUpdate(c.active, c.owner, c.ownWindow);
        EXPECT_EQ(changes.changedElsewhere(), c.elsewhere) << c.name;
    }
    ClipboardChanges changes;
    changes.onClipboardUpdate(false, other, own);
    changes.onOwnCopyOrCut();
    EXPECT_FALSE(changes.changedElsewhere());
    // Every change decides anew: our own after a foreign one clears it.
    changes.onClipboardUpdate(false, other, own);
    changes.onClipboardUpdate(false, own, own);
    EXPECT_FALSE(changes.changedElsewhere());
}

// The notice the listener gets: the owner it reads then tells our change
// from another process's.
TEST_F(ClipboardTest, TheListenersNoticeTellsOurChangeFromAnothers)
{
    ASSERT_TRUE(AddClipboardFormatListener(m_Window));
    auto waitForNotice = [&]() {
        const DWORD until = GetTickCount() + 5000;
        MSG message;
        while (GetTickCount() < until) {
            while (PeekMessageW(&message, m_Window, 0, 0, PM_REMOVE))
                if (message.message == WM_CLIPBOARDUPDATE) return true;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        return false;
    };
    auto drain = [&]() {
        MSG message;
        Sleep(100);
        while (PeekMessageW(&message, m_Window, 0, 0, PM_REMOVE)) {}
    };
    drain();
    ClipboardChanges changes;
    FileDropList written;
    ASSERT_TRUE(putFilesOnClipboard(m_Window, kPaths, true, written));
    ASSERT_TRUE(waitForNotice());
    changes.onClipboardUpdate(false, GetClipboardOwner(), m_Window);
    EXPECT_FALSE(changes.changedElsewhere());
    drain();

    FileDropList theirs;
    put(encodeFileDropList({L"D:\\x"}, theirs), {2, 0, 0, 0});
    ASSERT_TRUE(waitForNotice());
    changes.onClipboardUpdate(false, GetClipboardOwner(), m_Window);
    EXPECT_TRUE(changes.changedElsewhere());
    RemoveClipboardFormatListener(m_Window);
}

} // namespace
