// Releases, drops and keys in the real program under Wine, beside the shell
// stand-in on a copy of the fixture desktop, driven with the real mouse and
// keyboard (SendInput, one queue, so the events arrive in the order sent):
// two icons marked with Ctrl and clicks, dragged with G held, stand in a
// line group in the next saved snapshot; a drag while the quit box is up
// changes nothing, its Yes ends the program with 0; a file dropped on the
// fixture's folder moves into it and the undo button brings it back; a
// click, Delete and Enter put a file into the recycle bin (the build's own
// trash); a file carried over another's label and let go by Escape is back
// where it stood (screenshots of both moments stay in the case's folder).
#include "desktop/integration/RunningDesktop.h"

#include "app/integration/RealInput.h"
#include "desktop/base/IconKind.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "support/PrivateTrash.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using tz2test::Deadline;
using tz2test::DesktopFolders;
using tz2test::pixelX;
using tz2test::pixelY;
using tz2test::RealInput;
using tz2test::RunningDesktop;
using tz2test::ShellStandIn;
using tz2test::waitUntil;
using tz2test::windowOf;

std::wstring nameOf(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

bool isFileIcon(const IconRecord& icon)
{
    return (icon.kind == int(IconKind::File) || icon.kind == int(IconKind::Folder)) && !icon.inScreenSpace &&
           !icon.inBackSpace;
}

// The icon of the file called `name`, null when the snapshot has none.
const IconRecord* iconNamed(const LayoutSnapshot& snapshot, const std::wstring& name)
{
    for (const IconRecord& icon : snapshot.icons)
        if (isFileIcon(icon) && nameOf(icon.path) == name) return &icon;
    return nullptr;
}

// The client pixel of the icon's centre in the start's view (the desktop
// space's unit square across the screen).
POINT centreOf(const IconRecord& icon)
{
    return POINT{pixelX(icon.position.x + icon.size / 2.0f), pixelY(icon.position.y + icon.size / 2.0f)};
}

// Whether the client pixel lies off every icon of the snapshot but the
// ones at `except`, with a margin (for the labels, unless it is 0).
bool offEveryIcon(const LayoutSnapshot& snapshot, int x, int y, float margin = 0.03f,
                  const std::vector<std::wstring>& except = {})
{
    const float nx = float(x) / float(GetSystemMetrics(SM_CXSCREEN) - 1);
    const float ny = float(y) / float(GetSystemMetrics(SM_CYSCREEN) - 1);
    const float aspect = float(GetSystemMetrics(SM_CXSCREEN)) / float(GetSystemMetrics(SM_CYSCREEN));
    for (const IconRecord& icon : snapshot.icons) {
        if (icon.inScreenSpace || icon.inBackSpace) continue;
        if (std::find(except.begin(), except.end(), icon.path) != except.end()) continue;
        const float right = icon.position.x + icon.size, bottom = icon.position.y + 1.5f * icon.size * aspect;
        if (nx > icon.position.x - margin && nx < right + margin && ny > icon.position.y - margin &&
            ny < bottom + margin)
            return false;
    }
    return true;
}

// A client pixel on the icon's picture that no other icon covers (the
// start places the icons around the origin, where they may overlap); its
// centre when there is none.
POINT pointOn(const LayoutSnapshot& snapshot, const IconRecord& icon, const std::vector<std::wstring>& except)
{
    std::vector<std::wstring> mine = except;
    mine.push_back(icon.path);
    for (float fx : {0.5f, 0.3f, 0.7f})
        for (float fy : {0.5f, 0.3f, 0.7f}) {
            const int x = pixelX(icon.position.x + fx * icon.size), y = pixelY(icon.position.y + fy * icon.size);
            if (offEveryIcon(snapshot, x, y, 0.005f, mine)) return POINT{x, y};
        }
    return centreOf(icon);
}

bool inside(const RECT& rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// For a failure's message: the class and process of the window at the
// screen point, of the foreground window and where the system's cursor is
// (a window that came over the helper window takes the real mouse's
// events; keys are posted to the helper window and reach it anyway).
std::string windowsSeen(POINT at)
{
    const auto describe = [](HWND window) {
        if (!window) return std::string("none");
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        const std::wstring wide(name);
        return std::string(wide.begin(), wide.end()) + " of process " + std::to_string(process);
    };
    POINT cursor = {};
    GetCursorPos(&cursor);
    return "window at the drag's start: " + describe(WindowFromPoint(at)) +
           "; foreground: " + describe(GetForegroundWindow()) + "; cursor at " + std::to_string(cursor.x) + "," +
           std::to_string(cursor.y) + "\n";
}

// Brings the helper window to the front, so that the keys reach it.
::testing::AssertionResult focusHelper(HWND helper, const Deadline& deadline)
{
    SetForegroundWindow(helper);
    return waitUntil(
        deadline, "the helper window in the foreground", [&] { return GetForegroundWindow() == helper; },
        [] { return std::string("another window is"); });
}

TEST(Release, GDragMakesALineGroupAndADragUnderTheQuitBoxChangesNothing)
{
    const Deadline deadline;
    const DesktopFolders folders(L"linegroup");
    ASSERT_TRUE(folders.fillDesktop());
    ShellStandIn shell(folders.work, L"bottom");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    RunningDesktop orvide(folders, deadline);
    ASSERT_TRUE(orvide.waitUntilStarted());
    ASSERT_TRUE(orvide.waitUntilStill());
    ASSERT_TRUE(focusHelper(orvide.helper(), deadline));
    LayoutSnapshot start;
    std::wstring startName;
    ASSERT_TRUE(folders.currentSnapshot(start, &startName));
    const IconRecord* a = iconNamed(start, L"readme.txt");
    const IconRecord* b = iconNamed(start, L"notes.txt");
    ASSERT_TRUE(a && b) << "the fixture's two text files";
    ASSERT_EQ(a->groupId, 0);
    ASSERT_EQ(b->groupId, 0);
    const std::wstring pathA = a->path, pathB = b->path;

    // The G drag starts on the empty desktop.
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    POINT from = {-1, -1};
    for (int y = h / 4; y < h * 3 / 4 && from.x < 0; y += 20)
        for (int x = w / 4; x < w / 2 && from.x < 0; x += 20)
            if (offEveryIcon(start, x, y)) from = POINT{x, y};
    ASSERT_GE(from.x, 0) << "no empty place to start the line";

    RealInput input = orvide.input();
    const POINT atA = pointOn(start, *a, {}), atB = pointOn(start, *b, {});
    input.keyDown(VK_CONTROL).moveTo(atA.x, atA.y).leftClick().moveTo(atB.x, atB.y).leftClick().keyUp(VK_CONTROL);
    input.keyDown('G').leftDrag(from.x, from.y, from.x + 300, from.y + 40).keyUp('G');
    ASSERT_TRUE(input.send());

    // Saved 600 ms after the release.
    LayoutSnapshot grouped;
    std::wstring groupedName;
    const auto lineGroupOf = [&](const LayoutSnapshot& snapshot) -> const GroupRecord* {
        int groupA = 0, groupB = 0;
        for (const IconRecord& icon : snapshot.icons) {
            if (icon.path == pathA) groupA = icon.groupId;
            if (icon.path == pathB) groupB = icon.groupId;
        }
        for (const GroupRecord& group : snapshot.groups)
            if (groupA != 0 && group.id == groupA && groupA == groupB && group.shape == 1) return &group;
        return nullptr;
    };
    ASSERT_TRUE(waitUntil(
        deadline, "the snapshot with the line group of readme.txt and notes.txt",
        [&] { return folders.currentSnapshot(grouped, &groupedName) && lineGroupOf(grouped); },
        [&] {
            POINT start = from;
            ClientToScreen(orvide.helper(), &start);
            return std::to_string(grouped.groups.size()) + " groups; Orvide is process " +
                   std::to_string(orvide.process().processId()) + "\n" + windowsSeen(start) + orvide.seen();
        }));
    EXPECT_NE(groupedName, startName);
    int members = 0;
    for (const IconRecord& icon : grouped.icons)
        members += isFileIcon(icon) && icon.groupId == lineGroupOf(grouped)->id;
    EXPECT_EQ(members, 2) << "the two marked icons and no other file";

    // The close box in the top right corner asks; the box's loop runs the
    // drag of an icon off the box, which must move nothing.
    // The box's loop draws no frames: no waiting for one from its press on.
    ASSERT_TRUE(input.moveTo(w - 8, 8).send());
    ASSERT_TRUE(input.leftClick().send(false));
    HWND box = nullptr;
    ASSERT_TRUE(waitUntil(
        deadline, "the quit box",
        [&] {
            return (box = windowOf(orvide.process().processId(), L"#32770", L"Quit Orvide")) && IsWindowVisible(box);
        },
        [&] { return folders.log(); }));
    RECT boxRect = {};
    ASSERT_TRUE(GetWindowRect(box, &boxRect));
    const IconRecord* carried = nullptr;
    POINT at = {}, to = {};
    for (const IconRecord& icon : grouped.icons) {
        if (!isFileIcon(icon)) continue;
        at = centreOf(icon);
        for (int dx : {-200, 200}) {
            to = POINT{at.x + dx, at.y};
            if (at.y > h / 8 && to.x > w / 16 && to.x < w * 15 / 16 && !inside(boxRect, at.x, at.y) &&
                !inside(boxRect, to.x, to.y) && (at.y < boxRect.top || at.y >= boxRect.bottom)) {
                carried = &icon;
                break;
            }
        }
        if (carried) break;
    }
    ASSERT_NE(carried, nullptr) << "no icon off the quit box";
    ASSERT_TRUE(input.leftDrag(at.x, at.y, to.x, to.y).send(false));
    // Yes: the press on the desktop put the helper window over the box.
    ASSERT_TRUE(PostMessageW(box, WM_COMMAND, IDYES, 0));
    EXPECT_TRUE(orvide.process().endsWith(0, deadline)) << folders.log();

    LayoutSnapshot after;
    std::wstring afterName;
    ASSERT_TRUE(folders.currentSnapshot(after, &afterName));
    EXPECT_EQ(afterName, groupedName) << "no snapshot was saved after the group's";
    EXPECT_TRUE(after == grouped);
    EXPECT_TRUE(shell.stop(deadline));
}

TEST(Release, ADropOnTheFolderMovesTheFileUndoBringsItBackAndClickDeleteEnterBinsAFile)
{
    std::string why;
    if (!tz2test::isPrivateTrash(why)) GTEST_SKIP() << why;
    const std::wstring trash = tz2test::privateTrashFolder();
    const Deadline deadline;
    const DesktopFolders folders(L"dropundo");
    ASSERT_TRUE(folders.fillDesktop());
    // A name no other test gives to a file it bins.
    const std::wstring binned = L"binned-" + std::to_wstring(GetTickCount64()) + L".txt";
    ASSERT_TRUE(tz2::writeFile(folders.desktop + L"/" + binned, "bin me", 6));
    ShellStandIn shell(folders.work, L"bottom");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    RunningDesktop orvide(folders, deadline);
    ASSERT_TRUE(orvide.waitUntilStarted());
    ASSERT_TRUE(orvide.waitUntilStill());
    ASSERT_TRUE(focusHelper(orvide.helper(), deadline));
    LayoutSnapshot start;
    ASSERT_TRUE(folders.currentSnapshot(start));
    const IconRecord* file = iconNamed(start, L"readme.txt");
    const IconRecord* folder = iconNamed(start, L"Projects");
    const IconRecord* toBin = iconNamed(start, binned);
    ASSERT_TRUE(file && folder && toBin) << "readme.txt, the folder Projects and the file to bin";
    ASSERT_EQ(folder->kind, int(IconKind::Folder));
    const std::string content = tz2test::readFileBytes(folders.desktop + L"/readme.txt");
    const std::wstring outside = folders.desktop + L"/readme.txt", moved = folders.desktop + L"/Projects/readme.txt";

    // The drop: carried from its place onto the folder's.
    RealInput input = orvide.input();
    const POINT from = pointOn(start, *file, {}), to = pointOn(start, *folder, {file->path});
    ASSERT_TRUE(input.leftDrag(from.x, from.y, to.x, to.y, 6).send());
    ASSERT_TRUE(waitUntil(
        deadline, "readme.txt moved into Projects",
        [&] { return !tz2::fileExists(outside) && tz2test::readFileBytes(moved) == content; },
        [&] { return orvide.seen(); }));

    // The undo button, the first of the open bar (35 pixels wide, from 6
    // pixels down, left of the middle).
    const int undoX = GetSystemMetrics(SM_CXSCREEN) / 2 - 98 + 17, undoY = 6 + 17;
    ASSERT_TRUE(input.moveTo(undoX, undoY).leftClick().send());
    EXPECT_TRUE(waitUntil(
        deadline, "readme.txt back on the desktop",
        [&] { return !tz2::fileExists(moved) && tz2test::readFileBytes(outside) == content; },
        [&] { return orvide.seen(); }));
    // The undo glides the icons back.
    ASSERT_TRUE(orvide.waitUntilStill());

    // A click marks the file, Delete asks about it, Enter answers yes.
    const POINT binAt = pointOn(start, *toBin, {});
    ASSERT_TRUE(input.moveTo(binAt.x, binAt.y).leftClick().tap(VK_DELETE).send());
    ASSERT_TRUE(input.tap(VK_RETURN).send());
    EXPECT_TRUE(waitUntil(
        deadline, "the file in the recycle bin",
        [&] {
            return !tz2::fileExists(folders.desktop + L"/" + binned) &&
                   tz2test::readFileBytes(trash + L"/files/" + binned) == "bin me";
        },
        [&] { return orvide.seen(); }));

    EXPECT_TRUE(orvide.close());
    EXPECT_TRUE(shell.stop(deadline));
}

TEST(Release, EscapePutsACarriedIconBackOffTheOneItWasCarriedOver)
{
    const Deadline deadline;
    const DesktopFolders folders(L"carryescape");
    ASSERT_TRUE(folders.fillDesktop());
    ShellStandIn shell(folders.work, L"bottom");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    RunningDesktop orvide(folders, deadline);
    ASSERT_TRUE(orvide.waitUntilStarted());
    ASSERT_TRUE(orvide.waitUntilStill());
    ASSERT_TRUE(focusHelper(orvide.helper(), deadline));
    LayoutSnapshot start;
    std::wstring startName;
    ASSERT_TRUE(folders.currentSnapshot(start, &startName));
    const IconRecord* carried = iconNamed(start, L"readme.txt");
    const IconRecord* under = iconNamed(start, L"notes.txt");
    ASSERT_TRUE(carried && under) << "the fixture's two text files";
    const IconRecord carriedAt = *carried, underAt = *under;

    // Carried by its middle onto the middle of the other one's label, just
    // under its picture.
    RealInput input = orvide.input();
    const POINT from = centreOf(carriedAt);
    const POINT label = {pixelX(underAt.position.x + underAt.size / 2.0f),
                         pixelY(underAt.position.y + underAt.size * 1.1f)};
    ASSERT_TRUE(input.moveTo(from.x, from.y)
                    .leftDown()
                    .moveTo((from.x + label.x) / 2, (from.y + label.y) / 2)
                    .moveTo(label.x, label.y)
                    .send());
    const std::string over = orvide.screenshot();
    ASSERT_FALSE(over.empty());
    EXPECT_TRUE(tz2::writeFile(folders.work + L"/carried.bmp", over.data(), over.size()));

    ASSERT_TRUE(input.tap(VK_ESCAPE).send());
    ASSERT_TRUE(orvide.waitUntilStill());
    const std::string back = orvide.screenshot();
    EXPECT_TRUE(tz2::writeFile(folders.work + L"/escaped.bmp", back.data(), back.size()));
    ASSERT_TRUE(input.moveTo(label.x + 30, label.y).leftUp().send());

    // The layout saved after it has both where they stood.
    LayoutSnapshot after;
    std::wstring afterName;
    ASSERT_TRUE(waitUntil(
        deadline, "a layout saved after the carry",
        [&] { return folders.currentSnapshot(after, &afterName) && afterName != startName; },
        [&] { return orvide.seen(); }));
    for (const IconRecord* was : {&carriedAt, &underAt}) {
        const IconRecord* now = iconNamed(after, nameOf(was->path));
        ASSERT_NE(now, nullptr);
        EXPECT_NEAR(now->position.x, was->position.x, 1e-4f) << tz2::toNarrow(was->path);
        EXPECT_NEAR(now->position.y, was->position.y, 1e-4f) << tz2::toNarrow(was->path);
        EXPECT_EQ(now->groupId, was->groupId);
    }
    EXPECT_TRUE(orvide.close());
    EXPECT_TRUE(shell.stop(deadline));
}

} // namespace
