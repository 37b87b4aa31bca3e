// The camera path: the relative test, recording, stepping through the
// history, and cam.orv written whole and read all or nothing.
#include "desktop/base/CameraPath.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/InteractionState.h"
#include "fund/io/file/File.h"
#include "support/TarvekFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using tz2test::TestTarvek;

// Exercises the recorded history of camera views in three layers: the tolerance comparison, a bare
// CameraPath, and the cam.orv text with the application that loads and saves it. Time comes from a
// counter moved by hand, so the 500 ms of stillness before a recording pass without sleeping. A
// recording appends an entry for a view that changed, stepping moves an index back from the newest
// entry, and the next recording drops what is newer than that index. The counter is shared and is
// not set back between tests, so they rely on differences, not on its absolute value.
int64_t g_Ticks = 1000;
// Handed over with a frequency of 1000 ticks per second, so one tick is one millisecond.
int64_t fakeTicks() { return g_Ticks; }

// Differs from the default view in offsetX alone, so a recording made with it comes from that one
// value.
CameraView panned(float offsetX) { return CameraView{offsetX, 0.0f, 1.0f, 1.0f}; }

// Lists the offsets oldest first, the order in which the path keeps its entries.
std::vector<float> offsetsOf(const CameraPath& path)
{
    std::vector<float> out;
    for (const CameraPathEntry& entry : path.getEntries()) out.push_back(entry.offsetX);
    return out;
}

