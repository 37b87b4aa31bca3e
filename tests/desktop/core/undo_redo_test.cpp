// Undo and redo through the desktop on the build's own trash, each case a
// short sequence of the desktop's own commands: namesakes deleted within
// one minute come back as each delete left them; a replay that cannot be
// done whole, or fails at a step, leaves the folder, the bin, the icons and
// the layout files as they were; one icon per entry after steps that send
// an item to the bin and give its name to another; undo, redo and undo
// again come back to the same places; the places of icons that no snapshot
// listed survive a restart; the origin stands where its centre is.
#include "desktop/core/UndoDesk.h"
#include "desktop/items/FileOperationRecord.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "support/PrivateTrash.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace {

using tz2test::IconPlace;
using tz2test::Tree;
using tz2test::UndoDesk;

class UndoRedoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(m_Desk.prepare(why)) << "refusing to touch the recycle bin: " << why;
    }

    tz2test::StartedDesk& desk() { return m_Desk.desk(); }
    std::wstring at(const std::wstring& name) const { return m_Desk.at(name); }

    void write(const std::wstring& name, const std::string& text) { tz2test::writeText(at(name), text); }
    std::string read(const std::wstring& name) const { return tz2test::readFileBytes(at(name)); }

    // The file-system icons: exactly one per entry of the desktop folder.
    void expectOneIconPerEntry()
    {
        std::map<std::wstring, int> icons;
        for (const IconPlace& icon : m_Desk.icons())
            if (!icon.name.empty()) ++icons[icon.name];
        std::map<std::wstring, int> entries;
        for (const auto& entry : tz2test::treeOf(m_Desk.desktop()))
            if (entry.first.find(L'/') == std::wstring::npos) entries[entry.first] = 1;
        EXPECT_EQ(icons, entries);
    }

    void undo(const wchar_t* message = L"undo")
    {
        desk().layout().undoLayout();
        EXPECT_EQ(desk().takeMessage(), message);
    }
    void redo(const wchar_t* message = L"redo")
    {
        desk().layout().redoLayout();
        EXPECT_EQ(desk().takeMessage(), message);
    }

    tz2test::ComScope m_Com;
    UndoDesk m_Desk;
};

// A new file undone into the bin, another of the same name undone after it
// (the bin holds both, deleted within the minute): redo brings back the
// newer. The same when the older one went by the delete command.
TEST_F(UndoRedoTest, RedoBringsBackTheNewerOfTwoNamesakes)
{
    for (const bool olderByCommand : {false, true}) {
        SCOPED_TRACE(olderByCommand ? "the older deleted by the command" : "the older undone");
        std::string why;
        ASSERT_TRUE(m_Desk.prepare(why));
        m_Desk.start();
        const std::wstring name = L"New file - Copy 1.txt";
        desk().files().newFile(0);
        ASSERT_TRUE(tz2::fileExists(at(name)));
        write(name, "A");
        m_Desk.save();
        if (olderByCommand) {
            m_Desk.mark({m_Desk.iconOf(at(name))});
            desk().files().deleteMarkedIcons();
            m_Desk.save();
        } else {
            undo();
        }
        ASSERT_FALSE(tz2::fileExists(at(name)));
        desk().files().newFile(0);
        write(name, "B");
        m_Desk.save();
        undo();
        EXPECT_EQ(tz2test::binContentsOf(m_Desk.desktop())[name].size(), 2u);
        redo();
        EXPECT_EQ(read(name), "B");
        EXPECT_EQ(tz2test::binContentsOf(m_Desk.desktop())[name], (std::vector<Tree>{Tree{{L"", "A"}}}));
        expectOneIconPerEntry();
        m_Desk.stop();
    }
}

