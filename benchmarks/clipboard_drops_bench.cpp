// What the clipboard and drops cost the desktop, each on the main thread:
// a copy paste of 1,000 marked files (1 KiB each: 1,000 duplicates with
// their icons), a copy paste of one folder holding 10,000 files in 100
// sub-folders, and the import of 1,000 dropped files (moved in from outside
// the desktop folder, one shell call each, icons placed around the drop
// point). Reports the time of each run.
//
// It runs through the tests' main on a `Tarvek` without the desktop (the
// tests' support, recording renderer) and the shell's own file operations;
// ctest never runs it:
//   scripts/wine-run.sh --build build build/tests-bin/clipboard_drops_bench.exe
#include "desktop/items/Icon.h"
#include "desktop/items/ShellFileOperations.h"
#include "fund/io/file/File.h"
#include "support/BenchmarkSupport.h"
#include "support/HeadlessTarvek.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using tz2test::nowMilliseconds;

using tz2test::HeadlessTarvek;

// Empties a folder depth first and keeps the folder itself, which SetUp needs for the next test. A
// folder that is missing ends the call quietly.
void emptyFolder(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        // Without this skip the recursion would enter the same folder again through "." and climb
        // into the parent through "..", deleting files outside the folder given.
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"/" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The order matters: RemoveDirectoryW takes only an empty folder, so the contents go
            // first.
            emptyFolder(path);
            RemoveDirectoryW(path.c_str());
        } else {
            DeleteFileW(path.c_str());
        }
    } while (FindNextFileW(search, &found));
    // Each level of the recursion holds its own search. It must be closed before returning,
    // because an open search keeps the folder from going away when the caller removes it.
    FindClose(search);
}

class Bench : public HeadlessTarvek {
public:
    // Marking is kept in two places, the icon's own flag and the list of marked icons, so both are
    // set here after the old marks are cleared. The list takes the order of the vector, and an
    // icon given twice would be listed twice.
    void markOnly(const std::vector<Icon*>& icons)
    {
        selection().unmarkAll();
        for (Icon* icon : icons) {
            icon->setMarked(true);
            items().m_MarkedIcons.push_back(icon);
        }
    }
    std::vector<std::wstring>& pending() { return dragDrop().m_DroppedFiles; }
};

// Every test gets its own `Bench` over an emptied desktop folder, so the files and marks of one
// run do not weigh on the next.
class ClipboardDropsBench : public ::testing::Test {
protected:
    void SetUp() override
    {
        tz2test::programFolders();
        m_Desktop = tz2test::desktopFolder();
        // Leftovers of a run that was cut short would make the creation of `big` fail and could
        // change the names the copies get, so the folder is emptied before a test as well as after
        // it.
        emptyFolder(m_Desktop);
        m_Tarvek = std::make_unique<Bench>();
        ASSERT_TRUE(m_Tarvek->setUp());
        // The suffix for copies is loaded by hand; the folder test relies on it when it looks for
        // "big - Copy 1".
        ASSERT_TRUE(m_Tarvek->loadTexts(std::string(HeadlessTarvek::kIconTexts) + "info\tcopyfiles\t - Copy\n"));
        // Only the address is handed over, so `m_Shell` has to outlive the `Tarvek`.
        m_Tarvek->setFileOperations(&m_Shell);
        m_Tarvek->setScreenSize(1000, 500);
        m_Tarvek->views().m_DesktopView = CameraView{0.0f, 0.0f, 0.01f, 0.01f};
        Icon* origin = m_Tarvek->makeIcon(m_Tarvek->themePath(L"origin.png"), IconKind::Origin);
        m_Tarvek->items().m_pOriginIcon = origin;
        m_Tarvek->setPosition(500, 250);
    }
    void TearDown() override
    {
        // The `Tarvek` goes first, while the files its icons stand for still exist.
        m_Tarvek.reset();
        emptyFolder(m_Desktop);
    }

    // Members are destroyed in reverse order, so COM stays initialised until the shell operations
    // and the `Tarvek` are gone. Keep this one first.
    tz2test::ComScope m_Com;
    ShellFileOperations m_Shell{nullptr, static_cast<IShellFolder*>(nullptr)};
    std::wstring m_Desktop;
    std::unique_ptr<Bench> m_Tarvek;
};