// The tolerance is a share of the second value's magnitude. With 0.1, -5.2 against -5 differs by
// 0.2 where 0.5 is allowed, and 100 against 95 by 5 where 9.5 is. Against 0 the allowance shrinks
// to nothing, so 0 matches but 1e-30 does not.
TEST(CameraPath, NearlyEqualIsRelativeToTheSecondValue)
{
    struct Case {
        float a, b;
        bool expected;
    } cases[] = {
        {1.05f, 1.0f, true},  {0.95f, 1.0f, true},   {1.2f, 1.0f, false},    {0.8f, 1.0f, false},
        {-1.0f, 1.0f, false}, {-5.2f, -5.0f, true},  {0.0f, 1.0f, false},    {100.0f, 95.0f, true},
        {0.0f, 0.0f, true},   {1e-30f, 0.0f, false}, {-1e-30f, 0.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(nearlyEqual(c.a, c.b, 0.1f), c.expected) << c.a << " against " << c.b;
}

// Holds a path with no application around it. The wait for stillness already runs from the
// constructor, so a test must let 500 ms pass before its first recording.
class CameraPathTest : public ::testing::Test {
protected:
    CameraPathTest() : m_Path(&fakeTicks, 1000.0) {}

    // Records the desktop view at `offsetX` with the view at rest.
    bool rest(float offsetX, const CameraView& screen = CameraView{})
    {
        // 600 ms is more than the 500 ms of stillness, so a false result from here means that the
        // view did not change enough, not that it came too early.
        g_Ticks += 600;
        return m_Path.record(panned(offsetX), screen, false);
    }

    CameraPath m_Path;
};

TEST_F(CameraPathTest, AViewIsRecordedWhenItChangedAndTheViewIsStill)
{
    const CameraView still;
    EXPECT_FALSE(m_Path.record(panned(5.0f), still, false)) << "not within 500 ms";
    EXPECT_EQ(m_Path.millisecondsToDeadline(panned(5.0f), still, false), 500.0);
    // One tick short of the limit; the single tick added below reaches exactly 500 ms, which is
    // enough.
    g_Ticks += 499;
    EXPECT_FALSE(m_Path.record(panned(5.0f), still, false));
    EXPECT_EQ(m_Path.millisecondsToDeadline(panned(5.0f), still, true), std::nullopt) << "blocked: no deadline";
    g_Ticks += 1;
    // The blocked call leaves the still timer alone: the same view is accepted below at the same
    // tick, once nothing blocks it.
    EXPECT_FALSE(m_Path.record(panned(5.0f), still, true)) << "a button held or a move running";
    EXPECT_TRUE(m_Path.record(panned(5.0f), still, false)) << "an offset of 0 changes by any other";
    EXPECT_EQ(m_Path.millisecondsToDeadline(panned(5.0f), still, false), std::nullopt) << "nothing waits";

    // Within 10 % on all four values: nothing.
    EXPECT_FALSE(m_Path.record(CameraView{5.4f, 0.0f, 1.08f, 0.95f}, still, false));
    // A wheel step holds the recording for 500 ms.
    m_Path.restartStillTimer();
    // 200 of the 500 ms after the restart are over, so the deadline below is 300 ms away. The zoom
    // went from 1 to 2, far beyond 10 %, so the timer is what holds this view back.
    g_Ticks += 200;
    EXPECT_FALSE(m_Path.record(CameraView{5.0f, 0.0f, 2.0f, 2.0f}, still, false));
    EXPECT_EQ(m_Path.millisecondsToDeadline(CameraView{5.0f, 0.0f, 2.0f, 2.0f}, still, false), 300.0);
    g_Ticks += 300;
    // Both views changed: both entries, the desktop's first.
    EXPECT_TRUE(m_Path.record(CameraView{5.0f, 0.0f, 2.0f, 2.0f}, panned(3.0f), false));
    // One entry from the first pan and two from the last call, which saw the desktop zoom and the
    // screen-space offset change together.
    ASSERT_EQ(m_Path.getEntries().size(), 3u);
    EXPECT_TRUE(m_Path.getEntries().back().screenSpace);
    EXPECT_EQ(std::prev(m_Path.getEntries().end(), 2)->zoomX, 2.0f);
    // -1 stands for the live view: recording leaves the index there, and stepping makes it 0 or
    // more.
    EXPECT_EQ(m_Path.getIndex(), -1);
}

// The newest entry is the view already shown, so the first step back skips 50 and goes to 40.
// After three steps the history is cut at the entry reached, and the new view follows it.
TEST_F(CameraPathTest, BrowsingBackThreeStepsThenPanningDropsTheThreeNewest)
{
    for (float offset : {10.0f, 20.0f, 30.0f, 40.0f, 50.0f}) ASSERT_TRUE(rest(offset));
    std::vector<float> visited;
    for (int i = 0; i < 3; ++i) {
        const CameraPath::Step step = m_Path.stepBack();
        ASSERT_TRUE(step.target);
        visited.push_back(step.target->offsetX);
    }
    EXPECT_EQ(visited, (std::vector<float>{40.0f, 30.0f, 20.0f}));
    // The index counts from the newest entry, starting at 0: 50 is 0, 40 is 1, 30 is 2 and 20 is
    // 3.
    EXPECT_EQ(m_Path.getIndex(), 3);
    // Stepping itself makes the target the last recorded view. Without that, the camera's arrival
    // would look like a change, and recording it would cut off the newer entries.
    EXPECT_EQ(m_Path.getLastRecordedView(false).offsetX, 20.0f) << "arriving records nothing";
    EXPECT_FALSE(rest(20.0f));
    EXPECT_TRUE(rest(100.0f));
    EXPECT_EQ(offsetsOf(m_Path), (std::vector<float>{10.0f, 20.0f, 100.0f}));
    EXPECT_EQ(m_Path.getIndex(), -1);
}

TEST_F(CameraPathTest, The26thViewDropsTheOldest)
{
    // Each offset is twice the one before, so it is well outside the 10 % tolerance, and powers of
    // two are exact in a float. The first, 1, is the one dropped, which leaves 2 at the front.
    for (int i = 0; i < 26; ++i) ASSERT_TRUE(rest(std::ldexp(1.0f, i)));
    ASSERT_EQ(m_Path.getEntries().size(), 25u);
    EXPECT_EQ(m_Path.getEntries().front().offsetX, 2.0f);
    EXPECT_EQ(m_Path.getEntries().back().offsetX, std::ldexp(1.0f, 25));
}

// The message depends on where a step arrives, not only on its direction. With two entries the
// first step back already reaches the oldest and says so; with three it passes a middle entry and
// gives the plain message.
TEST_F(CameraPathTest, BothEndsOfTheHistoryWithTheirMessages)
{
    struct Move {
        bool back;
        float target; // 0: the camera stays
        const wchar_t* message;
    };
    // Plays the moves on the shared path, so each walk starts at the index the last one left. The
    // 0 for "no target" works because no recorded offset here is 0.
    const auto walk = [&](const std::vector<Move>& moves) {
        for (size_t i = 0; i < moves.size(); ++i) {
            SCOPED_TRACE(i);
            const CameraPath::Step step = moves[i].back ? m_Path.stepBack() : m_Path.stepForward();
            EXPECT_EQ(step.target ? step.target->offsetX : 0.0f, moves[i].target);
            EXPECT_EQ(step.message ? std::wstring(step.message) : L"", moves[i].message ? moves[i].message : L"");
        }
    };
    walk({{true, 0.0f, nullptr}, {false, 0.0f, nullptr}}); // no entries
    EXPECT_EQ(m_Path.getIndex(), -1);

    rest(10.0f);
    rest(20.0f);
    // Stepping forward from the live view (index -1) gives no message, but from the newest entry
    // reached by stepping (index 0) it repeats the end message. The walk ends at index 0, on 20.
    walk({{false, 0.0f, nullptr}, // at the live view
          {true, 10.0f, L"arrivedatbeg"},
          {true, 0.0f, L"arrivedatbeg"},
          {false, 20.0f, L"arrivedatend"},
          {false, 0.0f, L"arrivedatend"}});

    // With the index at 0 there is nothing newer to drop, so 30 joins 10 and 20, and the index
    // returns to -1.
    rest(30.0f);
    walk({{true, 20.0f, L"toprevpos"},
          {true, 10.0f, L"arrivedatbeg"},
          {false, 20.0f, L"tonextpos"},
          {false, 30.0f, L"arrivedatend"}});
}

// ---- The file, through the application -------------------------------------------

class CameraPathFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_File = tz2test::programFolders().user + L"cam.orv";
        // A file left by an earlier run would spoil the tests that expect none or that read what
        // the recording wrote.
        tz2::deleteFile(m_File);
        m_Log = tz2test::initTestLogger();
        m_pTarvek = std::make_unique<TestTarvek>();
        path().setTickSource(&fakeTicks, 1000.0);
    }
    void TearDown() override { tz2::deleteFile(m_File); }

    ViewState& views() { return m_pTarvek->views(); }
    CameraPath& path() { return views().m_CameraPath; }
    void write(const std::string& text) { ASSERT_TRUE(tz2::replaceFile(m_File, text.data(), text.size())); }
    std::string written() const { return tz2test::readFileBytes(m_File); }
    // Counts the phrase "camera path" in the whole log. The log grows during a test, so tests that
    // load several files compare the count before and after.
    size_t logLines() const
    {
        const std::string log = tz2test::readFileBytes(m_Log);
        size_t count = 0;
        for (size_t at = log.find("camera path"); at != std::string::npos; at = log.find("camera path", at + 1))
            ++count;
        return count;
    }
    // A fresh application that loads the file.
    void restart()
    {
        // The new application starts without the fake clock; a test that records after a restart
        // has to set the tick source again.
        m_pTarvek = std::make_unique<TestTarvek>();
        m_pTarvek->camera().loadCameraPath();
    }

    std::wstring m_File;
    std::wstring m_Log;
    std::unique_ptr<TestTarvek> m_pTarvek;
};

