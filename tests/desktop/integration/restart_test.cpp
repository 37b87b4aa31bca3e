// The real program under Wine, beside the shell stand-in, on a copy of the
// fixture desktop: files made while it runs get icons of their own places,
// which the layout keeps (saved after the change, and at quit for the last
// ones); the next start shows every icon where it stood, none on another.
#include "desktop/integration/RunningDesktop.h"

#include "desktop/items/LayoutSnapshot.h"
#include "fund/io/file/File.h"
#include "fund/scalartypes/string/StringConversion.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace {

using tz2test::Deadline;
using tz2test::DesktopFolders;
using tz2test::RunningDesktop;
using tz2test::ShellStandIn;
using tz2test::waitUntil;

// The icons of the current snapshot by path (the scene's own icons by their
// picture), with their places.
std::map<std::wstring, IconRecord> snapshotIcons(const DesktopFolders& folders)
{
    std::map<std::wstring, IconRecord> icons;
    LayoutSnapshot snapshot;
    if (!folders.currentSnapshot(snapshot)) return icons;
    for (const IconRecord& icon : snapshot.icons) icons[icon.path] = icon;
    return icons;
}

bool holdsAll(const std::map<std::wstring, IconRecord>& icons, const std::vector<std::wstring>& paths)
{
    for (const std::wstring& path : paths)
        if (!icons.count(path)) return false;
    return true;
}

std::string placeOf(const IconRecord& icon)
{
    return std::to_string(icon.size) + " " + std::to_string(icon.position.x) + " " + std::to_string(icon.position.y) +
           (icon.inScreenSpace ? " screen" : "") + (icon.inBackSpace ? " back" : "");
}

std::map<std::wstring, std::string> placesOf(const std::map<std::wstring, IconRecord>& icons)
{
    std::map<std::wstring, std::string> places;
    for (const auto& [path, icon] : icons) places[path] = placeOf(icon);
    return places;
}

// Pairs of desktop icons whose squares meet (the view of the start shows
// the space's unit square, each icon square on the screen).
std::vector<std::string> overlapping(const std::map<std::wstring, IconRecord>& icons)
{
    const float aspect = float(GetSystemMetrics(SM_CXSCREEN)) / float(GetSystemMetrics(SM_CYSCREEN));
    std::vector<const IconRecord*> desk;
    for (const auto& entry : icons)
        if (!entry.second.inScreenSpace && !entry.second.inBackSpace) desk.push_back(&entry.second);
    std::vector<std::string> pairs;
    for (size_t i = 0; i < desk.size(); ++i)
        for (size_t j = i + 1; j < desk.size(); ++j) {
            const IconRecord& a = *desk[i];
            const IconRecord& b = *desk[j];
            const bool apart = a.position.x + a.size < b.position.x || b.position.x + b.size < a.position.x ||
                               a.position.y + a.size * aspect < b.position.y ||
                               b.position.y + b.size * aspect < a.position.y;
            if (!apart) pairs.push_back(tz2::toNarrow(a.path) + " / " + tz2::toNarrow(b.path));
        }
    return pairs;
}

TEST(Restart, FilesMadeWhileItRunsStandWhereTheyWereAfterTheNextStart)
{
    const Deadline deadline;
    const DesktopFolders folders(L"restart");
    ASSERT_TRUE(folders.fillDesktop());
    ShellStandIn shell(folders.work, L"bottom");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    std::vector<std::wstring> made;
    auto makeFiles = [&](const std::wstring& stem, int count) {
        std::vector<std::wstring> paths;
        for (int i = 0; i < count; ++i) {
            // As the program spells a path of the desktop folder.
            std::wstring path = folders.desktop + L"/" + stem + std::to_wstring(i) + L".txt";
            for (wchar_t& c : path)
                if (c == L'\\') c = L'/';
            const std::string text = "made while running\r\n";
            EXPECT_TRUE(tz2::writeFile(path, text.data(), text.size()));
            paths.push_back(path);
        }
        made.insert(made.end(), paths.begin(), paths.end());
        return paths;
    };

    std::map<std::wstring, IconRecord> left;
    {
        RunningDesktop orvide(folders, deadline);
        ASSERT_TRUE(orvide.waitUntilStarted());
        // Ten files at once: the resynchronisation's layout change is saved
        // without anything else happening.
        const std::vector<std::wstring> first = makeFiles(L"arrived", 10);
        ASSERT_TRUE(waitUntil(
            deadline, "a snapshot with the ten files", [&] { return holdsAll(snapshotIcons(folders), first); },
            [&] { return folders.log(); }));
        // Five more, then quit as soon as they have icons: the quit keeps
        // them whether or not their save was due yet.
        makeFiles(L"late", 5);
        ASSERT_TRUE(waitUntil(
            deadline, "the five late files' resynchronisation",
            [&] {
                const std::string log = folders.log();
                int added = 0;
                for (size_t at = log.find("resynchronised: "); at != std::string::npos;
                     at = log.find("resynchronised: ", at + 1))
                    added += std::atoi(log.c_str() + at + 16);
                return added >= 15;
            },
            [&] { return folders.log(); }));
        ASSERT_TRUE(orvide.close());
        left = snapshotIcons(folders);
    }
    ASSERT_TRUE(holdsAll(left, made)) << folders.log();
    // The fixture's five entries, the fifteen files and the three special icons.
    EXPECT_EQ(left.size(), 23u);
    EXPECT_EQ(overlapping(left), std::vector<std::string>{});

    RunningDesktop again(folders, deadline);
    ASSERT_TRUE(again.waitUntilStarted());
    ASSERT_TRUE(again.close());
    EXPECT_EQ(placesOf(snapshotIcons(folders)), placesOf(left)) << "every icon where it stood";
    EXPECT_TRUE(shell.stop(deadline));
}

} // namespace
