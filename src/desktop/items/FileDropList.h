// The file list that Windows programs hand each other on the clipboard and by
// drag-and-drop (clipboard format CF_HDROP), and the "Preferred DropEffect"
// beside it: the one codec for the desktop's clipboard, drag-out, drops and
// pastes.
//
// The block (a DROPFILES header, then the paths):
//
//   offset  size  content
//   0       4     offset of the first path (we write 20)
//   4       8     point (we write 0, 0)
//   12      4     non-client flag (we write 0)
//   16      4     wide flag (we write 1: UTF-16 paths; 0: the ANSI code page)
//   20      ...   each path followed by a zero character, then one more zero
//
// We write 22 bytes plus 2 x (length + 1) per path. Reading trusts nothing of
// another program's block: every byte read lies within the given size (for a
// global block, its GlobalSize); a first-path offset inside the header or
// beyond the block, or a list without its closing zero inside the block,
// makes the whole block unreadable. Both ways a path is carried only when it
// is not empty, holds no NUL and has at most `kMaxFileListPath` characters
// (the shell's file operations take no longer one); any other is left out
// and counted, and the user is told ("info" / "pathtoolong").
//
// Plain functions on bytes and global memory; any thread.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

// MAX_PATH less the closing zero.
constexpr size_t kMaxFileListPath = MAX_PATH - 1;

// The paths a block carries (or is to carry) and the ones left out.
struct FileDropList {
    std::vector<std::wstring> paths; // in list order; "\" separators when written by us
    size_t refused = 0;              // empty, NUL-holding or too long: not carried

    bool isComplete() const { return refused == 0; }
};

// A path a file list may carry: not empty, no NUL, at most kMaxFileListPath
// characters.
bool isFileListPath(const std::wstring& path);

// Our block for the paths (either separator; written with "\"), in order.
// The carried ones land in `written.paths`, the others are counted in
// `written.refused`.
std::vector<unsigned char> encodeFileDropList(const std::vector<std::wstring>& paths, FileDropList& written);
// The same in a movable, shareable, zeroed global block (GMEM_MOVEABLE |
// GMEM_ZEROINIT | GMEM_DDESHARE) that the caller owns; null when out of
// memory.
HGLOBAL makeFileDropBlock(const std::vector<std::wstring>& paths, FileDropList& written);

// Reads `size` bytes at `bytes`, wide or 8-bit (the ANSI code page). False
// when the block is unreadable (see above); `list` is then empty. Paths that
// may not be carried are counted in `list.refused`.
bool decodeFileDropList(const void* bytes, size_t size, FileDropList& list);
// The same for another program's global block, within its GlobalSize.
bool readFileDropBlock(HGLOBAL block, FileDropList& list);

// The registered clipboard format "Preferred DropEffect".
UINT preferredDropEffectFormat();
// A 4-byte block (GMEM_MOVEABLE | GMEM_ZEROINIT) holding the effect, owned
// by the caller; null when out of memory.
HGLOBAL makeDropEffectBlock(DWORD effect);
// The effect in the block's first 4 bytes; false for a block under 4 bytes
// (or one that cannot be locked).
bool readDropEffectBlock(HGLOBAL block, DWORD& effect);
