// The label painter's thread: packed pictures given back pixel for pixel,
// its pictures against the main thread's painter, the hand-over (a take
// withdraws what is not finished, a withdrawn picture goes, one wake while
// pictures wait), the stop, and the label queue storing its pictures or
// painting the labels itself (renamed, the font changed) on icons made by a
// `Tarvek` without the desktop.
#include "desktop/items/LabelPictureWorker.h"

#include "desktop/base/LabelFont.h"
#include "desktop/items/Icon.h"
#include "desktop/items/LabelPainter.h"
#include "desktop/items/LabelQueue.h"
#include "fund/image/Image.h"
#include "fund/image/PictureLevels.h"
#include "support/HeadlessTarvek.h"
#include "support/WakeWindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned kLabelFormat = DT_EDITCONTROL | DT_WORDBREAK | DT_CENTER;
// Ten seconds only bound a run that fails. The waits end as soon as what they wait for has
// happened.
constexpr DWORD kDeadlineMs = 10000;
using Taken = LabelPictureWorker::Taken;

// The sizes are compared first, so one index serves both images. Colours under an alpha of 0 count
// as well.
bool samePixels(const tz2::Image& a, const tz2::Image& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return false;
    const size_t count = static_cast<size_t>(a.getWidth()) * static_cast<size_t>(a.getHeight());
    for (size_t i = 0; i < count; ++i)
        if (!(a.getPixels()[i] == b.getPixels()[i])) return false;
    return true;
}

// The same levels, pixel for pixel.
bool sameLevels(const tz2::PictureLevels& a, const tz2::PictureLevels& b)
{
    // Both sides are read through `readLevel`, so packed levels can be compared with plain ones
    // without knowing which is which.
    if (a.getLevelCount() != b.getLevelCount()) return false;
    for (int level = 0; level < a.getLevelCount(); ++level) {
        const int width = a.getLevelWidth(level), height = a.getLevelHeight(level);
        if (width != b.getLevelWidth(level) || height != b.getLevelHeight(level)) return false;
        // Both buffers have exactly the level's size, and the stride is its width, so the rows
        // follow one another without gaps.
        tz2::Image first(width, height), second(width, height);
        a.readLevel(level, first.getPixels(), static_cast<size_t>(width));
        b.readLevel(level, second.getPixels(), static_cast<size_t>(width));
        if (!samePixels(first, second)) return false;
    }
    return true;
}

LOGFONTW fontOfHeight(int height)
{
    // Zeroed first: every field not set below asks for the default, and the face name stays
    // terminated because at most LF_FACESIZE - 1 characters are copied.
    LOGFONTW font = {};
    // The tests pass negative heights, which GDI takes as the height of the characters and not of
    // the whole cell.
    font.lfHeight = height;
    font.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(font.lfFaceName, L"Tahoma", LF_FACESIZE - 1);
    return font;
}

// The width is the 256 of an atlas cell, so `rows` should be a power of two up to 256 for the
// finished picture to fit one.
LabelOrder labelOrder(const std::wstring& text, int rows, const LOGFONTW* font)
{
    LabelOrder order;
    order.text = text;
    order.format = kLabelFormat;
    order.color = RGB(255, 255, 255);
    order.width = 256;
    order.rows = rows;
    // Without a font the flag alone says so: the painter then uses the context's own font, and
    // `order.font` is not set here.
    order.hasFont = font != nullptr;
    if (font) order.font = *font;
    return order;
}

// Until the painter has nothing left to paint; false at the deadline.
bool waitUntilPainted(const LabelPictureWorker& painter)
{
    const ULONGLONG deadline = GetTickCount64() + kDeadlineMs;
    // Orders queued but not yet let go by `paint` count as waiting too, and so do those of a
    // stopped painter. Calling this then would only run into the deadline.
    while (painter.getOrdersWaiting() > 0) {
        if (GetTickCount64() >= deadline) return false;
        Sleep(5);
    }
    return true;
}

