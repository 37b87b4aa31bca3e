// The CF_HDROP file list: our blocks byte for byte (no, one and three paths,
// a path beyond the BMP) and back; paths that may not be carried are left
// out and counted both ways; every hostile block (bad offsets, missing zeros,
// cuts, 8-bit lists, empty and overlong paths) is read without touching a
// byte beyond it (the block ends at a page no one may read); the preferred
// effect needs 4 bytes.
#include "desktop/items/FileDropList.h"
#include "platform/UniqueHandle.h"

#include <gtest/gtest.h>

#include <ole2.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Bytes placed so that the byte after the last one lies in a page that
// faults on any access: a read outside the block ends the test program.
class GuardedBytes {
public:
    // Places the copy at the end of its pages rather than at the start: the last byte of the data
    // is the last byte before the guard page, so reading one byte too many faults at once instead
    // of hitting slack.
    explicit GuardedBytes(const Bytes& bytes)
    {
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        m_PageSize = system.dwPageSize;
        // The size is rounded up to whole pages and one page is added as the guard. With
        // 4,096-byte pages a block of 22 bytes takes two pages; an empty block takes the guard
        // page alone, so even its first byte faults.
        const size_t pages = (bytes.size() + m_PageSize - 1) / m_PageSize + 1;
        m_pBase = static_cast<unsigned char*>(
            VirtualAlloc(nullptr, pages * m_PageSize, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
        DWORD old = 0;
        // VirtualProtect fails without a place for the old protection, so old is passed although
        // nothing reads it.
        VirtualProtect(m_pBase + (pages - 1) * m_PageSize, m_PageSize, PAGE_NOACCESS, &old);
        // Counted back from the guard page: 22 bytes in a 4,096-byte page start at offset 4,074.
        // The start is therefore aligned only as far as the size happens to allow.
        m_pData = m_pBase + (pages - 1) * m_PageSize - bytes.size();
        // For an empty block m_pData points into the guard page and the vector's data may be null,
        // so nothing is copied.
        if (!bytes.empty()) std::memcpy(m_pData, bytes.data(), bytes.size());
    }
    // MEM_RELEASE wants the base address and size 0; it frees the whole reservation, guard page
    // included.
    ~GuardedBytes() { VirtualFree(m_pBase, 0, MEM_RELEASE); }
    const unsigned char* data() const { return m_pData; }

private:
    size_t m_PageSize = 0;
    unsigned char* m_pBase = nullptr;
    unsigned char* m_pData = nullptr;
};

// A read of the guard page ends the program at once with a failure, rather
// than in the platform's crash handler.
LONG WINAPI reportReadOutside(EXCEPTION_POINTERS* exception)
{
    // Other exceptions, such as those C++ throws, go on to their own handlers. The faulting
    // address is not compared with the guard page, so the message also appears for an access
    // violation elsewhere in the program.
    if (exception->ExceptionRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION) return EXCEPTION_CONTINUE_SEARCH;
    std::fputs("A read outside the block (access violation).\n", stderr);
    std::fflush(stderr);
    // Ending the process this way skips the usual clean-up of the C runtime, so the message is
    // flushed before it.
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_CONTINUE_SEARCH;
}

// Every block of bytes in these tests is decoded through here, so each result also shows that the
// decoder stayed within the size it was given.
bool decodeGuarded(const Bytes& bytes, FileDropList& list)
{
    // The static registers the handler once, at the first call, and it stays for the rest of the
    // program. The 1 puts it in front of other vectored handlers, and those run before any handler
    // on the stack.
    static const PVOID handler = AddVectoredExceptionHandler(1, &reportReadOutside);
    (void)handler;
    const GuardedBytes guarded(bytes);
    return decodeFileDropList(guarded.data(), bytes.size(), list);
}

// Builds the 20 bytes of a DROPFILES header by hand: the offset of the first path at byte 0 and
// the wide flag at byte 16, both low byte first. The drop point and its flag between them stay
// zero.
Bytes header(uint32_t firstPath, uint32_t wide)
{
    Bytes bytes(20, 0);
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<unsigned char>(firstPath >> (8 * i));
        bytes[16 + i] = static_cast<unsigned char>(wide >> (8 * i));
    }
    return bytes;
}

// Writes each UTF-16 unit low byte first and adds no terminator; zeros inside the text are kept,
// so callers place every zero themselves. U+1F600 is the pair D83D DE00 and becomes 3D D8 00 DE.
void appendWide(Bytes& bytes, const std::wstring& text)
{
    for (wchar_t c : text) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
    }
}

