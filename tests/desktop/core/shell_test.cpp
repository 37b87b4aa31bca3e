// Shell shortcuts, the start-up shortcut and the tray icon and menu, under
// Wine in the test environment's private prefix (its Startup folder is the
// prefix's own, never a real user's).
#include "app/window/Window.h"
#include "app/window/WindowProc.h"
#include "desktop/base/ShellLink.h"
#include "desktop/core/ShellDesk.h"
#include "desktop/core/shell/StartupShortcut.h"
#include "desktop/core/shell/TrayIcon.h"
#include "fund/io/file/File.h"
#include "fund/io/file/lang/Lang.h"
#include "support/TarvekFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <string>
#include <vector>

namespace {

using tz2test::ShellDesk;
using tz2test::TestTarvek;

// Works on its own copy of the path. The temporary folders are joined with forward slashes
// elsewhere, while sameFile compares letter by letter, so link targets and expected paths need the
// same separator.
std::wstring backslashed(std::wstring path)
{
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

// Compares the text without regard to case, as Windows treats file names. It does not look at the
// disk: a short and a long name of one file count as different.
bool sameFile(const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }

// What a link file holds, read back through the shell.
struct LinkContents {
    // Set last, after both the load and the path succeeded, so a failed read is not mistaken for a
    // link with empty fields.
    bool read = false;
    std::wstring target;
    std::wstring description;
};

// Needs COM started on this thread, which ShellTest does. The link and its IPersistFile are two
// references to one object, and each is released on the way out, also when loading fails.
LinkContents readLink(const std::wstring& file)
{
    LinkContents contents;
    IShellLinkW* link = nullptr;
    if (FAILED(createShellLinkObject(&link))) return contents;
    IPersistFile* persist = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
        wchar_t buffer[MAX_PATH] = {};
        // The file must be loaded before GetPath has anything to give. The raw form returns the
        // path as stored, so the comparison is with what was written.
        if (SUCCEEDED(persist->Load(file.c_str(), STGM_READ)) &&
            SUCCEEDED(link->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH))) {
            contents.target = buffer;
            wchar_t description[MAX_PATH] = {};
            // The result is not checked: the buffer starts zeroed, so a failure leaves an empty
            // description.
            link->GetDescription(description, MAX_PATH);
            contents.description = description;
            contents.read = true;
        }
        persist->Release();
    }
    link->Release();
    return contents;
}

// A shell link that fails one of its setters and passes everything else to
// a real one.
class FailingShellLink final : public IShellLinkW {
public:
    // Takes over the caller's reference to the real link and gives it back when its own count
    // reaches zero.
    FailingShellLink(IShellLinkW* real, bool failPath, bool failDescription)
        : m_pReal(real), m_bFailPath(failPath), m_bFailDescription(failDescription)
    {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override
    {
        // The interface handed out is the real object's, so a save through IPersistFile writes
        // what the real link holds. The refusals therefore work only for calls made on this
        // wrapper's own pointer.
        return m_pReal->QueryInterface(id, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_iCount; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is copied first because the member is gone after delete this, and the value
        // still has to be returned.
        const ULONG left = --m_iCount;
        if (left == 0) {
            m_pReal->Release();
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetPath(LPWSTR a, int b, WIN32_FIND_DATAW* c, DWORD d) override
    {
        return m_pReal->GetPath(a, b, c, d);
    }
    HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE* a) override { return m_pReal->GetIDList(a); }
    HRESULT STDMETHODCALLTYPE SetIDList(PCIDLIST_ABSOLUTE a) override { return m_pReal->SetIDList(a); }
    HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR a, int b) override { return m_pReal->GetDescription(a, b); }
    HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR a) override
    {
        // The refusal happens before the real link is touched, so that one keeps its empty
        // description.
        return m_bFailDescription ? E_INVALIDARG : m_pReal->SetDescription(a);
    }
    HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR a, int b) override
    {
        return m_pReal->GetWorkingDirectory(a, b);
    }
    HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCWSTR a) override { return m_pReal->SetWorkingDirectory(a); }
    HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR a, int b) override { return m_pReal->GetArguments(a, b); }
    HRESULT STDMETHODCALLTYPE SetArguments(LPCWSTR a) override { return m_pReal->SetArguments(a); }
    HRESULT STDMETHODCALLTYPE GetHotkey(WORD* a) override { return m_pReal->GetHotkey(a); }
    HRESULT STDMETHODCALLTYPE SetHotkey(WORD a) override { return m_pReal->SetHotkey(a); }
    HRESULT STDMETHODCALLTYPE GetShowCmd(int* a) override { return m_pReal->GetShowCmd(a); }
    HRESULT STDMETHODCALLTYPE SetShowCmd(int a) override { return m_pReal->SetShowCmd(a); }
    HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR a, int b, int* c) override
    {
        return m_pReal->GetIconLocation(a, b, c);
    }
    HRESULT STDMETHODCALLTYPE SetIconLocation(LPCWSTR a, int b) override { return m_pReal->SetIconLocation(a, b); }
    HRESULT STDMETHODCALLTYPE SetRelativePath(LPCWSTR a, DWORD b) override { return m_pReal->SetRelativePath(a, b); }
    HRESULT STDMETHODCALLTYPE Resolve(HWND a, DWORD b) override { return m_pReal->Resolve(a, b); }
    HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR a) override { return m_bFailPath ? E_INVALIDARG : m_pReal->SetPath(a); }