TEST(PackedPictureTest, GivesEveryPictureBackPixelForPixel)
{
    // The last colour is there because its alpha is 0 but its channels are not: packing may leave
    // out only pixels that are zero throughout, or the colour would be lost.
    const tz2::ColorRGBAUChar clear(0, 0, 0, 0), white(255, 255, 255, 255), opaqueBlack(0, 0, 0, 255),
        colourNoAlpha(10, 20, 30, 0);
    // The pixel functions are plain pointers, which a lambda converts to only without captures.
    // That is why the palette is passed in.
    struct Case {
        const char* name;
        int width, height;
        // The pixel at (x, y).
        tz2::ColorRGBAUChar (*pixel)(int x, int y, const tz2::ColorRGBAUChar* palette);
    };
    const tz2::ColorRGBAUChar palette[] = {clear, white, opaqueBlack, colourNoAlpha};
    // In the runs case, runs of 7 pixels cycle through the palette. A row of 256 has 36 of them
    // and a last one of 4, and each row begins one colour further on. In the last case the alpha x
    // * 3 wraps at a byte: x = 86 gives 2.
    const Case cases[] = {
        {"all transparent", 256, 16, [](int, int, const tz2::ColorRGBAUChar* p) { return p[0]; }},
        {"all drawn", 256, 16, [](int, int, const tz2::ColorRGBAUChar* p) { return p[1]; }},
        {"runs ending at the rows' ends", 256, 32,
         [](int x, int y, const tz2::ColorRGBAUChar* p) { return p[(x / 7 + y) % 4]; }},
        {"drawn at the first and last column", 8, 3,
         [](int x, int, const tz2::ColorRGBAUChar* p) { return (x == 0 || x == 7) ? p[1] : p[0]; }},
        {"one column", 1, 5, [](int, int y, const tz2::ColorRGBAUChar* p) { return p[y % 2 ? 2 : 0]; }},
        {"every value", 256, 4,
         [](int x, int y, const tz2::ColorRGBAUChar*) {
             return tz2::ColorRGBAUChar(static_cast<uint8_t>(x), static_cast<uint8_t>(y * 60),
                                        static_cast<uint8_t>(255 - x), static_cast<uint8_t>(x * 3));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tz2::Image picture(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) picture.setPixel(x, y, c.pixel(x, y, palette));
        PackingBlocks blocks;
        // The packed picture is a temporary and gone after this line, so the unpacked image has to
        // own its pixels.
        const std::unique_ptr<tz2::Image> back = PackedPicture(picture, blocks).unpack();
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(samePixels(*back, picture));
    }
    // A painted label: mostly transparent, so its packed form is much smaller.
    LabelPainter painter;
    const std::unique_ptr<tz2::Image> label =
        painter.paint(L"A label of some length", kLabelFormat, RGB(255, 255, 255), nullptr, 256, 16);
    ASSERT_NE(label, nullptr);
    PackingBlocks blocks;
    const PackedPicture packed(*label, blocks);
    EXPECT_TRUE(samePixels(*packed.unpack(), *label));
    // Unpacked, 256 x 16 pixels of 4 bytes are 16,384 bytes. The packed form must stay below
    // 8,192.
    EXPECT_LT(packed.getBytes(), size_t(256) * 16 * 4 / 2);
}

// A picture of that size, every pixel drawn and differing with `seed`.
tz2::Image drawnPicture(int width, int height, int seed)
{
    // Alpha is 255 throughout, so there is nothing for the packing to leave out and the packed
    // size can be reckoned from the picture's size. Seed and coordinates are cut to a byte: column
    // 256 looks like column 0.
    tz2::Image picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(
                x, y,
                tz2::ColorRGBAUChar(static_cast<uint8_t>(seed), static_cast<uint8_t>(x), static_cast<uint8_t>(y), 255));
    return picture;
}

TEST(PackedPictureTest, EveryLevelComesBackIntoRowsOfAnyStrideOverWhatWasThere)
{
    // A label-like picture with its bands: drawn runs among transparent ones.
    auto picture = std::make_unique<tz2::Image>(272, 16);
    // Rows 2 to 13 have every third pixel drawn from column 8 + y on, so gaps of two lie between
    // single pixels and the runs start elsewhere in each row. Alpha runs from 80 to 249 and is
    // never full.
    for (int y = 2; y < 14; ++y)
        for (int x = 8 + y; x < 200; x += 3)
            picture->setPixel(x, y, tz2::ColorRGBAUChar(255, 255, 255, static_cast<uint8_t>(80 + x % 170)));
    // Nine levels are allowed, but the halving ends once a level has one row: 16, 8, 4, 2, 1.
    const std::unique_ptr<tz2::ImageLevels> levels = tz2::ImageLevels::halvingsOf(std::move(picture), 9);
    ASSERT_EQ(levels->getLevelCount(), 5) << "down to one row";
    PackingBlocks blocks;
    const PackedPicture packed(*levels, blocks);
    ASSERT_TRUE(packed.isPacked());
    ASSERT_EQ(packed.getLevelCount(), levels->getLevelCount());
    // A value that is neither clear nor white, so a pixel that `readLevel` skipped can be told
    // from one it wrote as transparent.
    const tz2::ColorRGBAUChar stale(1, 2, 3, 4);
    for (int level = 0; level < levels->getLevelCount(); ++level) {
        SCOPED_TRACE(level);
        const tz2::Image& expected = levels->getLevel(level);
        ASSERT_EQ(packed.getLevelWidth(level), expected.getWidth());
        ASSERT_EQ(packed.getLevelHeight(level), expected.getHeight());
        // A buffer used before: the level's transparent pixels are written
        // too, and nothing beyond its width.
        const size_t stride = static_cast<size_t>(expected.getWidth()) + 3;
        // Each row has three pixels more than the level is wide. For the last level of 17 columns
        // the stride is 20, and the final three of each row must come back stale.
        std::vector<tz2::ColorRGBAUChar> rows(stride * static_cast<size_t>(expected.getHeight()), stale);
        packed.readLevel(level, rows.data(), stride);
        // The results are gathered over the whole level, so a failure is reported once for a level
        // and not for every pixel.
        bool same = true, beyondKept = true;
        for (int y = 0; y < expected.getHeight(); ++y)
            for (size_t x = 0; x < stride; ++x) {
                const tz2::ColorRGBAUChar& got = rows[x + static_cast<size_t>(y) * stride];
                if (x < static_cast<size_t>(expected.getWidth()))
                    same = same && got == expected.getPixels()[x + static_cast<size_t>(y * expected.getWidth())];
                else
                    beyondKept = beyondKept && got == stale;
            }
        EXPECT_TRUE(same);
        EXPECT_TRUE(beyondKept);
        // The same level by the other way out: `unpack` makes an image of its own where
        // `readLevel` fills the caller's rows.
        EXPECT_TRUE(samePixels(*packed.unpack(level), expected));
    }
}

TEST(PackedPictureTest, PicturesShareBlocksThatGoBackWithTheirLastPicture)
{
    // The count is shared by all `PackingBlocks`, so everything below is measured against what was
    // held before this test.
    const size_t heldBefore = PackingBlocks::getBlocksHeld();
    PackingBlocks blocks;
    // Every pixel of 256 x 16 drawn: 16 rows of 258 words, 63 pictures to
    // a block.
    constexpr size_t kPerBlock = PackingBlocks::kBlockBytes / (16 * 258 * 4);
    std::vector<PackedPicture> first, second;
    // The first 63 pictures fill one block, and the ten after them have to open a second. The
    // vectors move their pictures as they grow, so this also tries that a moved picture keeps its
    // block.
    for (int i = 0; i < static_cast<int>(kPerBlock) + 10; ++i)
        (i < static_cast<int>(kPerBlock) ? first : second).emplace_back(drawnPicture(256, 16, i), blocks);
    EXPECT_EQ(PackingBlocks::getBlocksHeld(), heldBefore + 2);
    // The seeds run on across both vectors: picture 63 is `second[0]`. Each picture is compared
    // with its own seed, so pictures overlapping in a block would show.
    for (size_t i = 0; i < first.size() + second.size(); ++i) {
        const PackedPicture& packed = i < first.size() ? first[i] : second[i - first.size()];
        ASSERT_TRUE(packed.isPacked());
        EXPECT_TRUE(samePixels(*packed.unpack(), drawnPicture(256, 16, static_cast<int>(i)))) << i;
    }
    // The first block goes with its last picture, not before.
    first.erase(first.begin() + 1, first.end());
    // One picture is left in the first block, and that is enough to hold it.
    EXPECT_EQ(PackingBlocks::getBlocksHeld(), heldBefore + 2);
    first.clear();
    EXPECT_EQ(PackingBlocks::getBlocksHeld(), heldBefore + 1);
    // The block being filled stays for the next pictures until let go.
    second.clear();
    // No picture is left at all, so what is still held is held by `blocks` itself.
    EXPECT_EQ(PackingBlocks::getBlocksHeld(), heldBefore + 1);
    const PackedPicture next(drawnPicture(256, 16, 7), blocks);
    EXPECT_EQ(PackingBlocks::getBlocksHeld(), heldBefore + 1);
    // After this only `next` holds the block. The count stays, and the picture must still unpack.
    blocks.letGo();
    EXPECT_EQ(PackingBlocks::getBlocksHeld(), heldBefore + 1);
    EXPECT_TRUE(samePixels(*next.unpack(), drawnPicture(256, 16, 7)));
    {
        // More than a block holds: a block of its own, the one being filled
        // left as it is.
        const PackedPicture large(drawnPicture(1024, 300, 3), blocks);
        ASSERT_TRUE(large.isPacked());
        // The pixels alone take 1024 * 300 * 4 = 1,228,800 bytes.
        EXPECT_GT(large.getBytes(), PackingBlocks::kBlockBytes);
        EXPECT_EQ(PackingBlocks::getBlocksHeld(), heldBefore + 2);
        EXPECT_TRUE(samePixels(*large.unpack(), drawnPicture(1024, 300, 3)));
    }
    // The large picture went at the end of its scope and took its block along. The one left is
    // that of `next`.
    EXPECT_EQ(PackingBlocks::getBlocksHeld(), heldBefore + 1);
}

// Each case with one painting thread and with several.
class LabelPictureWorkerTest : public ::testing::TestWithParam<int> {};

// One thread paints the orders one after another. With three they may finish in any order, so the
// tests find pictures by ticket and never by their order of completion.
INSTANTIATE_TEST_SUITE_P(Threads, LabelPictureWorkerTest, ::testing::Values(1, 3));

TEST_P(LabelPictureWorkerTest, PaintsThePicturesTheMainThreadsPainterPaints)
{
    // Declared before the painter and so destroyed after it: the threads may still wake the window
    // until the painter is gone.
    tz2test::WakeWindow wake;
    LabelPictureWorker painter(GetParam());
    EXPECT_EQ(painter.getThreadCount(), GetParam());
    painter.setWake(wake.wake());
    const LOGFONTW small = fontOfHeight(-11), large = fontOfHeight(-20);
    // The fonts change from order to order and come back to the first at the end, so a thread
    // painting with the font of an earlier order would give a picture that differs.
    const std::vector<LabelOrder> orders = {
        labelOrder(L"notes", 16, &small),
        labelOrder(L"a name long enough to take a second row of the label square", 32, &small),
        labelOrder(L"notes", 32, &large),
        labelOrder(L"in the context's own font", 16, nullptr),
        labelOrder(L"back to the first font", 16, &small),
    };
    std::vector<std::uint64_t> tickets;
    for (const LabelOrder& order : orders) tickets.push_back(painter.order(order));
    // `order` only queues. The threads start with `paint`, which lets go everything queued so far.
    EXPECT_FALSE(painter.isRunning()) << "nothing painted before `paint`";
    painter.paint();
    ASSERT_TRUE(waitUntilPainted(painter));
    EXPECT_EQ(painter.getPicturesWaiting(), orders.size());
    EXPECT_TRUE(wake.waitForWake(kDeadlineMs)) << "the first picture wakes the pump";
    // Five pictures were finished but only the first one found none waiting, so there is no second
    // wake to take.
    EXPECT_EQ(wake.takeWakes(), 0) << "once while pictures wait";

    LabelPainter mine;
    for (size_t i = 0; i < orders.size(); ++i) {
        SCOPED_TRACE(i);
        const LabelOrder& order = orders[i];
        // The font is made for one picture and deleted right after it. The painter keeps nothing
        // of the caller's font, so a later font that happens to get the same handle value does no
        // harm.
        const HFONT font = order.hasFont ? CreateFontIndirectW(&order.font) : nullptr;
        const std::unique_ptr<tz2::Image> expected =
            mine.paint(order.text, order.format, order.color, font, order.width, order.rows);
        if (font) DeleteObject(font);
        LabelOrder painted;
        LabelAtlas::CellPicture picture;
        // The `false` asks not to withdraw an order that is unfinished. The order comes back with
        // the picture, so the caller can see whether it is still the label it wants.
        ASSERT_EQ(painter.take(tickets[i], false, painted, picture), Taken::Picture);
        ASSERT_NE(picture.levels, nullptr);
        ASSERT_NE(expected, nullptr);
        // What the atlas's cell holds of the main thread's picture: the
        // picture between its bands and every level.
        const LabelAtlas::CellPicture cell = LabelAtlas::cellPicture(*expected);
        ASSERT_NE(cell.levels, nullptr);
        EXPECT_TRUE(sameLevels(*picture.levels, *cell.levels));
        EXPECT_EQ(picture.grey, cell.grey);
        EXPECT_TRUE(picture.grey) << "white text without colour fringes";
        EXPECT_TRUE(painted == order);
        LabelAtlas::CellPicture again;
        // The first take used the ticket up. The answer is the same as for a ticket never given
        // out, and the picture stays empty.
        EXPECT_EQ(painter.take(tickets[i], false, painted, again), Taken::PaintItHere) << "taken once";
        EXPECT_EQ(again.levels, nullptr);
    }
    EXPECT_EQ(painter.getPicturesWaiting(), 0u);
    // The pictures differ by font, size and text, so the comparison above
    // tells them apart.
    LabelOrder other = orders[0];
    // Only the font differs, and below only the rows. Each alone must make two orders unequal,
    // since a finished picture is judged by this comparison.
    other.font = large;
    EXPECT_FALSE(other == orders[0]);
    other = orders[0];
    other.rows = 32;
    EXPECT_FALSE(other == orders[0]);

    // Pictures taken re-arm the wake.
    painter.order(orders[0]);
    painter.paint();
    // The earlier wake was taken and the pictures with it. A painter that did not arm the wake
    // again would let this run to the deadline.
    EXPECT_TRUE(wake.waitForWake(kDeadlineMs));
}

TEST_P(LabelPictureWorkerTest, ATakeLeavesOrWithdrawsWhatIsNotFinishedAndAStoppedPainterHandsItBack)
{
    const LOGFONTW small = fontOfHeight(-11);
    LabelOrder painted;
    LabelAtlas::CellPicture picture;
    {
        // Orders not let go yet: left queued, or withdrawn.
        LabelPictureWorker painter(GetParam());
        // One order is painted first, so that the threads are known to be running when the next
        // one is queued.
        painter.order(labelOrder(L"zero", 16, &small));
        painter.paint();
        ASSERT_TRUE(waitUntilPainted(painter));
        ASSERT_TRUE(painter.isPainting());
        const std::uint64_t waiting = painter.order(labelOrder(L"waiting", 16, &small));
        // The order came after the last `paint`, so no thread may pick it up. That makes this
        // certain and not a race, although the threads are running.
        EXPECT_EQ(painter.take(waiting, false, painted, picture), Taken::NotYet);
        EXPECT_EQ(painter.getOrdersWaiting(), 1u) << "left queued";
        // The same ticket with `true`: the order leaves the queue, and from here on the label is
        // the caller's to paint.
        EXPECT_EQ(painter.take(waiting, true, painted, picture), Taken::PaintItHere);
        EXPECT_EQ(painter.getOrdersWaiting(), 0u) << "withdrawn: the caller paints it";
        EXPECT_EQ(picture.levels, nullptr);
        painter.paint();
        EXPECT_TRUE(waitUntilPainted(painter));
        // The one picture is that of "zero", which was never taken. The second `paint` found
        // nothing to let go.
        EXPECT_EQ(painter.getPicturesWaiting(), 1u) << "the withdrawn one is never painted";
    }
    LabelPictureWorker painter(GetParam());
    // Stopped before its first order: its threads never start.
    painter.requestStop();
    EXPECT_TRUE(painter.join(kDeadlineMs));
    EXPECT_FALSE(painter.isPainting());
    // A stopped painter still takes orders and gives them tickets, each different and none of them
    // 0, so callers need no special case for it.
    const std::uint64_t first = painter.order(labelOrder(L"one", 16, &small));
    const std::uint64_t second = painter.order(labelOrder(L"two", 16, &small));
    painter.paint();
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_FALSE(painter.isRunning());
    EXPECT_EQ(painter.getOrdersWaiting(), 2u);
    // The take does not ask to withdraw, yet it gets the order back at once: with no thread left,
    // answering `NotYet` would leave the caller waiting for good.
    EXPECT_EQ(painter.take(first, false, painted, picture), Taken::PaintItHere) << "nobody else will";
    EXPECT_EQ(painter.getOrdersWaiting(), 1u);
    // `withdraw` takes an order out without an answer, for a caller that no longer wants the
    // label.
    painter.withdraw(second);
    EXPECT_EQ(painter.getOrdersWaiting(), 0u);
    EXPECT_EQ(painter.take(12345, false, painted, picture), Taken::PaintItHere) << "an unknown ticket";
    EXPECT_EQ(picture.levels, nullptr);
}

TEST_P(LabelPictureWorkerTest, AWithdrawnPictureGoesAndTheStopJoins)
{
    LabelPictureWorker painter(GetParam());
    const LOGFONTW small = fontOfHeight(-11);
    const std::uint64_t kept = painter.order(labelOrder(L"kept", 16, &small));
    const std::uint64_t dropped = painter.order(labelOrder(L"dropped", 16, &small));
    painter.paint();
    ASSERT_TRUE(waitUntilPainted(painter));
    ASSERT_EQ(painter.getPicturesWaiting(), 2u);
    // This one is already painted, so withdrawing has to drop a finished picture and not an order
    // in the queue.
    painter.withdraw(dropped);
    EXPECT_EQ(painter.getPicturesWaiting(), 1u);
    LabelOrder painted;
    LabelAtlas::CellPicture picture;
    EXPECT_EQ(painter.take(dropped, false, painted, picture), Taken::PaintItHere);
    EXPECT_TRUE(painter.isRunning()) << "asleep, waiting for orders";
    painter.requestStop();
    EXPECT_TRUE(painter.join(kDeadlineMs));
    EXPECT_FALSE(painter.isRunning());
    // Stopping ends the painting only. What was finished before stays with the painter until it is
    // taken or withdrawn.
    EXPECT_EQ(painter.take(kept, false, painted, picture), Taken::Picture) << "a finished picture outlives the thread";
    EXPECT_NE(picture.levels, nullptr);
}

TEST_P(LabelPictureWorkerTest, ManyOrdersComeOutEachOnceAndTheFinishedOnesAtOnce)
{
    const LOGFONTW small = fontOfHeight(-11);
    LabelPictureWorker painter(GetParam());
    // Every thread paints: each order's own picture comes back for its ticket.
    std::vector<std::uint64_t> tickets;
    std::vector<LabelOrder> orders;
    // Every fifth label has 32 rows, 8 of the 40, so pictures of two sizes are in the works at
    // once. The texts all differ, which shows up a picture given out for another's ticket.
    for (int i = 0; i < 40; ++i) {
        orders.push_back(labelOrder(L"label " + std::to_wstring(i), i % 5 == 0 ? 32 : 16, &small));
        tickets.push_back(painter.order(orders.back()));
    }
    painter.paint();
    ASSERT_TRUE(waitUntilPainted(painter));
    ASSERT_EQ(painter.getPicturesWaiting(), orders.size());
    // Finished, not released yet, withdrawn, unknown, and one twice.
    const std::uint64_t held = painter.order(labelOrder(L"held", 16, &small));
    const std::uint64_t withdrawn = painter.order(labelOrder(L"withdrawn", 16, &small));
    painter.withdraw(withdrawn);
    std::vector<std::uint64_t> asked = tickets;
    // The held ticket goes in at index 7 and the withdrawn one right behind it at 8. With the two
    // added at the end, 44 tickets are asked for.
    asked.insert(asked.begin() + 7, held);
    asked.insert(asked.begin() + 8, withdrawn);
    asked.push_back(tickets[3]);
    asked.push_back(99999);
    // One result for each ticket asked, in the same order, so the caller provides room for all of
    // them.
    std::vector<LabelPictureWorker::TakenPicture> taken(asked.size());
    painter.takeFinished(asked.data(), asked.size(), taken.data());
    LabelPainter mine;
    const HFONT font = CreateFontIndirectW(&small);
    // The 40 tickets are still in their order among the extras, so `next` moves on only where a
    // picture is expected.
    size_t next = 0;
    for (size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(i);
        // The ticket asked for twice can be told only by its place, index 42 of 44: its number
        // equals `tickets[3]`, which has been answered with the picture further up.
        if (asked[i] == held) {
            EXPECT_EQ(taken[i].taken, Taken::NotYet) << "left queued";
        } else if (asked[i] == withdrawn || asked[i] == 99999 || i == asked.size() - 2) {
            EXPECT_EQ(taken[i].taken, Taken::PaintItHere);
            EXPECT_EQ(taken[i].picture.levels, nullptr);
        } else {
            const LabelOrder& order = orders[next++];
            ASSERT_EQ(taken[i].taken, Taken::Picture);
            EXPECT_TRUE(taken[i].painted == order);
            const std::unique_ptr<tz2::Image> expected =
                mine.paint(order.text, order.format, order.color, font, order.width, order.rows);
            ASSERT_NE(expected, nullptr);
            const LabelAtlas::CellPicture cell = LabelAtlas::cellPicture(*expected);
            ASSERT_TRUE(taken[i].picture.levels && cell.levels);
            EXPECT_TRUE(sameLevels(*taken[i].picture.levels, *cell.levels));
        }
    }
    DeleteObject(font);
    // Had any of the 40 been answered otherwise, the count would fall short here.
    EXPECT_EQ(next, orders.size());
    EXPECT_EQ(painter.getPicturesWaiting(), 0u);
    EXPECT_EQ(painter.getOrdersWaiting(), 1u) << "the one not released";
    // This lets the held order go. The call with 40 finished tickets must not have disturbed it.
    painter.paint();
    ASSERT_TRUE(waitUntilPainted(painter));
    LabelPictureWorker::TakenPicture last;
    painter.takeFinished(&held, 1, &last);
    EXPECT_EQ(last.taken, Taken::Picture);
    painter.requestStop();
    EXPECT_TRUE(painter.join(kDeadlineMs));
    EXPECT_FALSE(painter.isRunning()) << "every thread joined";
}

class LabelQueuePainterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Tarvek.setUp());
        // The same face and height as `fontOfHeight(-11)`, so the pictures made by hand further
        // down match the queue's font.
        ASSERT_TRUE(m_Tarvek.labelFont().create(L"Tahoma", -11));
        m_Folder = tz2test::makeTempFolder(L"desktop");
        m_Tarvek.pendingLabels().setPainter(&m_Painter);
    }
    // The queue lets go of the painter while all members are still alive, so nothing is left
    // pointing to it when they are destroyed.
    void TearDown() override { m_Tarvek.pendingLabels().setPainter(nullptr); }

    // File icons whose labels wait, in view.
    std::vector<Icon*> pendingIcons(const std::vector<std::wstring>& names)
    {
        std::vector<Icon*> icons;
        // Deferring is on only while the icons are made: their labels go to the queue instead of
        // being drawn at once. It is switched off again below, so that nothing made later waits
        // unasked.
        m_Tarvek.setDeferringIconLabels(true);
        for (const std::wstring& name : names) {
            Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/" + name + L".txt", IconKind::File);
            icon->setSize(0.05f);
            // The middle of the view. The queue serves labels in view first, so where an icon
            // stands decides when its label comes.
            icon->jumpToCentre(tz2::Vector2Float(0.5f, 0.5f));
            icons.push_back(icon);
        }
        m_Tarvek.setDeferringIconLabels(false);
        return icons;
    }

    // Members are destroyed from the last to the first: the Tarvek with its queue before the
    // painter, and `m_Com` after everything else.
    tz2test::ComScope m_Com;
    LabelPictureWorker m_Painter;
    tz2test::HeadlessTarvek m_Tarvek;
    std::wstring m_Folder;
};

