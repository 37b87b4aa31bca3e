// The label atlas on the recording renderer: the pages' sizes, cells side by
// side with their bands, refusals, places given back and taken again, the
// batch's one write per page, and the pages after a device loss.
#include "desktop/items/LabelAtlas.h"

#include "fund/image/Image.h"
#include "fund/image/PictureLevels.h"
#include "scene/texture/Texture.h"
#include "support/RecordingRenderer.h"
#include "support/RecordingSceneHost.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using tz2test::RecordingRenderer;

// A label picture whose every pixel tells its label and place.
tz2::Image labelPicture(int height, uint8_t tag)
{
    // Red carries the tag, green the column and blue the row, each within a byte since no side is
    // above 256. The channels differ nearly everywhere, so such a picture counts as coloured.
    tz2::Image picture(256, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 256; ++x)
            picture.setPixel(x, y, tz2::ColorRGBAUChar(tag, static_cast<uint8_t>(x), static_cast<uint8_t>(y), 255));
    return picture;
}

// Each test gets a fresh fixture, so page counts start at zero and no cell of another test takes a
// place.
class LabelAtlasTest : public ::testing::Test {
protected:
    size_t count(const std::vector<std::string>& log, const std::string& start) const
    {
        // Lines are matched by their start. A line shorter than `start` compares unequal, so it is
        // simply not counted.
        return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line.compare(0, start.size(), start) == 0;
        }));
    }

    // The cell's pixels are the picture's.
    bool holds(const LabelCell& cell, const tz2::Image& picture)
    {
        // The whole page is read back from the texture, so this sees what was written, not what
        // was handed to `store`. An empty cell has no texture and gives false, like a cell with
        // other pixels.
        const std::unique_ptr<tz2::Image> page = cell.getTexture() ? cell.getTexture()->getImage() : nullptr;
        if (!page) return false;
        const tz2::RectInt& rect = cell.getRect();
        // The sizes come first: the loop below indexes both images by the picture's coordinates
        // and needs the rectangle to be exactly as large. `right` and `bottom` are exclusive.
        if (rect.right - rect.left != picture.getWidth() || rect.bottom - rect.top != picture.getHeight()) return false;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (!(page->getPixels()[(rect.left + x) + (rect.top + y) * page->getWidth()] ==
                      picture.getPixels()[x + y * picture.getWidth()]))
                    return false;
        return true;
    }

    // The order of these three matters: the host is built on the renderer and the atlas on the
    // host, and they are destroyed in reverse.
    RecordingRenderer renderer;
    tz2test::RecordingSceneHost host{&renderer, nullptr};
    LabelAtlas atlas{host};
};

TEST(LabelAtlasPages, SizesOfThePages)
{
    // The heights are the powers of two from 1 to 256, the ones a cell may have.
    for (int height = 1; height <= 256; height *= 2) {
        SCOPED_TRACE(height);
        const int cells = LabelAtlas::cellsPerPage(height), width = LabelAtlas::pageWidth(height);
        EXPECT_GE(cells, 1);
        EXPECT_LE(width, 4096);
        // A power of two has a single bit set: 4096 & 4095 is 0. A width of 0 would pass here too,
        // but not the check that the cells fit.
        EXPECT_EQ(width & (width - 1), 0) << "a power of two";
        // Where cells share a page, each takes 256 columns and half its height as a band on either
        // side. At height 16 that is 15 * 272 = 4080 of the 4096 columns.
        const int used = cells == 1 ? 256 : cells * (256 + height);
        EXPECT_LE(used, width) << "every cell and its band fit";
        EXPECT_LE(width * height, 4096 * 64) << "a page stays small";
    }
    // 4096 / 272 is 15 with 16 columns left over, too few for another cell.
    EXPECT_EQ(LabelAtlas::cellsPerPage(16), 15);
    EXPECT_EQ(LabelAtlas::pageWidth(16), 4096);
    EXPECT_EQ(LabelAtlas::cellsPerPage(256), 1);
    EXPECT_EQ(LabelAtlas::pageWidth(256), 256) << "a page of one cell needs no band";
}