void appendNarrow(Bytes& bytes, const std::string& text) { bytes.insert(bytes.end(), text.begin(), text.end()); }

const std::wstring kNonBmp = L"C:\\Users\\test\\Desktop\\smile \U0001F600.txt";
// Three units for the drive and kMaxFileListPath - 3 letters make exactly the longest path a list
// may carry; kTooLong is one unit more. kTooLong is built from this string, so it has to stay
// below it.
const std::wstring kLongest = L"C:\\" + std::wstring(kMaxFileListPath - 3, L'a');
const std::wstring kTooLong = kLongest + L"b";

TEST(FileDropList, OurBlocksByteForByteAndBack)
{
    struct Case {
        const char* name;
        std::vector<std::wstring> paths;
        std::vector<std::wstring> carried;
    } cases[] = {
        {"no path", {}, {}},
        {"one path, slashes turned", {L"C:/Users/test/Desktop/a.txt"}, {L"C:\\Users\\test\\Desktop\\a.txt"}},
        {"three paths, beyond the BMP, the longest", {L"D:\\x", kNonBmp, kLongest}, {L"D:\\x", kNonBmp, kLongest}},
    };
    for (const Case& c : cases) {
        FileDropList written;
        const Bytes bytes = encodeFileDropList(c.paths, written);
        Bytes expected = header(20, 1);
        for (const std::wstring& path : c.carried) {
            appendWide(expected, path);
            appendWide(expected, std::wstring(1, L'\0'));
        }
        appendWide(expected, std::wstring(1, L'\0'));
        EXPECT_EQ(bytes, expected) << c.name;
        // The header takes 20 bytes and the closing zero 2, so a list without paths is 22 bytes.
        // Each path adds two bytes per unit and two for its zero: D:\x adds 10.
        size_t size = 22;
        for (const std::wstring& path : c.carried) size += 2 * (path.size() + 1);
        EXPECT_EQ(bytes.size(), size) << c.name;
        EXPECT_EQ(written.paths, c.carried) << c.name;
        EXPECT_TRUE(written.isComplete()) << c.name;

        FileDropList read;
        ASSERT_TRUE(decodeGuarded(bytes, read)) << c.name;
        EXPECT_EQ(read.paths, c.carried) << c.name;
        EXPECT_TRUE(read.isComplete()) << c.name;

        // The same through a global block.
        FileDropList blockWritten;
        tz2::GlobalMemory block(makeFileDropBlock(c.paths, blockWritten));
        ASSERT_TRUE(block) << c.name;
        // GlobalAlloc may round a block up, so its size is only known to be at least that of the
        // list; the reader has to stop at the closing zero and not at the end of the block.
        EXPECT_GE(GlobalSize(block.get()), bytes.size());
        FileDropList fromBlock;
        ASSERT_TRUE(readFileDropBlock(block.get(), fromBlock)) << c.name;
        EXPECT_EQ(fromBlock.paths, c.carried) << c.name;
    }
}

