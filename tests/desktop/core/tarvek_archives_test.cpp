// The desktop's ZIP commands on a headless desktop: unpacking the menu
// icon's archive into a new folder with its icon at the pointer (any case
// of "zip", hostile entries, a taken name, an archive that cannot be
// opened), and adding the marked files to an archive.
#include "desktop/core/FileDesk.h"
#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/Icon.h"
#include "desktop/items/ZipExtract.h"
#include "desktop/items/ZipIo.h"
#include "fund/io/file/File.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "support/RecordingFileOperations.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using tz2test::FileDesk;
using tz2test::HeadlessTarvek;

// Three tab-separated columns to a line. SetUp appends these rows to kIconTexts, and the tests
// compare takeMessage() with the third column, so a text changed here must be changed in the
// expectations as well.
const std::string kArchiveTexts = "info\tdiralreadyexists\tfolder exists\n"
                                  "info\tcantopenarchive\tcannot open archive\n"
                                  "info\tunzipincomplete\tunzip incomplete\n";

// Gives the tests a way to the menu icon and the operation records. Both go through references
// into the desktop's own state: setMenuIcon assigns the icon that unzipMenuIcon is later given,
// and clearing records() empties the desktop's real lists, not a copy.
class ArchiveDesk : public FileDesk {
public:
    void setMenuIcon(Icon* icon) { menuIcon() = icon; }
    FileOperationLists& records() { return layout().state().m_Ops; }
};

// Entry names go in exactly as given, which is how "../x.txt" gets into an archive. A failed
// ASSERT leaves only this helper: the failure is recorded, but the calling test runs on.
void writeZip(const std::wstring& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    ZipWriter writer(path);
    ASSERT_TRUE(writer.isOpen());
    for (const auto& entry : entries) {
        zip_fileinfo info = {};
        ASSERT_EQ(zipOpenNewFileInZip(writer.get(), entry.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, Z_DEFAULT_COMPRESSION),
                  ZIP_OK);
        ASSERT_EQ(zipWriteInFileInZip(writer.get(), entry.second.data(), unsigned(entry.second.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(writer.get()), ZIP_OK);
    }
    // A zip's directory of entries stands at its end, so the archive is complete only after
    // closing, and the result of that is checked too.
    ASSERT_TRUE(writer.close(nullptr));
}

// The entries' names in archive order, with each one's data.
std::vector<std::pair<std::string, std::string>> readZip(const std::wstring& path)
{
    std::vector<std::pair<std::string, std::string>> entries;
    std::string comment;
    // An archive without entries gives the empty list here, before any reader is opened.
    if (isEmptyZipArchive(path, comment)) return entries;
    const ZipReader reader(path);
    EXPECT_TRUE(reader.isOpen()) << tz2::toNarrow(path);
    if (!reader.isOpen()) return entries;
    // Any status but UNZ_OK ends the loop, the end of the list as well as an error. A damaged
    // archive therefore shows up as a list that is too short for the caller's comparison.
    for (int status = unzGoToFirstFile(reader.get()); status == UNZ_OK; status = unzGoToNextFile(reader.get())) {
        // Names of up to 511 bytes fit with their terminating zero; a longer one would be cut off
        // without a terminator.
        char name[512] = {};
        unz_file_info info;
        EXPECT_EQ(unzGetCurrentFileInfo(reader.get(), &info, name, sizeof(name), nullptr, 0, nullptr, 0), UNZ_OK);
        // The buffer gets the size the entry declares, and the read below must return exactly that
        // many bytes: 4 for "kept".
        std::string data(info.uncompressed_size, '\0');
        EXPECT_EQ(unzOpenCurrentFile(reader.get()), UNZ_OK);
        if (!data.empty()) {
            EXPECT_EQ(unzReadCurrentFile(reader.get(), &data[0], unsigned(data.size())), int(data.size()));
        }
        unzCloseCurrentFile(reader.get());
        entries.emplace_back(name, data);
    }
    return entries;
}

// A record as the snapshot files write it: code, target, source.
std::wstring recordText(const FileOperationRecord& record)
{
    // A folder made by unzipping has code 2 and no source, so its text ends in the separator:
    // "2|<desktop>/photos|".
    return std::to_wstring(int(record.getCode())) + L"|" + record.getTarget() + L"|" + record.getSource();
}

// Each test starts with an emptied desktop folder and a new headless desktop whose messages can be
// read and whose file operations go to a recorder. The tests make files and icons, mark some, call
// a command through files(), then look at the disk, the icons, the marks and the records.
class TarvekArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tz2test::programFolders();
        m_Desktop = tz2test::desktopFolder();
        // Leftovers of an earlier test would take names these tests need free, such as "photos".
        tz2test::emptyFolder(m_Desktop);
        m_Tarvek = std::make_unique<ArchiveDesk>();
        // A failed ASSERT in SetUp keeps the test body from running; TearDown still runs.
        ASSERT_TRUE(m_Tarvek->setUp());
        ASSERT_TRUE(m_Tarvek->loadTexts(HeadlessTarvek::kIconTexts + kArchiveTexts));
        m_Tarvek->attachMessage();
        m_Tarvek->setFileOperations(&m_Recording);
        m_Tarvek->setClientArea(0, 0, 1000, 500);
        // A scene point is the view's corner plus the normalized pointer divided by the scale: x =
        // 0.5 gives 2 + 0.5 / 0.5 = 3. The two axes have different scales, so mixing them up would
        // fail the test.
        m_Tarvek->views().m_DesktopView = CameraView{2.0f, 1.0f, 0.5f, 0.25f};
    }
    void TearDown() override { m_Tarvek.reset(); }

    std::wstring desk(const std::wstring& name) const { return m_Desktop + L"/" + name; }
    // The path must match character for character, so build it with desk(). The result is null
    // when no icon has it, which the tests also use to prove that no icon was made.
    Icon* iconOf(const std::wstring& path) const
    {
        for (const tz2::PtrOf<Icon>& icon : m_Tarvek->items().m_Icons)
            if (icon->getFile().getFullPath() == path) return icon.get();
        return nullptr;
    }
    std::vector<std::wstring> forwardRecords() const
    {
        std::vector<std::wstring> texts;
        for (const FileOperationRecord& record : m_Tarvek->records().m_ForwardOps) texts.push_back(recordText(record));
        return texts;
    }
    // Keeps the icons' flags and the marked list in step. Old flags are cleared before new ones
    // are set, so an icon in both lists ends up marked. The list is taken over as given, with its
    // order and duplicates.
    void mark(const std::vector<Icon*>& icons)
    {
        for (Icon* icon : m_Tarvek->items().m_MarkedIcons) icon->setMarked(false);
        m_Tarvek->items().m_MarkedIcons = icons;
        for (Icon* icon : icons) icon->setMarked(true);
    }

    std::wstring m_Desktop;
    // Declared before m_Tarvek, so it outlives the desktop that holds a pointer to it.
    tz2test::RecordingFileOperations m_Recording;
    std::unique_ptr<ArchiveDesk> m_Tarvek;
};

