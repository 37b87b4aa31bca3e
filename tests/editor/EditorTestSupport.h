// Support of the scene editor's tests: a host with two root nodes of the
// test's own, a scene window, the recording scene host (render-list
// invalidations) and the Move dialog behind a seam; readers of a tree-view
// control's items; the graph as text, to see whether a step changed it.
#pragma once

#include "editor/MoveObjectDialog.h"
#include "editor/ObjectText.h"
#include "editor/ObjectTreeModel.h"
#include "editor/SceneEditor.h"
#include "editor/SceneEditorHost.h"
#include "fund/object/Node.h"
#include "fund/object/ObjectManager.h"
#include "fund/object/PropertyTags.h"
#include "fund/object/Ptr.h"
#include "res/ResourceIds.h"
#include "scene/Transformation.h"
#include "support/RecordingSceneHost.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace editortest {

inline void initControls()
{
    INITCOMMONCONTROLSEX controls = {sizeof(controls),
                                     ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
}

// A plain popup window standing for the window the scene is drawn into.
inline HWND makeSceneWindow()
{
    static const wchar_t* const kClass = L"EditorTestSceneWindow";
    static const bool registered = [] {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    return CreateWindowExW(0, kClass, L"scene", WS_POPUP | WS_VISIBLE, 600, 0, 300, 200, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

class TestEditorHost : public SceneEditorHost {
public:
    TestEditorHost()
    {
        m_NotRendered = tz2::makePtr<tz2::Node>();
        m_NotRendered->setName(L"NotRenderedNode");
        m_Rendered = tz2::makePtr<tz2::Node>();
        m_Rendered->setName(L"RenderedNode");
        m_SceneWindow = makeSceneWindow();
    }
    ~TestEditorHost() override
    {
        if (m_SceneWindow) DestroyWindow(m_SceneWindow);
    }

    tz2::Node* getRenderedRoot() override { return m_Rendered.get(); }
    tz2::Node* getNotRenderedRoot() override { return m_NotRendered.get(); }
    HWND getSceneWindow() override { return m_SceneWindow; }
    tz2::SceneHost& getSceneHost() override { return m_SceneHost; }
    void onAddObjectDialogOpened() override { ++addOpenings; }
    void onObjectTreeShown(bool shown) override { treeShown = shown; }
    void onDialogClosed() override { ++closedDialogs; }
    bool chooseSaveFile(std::wstring& path) override
    {
        ++saveChoices;
        if (chosenPath.empty()) return false;
        path = chosenPath;
        return true;
    }
    bool chooseLoadFile(std::wstring& path) override { return chooseSaveFile(path); }
    void runMoveDialog(MoveObjectDialog& dialog, HWND owner) override
    {
        ++moveDialogs;
        if (moveRunner) moveRunner(dialog, owner);
    }

    // Drops both roots (the graph goes with them unless the test holds it).
    void releaseRoots()
    {
        m_Rendered = nullptr;
        m_NotRendered = nullptr;
    }

    int invalidations() const { return m_SceneHost.getInvalidationCount(); }

    std::function<void(MoveObjectDialog&, HWND)> moveRunner;
    std::wstring chosenPath;
    int moveDialogs = 0;
    int saveChoices = 0;
    int addOpenings = 0;
    int closedDialogs = 0;
    bool treeShown = false;

private:
    tz2test::RecordingSceneHost m_SceneHost;
    tz2::PtrOf<tz2::Node> m_NotRendered;
    tz2::PtrOf<tz2::Node> m_Rendered;
    HWND m_SceneWindow = nullptr;
};

// The host's dialog slots, as the program keeps them.
struct Slots {
    HWND treeHandle = nullptr, addHandle = nullptr, editHandle = nullptr;
    bool treeOpen = false, addOpen = false, editOpen = false;
    DialogSlot tree() { return {treeHandle, treeOpen}; }
    DialogSlot add() { return {addHandle, addOpen}; }
    DialogSlot edit() { return {editHandle, editOpen}; }
};

// ---- The tree-view control ---------------------------------------------------

inline std::wstring itemText(HWND tree, HTREEITEM item)
{
    wchar_t buffer[512] = {};
    TVITEMW read = {};
    read.mask = TVIF_TEXT | TVIF_HANDLE;
    read.hItem = item;
    read.pszText = buffer;
    read.cchTextMax = 512;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
    return buffer;
}

inline HTREEITEM nextItem(HWND tree, HTREEITEM item, UINT relation)
{
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

inline void collectItems(HWND tree, HTREEITEM first, std::vector<HTREEITEM>& out)
{
    for (HTREEITEM item = first; item; item = nextItem(tree, item, TVGN_NEXT)) {
        out.push_back(item);
        collectItems(tree, nextItem(tree, item, TVGN_CHILD), out);
    }
}

// Every item, depth first in the control's order.
inline std::vector<HTREEITEM> allItems(HWND tree)
{
    std::vector<HTREEITEM> items;
    collectItems(tree, nextItem(tree, nullptr, TVGN_ROOT), items);
    return items;
}

inline void dumpItems(HWND tree, HTREEITEM first, int depth, std::wstring& out)
{
    for (HTREEITEM item = first; item; item = nextItem(tree, item, TVGN_NEXT)) {
        out += std::wstring(2 * static_cast<size_t>(depth), L' ') + itemText(tree, item) + L"\n";
        dumpItems(tree, nextItem(tree, item, TVGN_CHILD), depth + 1, out);
    }
}

// The control's items as indented lines.
inline std::wstring dumpTree(HWND tree)
{
    std::wstring out;
    dumpItems(tree, nextItem(tree, nullptr, TVGN_ROOT), 0, out);
    return out;
}

// The first item with that text, or null.
inline HTREEITEM findItem(HWND tree, const std::wstring& text)
{
    for (HTREEITEM item : allItems(tree))
        if (itemText(tree, item) == text) return item;
    return nullptr;
}

inline HWND makeTreeControl()
{
    initControls();
    return CreateWindowExW(0, WC_TREEVIEWW, L"", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, GetModuleHandleW(nullptr),
                           nullptr);
}

// A tree built afresh from the roots, as indented lines.
inline std::wstring freshDump(tz2::Node* notRendered, tz2::Node* rendered)
{
    HWND tree = makeTreeControl();
    std::wstring out;
    {
        ObjectTreeModel model(tree);
        model.rebuild(notRendered, rendered);
        out = dumpTree(tree);
    }
    DestroyWindow(tree);
    return out;
}

// Runs `act` and answers whether `expected` is then the foreground window.
// Tests run side by side on one display: when a window of another process
// took the foreground meanwhile, `act` runs again (a few times).
inline bool endsInForeground(HWND expected, const std::function<void()>& act)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        act();
        HWND foreground = GetForegroundWindow();
        if (foreground == expected) return true;
        DWORD process = 0;
        GetWindowThreadProcessId(foreground, &process);
        if (foreground && process == GetCurrentProcessId()) return false;
        Sleep(20);
    }
    return false;
}

inline std::wstring narrowToWide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The point at the middle of an item, in the client area of the tree's parent.
inline POINT itemPointInParent(HWND tree, HTREEITEM item)
{
    // The message takes the item in the rectangle's first bytes.
    RECT rect = {};
    std::memcpy(&rect, &item, sizeof(item));
    SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    POINT point = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    MapWindowPoints(tree, GetParent(tree), &point, 1);
    return point;
}

// ---- The graph -----------------------------------------------------------------

inline void describeGraph(tz2::Object* object, std::set<unsigned>& seen, std::wstring& out)
{
    if (!object) return;
    out += std::to_wstring(object->getId());
    tz2::Node* node = asNode(object);
    if (!node || !seen.insert(object->getId()).second) {
        out += L" ";
        return;
    }
    out += L"{";
    for (auto it = node->linksBegin(); it != node->linksEnd(); ++it) {
        out += narrowToWide(it->first->getName()) + L":";
        for (const tz2::Ptr& link : it->second) describeGraph(link.get(), seen, out);
        out += L";";
    }
    out += L"} ";
}

// The graph below both roots as text: ids and links, each node once.
inline std::wstring graphText(tz2::Node* notRendered, tz2::Node* rendered)
{
    std::set<unsigned> seen;
    std::wstring out;
    describeGraph(notRendered, seen, out);
    describeGraph(rendered, seen, out);
    return out;
}

inline int liveCount()
{
    auto& manager = tz2::ObjectManager::instance();
    return manager.getCreatedCount() - manager.getDestroyedCount();
}

// Runs the modal dialog and, once it shows, hands its window to `inspect`
// (when given), sets the link combo to `linkType` (when given) and presses
// the button.
inline void runMoveDialogPressing(MoveObjectDialog& dialog, HWND owner, int button, const std::wstring& linkType = L"",
                                  std::function<void(HWND)> inspect = {})
{
    struct Press {
        MoveObjectDialog* dialog;
        int button;
        std::wstring linkType;
        std::function<void(HWND)> inspect;
    };
    static Press* s_pPress = nullptr;
    Press press{&dialog, button, linkType, std::move(inspect)};
    s_pPress = &press;
    const UINT_PTR timer = SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
        if (!s_pPress || !s_pPress->dialog->getWindow()) return;
        KillTimer(nullptr, id);
        Press* pressing = s_pPress;
        s_pPress = nullptr;
        HWND window = pressing->dialog->getWindow();
        if (pressing->inspect) pressing->inspect(window);
        if (!pressing->linkType.empty())
            SendMessageW(GetDlgItem(window, IDC_MOVE_LINK), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(pressing->linkType.c_str()));
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(pressing->button, BN_CLICKED), 0);
    });
    dialog.runModal(owner, GetModuleHandleW(nullptr));
    KillTimer(nullptr, timer);
    s_pPress = nullptr;
}

