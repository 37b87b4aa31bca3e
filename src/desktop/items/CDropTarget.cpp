// The helper window's drop target: file lists only, answering what was done.
#include "desktop/items/CDropTarget.h"

#include "desktop/items/CDataObject.h"
#include "desktop/items/DropChoice.h"
#include "desktop/items/DropReceiver.h"
#include "desktop/items/FileDropList.h"
#include "fund/io/file/logger/Logger.h"

#include <new>

namespace {

// Receives file lists dragged onto a window and passes them on. DragEnter notes whether the data
// is a file list and whether the right button drags; DragOver and Drop rely on those notes, and
// both DragLeave and Drop withdraw the permission. Drop reads the list, then offers a right-button
// drop to the DropChoice or has the DropReceiver import any other at once. The target lives
// between registerDropTarget and revokeDropTarget, which must be paired.
bool offersFileList(IDataObject* data)
{
    if (!data) return false;
    FORMATETC format = fileDropFormat();
    return data->QueryGetData(&format) == S_OK;
}

} // namespace

CDropTarget::CDropTarget(HWND window, DropReceiver& receiver, DropChoice& choice)
    : m_Window(window), m_Receiver(receiver), m_Choice(choice)
{}

HRESULT CDropTarget::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (iid == IID_IDropTarget || iid == IID_IUnknown) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG CDropTarget::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_RefCount)); }

ULONG CDropTarget::Release()
{
    const LONG count = InterlockedDecrement(&m_RefCount);
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
}

void CDropTarget::rememberPoint(POINTL point)
{
    POINT client = {point.x, point.y};
    // OLE gives screen coordinates, while the stored point is in the window's client pixels.
    ScreenToClient(m_Window, &client);
    m_LastDropPoint = tz2::Vector2Float(static_cast<float>(client.x), static_cast<float>(client.y));
}

HRESULT CDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    // Noted now because the button has already gone up when Drop is called, so the key state there
    // no longer shows it.
    m_bRightButton = (keyState & MK_RBUTTON) != 0;
    m_bAllowDrop = offersFileList(data);
    rememberPoint(point);
    if (!effect) return E_INVALIDARG;
    *effect = m_bAllowDrop ? dropEffectFromKeys(keyState, *effect) : DROPEFFECT_NONE;
    if (m_bAllowDrop) SetFocus(m_Window);
    return S_OK;
}

HRESULT CDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect)
{
    rememberPoint(point);
    if (!effect) return E_INVALIDARG;
    *effect = m_bAllowDrop ? dropEffectFromKeys(keyState, *effect) : DROPEFFECT_NONE;
    return S_OK;
}

HRESULT CDropTarget::DragLeave()
{
    m_bAllowDrop = false;
    return S_OK;
}

HRESULT CDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect)
{
    rememberPoint(point);
    if (!effect) return E_INVALIDARG;
    const bool allowed = m_bAllowDrop;
    // Cleared on each drop, so the next drag has to pass DragEnter's check first.
    m_bAllowDrop = false;
    // `effect` comes in as the set of effects the source allows and goes out as the one performed.
    // The set is saved before the overwrite, and from then on each early return reports that
    // nothing was done.
    const DWORD allowedEffects = *effect;
    *effect = DROPEFFECT_NONE;
    if (!allowed) return S_OK;

    FileDrop drop;
    if (!readDroppedFiles(data, drop.files)) {
        tz2::getLogger().writeLine("A drop's file list could not be read; nothing was taken.");
        return S_OK;
    }
    if (drop.files.paths.empty()) {
        // An empty but complete list is passed over silently; only one with entries left out is
        // logged.
        if (!drop.files.isComplete()) tz2::getLogger().writeLine("A drop held no path that could be taken.");
        return S_OK;
    }
    drop.point = m_LastDropPoint;
    drop.keyState = keyState;
    drop.allowedEffects = allowedEffects;
    drop.effect = dropEffectFromKeys(keyState, allowedEffects);
    drop.rightButton = m_bRightButton;
    if (drop.effect == DROPEFFECT_NONE) return S_OK;
    if (drop.rightButton) {
        // The effect stays at none here: the choice is still open, so the source must not believe
        // its files were moved.
        m_Choice.offer(std::move(drop));
        return S_OK;
    }
    // With copy and move allowed (1 | 2 = 3) and move asked (2), an import that answers 2 is
    // reported as a move. An answer of 3 differs from the effect asked and is reported as none. An
    // incomplete list also gives none, since a source told of a move may delete files that were
    // not taken.
    const DWORD done = m_Receiver.importDrop(drop) & allowedEffects & (DROPEFFECT_COPY | DROPEFFECT_MOVE);
    // One effect for every file: the one asked, or none.
    *effect = drop.files.isComplete() && done == drop.effect ? done : DROPEFFECT_NONE;
    return S_OK;
}

// Ctrl asks for a copy and wins over Shift, which asks for a move. A wish the source does not
// allow is dropped: Ctrl with only move allowed gives 2 & 1 = 0 and falls back to move. Without a
// usable key, move comes before copy, and a source that allows only links gets none.
DWORD dropEffectFromKeys(DWORD keyState, DWORD allowedEffects)
{
    DWORD chosen = DROPEFFECT_NONE;
    if (keyState & MK_CONTROL)
        chosen = allowedEffects & DROPEFFECT_COPY;
    else if (keyState & MK_SHIFT)
        chosen = allowedEffects & DROPEFFECT_MOVE;
    if (chosen != DROPEFFECT_NONE) return chosen;
    if (allowedEffects & DROPEFFECT_MOVE) return DROPEFFECT_MOVE;
    if (allowedEffects & DROPEFFECT_COPY) return DROPEFFECT_COPY;
    return DROPEFFECT_NONE;
}

bool readDroppedFiles(IDataObject* data, FileDropList& list)
{
    // Emptied first, so a failed read does not leave paths from an earlier call.
    list = FileDropList();
    if (!offersFileList(data)) return false;
    FORMATETC format = fileDropFormat();
    STGMEDIUM medium = {};
    if (FAILED(data->GetData(&format, &medium))) return false;
    const bool read = medium.tymed == TYMED_HGLOBAL && readFileDropBlock(medium.hGlobal, list);
    // The medium is released whether or not its block could be read, as GetData left it to this
    // caller.
    ReleaseStgMedium(&medium);
    return read;
}

CDropTarget* registerDropTarget(HWND window, DropReceiver& receiver, DropChoice& choice)
{
    CDropTarget* target = new (std::nothrow) CDropTarget(window, receiver, choice);
    if (!target) return nullptr;
    // The external lock keeps the object alive for as long as it is registered; each failure below
    // undoes the steps already taken.
    if (FAILED(CoLockObjectExternal(target, TRUE, FALSE))) {
        target->Release();
        return nullptr;
    }
    // RegisterDragDrop needs OLE initialised on this thread by OleInitialize.
    if (FAILED(RegisterDragDrop(window, target))) {
        CoLockObjectExternal(target, FALSE, TRUE);
        target->Release();
        return nullptr;
    }
    return target;
}

// Undoes the registration in reverse order: no more calls from OLE, then the lock, then the
// reference held since creation. The caller must not use the pointer afterwards.
void revokeDropTarget(HWND window, CDropTarget* target)
{
    if (!target) return;
    RevokeDragDrop(window);
    CoLockObjectExternal(target, FALSE, TRUE);
    target->Release();
}