const std::string kKibibyte(1024, 'x');

TEST_F(ClipboardDropsBench, PasteCopiesOfAThousandFiles)
{
    std::vector<Icon*> icons;
    for (int i = 0; i < 1000; ++i) {
        const std::wstring path = m_Desktop + L"/file" + std::to_wstring(i) + L".txt";
        ASSERT_TRUE(tz2::writeFile(path, kKibibyte.data(), kKibibyte.size()));
        Icon* icon = m_Tarvek->makeIcon(path, IconKind::File);
        icon->setSize(2.7f);
        // Rows of 40 with centres 3.0 apart: icon 85 sits in column 5 of row 2, at (15, 6), and
        // the last of the 25 rows is at 72.
        icon->jumpToCentre(tz2::Vector2Float(float(i % 40) * 3.0f, float(i / 40) * 3.0f));
        icons.push_back(icon);
    }
    m_Tarvek->markOnly(icons);
    // The copy to the clipboard stays outside the time taken; only the paste is measured.
    m_Tarvek->files().copyIcons();
    const double start = nowMilliseconds();
    m_Tarvek->files().pasteIcons(true);
    const double took = nowMilliseconds() - start;
    // The marks are expected to pass to the duplicates: originals still marked beside them would
    // give 2,000.
    EXPECT_EQ(m_Tarvek->items().m_MarkedIcons.size(), 1000u);
    std::printf("paste-copy of 1,000 files: %.0f ms (%.2f ms per file)\n", took, took / 1000.0);
}

// Only one icon is marked here, so the time is that of copying a deep tree and not of making many
// icons.
TEST_F(ClipboardDropsBench, PasteCopyOfAFolderOfTenThousandFiles)
{
    const std::wstring folder = m_Desktop + L"/big";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    for (int d = 0; d < 100; ++d) {
        const std::wstring sub = folder + L"/sub" + std::to_wstring(d);
        ASSERT_TRUE(CreateDirectoryW(sub.c_str(), nullptr));
        for (int f = 0; f < 100; ++f)
            ASSERT_TRUE(tz2::writeFile(sub + L"/f" + std::to_wstring(f), kKibibyte.data(), kKibibyte.size()));
    }
    Icon* icon = m_Tarvek->makeIcon(folder, IconKind::Folder);
    icon->setSize(2.7f);
    m_Tarvek->markOnly({icon});
    m_Tarvek->files().copyIcons();
    const double start = nowMilliseconds();
    m_Tarvek->files().pasteIcons(true);
    const double took = nowMilliseconds() - start;
    // Checked right after the call, so the paste must have finished copying by the time it
    // returns. The path is that of the file written last into the source.
    EXPECT_TRUE(tz2::pathExists(m_Desktop + L"/big - Copy 1/sub99/f99"));
    std::printf("paste-copy of a folder of 10,000 files: %.0f ms\n", took);
}

TEST_F(ClipboardDropsBench, ImportOfAThousandDroppedFiles)
{
    const std::wstring outside = tz2test::makeTempFolder(L"dropbench");
    std::vector<std::wstring> paths;
    for (int i = 0; i < 1000; ++i) {
        paths.push_back(outside + L"\\drop" + std::to_wstring(i) + L".txt");
        ASSERT_TRUE(tz2::writeFile(paths.back(), kKibibyte.data(), kKibibyte.size()));
    }
    // The drop is played in its own order: the begin call gives the drop point, in the middle of
    // the 1000 by 500 screen, then each path is announced. The import itself runs in
    // `processDroppedFiles`, the only step timed.
    m_Tarvek->onDropBegin(tz2::Vector2Float(500.0f, 250.0f));
    for (const std::wstring& path : paths) m_Tarvek->onDropFile(path);
    const double start = nowMilliseconds();
    EXPECT_TRUE(m_Tarvek->files().processDroppedFiles(false, false));
    const double took = nowMilliseconds() - start;
    EXPECT_EQ(m_Tarvek->items().m_MarkedIcons.size(), 1000u);
    std::printf("import of 1,000 dropped files (moves): %.0f ms (%.2f ms per file)\n", took, took / 1000.0);
}

} // namespace
