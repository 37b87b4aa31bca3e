/*
 * Tests the path functions of tz2 and the Filename class, which holds a full path beside its
 * directory, name and extension. A table of paths drives checkRow, which looks at both the answer
 * and the output text of the free functions. The listing of a path's levels is held against a
 * second computation that climbs with getParentDirectory, on fixed, random and very long paths.
 * The Filename tests show when the full path and the parts follow each other and when they differ.
 * The global allocation functions are replaced at the end, so that one test can measure what a
 * call asks for.
 */
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

std::string narrow(const std::wstring& s)
{
    std::string out;
    for (wchar_t c : s) out += (c < 128 ? static_cast<char>(c) : '?');
    return out;
}

// Put into an output string before a call, to show afterwards whether the function wrote to it. An
// empty string could not show that, since empty is a real result for some paths.
const wchar_t* kUnchanged = L"<unchanged>";

// The levels listPathAndParents gives, as texts.
std::vector<std::wstring> levelsOf(const std::wstring& path)
{
    std::vector<size_t> lengths = {12345}; // replaced, not appended to
    tz2::listPathAndParents(lengths, path);
    std::vector<std::wstring> levels;
    // A level is only a length: for "c:/a/b" the lengths 2, 4 and 6 cut out "c:", "c:/a" and
    // "c:/a/b".
    for (size_t length : lengths) levels.push_back(path.substr(0, length));
    return levels;
}

// What the levels must be: the path, then getParentDirectory of the last
// level for as long as there is one, top-most first.
std::vector<std::wstring> parentsOneByOne(const std::wstring& path)
{
    std::vector<std::wstring> chain{path};
    std::wstring parent;
    while (tz2::getParentDirectory(parent, chain.back())) chain.push_back(parent);
    return std::vector<std::wstring>(chain.rbegin(), chain.rend());
}

// Bytes asked of operator new while `counting` is set (the replacements
// below serve the whole test program).
std::atomic<bool> g_countAllocations{false};
// Not lowered by a delete, so this is the total asked for, not the peak in use. Atomic, because
// operator new may run on any thread.
std::atomic<size_t> g_allocatedBytes{0};

// One row per path; nullptr in an expectation means "answers false and leaves
// the output unchanged".
struct PathCase {
    const wchar_t* path;
    const wchar_t* extension;
    const wchar_t* title;
    // Kept apart from the title, because getFileTitle can write a title and still answer false. In
    // the table it is true where the last component has a dot and a separator stands before it:
    // "readme.txt" gives "readme" with false, "c:/a/b.txt" gives "b" with true.
    bool titleResult;
    // The text before the last separator, so "c:/a/b/" gives "c:/a/b". For "/x" it is empty, which
    // is a found directory and differs from nullptr.
    const wchar_t* directory;
    // One level up, with trailing and doubled separators skipped: "c:/a/b/" and "c:/a//b" both
    // give "c:/a". A drive or a share is the top, so "C:/" and "\\server\share" have no parent.
    const wchar_t* parent;
};