// One step of three renames; its undo runs them last first. Its third
// cannot be done (another program took the name it gives back): refused
// before the first, nothing changes, to the byte. Its third fails as it
// runs (the file system refuses it): the two done are undone, and the
// folder, the bin, the icons and the layout files are as they were.
TEST_F(UndoRedoTest, AReplayThatCannotBeDoneWholeLeavesEverythingAsItWas)
{
    struct Row {
        const char* name;
        bool taken;
        bool failAtThird;
    };
    for (const Row& row : {Row{"the third cannot be done", true, false}, Row{"the third fails", false, true}}) {
        SCOPED_TRACE(row.name);
        std::string why;
        ASSERT_TRUE(m_Desk.prepare(why));
        for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt", L"gone.txt"}) write(name, tz2::toNarrow(name));
        m_Desk.start();
        // A deleted file in the bin, so that a step of the bin is in it.
        m_Desk.mark({m_Desk.iconOf(at(L"gone.txt"))});
        desk().files().deleteMarkedIcons();
        for (const wchar_t* name : {L"a", L"b", L"c"})
            ASSERT_TRUE(m_Desk.iconOf(at(std::wstring(name) + L".txt"))->rename(std::wstring(name) + L"2.txt"));
        m_Desk.save();
        ASSERT_EQ(desk().layout().state().m_Ops.m_BackOps.size(), 0u);
        if (row.taken) write(L"a.txt", "theirs");
        const UndoDesk::State before = m_Desk.state();
        if (row.failAtThird) m_Desk.recording().failCall(m_Desk.recording().calls().size() + 2);
        undo(L"undofailed");
        const UndoDesk::State after = m_Desk.state();
        EXPECT_EQ(after.tree, before.tree);
        EXPECT_EQ(after.bin, before.bin);
        EXPECT_EQ(after.trashBytes, before.trashBytes);
        EXPECT_EQ(after.icons, before.icons);
        EXPECT_EQ(after.layoutFiles, before.layoutFiles);
        if (row.failAtThird) {
            // What the third asked of the file system, and nothing since.
            const std::vector<std::wstring>& calls = m_Desk.recording().calls();
            ASSERT_GE(calls.size(), 3u);
            EXPECT_EQ(calls[calls.size() - 3], L"rename " + at(L"a2.txt") + L" > " + at(L"a.txt"));
        }
        m_Desk.stop();
    }
}

// One step sends a folder to the bin and gives its name to another item
// (the undo of "rename to the name, new folder of the name"; the redo of
// "delete it, rename another to its name"): the name has one icon, the
// one of the item there.
TEST_F(UndoRedoTest, AnItemSentToTheBinTakesItsIconWithItWhenAnotherTakesItsName)
{
    write(L"a.txt", "a");
    m_Desk.start();
    const std::wstring first = L"New folder - Copy 1", second = L"New folder - Copy 2";
    ASSERT_TRUE(m_Desk.iconOf(at(L"a.txt"))->rename(first));
    m_Desk.save();
    desk().files().newFolder();
    ASSERT_TRUE(tz2::pathExists(at(second)));
    m_Desk.save();
    ASSERT_TRUE(m_Desk.iconOf(at(second))->rename(L"a.txt"));
    desk().files().newFolder();
    ASSERT_TRUE(tz2::pathExists(at(second)));
    m_Desk.save();

    undo();
    EXPECT_TRUE(tz2::pathExists(at(second)));
    EXPECT_FALSE(tz2::fileExists(at(L"a.txt")));
    EXPECT_EQ(m_Desk.iconsOf(at(second)).size(), 1u);
    expectOneIconPerEntry();
    redo();
    expectOneIconPerEntry();

    // Delete G and give its name to H in one step, undo, redo.
    m_Desk.stop();
    std::string why;
    ASSERT_TRUE(m_Desk.prepare(why));
    ASSERT_TRUE(CreateDirectoryW(at(L"G").c_str(), nullptr));
    write(L"H.txt", "h");
    m_Desk.start();
    m_Desk.mark({m_Desk.iconOf(at(L"G"))});
    desk().files().deleteMarkedIcons();
    ASSERT_TRUE(m_Desk.iconOf(at(L"H.txt"))->rename(L"G"));
    m_Desk.save();
    expectOneIconPerEntry();
    undo();
    EXPECT_TRUE(tz2::fileExists(at(L"H.txt")));
    expectOneIconPerEntry();
    redo();
    EXPECT_EQ(read(L"G"), "h");
    EXPECT_EQ(m_Desk.iconsOf(at(L"G")).size(), 1u);
    expectOneIconPerEntry();
}

