// The files part built alone, on icons of its own and recording stand-ins
// for the calls it makes into the rest of the desktop: a move of the marked
// items into a folder through a recording file-operations seam over the
// shell's, a paste of cut icons, and a drop that is refused whole.
#include "desktop/base/ColorScheme.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/base/LabelFont.h"
#include "desktop/base/SceneElements.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/core/IconPlacement.h"
#include "desktop/core/files/DesktopFiles.h"
#include "desktop/items/DesktopPlaces.h"
#include "desktop/items/Group.h"
#include "desktop/items/GroupHost.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconDrawing.h"
#include "desktop/items/IconFrameState.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/Selection.h"
#include "desktop/items/ShellFileOperations.h"
#include "desktop/items/SortOptions.h"
#include "fund/io/file/File.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "support/RecordingFileOperations.h"
#include "support/HeadlessTarvek.h"
#include "support/RecordingSceneHost.h"
#include "support/StandInParts.h"
#include "support/TarvekFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using tz2test::RecordingFileOperations;

// Runs DesktopFiles against real files in a test desktop folder, with the fixture's own item
// lists, placement and hosts around it. SetUp empties the folder, loads the few texts the tests
// look for and builds the part; each test then makes icons, marks them, calls the part and
// compares the outcome. What the part does shows in several places: file calls in m_Recording,
// undo records in m_IconServices, callbacks in m_Log, user messages in m_Messages, and the icon
// lists themselves. The callbacks also change m_Items, so the lists and the log must agree after a
// call.
class DesktopFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A function-local static runs its initializer once per process, so later tests reuse the
        // first one's log.
        static const std::wstring log = tz2test::initTestLogger();
        tz2test::programFolders();
        m_Desktop = tz2test::desktopFolder();
        emptyDesktop();
        // One text per line: section, key and text, split by tabs. The text of dropfailed is the
        // front half of the message that the refused drop expects, while movefailed has its own
        // key as text, so a message reads the same whether the key or the text was recorded.
        const std::string texts = "info\tcopyfiles\t - Copy\n"
                                  "info\tdropfailed\tNot dropped -\n"
                                  "info\tmovefailed\tmovefailed\n";
        const std::wstring file = tz2test::makeTempFolder(L"fileslang") + L"/english.txt";
        ASSERT_TRUE(tz2::writeFile(file, texts.data(), texts.size()));
        ASSERT_TRUE(m_Lang.Load(tz2::Filename(file.c_str())));
        m_Files = std::make_unique<DesktopFiles>(
            FileParts{m_Items, m_Selection, m_Placement, m_IconHost, m_GroupHost, m_Places}, recordingCalls());
        // The part gets the address of m_Recording, so that object has to stay in place; a test
        // that wants a fresh recording assigns to it instead of making another.
        m_Files->setFileOperations(&m_Recording);
        // The lambda looks m_Files up when it is called, so it needs the part to exist at that
        // moment, not when the lambda is stored.
        m_GroupServices.inIconClipboard = [this](const Icon* icon) { return m_Files->isInIconClipboard(icon); };
    }

    void TearDown() override
    {
        // The part goes before the lists it works on are emptied. Left to the member order, it
        // would outlive m_Log and m_Messages, which its callbacks write to.
        m_Files.reset();
        m_Items.removeAll();
        emptyDesktop();
    }

    void emptyDesktop()
    {
        // Files go before the folder, because RemoveDirectoryW removes only an empty one. Results
        // are ignored: a name that isn't there just fails to delete, which is the usual case on a
        // first run. A test that creates another name here must add it to the list.
        for (const wchar_t* name : {L"a.txt", L"b.txt", L"In/a.txt", L"In/b.txt"}) DeleteFileW(desk(name).c_str());
        RemoveDirectoryW(desk(L"In").c_str());
    }

    FileCalls recordingCalls()
    {
        FileCalls calls;
        // Read at each call, so a test can move the pointer between two steps by setting
        // m_GroupServices.pointer.
        calls.pointer = [this] { return m_GroupServices.pointer; };
        calls.movePointerTo = [this](const tz2::Vector2Float& pixel) {
            m_Log.push_back("pointer to " + std::to_string(int(pixel.x)) + "," + std::to_string(int(pixel.y)));
        };
        // Only the key is kept, and a call with a null key leaves no trace. Ready-made texts from
        // showMessageText land in the same list, so m_Messages holds keys and full texts in the
        // order they came.
        calls.showMessage = [this](const wchar_t*, const wchar_t* key, float) {
            if (key) m_Messages.push_back(tz2::toNarrow(key));
        };
        calls.showMessageText = [this](const std::wstring& text, float) { m_Messages.push_back(tz2::toNarrow(text)); };
        calls.addIcon = [this](const tz2::PtrOf<Icon>& icon) {
            m_Items.m_Icons.push_back(icon);
            m_Log.push_back("add icon");
        };
        // Takes the icon out of both the owning list and the marked list, since a marked entry is
        // a bare pointer. The name is read after that, so something else must still hold the icon
        // during this call.
        calls.forgetIcon = [this](Icon* icon) {
            std::vector<tz2::PtrOf<Icon>>& icons = m_Items.m_Icons;
            icons.erase(std::remove(icons.begin(), icons.end(), tz2::PtrOf<Icon>(icon)), icons.end());
            m_Items.m_MarkedIcons.erase(std::remove(m_Items.m_MarkedIcons.begin(), m_Items.m_MarkedIcons.end(), icon),
                                        m_Items.m_MarkedIcons.end());
            m_Log.push_back("forget " + tz2::toNarrow(icon->getFile().getName()));
        };
        calls.markLayoutChanged = [this] { m_Log.push_back("layout changed"); };
        return calls;
    }

    std::wstring desk(const std::wstring& name) const { return m_Desktop + L"/" + name; }

    // Creates the icon only, not the file at its path; a test that needs the file writes it
    // itself. The returned pointer doesn't own the icon, which lives as long as m_Icons or another
    // PtrOf holds it.
    Icon* makeIcon(const std::wstring& path, IconKind kind, const tz2::Vector2Float& centre, float size)
    {
        const tz2::PtrOf<Icon> icon = tz2::makePtr<Icon>(m_IconHost, path, kind);
        icon->setSize(size);
        icon->setCurrentSize(size);
        icon->jumpToCentre(centre);
        m_Items.m_Icons.push_back(icon);
        return icon.get();
    }

    // Marking is kept twice, in the list and as a flag on each icon. The list is replaced, but
    // icons marked earlier keep their flag, so a test that changes the marking clears the old
    // flags first.
    void mark(const std::vector<Icon*>& icons)
    {
        m_Items.m_MarkedIcons = icons;
        for (Icon* icon : icons) icon->setMarked(true);
    }

    // The records as "code|source|target" lines, forward then back.
    std::vector<std::wstring> records() const
    {
        std::vector<std::wstring> lines;
        const FileOperationLists& ops = m_IconServices.records;
        // All forward records come before all back records. Moving a and b gives forward a,
        // forward b, back a, back b, not pairs.
        for (const auto* list : {&ops.m_ForwardOps, &ops.m_BackOps})
            for (const FileOperationRecord& record : *list)
                lines.push_back(std::to_wstring(int(record.getCode())) + L"|" + record.getSource() + L"|" +
                                record.getTarget());
        return lines;
    }

    std::wstring m_Desktop;
    // The shell's moves and copies need COM.
    tz2test::ComScope m_Com;
    ShellFileOperations m_Shell;
    // Hands the calls on to the shell's operations, so a recorded move also happens on disk and
    // the tests can look for the files.
    RecordingFileOperations m_Recording{&m_Shell};
    tz2test::RecordingSceneHost m_SceneHost;
    // Every theme picture is there, so a file's icon asks the shell for none.
    tz2test::QuietIconServices m_IconServices{m_Recording};
    tz2test::CountingGroupServices m_GroupServices;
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
    Selection m_Selection{m_Items};
    IconPlacement m_Placement{m_Items};
    SortOptions m_SortOptions;
    GroupHost m_GroupHost{m_IconHost, m_Items, m_SortOptions, m_GroupServices};
    DesktopPlaces m_Places;
    // Declared after the parts it is built on, so they exist before it and are destroyed after it.
    std::unique_ptr<DesktopFiles> m_Files;
    std::vector<std::string> m_Log;
    std::vector<std::string> m_Messages;
};