private:
    IShellLinkW* m_pReal;
    bool m_bFailPath;
    bool m_bFailDescription;
    // Starts at one, the reference of whoever receives the new object, as COM expects from a
    // factory.
    ULONG m_iCount = 1;
};

// Reports an unregistered class and leaves the out pointer unset, so the caller has to look at the
// result before using it.
HRESULT failToCreate(IShellLinkW**) { return REGDB_E_CLASSNOTREG; }

// A factory has just the out parameter, so what should fail is fixed in the template arguments:
// <true, false> refuses the target, <false, true> the description.
template <bool failPath, bool failDescription>
HRESULT makeFailingLink(IShellLinkW** out)
{
    // The real link is made first; if that fails, its error is passed on and no wrapper is
    // created.
    IShellLinkW* real = nullptr;
    const HRESULT result = createShellLinkObject(&real);
    if (FAILED(result)) return result;
    *out = new FailingShellLink(real, failPath, failDescription);
    return S_OK;
}

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each successful start needs the CoUninitialize in TearDown. S_FALSE, meaning COM already
        // runs on this thread, is a success that has to be balanced as well.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        m_Log = tz2test::initTestLogger();
        m_Folder = backslashed(tz2test::makeTempFolder(L"links"));
        m_Target = m_Folder + L"\\target.txt";
        // The target is a real file, so the shell is not asked to store a path to nothing.
        ASSERT_TRUE(tz2::writeFile(m_Target, "x", 1));
    }
    void TearDown() override { CoUninitialize(); }

    std::wstring m_Log;
    std::wstring m_Folder;
    std::wstring m_Target;
};

TEST_F(ShellTest, ShortcutMadeTwiceReadsBackTheSecond)
{
    const std::wstring link = m_Folder + L"\\a.lnk";
    ASSERT_EQ(createShortcut(m_Target, link, L"first"), S_OK);
    // Same link file again: the second call has to overwrite it, not fail because it exists. The
    // description is what tells the two apart.
    ASSERT_EQ(createShortcut(m_Target, link, L"second"), S_OK);
    const LinkContents contents = readLink(link);
    ASSERT_TRUE(contents.read);
    EXPECT_TRUE(sameFile(contents.target, m_Target)) << std::string(contents.target.begin(), contents.target.end());
    EXPECT_EQ(contents.description, L"second");
}

