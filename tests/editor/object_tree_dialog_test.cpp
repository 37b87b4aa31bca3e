// The Object Tree dialog (template 156) with its buttons, keys, drags and
// listener, driven through the control's messages: random sequences keep
// the tree equal to a fresh build and the render lists marked at every
// change; stale entries change nothing; the tree follows outside changes of
// the current object and keeps the foreground at its own.
#include "editor/EditorTestSupport.h"

#include "app/window/DialogPlacement.h"
#include "editor/ObjectText.h"
#include "editor/SceneEditor.h"
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "res/ResourceIds.h"
#include "scene/Transformation.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <random>

namespace {

using editortest::allItems;
using editortest::dumpTree;
using editortest::findItem;
using editortest::graphText;
using editortest::liveCount;
using tz2::Node;
using tz2::Object;
using tz2::Ptr;
using tz2::PtrOf;

using ObjectTreeDialogTest = editortest::EditorFixture;

TEST_F(ObjectTreeDialogTest, OpensWithBothRootsAndItsSlotAndClosesClearingThem)
{
    EXPECT_EQ(dumpTree(tree()), fresh());
    EXPECT_TRUE(m_Slots.treeOpen);
    EXPECT_EQ(m_Slots.treeHandle, dialog());
    EXPECT_TRUE(m_Host->treeShown);
    // The first of the editor's dialogs: centred on the pointer's work area.
    RECT placed = {};
    GetWindowRect(dialog(), &placed);
    const tz2::RectInt centred =
        tz2::centredIn(tz2::pointerWorkArea(), placed.right - placed.left, placed.bottom - placed.top);
    EXPECT_EQ(placed.left, centred.left);
    EXPECT_EQ(placed.top, centred.top);
    press(IDOK); // "Close"
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(m_Slots.treeOpen);
    EXPECT_EQ(m_Slots.treeHandle, nullptr);
    EXPECT_FALSE(m_Host->treeShown);
    EXPECT_TRUE(selected().isNone()) << "a closed tree has no selection";
}

// The editor's three dialogs open on the work area of the pointer's
// monitor, the first centred, the others beside it: no two at one place,
// and each keeps most of itself uncovered by the others (the whole of it
// where the work area has the room). Each one's end hands the activation
// back to the program.
TEST_F(ObjectTreeDialogTest, TheEditorsDialogsOpenOnThePointersWorkAreaApart)
{
    const tz2::RectInt area = tz2::pointerWorkArea();
    auto rectOf = [](HWND window) {
        RECT r = {};
        GetWindowRect(window, &r);
        return tz2::RectInt(r.left, r.top, r.right, r.bottom);
    };
    auto overlap = [](const tz2::RectInt& a, const tz2::RectInt& b) {
        const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
        const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
        return w > 0 && h > 0 ? w * h : 0;
    };
    const tz2::RectInt tree = rectOf(dialog());
    EXPECT_EQ(tree, tz2::centredIn(area, tree.right - tree.left, tree.bottom - tree.top)) << "the first one centred";
    m_Editor->openAddObjectDialog();
    m_Editor->openEditObjectDialog();
    ASSERT_TRUE(m_Slots.addOpen && m_Slots.editOpen);
    const std::vector<tz2::RectInt> rects = {tree, rectOf(m_Slots.addHandle), rectOf(m_Slots.editHandle)};
    for (size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(i);
        const tz2::RectInt& r = rects[i];
        EXPECT_TRUE(r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom);
        long long covered = 0;
        for (size_t j = 0; j < rects.size(); ++j)
            if (j != i) covered += overlap(r, rects[j]);
        const long long own = (long long)(r.right - r.left) * (r.bottom - r.top);
        EXPECT_LT(covered * 2, own) << "more than half of it covered";
    }
    const int closed = m_Host->closedDialogs;
    m_Editor->closeAll();
    EXPECT_EQ(m_Host->closedDialogs, closed + 3) << "each end hands the activation back";
}

// The W key opens the three dialogs in turn; those already open come back
// to the front of a window that had buried them, and none opens twice.
TEST_F(ObjectTreeDialogTest, OpeningAnOpenDialogAgainBringsItToTheFront)
{
    m_Editor->openAddObjectDialog();
    m_Editor->openEditObjectDialog();
    const HWND dialogs[] = {m_Slots.addHandle, m_Slots.editHandle, dialog()};
    for (HWND open : dialogs) ASSERT_TRUE(open && IsWindowVisible(open));
    // Whether `upper` stands above `lower` among the top-level windows.
    const auto above = [](HWND upper, HWND lower) {
        for (HWND window = GetWindow(upper, GW_HWNDNEXT); window; window = GetWindow(window, GW_HWNDNEXT))
            if (window == lower) return true;
        return false;
    };
    HWND cover = CreateWindowExW(WS_EX_NOACTIVATE, L"STATIC", L"cover", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(cover, nullptr);
    SetWindowPos(cover, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    for (HWND open : dialogs) ASSERT_TRUE(above(cover, open)) << "buried";

    const int addOpenings = m_Host->addOpenings;
    m_Editor->openAddObjectDialog();
    m_Editor->openEditObjectDialog();
    m_Editor->openObjectTreeDialog();
    EXPECT_EQ(m_Slots.addHandle, dialogs[0]);
    EXPECT_EQ(m_Slots.editHandle, dialogs[1]);
    EXPECT_EQ(dialog(), dialogs[2]);
    EXPECT_EQ(m_Host->addOpenings, addOpenings) << "nothing opened anew";
    for (HWND open : dialogs) {
        EXPECT_TRUE(IsWindowVisible(open));
        EXPECT_TRUE(above(open, cover)) << "in front again";
    }
    EXPECT_TRUE(above(dialogs[2], dialogs[1]) && above(dialogs[1], dialogs[0])) << "in the order of the key";
    DestroyWindow(cover);
}

// The end of the active editor dialog hands the activation to the highest
// of the other open ones, so that it does not fall to their owner, the
// scene's window (under Wine the owner that takes it is then put above its
// own dialogs); the end of one that is not active leaves the activation
// where it is.
TEST_F(ObjectTreeDialogTest, TheActiveDialogsEndHandsTheActivationToTheHighestOtherOne)
{
    const auto highest = [](std::initializer_list<HWND> among) {
        for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT))
            for (HWND one : among)
                if (window == one) return one;
        return HWND(nullptr);
    };
    struct Case {
        const char* name;
        bool reopenTree;
        bool addActive; // else the tree closes
    } cases[] = {
        {"the tree ends with its Close button", false, false},
        {"Add Object ends", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reopenTree) m_Editor->openObjectTreeDialog();
        m_Editor->openAddObjectDialog();
        m_Editor->openEditObjectDialog();
        const HWND tree = dialog(), add = m_Slots.addHandle, edit = m_Slots.editHandle;
        ASSERT_TRUE(tree && add && edit);
        HWND closing = c.addActive ? add : tree;
        SetForegroundWindow(closing);
        ASSERT_EQ(GetActiveWindow(), closing);
        const HWND expected = c.addActive ? highest({tree, edit}) : highest({add, edit});
        if (c.addActive)
            SendMessageW(add, WM_CLOSE, 0, 0);
        else
            press(IDOK);
        ASSERT_FALSE(IsWindow(closing));
        EXPECT_EQ(GetActiveWindow(), expected);
        EXPECT_NE(GetActiveWindow(), m_Host->getSceneWindow());
    }
    // Edit Object active: Add Object's end (from the W key again, it
    // reopens) leaves it so.
    m_Editor->openAddObjectDialog();
    const HWND edit = m_Slots.editHandle;
    SetForegroundWindow(edit);
    ASSERT_EQ(GetActiveWindow(), edit);
    SendMessageW(m_Slots.addHandle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(m_Slots.addOpen);
    EXPECT_EQ(GetActiveWindow(), edit);
}

TEST_F(ObjectTreeDialogTest, RandomButtonsAddsAndMovesKeepTheTreeEqualToAFreshBuildAndMarkTheLists)
{
    const int kSteps = 120;
    for (unsigned seed : {11u, 2024u, 777u}) {
        std::printf("object tree sequence, seed %u\n", seed);
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        m_Editor->openAddObjectDialog();
        HWND add = m_Editor->addObject().getWindow();
        ASSERT_NE(add, nullptr);
        int changes = 0;
        for (int step = 0; step < kSteps; ++step) {
            const std::vector<HTREEITEM> items = allItems(tree());
            ASSERT_FALSE(items.empty());
            HTREEITEM chosen = items[static_cast<size_t>(pick(static_cast<int>(items.size())))];
            select(pick(8) == 0 ? nullptr : chosen);
            const std::wstring before = graph();
            const int marked = m_Host->invalidations();
            const bool crowded = liveCount() - m_iLiveBefore > 150;
            const int action = crowded ? 5 : pick(11);
            std::string name;
            switch (action) {
            case 0:
                name = "Up";
                press(IDC_TREE_UP);
                break;
            case 1:
                name = "Down";
                press(IDC_TREE_DOWN);
                break;
            case 2:
                name = "To Begin";
                press(IDC_TREE_TOBEGIN);
                break;
            case 3:
                name = "To End";
                press(IDC_TREE_TOEND);
                break;
            case 4:
                name = "Copy";
                press(IDC_TREE_COPY);
                break;
            case 5:
                name = "Remove";
                press(IDC_TREE_REMOVE);
                break;
            case 6:
                name = "Delete key";
                keyInTree(VK_DELETE);
                break;
            case 7: {
                name = "Add";
                const int buttons[] = {IDC_ADD_OBJECT, IDOK,         IDC_ADD_DRAW,           IDC_ADD_SET,
                                       IDC_ADD_CHILD,  IDC_ADD_NODE, IDC_ADD_TRANSFORMATION, IDC_ADD_BEGIN};
                SetDlgItemTextW(add, IDC_ADD_TYPE, pick(2) ? L"Node" : L"Transformation");
                SetDlgItemTextW(add, IDC_ADD_LINK, pick(2) ? L"" : L"Child");
                SendMessageW(add, WM_COMMAND, MAKEWPARAM(buttons[pick(8)], BN_CLICKED), 0);
                break;
            }
            case 8:
                name = "Update Tree";
                press(IDC_TREE_UPDATE);
                break;
            default: {
                name = "Move";
                const int buttons[] = {IDC_MOVE_COPY, IDC_MOVE_MOVE, IDC_MOVE_TOSET, IDC_MOVE_TODRAW, IDC_MOVE_CANCEL};
                const wchar_t* types[] = {L"", L"Child", L"PropRenderingOperationDraw"};
                const int button = buttons[pick(5)];
                const std::wstring type = types[pick(3)];
                m_Host->moveRunner = [button, type](MoveObjectDialog& dialog, HWND owner) {
                    editortest::runMoveDialogPressing(dialog, owner, button, type);
                };
                beginDrag(items[static_cast<size_t>(pick(static_cast<int>(items.size())))]);
                releaseOver(items[static_cast<size_t>(pick(static_cast<int>(items.size())))]);
                break;
            }
            }
            SCOPED_TRACE("step " + std::to_string(step) + ": " + name);
            ASSERT_EQ(dumpTree(tree()), fresh());
            if (graph() != before) {
                ++changes;
                EXPECT_GT(m_Host->invalidations(), marked) << "a change marks the render lists";
            }
            for (const auto& box : tz2test::takeMessageBoxes()) {
                const bool expected = box.caption == L"Target is no node" || box.caption == L"No object selected" ||
                                      box.caption == L"Moving failed";
                EXPECT_TRUE(expected) << std::string(box.caption.begin(), box.caption.end());
            }
        }
        EXPECT_GT(changes, kSteps / 4) << "the sequence changed the graph often enough to mean something";
        m_Editor->addObject().close();
    }
}

TEST_F(ObjectTreeDialogTest, ButtonsActOnTheSelectedLinkAndSelectTheActedOnObject)
{
    const tz2::Rtti& child = tz2::links::Child();
    const tz2::Rtti& set = tz2::tags::PropRenderingOperationSet();
    auto childrenOf = [&](Node* node) {
        std::vector<Object*> out;
        for (const Ptr& link : node->getLinkList(child)) out.push_back(link.get());
        return out;
    };
    using Objects = std::vector<Object*>;

    select(itemOf(a));
    press(IDC_TREE_UP); // first already: nothing moves
    EXPECT_EQ(childrenOf(rendered()), (Objects{a, c}));
    press(IDC_TREE_DOWN);
    EXPECT_EQ(childrenOf(rendered()), (Objects{c, a}));
    EXPECT_EQ(selected().objectId, a->getId()) << "the moved object stays selected";
    EXPECT_EQ(selected().ownerId, rendered()->getId());
    select(itemOf(a));
    press(IDC_TREE_TOBEGIN);
    EXPECT_EQ(childrenOf(rendered()), (Objects{a, c}));
    press(IDC_TREE_TOEND);
    EXPECT_EQ(childrenOf(rendered()), (Objects{c, a}));

    // Copy: a deep copy linked by its own class record into the owner.
    select(itemOf(b));
    const int live = liveCount();
    press(IDC_TREE_COPY);
    const tz2::Node::LinkList& copies = a->getLinkList(Node::classRtti());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies.front().get(), b);
    EXPECT_EQ(copies.front()->getName(), L"b");
    EXPECT_EQ(liveCount(), live + 1);
    EXPECT_EQ(selected().objectId, copies.front()->getId()) << "the copy is selected";

    // Remove on a link entry drops the whole list; the owner is selected.
    select(findItem(tree(), L"<<PropRenderingOperationSet>>"));
    press(IDC_TREE_REMOVE);
    EXPECT_TRUE(a->getLinkList(set).empty());
    EXPECT_EQ(selected().objectId, a->getId());
    EXPECT_TRUE(selected().isObject());

    // Remove of a root-level object: nothing.
    const std::wstring before = graph();
    select(itemOf(rendered()));
    keyInTree(VK_DELETE);
    EXPECT_EQ(graph(), before);
    EXPECT_EQ(dumpTree(tree()), fresh());
}

TEST_F(ObjectTreeDialogTest, StaleEntriesChangeNothing)
{
    const tz2::Rtti& child = tz2::links::Child();
    // Freed by a Remove: its entries go with it.
    PtrOf<Node> e = tz2::makePtr<Node>();
    e->setName(L"e");
    c->addLink(e.get(), child);
    const unsigned eId = e->getId();
    e = nullptr;
    press(IDC_TREE_UPDATE);
    select(itemOf(liveObject(eId)));
    press(IDC_TREE_REMOVE);
    EXPECT_EQ(liveObject(eId), nullptr);
    EXPECT_EQ(findItem(tree(), L"e, " + std::to_wstring(eId) + L", Node"), nullptr);
    EXPECT_EQ(dumpTree(tree()), fresh());

    // Gone behind the tree's back: b leaves a, and the test lets it go; a
    // leaves the rendered root (with it t's owner's entry stands stale).
    const std::wstring bLabel = objectTreeLabel(*b);
    HTREEITEM staleB = itemOf(b);
    a->removeLink(b, child);
    m_Held.erase(m_Held.begin() + 1); // b
    b = nullptr;
    ASSERT_NE(findItem(tree(), bLabel), nullptr) << "the tree still shows it";

    tz2::ObjectManager::instance().setCurrentObject(c);
    const std::wstring before = graph();
    const int live = liveCount();
    const int marked = m_Host->invalidations();
    select(staleB);
    EXPECT_EQ(tz2::ObjectManager::instance().getCurrentObject(), c) << "a gone object never becomes current";
    for (int button : {IDC_TREE_UP, IDC_TREE_DOWN, IDC_TREE_TOBEGIN, IDC_TREE_TOEND, IDC_TREE_COPY, IDC_TREE_REMOVE}) {
        select(staleB);
        press(button);
    }
    press(IDC_TREE_EDIT);
    ASSERT_TRUE(m_Editor->editObject().isOpen());
    EXPECT_EQ(m_Editor->editObject().getShownObjectId(), c->getId());
    beginDrag(staleB);
    releaseOver(itemOf(c));
    EXPECT_EQ(m_Host->moveDialogs, 0) << "a drag of a gone object asks nothing";
    EXPECT_EQ(graph(), before);
    EXPECT_EQ(liveCount(), live);
    EXPECT_EQ(m_Host->invalidations(), marked);

    // Entries below an owner that is gone: a and what only it held go.
    HTREEITEM staleT = itemOf(t);
    rendered()->removeLink(a, child);
    m_Held.erase(m_Held.begin()); // a
    a = nullptr;
    for (int button : {IDC_TREE_UP, IDC_TREE_TOEND, IDC_TREE_COPY, IDC_TREE_REMOVE}) {
        select(staleT);
        press(button);
    }
    select(findItem(tree(), L"<<Child>>"));
    EXPECT_EQ(liveCount(), live - 1);
    press(IDC_TREE_UPDATE);
    EXPECT_EQ(dumpTree(tree()), fresh());
    EXPECT_EQ(findItem(tree(), bLabel), nullptr);
}

TEST_F(ObjectTreeDialogTest, FollowsOutsideCurrentObjectsAndSkipsOnlyItsOwn)
{
    tz2::ObjectManager& manager = tz2::ObjectManager::instance();
    press(IDC_TREE_UPDATE); // everything collapsed
    HTREEITEM bItem = itemOf(b);
    ASSERT_NE(bItem, nullptr);
    EXPECT_TRUE(editortest::endsInForeground(m_Host->getSceneWindow(), [&] {
        SetForegroundWindow(dialog());
        manager.setCurrentObject(b);
    })) << "an outside change brings the scene forward";
    EXPECT_EQ(TreeView_GetSelection(tree()), bItem);
    for (HTREEITEM above = editortest::nextItem(tree(), bItem, TVGN_PARENT); above;
         above = editortest::nextItem(tree(), above, TVGN_PARENT))
        EXPECT_TRUE(TreeView_GetItemState(tree(), above, TVIS_EXPANDED) & TVIS_EXPANDED) << "every ancestor expanded";

    // The tree's own selection: current, and the tree stays in front.
    EXPECT_TRUE(editortest::endsInForeground(dialog(), [&] {
        SetForegroundWindow(dialog());
        select(itemOf(a));
        select(itemOf(c));
    })) << "a click in the tree keeps it in front";
    EXPECT_EQ(manager.getCurrentObject(), c);

    // Selecting a link entry sets nothing current, and the next outside
    // change is followed.
    select(findItem(tree(), L"<<PropRenderingOperationSet>>"));
    EXPECT_EQ(manager.getCurrentObject(), c);
    manager.setCurrentObject(d);
    EXPECT_EQ(selected().objectId, d->getId());
}

TEST_F(ObjectTreeDialogTest, ALostCaptureOrEscapeEndsADragWithoutADrop)
{
    m_Host->moveRunner = [](MoveObjectDialog& dialog, HWND owner) {
        editortest::runMoveDialogPressing(dialog, owner, IDC_MOVE_COPY);
    };
    HWND other = editortest::makeSceneWindow();
    beginDrag(itemOf(b));
    EXPECT_TRUE(m_Editor->objectTree().isDragging());
    EXPECT_EQ(GetCapture(), dialog());
    SetCapture(other);
    EXPECT_FALSE(m_Editor->objectTree().isDragging());
    ReleaseCapture();
    releaseOver(itemOf(c));

    beginDrag(itemOf(b));
    keyInTree(VK_ESCAPE);
    EXPECT_FALSE(m_Editor->objectTree().isDragging());
    EXPECT_NE(GetCapture(), dialog());
    releaseOver(itemOf(c));
    EXPECT_EQ(m_Host->moveDialogs, 0);
    EXPECT_TRUE(c->getLinkList(tz2::links::Child()).empty());

    // A whole drag still drops.
    beginDrag(itemOf(b));
    releaseOver(itemOf(c));
    EXPECT_EQ(m_Host->moveDialogs, 1);
    EXPECT_TRUE(c->hasLink(tz2::links::Child(), b) || c->hasLink(Node::classRtti(), b));
    EXPECT_EQ(dumpTree(tree()), fresh());
    DestroyWindow(other);
}

TEST_F(ObjectTreeDialogTest, ADropOntoANonNodeShowsOneBoxAndNoDialog)
{
    const std::wstring before = graph();
    beginDrag(itemOf(b));
    releaseOver(itemOf(t));
    const auto boxes = tz2test::takeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Moving failed");
    EXPECT_EQ(boxes[0].text, L"Wanted to move an object to another object that is no node.");
    EXPECT_EQ(m_Host->moveDialogs, 0);
    EXPECT_EQ(graph(), before);
}

TEST_F(ObjectTreeDialogTest, ASecondOpeningBringsTheOneTreeToTheFront)
{
    HWND first = dialog();
    EXPECT_TRUE(editortest::endsInForeground(first, [&] {
        SetForegroundWindow(m_Host->getSceneWindow());
        m_Editor->openObjectTreeDialog();
    }));
    EXPECT_EQ(dialog(), first);
    EXPECT_EQ(m_Slots.treeHandle, first);
    int trees = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM count) {
            wchar_t title[64] = {};
            GetWindowTextW(window, title, 64);
            if (std::wstring(title) == L"Object Tree") ++*reinterpret_cast<int*>(count);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&trees));
    EXPECT_EQ(trees, 1);
}

} // namespace