TEST_F(CameraPathFileTest, ARoundTripGivesBackTheViewsAndTheHistoryExactly)
{
    // Thirds, tiny and huge magnitudes and a negative offset show up a format with too few digits,
    // since the comparisons below are exact.
    const CameraView desktop{0.1f, -12345.678f, 1.0f / 3.0f, 7e-7f};
    const CameraView screen{1e-7f, 2.5e30f, 1234567.0f, 0.001f};
    g_Ticks += 600;
    views().m_DesktopView = desktop;
    views().m_ScreenSpaceView = screen;
    m_pTarvek->camera().recordCameraPath(); // both changed: both entries, one write
    // No time has to pass here: the stillness is counted from the last restart of the timer, not
    // from the last recording.
    views().m_DesktopView = CameraView{3.0f, 3.0f, 0.3f, 0.3f};
    m_pTarvek->camera().recordCameraPath();
    m_pTarvek->camera().stepCameraPathBack();
    // The history is now desktop, screen space, desktop. The step passes over the newest and stops
    // at index 1, the screen-space entry.
    ASSERT_EQ(path().getIndex(), 1);
    m_pTarvek->camera().saveCameraPath();
    const std::string text = written();
    EXPECT_EQ(text.back(), ' ') << "every value ends with a blank, no line end";
    EXPECT_EQ(text.find('\n'), std::string::npos);

    // Both are copies, because restart() destroys the application that owns the originals.
    const std::list<CameraPathEntry> entries = path().getEntries();
    const CameraView live = views().m_DesktopView;
    restart();
    EXPECT_EQ(path().getIndex(), 1);
    ASSERT_EQ(path().getEntries().size(), entries.size());
    auto original = entries.begin();
    for (const CameraPathEntry& entry : path().getEntries()) {
        EXPECT_EQ(entry.screenSpace, original->screenSpace);
        EXPECT_EQ(entry.offsetX, original->offsetX);
        EXPECT_EQ(entry.offsetY, original->offsetY);
        EXPECT_EQ(entry.zoomX, original->zoomX);
        EXPECT_EQ(entry.zoomY, original->zoomY);
        ++original;
    }
    EXPECT_EQ(views().m_DesktopView.offsetY, live.offsetY);
    EXPECT_EQ(views().m_ScreenSpaceView.offsetY, screen.offsetY);
    EXPECT_EQ(views().m_ScreenSpaceView.zoomX, screen.zoomX);
    // The views read are the last recorded ones: the first frame records nothing.
    path().setTickSource(&fakeTicks, 1000.0);
    // Enough stillness for a recording, so the refusal below can only mean that the loaded views
    // count as recorded already.
    g_Ticks += 600;
    EXPECT_FALSE(path().record(views().m_DesktopView, views().m_ScreenSpaceView, false));
    EXPECT_EQ(logLines(), 0u);
}

