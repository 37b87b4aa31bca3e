// The camera path in the real program under Wine, driven with the real
// mouse (SendInput): middle double clicks on two icons of the fixture
// desktop (found at their places in the start-up snapshot) fly the camera to
// each, and both views go into cam.orv; X button 1 flies back to the first;
// after a restart the camera stands where it was left.
#include "desktop/integration/RunningDesktop.h"

#include "app/integration/RealInput.h"
#include "desktop/base/CameraPath.h"
#include "desktop/base/IconKind.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using tz2test::Deadline;
using tz2test::DesktopFolders;
using tz2test::RealInput;
using tz2test::RunningDesktop;
using tz2test::ShellStandIn;
using tz2test::waitUntil;

// The framing of a flight to one icon: a square of half-width 12 icon
// sizes around its centre fills the screen.
constexpr float kFrameHalfWidth = 12.0f;

tz2::Vector2Float centreOf(const IconRecord& icon)
{
    return tz2::Vector2Float(icon.position.x + icon.size / 2.0f, icon.position.y + icon.size / 2.0f);
}

bool isFileIcon(const IconRecord& icon)
{
    return (icon.kind == int(IconKind::File) || icon.kind == int(IconKind::Folder)) && !icon.inScreenSpace &&
           !icon.inBackSpace && icon.groupId == 0;
}

// Where the view shows a point of the desktop space, normalized.
tz2::Vector2Float onScreen(const CameraView& view, const tz2::Vector2Float& point)
{
    return tz2::Vector2Float((point.x - view.offsetX) * view.zoomX, (point.y - view.offsetY) * view.zoomY);
}

// Away from the screen's edges (they switch spaces) and the top bar.
bool wellInside(const tz2::Vector2Float& point)
{
    return point.x > 0.1f && point.x < 0.9f && point.y > 0.15f && point.y < 0.85f;
}

// cam.orv as the program last wrote it; false while it is missing or does
// not read whole.
bool readCameraFile(const DesktopFolders& folders, CameraPathFile& out)
{
    const std::string text = tz2test::readSharedFile(folders.user + L"/config/cam.orv");
    return !text.empty() && parseCameraPathFile(text, out);
}

std::string describe(const CameraPathFile& file)
{
    std::string text = "index " + std::to_string(file.index) + ", desktop view " +
                       std::to_string(file.desktopView.offsetX) + " " + std::to_string(file.desktopView.offsetY) + " " +
                       std::to_string(file.desktopView.zoomX) + ", " + std::to_string(file.entries.size()) +
                       " entries:";
    for (const CameraPathEntry& entry : file.entries)
        text += " [" + std::to_string(entry.screenSpace) + " " + std::to_string(entry.offsetX) + " " +
                std::to_string(entry.offsetY) + " " + std::to_string(entry.zoomX) + "]";
    return text;
}

