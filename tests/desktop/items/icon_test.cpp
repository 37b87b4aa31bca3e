// The desktop icon without a device: classification, picture choice,
// labels, counters, the key badge, the shell icon's crop, removal from the
// scene, device loss and reset, and the group's member list and markers.
// Icons are made by a `Tarvek` without the desktop and a recording renderer.
#include "desktop/base/ShellLink.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconGeometry.h"
#include "desktop/items/KeyShortcutText.h"
#include "scene/graphic/Sprite.h"
#include "scene/texture/Texture.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;

// Takes the path by value, so the caller's string keeps its forward slashes. The tests build paths
// with "/", and makeLink turns them into the Windows form for the shell link.
std::wstring backslashed(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// The file holds one byte, not none, and NewIconsTakeTheApplicationsDefaults relies on that size
// of 1. A failed ASSERT leaves only this helper; the calling test goes on.
void writeEmptyFile(const std::wstring& path) { ASSERT_TRUE(tz2::writeFile(path, "x", 1)); }

// The target has to be on disk already in the tests that ask what it is, so they make the files
// and folders first and the links last.
void makeLink(const std::wstring& target, const std::wstring& link)
{
    ASSERT_TRUE(SUCCEEDED(createShortcut(backslashed(target), backslashed(link), L"")));
}

// Cuts each wide character down to a char, which suits plain ASCII only. It serves just to print a
// key name when a check fails.
std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Compares whole log lines, so the expected line must match in every field; a part of a line does
// not count.
bool logHas(const std::vector<std::string>& log, const std::string& line)
{
    return std::find(log.begin(), log.end(), line) != log.end();
}

// The blocks list their entries as Renderable pointers, so the icon is converted to that base
// before the addresses are compared. Only the address is used, never the object behind it.
bool contains(const std::vector<tz2::Renderable*>& list, const Icon* icon)
{
    return std::find(list.begin(), list.end(), static_cast<const tz2::Renderable*>(icon)) != list.end();
}

// A null sprite counts as not contained, so an icon without a particle sprite passes the check
// after removal.
bool contains(const std::vector<tz2::Sprite*>& list, const tz2::Sprite* sprite)
{
    return sprite && std::find(list.begin(), list.end(), sprite) != list.end();
}

// Each test gets a Tarvek and a folder of its own. Many icons are made for paths in that folder at
// which no file is ever written, so such tests rest on the path and kind alone.
class IconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Tarvek.setUp());
        m_Folder = tz2test::makeTempFolder(L"desktop");
    }

    // Declared first, so it is constructed before the Tarvek and destroyed after it.
    tz2test::ComScope m_Com;
    HeadlessTarvek m_Tarvek;
    std::wstring m_Folder;
};