// Every finite value a view can hold is written so that it reads back as
// itself: the largest float, the smallest, one too small to be normal.
TEST(CameraPathText, EveryFiniteValueComesBackExactly)
{
    const float values[] = {std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min(),
                            0.0f,
                            1.0f / 3.0f,
                            std::nextafter(std::numeric_limits<float>::max(), 0.0f)};
    for (float value : values) {
        // A zoom must be above 0 or the parser refuses the text, so the zero and negative values
        // are tried as offsets only, with a zoom of 1.
        const float zoom = value > 0.0f ? value : 1.0f;
        CameraPathFile file;
        file.index = 0;
        file.desktopView = CameraView{value, -value, zoom, zoom};
        file.screenView = CameraView{value, value, zoom, zoom};
        file.entries.push_back(CameraPathEntry{true, value, value, zoom, zoom});
        const std::string text = formatCameraPathFile(file);
        CameraPathFile read;
        ASSERT_TRUE(parseCameraPathFile(text, read)) << text;
        EXPECT_EQ(read.desktopView.offsetX, value) << text;
        EXPECT_EQ(read.desktopView.offsetY, -value) << text;
        EXPECT_EQ(read.desktopView.zoomX, zoom) << text;
        EXPECT_EQ(read.screenView.zoomY, zoom) << text;
        ASSERT_EQ(read.entries.size(), 1u);
        EXPECT_EQ(read.entries.front().offsetY, value) << text;
        EXPECT_EQ(read.entries.front().zoomX, zoom) << text;
    }
    // Beyond the largest float it is damage.
    CameraPathFile read;
    // The values stand in turn in the desktop offset, the screen-space offset and the screen-space
    // zoom. The largest float is about 3.4e38, so 3.5e38 is just out of range.
    for (const char* text : {"0 3.5e38 0 1 1 0 0 1 1 0 ", "0 0 0 1 1 -1e39 0 1 1 0 ", "0 0 0 1 1 0 0 inf 1 0 "})
        EXPECT_FALSE(parseCameraPathFile(text, read)) << text;
}

