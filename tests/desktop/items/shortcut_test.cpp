// Shell shortcut targets: links made in the test through IShellLinkW to a
// file, a folder, a picture with a long extension and a target deleted
// afterwards. Both readers give the whole target; reading opens no window
// and never rewrites the link. Wine's link object neither shows the search
// dialog nor updates links nor shortens paths, so the flags the readers
// hand the shell are watched too, through a link object that passes every
// call on to the real one.
#include "desktop/base/ShellLink.h"
#include "desktop/items/ShellShortcut.h"
#include "fund/io/file/File.h"
#include "support/HeadlessTarvek.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

namespace {

// Takes its argument by value, so the caller's string keeps its slashes. The test paths are built
// with forward slashes, while the shell takes and returns backslashes: "C:/t/a.txt" becomes
// "C:\t\a.txt".
std::wstring backslashed(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// Both sides are brought to backslashes and compared without regard to case, as Windows file names
// are, so "C:/T/a.txt" and "c:\t\A.TXT" count as one path.
bool samePath(const std::wstring& a, const std::wstring& b)
{
    return lstrcmpiW(backslashed(a).c_str(), backslashed(b).c_str()) == 0;
}

// The visible top-level windows of this process.
int visibleWindowsOfThisProcess()
{
    // The process id and the tally travel through the LPARAM, because only a lambda without
    // captures converts to the plain function pointer EnumWindows takes.
    struct Count {
        DWORD process;
        int windows;
    } count{GetCurrentProcessId(), 0};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* c = reinterpret_cast<Count*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            if (process == c->process && IsWindowVisible(window)) ++c->windows;
            // FALSE would end the enumeration at this window and leave the rest uncounted.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count.windows;
}

// The shell's link object with Resolve and GetPath watched.
class WatchedLink : public IShellLinkW {
public:
    // resolves adds up; the other fields keep only what the latest call passed.
    struct Calls {
        int resolves = 0;
        HWND owner = nullptr;
        DWORD resolveFlags = 0;
        DWORD pathFlags = 0;
    };
    // Static because the reader under test creates and releases the link object itself, so a test
    // never holds a pointer to it. The record outlives the object and has to be reset before each
    // watched read.
    static Calls calls;

    // Has the shape of the factory the readers accept in place of the default one. The reference
    // in inner passes to the wrapper, which releases it when it is destroyed; on failure no
    // wrapper is made and out is left alone.
    static HRESULT create(IShellLinkW** out)
    {
        IShellLinkW* inner = nullptr;
        const HRESULT result = createShellLinkObject(&inner);
        if (FAILED(result)) return result;
        *out = new WatchedLink(inner);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override
    {
        // Answering for IShellLinkW here keeps the caller on the wrapper; the inner object's
        // answer would let later Resolve and GetPath calls go by unrecorded.
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IShellLinkW)) {
            *out = static_cast<IShellLinkW*>(this);
            // By COM's rules each interface pointer handed out carries its own reference, which
            // the caller releases.
            AddRef();
            return S_OK;
        }
        // A file loaded through that interface fills the same inner object the calls below are
        // forwarded to. Its references count on the inner object, not on this one.
        return m_Inner->QueryInterface(id, out); // IPersistFile: the real object's
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_References; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is copied first because the member is gone after delete this.
        const ULONG left = --m_References;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetPath(LPWSTR file, int size, WIN32_FIND_DATAW* data, DWORD flags) override
    {
        // Recorded before forwarding, so the flags are known even when the real call fails.
        calls.pathFlags = flags;
        return m_Inner->GetPath(file, size, data, flags);
    }
    HRESULT STDMETHODCALLTYPE Resolve(HWND owner, DWORD flags) override
    {
        ++calls.resolves;
        calls.owner = owner;
        calls.resolveFlags = flags;
        return m_Inner->Resolve(owner, flags);
    }
    HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE* list) override { return m_Inner->GetIDList(list); }
    HRESULT STDMETHODCALLTYPE SetIDList(PCIDLIST_ABSOLUTE list) override { return m_Inner->SetIDList(list); }
    HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR text, int size) override
    {
        return m_Inner->GetDescription(text, size);
    }
    HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR text) override { return m_Inner->SetDescription(text); }
    HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR text, int size) override
    {
        return m_Inner->GetWorkingDirectory(text, size);
    }
    HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCWSTR text) override { return m_Inner->SetWorkingDirectory(text); }
    HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR text, int size) override { return m_Inner->GetArguments(text, size); }
    HRESULT STDMETHODCALLTYPE SetArguments(LPCWSTR text) override { return m_Inner->SetArguments(text); }
    HRESULT STDMETHODCALLTYPE GetHotkey(WORD* key) override { return m_Inner->GetHotkey(key); }
    HRESULT STDMETHODCALLTYPE SetHotkey(WORD key) override { return m_Inner->SetHotkey(key); }
    HRESULT STDMETHODCALLTYPE GetShowCmd(int* command) override { return m_Inner->GetShowCmd(command); }
    HRESULT STDMETHODCALLTYPE SetShowCmd(int command) override { return m_Inner->SetShowCmd(command); }
    HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR path, int size, int* index) override
    {
        return m_Inner->GetIconLocation(path, size, index);
    }
    HRESULT STDMETHODCALLTYPE SetIconLocation(LPCWSTR path, int index) override
    {
        return m_Inner->SetIconLocation(path, index);
    }
    HRESULT STDMETHODCALLTYPE SetRelativePath(LPCWSTR path, DWORD reserved) override
    {
        return m_Inner->SetRelativePath(path, reserved);
    }
    HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR path) override { return m_Inner->SetPath(path); }