// The text of a dialog control (a combo box's: its selection).
inline std::wstring controlText(HWND dialog, int id)
{
    wchar_t text[1024] = {};
    GetDlgItemTextW(dialog, id, text, 1024);
    return text;
}

using tz2::Node;
using tz2::Object;
using tz2::Ptr;
using tz2::PtrOf;

// A scene editor over a small graph with the tree open:
// RenderedNode: Child [a: Child [b], Set [t]; c]; NotRenderedNode: Child [d]
// (t a Transformation, the others nodes). TearDown checks that every object
// made by the test and the editor is freed.
class EditorFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        editortest::initControls();
        m_iLiveBefore = liveCount();
        m_Host = std::make_unique<editortest::TestEditorHost>();
        const tz2::Rtti& child = tz2::links::Child();
        // RenderedNode: Child [a: Child [b], Set [t]; c]; NotRenderedNode: Child [d].
        a = made(L"a");
        b = made(L"b");
        c = made(L"c");
        d = made(L"d");
        t = new tz2::Transformation;
        t->setName(L"t");
        m_Held.emplace_back(t);
        a->addLink(b, child);
        a->addLink(t, tz2::tags::PropRenderingOperationSet());
        rendered()->addLink(a, child);
        rendered()->addLink(c, child);
        notRendered()->addLink(d, child);
        m_Editor = std::make_unique<SceneEditor>(*m_Host, m_Slots.tree(), m_Slots.add(), m_Slots.edit());
        m_Editor->registerListeners();
        m_Editor->openObjectTreeDialog();
        ASSERT_NE(dialog(), nullptr);
    }

    void TearDown() override
    {
        m_Editor.reset();
        EXPECT_FALSE(m_Slots.treeOpen);
        m_Held.clear();
        a = b = c = d = nullptr;
        t = nullptr;
        m_Host->releaseRoots();
        EXPECT_EQ(liveCount(), m_iLiveBefore) << "every object made by the test and the editor is freed";
        m_Host.reset();
    }

    Node* made(const wchar_t* name)
    {
        PtrOf<Node> node = tz2::makePtr<Node>();
        node->setName(name);
        m_Held.emplace_back(node.get());
        return node.get();
    }

    Node* rendered() { return m_Host->getRenderedRoot(); }
    Node* notRendered() { return m_Host->getNotRenderedRoot(); }
    HWND dialog() { return m_Editor->objectTree().getWindow(); }
    HWND tree() { return m_Editor->objectTree().getTree(); }
    std::wstring fresh() { return editortest::freshDump(notRendered(), rendered()); }
    std::wstring graph() { return graphText(notRendered(), rendered()); }

    // The first item of the object's label (as the tree shows it).
    HTREEITEM itemOf(Object* object) { return findItem(tree(), objectTreeLabel(*object)); }
    void select(HTREEITEM item) { SendMessageW(tree(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item)); }
    void press(int id) { SendMessageW(dialog(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    void keyInTree(int key) { SendMessageW(tree(), WM_KEYDOWN, static_cast<WPARAM>(key), 0); }
    void beginDrag(HTREEITEM item)
    {
        NMTREEVIEWW notice = {};
        notice.hdr.hwndFrom = tree();
        notice.hdr.idFrom = IDC_OBJECTTREE;
        notice.hdr.code = TVN_BEGINDRAGW;
        notice.itemNew.hItem = item;
        SendMessageW(dialog(), WM_NOTIFY, IDC_OBJECTTREE, reinterpret_cast<LPARAM>(&notice));
    }
    void releaseOver(HTREEITEM item)
    {
        SendMessageW(tree(), TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
        const POINT point = editortest::itemPointInParent(tree(), item);
        SendMessageW(dialog(), WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    }
    ObjectTreePlace selected() { return m_Editor->getSelectedPlace(); }

    std::unique_ptr<editortest::TestEditorHost> m_Host;
    editortest::Slots m_Slots;
    std::unique_ptr<SceneEditor> m_Editor;
    std::vector<Ptr> m_Held;
    Node* a = nullptr;
    Node* b = nullptr;
    Node* c = nullptr;
    Node* d = nullptr;
    Object* t = nullptr;
    int m_iLiveBefore = 0;
};

} // namespace editortest
