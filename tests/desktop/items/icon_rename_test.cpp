// Renaming icons: the file moves first and only then do the icon and the
// undo records change; names no file may have and failed moves change
// nothing; notes and jump locations change their text alone. Key
// shortcuts of an icon. Files are real, in a folder of the test's own,
// behind a recording seam that can fail a call.
#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "support/HeadlessTarvek.h"
#include "support/RecordingFileOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;

class IconRenameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tz2test::programFolders();
        ASSERT_TRUE(m_Tarvek.setUp());
        m_Tarvek.setFileOperations(&m_Recording);
        m_Folder = tz2test::makeTempFolder(L"rename");
    }

    std::wstring path(const std::wstring& name) const { return m_Folder + L"/" + name; }

    // Puts a real one-byte file or a directory on disk before making the icon, because rename has
    // to move something that exists. The checks are EXPECT because a gtest ASSERT returns without
    // a value and cannot be used in a function that returns one.
    Icon* fileIcon(const std::wstring& name, IconKind kind = IconKind::File)
    {
        if (kind == IconKind::Folder)
            EXPECT_TRUE(tz2::createDirectory(path(name), false));
        else
            EXPECT_TRUE(tz2::writeFile(path(name), "x", 1));
        return m_Tarvek.makeIcon(path(name), kind);
    }

    // Returns a reference to the live lists, so each call sees what the latest rename added.
    const FileOperationLists& records() { return m_Tarvek.layout().state().m_Ops; }

    tz2test::ComScope m_Com;
    HeadlessTarvek m_Tarvek;
    DiskFileOperations m_Disk;
    // Takes the address of m_Disk, which is declared before it and so is destroyed after it. Keep
    // the two in this order.
    tz2test::RecordingFileOperations m_Recording{&m_Disk};
    std::wstring m_Folder;
};

TEST_F(IconRenameTest, TheFileMovesFirstThenTheIconAndItsRecordsChange)
{
    struct Case {
        const char* name;
        bool showExtension;
        const wchar_t* newName;
        const wchar_t* file;  // the file's new name
        const wchar_t* label; // the icon's new label
    } cases[] = {
        {"extension shown, in capitals: lower-cased", true, L"Summary.TXT", L"Summary.txt", L"Summary.txt"},
        {"extension shown, none given: none kept", true, L"plain", L"plain", L"plain"},
        {"extension hidden: it stays, a dot is part of the name", false, L"a.b", L"a.b.txt", L"a.b"},
        {"non-Latin name", false, L"Отчёт 報告", L"Отчёт 報告.txt", L"Отчёт 報告"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Tarvek.settings().m_bShowExt = c.showExtension;
        // Without this the records of the earlier cases would pile up, and neither the size of 1
        // nor index 0 would belong to this case.
        m_Tarvek.layout().state().m_Ops.clear();
        Icon* icon = fileIcon(L"report.txt");
        // Read before the rename, because the record must carry the label as it was: "report.txt"
        // with the extension shown, "report" with it hidden.
        std::wstring oldLabel;
        icon->getDisplayName(oldLabel);

        ASSERT_TRUE(icon->rename(c.newName));
        EXPECT_FALSE(tz2::fileExists(path(L"report.txt")));
        EXPECT_TRUE(tz2::fileExists(path(c.file)));
        EXPECT_EQ(icon->getFile().getFullPath(), path(c.file));
        EXPECT_EQ(icon->getLabel(), c.label);
        ASSERT_EQ(records().m_ForwardOps.size(), 1u);
        const FileOperationRecord& forward = records().m_ForwardOps[0];
        EXPECT_EQ(forward.getCode(), FileOperationCode::Rename);
        EXPECT_EQ(forward.getSource(), path(L"report.txt"));
        EXPECT_EQ(forward.getTarget(), path(c.file));
        EXPECT_EQ(forward.getSourceName(), oldLabel);
        EXPECT_EQ(forward.getTargetName(), c.label);
        // The undo list holds the same operation turned round, so each rename must add one entry
        // to both lists.
        EXPECT_TRUE(records().m_BackOps[0] == forward.reversed());
        // Removes the renamed file, so that the next case starts with only the report.txt it
        // writes itself.
        tz2::deleteFile(path(c.file));
    }

    m_Tarvek.layout().state().m_Ops.clear();
    Icon* folder = fileIcon(L"Projects", IconKind::Folder);
    ASSERT_TRUE(folder->rename(L"Archive"));
    EXPECT_TRUE(tz2::pathExists(path(L"Archive")));
    EXPECT_FALSE(tz2::pathExists(path(L"Projects")));
    EXPECT_EQ(records().m_BackOps.size(), 1u);

    // Drops the call made by the real rename above. An empty list then proves that renaming to the
    // present name succeeds without touching the disk.
    m_Recording.clearCalls();
    EXPECT_TRUE(folder->rename(L"Archive")) << "the name it has";
    EXPECT_TRUE(m_Recording.calls().empty());
    EXPECT_EQ(records().m_BackOps.size(), 1u) << "and nothing recorded";
}

TEST_F(IconRenameTest, ARenameThatCannotHappenChangesNothing)
{
    // With the extension shown the new name is the whole file name, so "taken.txt" really
    // collides. Hidden, it would become "taken.txt.txt", as "a.b" becomes "a.b.txt" in the test
    // above, and the case would test nothing.
    m_Tarvek.settings().m_bShowExt = true;
    Icon* icon = fileIcon(L"report.txt");
    fileIcon(L"taken.txt");
    struct Case {
        const char* name;
        std::wstring newName;
        bool failMove;
        // False where the name alone is refused before any file call; true where the refusal comes
        // only after at least one call has reached the seam.
        bool reachesDisk;
    } cases[] = {
        {"a separator", L"a/b.txt", false, false},
        {"a backslash", L"a\\b.txt", false, false},
        {"a colon", L"c:b.txt", false, false},
        {"wildcards", L"a*?.txt", false, false},
        {"quotes and angles", L"\"a<b>\".txt", false, false},
        {"a bar", L"a|b.txt", false, false},
        {"a control character", L"a\tb.txt", false, false},
        {"a line break", L"a\nb.txt", false, false},
        {"a dot", L".", false, false},
        {"two dots", L"..", false, false},
        {"a trailing dot", L"report.", false, false},
        {"a trailing blank", L"report ", false, false},
        {"empty", L"", false, false},
        {"the name of another file", L"taken.txt", false, true},
        {"the file system refuses", L"fine.txt", true, true},
    };
    // One icon goes through all the cases, so a refusal that changed its path, label or file would
    // also upset the cases after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh seam counts calls from 0: its first call is the move.
        m_Recording = tz2test::RecordingFileOperations(&m_Disk);
        if (c.failMove) m_Recording.failCall(0);
        EXPECT_FALSE(icon->rename(c.newName));
        EXPECT_EQ(!m_Recording.calls().empty(), c.reachesDisk);
        EXPECT_EQ(icon->getFile().getFullPath(), path(L"report.txt"));
        EXPECT_EQ(icon->getLabel(), L"report.txt");
        EXPECT_TRUE(tz2::fileExists(path(L"report.txt")));
        EXPECT_TRUE(records().isEmpty());
    }
    EXPECT_TRUE(tz2::fileExists(path(L"taken.txt")));
}

