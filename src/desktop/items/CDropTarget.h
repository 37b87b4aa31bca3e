// The drop target of the desktop's helper window (IDropTarget): files dragged
// from other programs, as a CF_HDROP file list only.
//
// A drag is accepted when its data object offers the file list
// (QueryGetData); any other drag is answered with DROPEFFECT_NONE from its
// enter to its drop. The keys choose copy or move among what the source
// allows (`dropEffectFromKeys`). At the drop the list is read (FileDropList.h:
// within its block, long and empty paths left out) and handed on:
// - a left-button drop to the `DropReceiver`, whose answer (the effect done
//   to every file) is the drop's result, DROPEFFECT_NONE when the list left a
//   path out;
// - a right-button drop to the `DropChoice` (the move, copy or link menu
//   chooses later), answered with DROPEFFECT_NONE.
// So a source never deletes a file on our word that we did not take.
//
// A real COM object, counted with interlocked increments, deleting itself at
// the last Release; OLE calls it on the main thread from its drag loop.
#pragma once

#include "fund/math/Vector2.h"

#include <ole2.h>
#include <windows.h>

class DropChoice;
class DropReceiver;
struct FileDropList;

class CDropTarget : public IDropTarget {
public:
    // The receiver and the choice outlive the target's registration.
    CDropTarget(HWND window, DropReceiver& receiver, DropChoice& choice);
    CDropTarget(const CDropTarget&) = delete;
    CDropTarget& operator=(const CDropTarget&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

    // The last point of the drag in the window's client pixels.
    const tz2::Vector2Float& getLastDropPoint() const { return m_LastDropPoint; }

private:
    virtual ~CDropTarget() = default;
    void rememberPoint(POINTL point);

    LONG m_RefCount = 1;
    HWND m_Window;
    DropReceiver& m_Receiver;
    DropChoice& m_Choice;
    bool m_bAllowDrop = false;   // the drag that entered offers a file list
    bool m_bRightButton = false; // it entered with the right button held
    tz2::Vector2Float m_LastDropPoint{0, 0};
};

// Copy with Ctrl, move with Shift, when the source allows it; otherwise move
// when allowed, else copy when allowed, else DROPEFFECT_NONE.
DWORD dropEffectFromKeys(DWORD keyState, DWORD allowedEffects);

// The data object's file list (QueryGetData, GetData, read within the
// block, the medium released); false when it has none or it is unreadable.
bool readDroppedFiles(IDataObject* data, FileDropList& list);

// A new target registered on the window (locked for OLE, RegisterDragDrop);
// null when the registration fails (nothing is left registered then). The
// caller gives it back with `revokeDropTarget`.
CDropTarget* registerDropTarget(HWND window, DropReceiver& receiver, DropChoice& choice);
// Unregisters the target from the window, unlocks and releases it; nothing
// for a null target.
void revokeDropTarget(HWND window, CDropTarget* target);
