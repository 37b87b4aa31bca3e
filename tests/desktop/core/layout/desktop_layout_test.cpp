// The layout part alone, on icons made with stand-in services and a scene
// host without a renderer, its files in a folder of the test's own: the
// save waits for its delay and for a running gesture, snapshots are saved
// whole and a damaged one is refused with nothing changed, undo then redo
// gives the same layout back, and the ids go past the ones a snapshot holds.
#include "desktop/base/ColorScheme.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/base/LabelFont.h"
#include "desktop/base/SceneElements.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/core/layout/DesktopLayout.h"
#include "desktop/items/Group.h"
#include "desktop/items/GroupHost.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconDrawing.h"
#include "desktop/items/IconFrameState.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/LayoutStore.h"
#include "desktop/items/SortOptions.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/io/file/lang/Lang.h"
#include "support/RecordingFileOperations.h"
#include "support/RecordingSceneHost.h"
#include "support/StandInParts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// The ticks the layout timer reads: milliseconds.
int64_t g_iNow = 1000;
// Handed to tz2::Timer as its clock, so a test moves time by adding to g_iNow and never has to
// sleep.
int64_t nowTicks() { return g_iNow; }

// Members are built in declaration order, so each host stands below the services and state it is
// given, and m_Layout comes last because it takes the lists, both hosts and the settings. Moving
// one above something it uses would hand over an object not yet constructed.
class DesktopLayoutAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is a global that outlives a test, and the delay test advances it, so each test
        // sets it back.
        g_iNow = 1000;
        m_Folder = tz2test::makeTempFolder(L"layoutalone");
        // The refusals and failures are logged.
        const std::wstring log = tz2test::makeTempFolder(L"layoutalonelog") + L"/logger.log";
        ASSERT_TRUE(tz2::getLogger().init(tz2::Filename(log.c_str())));
        m_Desktop = m_Folder + L"/desktop";
        ASSERT_TRUE(tz2::createDirectory(m_Desktop, true));
        // The timer has to be replaced before a test marks its first change, or the delay would
        // not be measured on g_iNow. With 1000 ticks to the second, one tick is a millisecond.
        m_Layout.state().m_LayoutChangeTimer = tz2::Timer(&nowTicks, 1000.0);
        m_Settings.m_iMaxHistoryEntry = 20;
    }
    // Members are destroyed only after TearDown, so the icons go here while the layout, the hosts
    // and the services still exist.
    void TearDown() override { m_Items.removeAll(); }

    // Builds the callbacks through which the layout reaches its surroundings; those a test checks
    // leave a line in m_Log. It runs while m_Layout is being constructed, and again for each
    // further layout a test makes. The lambdas capture this, so no layout may outlive the fixture.
    LayoutCalls calls()
    {
        LayoutCalls made;
        made.isGestureRunning = [this] { return m_bGesture; };
        made.keepRunning = [this] { m_Log.push_back("keepRunning"); };
        made.layoutFolder = [this](bool) { return m_Folder; };
        made.desktopFolder = [this] { return m_Desktop; };
        made.showMessage = [this](const wchar_t* group, const wchar_t* key, float) {
            // Only the key is logged, each wide character narrowed to a char, which suits the
            // plain ASCII keys expected here: L"undo" becomes "message undo".
            m_Log.push_back("message " + std::string(key, key + wcslen(key)));
            (void)group;
        };
        made.isMessageShown = [] { return false; };
        made.forgetIcon = [this](Icon* icon) {
            auto& icons = m_Items.m_Icons;
            for (auto it = icons.begin(); it != icons.end(); ++it)
                if (it->get() == icon) {
                    // Erasing invalidates the iterator, so the loop must end right here. The
                    // pointer is only compared, and an icon that is not in the list changes
                    // nothing.
                    icons.erase(it);
                    break;
                }
        };
        made.forgetGroup = [](Group*) {};
        made.forgetArrangedGroup = [this] { m_Log.push_back("forgetArrangedGroup"); };
        // The return type has to be spelled out: a deduced one would drop the reference and not
        // hand out m_Operations itself.
        made.fileOperations = [this]() -> FileOperations& { return m_Operations; };
        made.keepRecycleBinMemory = [this] {
            m_Log.push_back("keepRecycleBinMemory");
            return m_bBinKept;
        };
        return made;
    }

    // An icon of a file of the desktop folder at (x, y).
    Icon* addFileIcon(const std::wstring& name, float x, float y)
    {
        const std::wstring path = m_Desktop + L"/" + name;
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the icon is made from its path.
        std::ofstream(path.c_str()) << "x";
        tz2::PtrOf<Icon> icon = tz2::makePtr<Icon>(m_IconHost, path, IconKind::File);
        icon->jumpToPosition(tz2::Vector2Float(x, y));
        m_Items.m_Icons.push_back(icon);
        // The list keeps the owning reference; the plain pointer is good only as long as the icon
        // stays in m_Icons.
        return icon.get();
    }

    // Swapping empties m_Log, so each call returns just the entries added since the one before.
    std::vector<std::string> takeLog()
    {
        std::vector<std::string> log;
        log.swap(m_Log);
        return log;
    }
    std::wstring file(const std::wstring& name) const { return m_Folder + L"/" + name; }
    const std::wstring& current() const { return m_Layout.state().m_CurrentSnapshotName; }

    // This flag and the next are read at the moment a callback runs, so a test can switch them
    // between two calls on the same layout.
    bool m_bGesture = false;
    bool m_bBinKept = true;
    std::vector<std::string> m_Log;
    std::wstring m_Folder;
    std::wstring m_Desktop;
    tz2test::RecordingFileOperations m_Operations;
    tz2test::QuietIconServices m_IconServices{m_Operations, false};
    tz2test::CountingGroupServices m_GroupServices{1001};
    tz2test::RecordingSceneHost m_SceneHost;
    DesktopSettings m_Settings;
    ColorScheme m_Colors;
    LabelFont m_Font;
    IconDrawing m_Drawing{m_SceneHost};
    tz2::Lang m_Lang;
    ViewState m_Views;
    SpaceState m_Spaces;
    SceneElements m_Scene;
    IconFrameState m_Frame;
    IconHost m_IconHost{m_IconServices, m_SceneHost, m_Settings, m_Colors, m_Font, m_Drawing,
                        m_Lang,         m_Views,     m_Spaces,   m_Scene,  m_Frame};
    IconLists m_Items;
    SortOptions m_SortOptions;
    GroupHost m_GroupHost{m_IconHost, m_Items, m_SortOptions, m_GroupServices};
    DesktopLayout m_Layout{{m_Items, m_IconHost, m_GroupHost, m_Settings}, calls()};
};

