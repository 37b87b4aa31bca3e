// The drag-out's drop source and the drag of a file list.
#include "desktop/items/CDropSource.h"

#include "desktop/items/CDataObject.h"
#include "desktop/items/FileDropList.h"
#include "platform/ComPtr.h"

#include <new>

// Runs a drag of files out of the window. dragFilesOut builds the data object and the drop source
// and passes both to DoDragDrop, which keeps calling the source until it answers with a drop or a
// cancel. That answer comes from Escape, the reported keys and the button probe together.
HRESULT CDropSource::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (iid == IID_IDropSource || iid == IID_IUnknown) {
        *object = static_cast<IDropSource*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CDropSource::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_RefCount)); }

ULONG CDropSource::Release()
{
    const LONG count = InterlockedDecrement(&m_RefCount);
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
}

bool isDragButtonDown()
{
    // The physical button: with swapped buttons the user's left one is the
    // right one.
    const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    // The high bit tells whether the button is down at this moment; the other bits are ignored.
    return (GetAsyncKeyState(button) & 0x8000) != 0;
}

HRESULT CDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState)
{
    // Escape is tested first, so it cancels even when the button went up at the same time.
    if (escapePressed) return DRAGDROP_S_CANCEL;
    if ((keyState & MK_LBUTTON) == 0 || !m_DragButtonDown()) return DRAGDROP_S_DROP;
    return S_OK;
}

// Leaves the choice of cursor to OLE.
HRESULT CDropSource::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

HRESULT createDropSource(IDropSource** source)
{
    if (!source) return E_INVALIDARG;
    *source = new (std::nothrow) CDropSource();
    return *source ? S_OK : E_OUTOFMEMORY;
}

FileDragResult dragFilesOut(const std::vector<std::wstring>& paths, DWORD allowedEffects, FileDropList& written)
{
    FileDragResult drag;
    tz2::ComPtr<IDataObject> data;
    tz2::ComPtr<IDropSource> source;
    drag.result = createFileListDataObject(paths, written, data.outParam());
    if (FAILED(drag.result)) return drag;
    drag.result = createDropSource(source.outParam());
    if (FAILED(drag.result)) return drag;
    DWORD effect = DROPEFFECT_NONE;
    // Blocks in OLE's own loop until the drag is over; QueryContinueDrag is called from inside it.
    drag.result = DoDragDrop(data.get(), source.get(), allowedEffects, &effect);
    // The effect counts only after a real drop; a cancel or a failure reports none, whatever the
    // variable holds.
    drag.effect = drag.result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
    return drag;
}