private:
    explicit WatchedLink(IShellLinkW* inner) : m_Inner(inner) {}
    // Private, so the object can end only through Release.
    virtual ~WatchedLink() { m_Inner->Release(); }

    IShellLinkW* m_Inner;
    // Starts at one: the reference create hands to its caller.
    ULONG m_References = 1;
};

WatchedLink::Calls WatchedLink::calls;

// The structure starts zeroed, so a failed query does not return an indeterminate time.
FILETIME lastWrite(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

TEST(ShellShortcut, TargetsComeWholeAndBrokenLinksStayUntouched)
{
    tz2test::ComScope com;
    const std::wstring folder = tz2test::makeTempFolder(L"links");
    struct Case {
        const char* name;
        std::wstring target;
        // A deleted case has to be a file, since DeleteFileW does not remove folders.
        bool folder, deleted;
    } cases[] = {
        {"file", folder + L"/notes.txt", false, false},
        {"folder", folder + L"/Projects", true, false},
        {"picture with a four-letter extension", folder + L"/photo.jpeg", false, false},
        {"document with a long extension", folder + L"/letter.docx", false, false},
        {"deleted target", folder + L"/gone.docx", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.folder) {
            ASSERT_TRUE(CreateDirectoryW(c.target.c_str(), nullptr));
        } else {
            ASSERT_TRUE(tz2::writeFile(c.target, "x", 1));
        }
        // The case's position in the array names its link, so the third case gets "2.lnk". This
        // needs c to be a reference into cases; a copy would have an unrelated address.
        const std::wstring link = folder + L"/" + std::to_wstring(&c - cases) + L".lnk";
        ASSERT_TRUE(SUCCEEDED(createShortcut(backslashed(c.target), backslashed(link), L"")));
        if (c.deleted) {
            // Deleted only after the link was made, so the link was created for a target that
            // existed.
            ASSERT_TRUE(DeleteFileW(c.target.c_str()));
        }
        // The snapshots come after all the setup and before the first read, so a difference later
        // can only come from the readers.
        const std::string before = tz2test::readFileBytes(link);
        const FILETIME writtenBefore = lastWrite(link);
        const int windowsBefore = visibleWindowsOfThisProcess();

        std::wstring resolved;
        const HRESULT result = resolveShortcut(link, resolved);
        const std::wstring target = getLinkTarget(link);
        if (c.deleted) {
            // The shell may or may not find a moved target without searching;
            // either it names the stored target or nothing.
            EXPECT_TRUE(resolved.empty() || samePath(resolved, c.target))
                << std::string(resolved.begin(), resolved.end());
            EXPECT_TRUE(target.empty() || samePath(target, c.target));
        } else {
            EXPECT_TRUE(SUCCEEDED(result));
            EXPECT_TRUE(samePath(resolved, c.target)) << std::string(resolved.begin(), resolved.end());
            EXPECT_TRUE(samePath(target, c.target)) << std::string(target.begin(), target.end());
        }
        // Holds for the deleted target too, as an empty string contains no slash.
        EXPECT_EQ(target.find(L'/'), std::wstring::npos) << "the long path with backslashes";

        EXPECT_EQ(visibleWindowsOfThisProcess(), windowsBefore) << "no window opened";
        EXPECT_EQ(tz2test::readFileBytes(link), before) << "the link is not rewritten";
        const FILETIME writtenAfter = lastWrite(link);
        // Catches what the byte comparison cannot: a link saved again with identical contents.
        EXPECT_EQ(CompareFileTime(&writtenBefore, &writtenAfter), 0);
    }
    EXPECT_TRUE(tz2test::takeMessageBoxes().empty());
}

// Reading for an icon or a per-frame question: no UI, no update, no search,
// the long path. A caller acting on the user's request may let the shell
// ask, owned by its window.
TEST(ShellShortcut, ReadersHandTheShellQuietFlagsAndAskForTheLongPath)
{
    tz2test::ComScope com;
    const std::wstring folder = tz2test::makeTempFolder(L"links");
    const std::wstring target = folder + L"/photo.jpeg", link = folder + L"/photo.lnk";
    ASSERT_TRUE(tz2::writeFile(target, "x", 1));
    ASSERT_TRUE(SUCCEEDED(createShortcut(backslashed(target), backslashed(link), L"")));
    // The three bits are 0x1, 0x8 and 0x10, together 0x19. Comparing for equality also requires
    // the high word to be zero, where SLR_NO_UI lets a caller put a timeout.
    const DWORD quiet = DWORD(SLR_NO_UI) | DWORD(SLR_NOUPDATE) | DWORD(SLR_NOSEARCH);

    WatchedLink::calls = {};
    std::wstring resolved;
    EXPECT_TRUE(SUCCEEDED(resolveShortcut(link, resolved, &WatchedLink::create)));
    EXPECT_TRUE(samePath(resolved, target));
    EXPECT_EQ(WatchedLink::calls.resolves, 1);
    EXPECT_EQ(WatchedLink::calls.owner, nullptr);
    EXPECT_EQ(WatchedLink::calls.resolveFlags, quiet);
    EXPECT_EQ(WatchedLink::calls.pathFlags, DWORD(SLGP_RAWPATH));

    WatchedLink::calls = {};
    EXPECT_TRUE(samePath(getLinkTarget(link, nullptr, &WatchedLink::create), target));
    // Also shows that Resolve ran, since the reset left the flags at zero.
    EXPECT_EQ(WatchedLink::calls.resolveFlags, quiet);
    EXPECT_EQ(WatchedLink::calls.pathFlags & DWORD(SLGP_SHORTPATH), 0u) << "the long path";

    WatchedLink::calls = {};
    // A valid window handle that exists without the test opening a window.
    const HWND owner = GetDesktopWindow();
    EXPECT_TRUE(samePath(getLinkTarget(link, owner, &WatchedLink::create), target));
    // Proves Resolve was called; the two zero-bit checks below would pass on a freshly reset
    // record.
    EXPECT_EQ(WatchedLink::calls.owner, owner);
    EXPECT_EQ(WatchedLink::calls.resolveFlags & DWORD(SLR_NO_UI), 0u) << "the shell may ask";
    EXPECT_EQ(WatchedLink::calls.resolveFlags & DWORD(SLR_UPDATE), 0u) << "but never rewrites the link";
}

TEST(ShellShortcut, NoShortcutGivesAnEmptyTarget)
{
    tz2test::ComScope com;
    const std::wstring folder = tz2test::makeTempFolder(L"links");
    // Ten bytes of plain text, without the terminator: the file exists and can be read but holds
    // no link.
    ASSERT_TRUE(tz2::writeFile(folder + L"/fake.lnk", "not a link", 10));
    struct Case {
        const char* name;
        std::wstring path;
    } cases[] = {
        {"missing file", folder + L"/missing.lnk"},
        {"no shortcut inside", folder + L"/fake.lnk"},
        {"a folder", folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled beforehand, so a failing read that merely left the output alone would be noticed.
        std::wstring target = L"left over";
        EXPECT_TRUE(FAILED(resolveShortcut(c.path, target)));
        EXPECT_TRUE(target.empty());
        // This reader returns no result code, so an empty string is its only sign of failure.
        EXPECT_TRUE(getLinkTarget(c.path).empty());
    }
}

} // namespace