// The view the flight to `icon` lands on frames it: its centre in the
// middle of the screen, the zoom 1 / (24 sizes).
::testing::AssertionResult framesIcon(const CameraPathEntry& entry, const IconRecord& icon)
{
    const CameraView view{entry.offsetX, entry.offsetY, entry.zoomX, entry.zoomY};
    const tz2::Vector2Float centre = onScreen(view, centreOf(icon));
    const float zoom = 1.0f / (2.0f * kFrameHalfWidth * icon.size);
    if (!entry.screenSpace && std::fabs(centre.x - 0.5f) < 1e-3f && std::fabs(centre.y - 0.5f) < 1e-3f &&
        std::fabs(entry.zoomX / zoom - 1.0f) < 1e-3f && std::fabs(entry.zoomY / zoom - 1.0f) < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the view shows the icon's centre at " << centre.x << "," << centre.y
                                         << " at zoom " << entry.zoomX << "," << entry.zoomY << " (framed: 0.5,0.5 at "
                                         << zoom << ")";
}

bool sameView(const CameraView& view, const CameraPathEntry& entry)
{
    return !entry.screenSpace && view.offsetX == entry.offsetX && view.offsetY == entry.offsetY &&
           view.zoomX == entry.zoomX && view.zoomY == entry.zoomY;
}

// The share of pixels two screenshots of one size differ in, 1 when they
// cannot be compared.
double differingShare(const std::string& a, const std::string& b)
{
    if (!tz2test::isWholeBmp(a) || a.size() != b.size()) return 1.0;
    const size_t offset = tz2test::readU32(a, 10);
    const size_t bytes = (tz2test::readU32(a, 28) & 0xFFFF) / 8;
    size_t differing = 0, pixels = 0;
    for (size_t at = offset; at + bytes <= a.size(); at += bytes, ++pixels)
        for (size_t k = 0; k < 3; ++k)
            if (std::abs(int(uint8_t(a[at + k])) - int(uint8_t(b[at + k]))) > 8) {
                ++differing;
                break;
            }
    return pixels ? double(differing) / double(pixels) : 1.0;
}

TEST(CameraPath, MiddleDoubleClicksFlyAndAreKeptXButtonOneGoesBackAndARestartKeepsTheView)
{
    const Deadline deadline;
    const DesktopFolders folders(L"camerapath");
    ASSERT_TRUE(folders.fillDesktop());
    ShellStandIn shell(folders.work, L"bottom");
    ASSERT_TRUE(shell.waitUntilReady(deadline));

    std::string atFirst, fresh;
    IconRecord first, second;
    CameraPathFile kept;
    {
        RunningDesktop orvide(folders, deadline);
        ASSERT_TRUE(orvide.waitUntilStarted());
        ASSERT_TRUE(orvide.waitUntilStill());
        LayoutSnapshot snapshot;
        ASSERT_TRUE(folders.currentSnapshot(snapshot));
        // The start shows the desktop space's unit square: the first icon
        // where the snapshot puts it; the second where the view framing the
        // first shows it.
        const CameraView start;
        bool found = false;
        for (const IconRecord& a : snapshot.icons) {
            if (!isFileIcon(a) || !wellInside(onScreen(start, centreOf(a)))) continue;
            const float zoom = 1.0f / (2.0f * kFrameHalfWidth * a.size);
            const CameraView framed{centreOf(a).x - 0.5f / zoom, centreOf(a).y - 0.5f / zoom, zoom, zoom};
            for (const IconRecord& b : snapshot.icons)
                if (b.path != a.path && isFileIcon(b) && wellInside(onScreen(framed, centreOf(b)))) {
                    first = a;
                    second = b;
                    found = true;
                    break;
                }
            if (found) break;
        }
        ASSERT_TRUE(found) << "no two file icons to fly to";
        // The pointer rests off the icons between the flights.
        const int restX = GetSystemMetrics(SM_CXSCREEN) / 2, restY = GetSystemMetrics(SM_CYSCREEN) - 60;
        RealInput input = orvide.input();
        ASSERT_TRUE(input.moveTo(restX, restY).send());
        fresh = orvide.screenshot();

        CameraPathFile file;
        const auto doubleClick = [&](const tz2::Vector2Float& at, size_t entries) {
            ASSERT_TRUE(input.moveTo(tz2test::pixelX(at.x), tz2test::pixelY(at.y)).send());
            ASSERT_TRUE(input.middleClick().middleClick().sendAtOnce());
            ASSERT_TRUE(waitUntil(
                deadline, "cam.orv with " + std::to_string(entries) + " entries",
                [&] { return readCameraFile(folders, file) && file.entries.size() == entries; },
                [&] { return readCameraFile(folders, file) ? describe(file) : "no cam.orv\n" + folders.log(); }));
        };
        doubleClick(onScreen(start, centreOf(first)), 1);
        EXPECT_TRUE(framesIcon(file.entries.back(), first));
        EXPECT_TRUE(sameView(file.desktopView, file.entries.back())) << describe(file);
        ASSERT_TRUE(input.moveTo(restX, restY).send());
        // The flight glides on after its entry is written: the picture and
        // the second icon's place are those where it ends.
        ASSERT_TRUE(orvide.waitUntilStill());
        atFirst = orvide.screenshot();
        EXPECT_GT(differingShare(atFirst, fresh), 0.01) << "the flight changed the picture";

        const CameraView firstView = file.desktopView;
        doubleClick(onScreen(firstView, centreOf(second)), 2);
        EXPECT_TRUE(framesIcon(file.entries.front(), first)) << describe(file);
        EXPECT_TRUE(framesIcon(file.entries.back(), second)) << describe(file);
        EXPECT_EQ(file.index, -1);
        ASSERT_TRUE(input.moveTo(restX, restY).send());
        ASSERT_TRUE(orvide.waitUntilStill());
        const std::string atSecond = orvide.screenshot();
        EXPECT_GT(differingShare(atSecond, atFirst), 0.01) << "the second flight changed the picture";

        // X button 1: one step back, to the first icon's view.
        ASSERT_TRUE(input.xClick(1).send());
        std::string shot;
        EXPECT_TRUE(waitUntil(
            deadline, "the picture of the first icon's view again",
            [&] { return differingShare(shot = orvide.screenshot(), atFirst) < 0.002; },
            [&] { return "share differing: " + std::to_string(differingShare(shot, atFirst)); }));
        ASSERT_TRUE(orvide.close());
        ASSERT_TRUE(readCameraFile(folders, kept));
        EXPECT_EQ(kept.entries.size(), 2u) << describe(kept);
        EXPECT_EQ(kept.index, 1) << describe(kept);
        ASSERT_FALSE(kept.entries.empty());
        EXPECT_TRUE(sameView(kept.desktopView, kept.entries.front())) << describe(kept);
    }

    // The next start stands where the last one was left, with the same
    // path.
    RunningDesktop again(folders, deadline);
    ASSERT_TRUE(again.waitUntilStarted());
    RealInput input = again.input();
    ASSERT_TRUE(input.moveTo(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) - 60).send());
    std::string shot;
    EXPECT_TRUE(waitUntil(
        deadline, "the picture of the first icon's view after the restart",
        [&] { return differingShare(shot = again.screenshot(), atFirst) < 0.002; },
        [&] {
            return "share differing: " + std::to_string(differingShare(shot, atFirst)) + " (from the fresh start's " +
                   std::to_string(differingShare(shot, fresh)) + ")";
        }));
    EXPECT_TRUE(again.close());
    CameraPathFile after;
    ASSERT_TRUE(readCameraFile(folders, after));
    EXPECT_EQ(formatCameraPathFile(after), formatCameraPathFile(kept));
    EXPECT_TRUE(shell.stop(deadline));
}

} // namespace