// What the rest of the program asks an icon about itself, over kinds, file
// types and shortcut targets (read afresh for folders and programs).
TEST_F(IconTest, ClassificationByKindExtensionAndShortcutTarget)
{
    // The folder bears a picture's extension on purpose: its kind has to win, giving a folder that
    // is no picture.
    CreateDirectoryW((m_Folder + L"/x.jpg").c_str(), nullptr);
    CreateDirectoryW((m_Folder + L"/Projects").c_str(), nullptr);
    writeEmptyFile(m_Folder + L"/README");
    writeEmptyFile(m_Folder + L"/photo.png");
    writeEmptyFile(m_Folder + L"/tool.exe");
    writeEmptyFile(m_Folder + L"/notes.txt");
    makeLink(m_Folder + L"/Projects", m_Folder + L"/to folder.lnk");
    makeLink(m_Folder + L"/README", m_Folder + L"/to readme.lnk");
    makeLink(m_Folder + L"/photo.png", m_Folder + L"/to photo.lnk");
    makeLink(m_Folder + L"/tool.exe", m_Folder + L"/to tool.lnk");
    makeLink(m_Folder + L"/notes.txt", m_Folder + L"/to notes.lnk");

    struct Case {
        const char* name;
        const wchar_t* file; // in the folder; empty for the scene's own items
        IconKind kind;
        bool fileSystemItem, folder, program, pictureOrText;
    } cases[] = {
        {"folder named x.jpg", L"x.jpg", IconKind::Folder, true, true, false, false},
        {"file without extension", L"README", IconKind::File, true, false, false, false},
        {"picture file", L"photo.png", IconKind::File, true, false, false, true},
        {"program", L"tool.exe", IconKind::File, true, false, true, false},
        {"text file", L"notes.txt", IconKind::File, true, false, false, false},
        {"link to a folder", L"to folder.lnk", IconKind::File, true, true, false, false},
        {"link to a file without extension", L"to readme.lnk", IconKind::File, true, false, false, false},
        {"link to a picture", L"to photo.lnk", IconKind::File, true, false, false, true},
        {"link to a program", L"to tool.lnk", IconKind::File, true, false, true, false},
        {"link to a text file", L"to notes.lnk", IconKind::File, true, false, false, false},
        {"note", L"", IconKind::Text, false, false, false, true},
        {"recycle bin", L"", IconKind::Trash, false, false, false, false},
        {"origin", L"", IconKind::Origin, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene's own items have no file in the folder, so they all borrow one theme picture.
        // What sets them apart in this loop is only the kind.
        const std::wstring path = *c.file ? m_Folder + L"/" + c.file : m_Tarvek.themePath(L"origin.png");
        Icon* icon = m_Tarvek.makeIcon(path, c.kind);
        EXPECT_EQ(icon->isFileSystemItem(), c.fileSystemItem);
        EXPECT_EQ(icon->isFolder(), c.folder);
        EXPECT_EQ(icon->isProgram(), c.program);
        EXPECT_EQ(icon->isPictureOrText(), c.pictureOrText);
        // The expected value comes from the kind alone, so a shortcut counts here by its own kind,
        // File, even when it leads to a folder.
        EXPECT_EQ(icon->isFileFolderOrOrigin(),
                  c.kind == IconKind::File || c.kind == IconKind::Folder || c.kind == IconKind::Origin);
    }
    // The shortcut's target is kept with forward slashes and its extension.
    Icon* link = m_Tarvek.items().m_Icons[7].get();
    // Index 7 is the eighth case, "link to a picture", as the icons stand in the list in the order
    // they were made. Adding or moving a case before it changes which icon is checked here.
    EXPECT_TRUE(link->isLink());
    EXPECT_EQ(link->getLinkTarget().getExtension(), L"png");
    EXPECT_EQ(link->getLinkTarget().getFullPath().find(L'\\'), std::wstring::npos);
    EXPECT_EQ(link->getLabel(), L"to photo") << "a shortcut is labelled with its own name";
}

// The name compared is the one without its extension: "Holiday" matches in full, while
// "Holiday.txt" runs past its end and fails. An empty prefix matches nothing, unlike an ordinary
// prefix test.
TEST_F(IconTest, NameStartsWithIsCaseSensitiveAndNeverEmpty)
{
    Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/Holiday.txt", IconKind::File);
    EXPECT_TRUE(icon->nameStartsWith(L"Hol"));
    EXPECT_TRUE(icon->nameStartsWith(L"Holiday"));
    EXPECT_FALSE(icon->nameStartsWith(L"hol"));
    EXPECT_FALSE(icon->nameStartsWith(L""));
    EXPECT_FALSE(icon->nameStartsWith(L"Holiday.txt"));
    EXPECT_FALSE(icon->nameStartsWith(L"Holidays"));
}

// The picture an icon shows first: the theme's picture of its extension
// (lower case), the shell's icon of the file, the folder picture, or the
// placeholder of an image until its preview is loaded.
TEST_F(IconTest, PictureChoice)
{
    // Must come before the first icon of a .txt file, because the answer to whether a theme
    // picture exists is kept for the rest of the run.
    m_Tarvek.addThemeFile(L"txt.png");
    writeEmptyFile(m_Folder + L"/photo.jpeg");
    makeLink(m_Folder + L"/photo.jpeg", m_Folder + L"/to photo.lnk");

    struct Case {
        const char* name;
        const wchar_t* file;
        IconKind kind;
        std::wstring picture; // the picture texture's file
        // For a shell icon the texture is filed under the path of the item itself rather than
        // under a theme file, which is why picture is c.xyz's own path in that case.
        bool shellIcon;
    } cases[] = {
        {"theme picture of the extension", L"a.txt", IconKind::File, m_Tarvek.themePath(L"txt.png"), false},
        {"extension in capitals", L"B.TXT", IconKind::File, m_Tarvek.themePath(L"txt.png"), false},
        {"no theme picture: the shell's icon", L"c.xyz", IconKind::File, m_Folder + L"/c.xyz", true},
        {"file without extension", L"d", IconKind::File, m_Tarvek.themePath(L"folder.png"), false},
        {"folder", L"Music", IconKind::Folder, m_Tarvek.themePath(L"folder.png"), false},
        {"image before its preview", L"photo.jpeg", IconKind::File, m_Tarvek.themePath(L"pic.jpg"), false},
        {"shortcut to an image", L"to photo.lnk", IconKind::File, m_Tarvek.themePath(L"pic.jpg"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/" + c.file, c.kind);
        const tz2::Texture* picture = icon->getPictureSprite()->getTexture();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getFilename().getFullPath(), c.picture);
        EXPECT_EQ(picture->isShellIcon(), c.shellIcon);
        EXPECT_FALSE(icon->isPreviewShown()) << "no picture cache yet";
        // Holds both ways: a shortcut must have the arrow, and anything else must have none.
        EXPECT_EQ(icon->getLinkArrowSprite() != nullptr, icon->isLink());
        if (icon->isLink()) {
            EXPECT_EQ(icon->getLinkArrowSprite()->getTexture()->getFilename().getFullPath(),
                      L"data/textures/gui/shortcut.dds");
        }
        EXPECT_EQ(icon->getParticleSprite()->getTexture()->getFilename().getFullPath(),
                  L"data/textures/particles/cloud0.dds");
        EXPECT_TRUE(contains(m_Tarvek.scene().m_pDesktopBlock->getRenderables(), icon));
    }
}

// A stored column s is drawn at 255 - s in a texture 256 wide, so left and right swap as they are
// mirrored. In the corner case the stored columns 0..31 are drawn at 224..255, and the crop starts
// two pixels before them, at 222.
TEST(IconGeometry, ShellIconCropIsSquareAroundTheVisiblePixelsAndClamped)
{
    // Bounds as the texture keeps them: columns counted from the right edge.
    struct Case {
        const char* name;
        tz2::RectInt bounds;
        tz2::RectInt crop;
    } cases[] = {
        // Drawn columns 96..159 (stored 96..159 from the right), rows 100..131.
        {"wide box in the middle", {96, 100, 159, 131}, {94, 81, 162, 149}},
        {"top-right corner (the large icon's place)", {0, 0, 31, 31}, {222, 0, 255, 33}},
        {"left edge", {224, 120, 255, 140}, {0, 112, 34, 148}},
        {"bottom edge", {100, 224, 120, 255}, {128, 221, 164, 255}},
        {"whole texture", {0, 0, 255, 255}, {0, 0, 255, 255}},
    };
    // The longer side sets the crop. The wide box is drawn over columns 96..159 and rows 100..131,
    // and its crop is 68 along both axes: 94..162 and 81..149. Clamping can make it narrower: at
    // the left edge the crop is 34 wide and 36 high, because its left side stops at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tz2::RectInt crop = squareCropOfShellIcon(c.bounds, 256, 256);
        EXPECT_EQ(crop, c.crop) << crop.left << " " << crop.top << " " << crop.right << " " << crop.bottom;
    }
}

// The shell's picture depends on the machine, so the expected crop is computed from the texture's
// own visible bounds instead of being written out as numbers.
TEST_F(IconTest, ShellIconShowsItsSquareCrop)
{
    Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/report.xyz", IconKind::File);
    const tz2::Texture* picture = icon->getPictureSprite()->getTexture();
    ASSERT_TRUE(picture && picture->isShellIcon());
    EXPECT_EQ(
        icon->getPictureSprite()->getSourceRect(),
        squareCropOfShellIcon(picture->getVisibleBounds(), picture->getTextureWidth(), picture->getTextureHeight()));
}

// Labels are drawn white on transparency into a place of the label atlas
// as tall as their text; for files and folders they follow the
// show-extension setting.
TEST_F(IconTest, FileLabelsFollowTheShowExtensionSetting)
{
    struct Case {
        const char* name;
        const wchar_t* file;
        IconKind kind;
        bool showExtension;
        const wchar_t* label;
    } cases[] = {
        {"extension hidden", L"report.txt", IconKind::File, false, L"report"},
        {"extension shown", L"report.txt", IconKind::File, true, L"report.txt"},
        {"capital extension shown in lower case", L"SCAN.PDF", IconKind::File, true, L"SCAN.pdf"},
        {"folder without extension, hidden", L"Music", IconKind::Folder, false, L"Music"},
        {"folder without extension, shown", L"Music", IconKind::Folder, true, L"Music"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Tarvek.settings().m_bShowExt = c.showExtension;
        // Taking the log also empties it, so the search below sees only what this icon caused.
        m_Tarvek.recording()->takeLog();
        Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/" + c.file, c.kind);
        EXPECT_EQ(icon->getLabel(), c.label);
        std::wstring shown;
        icon->getDisplayName(shown);
        EXPECT_EQ(shown, c.label);
        EXPECT_TRUE(m_Tarvek.labelShows(*icon, c.label));
        const tz2::RectInt& cell = icon->getLabelRect();
        EXPECT_EQ(cell.right - cell.left, 256);
        EXPECT_EQ(cell.bottom - cell.top, 16) << "one row of the default font";
        EXPECT_EQ(icon->getLabelSprite()->getTexture(), icon->getLabelTexture());
        EXPECT_EQ(icon->getLabelSprite()->getSourceRect(), cell);
        const std::string page = tz2test::RecordingRenderer::label(icon->getLabelTexture());
        // The upload is wider than the cell: 8 + 256 + 8 = 272 pixels, starting 8 to the left of
        // the cell's own edge.
        EXPECT_TRUE(logHas(m_Tarvek.recording()->takeLog(),
                           "texture.writeLevels " + page + " " + std::to_string(cell.left - 8) + " 0 272 16"))
            << "the cell with its bands";
    }
    // Switching the setting redraws the file labels.
    Icon* icon = m_Tarvek.items().m_Icons[0].get();
    // The icon is the one from the first case, labelled "report" while the extension was hidden.
    // The setting is changed first because refreshAllLabels redraws by its present value.
    m_Tarvek.settings().m_bShowExt = true;
    m_Tarvek.icons().refreshAllLabels();
    EXPECT_EQ(icon->getLabel(), L"report.txt");
}

// A listed size is passed to the constructor and must win over the seven bytes on disk. It is
// chosen above 32 bits so that both halves count: 5000000123 is 1 * 4294967296 + 705032827, giving
// 1 for the high part and 705032827 for the low.
TEST_F(IconTest, AnIconOfTheListingTakesTheListedSizeAndAnyOtherReadsTheFile)
{
    const std::wstring path = m_Folder + L"/sized.txt";
    ASSERT_TRUE(tz2::writeFile(path, "1234567", 7));
    Icon* read = m_Tarvek.makeIcon(path, IconKind::File);
    EXPECT_EQ(read->getFileSizeLow(), 7u);
    // The listing's figure stands, whatever the file holds by now.
    tz2::PtrOf<Icon> listed(new Icon(m_Tarvek.iconHost(), path, IconKind::File, 5000000123ull));
    EXPECT_EQ(listed->getFileSizeHigh(), 1u);
    EXPECT_EQ(listed->getFileSizeLow(), static_cast<uint32_t>(5000000123ull - (1ull << 32)));
    // This icon is made directly and owned only by the local pointer. It has to leave the scene
    // before that pointer lets go, since the render blocks keep plain pointers.
    listed->removeFromScene();
}

TEST_F(IconTest, ThemePicturesAreLookedForOncePerFileInARun)
{
    Icon* before = m_Tarvek.makeIcon(m_Folder + L"/a.abc", IconKind::File);
    ASSERT_TRUE(before->getPictureSprite()->getTexture()->isShellIcon()) << "no abc.png in the theme";
    // The theme's files do not change while the program runs: what was
    // answered for a file stands.
    m_Tarvek.addThemeFile(L"abc.png");
    m_Tarvek.addThemeFile(L"def.png");
    // Another file with the same extension: the remembered answer belongs to the theme picture
    // abc.png, not to the icon that first asked for it.
    Icon* after = m_Tarvek.makeIcon(m_Folder + L"/b.abc", IconKind::File);
    EXPECT_TRUE(after->getPictureSprite()->getTexture()->isShellIcon());
    Icon* other = m_Tarvek.makeIcon(m_Folder + L"/c.def", IconKind::File);
    EXPECT_EQ(other->getPictureSprite()->getTexture()->getFilename().getFullPath(), m_Tarvek.themePath(L"def.png"))
        << "the first look at another file finds it";
}

TEST_F(IconTest, LabelsLeftForLaterAreDrawnInViewFirstWithinTheirTime)
{
    m_Tarvek.setDeferringIconLabels(true);
    // Size and position decide whether an icon is in view, so both are set at once and without an
    // animation. An x of 0.3 or 0.5 lies in view, 5.0 far outside.
    const auto iconAt = [&](const wchar_t* name, float x) {
        Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/" + name, IconKind::File);
        icon->setSize(0.05f);
        icon->jumpToCentre(tz2::Vector2Float(x, 0.5f));
        return icon;
    };
    Icon* away = iconAt(L"away.txt", 5.0f);
    Icon* gone = iconAt(L"gone.txt", 0.3f);
    Icon* seen = iconAt(L"seen.txt", 0.5f);
    // Switching deferral off affects only icons made afterwards. The three made before it stay
    // queued, while the next one is labelled during its construction.
    m_Tarvek.setDeferringIconLabels(false);
    Icon* now = m_Tarvek.makeIcon(m_Folder + L"/now.txt", IconKind::File);
    EXPECT_FALSE(now->isLabelPending());
    EXPECT_TRUE(m_Tarvek.labelShows(*now, L"now"));
    ASSERT_FALSE(away->isInView());
    ASSERT_TRUE(seen->isInView());
    LabelQueue& queue = m_Tarvek.pendingLabels();
    ASSERT_EQ(queue.size(), 3u);
    // Marked as removed only after it was queued, so the queue has to notice this when it draws,
    // not when it takes the icon in.
    gone->setRemoved(true);

    // No time at all still draws one, and that one in view.
    EXPECT_EQ(queue.drawSome(0.0), 1);
    // This icon was queued last, after one out of view and one since removed, so its turn came
    // from being visible and not from its place in the queue.
    EXPECT_TRUE(m_Tarvek.labelShows(*seen, L"seen"));
    EXPECT_TRUE(away->isLabelPending());
    // The rest: a removed icon's is not drawn; the time suffices for one.
    EXPECT_EQ(queue.drawSome(1000.0), 1);
    // The last call returned 1 although two icons were waiting: the removed one leaves the queue
    // without counting as drawn.
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_TRUE(m_Tarvek.labelShows(*away, L"away"));
    EXPECT_EQ(gone->getLabelTexture(), nullptr);
    // A label drawn some other way leaves the queue without a second draw.
    m_Tarvek.setDeferringIconLabels(true);
    Icon* renamed = iconAt(L"renamed.txt", 0.5f);
    m_Tarvek.setDeferringIconLabels(false);
    // Draws the label at once while the icon is still queued. drawAll must then return 0 and leave
    // the freshly emptied log empty, which rules out a second draw.
    renamed->refreshLabel();
    m_Tarvek.recording()->takeLog();
    EXPECT_EQ(queue.drawAll(), 0);
    EXPECT_TRUE(m_Tarvek.recording()->takeLog().empty());
}

// A clock for the label queue's timers that moves on by itself: every
// reading is 2 ms after the one before, so a label drawn (one reading) costs
// 2 ms; the test adds the time the rest of a frame takes.
int64_t g_LabelClockMilliseconds = 1000;
// Each reading itself moves the clock, so elapsed time depends only on how often the queue reads
// it and the counts below do not vary with the machine's speed.
int64_t readLabelClock() { return g_LabelClockMilliseconds += 2; }

TEST_F(IconTest, LabelsLeftForLaterTakeAShareOfTheFrameInProportionToIt)
{
    struct Row {
        double restOfFrame, slice;
    };
    const double notANumber = std::nan("");
    // The slice is three times the rest of the frame, held between 8 and 250 ms: 2 gives 6 and is
    // raised to 8, 80 gives 240, and 115 gives 345 and is cut to 250. Negative and not-a-number
    // inputs fall back to the minimum.
    for (const Row& row : {Row{-5.0, 8.0}, Row{0.0, 8.0}, Row{2.0, 8.0}, Row{10.0, 30.0}, Row{80.0, 240.0},
                           Row{115.0, 250.0}, Row{1e9, 250.0}, Row{notANumber, 8.0}}) {
        SCOPED_TRACE(row.restOfFrame);
        EXPECT_DOUBLE_EQ(LabelQueue::sliceMilliseconds(row.restOfFrame), row.slice);
    }

    // Frames of the run loop: the first slice of icons queued without a
    // listing has no frame to go by, the next ones three times the rest of
    // the frame, up to the maximum.
    const auto pendingIcons = [&](int count) {
        // Makes icons whose labels are still undrawn, all at the same spot in view, so that order
        // of visibility plays no part. The names start again at f0.txt on each call, and no files
        // are written for them.
        std::vector<Icon*> icons;
        m_Tarvek.setDeferringIconLabels(true);
        for (int i = 0; i < count; ++i) {
            Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/f" + std::to_wstring(icons.size()) + L".txt", IconKind::File);
            icon->setSize(0.05f);
            icon->jumpToCentre(tz2::Vector2Float(0.5f, 0.5f));
            icons.push_back(icon);
        }
        m_Tarvek.setDeferringIconLabels(false);
        return icons;
    };
    // A queue of the test's own, run on the test's clock, so the icons are added to it by hand.
    LabelQueue queue(&readLabelClock, 1000.0);
    for (Icon* icon : pendingIcons(170)) queue.add(icon);
    struct Frame {
        int64_t restOfFrame;
        int labels; // half the slice's milliseconds, give or take one
    };
    // Worked out at 2 ms a label: the first slice is the minimum, 8 ms, so 4 labels. After 20 ms
    // the next reading makes the rest about 22, the slice 66 and the count 33. After 1000 ms the
    // maximum of 250 ms allows 125.
    for (const Frame& frame : {Frame{0, 4}, Frame{20, 33}, Frame{1000, 125}}) {
        SCOPED_TRACE(frame.restOfFrame);
        g_LabelClockMilliseconds += frame.restOfFrame;
        EXPECT_NEAR(queue.drawForFrame(), frame.labels, 1);
    }
    // The rest fit in the next slice; a queue filled again after it ran
    // empty starts from the minimum, whatever the time in between.
    const size_t left = queue.size();
    // About 4 + 33 + 125 = 162 of the 170 are drawn by now, leaving some eight. The check keeps
    // the next step from passing on an empty queue.
    ASSERT_GT(left, 0u);
    g_LabelClockMilliseconds += 1000;
    EXPECT_EQ(static_cast<size_t>(queue.drawForFrame()), left);
    EXPECT_TRUE(queue.isEmpty());
    for (Icon* icon : pendingIcons(10)) queue.add(icon);
    // Had the queue measured from its last slice, these 5000 ms would give the maximum and all ten
    // labels would be drawn at once. The minimum draws about four.
    g_LabelClockMilliseconds += 5000;
    EXPECT_NEAR(queue.drawForFrame(), 4, 1);
    g_LabelClockMilliseconds += 1000;
    // Follows a real frame of 1000 ms, so the slice is long enough for the remaining labels.
    queue.drawForFrame();
    ASSERT_TRUE(queue.isEmpty());

    // A listing's icons: the first slice goes by the time since the listing
    // ended (the start-up's first frame), as one after a frame does; a
    // listing that queued nothing leaves the minimum to icons queued later.
    for (Icon* icon : pendingIcons(170)) queue.add(icon);
    // Gives the first slice a moment to measure from. With 20 ms added it draws about 33 labels,
    // where the same queue without this call would start with about four.
    queue.startPainting();
    g_LabelClockMilliseconds += 20;
    EXPECT_NEAR(queue.drawForFrame(), 33, 1);
    queue.drawAll();
    ASSERT_TRUE(queue.isEmpty());
    // Called on an empty queue, it must not leave its moment behind; otherwise the 1000 ms that
    // follow would stretch the first slice of the icons added later.
    queue.startPainting();
    g_LabelClockMilliseconds += 1000;
    for (Icon* icon : pendingIcons(10)) queue.add(icon);
    EXPECT_NEAR(queue.drawForFrame(), 4, 1);
}

TEST_F(IconTest, SceneItemsTakeTheirTextsAndCountJumpLocationsAndNotes)
{
    Icon* origin = m_Tarvek.makeIcon(m_Tarvek.themePath(L"origin.png"), IconKind::Origin);
    EXPECT_EQ(origin->getLabel(), L"Origin");
    EXPECT_EQ(origin->getHelpText(), L"The centre of your desktop");
    EXPECT_EQ(origin->getPictureSprite()->getTexture()->getFilename().getFullPath(), m_Tarvek.themePath(L"origin.png"));
    Icon* trash = m_Tarvek.makeIcon(m_Tarvek.themePath(L"trash.png"), IconKind::Trash);
    EXPECT_EQ(trash->getHelpText(), L"Recycle bin");

    // The run's counters: the next note gets the next number, whatever
    // happened to the notes before.
    Icon* first = m_Tarvek.makeIcon(L"", IconKind::Text);
    // The prefix is checked with ASSERT before the number is read, because std::stoi throws when
    // the text does not start with a number.
    const std::wstring prefix = L"Note ";
    ASSERT_EQ(first->getLabel().compare(0, prefix.size(), prefix), 0);
    // The number is taken from the label and not assumed to be 1, since the counter belongs to the
    // run and other notes may have been made before.
    const int number = std::stoi(first->getLabel().substr(prefix.size()));
    EXPECT_GE(number, 1);
    // The list lets go of the first note here, so its pointer must not be used any more; its
    // number was read beforehand. The next note still takes number + 1, not the number given up.
    m_Tarvek.items().m_Icons.pop_back();
    Icon* second = m_Tarvek.makeIcon(L"", IconKind::Text);
    EXPECT_EQ(second->getLabel(), prefix + std::to_wstring(number + 1));
    Icon* jumper = m_Tarvek.makeIcon(m_Tarvek.themePath(L"jump.png"), IconKind::Jumper);
    // 14 is the length of "Jump location " with its trailing blank. The number after it is left
    // out of the comparison.
    EXPECT_EQ(jumper->getLabel().compare(0, 14, L"Jump location "), 0);
    EXPECT_EQ(jumper->getHelpText(), L"Double-click to fly there");

    // Markers and top-bar buttons have no label; markers no cloud either.
    Icon* marker = m_Tarvek.makeIcon(m_Tarvek.themePath(L"point.png"), IconKind::GroupMarker);
    EXPECT_FALSE(marker->hasLabel());
    EXPECT_EQ(marker->getParticleSprite(), nullptr);
    Icon* button = m_Tarvek.makeIcon(m_Tarvek.themePath(L"undo.png"), IconKind::UndoButton);
    EXPECT_FALSE(button->hasLabel());
    EXPECT_NE(button->getParticleSprite(), nullptr);
}

TEST_F(IconTest, NoteExtentsAreCentredAndMeasuredWithTheNoteFormat)
{
    Icon* note = m_Tarvek.makeIcon(L"", IconKind::Text);
    const tz2::RectFloat& extents = note->getTextExtents();
    // The left and right edges adding up to 1 means that the text is centred on 0.5.
    EXPECT_FLOAT_EQ(extents.left + extents.right, 1.0f);
    EXPECT_LT(extents.left, extents.right);
    // DT_EDITCONTROL | DT_CALCRECT | DT_WORDBREAK | DT_CENTER over the square.
    const tz2::RectInt box =
        m_Tarvek.labelPainter().measure(note->getLabel(), 0x2411, m_Tarvek.labelFont().get(), 256, 256);
    // 128 pixels make one unit on both axes. A text 64 pixels wide would run from 0.5 - 64/256 =
    // 0.25 to 0.75, half a unit, which is why the half width is divided by 256 and the heights by
    // 128.
    const float width = static_cast<float>(box.right - box.left);
    EXPECT_FLOAT_EQ(extents.left, 0.5f - width / 256.0f);
    EXPECT_FLOAT_EQ(extents.top, static_cast<float>(box.top) / 128.0f);
    EXPECT_FLOAT_EQ(extents.bottom, static_cast<float>(box.bottom) / 128.0f);
    EXPECT_TRUE(m_Tarvek.labelShows(*note, note->getLabel()));
}

TEST_F(IconTest, KeyBadgeShowsTheKeysNames)
{
    Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/a.txt", IconKind::File);
    EXPECT_EQ(icon->getBadgeSprite(), nullptr) << "made on first use";
    // Writes straight into the icon's list, going round addKeyShortcut, so the badge has to be
    // brought up to date by the explicit call below.
    icon->getKeyShortcuts() = {'A', 'B'};
    m_Tarvek.recording()->takeLog();
    icon->updateKeyShortcutBadge();
    ASSERT_NE(icon->getBadgeTexture(), nullptr);
    EXPECT_EQ(icon->getBadgeTexture()->getTextureWidth(), 128);
    EXPECT_EQ(icon->getBadgeSprite()->getTexture(), icon->getBadgeTexture());
    const std::string badge = tz2test::RecordingRenderer::label(icon->getBadgeTexture());
    const auto log = m_Tarvek.recording()->takeLog();
    EXPECT_TRUE(logHas(log, "texture.fill " + badge + " FFFFFFFF"));
    // The icon-text colour, opaque (black by default).
    EXPECT_TRUE(logHas(log, "texture.drawText " + badge + " AB 16 FF000000"));

    // Keys that are no letter or digit show the layout's name, not the
    // character of their code.
    struct Case {
        // The names of function and numpad keys are fetched through keyName because they depend on
        // the keyboard layout. Letters and digits run together, as in "AB", while a named key is
        // set off by a blank, as in "A F5".
        const char* name;
        std::vector<int> keys;
        std::wstring text;
    } cases[] = {
        {"letters", {'A', 'B'}, L"AB"},
        {"digits", {'1', '7'}, L"17"},
        {"function key", {VK_F5}, keyName(VK_F5)},
        {"letter and function key", {'A', VK_F5}, L"A " + keyName(VK_F5)},
        {"numpad and letter", {VK_NUMPAD1, 'Q'}, keyName(VK_NUMPAD1) + L" Q"},
        {"none", {}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyShortcutText(c.keys), c.text);
    }
    EXPECT_EQ(keyName(VK_F5), L"F5");
    // The code of this key is 0x61, which as a character is "a", and the code of the space bar is
    // 0x20, a blank. Both would appear if the code were simply turned into a character.
    EXPECT_NE(keyName(VK_NUMPAD1), L"a");
    EXPECT_NE(keyName(VK_NUMPAD1).find(L'1'), std::wstring::npos) << narrow(keyName(VK_NUMPAD1));
    EXPECT_NE(keyName(VK_SPACE), L" ");
}

TEST_F(IconTest, NewLabelFontRedrawsEveryLabelAndGivesTheOldPlacesBack)
{
    Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/a.txt", IconKind::File);
    icon->getKeyShortcuts() = {'K'};
    icon->updateKeyShortcutBadge();
    // Taken before the font changes. An equal count afterwards shows that the redraw did not keep
    // the old place beside the new one.
    const size_t taken = m_Tarvek.labelAtlas().getCellsTaken();
    m_Tarvek.recording()->takeLog();
    m_Tarvek.shell().createLabelFont(L"Arial", 20);
    EXPECT_TRUE(m_Tarvek.labelShows(*icon, L"a")) << "in the new font";
    // Two steps of 16, since the default font's label takes one.
    EXPECT_EQ(icon->getLabelRect().bottom - icon->getLabelRect().top, 32) << "the taller font's rows";
    EXPECT_EQ(m_Tarvek.labelAtlas().getCellsTaken(), taken) << "the old place was given back";
    // The badge is redrawn as well, but its log line keeps the figure 16 it has with the default
    // font, so the new label font does not reach it.
    const std::string badge = tz2test::RecordingRenderer::label(icon->getBadgeTexture());
    EXPECT_TRUE(logHas(m_Tarvek.recording()->takeLog(), "texture.drawText " + badge + " K 16 FF000000"));
}

TEST_F(IconTest, DeviceLossReleasesLabelsAndBadgesAndTheResetDrawsThemAgain)
{
    Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/a.txt", IconKind::File);
    icon->getKeyShortcuts() = {'K'};
    icon->updateKeyShortcutBadge();
    // Both names are noted before the loss and looked for again after the reset, so the test also
    // shows that the same texture objects are filled again and not replaced by others.
    const std::string page = tz2test::RecordingRenderer::label(icon->getLabelTexture());
    const std::string badge = tz2test::RecordingRenderer::label(icon->getBadgeTexture());
    m_Tarvek.recording()->takeLog();
    m_Tarvek.onDeviceLost();
    auto log = m_Tarvek.recording()->takeLog();
    EXPECT_TRUE(logHas(log, "releaseTexture " + page)) << "the labels' page";
    EXPECT_TRUE(logHas(log, "releaseTexture " + badge));

    m_Tarvek.onDeviceReset();
    // Taken separately from the log of the loss, so the loads and draws found below can only come
    // from the reset.
    log = m_Tarvek.recording()->takeLog();
    EXPECT_TRUE(logHas(log, "texture.load " + page + " 0")) << "the page is made again";
    EXPECT_TRUE(m_Tarvek.labelShows(*icon, L"a")) << "and the label drawn into it";
    EXPECT_TRUE(logHas(log, "texture.load " + badge + " 0")) << "the badge's own texture is made again";
    EXPECT_TRUE(logHas(log, "texture.drawText " + badge + " K 16 FF000000"));
}

// Whatever space an icon is in, and whether it is carried across spaces
// during a camera move, taking it out of the scene leaves no trace in any
// block (the blocks hold plain pointers).
TEST_F(IconTest, RemovalFromTheSceneLeavesNoTraceInAnyBlock)
{
    struct Case {
        const char* name;
        bool screenSpace, backSpace, carried;
    } cases[] = {
        {"desktop space", false, false, false},
        {"screen space", true, false, false},
        {"back space", false, true, false},
        {"carried into the screen space", true, false, true},
        {"carried out of the screen space", false, false, true},
    };
    SceneElements& scene = m_Tarvek.scene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/photo.png", IconKind::File);
        // To be carried out of the screen space the icon must be in it first, so it is put there
        // before the carrying starts.
        if (c.carried && !c.screenSpace) icon->setScreenSpace(true);
        // Set before the space changes, because the cases are about an icon that changes space
        // while it is being carried.
        icon->setCarried(c.carried);
        icon->setScreenSpace(c.screenSpace);
        icon->setBackSpace(c.backSpace);
        // The back space wins over the screen space when both are set, so it is asked first.
        EXPECT_EQ(icon->getSpace(), c.backSpace     ? IconSpace::Back
                                    : c.screenSpace ? IconSpace::Screen
                                                    : IconSpace::Desktop);
        // Adding the three results catches both an icon drawn by no block and one drawn by two at
        // once.
        const int drawnBy = int(contains(scene.m_pDesktopBlock->getRenderables(), icon)) +
                            int(contains(scene.m_pScreenSpace2Block->getRenderables(), icon)) +
                            int(contains(scene.m_pBackSpaceBlock->getRenderables(), icon));
        EXPECT_EQ(drawnBy, 1) << "one block draws the icon";
        icon->removeFromScene();
        // The first screen-space block is not part of the sum above but is searched here too,
        // because a plain pointer left in any block would dangle once the icon is gone.
        for (tz2::RenderBlock* block : {scene.m_pDesktopBlock.get(), scene.m_pScreenSpace1Block.get(),
                                        scene.m_pScreenSpace2Block.get(), scene.m_pBackSpaceBlock.get()})
            EXPECT_FALSE(contains(block->getRenderables(), icon));
        EXPECT_FALSE(contains(scene.m_pScreenSpaceSpriteBlock->getSprites(), icon->getParticleSprite()));
    }
}

TEST_F(IconTest, RemovedIconCountsItsTime)
{
    Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/a.txt", IconKind::File);
    EXPECT_FALSE(icon->isRemoved());
    icon->setRemoved(true);
    EXPECT_TRUE(icon->isRemoved());
    // The lower bound below is 20 ms, not 30, which leaves room for the coarseness of the system's
    // timers. The time is counted in milliseconds.
    Sleep(30);
    EXPECT_GE(icon->getRemovalTime(), 20.0f);
    EXPECT_LT(icon->getRemovalTime(), 1000.0f) << "still in the scene for about a second";
}

TEST(IconFactory, MakesABareIconByClassName)
{
    tz2::PtrOf<tz2::Object> made = tz2::createObjectByName("Icon");
    // ASSERT, since everything below goes through the pointer.
    ASSERT_NE(made.get(), nullptr);
    EXPECT_TRUE(made->isExactly(Icon::classRtti()));
    EXPECT_TRUE(made->isKindOf(tz2::Node::classRtti()));
    // The cast is unchecked and relies on the exact class confirmed just above.
    auto* icon = static_cast<Icon*>(made.get());
    EXPECT_EQ(icon->getPictureSprite(), nullptr);
    EXPECT_FALSE(icon->isSelectable());
    EXPECT_EQ(icon->getColor(IconColorSlot::Icon), tz2::ColorRGBAUChar(0, 0, 0, 0));
    // A bare icon has no picture sprite, so this call and the next check that layout and removal
    // get by without one. There is no result to compare; the test only has to come through.
    icon->updateLayout();
    icon->removeFromScene();
    EXPECT_EQ(Icon::classRtti().getBase(), &tz2::Node::classRtti());
}

TEST_F(IconTest, NewIconsTakeTheApplicationsDefaults)
{
    // The defaults are changed before the icon is made, because it takes them over during
    // construction. The unusual values keep a match from being a coincidence.
    m_Tarvek.colors().m_ColorIconText = tz2::ColorRGBAUChar(1, 2, 3, 255);
    m_Tarvek.settings().m_fDepthFadingIn = 0.25f;
    writeEmptyFile(m_Folder + L"/a.txt");
    Icon* icon = m_Tarvek.makeIcon(m_Folder + L"/a.txt", IconKind::File);
    EXPECT_EQ(icon->getColor(IconColorSlot::IconText), tz2::ColorRGBAUChar(1, 2, 3, 255));
    EXPECT_EQ(icon->getColor(IconColorSlot::Extra), m_Tarvek.colors().m_ColorExtra);
    EXPECT_EQ(icon->getColor(IconColorSlot::HIconTextMarked), m_Tarvek.colors().m_ColorHIconTextMarked);
    EXPECT_FALSE(icon->hasCustomColors());
    EXPECT_EQ(icon->getFadeInWidth(), 0.25f);
    EXPECT_TRUE(icon->isSelectable());
    EXPECT_EQ(icon->getSize(), 0.0f);
    EXPECT_EQ(icon->getCurrentSize(), 1.0f) << "a new icon grows or shrinks into place";
    // The single byte comes from writeEmptyFile above.
    EXPECT_EQ(icon->getFileSizeLow(), 1u) << "the size is read at construction";
}

TEST_F(IconTest, GroupMembersMarkersAndMarking)
{
    Icon* a = m_Tarvek.makeIcon(m_Folder + L"/a.txt", IconKind::File);
    Icon* b = m_Tarvek.makeIcon(m_Folder + L"/b.txt", IconKind::File);
    Icon* start = m_Tarvek.makeIcon(m_Tarvek.themePath(L"point.png"), IconKind::GroupMarker);
    Icon* end = m_Tarvek.makeIcon(m_Tarvek.themePath(L"point.png"), IconKind::GroupMarker);
    // An id of its own lets the check on getMarkerId tell this marker from the others.
    start->setId(41);
    tz2::PtrOf<Group> line = new Group;
    line->addMember(start);
    line->addMember(end);
    line->setShape(GroupShape::Line);
    line->setMarker(GroupMarker::LineStart, start);
    line->setMarker(GroupMarker::LineEnd, end);
    // Done before the ordinary members join, since a member takes the marker's space at the moment
    // it is added.
    start->setScreenSpace(true);
    line->addMember(a);
    line->addMember(b);
    EXPECT_EQ(line->getMarkerId(GroupMarker::LineStart), 41);
    EXPECT_EQ(line->getMembers(), (std::vector<Icon*>{start, a, b, end})) << "the end marker stays last";
    // The list has four entries but the count is 2: the start and end markers of a line stand
    // among its members without being counted.
    EXPECT_EQ(line->getMemberCount(), 2);
    EXPECT_TRUE(a->isInScreenSpace()) << "a new member takes the space of the start marker";
    // The icons' link back to their group is set here by hand, apart from the group's member list.
    // Marking a below reaches all four icons of the line.
    for (Icon* icon : {a, b, start, end}) icon->setGroup(line.get());
    EXPECT_TRUE(start->isGroupMarker());
    EXPECT_FALSE(a->isGroupMarker());
    EXPECT_FALSE(line->isMarker(nullptr));

    a->setGroupMarked(true);
    for (Icon* icon : {a, b, start, end}) EXPECT_TRUE(icon->isMarked());
    line->removeMember(a);
    // Removing an icon that is no longer a member does nothing, so the count stays at 1 for b.
    line->removeMember(a);
    EXPECT_EQ(line->getMemberCount(), 1);

    tz2::PtrOf<Group> rectangle = new Group;
    Icon* corner = m_Tarvek.makeIcon(m_Tarvek.themePath(L"cornertl.png"), IconKind::GroupMarker);
    // Unlike the line's markers, the corner is never passed to addMember. It still sets the space:
    // a was in the screen space through the line and leaves it on joining here.
    rectangle->setMarker(GroupMarker::CornerTopLeft, corner);
    rectangle->addMember(a);
    rectangle->addMember(b);
    EXPECT_EQ(rectangle->getMemberCount(), 2) << "corner markers are no members";
    EXPECT_FALSE(a->isInScreenSpace()) << "the group's space is the corner's";
    // Unmarks the corner along with the members, although it is not in the member list. The line's
    // start marker keeps the mark it got through a.
    rectangle->setAllMarked(false);
    EXPECT_FALSE(corner->isMarked());
    EXPECT_FALSE(b->isMarked());
    EXPECT_TRUE(start->isMarked()) << "another group's marker is not touched";

    tz2::PtrOf<tz2::Object> made = tz2::createObjectByName("Group");
    ASSERT_NE(made.get(), nullptr);
    EXPECT_TRUE(made->isExactly(Group::classRtti()));
}

} // namespace