TEST_F(LabelAtlasTest, CellsOfOneHeightStandSideBySideWithTheirBands)
{
    // The cells are kept in the vector because a cell that goes gives its place back, and the next
    // picture would then land there instead of beside the others.
    std::vector<LabelCell> cells;
    for (uint8_t tag = 0; tag < 16; ++tag) cells.push_back(atlas.store(labelPicture(16, tag)));
    tz2::Texture* first = cells[0].getTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTextureWidth(), 4096);
    EXPECT_EQ(first->getTextureHeight(), 16);
    // Rows halve from 16 through 8, 4 and 2 to 1, which makes five levels.
    EXPECT_EQ(first->getWrittenLevels(), 5) << "down to the level where a label is one row";
    for (size_t i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i].getTexture(), first);
        // Each cell starts 272 columns after the one before, behind its left band of 8. The third
        // (i = 2) spans 552 to 808, the last on the page 3816 to 4072.
        const int left = static_cast<int>(i) * 272 + 8;
        EXPECT_EQ(cells[i].getRect(), tz2::RectInt(left, 0, left + 256, 16));
        EXPECT_TRUE(holds(cells[i], labelPicture(16, static_cast<uint8_t>(i))));
    }
    EXPECT_NE(cells[15].getTexture(), first) << "the sixteenth needs a new page";
    // On the new page the count of places starts over, so this is the rectangle the first cell
    // had.
    EXPECT_EQ(cells[15].getRect(), tz2::RectInt(8, 0, 264, 16));
    EXPECT_EQ(atlas.getPageCount(), 2u);
    EXPECT_EQ(atlas.getCellsTaken(), 16u);
    // The bands are written transparent with their cell.
    const std::unique_ptr<tz2::Image> page = first->getImage();
    ASSERT_TRUE(page);
    // Columns 0 and 7 are the ends of the first cell's left band, 264 and 271 those of its right
    // one, looked at in row 5. The label pictures are opaque throughout, so an alpha of 0 cannot
    // come from one of them.
    for (int x : {0, 7, 264, 271}) EXPECT_EQ(page->getPixels()[x + 5 * 4096].a, 0) << x;

    // Another height: a page of its own.
    const LabelCell tall = atlas.store(labelPicture(64, 99));
    EXPECT_NE(tall.getTexture(), first);
    // The band grows with the height: 64 rows give 32 columns on each side. The rows 64 down to 1
    // make seven levels.
    EXPECT_EQ(tall.getRect(), tz2::RectInt(32, 0, 288, 64));
    EXPECT_EQ(tall.getTexture()->getWrittenLevels(), 7);
    EXPECT_TRUE(holds(tall, labelPicture(64, 99)));
    EXPECT_EQ(atlas.getPageCount(), 3u);
}

// GDI's text drawn in white: opaque white where drawn (a few grey edge
// pixels), transparent black elsewhere.
tz2::Image greyLabelPicture(int height, int seed)
{
    tz2::Image picture(256, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 256; ++x) {
            // The pattern repeats every 11 steps: 0 to 2 are white, 3 is the one grey, the rest
            // stay clear. With seed 3 the pixel at (0, 0) has ink 3 and so the level 93.
            const int ink = (x * 7 + y * 3 + seed) % 11;
            const uint8_t level = ink < 3 ? 255 : ink == 3 ? static_cast<uint8_t>(90 + seed) : 0;
            // The three colour channels are equal in every pixel, which is what lets the picture
            // go on a grey page. Alpha is 255 even under the grey level.
            picture.setPixel(x, y, tz2::ColorRGBAUChar(level, level, level, level ? 255 : 0));
        }
    return picture;
}