TEST_F(DesktopLayoutAlone, TheSaveWaitsForItsDelayAndForARunningGesture)
{
    addFileIcon(L"a.txt", 1.0f, 2.0f);
    m_Layout.markLayoutChanged();
    EXPECT_EQ(takeLog(), std::vector<std::string>{"keepRunning"});
    EXPECT_TRUE(m_Layout.state().m_bLayoutChanged);

    g_iNow += 500;
    m_Layout.saveLayoutWhenDue();
    EXPECT_EQ(current(), L"notset") << "not before 600 ms";
    // 700 ms have now passed since the change, so the delay is over and only the gesture can still
    // hold the save back.
    g_iNow += 200;
    m_bGesture = true;
    m_Layout.saveLayoutWhenDue();
    EXPECT_EQ(current(), L"notset") << "not while a gesture runs";
    EXPECT_TRUE(m_Layout.state().m_bLayoutChanged);
    m_bGesture = false;
    // The clock has not moved: a save held back by a gesture is made on the first call after it
    // ends, without a new delay.
    m_Layout.saveLayoutWhenDue();
    EXPECT_EQ(current(), L"icons0.orv");
    EXPECT_FALSE(m_Layout.state().m_bLayoutChanged);
    EXPECT_TRUE(tz2::fileExists(file(L"icons0.orv")));
    EXPECT_TRUE(tz2::fileExists(file(kLayoutHistoryFileName)));
    // Nothing changed since: the flush writes nothing new.
    EXPECT_TRUE(m_Layout.flushLayout());
    // Another save would have taken the next name, icons1.orv.
    EXPECT_EQ(current(), L"icons0.orv");
}

