/*
 * Checks how folder names map to paths, when folders are really created on disk, and how lookups
 * report failure. Most tests use a manager of their own, since a name once registered cannot be
 * replaced and would leak into other tests; the last one covers the shared global manager. Paths
 * go in with either kind of slash and come out with forward slashes. Lookups take a create flag,
 * and it is this flag that lets them touch the disk.
 */
#include "app/DirectoryManager.h"
#include "fund/io/file/File.h"
#include "fund/version/Product.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// No folder named here has to exist: the paths are handled as text, and the lookups pass false for
// the create flag.
TEST(DirectoryManager, RegistrationAndSlashForms)
{
    struct Case {
        const char* name;
        std::wstring path;
        std::wstring expected;
        std::wstring expectedWithSlash;
    };
    // A trailing slash given at registration is kept by getPath, while getPathWithSlash adds one
    // just where it is missing, so C:/a/b/ does not become C:/a/b//.
    const Case cases[] = {
        {"forward", L"C:/a/b", L"C:/a/b", L"C:/a/b/"},
        {"backslashes", L"C:\\Users\\john.doe\\AppData", L"C:/Users/john.doe/AppData", L"C:/Users/john.doe/AppData/"},
        {"trailing slash", L"C:/a/b/", L"C:/a/b/", L"C:/a/b/"},
        {"trailing backslash", L"C:\\a\\b\\", L"C:/a/b/", L"C:/a/b/"},
        {"mixed", L"D:\\x.y/z", L"D:/x.y/z", L"D:/x.y/z/"},
        {"unc", L"\\\\server\\share\\orvide", L"//server/share/orvide", L"//server/share/orvide/"},
        {"non-Latin", L"C:/Пользователи/Иван.Петров", L"C:/Пользователи/Иван.Петров", L"C:/Пользователи/Иван.Петров/"},
    };
    // One manager serves all rows, so the row names double as registration keys and must differ
    // from each other.
    tz2::DirectoryManager manager;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(manager.addDirectory(c.name, c.path));
        std::wstring out;
        ASSERT_TRUE(manager.getPath(out, c.name, false));
        EXPECT_EQ(out, c.expected);
        ASSERT_TRUE(manager.getPathWithSlash(out, c.name, false));
        EXPECT_EQ(out, c.expectedWithSlash);
    }

    // The first registration stays.
    EXPECT_FALSE(manager.addDirectory("forward", L"E:/other"));
    std::wstring out;
    ASSERT_TRUE(manager.getPath(out, "forward", false));
    EXPECT_EQ(out, L"C:/a/b");
    ASSERT_TRUE(manager.getPathWithSlash(out, "forward", false));
    EXPECT_EQ(out, L"C:/a/b/");

    // Names compare exactly.
    out = L"untouched";
    // Both failing lookups leave the output string as it was, so callers have to look at the
    // returned bool and not at an empty string.
    EXPECT_FALSE(manager.getPath(out, "Forward", false));
    EXPECT_FALSE(manager.getPathWithSlash(out, "missing", true));
    EXPECT_EQ(out, L"untouched");
}

TEST(DirectoryManager, CreationOnDemandOnly)
{
    const std::wstring temp = tz2test::makeTempFolder(L"dirman");
    tz2::DirectoryManager manager;
    // The expected form of the path that is registered with backslashes on the next line.
    const std::wstring base = temp + L"/Users/john.doe/AppData/Roaming/Kavio/Orvide";
    ASSERT_TRUE(manager.addDirectory("appdata", temp + L"\\Users\\john.doe\\AppData\\Roaming\\Kavio\\Orvide"));
    EXPECT_FALSE(tz2::pathExists(base)) << "registering never touches the disk";
    // The subfolder itself is not made yet; the check after the first lookup below shows that
    // config is still absent.
    ASSERT_TRUE(manager.addSubdirectory("config", "appdata", L"config"));
    EXPECT_TRUE(tz2::pathExists(base)) << "registering a subfolder creates its base, every level of it";
    EXPECT_TRUE(tz2::pathExists(temp + L"/Users/john.doe"));

    std::wstring out;
    ASSERT_TRUE(manager.getPath(out, "config", false));
    EXPECT_EQ(out, temp + L"/Users/john.doe/AppData/Roaming/Kavio/Orvide/config");
    EXPECT_FALSE(tz2::pathExists(out)) << "a lookup without the create flag never touches the disk";
    ASSERT_TRUE(manager.getPathWithSlash(out, "config", true));
    EXPECT_EQ(out, temp + L"/Users/john.doe/AppData/Roaming/Kavio/Orvide/config/");
    EXPECT_TRUE(tz2::pathExists(out));

    // A subfolder of an unknown base is refused and leaves no entry behind, so the later lookup of
    // its name fails too.
    EXPECT_FALSE(manager.addSubdirectory("orphan", "nobase", L"x"));
    EXPECT_FALSE(manager.getPath(out, "orphan", false));

    // A failed creation is not reported by the lookup.
    ASSERT_TRUE(tz2::writeFile(temp + L"/file.txt", "x", 1));
    // A folder cannot be created beneath a plain file, which makes the creation fail reliably.
    // Callers that need the folder must check for it themselves, as the last line does.
    ASSERT_TRUE(manager.addDirectory("blocked", temp + L"/file.txt/sub"));
    EXPECT_TRUE(manager.getPath(out, "blocked", true));
    EXPECT_FALSE(tz2::pathExists(out));
}

