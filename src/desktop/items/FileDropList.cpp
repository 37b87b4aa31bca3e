// The CF_HDROP file list and the "Preferred DropEffect": writing ours,
// reading anyone's within its size.
#include "desktop/items/FileDropList.h"

#include "platform/UniqueHandle.h"

#include <cstdint>
#include <cstring>

namespace {

// Serves both ways: it is the first-path offset we write, and the smallest offset accepted when
// reading.
constexpr size_t kHeaderSize = 20; // sizeof(DROPFILES)
constexpr uint32_t kWideFlag = 1;

// Stores the lowest byte first, so 20 becomes 14 00 00 00. The four bytes at `at` must already
// exist, since the vector is not grown here.
void putUint32(std::vector<unsigned char>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t getUint32(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// The list's strings from `at` on: each one ends at a zero unit, the list
// at an empty string. False when the closing zero lies beyond `size`.
// `unit` is 2 (UTF-16 little-endian) or 1 (the ANSI code page).
bool readStrings(const unsigned char* bytes, size_t size, size_t at, size_t unit, FileDropList& list)
{
    while (true) {
        size_t end = at;
        while (true) {
            // `end` moves on only after a whole unit was found there, so it never passes `size`
            // and the subtraction cannot wrap. In a wide list a single leftover byte gives 1 < 2,
            // which ends the read as unreadable.
            if (size - end < unit) return false;
            const bool zero = unit == 2 ? (bytes[end] == 0 && bytes[end + 1] == 0) : bytes[end] == 0;
            if (zero) break;
            end += unit;
        }
        // A string of no length is the list's closing zero, so a list holding just that reads as
        // valid with no paths. Bytes after it are not looked at.
        if (end == at) return true;
        std::wstring path;
        if (unit == 2) {
            path.resize((end - at) / 2);
            for (size_t i = 0; i < path.size(); ++i)
                path[i] = static_cast<wchar_t>(bytes[at + 2 * i] | bytes[at + 2 * i + 1] << 8);
        } else {
            const char* text = reinterpret_cast<const char*>(bytes + at);
            // The conversion takes its length as an int. A longer string gets length 0, leaves
            // `path` empty and is therefore counted as refused below, as is one whose conversion
            // fails.
            const int length = (end - at) > 0x7FFFFFFF ? 0 : static_cast<int>(end - at);
            // The first call only measures and the second fills. With an explicit length no
            // closing zero is counted or written, so `path` gets no trailing NUL.
            const int wide = length ? MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0) : 0;
            if (wide > 0) {
                path.resize(static_cast<size_t>(wide));
                MultiByteToWideChar(CP_ACP, 0, text, length, path.data(), wide);
            }
        }
        // The length limit applies to the converted UTF-16 text, not to the bytes in the block. A
        // refused path does not stop the reading of those after it.
        if (isFileListPath(path))
            list.paths.push_back(std::move(path));
        else
            ++list.refused;
        at = end + unit;
    }
}

// Locks a global block for reading within its GlobalSize, for the time of
// one read.
class LockedBlock {
public:
    explicit LockedBlock(HGLOBAL block)
        : m_Block(block), m_pData(block ? static_cast<const unsigned char*>(GlobalLock(block)) : nullptr),
          m_Size(m_pData ? GlobalSize(block) : 0)
    {}
    ~LockedBlock()
    {
        if (m_pData) GlobalUnlock(m_Block);
    }
    // A copy would unlock the same block a second time in its destructor.
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;

    const unsigned char* data() const { return m_pData; }
    size_t size() const { return m_Size; }

private:
    // Members are initialised in this order, and both later ones rely on it: `m_Size` is asked for
    // only when `m_pData` shows that the lock succeeded.
    HGLOBAL m_Block;
    const unsigned char* m_pData;
    size_t m_Size;
};

} // namespace

bool isFileListPath(const std::wstring& path)
{
    // With MAX_PATH at 260, a path of 259 characters passes and one of 260 does not.
    return !path.empty() && path.size() <= kMaxFileListPath && path.find(L'\0') == std::wstring::npos;
}

std::vector<unsigned char> encodeFileDropList(const std::vector<std::wstring>& paths, FileDropList& written)
{
    written = FileDropList();
    // The extra 2 bytes are the list's closing zero, so no paths give 22 bytes. Adding "C:\a"
    // takes 2 x (4 + 1) = 10 more, 32 in all.
    size_t size = kHeaderSize + 2;
    for (const std::wstring& path : paths) {
        if (isFileListPath(path)) {
            // Separators are changed in the stored copy, one character for one, so the size
            // counted from `path` still fits what is written.
            written.paths.push_back(path);
            for (wchar_t& c : written.paths.back())
                if (c == L'/') c = L'\\';
            size += 2 * (path.size() + 1);
        } else {
            ++written.refused;
        }
    }
    std::vector<unsigned char> bytes(size, 0);
    putUint32(bytes, 0, kHeaderSize);
    putUint32(bytes, 16, kWideFlag);
    size_t at = kHeaderSize;
    for (const std::wstring& path : written.paths) {
        for (wchar_t c : path) {
            bytes[at++] = static_cast<unsigned char>(c & 0xFF);
            bytes[at++] = static_cast<unsigned char>(c >> 8);
        }
        // Steps over the path's closing zero, which the zero-filled vector already holds. After
        // the last path `at` stands 2 bytes before the end, at the list's own closing zero.
        at += 2;
    }
    return bytes;
}

HGLOBAL makeFileDropBlock(const std::vector<std::wstring>& paths, FileDropList& written)
{
    const std::vector<unsigned char> bytes = encodeFileDropList(paths, written);
    tz2::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, bytes.size()));
    if (!block) return nullptr;
    void* data = GlobalLock(block.get());
    if (!data) return nullptr;
    std::memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(block.get());
    return block.release();
}