TEST(FileDropList, PathsThatMayNotBeCarriedAreLeftOutAndCounted)
{
    // The length is given because a string built from the pointer alone would end at the zero and
    // be the valid path C:\a.
    const std::wstring withNul(L"C:\\a\0b", 6);
    FileDropList written;
    const Bytes bytes = encodeFileDropList({L"C:\\a", L"", kTooLong, withNul, L"C:\\b"}, written);
    EXPECT_EQ(written.paths, (std::vector<std::wstring>{L"C:\\a", L"C:\\b"}));
    // The empty path, the one a unit too long and the one with a zero inside. The block keeps no
    // trace of them, which is why the list read back from it counts as complete.
    EXPECT_EQ(written.refused, 3u);
    FileDropList read;
    ASSERT_TRUE(decodeGuarded(bytes, read));
    EXPECT_EQ(read.paths, written.paths);
    EXPECT_TRUE(read.isComplete());
    EXPECT_FALSE(isFileListPath(L""));
    EXPECT_FALSE(isFileListPath(kTooLong));
    EXPECT_TRUE(isFileListPath(kLongest));
}

TEST(FileDropList, HostileBlocksAreReadWithinThemselves)
{
    FileDropList ok;
    const Bytes good = encodeFileDropList({L"C:\\a.txt", kNonBmp, L"C:\\b"}, ok);
    // Adds no zeros of its own, so that each row can leave out the path's zero, the closing zero
    // or both.
    auto wideList = [](std::vector<std::wstring> strings) {
        Bytes bytes = header(20, 1);
        for (const std::wstring& s : strings) appendWide(bytes, s);
        return bytes;
    };
    auto withOffset = [](Bytes bytes, uint32_t first) {
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(first >> (8 * i));
        return bytes;
    };
    const std::wstring z(1, L'\0');
    Bytes narrow = header(20, 0);
    // The explicit length 15 keeps the zeros: 8 characters and a zero, 4 characters and a zero,
    // then the closing zero. The next list stops after 13, so its second path has not even its own
    // zero.
    appendNarrow(narrow, std::string("C:\\a.txt\0C:\\b\0\0", 15));
    Bytes narrowUnclosed = header(20, 0);
    appendNarrow(narrowUnclosed, std::string("C:\\a.txt\0C:\\b", 13));
    Bytes oddOffset = header(21, 1);
    // One filler byte at offset 20 moves the list to 21, so its 16-bit units lie at odd offsets
    // and must still be read correctly.
    oddOffset.push_back(0x55);
    appendWide(oddOffset, L"C:\\odd" + z + z);

    struct Case {
        const char* name;
        Bytes bytes;
        bool readable;
        std::vector<std::wstring> paths;
        size_t refused;
    } cases[] = {
        {"empty block", {}, false, {}, 0},
        {"shorter than the header", Bytes(good.begin(), good.begin() + 19), false, {}, 0},
        {"offset 0 (inside the header)", withOffset(good, 0), false, {}, 0},
        {"offset 19 (inside the header)", withOffset(good, 19), false, {}, 0},
        {"offset at the end (header only)", header(20, 1), false, {}, 0},
        {"offset at the last byte", withOffset(good, uint32_t(good.size() - 1)), false, {}, 0},
        {"offset far beyond", withOffset(good, 0xFFFFFFF0u), false, {}, 0},
        {"odd offset", oddOffset, true, {L"C:\\odd"}, 0},
        {"no zero at all", wideList({L"C:\\a"}), false, {}, 0},
        {"no closing zero", wideList({L"C:\\a" + z}), false, {}, 0},
        {"half a closing zero",
         [&] {
             Bytes b = wideList({L"C:\\a" + z});
             // The block now ends in the middle of a 16-bit unit. A reader that looked at both
             // bytes of the closing zero would touch the guard page.
             b.push_back(0);
             return b;
         }(),
         false,
         {},
         0},
        {"8-bit list", narrow, true, {L"C:\\a.txt", L"C:\\b"}, 0},
        {"8-bit list without its closing zero", narrowUnclosed, false, {}, 0},
        {"an empty path ends the list", wideList({z + L"C:\\b" + z + z}), true, {}, 0},
        {"259 characters carried, 260 refused",
         wideList({L"C:\\a" + z + kTooLong + z + kLongest + z + z}),
         true,
         {L"C:\\a", kLongest},
         1},
        {"a 40,000-character path", wideList({std::wstring(40000, L'x') + z + z}), true, {}, 1},
    };
    for (const Case& c : cases) {
        FileDropList list;
        // A stale entry shows that the decoder empties its output in every case, including the
        // blocks it cannot read.
        list.paths.push_back(L"left over");
        EXPECT_EQ(decodeGuarded(c.bytes, list), c.readable) << c.name;
        EXPECT_EQ(list.paths, c.paths) << c.name;
        EXPECT_EQ(list.refused, c.refused) << c.name;
    }

    // Every cut of a good block, at any byte, is unreadable.
    for (size_t size = 0; size < good.size(); ++size) {
        FileDropList list;
        // The cuts run from no byte at all to all but the last one, which leaves half of the
        // closing zero.
        EXPECT_FALSE(decodeGuarded(Bytes(good.begin(), good.begin() + size), list)) << "cut at " << size;
        EXPECT_TRUE(list.paths.empty()) << "cut at " << size;
    }
}