// Only a dot in the last component starts an extension: "C:/Users/john.doe" has "doe", but with a
// slash at the end, or with "/AppData" after it, there is none.
const PathCase kPathCases[] = {
    {L"c:/a/b", nullptr, L"b", false, L"c:/a", L"c:/a"},
    {L"c:/a/b/", nullptr, nullptr, false, L"c:/a/b", L"c:/a"},
    {L"c:/a/b.txt", L"txt", L"b", true, L"c:/a", L"c:/a"},
    {L"c:/a.b/c", nullptr, L"c", false, L"c:/a.b", L"c:/a.b"},
    {L"C:/Users/john.doe/AppData", nullptr, L"AppData", false, L"C:/Users/john.doe", L"C:/Users/john.doe"},
    {L"C:/Users/john.doe", L"doe", L"john", true, L"C:/Users", L"C:/Users"},
    {L"C:/Users/john.doe/", nullptr, nullptr, false, L"C:/Users/john.doe", L"C:/Users"},
    {L"C:\\Users\\john.doe\\AppData\\", nullptr, nullptr, false, L"C:\\Users\\john.doe\\AppData",
     L"C:\\Users\\john.doe"},
    {L"c:\\dir.x/sub\\file.tar.gz", L"gz", L"file.tar", true, L"c:\\dir.x/sub", L"c:\\dir.x/sub"},
    {L"c:/dir.x\\name", nullptr, L"name", false, L"c:/dir.x", L"c:/dir.x"},
    {L"c:/a//b", nullptr, L"b", false, L"c:/a/", L"c:/a"},
    {L"readme", nullptr, L"readme", false, nullptr, nullptr},
    {L"readme.txt", L"txt", L"readme", false, nullptr, nullptr},
    {L"", nullptr, nullptr, false, nullptr, nullptr},
    {L"c:/a/b.", nullptr, L"b", true, L"c:/a", L"c:/a"},
    {L"c:/a/.hidden", L"hidden", L"", true, L"c:/a", L"c:/a"},
    {L"C:/", nullptr, nullptr, false, L"C:", nullptr},
    {L"c:", nullptr, L"c:", false, nullptr, nullptr},
    {L"/x", nullptr, L"x", false, L"", nullptr},
    {L"\\\\server\\share\\docs\\a.txt", L"txt", L"a", true, L"\\\\server\\share\\docs", L"\\\\server\\share\\docs"},
    {L"\\\\server\\share\\docs", nullptr, L"docs", false, L"\\\\server\\share", L"\\\\server\\share"},
    {L"\\\\server\\share", nullptr, L"share", false, L"\\\\server", nullptr},
    {L"//server/share/", nullptr, nullptr, false, L"//server/share", nullptr},
    {L"\\\\?\\C:\\long\\x.txt", L"txt", L"x", true, L"\\\\?\\C:\\long", L"\\\\?\\C:\\long"},
    {L"\\\\?\\C:\\long", nullptr, L"long", false, L"\\\\?\\C:", L"\\\\?\\C:"},
    {L"C:/Пользователи/Иван.Петров/Документы/отчёт.DOCX", L"DOCX", L"отчёт", true,
     L"C:/Пользователи/Иван.Петров/Документы", L"C:/Пользователи/Иван.Петров/Документы"},
    {L"D:/写真/2024.夏/海.jpeg", L"jpeg", L"海", true, L"D:/写真/2024.夏", L"D:/写真/2024.夏"},
};

void checkRow(const PathCase& row, const std::string& label)
{
    SCOPED_TRACE(label);
    std::wstring out = kUnchanged;
    EXPECT_EQ(tz2::getExtension(out, row.path), row.extension != nullptr);
    EXPECT_EQ(out, row.extension ? row.extension : kUnchanged);

    out = kUnchanged;
    EXPECT_EQ(tz2::getFileTitle(out, row.path), row.titleResult);
    EXPECT_EQ(out, row.title ? row.title : kUnchanged);

    out = kUnchanged;
    EXPECT_EQ(tz2::getDirectoryPart(out, row.path), row.directory != nullptr);
    EXPECT_EQ(out, row.directory ? row.directory : kUnchanged);

    out = kUnchanged;
    EXPECT_EQ(tz2::getParentDirectory(out, row.path), row.parent != nullptr);
    EXPECT_EQ(out, row.parent ? row.parent : kUnchanged);

    std::wstring directory = kUnchanged, name = kUnchanged, extension = kUnchanged;
    // splitPath answers true only if all three parts were found, yet it fills the ones it does
    // find: "readme.txt" answers false, sets name and extension and leaves directory alone.
    bool all = row.extension && row.titleResult && row.directory;
    EXPECT_EQ(tz2::splitPath(directory, name, extension, row.path), all);
    EXPECT_EQ(directory, row.directory ? row.directory : kUnchanged);
    EXPECT_EQ(name, row.title ? row.title : kUnchanged);
    EXPECT_EQ(extension, row.extension ? row.extension : kUnchanged);
}

TEST(PathFunctions, SplitLastComponentOnly)
{
    for (const auto& row : kPathCases) checkRow(row, narrow(row.path));
}