TEST_F(DesktopLayoutAlone, UndoThenRedoGivesTheSameLayout)
{
    Icon* a = addFileIcon(L"a.txt", 1.0f, 2.0f);
    Icon* b = addFileIcon(L"b.txt", -3.0f, 4.0f);
    m_Layout.saveSnapshot();
    a->jumpToPosition(tz2::Vector2Float(7.0f, 8.0f));
    m_Layout.markLayoutChanged();
    // Drops the "keepRunning" of the mark, so that the next check sees only what undo logs.
    takeLog();

    // The waiting change is saved first, then the step goes back.
    m_Layout.undoLayout();
    EXPECT_EQ(current(), L"icons0.orv");
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"forgetArrangedGroup", "message undo"}));
    EXPECT_FLOAT_EQ(a->getPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(a->getPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(b->getPosition().x, -3.0f);

    // icons1.orv exists only because undo saved the waiting move to (7, 8) before it stepped back.
    m_Layout.redoLayout();
    EXPECT_EQ(current(), L"icons1.orv");
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"forgetArrangedGroup", "message redo"}));
    EXPECT_FLOAT_EQ(a->getPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(a->getPosition().y, 8.0f);
    EXPECT_FLOAT_EQ(b->getPosition().y, 4.0f);

    m_Layout.redoLayout();
    EXPECT_EQ(takeLog(), std::vector<std::string>{"message noredoop"}) << "nothing further to redo";
    m_Layout.undoLayout();
    m_Layout.undoLayout();
    // The log covers both undo calls. The first steps from icons1.orv to icons0.orv; the second
    // finds nothing earlier and gives its message without forgetting the arranged group.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"forgetArrangedGroup", "message undo", "message nooptoundo"}));
}

