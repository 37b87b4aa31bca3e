// The tree-view helpers against a real tree-view control.
#include "app/window/TreeView.h"

#include <gtest/gtest.h>

#include <commoncontrols.h>

#include <string>

namespace {

class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        m_Tree = CreateWindowExW(0, WC_TREEVIEWW, L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_Tree, nullptr);
    }
    void TearDown() override
    {
        if (m_Tree) DestroyWindow(m_Tree);
    }

    int count() const { return static_cast<int>(SendMessageW(m_Tree, TVM_GETCOUNT, 0, 0)); }

    TVITEMW itemOf(HTREEITEM handle, wchar_t* buffer, int capacity) const
    {
        TVITEMW item = {};
        item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_HANDLE;
        item.hItem = handle;
        item.pszText = buffer;
        item.cchTextMax = capacity;
        SendMessageW(m_Tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return item;
    }

    HWND m_Tree = nullptr;
};

TEST_F(TreeViewTest, InsertSetsTextAndTheImagesAskedFor)
{
    struct Case {
        const char* name;
        int image, selected;
        int expectImage, expectSelected; // what the control then reports
    } cases[] = {
        {"no image", -1, -1, 0, 0},
        {"image only", 3, -1, 3, 0},
        {"both images", 3, 4, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HTREEITEM item = tz2::insertTreeItem(m_Tree, TVI_ROOT, TVI_LAST, L"Node name", c.image, c.selected);
        ASSERT_NE(item, nullptr);
        wchar_t text[64] = {};
        const TVITEMW read = itemOf(item, text, 64);
        EXPECT_EQ(std::wstring(text), L"Node name");
        EXPECT_EQ(read.iImage, c.expectImage);
        EXPECT_EQ(read.iSelectedImage, c.expectSelected);
        EXPECT_EQ(read.lParam, 0);
    }
    EXPECT_EQ(count(), 3);
}

TEST_F(TreeViewTest, ChildGoesUnderItsParentAndDeletesGoAway)
{
    HTREEITEM parent = tz2::insertTreeItem(m_Tree, TVI_ROOT, TVI_LAST, L"parent", -1, -1);
    HTREEITEM child = tz2::insertTreeItem(m_Tree, parent, TVI_LAST, L"child", -1, -1);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(
                  SendMessageW(m_Tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(child))),
              parent);
    EXPECT_TRUE(tz2::deleteTreeItem(m_Tree, child));
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(tz2::deleteAllTreeItems(m_Tree));
    EXPECT_EQ(count(), 0);
    // An empty tree: the control's answer is passed on unchanged.
    EXPECT_TRUE(tz2::deleteAllTreeItems(m_Tree));
}

// The drag image the control hands out for each insert is destroyed again.
// The control is subclassed to hand out a list of ours that holds one extra
// reference, so the test can see whether the insert released its share.
HIMAGELIST g_dragList = nullptr;
WNDPROC g_treeProc = nullptr;

LRESULT CALLBACK handOutDragList(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == TVM_CREATEDRAGIMAGE) return reinterpret_cast<LRESULT>(g_dragList);
    return CallWindowProcW(g_treeProc, hwnd, message, wParam, lParam);
}

TEST_F(TreeViewTest, InsertDestroysTheDragImageItAskedFor)
{
    g_dragList = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    ASSERT_NE(g_dragList, nullptr);
    // Not in every import library: taken from comctl32 itself.
    using QueryFn = HRESULT(WINAPI*)(HIMAGELIST, REFIID, void**);
    auto query = reinterpret_cast<QueryFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "HIMAGELIST_QueryInterface")));
    ASSERT_NE(query, nullptr);
    IImageList* extra = nullptr;
    ASSERT_EQ(query(g_dragList, IID_IImageList, reinterpret_cast<void**>(&extra)), S_OK);
    g_treeProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(m_Tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&handOutDragList)));

    ASSERT_NE(tz2::insertTreeItem(m_Tree, TVI_ROOT, TVI_LAST, L"item", -1, -1), nullptr);
    SetWindowLongPtrW(m_Tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_treeProc));

    // Only our extra reference is left: releasing it frees the list.
    const ULONG left = extra->Release();
    if (left != 0) ImageList_Destroy(g_dragList);
    EXPECT_EQ(left, 0u);
}

TEST_F(TreeViewTest, DestroyImageListLeavesTheControlWithoutOne)
{
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
    SendMessageW(m_Tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list));
    tz2::destroyTreeImageList(m_Tree);
    EXPECT_EQ(SendMessageW(m_Tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0), 0);
    // Without a list there is nothing to destroy.
    tz2::destroyTreeImageList(m_Tree);
}

} // namespace
