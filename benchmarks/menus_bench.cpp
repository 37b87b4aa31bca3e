// What the open popup menus cost per frame:
// - the whole frame's update (`Tarvek::updateFrame`) with 1,000 and 5,000
//   marked icons, with no menu open, with the icon menu open, and with the
//   arrange menu open over it (the icon menu's conditions are evaluated
//   once per frame over the marked set, the arrange menu's rows ask the
//   marked icons' spaces in every frame);
// - one table over the popup menus: each opened alone with the pointer
//   still on it, its per-frame step at rest and in how many frames it sets
//   the animation flag (which keeps the run loop rendering instead of
//   sleeping).
//
// Built on the tests' support (a `Tarvek` without the desktop, recording
// renderer, the program's own language file), so it runs through the
// tests' main; ctest never runs it:
//   scripts/wine-run.sh --build build build/tests-bin/menus_bench.exe
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "support/BenchmarkSupport.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using tz2test::median;
using tz2test::nowMicroseconds;

class Bench : public tz2test::HeadlessTarvek {
public:
    bool setUpMenus()
    {
        if (!setUp()) return false;
        const std::wstring file = tz2::getProgramFolder() + L"/data/lang/english.txt";
        if (!lang().Load(tz2::Filename(file.c_str()))) return false;
        clock().setSource([this] { return time; });
        setClientArea(0, 0, 1000, 500);
        menus().buildAll();
        return true;
    }
    void markAll(const std::vector<Icon*>& icons)
    {
        for (Icon* icon : icons) {
            icon->setMarked(true);
            items().m_MarkedIcons.push_back(icon);
        }
        menuIcon() = icons.empty() ? nullptr : icons.front();
    }
    // `count` marked files laid out in a square, the first the menu icon.
    void makeMarked(int count)
    {
        std::vector<Icon*> icons;
        const int columns = int(std::sqrt(double(count))) + 1;
        for (int i = 0; i < count; ++i) {
            Icon* icon = makeIcon(L"C:/desktop/file" + std::to_wstring(i) + L".txt", IconKind::File);
            icon->setSize(0.01f);
            icon->setCurrentSize(0.01f);
            icon->jumpToCentre(tz2::Vector2Float(float(i % columns) / columns, float(i / columns) / columns));
            icons.push_back(icon);
        }
        markAll(icons);
    }
    // Frames until every opening menu is fully open.
    void settle()
    {
        for (int i = 0; i < 30; ++i) {
            time += 1.0 / 60.0;
            for (PopupMenuId id : PopupMenus::UpdateOrderBeforeGestures) menus()[id].update();
            for (PopupMenuId id : PopupMenus::UpdateOrderAfterGestures) menus()[id].update();
        }
    }
    void closeAll()
    {
        for (int i = 0; i < kPopupMenuCount; ++i) menus()[PopupMenuId(i)].close();
        time += 1.0;
        settle();
    }
    bool flag() const { return isAnimating(); }
    void clearFlag() { animating() = false; }
    bool keepRunning() const { return isKeepRunning(); }

    double time = 0.0;
};

// The median of `frames` steps of one menu, with the pointer still.
double menuStep(Bench& tarvek, PopupMenuId id, int frames)
{
    std::vector<double> times;
    for (int frame = 0; frame < frames; ++frame) {
        tarvek.time += 1.0 / 60.0;
        const double start = nowMicroseconds();
        tarvek.menus()[id].update();
        times.push_back(nowMicroseconds() - start);
    }
    return median(times);
}

// The median frame of `frames` whole updates, with the pointer still.
double frameTime(Bench& tarvek, int frames, int& kept)
{
    std::vector<double> times;
    kept = 0;
    for (int frame = 0; frame < frames; ++frame) {
        tarvek.time += 1.0 / 60.0;
        const double start = nowMicroseconds();
        tarvek.updateFrame();
        times.push_back(nowMicroseconds() - start);
        kept += tarvek.keepRunning() ? 1 : 0;
    }
    return median(times);
}

TEST(MenusBench, FrameWithIconAndArrangeMenuOverMarkedIcons)
{
    for (int count : {1000, 5000}) {
        tz2test::ComScope com;
        Bench tarvek;
        ASSERT_TRUE(tarvek.setUpMenus());
        tarvek.makeMarked(count);
        tarvek.setPosition(300, 100);
        const int frames = 500;
        int kept = 0;
        frameTime(tarvek, 300, kept); // the icons settle
        const double none = frameTime(tarvek, frames, kept);
        std::printf("%5d marked, no menu open:               frame %8.1f us, loop kept running in %3d of %d frames\n",
                    count, none, kept, frames);

        tarvek.menuRows().showIconPropsMenu();
        tarvek.settle();
        ASSERT_TRUE(tarvek.popupMenus().isIconPropsMenuOpen());
        tarvek.setPosition(320, 140); // on a row, still
        const double icon = frameTime(tarvek, frames, kept);
        std::printf("%5d marked, icon menu open:             frame %8.1f us, loop kept running in %3d of %d frames; "
                    "the menu's step %.1f us\n",
                    count, icon, kept, frames, menuStep(tarvek, PopupMenuId::IconProps, frames));

        tarvek.popupMenus().showArrangeMenu();
        tarvek.settle();
        ASSERT_TRUE(tarvek.popupMenus().isArrangeMenuOpen());
        const double arrange = frameTime(tarvek, frames, kept);
        std::printf("%5d marked, arrange menu over icon menu: frame %8.1f us, loop kept running in %3d of %d frames; "
                    "the arrange menu's step %.1f us\n",
                    count, arrange, kept, frames, menuStep(tarvek, PopupMenuId::Arrange, frames));
        std::fflush(stdout);
    }
}