TEST_F(LabelAtlasTest, GreyPicturesShareGreyPagesAndColouredOnesPagesOfTheirOwn)
{
    const LabelCell grey1 = atlas.store(greyLabelPicture(16, 1));
    const LabelCell coloured = atlas.store(labelPicture(16, 2));
    const LabelCell grey2 = atlas.store(greyLabelPicture(16, 3));
    // With seed 4 the pixel at (100, 7) has ink 725 % 11 = 10 and is clear. Setting it leaves the
    // picture grey but for that one pixel, whose blue is one short of white.
    tz2::Image nearlyGrey = greyLabelPicture(16, 4);
    nearlyGrey.setPixel(100, 7, tz2::ColorRGBAUChar(255, 255, 254, 255)); // one fringe is colour
    const LabelCell fringed = atlas.store(nearlyGrey);
    const LabelCell tallGrey = atlas.store(greyLabelPicture(32, 5));

    ASSERT_NE(grey1.getTexture(), nullptr);
    EXPECT_EQ(grey2.getTexture(), grey1.getTexture()) << "one page for the grey ones of a height";
    EXPECT_TRUE(grey1.getTexture()->isGreyWithAlpha());
    EXPECT_NE(coloured.getTexture(), grey1.getTexture());
    EXPECT_FALSE(coloured.getTexture()->isGreyWithAlpha());
    EXPECT_EQ(fringed.getTexture(), coloured.getTexture()) << "a single coloured pixel keeps the colours";
    EXPECT_NE(tallGrey.getTexture(), grey1.getTexture());
    EXPECT_TRUE(tallGrey.getTexture()->isGreyWithAlpha());
    // One page for the grey pictures of 16 rows, one for the coloured ones of 16 rows and one for
    // the grey one of 32 rows.
    EXPECT_EQ(atlas.getPageCount(), 3u);
    // `holds` compares all four channels, so a grey page has to give back full pixels and not only
    // a level.
    EXPECT_TRUE(holds(grey1, greyLabelPicture(16, 1)));
    EXPECT_TRUE(holds(grey2, greyLabelPicture(16, 3)));
    EXPECT_TRUE(holds(fringed, nearlyGrey));
    EXPECT_TRUE(holds(tallGrey, greyLabelPicture(32, 5)));
}

TEST_F(LabelAtlasTest, PicturesOfOtherSizesAreRefused)
{
    // Each picture breaks one rule: a width other than 256, a height that is no power of two, a
    // power of two above 256, and no rows at all. The last would slip through a bare `h & (h - 1)`
    // test.
    const tz2::Image refused[] = {tz2::Image(255, 16), tz2::Image(256, 24), tz2::Image(256, 512), tz2::Image(256, 0)};
    for (const tz2::Image& picture : refused) {
        SCOPED_TRACE(std::to_string(picture.getWidth()) + " x " + std::to_string(picture.getHeight()));
        const LabelCell cell = atlas.store(picture);
        EXPECT_TRUE(cell.isEmpty());
        EXPECT_EQ(cell.getTexture(), nullptr);
    }
    // A refusal must come before a page is made, or refused pictures would leave empty pages
    // behind.
    EXPECT_EQ(atlas.getPageCount(), 0u);
    EXPECT_FALSE(atlas.store(labelPicture(1, 1)).isEmpty()) << "one row is a power of two";
}

TEST_F(LabelAtlasTest, PlacesGivenBackAreTakenAgainAndCellsOutliveTheAtlas)
{
    LabelCell a = atlas.store(labelPicture(16, 1));
    LabelCell b = atlas.store(labelPicture(16, 2));
    // Copied before the reset, since an emptied cell no longer tells where it was.
    const tz2::RectInt placeOfA = a.getRect();
    a.reset();
    EXPECT_TRUE(a.isEmpty());
    EXPECT_EQ(atlas.getCellsTaken(), 1u);
    LabelCell c = atlas.store(labelPicture(16, 3));
    // The page still has free places behind `b`, so this tells apart taking the gap from going on
    // at the end.
    EXPECT_EQ(c.getRect(), placeOfA) << "the first free place";
    EXPECT_TRUE(holds(c, labelPicture(16, 3)));
    // Moving hands the place on; assigning over a cell gives its place back.
    LabelCell moved = std::move(c);
    // Reading the cell after the move is meant: it has to be empty, or two cells would give the
    // same place back.
    EXPECT_TRUE(c.isEmpty());
    EXPECT_EQ(atlas.getCellsTaken(), 2u);
    // `store` runs before the assignment, so three places are taken for a moment. Then the old
    // place of `moved` goes back and two remain, this one and that of `b`.
    moved = atlas.store(labelPicture(16, 4));
    EXPECT_EQ(atlas.getCellsTaken(), 2u);

    // A cell keeps its page when the atlas goes first.
    std::unique_ptr<LabelAtlas> own = std::make_unique<LabelAtlas>(host);
    LabelCell kept = own->store(labelPicture(32, 5));
    own.reset();
    ASSERT_NE(kept.getTexture(), nullptr);
    EXPECT_TRUE(holds(kept, labelPicture(32, 5)));
    // The place is given back with the atlas already gone, so a cell must not need its atlas for
    // this.
    kept.reset();
}