// A damaged file changes nothing but leaves the default views and an empty
// history, with one log line; a missing file gives the same without one.
TEST_F(CameraPathFileTest, ADamagedFileIsRefusedWhole)
{
    // The layout is the index, four values of the desktop view, four of the screen-space view, the
    // number of entries, then five values per entry: the space flag, both offsets and both zooms.
    // Here the index is 1 and two entries follow.
    const std::string good = "1 1 2 0.5 0.5 0 0 1 1 2 0 1 1 1 1 1 2 2 2 2 ";
    std::vector<std::pair<std::string, std::string>> cases;
    // Cuts after each value but the last and leaves off the blank as well. The loop stops before
    // the final blank, since a cut there would lose no value.
    for (size_t end = good.find(' '); end + 1 < good.size(); end = good.find(' ', end + 1))
        cases.emplace_back("cut after " + good.substr(0, end), good.substr(0, end));
    // Apart from the empty text and the plain words, these keep the layout and break one rule at a
    // time, such as a zoom of 0, a count that does not match the entries, or a flag other than 0
    // and 1.
    cases.insert(cases.end(), {
                                  {"empty", ""},
                                  {"zoom 0", "1 1 2 0 0.5 0 0 1 1 0 "},
                                  {"zoom -1e30", "-1 1 2 0.5 0.5 0 0 1 -1e30 0 "},
                                  {"zoom nan", "-1 1 2 0.5 0.5 0 0 nan 1 0 "},
                                  {"entry zoom 0", "-1 1 2 0.5 0.5 0 0 1 1 1 0 1 1 0 1 "},
                                  {"offset inf", "-1 inf 2 0.5 0.5 0 0 1 1 0 "},
                                  {"offset 1e39", "-1 1e39 2 0.5 0.5 0 0 1 1 0 "},
                                  {"n 1000000000", "-1 1 2 0.5 0.5 0 0 1 1 1000000000 0 1 1 1 1 "},
                                  {"n -1", "-1 1 2 0.5 0.5 0 0 1 1 -1 "},
                                  {"more than n", good + "0 3 3 3 3 "},
                                  {"space 2", "-1 1 2 0.5 0.5 0 0 1 1 1 2 1 1 1 1 "},
                                  {"index 1.5", "1.5 1 2 0.5 0.5 0 0 1 1 0 "},
                                  {"hexadecimal", "-1 0x10 2 0.5 0.5 0 0 1 1 0 "},
                                  {"words", "camera path"},
                              });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        write(c.second);
        // A view unlike the default, so that the 0 and 1 expected below show that the load reset
        // it and did not merely leave it alone.
        views().m_DesktopView = CameraView{9.0f, 9.0f, 9.0f, 9.0f};
        const size_t before = logLines();
        m_pTarvek->camera().loadCameraPath();
        EXPECT_EQ(logLines(), before + 1);
        EXPECT_EQ(views().m_DesktopView.offsetX, 0.0f);
        EXPECT_EQ(views().m_DesktopView.zoomX, 1.0f);
        EXPECT_TRUE(path().getEntries().empty());
        EXPECT_EQ(path().getIndex(), -1);
    }

    tz2::deleteFile(m_File);
    const size_t before = logLines();
    m_pTarvek->camera().loadCameraPath();
    EXPECT_EQ(logLines(), before) << "the first start has no file";

    // Proves that the text the cuts were made from is itself accepted, so their refusal comes from
    // the cutting.
    write(good);
    m_pTarvek->camera().loadCameraPath();
    EXPECT_EQ(path().getEntries().size(), 2u) << "the whole file reads";
    EXPECT_EQ(views().m_DesktopView.zoomX, 0.5f);
}

// The entries are trimmed first and the index is then held between -1 and the last entry. 26 of 27
// becomes 24, as 25 entries remain; 3 of 27 stays 3, because the index counts from the newest and
// trimming takes the oldest.
TEST_F(CameraPathFileTest, TheIndexIsClampedAndTheNewest25Kept)
{
    struct Case {
        const char* index;
        int entries;
        int expectedIndex;
        size_t expectedEntries;
    } cases[] = {{"-7", 2, -1, 2}, {"99", 2, 1, 2}, {"0", 0, -1, 0}, {"3", 27, 3, 25}, {"26", 27, 24, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " of " + std::to_string(c.entries));
        std::string text = std::string(c.index) + " 0 0 1 1 0 0 1 1 " + std::to_string(c.entries) + " ";
        // Entries are written oldest first with their number as offsetX, so the newest of 27
        // carries 26.
        for (int i = 0; i < c.entries; ++i) text += "0 " + std::to_string(i) + " 0 1 1 ";
        write(text);
        m_pTarvek->camera().loadCameraPath();
        EXPECT_EQ(path().getIndex(), c.expectedIndex);
        ASSERT_EQ(path().getEntries().size(), c.expectedEntries);
        if (c.entries > 0) {
            EXPECT_EQ(path().getEntries().back().offsetX, float(c.entries - 1)) << "the newest kept";
        }
    }
    // Stepping back from the oldest entry stays there.
    m_pTarvek->camera().stepCameraPathBack();
    // The last case left the index at 24, the oldest of 25 entries, so there is nothing further
    // back to go to.
    EXPECT_EQ(path().getIndex(), 24);
}