// One desktop goes through three calls: a success, the same archive again with its folder now
// there, and a file that is no zip. The later steps build on what the earlier ones left.
TEST_F(TarvekArchiveTest, UnzippingMakesTheFolderOnlyWhenTheArchiveOpens)
{
    const std::wstring archive = desk(L"photos.Zip");
    // Seen from the folder "photos", "../x.txt" would land beside it as x.txt on the desktop,
    // which is where its absence is checked.
    writeZip(archive, {{"a/b.txt", "bee"}, {"../x.txt", "outside"}});
    Icon* archiveIcon = m_Tarvek->makeIcon(archive, IconKind::File);
    mark({archiveIcon});
    m_Tarvek->setMenuIcon(archiveIcon);
    m_Tarvek->setPosition(500, 125);
    m_Tarvek->files().unzipMenuIcon(m_Tarvek->menuIcon());
    EXPECT_EQ(tz2test::readFileBytes(desk(L"photos/a/b.txt")), "bee");
    EXPECT_FALSE(tz2::fileExists(desk(L"x.txt")));
    Icon* folder = iconOf(desk(L"photos"));
    // The lines below use the icon, so a missing one must end the test here.
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->getKind(), IconKind::Folder);
    EXPECT_EQ(m_Tarvek->items().m_MarkedIcons, std::vector<Icon*>{folder});
    EXPECT_FALSE(archiveIcon->isMarked());
    EXPECT_EQ(forwardRecords(), std::vector<std::wstring>{L"2|" + desk(L"photos") + L"|"});
    EXPECT_EQ(m_Tarvek->takeMessage(), L"unzip incomplete") << "the hostile entry was counted";
    // At the pointer, kept as the point of new items, in the view's units.
    const float x = m_Tarvek->getNormalizedX(), y = m_Tarvek->getNormalizedY();
    EXPECT_NEAR(x, 0.5f, 1e-3f);
    EXPECT_EQ(m_Tarvek->fileCommands().m_NewItemPoint, tz2::Vector2Float(x, y));
    EXPECT_FLOAT_EQ(folder->getCentre().x, 2.0f + x / 0.5f);
    EXPECT_FLOAT_EQ(folder->getCentre().y, 1.0f + y / 0.25f);
    // The size is 2.7 % of the view's width: 0.027 / 0.5 = 0.054 units.
    EXPECT_FLOAT_EQ(folder->getTargetSize(), 0.027f / 0.5f);

    // Again: the name is taken now.
    const size_t icons = m_Tarvek->items().m_Icons.size();
    m_Tarvek->files().unzipMenuIcon(m_Tarvek->menuIcon());
    EXPECT_EQ(m_Tarvek->takeMessage(), L"folder exists");
    EXPECT_EQ(m_Tarvek->items().m_Icons.size(), icons);

    // An archive that cannot be opened makes no folder, icon or record.
    tz2test::writeText(desk(L"broken.zip"), "no archive at all");
    Icon* broken = m_Tarvek->makeIcon(desk(L"broken.zip"), IconKind::File);
    m_Tarvek->setMenuIcon(broken);
    // Drops the record of the first unzip, so that the check for no records speaks of the failed
    // call alone.
    m_Tarvek->records().clear();
    m_Tarvek->files().unzipMenuIcon(m_Tarvek->menuIcon());
    EXPECT_EQ(m_Tarvek->takeMessage(), L"cannot open archive");
    EXPECT_FALSE(tz2::pathExists(desk(L"broken")));
    EXPECT_EQ(iconOf(desk(L"broken")), nullptr);
    EXPECT_TRUE(forwardRecords().empty());
}