TEST(PathFunctions, LongPathsWithDottedFolders)
{
    // Far beyond MAX_PATH, every folder level with a dot in its name.
    std::wstring folder = L"C:/Users/john.doe";
    // Each round adds 32 characters, or 33 for 10 and 11, to the first 17: 17 + 320 + 66 = 403,
    // just over the 400 asserted next.
    for (int i = 0; i < 12; ++i) folder += L"/level." + std::to_wstring(i) + L".folder-with-a-long-name";
    ASSERT_GT(folder.size(), 400u);
    const std::wstring file = folder + L"/Report.Final.PDF";
    // The row holds bare pointers into file and folder, so neither string may change while the row
    // is in use.
    const PathCase rows[] = {
        {file.c_str(), L"PDF", L"Report.Final", true, folder.c_str(), folder.c_str()},
    };
    for (const auto& row : rows) checkRow(row, "long file path");

    const std::vector<std::wstring> chain = levelsOf(folder);
    ASSERT_EQ(chain.size(), 15u); // C:, C:/Users, C:/Users/john.doe and the 12 levels
    EXPECT_EQ(chain.front(), L"C:");
    EXPECT_EQ(chain[2], L"C:/Users/john.doe");
    EXPECT_EQ(chain.back(), folder);
}

TEST(PathFunctions, ListPathAndParentsNeverSkipsALevel)
{
    struct Case {
        const wchar_t* path;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {L"c:/a/b", {L"c:", L"c:/a", L"c:/a/b"}},
        {L"c:/a/b/", {L"c:", L"c:/a", L"c:/a/b/"}},
        {L"C:/Users/john.doe/AppData", {L"C:", L"C:/Users", L"C:/Users/john.doe", L"C:/Users/john.doe/AppData"}},
        {L"c:\\a.b\\c/d", {L"c:", L"c:\\a.b", L"c:\\a.b\\c", L"c:\\a.b\\c/d"}},
        {L"\\\\server\\share\\a\\b", {L"\\\\server\\share", L"\\\\server\\share\\a", L"\\\\server\\share\\a\\b"}},
        {L"/x/y", {L"/x", L"/x/y"}},
        {L"single", {L"single"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.path));
        EXPECT_EQ(levelsOf(c.path), c.expected);
        EXPECT_EQ(levelsOf(c.path), parentsOneByOne(c.path));
    }
}

// The levels are exactly what asking getParentDirectory again and again
// gives, for paths of every shape: separators of both kinds, runs of them,
// share roots, dots and drive letters, in random order.
TEST(PathFunctions, ListPathAndParentsAgreesWithGetParentDirectory)
{
    const wchar_t pieces[] = {L'a', L'b', L'.', L':', L'/', L'\\', L'?'};
    std::mt19937 random(1717u);
    for (int round = 0; round < 5000; ++round) {
        std::wstring path;
        // From 0 to 13 characters. The empty path is possible too and must give one level of
        // length 0.
        const int length = static_cast<int>(random() % 14);
        for (int i = 0; i < length; ++i) path += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
        SCOPED_TRACE(narrow(path));
        ASSERT_EQ(levelsOf(path), parentsOneByOne(path));
    }
}

// A long chain of short components: the list takes memory in proportion to
// the path, not a copy of every parent (32,767 characters of "a/" would
// take some 500 MB of copies).
TEST(PathFunctions, ListPathAndParentsOfALongPathTakesLinearMemory)
{
    // Grows in steps of two to 32766 characters, which makes 16383 levels: the drive and 16382
    // times "/a".
    std::wstring path = L"C:";
    while (path.size() < 32767 - 2) path += L"/a";
    std::vector<size_t> lengths;
    lengths.reserve(8);
    // The reserve above and the checks below stay outside the counted stretch, so the total holds
    // only what listPathAndParents asks for on this thread and whatever other threads allocate
    // meanwhile.
    g_allocatedBytes = 0;
    g_countAllocations = true;
    tz2::listPathAndParents(lengths, path);
    g_countAllocations = false;
    ASSERT_EQ(lengths.size(), path.size() / 2); // "C:" and each "/a"
    EXPECT_EQ(lengths.front(), 2u);
    EXPECT_EQ(lengths[1], 4u);
    EXPECT_EQ(lengths.back(), path.size());
    // Only the growing vector of lengths: a few times its final size.
    EXPECT_LT(g_allocatedBytes.load(), 8 * lengths.size() * sizeof(size_t));
}