bool decodeFileDropList(const void* bytes, size_t size, FileDropList& list)
{
    list = FileDropList();
    const unsigned char* data = static_cast<const unsigned char*>(bytes);
    if (!data || size < kHeaderSize) return false;
    const uint32_t first = getUint32(data);
    // An offset of exactly 20 is fine. One equal to `size` is refused because no byte is left for
    // the closing zero.
    if (first < kHeaderSize || first >= size) return false;
    const size_t unit = getUint32(data + 16) != 0 ? 2 : 1;
    // Paths read before the missing zero are already in `list`, so it is emptied again on failure.
    if (!readStrings(data, size, first, unit, list)) {
        list = FileDropList();
        return false;
    }
    return true;
}

bool readFileDropBlock(HGLOBAL block, FileDropList& list)
{
    // A block that cannot be locked arrives as null data of size 0, which the decoder refuses. The
    // lock lasts until the return, and `list` keeps copies of its own.
    const LockedBlock locked(block);
    return decodeFileDropList(locked.data(), locked.size(), list);
}

// Windows returns the same id for a name already registered, so calling this repeatedly is
// harmless.
UINT preferredDropEffectFormat() { return RegisterClipboardFormatW(L"Preferred DropEffect"); }

HGLOBAL makeDropEffectBlock(DWORD effect)
{
    tz2::GlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DWORD)));
    if (!block) return nullptr;
    void* data = GlobalLock(block.get());
    if (!data) return nullptr;
    std::memcpy(data, &effect, sizeof(effect));
    GlobalUnlock(block.get());
    return block.release();
}

bool readDropEffectBlock(HGLOBAL block, DWORD& effect)
{
    const LockedBlock locked(block);
    // A larger block is accepted and only its first 4 bytes count. On false `effect` keeps the
    // value the caller gave it.
    if (!locked.data() || locked.size() < sizeof(DWORD)) return false;
    effect = getUint32(locked.data());
    return true;
}
