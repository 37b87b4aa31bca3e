// The real program under Wine, beside the shell stand-in, on a copy of the
// fixture desktop: a file icon pressed at its place from the start-up
// snapshot, carried in steps and released stands at the release point on
// the screen and in the layout snapshot saved after the release; a press on
// the top bar's pin button saves the bar's key. The input is posted to the
// helper window (client pixels).
#include "desktop/integration/RunningDesktop.h"

#include "app/window/WindowProc.h"
#include "desktop/items/LayoutSnapshot.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/ini/Ini.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using tz2test::bmpPixel;
using tz2test::helperWindowOf;
using tz2test::isWholeBmp;
using tz2test::pixelX;
using tz2test::pixelY;

using tz2test::ChildProcess;
using tz2test::Deadline;
using tz2test::orvideExe;
using tz2test::ShellStandIn;
using tz2test::waitUntil;

// The first file icon of the snapshot (a desktop-space icon of the
// fixture's files), false when there is none.
bool fileIconOf(const LayoutSnapshot& snapshot, const std::wstring& path, IconRecord& out)
{
    for (const IconRecord& icon : snapshot.icons)
        if (path.empty() ? icon.path.find(L".txt") != std::wstring::npos : icon.path == path) {
            out = icon;
            return !icon.inScreenSpace && !icon.inBackSpace;
        }
    return false;
}

// Whether the normalized point lies off every icon of the snapshot but the
// one at `path`, with a margin for the label: a release over another icon is
// a drop on it, and a drop on a note or the origin puts the carried icons
// back.
bool clearOfOtherIcons(const LayoutSnapshot& snapshot, const std::wstring& path, float x, float y, float aspect)
{
    const float margin = 0.02f;
    for (const IconRecord& icon : snapshot.icons) {
        if (icon.path == path || icon.inScreenSpace || icon.inBackSpace) continue;
        const float right = icon.position.x + icon.size, bottom = icon.position.y + 1.5f * icon.size * aspect;
        if (x > icon.position.x - margin && x < right + margin && y > icon.position.y - margin && y < bottom + margin)
            return false;
    }
    return true;
}

// A key of the saved ini file, or what is missing.
std::wstring savedKey(const std::wstring& file, const wchar_t* group, const wchar_t* key)
{
    tz2::Ini ini;
    if (!ini.load(tz2::Filename(file.c_str()))) return L"<not saved>";
    const tz2::IniGroup* found = ini.findGroup(group);
    const tz2::IniEntry* entry = found ? found->findEntry(key) : nullptr;
    return entry ? entry->getValue() : L"<no key>";
}