TEST(PathFunctions, TrailingSeparators)
{
    struct Case {
        const wchar_t* path;
        // Each function looks only for its own separator: "c:/a/" already ends in a slash, yet
        // addTrailingBackslash makes it "c:/a/\". An empty text gets the separator as well.
        const wchar_t* withBackslash;
        const wchar_t* withSlash;
    };
    const Case cases[] = {
        {L"", L"\\", L"/"},
        {L"c:/a", L"c:/a\\", L"c:/a/"},
        {L"c:\\a\\", L"c:\\a\\", L"c:\\a\\/"},
        {L"c:/a/", L"c:/a/\\", L"c:/a/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.path));
        std::wstring a = c.path, b = c.path;
        tz2::addTrailingBackslash(a);
        tz2::addTrailingSlash(b);
        EXPECT_EQ(a, c.withBackslash);
        EXPECT_EQ(b, c.withSlash);
    }
}

TEST(Filename, ConstructFromPath)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* directory;
        const wchar_t* name;
        // The constructor lowers the extension but not the path: for "Top.PNG" the extension is
        // "png" while getFullPath still ends in "PNG".
        const wchar_t* extension;
    };
    const Case cases[] = {
        {L"data/textures/gui/Top.PNG", L"data/textures/gui", L"Top", L"png"},
        {L"C:/Users/john.doe/AppData/config", L"C:/Users/john.doe/AppData", L"config", L""},
        {L"C:\\Users\\john.doe\\Desktop\\notes.v2.TXT", L"C:\\Users\\john.doe\\Desktop", L"notes.v2", L"txt"},
        {L"readme.TXT", L"", L"readme", L"txt"},
        {L"\\\\server\\share\\a.b", L"\\\\server\\share", L"a", L"b"},
        {L"D:/Фото/Лето.2024/IMG.JPG", L"D:/Фото/Лето.2024", L"IMG", L"jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.path));
        tz2::Filename f(c.path);
        EXPECT_EQ(f.getFullPath(), c.path);
        EXPECT_EQ(f.getDirectory(), c.directory);
        EXPECT_EQ(f.getName(), c.name);
        EXPECT_EQ(f.getExtension(), c.extension);
        // A new Filename counts as relative even with a drive or a share in front; the flag is not
        // worked out from the text.
        EXPECT_TRUE(f.isRelative());
    }
}

