// The scene editor in the real program under Wine, beside the shell
// stand-in, on a copy of the fixture desktop: the W key (posted to the
// helper window as a key down and up) opens the Object Tree, Add Object and
// Edit Object dialogs, the tree with the two roots; removing the top bar's
// drawn list in the tree takes the bar off the screen at once and the frames
// go on; S with the bar selected saves it through the file chooser (driven
// in the program: its name field filled, OK pressed) and L links the saved
// file back as the bar's child; the program then ends cleanly with every
// file it opened closed.
//
// Closing the tree with the real mouse while Add Object and Edit Object stay
// open buries neither under the scene's window, also seconds later, when
// the program has taken in the window system's events of the close.
//
// The tree's item texts live in the program's memory: they are read through
// a buffer made there (the control's messages carry plain pointers).
#include "desktop/integration/ScreenPictures.h"

#include "app/window/WindowProc.h"
#include "res/ResourceIds.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using tz2test::bmpPixel;
using tz2test::copyFolder;
using tz2test::isWholeBmp;

using tz2test::ChildProcess;
using tz2test::Deadline;
using tz2test::orvideExe;
using tz2test::RealInput;
using tz2test::ShellStandIn;
using tz2test::waitUntil;
using tz2test::windowOf;

// The tree-view control of another process, read through a buffer in that
// process.
class RemoteTree {
public:
    RemoteTree(DWORD processId, HWND tree)
        : m_hTree(tree),
          m_hProcess(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId))
    {
        if (m_hProcess)
            m_pBuffer = VirtualAllocEx(m_hProcess, nullptr, kBufferSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    }
    ~RemoteTree()
    {
        if (m_pBuffer) VirtualFreeEx(m_hProcess, m_pBuffer, 0, MEM_RELEASE);
        if (m_hProcess) CloseHandle(m_hProcess);
    }
    RemoteTree(const RemoteTree&) = delete;
    RemoteTree& operator=(const RemoteTree&) = delete;

    bool usable() const { return m_hTree && m_pBuffer; }

    HTREEITEM next(HTREEITEM item, UINT relation) const
    {
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(m_hTree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
    }
    std::vector<HTREEITEM> children(HTREEITEM parent) const
    {
        std::vector<HTREEITEM> items;
        for (HTREEITEM item = parent ? next(parent, TVGN_CHILD) : next(nullptr, TVGN_ROOT); item;
             item = next(item, TVGN_NEXT))
            items.push_back(item);
        return items;
    }
    std::wstring text(HTREEITEM item) const
    {
        constexpr int kChars = 512;
        TVITEMW request = {};
        request.mask = TVIF_TEXT | TVIF_HANDLE;
        request.hItem = item;
        request.pszText = reinterpret_cast<wchar_t*>(static_cast<char*>(m_pBuffer) + sizeof(TVITEMW));
        request.cchTextMax = kChars;
        const wchar_t empty = 0;
        if (!WriteProcessMemory(m_hProcess, m_pBuffer, &request, sizeof(request), nullptr) ||
            !WriteProcessMemory(m_hProcess, request.pszText, &empty, sizeof(empty), nullptr))
            return L"<unwritable>";
        if (!SendMessageW(m_hTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(m_pBuffer))) return L"<no item>";
        wchar_t chars[kChars + 1] = {};
        if (!ReadProcessMemory(m_hProcess, request.pszText, chars, kChars * sizeof(wchar_t), nullptr))
            return L"<unreadable>";
        return chars;
    }
    // The first item, depth first, whose text starts with `prefix`; null
    // when there is none.
    HTREEITEM find(const std::wstring& prefix, HTREEITEM below = nullptr) const
    {
        for (HTREEITEM item : children(below)) {
            if (text(item).compare(0, prefix.size(), prefix) == 0) return item;
            if (HTREEITEM found = find(prefix, item)) return found;
        }
        return nullptr;
    }

private:
    static constexpr SIZE_T kBufferSize = 4096;
    HWND m_hTree;
    HANDLE m_hProcess;
    void* m_pBuffer = nullptr;
};

std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(SceneEditor, WOpensTheDialogsRemovingTheBarsDrawnListTakesItOffAndSThenLLinkTheSavedBarBack)
{
    const Deadline deadline;
    const std::wstring work = tz2test::makeTempFolder(L"sceneeditor");
    const std::wstring desktop = work + L"/Desktop", user = work + L"/user";
    ASSERT_TRUE(copyFolder(tz2test::windowsPathOf("ORVIDE_SOURCE_DIR") + L"/tests/fixtures/desktop", desktop));
    ShellStandIn shell(work, L"bottom");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    const std::wstring shot = work + L"/shot.bmp";
    ChildProcess orvide(orvideExe(),
                        L"--no-update-check --desktop-folder \"" + desktop + L"\" --user-folder \"" + user +
                            L"\" --screenshot-on-request \"" + shot + L"\"",
                        work);
    ASSERT_TRUE(orvide.started());
    const auto log = [&] { return tz2test::readSharedFile(user + L"/logger/logger.log"); };
    const DWORD pid = orvide.processId();
    ASSERT_TRUE(waitUntil(
        deadline, "the start",
        [&] {
            return windowOf(pid, L"Orvidehelper", nullptr) &&
                   log().find("Initialization successful") != std::string::npos;
        },
        log));
    HWND helper = windowOf(pid, L"Orvidehelper", nullptr);
    const auto screenshot = [&] {
        DeleteFileW(shot.c_str());
        EXPECT_TRUE(PostMessageW(helper, tz2::kScreenshotRequestMessage, 0, 0));
        EXPECT_TRUE(waitUntil(
            deadline, "the screenshot", [&] { return isWholeBmp(tz2test::readSharedFile(shot)); }, log));
        return tz2test::readFileBytes(shot);
    };
    // The pointer away from the bar, so that its help does not show.
    RECT client = {};
    GetClientRect(helper, &client);
    ASSERT_TRUE(PostMessageW(helper, WM_MOUSEMOVE, 0, MAKELPARAM(client.right / 2, client.bottom - 4)));
    const std::string withBar = screenshot();

    ASSERT_TRUE(PostMessageW(helper, WM_KEYDOWN, 'W', 1));
    ASSERT_TRUE(PostMessageW(helper, WM_KEYUP, 'W', LPARAM(0xC0000001u)));
    HWND treeDialog = nullptr, addDialog = nullptr, editDialog = nullptr;
    ASSERT_TRUE(waitUntil(
        deadline, "the three dialogs",
        [&] {
            treeDialog = windowOf(pid, WC_DIALOG, L"Object Tree");
            addDialog = windowOf(pid, WC_DIALOG, L"Add Object");
            editDialog = windowOf(pid, WC_DIALOG, L"Edit Object");
            // Shown: the tree is made last.
            return treeDialog && addDialog && editDialog && IsWindowVisible(treeDialog) && IsWindowVisible(addDialog) &&
                   IsWindowVisible(editDialog);
        },
        log));

    const RemoteTree tree(pid, GetDlgItem(treeDialog, IDC_OBJECTTREE));
    ASSERT_TRUE(tree.usable());
    // Both roots: the not-rendered one first, then the rendered one with
    // the scene below it.
    const std::vector<HTREEITEM> roots = tree.children(nullptr);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(tree.text(roots[0]).rfind(L"NotRenderedNode, ", 0), 0u) << narrow(tree.text(roots[0]));
    EXPECT_NE(tree.text(roots[1]).find(L", Node"), std::wstring::npos) << narrow(tree.text(roots[1]));
    EXPECT_FALSE(tree.children(roots[1]).empty());
    // The top bar, under the rendered root.
    HTREEITEM bar = tree.find(L"bar, ", roots[1]);
    ASSERT_NE(bar, nullptr);
    HTREEITEM drawn = nullptr;
    for (HTREEITEM list : tree.children(bar))
        if (tree.text(list) == L"<<PropRenderingOperationDraw>>") drawn = list;
    ASSERT_NE(drawn, nullptr);
    ASSERT_FALSE(tree.children(drawn).empty());

    // Remove on the list: the bar's drawn objects go from the graph, the
    // desktop keeps them.
    ASSERT_TRUE(SendMessageW(GetDlgItem(treeDialog, IDC_OBJECTTREE), TVM_SELECTITEM, TVGN_CARET,
                             reinterpret_cast<LPARAM>(drawn)));
    ASSERT_TRUE(PostMessageW(treeDialog, WM_COMMAND, MAKEWPARAM(IDC_TREE_REMOVE, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(treeDialog, IDC_TREE_REMOVE))));
    EXPECT_TRUE(waitUntil(
        deadline, "the bar's drawn list gone from the tree",
        [&] {
            HTREEITEM again = tree.find(L"bar, ", tree.children(nullptr).back());
            if (!again) return false;
            for (HTREEITEM list : tree.children(again))
                if (tree.text(list) == L"<<PropRenderingOperationDraw>>" && !tree.children(list).empty()) return false;
            return true;
        },
        log));

    // The frames go on, without the bar: the screen differs where it stood.
    const std::string without = screenshot();
    ASSERT_TRUE(orvide.isRunning()) << log();
    int differing = 0;
    const int middle = GetSystemMetrics(SM_CXSCREEN) / 2;
    for (int y = 8; y < 42; ++y)
        for (int x = middle - 90; x < middle + 90; ++x) differing += bmpPixel(without, x, y) != bmpPixel(withBar, x, y);
    EXPECT_GT(differing, 0) << "the bar is still drawn";
    ASSERT_TRUE(PostMessageW(helper, WM_MOUSEMOVE, 0, MAKELPARAM(client.right / 2, client.bottom / 2)));
    EXPECT_TRUE(isWholeBmp(screenshot()));
    ASSERT_TRUE(orvide.isRunning()) << log();

    // S with the bar's entry selected saves it through the file chooser (a
    // name without extension gets ".qv"); L links the file back as a child
    // of the selected node.
    HTREEITEM barNow = tree.find(L"bar, ", tree.children(nullptr).back());
    ASSERT_NE(barNow, nullptr);
    const std::wstring barLabel = tree.text(barNow);
    ASSERT_TRUE(SendMessageW(GetDlgItem(treeDialog, IDC_OBJECTTREE), TVM_SELECTITEM, TVGN_CARET,
                             reinterpret_cast<LPARAM>(barNow)));
    std::wstring saved = work + L"/savedbar";
    for (wchar_t& c : saved)
        if (c == L'/') c = L'\\';
    const auto choose = [&](wchar_t key, const wchar_t* title, const std::wstring& path) {
        ASSERT_TRUE(PostMessageW(helper, WM_KEYDOWN, key, 1));
        ASSERT_TRUE(PostMessageW(helper, WM_KEYUP, key, LPARAM(0xC0000001u)));
        HWND chooser = nullptr;
        ASSERT_TRUE(waitUntil(
            deadline, "the file chooser",
            [&] { return (chooser = windowOf(pid, WC_DIALOG, title)) != nullptr && IsWindowVisible(chooser); }, log));
        HWND name = GetDlgItem(chooser, cmb13);
        if (!name) name = GetDlgItem(chooser, edt1);
        ASSERT_NE(name, nullptr);
        ASSERT_TRUE(SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str())));
        ASSERT_TRUE(PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(chooser, IDOK))));
        ASSERT_TRUE(waitUntil(
            deadline, "the file chooser to close", [&] { return !IsWindow(chooser); }, log));
    };
    choose('S', L"Save", saved);
    ASSERT_TRUE(waitUntil(
        deadline, "the saved file", [&] { return !tz2test::readSharedFile(saved + L".qv").empty(); }, log));
    choose('L', L"Load", saved + L".qv");
    EXPECT_TRUE(waitUntil(
        deadline, "the loaded copy of the bar in its Child list",
        [&] {
            HTREEITEM owner = tree.find(barLabel, tree.children(nullptr).back());
            if (!owner) return false;
            for (HTREEITEM list : tree.children(owner))
                if (tree.text(list) == L"<<Child>>")
                    for (HTREEITEM child : tree.children(list))
                        if (tree.text(child).rfind(L"bar, ", 0) == 0 && tree.text(child) != barLabel) return true;
            return false;
        },
        log));
    EXPECT_TRUE(isWholeBmp(screenshot()));
    ASSERT_TRUE(orvide.isRunning()) << log();

    ASSERT_TRUE(PostMessageW(helper, WM_CLOSE, 0, 0));
    EXPECT_TRUE(orvide.endsWith(0, deadline)) << log();
    const std::string report = tz2test::readFileBytes(work + L"/alloc.txt");
    const size_t split = report.find("\r\n");
    ASSERT_NE(split, std::string::npos) << report;
    const std::string created = report.substr(std::string("Files allocated: ").size(), split - 17);
    EXPECT_EQ(report, "Files allocated: " + created + "\r\nFiles deleted: " + created + "\r\n");
    EXPECT_TRUE(shell.stop(deadline));
}