TEST_F(LabelQueuePainterTest, StoresThePaintersPicturesAndPaintsTheRestItself)
{
    const std::vector<std::wstring> names = {L"first", L"second name of two rows, long enough to wrap over", L"third"};
    std::vector<Icon*> icons = pendingIcons(names);
    LabelQueue& queue = m_Tarvek.pendingLabels();
    // One waiting label for each icon, and nothing has been ordered from the painter yet.
    ASSERT_EQ(queue.size(), names.size());
    queue.startPainting();
    ASSERT_TRUE(waitUntilPainted(m_Painter));
    ASSERT_EQ(m_Painter.getPicturesWaiting(), names.size());

    // The extensions shown since the pictures were painted (the icons not
    // told: their labels are other texts now), and one icon taken away.
    m_Tarvek.settings().m_bShowExt = true;
    // The third label is no longer wanted although its picture is ready. It must neither be drawn
    // nor leave its picture behind in the painter.
    icons[2]->setRemoved(true);
    // Two and not three: the removed icon is dropped from the queue without being counted.
    EXPECT_EQ(queue.drawAll(), 2);
    EXPECT_TRUE(queue.isEmpty());
    // The finished picture was ordered for "first", and the text is now "first.txt". The order
    // that comes back with the picture no longer matches, so the queue paints the label itself.
    EXPECT_TRUE(m_Tarvek.labelShows(*icons[0], L"first.txt")) << "painted again for the text it has now";
    EXPECT_TRUE(m_Tarvek.labelShows(*icons[1], names[1] + L".txt"));
    EXPECT_EQ(icons[2]->getLabelTexture(), nullptr);
    EXPECT_EQ(m_Painter.getPicturesWaiting(), 0u) << "the removed icon's picture went with it";
    m_Tarvek.settings().m_bShowExt = false;

    // Pictures finished in one font, then the font changes: every label is
    // drawn again at once in the new one, and the queue lets the pictures go.
    // (Until the painter has finished one, the loop need not turn for them.)
    icons = pendingIcons({L"fourth", L"fifth"});
    // Labels wait and no picture is finished, so turning the loop would bring nothing.
    EXPECT_TRUE(queue.isWaitingForPainter());
    queue.startPainting();
    ASSERT_TRUE(waitUntilPainted(m_Painter));
    ASSERT_EQ(m_Painter.getPicturesWaiting(), 2u);
    // Now there is something to fetch, so the loop should turn for it.
    EXPECT_FALSE(queue.isWaitingForPainter());
    m_Tarvek.shell().createLabelFont(L"Tahoma", -20);
    for (Icon* icon : icons) EXPECT_FALSE(icon->isLabelPending());
    // Changing the font has drawn both labels already, so none is left to count. The call still
    // has to clear out the two entries and their old pictures.
    EXPECT_EQ(queue.drawSome(1000.0), 0);
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(m_Painter.getPicturesWaiting(), 0u);
    EXPECT_TRUE(m_Tarvek.labelShows(*icons[0], L"fourth"));
    EXPECT_TRUE(m_Tarvek.labelShows(*icons[1], L"fifth"));
    // The two fonts' pictures differ, so the comparison tells them apart.
    LabelPainter painter;
    // The same text in both fonts. If the two pictures were equal, the checks after the font
    // change could not tell an old label from a new one.
    const LOGFONTW small = fontOfHeight(-11), large = fontOfHeight(-20);
    const HFONT smallFont = CreateFontIndirectW(&small), largeFont = CreateFontIndirectW(&large);
    const std::unique_ptr<tz2::Image> inSmall =
        painter.paint(L"fourth", kLabelFormat, RGB(255, 255, 255), smallFont, 256, 16);
    const std::unique_ptr<tz2::Image> inLarge =
        painter.paint(L"fourth", kLabelFormat, RGB(255, 255, 255), largeFont, 256, 16);
    DeleteObject(smallFont);
    DeleteObject(largeFont);
    ASSERT_TRUE(inSmall && inLarge);
    EXPECT_FALSE(samePixels(*inSmall, *inLarge));

    // A stopped painter's orders are withdrawn and painted by the queue.
    m_Painter.requestStop();
    ASSERT_TRUE(m_Painter.join(kDeadlineMs));
    icons = pendingIcons({L"sixth", L"seventh"});
    // The labels wait, but a stopped painter will never finish them, so the loop must not stand
    // still for it.
    EXPECT_FALSE(queue.isWaitingForPainter());
    EXPECT_EQ(queue.drawSome(1000.0), 2);
    EXPECT_TRUE(m_Tarvek.labelShows(*icons[0], L"sixth"));
    EXPECT_TRUE(m_Tarvek.labelShows(*icons[1], L"seventh"));
    // Painting the labels itself also took the orders out of the painter, or they would pile up
    // there.
    EXPECT_EQ(m_Painter.getOrdersWaiting(), 0u);
}