TEST_F(IconRenameTest, NotesAndJumpLocationsChangeTheirTextAlone)
{
    // The line break, bar, backslash, quotes, colon and asterisk are all refused in file names by
    // the test above. Here they must pass unchanged, since the text of a note or jump location
    // names no file.
    const std::wstring text = L"first line\r\nsecond | with \\ and \"quotes\": *";
    for (IconKind kind : {IconKind::Text, IconKind::Jumper}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const std::wstring picture =
            kind == IconKind::Text ? L"data/textures/colors/white.dds" : m_Tarvek.themePath(L"jump.png");
        Icon* icon = m_Tarvek.makeIcon(picture, kind);
        m_Recording.clearCalls();
        ASSERT_TRUE(icon->rename(text));
        EXPECT_EQ(icon->getLabel(), text);
        std::wstring shown;
        icon->getDisplayName(shown);
        EXPECT_EQ(shown, text);
        EXPECT_EQ(icon->getFile().getFullPath(), picture) << "the picture stays";
        EXPECT_TRUE(m_Recording.calls().empty()) << "nothing moves";
        EXPECT_TRUE(records().isEmpty()) << "nothing to replay";
    }
}

TEST_F(IconRenameTest, FollowingARenameTakesThePathAndLabelOnly)
{
    m_Tarvek.settings().m_bShowExt = true;
    Icon* icon = fileIcon(L"report.txt");
    m_Recording.clearCalls();
    // The test never makes a Renamed.DOC, so path and label have to come from the argument. The
    // path keeps the capitals of the extension and only its separator is turned, while
    // getExtension and the label give it in lower case.
    icon->followRename(m_Folder + L"\\Renamed.DOC");
    EXPECT_EQ(icon->getFile().getFullPath(), m_Folder + L"/Renamed.DOC") << "as on disk, with \"/\"";
    EXPECT_EQ(icon->getExtension(), L"doc");
    EXPECT_EQ(icon->getLabel(), L"Renamed.doc");
    EXPECT_TRUE(m_Recording.calls().empty());
    EXPECT_TRUE(records().isEmpty());
}

TEST_F(IconRenameTest, KeyShortcuts)
{
    Icon* icon = fileIcon(L"a.txt");
    icon->addKeyShortcut('A', false);
    icon->addKeyShortcut('B', false);
    // The exclusive flag would drop 'B' if it were applied before the check for a key already
    // held. The list goes {A}, {A, B}, stays {A, B} here, and becomes {C} only with the new
    // exclusive key below.
    icon->addKeyShortcut('A', true);
    EXPECT_EQ(icon->getKeyShortcuts(), (std::vector<int>{'A', 'B'})) << "a key it has: nothing, exclusive or not";
    icon->addKeyShortcut('C', true);
    EXPECT_EQ(icon->getKeyShortcuts(), std::vector<int>{'C'});
    // getKeyShortcuts hands out the list itself, so the test can plant a duplicate. Removing 'C'
    // must erase both entries and leave {D}, not stop at the first.
    icon->getKeyShortcuts() = {'C', 'D', 'C'};
    icon->removeKeyShortcut('C');
    EXPECT_EQ(icon->getKeyShortcuts(), std::vector<int>{'D'});
    ASSERT_NE(icon->getBadgeSprite(), nullptr) << "the badge shows the keys";
    icon->clearKeyShortcuts();
    EXPECT_TRUE(icon->getKeyShortcuts().empty());
}

} // namespace
