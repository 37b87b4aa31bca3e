// The drop source of a drag out of the desktop window (IDropSource), and the
// drag of a file list that uses it.
//
// The drag runs while the left button is held: Escape cancels it, releasing
// the button drops. The system's cursors show the effect. A real COM object,
// counted with interlocked increments, deleting itself at the last Release.
// Main thread.
//
// OLE's loop reports the keys as this thread's messages left them. A
// release that went to another window (the button let go before the loop
// took the pointer, or the thread's key state left behind by an earlier
// press) never shows there, and the drag would stick to the pointer until
// the next click dropped it wherever that click was. The button as it is
// now also ends the drag: it drops, as a seen release would.
#pragma once

#include <ole2.h>
#include <windows.h>

#include <string>
#include <vector>

struct FileDropList;

// Whether the button that drags (the left one as the user has them, swapped
// buttons honoured) is down now, whatever the messages say.
using DragButtonProbe = bool (*)();
bool isDragButtonDown();

class CDropSource : public IDropSource {
public:
    // `dragButtonDown` answers whether the button is down now; tests give
    // their own.
    explicit CDropSource(DragButtonProbe dragButtonDown = &isDragButtonDown) : m_DragButtonDown(dragButtonDown) {}
    CDropSource(const CDropSource&) = delete;
    CDropSource& operator=(const CDropSource&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // DRAGDROP_S_CANCEL on Escape, DRAGDROP_S_DROP once the left button is
    // up in `keyState` or now (the probe), else S_OK.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

private:
    virtual ~CDropSource() = default;

    DragButtonProbe m_DragButtonDown;
    LONG m_RefCount = 1;
};

// A new drop source with one reference; E_INVALIDARG for a null out,
// E_OUTOFMEMORY.
HRESULT createDropSource(IDropSource** source);

// What a drag of files out of the window ended with.
struct FileDragResult {
    HRESULT result = E_FAIL;        // DoDragDrop's: DRAGDROP_S_DROP, DRAGDROP_S_CANCEL or a failure
    DWORD effect = DROPEFFECT_NONE; // what the target says it did (valid with DRAGDROP_S_DROP)

    bool dropped() const { return result == DRAGDROP_S_DROP; }
};

// Drags our file list of `paths` (see FileDropList.h; `written` tells what
// it carries) with `allowedEffects` until the drop or the cancel (OLE's
// modal loop), then releases the data object and the source: the list's
// block is freed once the target lets go of the data object too.
FileDragResult dragFilesOut(const std::vector<std::wstring>& paths, DWORD allowedEffects, FileDropList& written);