TEST_F(LabelAtlasTest, CellPicturesMadeBeforehandHoldTheBandsAndLevelsAndAreStoredAsThePictures)
{
    // What a cell holds: the picture between its bands where a page holds
    // several cells, then each level of the page, and whether it is grey.
    struct Case {
        const char* name;
        tz2::Image picture;
        int width, levels, band;
        bool grey;
    };
    // The width is 256 plus twice the band, and the levels count the halvings down to one row: 32
    // rows give 288 columns, bands of 16 and 6 levels. At 256 rows the single cell has no band.
    const Case cases[] = {
        {"one row of text", labelPicture(16, 1), 272, 5, 8, false},
        {"grey, two rows", greyLabelPicture(32, 2), 288, 6, 16, true},
        {"a page of one cell", greyLabelPicture(256, 3), 256, 9, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LabelAtlas::CellPicture cell = LabelAtlas::cellPicture(c.picture);
        ASSERT_NE(cell.levels, nullptr);
        EXPECT_EQ(cell.grey, c.grey);
        ASSERT_EQ(cell.levels->getLevelCount(), c.levels);
        // Only the picture's own columns are written, moved right by the band. The bands keep what
        // a new image holds.
        tz2::Image expected(c.width, c.picture.getHeight());
        for (int y = 0; y < c.picture.getHeight(); ++y)
            for (int x = 0; x < 256; ++x) expected.setPixel(x + c.band, y, c.picture.getPixels()[x + y * 256]);
        std::unique_ptr<tz2::Image> level = std::make_unique<tz2::Image>(expected);
        for (int i = 0; i < c.levels; ++i) {
            SCOPED_TRACE(i);
            // Each level is halved from the one before it, not from the full picture. For 16 rows
            // the sizes run from 272 x 16 over 136 x 8 to 17 x 1.
            if (i > 0) level = tz2::halveImage(*level);
            tz2::Image read(cell.levels->getLevelWidth(i), cell.levels->getLevelHeight(i));
            // The sizes must agree before the pixels are compared, because the comparison reads as
            // many pixels from `level` as `read` has.
            ASSERT_EQ(read.getWidth(), level->getWidth());
            ASSERT_EQ(read.getHeight(), level->getHeight());
            cell.levels->readLevel(i, read.getPixels(), static_cast<size_t>(read.getWidth()));
            EXPECT_TRUE(std::equal(read.getPixels(), read.getPixels() + read.getWidth() * read.getHeight(),
                                   level->getPixels()));
        }
        // Stored beside the picture itself: the same page, the same pixels.
        const LabelCell fromPicture = atlas.store(c.picture);
        const LabelCell made = atlas.store(LabelAtlas::cellPicture(c.picture));
        ASSERT_FALSE(made.isEmpty());
        EXPECT_TRUE(holds(made, c.picture));
        // A page of 256 rows holds one cell only, so there the two cells cannot share a page while
        // both are alive.
        if (c.band > 0) {
            EXPECT_EQ(made.getTexture(), fromPicture.getTexture());
        }
        EXPECT_EQ(made.getTexture()->isGreyWithAlpha(), c.grey);
    }

    // Levels that are not what a cell of their height holds are refused.
    const auto levelsOf = [](std::vector<tz2::Image> pictures) {
        // The levels own their images through pointers, so each picture is moved into one. Nothing
        // is checked here, which lets the cases below build levels that do not fit a cell.
        std::vector<std::unique_ptr<tz2::Image>> owned;
        for (tz2::Image& picture : pictures) owned.push_back(std::make_unique<tz2::Image>(std::move(picture)));
        return std::make_unique<tz2::ImageLevels>(std::move(owned));
    };
    // The cases above have left pages behind, so the refusals are measured against this count and
    // not against zero.
    const size_t pagesBefore = atlas.getPageCount();
    std::vector<LabelAtlas::CellPicture> refused;
    refused.push_back(LabelAtlas::CellPicture{nullptr, false});
    // The picture is already of the wrong width when the cell picture is made. Whatever
    // `cellPicture` gives for it, `store` has to refuse.
    refused.push_back(LabelAtlas::cellPicture(tz2::Image(255, 16)));
    refused.push_back(LabelAtlas::CellPicture{levelsOf({labelPicture(16, 7)}), false}); // no bands
    refused.push_back(LabelAtlas::CellPicture{levelsOf({tz2::Image(272, 16)}), false}); // no levels below
    refused.push_back(LabelAtlas::CellPicture{levelsOf({tz2::Image(272, 24)}), false}); // no power of two
    for (size_t i = 0; i < refused.size(); ++i) EXPECT_TRUE(atlas.store(std::move(refused[i])).isEmpty()) << i;
    EXPECT_EQ(atlas.getPageCount(), pagesBefore);
}

TEST_F(LabelAtlasTest, ABatchWritesEachPageOnceAtItsEnd)
{
    std::vector<LabelCell> cells;
    // Taking the log empties it, so each later count covers only what happened since the take
    // before.
    renderer.takeLog();
    const int writesBefore = host.getTextureLevelWriteCount();
    {
        const LabelAtlas::Batch outer(atlas);
        {
            const LabelAtlas::Batch inner(atlas);
            // Twenty pictures of 16 rows fill one page with 15 and put 5 on a second. The one of
            // 32 rows needs a third.
            for (uint8_t tag = 0; tag < 20; ++tag) cells.push_back(atlas.store(labelPicture(16, tag)));
            cells.push_back(atlas.store(labelPicture(32, 50)));
        }
        EXPECT_EQ(count(renderer.takeLog(), "texture.writeLevels"), 0u) << "the inner batch does not write";
        EXPECT_FALSE(cells[0].isEmpty()) << "the places are taken at once";
    }
    // One write of the host's for all, one call per page (the recording
    // renderer writes each page through its own).
    EXPECT_EQ(host.getTextureLevelWriteCount(), writesBefore + 1);
    // Three calls for 21 pictures: the number follows the pages, not the cells.
    EXPECT_EQ(count(renderer.takeLog(), "texture.writeLevels"), 3u);
    for (size_t i = 0; i < 20; ++i) EXPECT_TRUE(holds(cells[i], labelPicture(16, static_cast<uint8_t>(i)))) << i;
    EXPECT_TRUE(holds(cells[20], labelPicture(32, 50)));
    EXPECT_EQ(atlas.getPageCount(), 3u);
}

TEST_F(LabelAtlasTest, ABatchWritesWhatWaitsOnceItReachesTheBound)
{
    // Pictures 256 tall: a page each, no bands, 65,536 pixels waiting each.
    const size_t atBound = LabelAtlas::kMaxWaitingPixels / (256 * 256);
    std::vector<LabelCell> cells;
    renderer.takeLog();
    {
        const LabelAtlas::Batch batch(atlas);
        // The loop stops one picture short of the bound. Each picture fills its own page, so
        // pictures, pages and expected writes are the same number here.
        for (size_t i = 0; i + 1 < atBound; ++i) cells.push_back(atlas.store(labelPicture(256, uint8_t(i))));
        EXPECT_EQ(count(renderer.takeLog(), "texture.writeLevels"), 0u) << "below the bound all wait";
        // This picture brings the waiting pixels to `atBound` * 65,536, which is the bound itself
        // as long as the bound is a multiple of 65,536.
        cells.push_back(atlas.store(labelPicture(256, uint8_t(atBound - 1))));
        EXPECT_EQ(count(renderer.takeLog(), "texture.writeLevels"), atBound) << "at the bound, every page at once";
        // Read back while the batch is still open: the pixels are on the pages already, not first
        // at its end.
        for (size_t i = 0; i < atBound; ++i) EXPECT_TRUE(holds(cells[i], labelPicture(256, uint8_t(i)))) << i;
        cells.push_back(atlas.store(labelPicture(256, 200)));
        cells.push_back(atlas.store(labelPicture(16, 201)));
        EXPECT_EQ(count(renderer.takeLog(), "texture.writeLevels"), 0u) << "waiting again";
    }
    // One page of 256 rows and one of 16 rows had pictures waiting. The pages written at the bound
    // are not written again.
    EXPECT_EQ(count(renderer.takeLog(), "texture.writeLevels"), 2u) << "the rest at the end";
    EXPECT_TRUE(holds(cells[atBound], labelPicture(256, 200)));
    EXPECT_TRUE(holds(cells[atBound + 1], labelPicture(16, 201)));

    // Cell pictures made beforehand are no copies: they wait until the end,
    // however many, and go in one write of every page's.
    cells.clear();
    const int writesBefore = host.getTextureLevelWriteCount();
    {
        const LabelAtlas::Batch batch(atlas);
        // Two pictures more than the bound allows for plain pictures, so a bound applied to these
        // as well would show as an early write.
        for (size_t i = 0; i < atBound + 2; ++i)
            cells.push_back(atlas.store(LabelAtlas::cellPicture(labelPicture(256, uint8_t(i)))));
        cells.push_back(atlas.store(LabelAtlas::cellPicture(labelPicture(16, 202))));
        EXPECT_EQ(host.getTextureLevelWriteCount(), writesBefore) << "all wait";
    }
    EXPECT_EQ(host.getTextureLevelWriteCount(), writesBefore + 1);
    for (size_t i = 0; i < atBound + 2; ++i) EXPECT_TRUE(holds(cells[i], labelPicture(256, uint8_t(i)))) << i;
    EXPECT_TRUE(holds(cells.back(), labelPicture(16, 202)));
}

TEST_F(LabelAtlasTest, PagesLostWithTheDeviceAreMadeAgainBlankByTheNextPicture)
{
    LabelCell a = atlas.store(labelPicture(16, 1));
    LabelCell b = atlas.store(labelPicture(16, 2));
    std::vector<const tz2::Texture*> released;
    // The atlas hands over each page, and the callback lets the renderer drop it as a lost device
    // would. The texture object itself stays, so the cells still point to it.
    atlas.releaseDevice([&](tz2::Texture& page) {
        released.push_back(&page);
        renderer.releaseTexture(page);
    });
    // Both cells lie on one page, so it must be handed over exactly once.
    EXPECT_EQ(released, std::vector<const tz2::Texture*>{a.getTexture()});
    EXPECT_EQ(atlas.getCellsTaken(), 2u) << "the places stay taken";

    renderer.takeLog();
    LabelCell again = atlas.store(labelPicture(16, 3));
    const std::vector<std::string> log = renderer.takeLog();
    // The log was emptied after the loss, so this is the page being made again and not its first
    // making. It is the same texture object, found through the old cell.
    EXPECT_EQ(count(log, "texture.load " + RecordingRenderer::label(a.getTexture())), 1u);
    EXPECT_TRUE(holds(again, labelPicture(16, 3)));
    // The place and the texture of `a` are still there, so `holds` gets as far as the pixels and
    // fails on them: the page came back blank.
    EXPECT_FALSE(holds(a, labelPicture(16, 1))) << "what was on the lost page is for its owner to store again";
}

} // namespace