TEST_F(DesktopLayoutAlone, ADamagedSnapshotIsRefusedWithNothingChanged)
{
    Icon* a = addFileIcon(L"a.txt", 1.0f, 2.0f);
    m_Layout.saveSnapshot();
    a->jumpToPosition(tz2::Vector2Float(5.0f, 6.0f));
    m_Layout.markLayoutChanged();
    ASSERT_TRUE(m_Layout.flushLayout());
    ASSERT_EQ(current(), L"icons1.orv");
    const std::string history = tz2test::readFileBytes(file(kLayoutHistoryFileName));
    // The snapshot undo would go to, cut off in the middle.
    const std::string whole = tz2test::readFileBytes(file(L"icons0.orv"));
    // Makes sure that half of the file is a real fragment and not an empty file.
    ASSERT_GT(whole.size(), 4u);
    std::ofstream(file(L"icons0.orv").c_str(), std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
    takeLog();

    m_Layout.undoLayout();
    // There is no "forgetArrangedGroup" in the log: the refusal comes before the arranged group is
    // let go.
    EXPECT_EQ(takeLog(), std::vector<std::string>{"message undofailed"});
    EXPECT_EQ(current(), L"icons1.orv");
    EXPECT_EQ(tz2test::readFileBytes(file(kLayoutHistoryFileName)), history) << "the history stays as it was";
    EXPECT_FLOAT_EQ(a->getPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(a->getPosition().y, 6.0f);
    EXPECT_FALSE(m_Layout.loadSnapshot(L"icons0.orv", false, 0));
    EXPECT_FLOAT_EQ(a->getPosition().x, 5.0f);
    EXPECT_FALSE(m_Layout.loadSnapshot(L"notset", false, 0)) << "a name of no snapshot file";
}

TEST_F(DesktopLayoutAlone, TheRestoreAtStartupPutsTheIconsWhereTheLastRunLeftThem)
{
    Icon* a = addFileIcon(L"a.txt", 1.0f, 2.0f);
    a->setId(0);
    m_Layout.saveSnapshot();
    ASSERT_TRUE(m_Layout.flushAtQuit());
    EXPECT_EQ(takeLog(), std::vector<std::string>{"keepRecycleBinMemory"});

    // The next run: the listing put the icon elsewhere.
    a->jumpToPosition(tz2::Vector2Float(9.0f, 9.0f));
    // A second layout over the same icons plays the next run: it starts with state of its own and
    // knows the last run only through the files in the folder.
    DesktopLayout next{{m_Items, m_IconHost, m_GroupHost, m_Settings}, calls()};
    next.restoreLayoutAtStartup();
    EXPECT_EQ(next.state().m_CurrentSnapshotName, L"icons0.orv");
    // Putting the icons back does not count as a change, so a start by itself leaves nothing to
    // save.
    EXPECT_FALSE(next.state().m_bLayoutChanged);
    EXPECT_FLOAT_EQ(a->getPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(a->getPosition().y, 2.0f);

    // A bin memory that could not be written does not keep the layout from
    // its flush.
    m_bBinKept = false;
    a->jumpToPosition(tz2::Vector2Float(3.0f, 3.0f));
    next.markLayoutChanged();
    EXPECT_TRUE(next.flushAtQuit());
    // The new name follows icons0.orv, so the second run carries on the restored history.
    EXPECT_EQ(next.state().m_CurrentSnapshotName, L"icons1.orv");
}

TEST_F(DesktopLayoutAlone, IdsGoPastTheFileAndTheSnapshots)
{
    m_Layout.loadNextIconId();
    EXPECT_EQ(m_Layout.allocateIconId(), 1) << "a fresh installation starts at 1";
    EXPECT_EQ(tz2test::readFileBytes(file(L"nexticonid.txt")), "1");
    std::ofstream(file(L"nexticonid.txt").c_str(), std::ios::trunc) << "41";
    m_Layout.loadNextIconId();
    // The file holds the last id given out, not the next one: 41 leads to 42 and then 43, and 43
    // is what the file holds afterwards.
    EXPECT_EQ(m_Layout.allocateIconId(), 42);
    EXPECT_EQ(m_Layout.allocateIconId(), 43);
    EXPECT_EQ(tz2test::readFileBytes(file(L"nexticonid.txt")), "43");

    // A snapshot holding a higher id raises the counter past it when it is
    // loaded.
    Icon* a = addFileIcon(L"a.txt", 0.0f, 0.0f);
    a->setId(500);
    m_Layout.saveSnapshot();
    // Puts the file far behind the snapshot. Going by the file alone, the next id would be 11, and
    // counting on from there would in time reach the 500 already in use.
    std::ofstream(file(L"nexticonid.txt").c_str(), std::ios::trunc) << "10";
    DesktopLayout next{{m_Items, m_IconHost, m_GroupHost, m_Settings}, calls()};
    next.loadNextIconId();
    next.restoreLayoutAtStartup();
    EXPECT_EQ(next.allocateIconId(), 501);
}

TEST_F(DesktopLayoutAlone, WithoutAFolderNothingIsWrittenAndNothingBreaks)
{
    LayoutCalls none = calls();
    // An empty path tells the layout that it has no folder. The other callbacks stay those of the
    // fixture, so its messages still arrive in m_Log.
    none.layoutFolder = [](bool) { return std::wstring(); };
    DesktopLayout layout{{m_Items, m_IconHost, m_GroupHost, m_Settings}, none};
    addFileIcon(L"a.txt", 0.0f, 0.0f);
    layout.markLayoutChanged();
    EXPECT_FALSE(layout.flushLayout());
    EXPECT_TRUE(layout.state().m_SaveRetry.isPending()) << "tried again later";
    EXPECT_EQ(layout.state().m_CurrentSnapshotName, L"notset");
    layout.undoLayout();
    // Undo has to save the waiting change first, and that fails again without a folder, so the
    // step is refused. Only the last entry is compared, as marking the change logged one earlier.
    EXPECT_EQ(takeLog().back(), "message undofailed");
}

} // namespace