// A few steps (a copy pasted, an icon moved, a file deleted, a new folder
// undone into the bin): after each undo and each redo the desktop is as it
// was when that step was current, and again after undo, redo, undo.
TEST_F(UndoRedoTest, UndoThenRedoAndRedoThenUndoComeBackToTheSameState)
{
    write(L"a.txt", "a");
    write(L"b.txt", "b");
    m_Desk.start();
    std::vector<UndoDesk::State> saved = {m_Desk.state()};
    auto step = [&] {
        m_Desk.save();
        saved.push_back(m_Desk.state());
    };
    m_Desk.mark({m_Desk.iconOf(at(L"a.txt"))});
    desk().files().copyIcons();
    desk().setPosition(700, 300);
    desk().files().pasteIcons(true);
    ASSERT_TRUE(tz2::fileExists(at(L"a - Copy 1.txt")));
    step();
    Icon* moved = m_Desk.iconOf(at(L"b.txt"));
    moved->jumpToPosition(tz2::Vector2Float(0.2f, 0.7f));
    step();
    m_Desk.mark({m_Desk.iconOf(at(L"a.txt"))});
    desk().files().deleteMarkedIcons();
    step();
    desk().files().newFolder();
    step();

    // The folder and the icons as when the step was current; the bin as
    // the first pass of undo (of redo) left it at that step.
    std::map<size_t, tz2test::BinContents> binAfterUndo, binAfterRedo;
    auto expectState = [&](size_t index, const char* what, std::map<size_t, tz2test::BinContents>& bins) {
        SCOPED_TRACE(testing::Message() << what << " to step " << index);
        const UndoDesk::State now = m_Desk.state();
        EXPECT_EQ(now.tree, saved[index].tree);
        EXPECT_EQ(now.icons, saved[index].icons);
        if (!bins.count(index))
            bins[index] = now.bin;
        else
            EXPECT_EQ(now.bin, bins[index]);
    };
    for (size_t index = saved.size() - 1; index-- > 1;) {
        undo();
        expectState(index, "undo", binAfterUndo);
    }
    for (size_t index = 2; index < saved.size(); ++index) {
        redo();
        expectState(index, "redo", binAfterRedo);
    }
    for (size_t index = saved.size() - 1; index-- > 1;) {
        undo();
        expectState(index, "undo again", binAfterUndo);
        redo();
        expectState(index + 1, "redo again", binAfterRedo);
        undo();
        expectState(index, "and undo", binAfterUndo);
    }
}

// A new item marks no change itself (the add menu's click does), yet its
// records wait: the flush saves them into a step of their own, at an undo
// as at quit, and undo sends the item to the bin.
TEST_F(UndoRedoTest, AFlushSavesTheRecordsThatWaitWithNoChangeMarked)
{
    for (const bool atQuit : {false, true}) {
        SCOPED_TRACE(atQuit ? "at quit" : "before an undo");
        std::string why;
        ASSERT_TRUE(m_Desk.prepare(why));
        m_Desk.start();
        const std::wstring before = desk().layout().state().m_CurrentSnapshotName;
        desk().files().newFolder();
        const std::wstring folder = at(L"New folder - Copy 1");
        ASSERT_TRUE(tz2::pathExists(folder));
        ASSERT_FALSE(desk().layout().state().m_bLayoutChanged);
        ASSERT_FALSE(desk().layout().state().m_Ops.isEmpty());
        if (atQuit) {
            m_Desk.restart();
            undo(); // the start's own snapshot
        } else {
            ASSERT_TRUE(desk().layout().flushLayout());
            EXPECT_NE(desk().layout().state().m_CurrentSnapshotName, before);
            EXPECT_TRUE(desk().layout().state().m_Ops.isEmpty());
        }
        undo();
        EXPECT_FALSE(tz2::pathExists(folder));
        EXPECT_EQ(tz2test::binContentsOf(m_Desk.desktop()).count(L"New folder - Copy 1"), 1u);
        expectOneIconPerEntry();
        m_Desk.stop();
    }
}

// The origin stands centred where it is made; an icon its centre gathers
// is centred on it.
TEST_F(UndoRedoTest, TheOriginStandsWhereItsCentreIs)
{
    m_Desk.start();
    const Icon* origin = desk().items().m_pOriginIcon;
    ASSERT_NE(origin, nullptr);
    EXPECT_FLOAT_EQ(origin->getCentre().x, 0.5f);
    EXPECT_FLOAT_EQ(origin->getCentre().y, 0.5f);
    EXPECT_FLOAT_EQ(origin->getPosition().x + origin->getSize() / 2.0f, origin->getCentre().x);
    EXPECT_FLOAT_EQ(origin->getPosition().y + origin->getSize() / 2.0f, origin->getCentre().y);
    // After a snapshot put it back, too.
    m_Desk.restart();
    origin = desk().items().m_pOriginIcon;
    EXPECT_FLOAT_EQ(origin->getPosition().x + origin->getSize() / 2.0f, origin->getCentre().x);
    EXPECT_FLOAT_EQ(origin->getCentre().x, 0.5f);
}

// Icons that the current snapshot does not list (a copy pasted and its
// step undone; a file another program made) keep their places over a
// restart.
TEST_F(UndoRedoTest, PlacesNoSnapshotListedSurviveARestart)
{
    write(L"a.txt", "a");
    m_Desk.start();
    m_Desk.mark({m_Desk.iconOf(at(L"a.txt"))});
    desk().files().copyIcons();
    desk().setPosition(800, 100);
    desk().files().pasteIcons(true);
    m_Desk.save();
    undo();
    write(L"theirs.txt", "theirs");
    desk().icons().syncDesktopFolder();
    desk().takeMessage();
    const std::vector<IconPlace> before = m_Desk.icons();
    m_Desk.restart();
    EXPECT_EQ(m_Desk.icons(), before);
}

} // namespace