TEST_F(LabelQueuePainterTest, ASliceLooksForManyFinishedPicturesAtOnceThoseInViewFirst)
{
    // More icons than a slice looks for at once, every other one away from
    // the view.
    std::vector<std::wstring> names;
    for (int i = 0; i < 150; ++i) names.push_back(L"file " + std::to_wstring(i));
    const std::vector<Icon*> icons = pendingIcons(names);
    // Every icon with an even index is moved out of view to x = 5, which leaves 75 of the 150 in
    // view, spread evenly through the queue.
    for (size_t i = 0; i < icons.size(); i += 2) icons[i]->jumpToCentre(tz2::Vector2Float(5.0f, 0.5f));
    LabelQueue& queue = m_Tarvek.pendingLabels();
    queue.startPainting();
    ASSERT_TRUE(waitUntilPainted(m_Painter));
    ASSERT_EQ(m_Painter.getPicturesWaiting(), names.size());
    ASSERT_TRUE(m_Painter.isPainting());

    // No time at all: some of those in view, none away.
    const int first = queue.drawSome(0.0);
    EXPECT_GT(first, 0);
    EXPECT_LE(first, 75);
    // Which of those in view were drawn is left open. What counts is that no label away from the
    // view came before them.
    for (size_t i = 0; i < icons.size(); ++i) {
        if (!icons[i]->isLabelPending()) {
            EXPECT_TRUE(icons[i]->isInView()) << i;
        }
    }
    // Each label drawn used up one picture. Those looked for but not drawn, if there were such,
    // must still be waiting.
    EXPECT_EQ(m_Painter.getPicturesWaiting(), names.size() - static_cast<size_t>(first));
    // The rest, every one the painter's picture of its own text.
    EXPECT_EQ(queue.drawSome(1000.0), static_cast<int>(names.size()) - first);
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(m_Painter.getPicturesWaiting(), 0u);
    // Each label is compared with its own name, which would show a picture stored on the wrong
    // icon when many are taken at once.
    for (size_t i = 0; i < icons.size(); ++i) EXPECT_TRUE(m_Tarvek.labelShows(*icons[i], names[i])) << i;
}

} // namespace