// Each row starts from two marked files and an empty folder In. In the last row the second move
// fails: both calls are still recorded, but only a.txt counts as moved, so one icon stays, only
// a.txt gets undo records, and one message is shown.
TEST_F(DesktopFilesTest, AMoveIntoAFolderGoesThroughTheSeamAndTakesOnlyTheMovedIconsOff)
{
    struct Row {
        const char* name;
        bool copy;
        int failing; // the recorded call that fails (-1: none)
        std::vector<std::string> calls;
        std::vector<std::wstring> moved; // the items that left the desktop folder
        const char* message;             // "" for none
    };
    const std::wstring a = desk(L"a.txt");
    const std::wstring b = desk(L"b.txt");
    const std::wstring inA = desk(L"In/a.txt");
    const std::wstring inB = desk(L"In/b.txt");
    const std::string moveA = "shell move " + tz2::toNarrow(a) + " > " + tz2::toNarrow(inA);
    const std::string moveB = "shell move " + tz2::toNarrow(b) + " > " + tz2::toNarrow(inB);
    const std::string copyA = "shell copy " + tz2::toNarrow(a) + " > " + tz2::toNarrow(inA);
    const std::string copyB = "shell copy " + tz2::toNarrow(b) + " > " + tz2::toNarrow(inB);
    const Row rows[] = {
        {"both moved", false, -1, {moveA, moveB}, {L"a.txt", L"b.txt"}, ""},
        {"both copied", true, -1, {copyA, copyB}, {}, ""},
        {"the second refused", false, 1, {moveA, moveB}, {L"a.txt"}, "movefailed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row before leaves its files in In, and CreateDirectoryW fails on a folder that
        // already exists, so everything is cleared before it is made again.
        emptyDesktop();
        m_Items.removeAll();
        m_IconServices.records = FileOperationLists();
        // Assigned in place: earlier calls and a planned failure are dropped while the pointer
        // held by m_Files stays good.
        m_Recording = RecordingFileOperations(&m_Shell);
        m_Log.clear();
        m_Messages.clear();
        ASSERT_TRUE(CreateDirectoryW(desk(L"In").c_str(), nullptr));
        for (const std::wstring& path : {a, b}) ASSERT_TRUE(tz2::writeFile(path, "token", 5));
        Icon* iconA = makeIcon(a, IconKind::File, tz2::Vector2Float(0.2f, 0.2f), 0.05f);
        Icon* iconB = makeIcon(b, IconKind::File, tz2::Vector2Float(0.4f, 0.2f), 0.05f);
        mark({iconA, iconB});
        // The index counts from zero, so 1 fails the second call.
        if (row.failing >= 0) m_Recording.failCall(size_t(row.failing));

        m_Files->moveMarkedIntoFolder(desk(L"In"), row.copy);

        std::vector<std::string> calls;
        for (const std::wstring& call : m_Recording.calls()) calls.push_back(tz2::toNarrow(call));
        EXPECT_EQ(calls, row.calls);
        std::vector<std::string> expectedLog;
        std::vector<std::wstring> expectedRecords;
        for (const std::wstring& name : row.moved) {
            // Goes through Filename::getName as forgetIcon does, so both sides form the name the
            // same way.
            expectedLog.push_back("forget " + tz2::toNarrow(tz2::Filename(desk(name).c_str()).getName()));
            expectedRecords.push_back(L"1|" + desk(name) + L"|" + desk(L"In/" + name));
        }
        // The way back swaps source and target under the same code. A copy leaves moved empty, so
        // no record at all is expected for it.
        for (const std::wstring& name : row.moved)
            expectedRecords.push_back(L"1|" + desk(L"In/" + name) + L"|" + desk(name));
        // Expected in each row, even for the copies, where no icon leaves the desktop.
        expectedLog.push_back("layout changed");
        EXPECT_EQ(m_Log, expectedLog);
        EXPECT_EQ(records(), expectedRecords);
        EXPECT_EQ(m_Items.m_RemovedIcons.size(), row.moved.size()) << "the moved icons shrink away";
        EXPECT_EQ(m_Items.m_Icons.size(), 2 - row.moved.size());
        for (const std::wstring& name : row.moved) {
            EXPECT_FALSE(tz2::fileExists(desk(name))) << tz2::toNarrow(name);
            EXPECT_TRUE(tz2::fileExists(desk(L"In/" + name))) << tz2::toNarrow(name);
        }
        const std::vector<std::string> messages =
            *row.message ? std::vector<std::string>{row.message} : std::vector<std::string>();
        EXPECT_EQ(m_Messages, messages);
    }
}

TEST_F(DesktopFilesTest, APasteOfCutIconsMovesThemToThePointerOnceAndTouchesNoFile)
{
    // No files are written for these paths, as a paste of cut icons is expected to work on the
    // icons alone.
    Icon* first = makeIcon(desk(L"a.txt"), IconKind::File, tz2::Vector2Float(0.2f, 0.2f), 0.054f);
    Icon* second = makeIcon(desk(L"b.txt"), IconKind::File, tz2::Vector2Float(0.4f, 0.2f), 0.054f);
    Icon* left = makeIcon(desk(L"c.txt"), IconKind::File, tz2::Vector2Float(0.9f, 0.9f), 0.054f);
    mark({first, second});
    m_Files->cutIcons();
    EXPECT_TRUE(m_Files->isInIconClipboard(first));
    EXPECT_TRUE(m_Files->isInIconClipboard(second));
    EXPECT_FALSE(m_Files->isInIconClipboard(left));
    EXPECT_TRUE(m_Files->dragDrop().m_bCutPending);

    // The marking changes between the cut and the paste: the cut's icons
    // are pasted, nothing else.
    first->setMarked(false);
    second->setMarked(false);
    mark({left});
    // With no offset and a scale of 1, scene units equal normalized ones, so the pointer can be
    // compared with an icon's centre directly.
    m_Views.m_DesktopView = CameraView{0.0f, 0.0f, 1.0f, 1.0f};
    m_GroupServices.pointer = tz2::Vector2Float(0.6f, 0.5f);
    m_Files->pasteIcons(false);

    EXPECT_TRUE(m_Recording.calls().empty()) << "a cut's paste moves icons, no file";
    // The pasted icons become the marked ones, in the order they were cut, and replace the marking
    // made in between.
    EXPECT_EQ(m_Items.m_MarkedIcons, (std::vector<Icon*>{first, second}));
    EXPECT_FALSE(left->isMarked());
    // At the pointer at the pasted size (0.027 of the view's width), the
    // second as far from the first as before at that scale.
    EXPECT_NEAR(first->getSize(), 0.027f, 1e-6f);
    EXPECT_NEAR(second->getSize(), 0.027f, 1e-6f);
    EXPECT_NEAR(first->getCentre().x, 0.6f, 1e-5f);
    EXPECT_NEAR(first->getCentre().y, 0.5f, 1e-5f);
    // The icons were 0.2 apart at size 0.054. Pasted at 0.027 the scale is 0.5, which leaves 0.1
    // between them.
    EXPECT_NEAR(second->getCentre().x - first->getCentre().x, 0.1f, 1e-5f);
    EXPECT_EQ(m_Log, std::vector<std::string>{"layout changed"});
    EXPECT_FALSE(m_Files->dragDrop().m_bCutPending);
    EXPECT_FALSE(m_Files->hasIconsToPaste());

    // A cut pastes once.
    m_GroupServices.pointer = tz2::Vector2Float(0.1f, 0.1f);
    // The pointer has moved away from the first paste, so a second move would show in the centre
    // and as another log entry.
    m_Files->pasteIcons(false);
    EXPECT_NEAR(first->getCentre().x, 0.6f, 1e-5f);
    EXPECT_EQ(m_Log.size(), 1u);
}

// The acceptable file is handed over before the desktop folder, so the refusal has to cover an
// item that was already taken in.
TEST_F(DesktopFilesTest, ADropHoldingTheDesktopFolderIsRefusedWholeAndChangesNothing)
{
    const std::wstring outside = tz2test::makeTempFolder(L"filesdrop") + L"/outside.txt";
    ASSERT_TRUE(tz2::writeFile(outside, "token", 5));
    Icon* kept = makeIcon(desk(L"a.txt"), IconKind::File, tz2::Vector2Float(0.2f, 0.2f), 0.05f);
    mark({kept});

    m_Files->onDropBegin(tz2::Vector2Float(120.0f, 80.0f));
    m_Files->onDropFile(outside);
    m_Files->onDropFile(m_Desktop);
    EXPECT_FALSE(m_Files->processDroppedFiles(false, false));

    EXPECT_TRUE(m_Recording.calls().empty()) << "nothing reaches the seam";
    EXPECT_TRUE(tz2::fileExists(outside)) << "the other file stays where it was";
    EXPECT_FALSE(tz2::fileExists(desk(L"outside.txt")));
    EXPECT_EQ(m_Items.m_Icons.size(), 1u) << "no icon is made";
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(m_Files->dragDrop().m_DroppedFiles.empty()) << "nothing stays pending";
    EXPECT_EQ(m_Log, std::vector<std::string>{"pointer to 120,80"}) << "no layout change";
    // Asserted, not just expected, so the test stops before reading the first entry of an empty
    // list.
    ASSERT_EQ(m_Messages.size(), 1u);
    // The loaded dropfailed text followed by the name of the refused folder; outside.txt isn't
    // named.
    EXPECT_EQ(m_Messages[0], "Not dropped -Desktop");
    // A drop begins with nothing marked.
    EXPECT_TRUE(m_Items.m_MarkedIcons.empty());
    EXPECT_FALSE(kept->isMarked());
}

} // namespace