TEST(FileDropList, GlobalBlocksAreReadWithinTheirSize)
{
    // A fixed block of exactly the list's bytes but its closing zero.
    Bytes bytes = header(20, 1);
    appendWide(bytes, std::wstring(L"C:\\a", 4) + std::wstring(1, L'\0'));
    // The handle of a GMEM_FIXED block is its address, so the bytes can be copied to block.get()
    // without locking.
    tz2::GlobalMemory block(GlobalAlloc(GMEM_FIXED, bytes.size()));
    ASSERT_TRUE(block);
    // GlobalSize can tell more than the 30 bytes asked for (20 of header, 10 of path and zero),
    // and a zero in that slack would close the list by accident; the filling below prevents it.
    const SIZE_T size = GlobalSize(block.get());
    std::memcpy(block.get(), bytes.data(), bytes.size());
    std::memset(static_cast<unsigned char*>(block.get()) + bytes.size(), 0x41, size - bytes.size());
    FileDropList list;
    // The slack of the block (if any) holds no zero: nothing closes the list.
    EXPECT_FALSE(readFileDropBlock(block.get(), list));
    EXPECT_FALSE(readFileDropBlock(nullptr, list));
}

TEST(FileDropList, PreferredDropEffectNeedsFourBytes)
{
    struct Case {
        const char* name;
        Bytes bytes;
        bool readable;
        DWORD effect;
    } cases[] = {
        {"3 bytes", {2, 0, 0}, false, 0},
        {"4 bytes", {2, 0, 0, 0}, true, 2},
        {"8 bytes: the first 4", {5, 0, 0, 0, 2, 0, 0, 0}, true, 5},
    };
    for (const Case& c : cases) {
        tz2::GlobalMemory block(GlobalAlloc(GMEM_FIXED, c.bytes.size()));
        ASSERT_TRUE(block);
        // GlobalSize tells the size asked for; a block rounded up would show
        // zeros beyond it.
        ASSERT_EQ(GlobalSize(block.get()), c.bytes.size()) << c.name;
        std::memcpy(block.get(), c.bytes.data(), c.bytes.size());
        // Starts at 0 so that the row with 3 bytes also shows that a refused block leaves the
        // effect at 0.
        DWORD effect = 0;
        EXPECT_EQ(readDropEffectBlock(block.get(), effect), c.readable) << c.name;
        EXPECT_EQ(effect, c.effect) << c.name;
    }
    tz2::GlobalMemory ours(makeDropEffectBlock(DROPEFFECT_MOVE));
    DWORD effect = 0;
    ASSERT_TRUE(readDropEffectBlock(ours.get(), effect));
    EXPECT_EQ(effect, DWORD(DROPEFFECT_MOVE));
    EXPECT_EQ(GlobalSize(ours.get()), 4u);
    EXPECT_NE(preferredDropEffectFormat(), 0u);
}

} // namespace