TEST(MenusBench, EachMenuOpenAtRest)
{
    tz2test::ComScope com;
    Bench tarvek;
    ASSERT_TRUE(tarvek.setUpMenus());
    // One marked file, the menu icon (the icon, arrange, open-with menus).
    tarvek.markAll({tarvek.makeIcon(L"C:/desktop/a.txt", IconKind::File)});
    tarvek.items().m_MarkedIcons.front()->setSize(0.05f);
    // A file type for the add menu, a program for the marked file's
    // open-with menu.
    const std::wstring types = tz2test::programFolders().user + L"configaddfiles.ini";
    const std::wstring programs = tz2test::programFolders().user + L"configprograms.ini";
    const std::string typesText = "[addfiles]\r\nfile0=Text\r\nfileext0=txt\r\n";
    const std::string programsText = "[programs]\r\ntxt0=C:/Program Files/Tool/tool.exe\r\n";
    ASSERT_TRUE(tz2::writeFile(types, typesText.data(), typesText.size()));
    ASSERT_TRUE(tz2::writeFile(programs, programsText.data(), programsText.size()));

    struct Menu {
        const char* name;
        PopupMenuId id;
        std::function<void()> show;
    };
    const Menu menus[] = {
        {"icon", PopupMenuId::IconProps, [&] { tarvek.menuRows().showIconPropsMenu(); }},
        {"size", PopupMenuId::Size, [&] { tarvek.popupMenus().showSizeMenu(); }},
        {"arrange", PopupMenuId::Arrange, [&] { tarvek.popupMenus().showArrangeMenu(); }},
        {"move/copy/link", PopupMenuId::MoveCopyPaste, [&] { tarvek.menuRows().showMoveCopyPasteMenu(); }},
        {"sorting", PopupMenuId::SortingGroup, [&] { tarvek.popupMenus().showSortingGroupMenu(); }},
        {"screen", PopupMenuId::ScreenProps, [&] { tarvek.menuRows().showScreenPropsMenu(); }},
        {"change colour", PopupMenuId::ChangeColor, [&] { tarvek.popupMenus().showChangeColorMenu(false); }},
        {"options", PopupMenuId::Options, [&] { tarvek.popupMenus().showOptionsMenu(); }},
        {"add", PopupMenuId::Add, [&] { tarvek.menuRows().showAddMenu(); }},
        {"open-with", PopupMenuId::OpenWith, [&] { tarvek.menuRows().showOpenWithMenu(); }},
        {"language", PopupMenuId::Language, [&] { tarvek.popupMenus().showLanguageMenu(); }},
        {"theme", PopupMenuId::Theme, [&] { tarvek.popupMenus().showThemeMenu(); }},
    };
    std::printf("each popup menu open alone, pointer still on it, 2000 frames (median):\n"
                "  %-15s %12s %14s %18s\n",
                "menu", "step (us)", "% of a core", "animation flag");
    for (const Menu& menu : menus) {
        tarvek.setPosition(300, 100);
        menu.show();
        tarvek.settle();
        if (!tarvek.menus()[menu.id].isOpen()) {
            std::printf("  %-15s does not open (no rows on this build)\n", menu.name);
            continue;
        }
        tarvek.setPosition(320, 120);
        const int frames = 2000;
        std::vector<double> step;
        int flagged = 0;
        for (int frame = 0; frame < frames; ++frame) {
            tarvek.time += 1.0 / 60.0;
            tarvek.clearFlag();
            const double start = nowMicroseconds();
            tarvek.menus()[menu.id].update();
            step.push_back(nowMicroseconds() - start);
            flagged += tarvek.flag() ? 1 : 0;
        }
        const double perFrame = median(step);
        std::printf("  %-15s %12.1f %14.3f %11d of %d\n", menu.name, perFrame, perFrame * 60.0 / 1e4, flagged, frames);
        std::fflush(stdout);
        tarvek.closeAll();
    }
    DeleteFileW(types.c_str());
    DeleteFileW(programs.c_str());
}

} // namespace
