/*
 * Wraps tree-view messages as plain calls: each function sends its request straight to the control
 * and turns the reply into a handle or a bool. Image lists obtained here are destroyed here.
 */
#include "app/window/TreeView.h"

namespace tz2 {

HTREEITEM insertTreeItem(HWND tree, HTREEITEM parent, HTREEITEM insertAfter, const std::wstring& text, int image,
                         int selectedImage)
{
    TVINSERTSTRUCTW insert = {};
    insert.hParent = parent;
    insert.hInsertAfter = insertAfter;
    TVITEMW& item = insert.item;
    // The mask tells the control which fields count, so an index of -1 stored below is ignored.
    // Without an own image, selectedImage is not looked at either.
    if (image == -1)
        item.mask = TVIF_TEXT | TVIF_PARAM;
    else if (selectedImage == -1)
        item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM;
    else
        item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    // The structure wants a writable pointer, but an insertion only reads the text.
    item.pszText = const_cast<wchar_t*>(text.c_str());
    item.cchTextMax = 2;
    item.iImage = image;
    item.iSelectedImage = selectedImage;
    item.lParam = 0;
    HTREEITEM created =
        reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    if (created) {
        // The control hands over a new image list that the caller owns; it would leak if not
        // destroyed.
        HIMAGELIST dragImage =
            reinterpret_cast<HIMAGELIST>(SendMessageW(tree, TVM_CREATEDRAGIMAGE, 0, reinterpret_cast<LPARAM>(created)));
        if (dragImage) ImageList_Destroy(dragImage);
    }
    return created;
}

bool deleteTreeItem(HWND tree, HTREEITEM item)
{
    return SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)) == 1;
}

bool deleteAllTreeItems(HWND tree)
{
    // TVI_ROOT in place of an item removes the whole tree.
    return SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)) == 1;
}

void destroyTreeImageList(HWND tree)
{
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(SendMessageW(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
    if (!list) return;
    // The control forgets the list first, so it never draws from a destroyed one.
    SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, 0);
    ImageList_Destroy(list);
}

} // namespace tz2