TEST(DesktopDrag, CarriedIconStandsWhereReleasedOnTheScreenAndInTheSnapshot)
{
    const Deadline deadline;
    const tz2test::DesktopFolders folders(L"drag");
    const std::wstring& shot = folders.shot;
    ASSERT_TRUE(folders.fillDesktop());
    ShellStandIn shell(folders.work, L"bottom");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    ChildProcess orvide(orvideExe(), folders.arguments(), folders.work);
    ASSERT_TRUE(orvide.started());
    const auto log = [&] { return folders.log(); };
    // The places the release point keeps off are this snapshot's, the one
    // the pressed icon's place comes from.
    LayoutSnapshot start;
    IconRecord before;
    ASSERT_TRUE(waitUntil(
        deadline, "the start-up snapshot with a file icon",
        [&] { return helperWindowOf(orvide) && folders.currentSnapshot(start) && fileIconOf(start, L"", before); },
        log));
    HWND helper = helperWindowOf(orvide);
    RECT client = {};
    GetClientRect(helper, &client);
    // The start's desktop view is the whole screen at zoom 1: a normalized
    // position p is the client pixel p x (extent - 1).
    const int w = GetSystemMetrics(SM_CXSCREEN) - 1, h = GetSystemMetrics(SM_CYSCREEN) - 1;
    const int x0 = pixelX(before.position.x + 0.3f * before.size);
    const int y0 = pixelY(before.position.y + 0.3f * before.size);
    // The carry: the first move, nearest ones first, in 16 directions, whose
    // steps all stay off the other icons and whose end stays on the screen
    // (the start may place icons all around the pressed one). The hover a
    // release drops on is the last frame's, which may have been drawn at
    // any step.
    const float aspect = float(w) / float(h);
    int dx = 0, dy = 0;
    for (int reach = 120; reach <= 360 && dx == 0 && dy == 0; reach += 80)
        for (int direction = 0; direction < 16; ++direction) {
            const double angle = direction * 3.14159265358979 / 8.0;
            const int mx = int(std::lround(reach * std::cos(angle))), my = int(std::lround(reach * std::sin(angle)));
            if (x0 + mx <= 0 || y0 + my <= 0 || x0 + mx >= int(client.right) - 1 || y0 + my >= int(client.bottom) - 1)
                continue;
            bool clear = true;
            for (int step = 1; step <= 4 && clear; ++step)
                clear = clearOfOtherIcons(start, before.path, float(x0 + mx * step / 4) / float(w),
                                          float(y0 + my * step / 4) / float(h), aspect);
            if (clear) {
                dx = mx;
                dy = my;
                break;
            }
        }
    ASSERT_TRUE(dx != 0 || dy != 0) << "no release point off the other icons";
    ASSERT_GT(x0 + dx, 0);
    ASSERT_GT(y0 + dy, 0);
    ASSERT_LT(x0 + dx, int(client.right));
    ASSERT_LT(y0 + dy, int(client.bottom));

    const auto post = [helper](UINT message, WPARAM keys, int x, int y) {
        ASSERT_TRUE(PostMessageW(helper, message, keys, MAKELPARAM(x, y)));
    };
    const auto screenshot = [&] {
        DeleteFileW(shot.c_str());
        EXPECT_TRUE(PostMessageW(helper, tz2::kScreenshotRequestMessage, 0, 0));
        EXPECT_TRUE(waitUntil(
            deadline, "the screenshot", [&] { return isWholeBmp(tz2test::readSharedFile(shot)); }, log));
        return tz2test::readFileBytes(shot);
    };
    // A press takes the icon that the last update found under the pointer,
    // and a polling loop (an animation or a pending screenshot keeps it
    // polling) takes every waiting message in one turn: a move posted right
    // before the press could reach the same turn, and the press would find
    // the hover of the pointer's earlier place. A screenshot asked for after
    // the move is saved by a frame whose update saw the move, so a move
    // followed by one puts an update between the move and the press.
    const auto moveAndSettle = [&](int x, int y) {
        post(WM_MOUSEMOVE, 0, x, y);
        screenshot();
    };
    const std::string still = screenshot();

    moveAndSettle(x0, y0);
    post(WM_LBUTTONDOWN, MK_LBUTTON, x0, y0);
    for (int step = 1; step <= 4; ++step) post(WM_MOUSEMOVE, MK_LBUTTON, x0 + dx * step / 4, y0 + dy * step / 4);
    post(WM_LBUTTONUP, 0, x0 + dx, y0 + dy);

    // The layout is saved 600 ms after the release, with the new place.
    IconRecord after;
    ASSERT_TRUE(waitUntil(
        deadline, "the snapshot with the carried icon's new place",
        [&] {
            // Some release points lie straight above or below the start.
            LayoutSnapshot current;
            return folders.currentSnapshot(current) && fileIconOf(current, before.path, after) &&
                   (std::abs(after.position.x - before.position.x) > 1e-4f ||
                    std::abs(after.position.y - before.position.y) > 1e-4f);
        },
        log));
    EXPECT_NEAR(after.position.x, before.position.x + float(dx) / float(w), 2e-3f);
    EXPECT_NEAR(after.position.y, before.position.y + float(dy) / float(h), 2e-3f);

    // On the screen, with the pointer away: the picture where the icon was
    // released, the background again where it stood.
    post(WM_MOUSEMOVE, 0, int(client.right) / 2, int(client.bottom) - 4);
    const std::string moved = screenshot();
    const int oldX = pixelX(before.position.x + 0.3f * before.size);
    const int oldY = pixelY(before.position.y + 0.3f * before.size);
    const int newX = oldX + dx, newY = oldY + dy;
    ASSERT_NE(bmpPixel(still, oldX, oldY), -1);
    EXPECT_NE(bmpPixel(moved, oldX, oldY), bmpPixel(still, oldX, oldY)) << "the icon left its place";
    EXPECT_NE(bmpPixel(moved, newX, newY), bmpPixel(still, newX, newY)) << "the icon where it was released";

    // The pin button, right of the about button on the open bar (its
    // circle 17.5 pixels wide from 32.25 pixels down): unpinned, the key is
    // saved as 0 in the per-user config.ini.
    const int pinX = GetSystemMetrics(SM_CXSCREEN) / 2 - 98 + 4 * 39 + 35 + 9, pinY = 41;
    moveAndSettle(pinX, pinY);
    post(WM_LBUTTONDOWN, MK_LBUTTON, pinX, pinY);
    post(WM_LBUTTONUP, 0, pinX, pinY);
    EXPECT_TRUE(waitUntil(
        deadline, "baropenedatstartup=0 in the per-user config.ini",
        [&] { return savedKey(folders.configCopy() + L"/config.ini", L"graphics", L"baropenedatstartup") == L"0"; },
        [&] {
            return "it holds " +
                   tz2::toNarrow(savedKey(folders.configCopy() + L"/config.ini", L"graphics", L"baropenedatstartup"));
        }));

    ASSERT_TRUE(PostMessageW(helper, WM_CLOSE, 0, 0));
    EXPECT_TRUE(orvide.endsWith(0, deadline)) << log();
    EXPECT_TRUE(shell.stop(deadline));
}

} // namespace