TEST_F(ShellTest, FailedStepsWriteNoFile)
{
    // One row for each step that can go wrong before the save: making the object, setting the
    // target, setting the description. The expected value is the step's own error.
    struct Case {
        const char* name;
        ShellLinkFactory factory;
        HRESULT expected;
    } cases[] = {
        {"no link object", &failToCreate, REGDB_E_CLASSNOTREG},
        {"target refused", &makeFailingLink<true, false>, E_INVALIDARG},
        {"description refused", &makeFailingLink<false, true>, E_INVALIDARG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring link = m_Folder + L"\\failed.lnk";
        // The error must come through unchanged; a later step that went on and succeeded would
        // hide it behind S_OK.
        EXPECT_EQ(createShortcut(m_Target, link, L"d", c.factory), c.expected);
        EXPECT_FALSE(tz2::fileExists(link));
        // The same failure one level up, where the code becomes a plain false and a line in the
        // log.
        const StartupShortcut startup(link, m_Target, c.factory);
        EXPECT_FALSE(startup.create()) << "a failure is no success";
        EXPECT_FALSE(startup.exists());
    }
    EXPECT_NE(tz2test::readFileBytes(m_Log).find("Could not create the start-up shortcut"), std::string::npos);
}

TEST_F(ShellTest, StartupShortcutComesAndGoes)
{
    // Placed in the test's own folder, so the real Startup folder is not touched here.
    const StartupShortcut shortcut(m_Folder + L"\\Orvide.lnk", m_Target);
    EXPECT_FALSE(shortcut.exists());
    EXPECT_TRUE(shortcut.remove()) << "deleting an absent one changes nothing";
    EXPECT_TRUE(shortcut.create());
    EXPECT_TRUE(shortcut.create()) << "a second one replaces the first";
    EXPECT_TRUE(shortcut.exists());
    EXPECT_EQ(readLink(shortcut.getLinkFile()).description, L"Orvide - bring depth to your desktop");
    EXPECT_TRUE(shortcut.remove());
    EXPECT_FALSE(shortcut.exists());
}

// The program's own start-up shortcut, in the prefix's Startup folder, and
// the tray menu's item that follows it, through the shell part.
TEST_F(ShellTest, ApplicationStartupShortcutAndTheTrayMenu)
{
    // The skip must come before anything else: the lines below create and delete a file in the
    // Startup folder of whoever runs the test.
    if (!tz2::isRunningOnWine()) GTEST_SKIP() << "changes the user's Startup folder: only in the test prefix";
    std::wstring link, target;
    ASSERT_TRUE(StartupShortcut::locate(link, target));
    EXPECT_EQ(target.find(L'/'), std::wstring::npos) << "the target has backslashes";
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The target is the running program, which here is the test program itself.
    EXPECT_TRUE(sameFile(target, self));

    const std::wstring langFile = tz2test::makeTempFolder(L"lang") + L"/english.txt";
    // One text per line: group, key and text, parted by tabs. The two start-up texts differ, so
    // the item's wording shows which state the menu was built for.
    const std::string texts = "tray\tshow\tShow\r\ntray\tstartupon\tStart Orvide on startup\r\n"
                              "tray\tstartupoff\tDon't start Orvide on startup\r\ntray\texit\tExit\r\n";
    ASSERT_TRUE(tz2::writeFile(langFile, texts.data(), texts.size()));
    ShellDesk desk;
    ASSERT_TRUE(desk.lang.Load(tz2::Filename(langFile.c_str())));
    // Builds the menu anew on every call, so the wording follows the shortcut's state at that
    // moment. No window owns the menu, so Windows would not free it; the lambda destroys it
    // itself.
    auto startupItem = [&] {
        HMENU menu = buildTrayMenu(TrayMenuTexts::fromLang(desk.lang), desk.shell.hasStartupShortcut());
        wchar_t text[64] = {};
        EXPECT_EQ(GetMenuItemCount(menu), 3);
        EXPECT_EQ(GetMenuItemID(menu, 0), tz2::kTrayCommandShow);
        EXPECT_EQ(GetMenuItemID(menu, 1), tz2::kTrayCommandToggleStartup);
        EXPECT_EQ(GetMenuItemID(menu, 2), tz2::kTrayCommandExit);
        // By position, because 1 would otherwise be taken as a command id.
        GetMenuStringW(menu, 1, text, 64, MF_BYPOSITION);
        DestroyMenu(menu);
        return std::wstring(text);
    };

    // Starts from a known state: an earlier run that broke off may have left the shortcut behind.
    ASSERT_TRUE(desk.shell.setStartupShortcut(false));
    EXPECT_FALSE(desk.shell.hasStartupShortcut());
    EXPECT_EQ(startupItem(), L"Start Orvide on startup");
    desk.shell.onTrayToggleStartup();
    EXPECT_TRUE(desk.shell.hasStartupShortcut());
    // Reads the file at the place locate named, which ties the shell part to that same path.
    const LinkContents contents = readLink(link);
    EXPECT_TRUE(sameFile(contents.target, self));
    EXPECT_EQ(startupItem(), L"Don't start Orvide on startup");
    desk.shell.onTrayToggleStartup();
    EXPECT_FALSE(desk.shell.hasStartupShortcut());
    EXPECT_FALSE(tz2::fileExists(link));
    EXPECT_EQ(startupItem(), L"Start Orvide on startup");

    // The shortcut was removed just before, so a file found afterwards could only come from the
    // failed attempt.
    desk.shell.setShellLinkFactory(&makeFailingLink<true, false>);
    EXPECT_FALSE(desk.shell.setStartupShortcut(true));
    EXPECT_FALSE(tz2::fileExists(link));
}

// The tray icon with the shell's part recorded.
struct NotifyCall {
    // Holds copies of the fields, since the data behind the pointer belongs to the caller and may
    // change after the call.
    DWORD message;
    HWND window;
    UINT callback;
    UINT flags;
};
std::vector<NotifyCall> g_Notified;
BOOL g_bShellAccepts = TRUE;

// Has the signature of Shell_NotifyIconW so that TrayIcon can call it instead. A plain function
// carries no state, hence the two globals.
BOOL WINAPI recordNotify(DWORD message, PNOTIFYICONDATAW data)
{
    g_Notified.push_back({message, data->hWnd, data->uCallbackMessage, data->uFlags});
    return g_bShellAccepts;
}

TEST_F(ShellTest, TrayIconIsAddedAgainWhenTheTaskbarComesBack)
{
    // The globals outlive a test, so both are set before the icon exists.
    g_Notified.clear();
    g_bShellAccepts = FALSE; // no taskbar yet
    // Not a window at all: recordNotify just stores the handle and it is compared later.
    HWND window = reinterpret_cast<HWND>(0x1234);
    {
        // The inner block ends the icon's life before the calls are counted, because its
        // destructor sends the third one, the delete.
        TrayIcon icon(&recordNotify);
        icon.remove();
        EXPECT_TRUE(g_Notified.empty()) << "nothing to take away";
        EXPECT_FALSE(icon.install(window, nullptr, L"Orvide"));
        // The refusal does not cancel the wish for an icon. reinstall depends on that to try again
        // once the taskbar is there.
        EXPECT_TRUE(icon.isWanted());
        g_bShellAccepts = TRUE;
        EXPECT_TRUE(icon.reinstall());
        EXPECT_EQ(std::wstring(icon.getData().szTip), L"Orvide");
    }
    ASSERT_EQ(g_Notified.size(), 3u) << "add, add again, delete at the end";
    EXPECT_EQ(g_Notified[0].message, DWORD(NIM_ADD));
    EXPECT_EQ(g_Notified[0].window, window);
    EXPECT_EQ(g_Notified[0].callback, 0x8000u);
    // The flags say which fields of the data count. Without all three the icon, the mouse messages
    // or the tip would be ignored.
    EXPECT_EQ(g_Notified[0].flags, UINT(NIF_ICON | NIF_MESSAGE | NIF_TIP));
    EXPECT_EQ(g_Notified[1].message, DWORD(NIM_ADD));
    EXPECT_EQ(g_Notified[2].message, DWORD(NIM_DELETE));
}

// The window procedure hands the shell's broadcast to the window part.
TEST_F(ShellTest, TaskbarCreatedReachesTheWindow)
{
    struct Counting : TestTarvek {
        int taskbars = 0;
        void onTaskbarCreated() override { ++taskbars; }
    } tarvek;
    // Zero would be WM_NULL, an ordinary message, and sending that would prove nothing about the
    // broadcast.
    ASSERT_NE(tz2::taskbarCreatedMessage(), 0u);
    tz2::handleWindowMessage(tarvek, nullptr, tz2::taskbarCreatedMessage(), 0, 0);
    EXPECT_EQ(tarvek.taskbars, 1);
}

// A real tray icon on the helper window: added on install, gone on remove.
TEST_F(ShellTest, ApplicationTrayIconOnTheHelperWindow)
{
    TestTarvek tarvek;
    // The helper window comes first because the icon's data needs its handle for the messages of
    // the tray.
    ASSERT_TRUE(tarvek.createHelperWindow());
    tarvek.shell().installTrayIcon(static_cast<HINSTANCE>(tarvek.getInstanceHandle()));
    // Tells that an icon is wanted, not that the taskbar took it, so this also holds where no
    // taskbar runs.
    EXPECT_TRUE(tarvek.trayIcon().isWanted());
    EXPECT_EQ(tarvek.trayIcon().getData().hWnd, tarvek.getHelperHwnd());
    EXPECT_NE(tarvek.trayIcon().getData().hIcon, nullptr);
    // Taken away while the window still exists, since the shell knows the icon by that window.
    tarvek.shell().removeTrayIcon();
    EXPECT_FALSE(tarvek.trayIcon().isWanted());
    tarvek.destroyHelperWindow();
}

} // namespace
