// File lists on the Windows clipboard.
#include "desktop/items/SystemClipboard.h"

#include "platform/UniqueHandle.h"

#include <ole2.h>

namespace {

// The clipboard, open for one window while this lives.
class OpenClipboardScope {
public:
    explicit OpenClipboardScope(HWND owner) : m_bOpen(OpenClipboard(owner) != FALSE) {}
    ~OpenClipboardScope()
    {
        // Closes only what this object opened; a failed open has nothing to pair with.
        if (m_bOpen) CloseClipboard();
    }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;

    bool isOpen() const { return m_bOpen; }

private:
    bool m_bOpen;
};

// Hands the block to the clipboard, which owns it from then on.
bool setClipboardBlock(UINT format, tz2::GlobalMemory block)
{
    // Ownership passes only when SetClipboardData succeeds. Until then the block stays with its
    // holder, and releasing it afterwards keeps it from being freed twice.
    if (!block || !SetClipboardData(format, block.get())) return false;
    block.release();
    return true;
}

} // namespace

bool putFilesOnClipboard(HWND owner, const std::vector<std::wstring>& paths, bool cut, FileDropList& written)
{
    // Both blocks are made before the clipboard is opened and emptied, so failing to build one
    // leaves the earlier contents in place.
    tz2::GlobalMemory list(makeFileDropBlock(paths, written));
    tz2::GlobalMemory effect(cut ? makeDropEffectBlock(DROPEFFECT_MOVE) : nullptr);
    if (!list || (cut && !effect)) return false;
    const OpenClipboardScope clipboard(owner);
    if (!clipboard.isOpen() || !EmptyClipboard()) return false;
    // The effect goes first: if it cannot be set, no file list follows that a paste would take for
    // a copy.
    if (cut && !setClipboardBlock(preferredDropEffectFormat(), std::move(effect))) return false;
    return setClipboardBlock(CF_HDROP, std::move(list));
}

bool readFilesFromClipboard(HWND owner, ClipboardFiles& files)
{
    files = ClipboardFiles();
    const OpenClipboardScope clipboard(owner);
    if (!clipboard.isOpen()) return false;
    // The clipboard keeps ownership of this handle, so it is read while the scope is open and not
    // freed here.
    const HGLOBAL list = GetClipboardData(CF_HDROP);
    if (!list || !readFileDropBlock(list, files.files)) return false;
    DWORD effect = 0;
    const HGLOBAL effectBlock = GetClipboardData(preferredDropEffectFormat());
    // The move bit is tested alone, so copy and move together (1 | 2 = 3) count as a move; a
    // missing or unreadable effect means a copy.
    files.move = effectBlock && readDropEffectBlock(effectBlock, effect) && (effect & DROPEFFECT_MOVE) != 0;
    return true;
}
