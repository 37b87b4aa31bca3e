// What showing the open-with menu costs: each show reads configprograms.ini
// afresh, lists the marked file's ten programs and measures the menu; with
// a file of 10 entries and one of 5,000 (500 extensions with ten programs
// each), first showing and refilled in place while open.
//
// Built on the tests' support (a `Tarvek` without the desktop, recording
// renderer), so it runs through the tests' main; ctest never runs it:
//   scripts/wine-run.sh --build build build/tests-bin/openwith_bench.exe
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "support/BenchmarkSupport.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

using tz2test::nowMilliseconds;

const char* const kTexts = "openwith\totherprogram\tOther program ...\n";

class Bench : public tz2test::HeadlessTarvek {
public:
    void markOne(Icon* icon)
    {
        icon->setMarked(true);
        items().m_MarkedIcons.push_back(icon);
    }
    double time = 0.0;
};

void showMenu(int extensions)
{
    tz2test::ComScope com;
    Bench tarvek;
    ASSERT_TRUE(tarvek.setUp());
    ASSERT_TRUE(tarvek.loadTexts(std::string(tz2test::HeadlessTarvek::kIconTexts) + kTexts));
    const std::wstring file = tz2test::programFolders().user + L"configprograms.ini";
    std::string text = "[programs]\n";
    for (int e = 0; e < extensions; ++e)
        for (int i = 0; i < 10; ++i)
            text += "e" + std::to_string(e) + "x" + std::to_string(i) + "=C:/Program Files/Tool " + std::to_string(i) +
                    "/tool" + std::to_string(i) + ".exe\n";
    ASSERT_TRUE(tz2::writeFile(file, text.data(), text.size()));
    tarvek.clock().setSource([&tarvek] { return tarvek.time; });
    tarvek.popupMenus().buildOpenWithMenu();
    Icon* icon = tarvek.makeIcon(L"C:/desktop/a.e0x", IconKind::File);
    tarvek.markOne(icon);

    const int rounds = 100;
    double first = 0.0, refill = 0.0;
    for (int round = 0; round < rounds; ++round) {
        double start = nowMilliseconds();
        tarvek.menuRows().showOpenWithMenu();
        first += nowMilliseconds() - start;
        ASSERT_TRUE(tarvek.popupMenus().isOpenWithMenuOpen());
        start = nowMilliseconds();
        tarvek.menuRows().showOpenWithMenu();
        refill += nowMilliseconds() - start;
        // Closed for good before the next first showing.
        tarvek.popupMenus().closeOpenWithMenu();
        tarvek.time += 1.0;
        tarvek.menus()[PopupMenuId::OpenWith].update();
    }
    std::printf("configprograms.ini of %d entries: showing the open-with menu %.3f ms, refilling it %.3f ms\n",
                extensions * 10, first / rounds, refill / rounds);
    std::fflush(stdout);
    DeleteFileW(file.c_str());
}

TEST(OpenWithBench, ShowingTheMenu)
{
    for (int extensions : {1, 500}) showMenu(extensions);
}

} // namespace