// Whether `upper` stands above `lower` among the top-level windows.
bool standsAbove(HWND upper, HWND lower)
{
    for (HWND window = GetWindow(upper, GW_HWNDNEXT); window; window = GetWindow(window, GW_HWNDNEXT))
        if (window == lower) return true;
    return false;
}

std::string windowName(HWND window)
{
    wchar_t text[64] = {};
    GetWindowTextW(window, text, 64);
    return window ? narrow(text) : "none";
}

class EditorDialogs : public tz2test::DesktopCase {
protected:
    EditorDialogs() : DesktopCase(L"editordialogs") {}
};

TEST_F(EditorDialogs, ClosingTheTreeLeavesAddAndEditObjectInFrontOfTheScene)
{
    HWND helper = orvide().helper();
    const DWORD pid = orvide().process().processId();
    ASSERT_TRUE(PostMessageW(helper, WM_KEYDOWN, 'W', 1));
    ASSERT_TRUE(PostMessageW(helper, WM_KEYUP, 'W', LPARAM(0xC0000001u)));
    HWND tree = nullptr, add = nullptr, edit = nullptr;
    ASSERT_TRUE(waitUntil(
        m_Deadline, "the three dialogs",
        [&] {
            tree = windowOf(pid, WC_DIALOG, L"Object Tree");
            add = windowOf(pid, WC_DIALOG, L"Add Object");
            edit = windowOf(pid, WC_DIALOG, L"Edit Object");
            return tree && add && edit && IsWindowVisible(tree) && IsWindowVisible(add) && IsWindowVisible(edit);
        },
        [&] { return m_Folders.log(); }));

    // The tree's Close button, clicked.
    RECT button = {};
    ASSERT_TRUE(GetWindowRect(GetDlgItem(tree, IDOK), &button));
    POINT at = {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    ScreenToClient(helper, &at);
    RealInput input(helper);
    ASSERT_TRUE(input.moveTo(at.x, at.y).leftClick().send(false));
    ASSERT_TRUE(waitUntil(
        m_Deadline, "the tree to close", [&] { return !IsWindow(tree); }, [&] { return m_Folders.log(); }));

    // The window system's events of the close reach the program's thread
    // once it has none of its own waiting: with the dialogs' controls to
    // paint, seconds later. Where the owner took the activation, the scene's
    // window stood above both dialogs after 1 to 5 seconds; they are watched
    // for twice that.
    const tz2test::Deadline watch(10000);
    std::string buried, activeElsewhere;
    while (watch.remaining() > 0 && (buried.empty() || activeElsewhere.empty())) {
        for (HWND dialog : {add, edit})
            if (buried.empty() && !standsAbove(dialog, helper))
                buried = windowName(dialog) + " below the scene's window";
        const HWND active = GetForegroundWindow();
        if (activeElsewhere.empty() && active != add && active != edit)
            activeElsewhere = "the active window is " + windowName(active);
        Sleep(20);
    }
    EXPECT_EQ(buried, "");
    EXPECT_EQ(activeElsewhere, "");
    EXPECT_TRUE(tz2test::saveScreen(m_Folders.work + L"/editor-dialogs.bmp"));
    // In front where they stand on the screen: a click there reaches them.
    for (HWND dialog : {add, edit}) {
        RECT placed = {};
        ASSERT_TRUE(GetWindowRect(dialog, &placed));
        const POINT middle = {(placed.left + placed.right) / 2, (placed.top + placed.bottom) / 2};
        EXPECT_EQ(GetAncestor(WindowFromPoint(middle), GA_ROOT), dialog) << windowName(dialog);
    }
    ASSERT_TRUE(orvide().process().isRunning());
}

} // namespace