TEST(DirectoryManager, SpecialFolders)
{
    tz2::DirectoryManager manager;
    // Folder numbers are checked at both ends: 37 lies above the accepted range and -1 below it.
    EXPECT_FALSE(manager.addSpecialFolder("beyond", 37, L"x"));
    EXPECT_FALSE(manager.addSpecialFolder("negative", -1, L"x"));
    // A shell folder without a file-system path registers nothing.
    EXPECT_FALSE(manager.addSpecialFolder("drives", tz2::SpecialFolderDrives, L"x"));
    std::wstring out = L"untouched";
    EXPECT_FALSE(manager.getPath(out, "drives", false));
    EXPECT_EQ(out, L"untouched");

    ASSERT_TRUE(manager.addSpecialFolder("data", tz2::SpecialFolderProgram, L"data"));
    ASSERT_TRUE(manager.getPath(out, "data", false));
    EXPECT_EQ(out, tz2::getProgramFolder() + L"/data");

    // The per-user folder: company first, product second, inside the prefix.
    const tz2::Product product(L"Kavio Test", L"Orvide.Test", 1, 0);
    ASSERT_TRUE(manager.addSpecialFolder("appdata", tz2::SpecialFolderAppData,
                                         product.getCompanyName() + L"/" + product.getProductName()));
    std::wstring appData;
    // The expected path is built from what the system reports for this account, then brought to
    // forward slashes, because the manager returns that form.
    ASSERT_TRUE(tz2::getSpecialFolder(appData, tz2::SpecialFolderAppData, false));
    tz2::toForwardSlashes(appData);
    ASSERT_TRUE(manager.getPath(out, "appdata", true));
    EXPECT_EQ(out, appData + L"/Kavio Test/Orvide.Test");
    EXPECT_TRUE(tz2::pathExists(out));
    ASSERT_TRUE(manager.addSubdirectory("logger", "appdata", L"logger"));
    ASSERT_TRUE(manager.getPath(out, "logger", true));
    EXPECT_EQ(out, appData + L"/Kavio Test/Orvide.Test/logger");
    EXPECT_TRUE(tz2::pathExists(out));
    // RemoveDirectoryW deletes empty folders alone, so the innermost goes first. These folders lie
    // in the account's real application data, not in a temporary folder, and would otherwise stay
    // there.
    RemoveDirectoryW(out.c_str());
    RemoveDirectoryW((appData + L"/Kavio Test/Orvide.Test").c_str());
    RemoveDirectoryW((appData + L"/Kavio Test").c_str());
}

// The capacity counts the terminating null. The short path has 13 characters and so fits in 14 but
// not in 13; the long one grows from 17 in steps of 26 to 303 and needs 304.
TEST(DirectoryManager, CopyPathFailsCleanlyWhenTooLong)
{
    tz2::DirectoryManager manager;
    const std::wstring shortPath = L"C:/short/path";
    std::wstring longPath = L"C:/Users/john.doe";
    while (longPath.size() < 300) longPath += L"/a.much.longer.folder.name";
    ASSERT_TRUE(manager.addDirectory("short", shortPath));
    ASSERT_TRUE(manager.addDirectory("long", longPath));

    // On failure the expected text is empty: the buffer gets a terminator at its start rather than
    // a cut-off path that might name another folder.
    struct Case {
        const char* name;
        size_t capacity;
        bool fits;
        std::wstring expected;
    };
    const Case cases[] = {
        {"short", 260, true, shortPath},
        {"short", shortPath.size() + 1, true, shortPath},
        {"short", shortPath.size(), false, L""},
        {"long", 260, false, L""},
        {"long", longPath.size() + 1, true, longPath},
        {"unknown", 260, false, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.capacity));
        std::wstring buffer(c.capacity + 8, L'#'); // room to see writes past the capacity
        EXPECT_EQ(manager.copyPath(&buffer[0], c.capacity, c.name, false), c.fits);
        EXPECT_EQ(std::wstring(buffer.c_str()), c.expected);
        // The eight fill characters past the stated capacity must survive, in the failing cases as
        // well as the fitting ones.
        EXPECT_EQ(buffer.substr(c.capacity), std::wstring(8, L'#'));
    }
    EXPECT_FALSE(manager.copyPath(nullptr, 260, "short", false));
}

TEST(DirectoryManager, OneGlobalManager)
{
    tz2::DirectoryManager& manager = tz2::getDirectoryManager();
    EXPECT_EQ(&manager, &tz2::getDirectoryManager());
    EXPECT_FALSE(manager.isInitialized());
    manager.setInitialized(true);
    EXPECT_TRUE(tz2::getDirectoryManager().isInitialized());
    // Puts the shared manager back as it was found, since the test itself expects it uninitialized
    // on entry and may be repeated in one process.
    manager.setInitialized(false);
}

} // namespace
