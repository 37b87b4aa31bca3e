// What showing the add menu costs with 50 file types: the first show (the
// file read, the types listed, 100 row texts made and linked, the menu
// measured), a show of the open menu (the refresh after a type was added or
// removed: the file read again, the texts reused) and the open menu's
// per-frame step at rest.
//
// Built on the tests' support (a `Tarvek` without the desktop, recording
// renderer), so it runs through the tests' main; ctest never runs it:
//   scripts/wine-run.sh --build build build/tests-bin/add_menu_bench.exe
#include "desktop/core/FileTypeStore.h"
#include "fund/io/file/File.h"
#include "support/BenchmarkSupport.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using tz2test::median;
using tz2test::nowMicroseconds;

using tz2test::HeadlessTarvek;

TEST(AddMenuBench, ShowWithFiftyTypes)
{
    tz2test::ComScope com;
    const std::wstring file = tz2test::programFolders().user + FileTypeStore::FileName;
    std::string text = "[addfiles]\r\n";
    for (int i = 0; i < 50; ++i)
        text += "file" + std::to_string(i) + "=Type number " + std::to_string(i) + "\r\nfileext" + std::to_string(i) +
                "=ext" + std::to_string(i) + "\r\n";
    ASSERT_TRUE(tz2::writeFile(file, text.data(), text.size()));

    const int rounds = 200;
    std::vector<double> first, again, frame;
    for (int round = 0; round < rounds; ++round) {
        HeadlessTarvek tarvek;
        ASSERT_TRUE(tarvek.setUp());
        ASSERT_TRUE(tarvek.loadTexts("add\tdirectory\tFolder\nadd\tlink\tShortcut\nadd\tjumper\tJump location\n"
                                     "add\tnote\tNote\nadd\tother\tOther...\n"));
        double time = 0.0;
        tarvek.clock().setSource([&time] { return time; });
        tarvek.setClientArea(0, 0, 1000, 500);
        tarvek.popupMenus().buildAddMenu();
        tarvek.setPosition(300, 100);
        double start = nowMicroseconds();
        tarvek.menuRows().showAddMenu();
        first.push_back(nowMicroseconds() - start);
        tarvek.popupMenus().updateAddMenu();
        time = 0.3;
        tarvek.popupMenus().updateAddMenu();
        ASSERT_TRUE(tarvek.popupMenus().isAddMenuOpen());
        for (int i = 0; i < 10; ++i) {
            start = nowMicroseconds();
            tarvek.menuRows().showAddMenu();
            again.push_back(nowMicroseconds() - start);
            time += 1.0 / 60.0;
            tarvek.popupMenus().updateAddMenu();
        }
        for (int i = 0; i < 10; ++i) {
            time += 1.0 / 60.0;
            start = nowMicroseconds();
            tarvek.popupMenus().updateAddMenu();
            frame.push_back(nowMicroseconds() - start);
        }
    }
    DeleteFileW(file.c_str());
    std::printf("add menu with 50 file types (median of %d): first show %.1f us, show of the open menu %.1f us, "
                "per-frame step open at rest %.1f us\n",
                rounds, median(first), median(again), median(frame));
    std::fflush(stdout);
}

} // namespace