// The archive starts with an old a.txt, so one call shows an entry being replaced, an entry being
// added and an entry being left alone.
TEST_F(TarvekArchiveTest, TheMarkedFilesGoIntoTheArchiveInMarkedOrder)
{
    const std::wstring archive = desk(L"box.zip");
    writeZip(archive, {{"keep.txt", "kept"}, {"a.txt", "old a"}});
    tz2test::writeText(desk(L"a.txt"), "new a");
    tz2test::writeText(desk(L"Photo.JPG"), "picture");
    ASSERT_TRUE(tz2::createDirectory(desk(L"folder"), false));
    Icon* photo = m_Tarvek->makeIcon(desk(L"Photo.JPG"), IconKind::File);
    Icon* a = m_Tarvek->makeIcon(desk(L"a.txt"), IconKind::File);
    Icon* folder = m_Tarvek->makeIcon(desk(L"folder"), IconKind::Folder);
    Icon* self = m_Tarvek->makeIcon(archive, IconKind::File);
    Icon* note = m_Tarvek->makeIcon(L"data/textures/colors/white.dds", IconKind::Text);
    // Six marks, of which only photo and a are to go in: photo stands first and last to test the
    // duplicate, and self is the icon of the archive being written.
    mark({photo, note, a, folder, self, photo});

    m_Tarvek->files().addMarkedToZip(archive);
    // An entry of a file's name is replaced, at the end; the others keep
    // their place; the folder, the note and the archive itself stay out,
    // and a file marked twice goes in once.
    EXPECT_EQ(readZip(archive), (std::vector<std::pair<std::string, std::string>>{
                                    {"keep.txt", "kept"}, {"Photo.JPG", "picture"}, {"a.txt", "new a"}}));
    EXPECT_EQ(tz2test::readFileBytes(desk(L"a.txt")), "new a") << "the files stay";
    EXPECT_EQ(m_Tarvek->items().m_MarkedIcons.size(), 6u) << "the marks stay";

    // Into an empty archive of the add menu, through "\\" separators.
    const std::wstring empty = desk(L"empty.zip");
    ASSERT_TRUE(createEmptyZipArchive(empty));
    mark({a});
    // desk() joins with "/", so the path is respelled here. The result is read back under the
    // first spelling, which names the same file.
    std::wstring backslashed = empty;
    for (wchar_t& c : backslashed)
        if (c == L'/') c = L'\\';
    m_Tarvek->files().addMarkedToZip(backslashed);
    EXPECT_EQ(readZip(empty), (std::vector<std::pair<std::string, std::string>>{{"a.txt", "new a"}}));

    // No archive there: nothing is made.
    m_Tarvek->files().addMarkedToZip(desk(L"missing.zip"));
    // The icon a is still marked, so there was a file to add; only the archive was lacking.
    EXPECT_FALSE(tz2::fileExists(desk(L"missing.zip")));
}

} // namespace