// Stepping flies the view of the entry's space, even in the other mode; a
// button held or a move running stops it.
TEST_F(CameraPathFileTest, SteppingFliesTheViewOfTheEntrysSpace)
{
    // The flight has a timer of its own, apart from the path's tick source, and needs the fake
    // clock too.
    views().m_CameraMove.moveTimer = tz2::Timer(&fakeTicks, 1000.0);
    g_Ticks += 600;
    views().m_ScreenSpaceView = panned(4.0f);
    m_pTarvek->camera().recordCameraPath();
    views().m_ScreenSpaceView = panned(8.0f);
    m_pTarvek->camera().recordCameraPath();
    CameraPathFile file;
    // Nothing has called saveCameraPath() here, so the file can only come from recordCameraPath().
    ASSERT_TRUE(parseCameraPathFile(written(), file)) << "written by the recording";
    EXPECT_EQ(file.entries.size(), 2u);

    m_pTarvek->input().m_bRightDown = true;
    m_pTarvek->camera().stepCameraPathBack();
    EXPECT_EQ(path().getIndex(), -1) << "not while the right button is held";
    m_pTarvek->input().m_bRightDown = false;

    m_pTarvek->camera().stepCameraPathBack();
    const CameraMove& move = views().m_CameraMove;
    EXPECT_TRUE(move.moving);
    EXPECT_TRUE(move.moveOfSpace);
    EXPECT_TRUE(move.moveSpaceIsScreen) << "desktop mode, screen-space entry";
    // The flight leads from the present offset 8 to the older entry's 4.
    EXPECT_EQ(move.moveTargetOffset.x, 4.0f);
    EXPECT_EQ(move.moveStartOffset.x, 8.0f);
    m_pTarvek->camera().stepCameraPathBack();
    EXPECT_EQ(path().getIndex(), 1) << "not while the move runs";
}

// At quit a change that still waits for the view to rest is written, so the
// next start shows the view the user left.
TEST_F(CameraPathFileTest, QuitRecordsTheWaitingChange)
{
    g_Ticks += 600;
    views().m_DesktopView = panned(4.0f);
    m_pTarvek->camera().recordCameraPath();
    m_pTarvek->camera().restartCameraPathStillTimer(); // a wheel step
    views().m_DesktopView = CameraView{4.0f, 0.0f, 3.0f, 3.0f};
    // The zoom went from 1 to 3, which is a change, but the timer was restarted at this same tick,
    // so the view has to wait.
    m_pTarvek->camera().recordCameraPath();
    EXPECT_EQ(path().getEntries().size(), 1u) << "waiting for the stillness";
    ASSERT_TRUE(m_pTarvek->camera().millisecondsToCameraPathDeadline());
    // Does not wait out the 500 ms; otherwise the zoom of 3 would be lost with the application.
    m_pTarvek->camera().recordCameraPathAtQuit();
    restart();
    EXPECT_EQ(views().m_DesktopView.zoomX, 3.0f);
    EXPECT_EQ(path().getEntries().size(), 2u);
}

// A step back lands on a view that counts as recorded and writes nothing;
// quit writes the index and the view it landed on. A quit with nothing
// changed writes no file.
TEST_F(CameraPathFileTest, QuitAfterAStepKeepsTheStepsViewAndIndex)
{
    // SetUp() deleted the file and no view has changed, so there is nothing worth writing.
    m_pTarvek->camera().recordCameraPathAtQuit();
    EXPECT_FALSE(tz2::fileExists(m_File)) << "a first start that changed nothing";

    g_Ticks += 600;
    views().m_DesktopView = panned(4.0f);
    m_pTarvek->camera().recordCameraPath();
    views().m_DesktopView = panned(8.0f);
    m_pTarvek->camera().recordCameraPath();
    m_pTarvek->camera().stepCameraPathBack();
    // The flight lands.
    views().m_CameraMove.moving = false;
    // Puts the view on the step's target by hand instead of running the flight's frames.
    views().m_DesktopView = panned(4.0f);
    m_pTarvek->camera().recordCameraPath();
    CameraPathFile file;
    ASSERT_TRUE(parseCameraPathFile(written(), file));
    // The file still holds the index from the second recording, made before the step; the quit
    // below is what brings it to 1.
    EXPECT_EQ(file.index, -1) << "the landing wrote nothing";
    m_pTarvek->camera().recordCameraPathAtQuit();
    restart();
    EXPECT_EQ(path().getIndex(), 1);
    EXPECT_EQ(views().m_DesktopView.offsetX, 4.0f);
    EXPECT_EQ(path().getEntries().size(), 2u);
}

} // namespace