TEST(Filename, ComposeFromParts)
{
    struct Case {
        const wchar_t* directory;
        const wchar_t* name;
        const wchar_t* extension;
        // Composing turns backslashes into slashes, adds no second separator after a directory
        // that ends in one, and leaves out the separator or the dot when the directory or the
        // extension is empty.
        const wchar_t* fullPath;
    };
    const Case cases[] = {
        {L"data/scene", L"scene", L"QV", L"data/scene/scene.qv"},
        {L"data", L"a", L"", L"data/a"},
        {L"", L"a", L"txt", L"a.txt"},
        {L"c:\\docs", L"a", L"txt", L"c:/docs/a.txt"},
        {L"c:/docs/", L"a", L"txt", L"c:/docs/a.txt"},
        {L"c:\\docs\\", L"a", L"txt", L"c:/docs/a.txt"},
        {L"C:/Users/john.doe", L"archive.2024", L"zip", L"C:/Users/john.doe/archive.2024.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.fullPath));
        tz2::Filename f(c.directory, c.name, c.extension);
        EXPECT_EQ(f.getFullPath(), c.fullPath);
    }
}

TEST(Filename, SettersRecomposeOnlyWhenAsked)
{
    tz2::Filename f(L"c:/a", L"b", L"txt");
    // With false only the stored name changes and the full path still shows "b". The next call
    // with true brings in both "c" and "DAT"; the setter keeps the case it is given, unlike the
    // constructors.
    f.setName(L"c", false);
    EXPECT_EQ(f.getFullPath(), L"c:/a/b.txt");
    f.setExtension(L"DAT", true);
    EXPECT_EQ(f.getFullPath(), L"c:/a/c.DAT");
    f.setDirectory(L"d:\\x", true);
    EXPECT_EQ(f.getFullPath(), L"d:/x/c.DAT");
    EXPECT_EQ(f.getDirectory(), L"d:\\x");
}

TEST(Filename, SetFullPathClearsWhatTheNewTextLacks)
{
    struct Case {
        const wchar_t* path;
        // The answer of setFullPath, true only where all three parts are present. The parts are
        // replaced either way.
        bool all;
        const wchar_t* directory;
        const wchar_t* name;
        const wchar_t* extension;
    };
    const Case cases[] = {
        {L"c:/x/readme", false, L"c:/x", L"readme", L""},
        {L"file.TXT", false, L"", L"file", L"TXT"},
        {L"c:/x/", false, L"c:/x", L"", L""},
        {L"C:/Users/john.doe/AppData", false, L"C:/Users/john.doe", L"AppData", L""},
        {L"e:/y/z.Bin", true, L"e:/y", L"z", L"Bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.path));
        tz2::Filename f(L"q:/old.folder/old.ext");
        EXPECT_EQ(f.setFullPath(c.path), c.all);
        EXPECT_EQ(f.getFullPath(), c.path);
        EXPECT_EQ(f.getDirectory(), c.directory);
        EXPECT_EQ(f.getName(), c.name);
        EXPECT_EQ(f.getExtension(), c.extension);
    }
}

TEST(Filename, MakeAbsolutePrefixesOnce)
{
    const std::wstring program = tz2::getProgramFolder();
    ASSERT_FALSE(program.empty());

    tz2::Filename relative(L"data", L"a", L"txt");
    relative.makeAbsolute();
    // The first call cleared the relative flag, so this one changes nothing; otherwise the program
    // folder would stand in front twice.
    relative.makeAbsolute();
    EXPECT_EQ(relative.getDirectory(), program + L"/data");
    EXPECT_EQ(relative.getFullPath(), program + L"/data/a.txt");
    EXPECT_FALSE(relative.isRelative());

    tz2::Filename absolute(L"c:\\abs", L"a", L"txt");
    // Has to be said even for a path with a drive, because a new Filename starts out as relative.
    absolute.setRelative(false);
    absolute.makeAbsolute();
    EXPECT_EQ(absolute.getFullPath(), L"c:/abs/a.txt");
}

TEST(Filename, EqualityAndDiskSpace)
{
    // Both constructors lower the extension, so "TXT" and "txt" compare equal, while the name
    // keeps its case and "B" differs from "b".
    EXPECT_EQ(tz2::Filename(L"c:/a/b.txt"), tz2::Filename(L"c:/a", L"b", L"TXT"));
    EXPECT_NE(tz2::Filename(L"c:/a/B.txt"), tz2::Filename(L"c:/a/b.txt"));

    tz2::Filename f(L"d/e", L"ab", L"c");
    // Each part counts 4 plus 2 per character: 8 for "ab", 6 for "c" and 10 for "d/e", 24
    // together. Three empty parts give 12.
    EXPECT_EQ(f.getDiskSpace(), (4 + 2 * 2) + (4 + 2 * 1) + (4 + 2 * 3));
    EXPECT_EQ(tz2::Filename().getDiskSpace(), 12);

    tz2::Filename slashes(L"c:\\a\\b.txt");
    slashes.toForwardSlashes();
    EXPECT_EQ(slashes.getFullPath(), L"c:/a/b.txt");
    EXPECT_EQ(slashes.getDirectory(), L"c:\\a");
}

} // namespace

// Counting replacements of the global allocation functions (the compiler
// cannot tell that the deletes below pair with these).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size)
{
    // Also runs while globals are being constructed. The flag is initialised with a constant, so
    // it already reads false by then.
    if (g_countAllocations) g_allocatedBytes += size;
    // malloc may return null for a size of 0, which would be taken for a failure here, so one byte
    // is requested.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
// The memory comes from malloc, so each form of delete, plain, array or sized, has to end in free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
