// The desktop folder's icons through a Tarvek without the desktop: the
// start-up listing, the resynchronisation the folder watcher wakes (files
// made, renamed and deleted by the test), the skip rules, a folder that
// cannot be listed, groups losing their last member, and that nothing of
// the application points to an icon or group it forgot.
#include "app/DirectoryManager.h"
#include "desktop/core/frame/CentredMessage.h"
#include "desktop/interaction/input/gestures/GridArrangeGesture.h"
#include "desktop/items/DesktopListing.h"
#include "desktop/items/ListenToDir.h"
#include "fund/io/file/File.h"
#include "fund/object/ObjectManager.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/graphic/Text.h"
#include "platform/UniqueHandle.h"
#include "support/CarryStart.h"
#include "support/HeadlessTarvek.h"
#include "support/TestSupport.h"
#include "support/WakeWindow.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace tz2test;

constexpr DWORD kSettleMs = 150;
constexpr DWORD kDeadlineMs = 5000;

const std::string kListingTexts = "textcenter\tfilesadded\t new\n"
                                  "textcenter\tfilesdel\t gone\n";

bool makeFile(const std::wstring& path) { return tz2::writeFile(path, "x", 1); }

// The "\\?\" form of a folder, and of an entry of it: the name as it
// stands, as another program can make one that the platform otherwise
// reads differently ("a ", "a.", "COM1.log").
std::wstring exactFolder(const std::wstring& folder)
{
    std::wstring path = folder;
    std::replace(path.begin(), path.end(), L'/', L'\\');
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    return L"\\\\?\\" + path;
}

std::wstring exactPath(const std::wstring& folder, const std::wstring& name)
{
    return exactFolder(folder) + L"\\" + name;
}

// Everything in the folder (its "\\?\" form) goes.
void emptyExactFolder(const std::wstring& exact)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((exact + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = exact + L"\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            emptyExactFolder(path);
            RemoveDirectoryW(path.c_str());
        } else {
            DeleteFileW(path.c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Everything in the folder goes, whatever its names.
void emptyFolder(const std::wstring& folder) { emptyExactFolder(exactFolder(folder)); }

// The application with what the tests look into.
class ListingTarvek : public HeadlessTarvek {
public:
    // The centred message starts afresh (a shown one would drop the next)
    // and writes into `text`.
    void resetCentredMessage(tz2::Text* text)
    {
        CentredMessage& message = overlays().centredMessage();
        message.~CentredMessage();
        new (&message) CentredMessage(OverlayLook{sceneHost(), colors(), labelFont()});
        message.attach(text, nullptr, nullptr);
    }

    // Every single pointer of the application that may hold an icon, for
    // the test to fill.
    std::vector<Icon**> iconPointers()
    {
        return {&gestures().m_pOpenWithTarget,
                &hover().m_pHoveredIcon,
                &hover().m_pHoveredUnselectableIcon,
                &hover().m_pPickedIcon,
                &hover().m_pNearestIcon,
                &hover().m_pFocalDepthIcon,
                &hover().m_pHandlePicture,
                &hover().m_pHoveredHandleIcons[0],
                &hover().m_pHoveredHandleIcons[3],
                &views().m_pZoomTarget,
                &menuIcon(),
                &seedIcon(),
                &items().m_pOriginIcon,
                &items().m_pTrashIcon,
                &items().m_pComputerIcon,
                &items().m_pJumpIcon,
                &topBar().state().m_pMoveButton,
                &topBar().state().m_pZoomButton};
    }
    std::vector<Group**> groupPointers()
    {
        return {&hover().m_pHoveredGroup, &hover().m_pHoveredMarkerGroup, &hover().m_pHighlightedGroup};
    }
    // The icon lists that borrow icons.
    std::vector<std::vector<Icon*>*> iconLists()
    {
        return {&items().m_MarkedIcons, &views().m_ZoomTargets, &views().m_CarriedIcons, &spaces().m_ScreenSpaceMarked,
                &spaces().m_DesktopSpaceMarked};
    }

    // Whether the pointer's value stands anywhere in the application object
    // itself (every member group is held by value), whoever put it there.
    bool holdsPointer(const void* object) const
    {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(static_cast<const Tarvek*>(this));
        for (size_t at = 0; at + sizeof(void*) <= sizeof(Tarvek); at += alignof(void*)) {
            const void* value = nullptr;
            std::memcpy(&value, bytes + at, sizeof value);
            if (value == object) return true;
        }
        return false;
    }
};

class ListingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        programFolders();
        m_Desktop = desktopFolder();
        emptyFolder(m_Desktop);
    }

    void TearDown() override
    {
        if (m_Tarvek) {
            m_Tarvek->workers().stopAll();
            m_Tarvek->resetCentredMessage(nullptr);
        }
        m_Tarvek.reset();
        emptyFolder(m_Desktop);
    }

    std::wstring desk(const std::wstring& name) const { return m_Desktop + L"/" + name; }

    // A Tarvek with an origin icon in the middle of the desktop space, the
    // folder listed as at start-up.
    void start()
    {
        m_Tarvek = std::make_unique<ListingTarvek>();
        ASSERT_TRUE(m_Tarvek->setUp());
        ASSERT_TRUE(m_Tarvek->loadTexts(HeadlessTarvek::kIconTexts + kListingTexts));
        m_Message = new tz2::Text;
        m_Tarvek->resetCentredMessage(m_Message.get());
        Icon* origin = m_Tarvek->makeIcon(m_Tarvek->themePath(L"origin.png"), IconKind::Origin);
        origin->setSize(0.02f);
        origin->setCurrentSize(0.02f);
        origin->jumpToCentre(tz2::Vector2Float(0.5f, 0.5f));
        m_Tarvek->items().m_pOriginIcon = origin;
        m_Tarvek->icons().collectDesktopIcons();
    }

    // The watcher on the desktop folder, waking the test's window, once it
    // is seen listening.
    void startWatcher()
    {
        ListenToDir* watcher = m_Tarvek->workers().m_ListenToDir;
        ASSERT_NE(watcher, nullptr);
        watcher->setPath(m_Desktop);
        watcher->setWake(m_Wake.wake());
        ASSERT_TRUE(watcher->start());
        const ULONGLONG deadline = GetTickCount64() + kDeadlineMs;
        bool seen = false;
        for (int i = 0; !seen && GetTickCount64() < deadline; ++i) {
            const std::wstring probe = desk(L"probe" + std::to_wstring(i) + L".tmp");
            ASSERT_TRUE(makeFile(probe) && DeleteFileW(probe.c_str()));
            seen = m_Wake.waitForWake(200);
        }
        ASSERT_TRUE(seen) << "the watcher never reported the probes";
        Sleep(kSettleMs);
        watcher->takeChanged();
        m_Wake.takeWakes();
    }

    // As the idle pump does: sleeps until a worker wakes it, then the
    // update's poll. Answers the message shown ("" for none).
    std::wstring pumpAndPoll()
    {
        m_Tarvek->resetCentredMessage(m_Message.get());
        m_Message->setText(L"");
        EXPECT_TRUE(m_Wake.waitForWake(kDeadlineMs)) << "no wake-up after the change";
        // Every notification of the change has come before the poll, so
        // that none is left to wake the next step early.
        Sleep(kSettleMs);
        if (m_Tarvek->workers().takeFolderChanged()) m_Tarvek->icons().syncDesktopFolder();
        m_Wake.takeWakes();
        return m_Message->getText();
    }

    std::wstring resync()
    {
        m_Tarvek->resetCentredMessage(m_Message.get());
        m_Message->setText(L"");
        m_Tarvek->icons().syncDesktopFolder();
        return m_Message->getText();
    }

    // The file-system icons by path.
    std::map<std::wstring, Icon*> fileIcons() const
    {
        std::map<std::wstring, Icon*> icons;
        for (const tz2::PtrOf<Icon>& icon : m_Tarvek->items().m_Icons) {
            if (!icon->isFileSystemItem()) continue;
            EXPECT_TRUE(icons.emplace(icon->getFile().getFullPath(), icon.get()).second)
                << "two icons of " << tz2::toNarrow(icon->getFile().getFullPath());
        }
        return icons;
    }

    std::map<std::wstring, IconKind> fileKinds() const
    {
        std::map<std::wstring, IconKind> kinds;
        for (const auto& entry : fileIcons()) kinds[entry.first] = entry.second->getKind();
        return kinds;
    }

    bool isOnRemovalList(const std::wstring& path) const
    {
        for (const tz2::PtrOf<Icon>& icon : m_Tarvek->items().m_RemovedIcons)
            if (icon->getFile().getFullPath() == path) return icon->isRemoved() && icon->getTargetSize() == 0.0f;
        return false;
    }

    std::wstring m_Desktop;
    std::unique_ptr<ListingTarvek> m_Tarvek;
    tz2::PtrOf<tz2::Text> m_Message;
    WakeWindow m_Wake;
};

TEST_F(ListingTest, IconsComeAndGoWithTheFolderWhileTheWatcherRuns)
{
    ASSERT_TRUE(makeFile(desk(L"a.txt")));
    ASSERT_TRUE(makeFile(desk(L"README")));
    ASSERT_TRUE(CreateDirectoryW(desk(L"a.b").c_str(), nullptr));
    start();
    // Start-up: the listing's kinds, "/" separators, files before folders.
    EXPECT_EQ(fileKinds(), (std::map<std::wstring, IconKind>{{desk(L"a.txt"), IconKind::File},
                                                             {desk(L"README"), IconKind::File},
                                                             {desk(L"a.b"), IconKind::Folder}}));
    ASSERT_EQ(m_Tarvek->items().m_Icons.back()->getFile().getFullPath(), desk(L"a.b"));
    EXPECT_EQ(m_Tarvek->icons().findIconByPath(desk(L"a.b")), m_Tarvek->items().m_Icons.back().get())
        << "exact lookups find the start-up folder";
    startWatcher();

    // New entries: a file without extension stays a file, a folder with a
    // dot a folder; they glide out of the origin.
    ASSERT_TRUE(makeFile(desk(L"new.txt")));
    ASSERT_TRUE(makeFile(desk(L"NOTES")));
    ASSERT_TRUE(CreateDirectoryW(desk(L"dir.x").c_str(), nullptr));
    EXPECT_EQ(pumpAndPoll(), L"3 new");
    std::map<std::wstring, IconKind> kinds = fileKinds();
    EXPECT_EQ(kinds[desk(L"new.txt")], IconKind::File);
    EXPECT_EQ(kinds[desk(L"NOTES")], IconKind::File);
    EXPECT_EQ(kinds[desk(L"dir.x")], IconKind::Folder);
    EXPECT_EQ(kinds.size(), 6u);
    Icon* made = fileIcons()[desk(L"new.txt")];
    EXPECT_NE(made->getCurrentPosition(), made->getPosition()) << "it glides from the origin";

    // A rename outside: the old icon shrinks away, the new name is added.
    ASSERT_TRUE(MoveFileW(desk(L"new.txt").c_str(), desk(L"renamed.txt").c_str()));
    EXPECT_EQ(pumpAndPoll(), L"1 new") << "added beats removed";
    kinds = fileKinds();
    EXPECT_EQ(kinds.count(desk(L"new.txt")), 0u);
    EXPECT_EQ(kinds.count(desk(L"renamed.txt")), 1u);
    EXPECT_TRUE(isOnRemovalList(desk(L"new.txt")));

    // Deleting: the count of the removed.
    ASSERT_TRUE(DeleteFileW(desk(L"a.txt").c_str()));
    ASSERT_TRUE(RemoveDirectoryW(desk(L"a.b").c_str()));
    EXPECT_EQ(pumpAndPoll(), L"2 gone");
    EXPECT_TRUE(isOnRemovalList(desk(L"a.txt")));
    EXPECT_TRUE(isOnRemovalList(desk(L"a.b")));
    EXPECT_EQ(fileKinds().size(), 4u);
    EXPECT_NE(m_Tarvek->items().m_pOriginIcon, nullptr) << "the scene's own icons stay";

    // Three made and one deleted before one poll: only the added count.
    for (const wchar_t* name : {L"x1.txt", L"x2.txt", L"x3.txt"}) ASSERT_TRUE(makeFile(desk(name)));
    ASSERT_TRUE(DeleteFileW(desk(L"README").c_str()));
    EXPECT_EQ(pumpAndPoll(), L"3 new");
    EXPECT_EQ(resync(), L"") << "nothing changed: no message";
}

TEST_F(ListingTest, ListedIconsTakeTheListingsSizesAndDrawTheirLabelsAfterTheFirstFrame)
{
    const std::string big(70000, 'b');
    ASSERT_TRUE(tz2::writeFile(desk(L"big.bin"), big.data(), big.size()));
    ASSERT_TRUE(tz2::writeFile(desk(L"five.txt"), "12345", 5));
    ASSERT_TRUE(CreateDirectoryW(desk(L"sub").c_str(), nullptr));
    start();
    std::map<std::wstring, Icon*> icons = fileIcons();
    ASSERT_EQ(icons.size(), 3u);
    const std::map<std::wstring, uint32_t> sizes = {
        {desk(L"big.bin"), 70000}, {desk(L"five.txt"), 5}, {desk(L"sub"), 0}};
    for (const auto& entry : icons) {
        SCOPED_TRACE(tz2::toNarrow(entry.first));
        EXPECT_EQ(entry.second->getFileSizeHigh(), 0u);
        EXPECT_EQ(entry.second->getFileSizeLow(), sizes.at(entry.first));
        EXPECT_TRUE(entry.second->isLabelPending());
        EXPECT_EQ(entry.second->getLabelTexture(), nullptr) << "no label before the first frame";
    }
    EXPECT_FALSE(m_Tarvek->items().m_pOriginIcon->isLabelPending()) << "icons made outside the listing draw theirs";
    EXPECT_EQ(m_Tarvek->pendingLabels().size(), 3u);

    // The run loop keeps turning, but the labels wait for the first frame.
    m_Tarvek->frameLoop().drawPendingLabels();
    m_Tarvek->frameLoop().decideKeepRunning();
    EXPECT_TRUE(m_Tarvek->isKeepRunning());
    EXPECT_EQ(m_Tarvek->pendingLabels().size(), 3u);

    const std::wstring log = initTestLogger();
    m_Tarvek->markFirstFramePresented();
    for (int frame = 0; frame < 10 && !m_Tarvek->pendingLabels().isEmpty(); ++frame)
        m_Tarvek->frameLoop().drawPendingLabels();
    EXPECT_TRUE(m_Tarvek->pendingLabels().isEmpty());
    const std::map<std::wstring, std::wstring> labels = {
        {desk(L"big.bin"), L"big"}, {desk(L"five.txt"), L"five"}, {desk(L"sub"), L"sub"}};
    for (const auto& entry : icons) {
        SCOPED_TRACE(tz2::toNarrow(entry.first));
        EXPECT_FALSE(entry.second->isLabelPending());
        EXPECT_TRUE(m_Tarvek->labelShows(*entry.second, labels.at(entry.first)));
    }
    m_Tarvek->frameLoop().drawPendingLabels();
    const std::string written = readFileBytes(log);
    const size_t first = written.find("Icon labels drawn.");
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(written.find("Icon labels drawn.", first + 1), std::string::npos) << "said once";
}

TEST_F(ListingTest, SkipRulesAtStartUpAndAtResynchronisation)
{
    struct Row {
        const wchar_t* name;
        bool folder;
        bool iconAtStartup;
        bool iconAtResync;
    };
    // Names differing only in case are one file here: "thumbs.ini" stands
    // for the lower-case name.
    const Row rows[] = {
        {L"Thumbs.db", false, false, false}, {L"Thumbs.txt", false, false, false}, {L"notes.db", false, false, false},
        {L"NOTES.DB", false, false, false},  {L"thumbs.ini", false, true, true},   {L"cam.orv", false, false, true},
        {L"Thumbs", true, true, false},      {L"store.db", true, true, false},     {L"keep.txt", false, true, true},
    };
    auto make = [&] {
        for (const Row& row : rows)
            ASSERT_TRUE(row.folder ? CreateDirectoryW(desk(row.name).c_str(), nullptr) != 0 : makeFile(desk(row.name)))
                << tz2::toNarrow(row.name);
    };
    make();
    start();
    std::map<std::wstring, Icon*> icons = fileIcons();
    for (const Row& row : rows)
        EXPECT_EQ(icons.count(desk(row.name)), row.iconAtStartup ? 1u : 0u) << "start-up: " << tz2::toNarrow(row.name);

    emptyFolder(m_Desktop);
    EXPECT_EQ(resync(), std::to_wstring(icons.size()) + L" gone");
    make();
    resync();
    icons = fileIcons();
    for (const Row& row : rows)
        EXPECT_EQ(icons.count(desk(row.name)), row.iconAtResync ? 1u : 0u) << "resync: " << tz2::toNarrow(row.name);
}

// Names the platform reads as other names or as devices, made by another
// program, and names that such a name would be taken for: each keeps its
// own icon, spelled as on disk, and that icon its place over a save, a
// restart, a reload of the layout and a resynchronisation. What the
// listing skips gets no icon from a record either.
TEST_F(ListingTest, OddNamesKeepTheirOwnIconsAndPlaces)
{
    struct Row {
        const wchar_t* name;
        bool folder;
        bool iconAtStartup; // the start-up listing's skip rules
        bool iconAtResync;
    };
    const Row rows[] = {
        {L"a ", false, true, true},        {L"a.", false, true, true},          {L"b. .", false, true, true},
        {L"COM1.log", false, true, true},  {L"nul.txt", true, true, true},      {L"plain.txt.", false, true, true},
        {L"plain.txt", true, true, true},  {L"x.orv.", true, true, true},       {L"x.orv", false, false, true},
        {L"Thumbs.db.", true, true, true}, {L"Thumbs.db", false, false, false}, {L"keep.txt", false, true, true},
    };
    emptyFolder(programFolders().user);
    for (const Row& row : rows) {
        const std::wstring path = exactPath(m_Desktop, row.name);
        if (row.folder) {
            ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << tz2::toNarrow(row.name);
        } else {
            tz2::FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
            ASSERT_TRUE(file) << tz2::toNarrow(row.name);
        }
    }
    auto restart = [&] {
        m_Tarvek->workers().stopAll();
        m_Tarvek->resetCentredMessage(nullptr);
        m_Tarvek.reset();
        start();
        m_Tarvek->layout().restoreLayoutAtStartup();
    };
    // Each icon of a row where the table says, of the entry's kind.
    auto expectIcons = [&](bool startup, const std::map<std::wstring, tz2::Vector2Float>& places, const char* when) {
        const std::map<std::wstring, Icon*> icons = fileIcons();
        size_t expected = 0;
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(when) + ": \"" + tz2::toNarrow(row.name) + "\"");
            const auto found = icons.find(desk(row.name));
            if (!(startup ? row.iconAtStartup : row.iconAtResync)) {
                EXPECT_EQ(found, icons.end()) << "an icon for what the listing skips";
                continue;
            }
            ++expected;
            ASSERT_NE(found, icons.end()) << "no icon spelled as on disk";
            EXPECT_EQ(found->second->getKind(), row.folder ? IconKind::Folder : IconKind::File);
            if (const auto place = places.find(row.name); place != places.end()) {
                EXPECT_EQ(found->second->getPosition(), place->second)
                    << "the icon stands at " << found->second->getPosition().x << ", " << found->second->getPosition().y
                    << ", not at " << place->second.x << ", " << place->second.y;
            }
        }
        EXPECT_EQ(icons.size(), expected) << "icons for names that are not on disk";
    };

    start();
    m_Tarvek->layout().restoreLayoutAtStartup();
    expectIcons(true, {}, "listed");
    // Each icon gets a place of its own, saved.
    std::map<std::wstring, tz2::Vector2Float> places;
    float column = 1.0f;
    for (const Row& row : rows) {
        Icon* icon = fileIcons()[desk(row.name)];
        if (!icon) continue;
        places[row.name] = tz2::Vector2Float(0.0625f * column++, 0.25f);
        icon->jumpToPosition(places[row.name]);
    }
    m_Tarvek->layout().markLayoutChanged();
    ASSERT_TRUE(m_Tarvek->layout().flushLayout());

    restart();
    expectIcons(true, places, "after a restart");
    m_Tarvek->layout().reloadCurrentSnapshot();
    expectIcons(true, places, "after a reload of the layout");
    // The resynchronisation adds what only the start-up skips, and keeps
    // every other icon where it stands.
    EXPECT_EQ(resync(), L"1 new");
    expectIcons(false, places, "after a resynchronisation");
    Icon* orv = fileIcons()[desk(L"x.orv")];
    ASSERT_NE(orv, nullptr);
    orv->jumpToPosition(places[L"x.orv"] = tz2::Vector2Float(0.9375f, 0.75f));
    m_Tarvek->layout().markLayoutChanged();
    ASSERT_TRUE(m_Tarvek->layout().flushLayout());
    m_Tarvek->layout().reloadCurrentSnapshot();
    expectIcons(false, places, "after a reload of the resynchronised layout");
    // A start leaves out what its listing skips, whatever the layout holds.
    restart();
    expectIcons(true, places, "after a second restart");
    emptyFolder(programFolders().user);
}

TEST_F(ListingTest, AFolderThatCannotBeListedChangesNothing)
{
    ASSERT_TRUE(makeFile(desk(L"a.txt")));
    ASSERT_TRUE(CreateDirectoryW(desk(L"sub").c_str(), nullptr));
    start();
    const std::map<std::wstring, Icon*> before = fileIcons();
    ASSERT_EQ(before.size(), 2u);

    std::vector<DesktopEntry> entries{{L"left over", IconKind::File}};
    EXPECT_FALSE(listDesktopFolder(desk(L"a.txt"), entries)) << "a file is no folder to list";
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(listDesktopFolder(desk(L"missing"), entries));

    // "root" on something that cannot be listed: the icons stay, nothing
    // shrinks, no message.
    tz2::getDirectoryManager().addDirectory("root", desk(L"a.txt"));
    EXPECT_EQ(resync(), L"");
    EXPECT_EQ(fileIcons(), before);
    EXPECT_TRUE(m_Tarvek->items().m_RemovedIcons.empty());
    tz2::getDirectoryManager().addDirectory("root", m_Desktop);
    EXPECT_EQ(resync(), L"");
    EXPECT_EQ(fileIcons(), before);
}

TEST_F(ListingTest, AGroupLosingItsLastMemberDissolvesAndNothingPointsToWhatWent)
{
    ASSERT_TRUE(makeFile(desk(L"one.txt")));
    ASSERT_TRUE(makeFile(desk(L"two.txt")));
    start();
    Icon* one = fileIcons()[desk(L"one.txt")];
    Icon* two = fileIcons()[desk(L"two.txt")];
    std::vector<Icon*> members{one};
    Group* group = m_Tarvek->makeGroup();
    group->create(members, GroupShape::Rectangle, false);
    ASSERT_EQ(m_Tarvek->items().m_Groups.size(), 1u);
    std::vector<Icon*> markers;
    group->collectMarkers(markers);
    ASSERT_EQ(markers.size(), 4u);
    std::vector<unsigned> markerObjects;
    for (Icon* marker : markers) markerObjects.push_back(static_cast<tz2::Object*>(marker)->getId());

    // Everything that can borrow points at the vanishing icon and group.
    for (Icon** pointer : m_Tarvek->iconPointers()) *pointer = one;
    for (std::vector<Icon*>* list : m_Tarvek->iconLists()) list->assign({two, one, one});
    for (Group** pointer : m_Tarvek->groupPointers()) *pointer = group;
    m_Tarvek->items().m_pOriginIcon = nullptr; // the origin is no file; tested below on its own
    ASSERT_TRUE(m_Tarvek->selection().assignKeyShortcut('K', {one, two}));
    // A carry anchored to it, the places of both kept for its cancel.
    const tz2::Vector2Float twoAt = two->getPosition();
    tz2test::startCarry(m_Tarvek->mouse(), *one);
    ASSERT_EQ(m_Tarvek->mouse().view().heldAnchor, one);
    m_Tarvek->mouse().armJumpPlacement(*one);
    ASSERT_TRUE(m_Tarvek->mouse().view().jumpPlacementPending);

    ASSERT_TRUE(DeleteFileW(desk(L"one.txt").c_str()));
    EXPECT_EQ(resync(), L"1 gone");
    EXPECT_TRUE(m_Tarvek->items().m_Groups.empty()) << "the group dissolved and went";
    EXPECT_EQ(one->getGroup(), nullptr);
    for (unsigned id : markerObjects)
        EXPECT_EQ(tz2::ObjectManager::instance().findObject(id), nullptr) << "its markers are deleted";
    EXPECT_FALSE(m_Tarvek->holdsPointer(one)) << "a member of the application still points to the icon";
    EXPECT_FALSE(m_Tarvek->holdsPointer(group)) << "a member of the application still points to the group";
    EXPECT_TRUE(m_Tarvek->mouse().view().carrying) << "the carry goes on with the other icon";
    EXPECT_EQ(m_Tarvek->mouse().view().heldAnchor, nullptr) << "the carry let go of the icon";
    // Its cancel puts back what is left and touches nothing that went.
    two->jumpToPosition(twoAt + tz2::Vector2Float(0.5f, 0.5f));
    EXPECT_TRUE(m_Tarvek->mouse().gestures().cancel());
    EXPECT_EQ(two->getPosition(), twoAt);
    EXPECT_FALSE(m_Tarvek->mouse().view().jumpPlacementPending) << "the view waits for an icon that went";
    for (std::vector<Icon*>* list : m_Tarvek->iconLists()) EXPECT_EQ(*list, std::vector<Icon*>{two});
    const KeyShortcutGroup* keyed = m_Tarvek->items().m_KeyShortcuts.findGroup('K');
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed->icons, std::vector<Icon*>{two}) << "the hotkey group keeps the other icon only";
    EXPECT_EQ(m_Tarvek->icons().findIconByPath(desk(L"one.txt")), nullptr);
    EXPECT_TRUE(isOnRemovalList(desk(L"one.txt")));

    // The scene's own icons and every other single pointer, forgotten one
    // by one.
    for (Icon** pointer : m_Tarvek->iconPointers()) {
        Icon* icon = m_Tarvek->makeIcon(m_Tarvek->themePath(L"pic.png"), IconKind::Plain);
        *pointer = icon;
        const tz2::PtrOf<Icon> keep(icon);
        m_Tarvek->icons().forgetIcon(icon, true);
        EXPECT_FALSE(m_Tarvek->holdsPointer(icon));
    }

    // The running gesture lets go of an icon it holds (a picture whose
    // corner handle the left press took).
    Icon* picture = m_Tarvek->makeIcon(m_Tarvek->themePath(L"pic.png"), IconKind::Plain);
    const tz2::PtrOf<Icon> keep(picture);
    m_Tarvek->spaces().m_bBackSpaceMode = true;
    m_Tarvek->hover().m_bOverResizeHandle = true;
    m_Tarvek->hover().m_pHandlePicture = picture;
    m_Tarvek->hover().m_pHoveredHandleIcons[2] = picture;
    m_Tarvek->mouse().onLeftDown();
    ASSERT_TRUE(m_Tarvek->mouse().view().resizing);
    m_Tarvek->icons().forgetIcon(picture, true);
    EXPECT_FALSE(m_Tarvek->mouse().view().resizing);

    // A rectangle group's re-arrangement lets go of its group as the group
    // goes, and ends with the next move.
    std::vector<Icon*> others{two};
    Group* rearranged = m_Tarvek->makeGroup();
    rearranged->create(others, GroupShape::Rectangle, false);
    MouseRouter& mouse = m_Tarvek->mouse();
    mouse.gestures().start(std::make_unique<GridArrangeGesture>(
        mouse.gestureContext(), *rearranged, tz2::Vector2Float(0.0f, 0.0f), tz2::Vector2Float(0.0f, 0.0f), false));
    ASSERT_TRUE(mouse.isArranging());
    m_Tarvek->icons().forgetGroup(rearranged);
    mouse.gestures().move(PointerSample());
    EXPECT_FALSE(mouse.isArranging());
}

// Only a group left without members dissolves: one that loses some of
// them at a resynchronisation stays with the others, its markers with it.
TEST_F(ListingTest, AGroupLosingSomeOfItsMembersStaysWithTheOthers)
{
    struct Row {
        const char* name;
        GroupShape shape;
        int members;
        int vanishing;
    };
    const Row rows[] = {
        {"a rectangle of two losing one", GroupShape::Rectangle, 2, 1},
        {"a rectangle of three losing two", GroupShape::Rectangle, 3, 2},
        {"a line of two losing one", GroupShape::Line, 2, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (m_Tarvek) m_Tarvek->resetCentredMessage(nullptr);
        m_Tarvek.reset();
        emptyFolder(m_Desktop);
        std::vector<std::wstring> names;
        for (int i = 0; i < row.members; ++i) {
            names.push_back(desk(L"member" + std::to_wstring(i) + L".txt"));
            ASSERT_TRUE(makeFile(names.back()));
        }
        start();
        std::vector<Icon*> members;
        for (const std::wstring& name : names) members.push_back(fileIcons()[name]);
        Group* group = m_Tarvek->makeGroup();
        std::vector<Icon*> given = members;
        group->create(given, row.shape, false);
        ASSERT_EQ(m_Tarvek->items().m_Groups.size(), 1u);
        std::vector<Icon*> markers;
        group->collectMarkers(markers);
        const int count = group->getMemberCount();

        for (int i = 0; i < row.vanishing; ++i) ASSERT_TRUE(DeleteFileW(names[size_t(i)].c_str()));
        EXPECT_EQ(resync(), std::to_wstring(row.vanishing) + L" gone");
        ASSERT_EQ(m_Tarvek->items().m_Groups.size(), 1u) << "the group stays";
        EXPECT_EQ(m_Tarvek->items().m_Groups.front().get(), group);
        EXPECT_EQ(group->getMemberCount(), count - row.vanishing);
        for (size_t i = size_t(row.vanishing); i < members.size(); ++i) {
            EXPECT_EQ(members[i]->getGroup(), group);
            EXPECT_TRUE(group->contains(members[i]));
        }
        std::vector<Icon*> markersAfter;
        group->collectMarkers(markersAfter);
        EXPECT_EQ(markersAfter, markers);
    }
}

TEST_F(ListingTest, PruningTakesAwayOnlyMarkedFilesThatAreGone)
{
    for (const wchar_t* name : {L"kept.txt", L"gone.txt", L"flies.txt"}) ASSERT_TRUE(makeFile(desk(name)));
    ASSERT_TRUE(CreateDirectoryW(desk(L"folder").c_str(), nullptr));
    start();
    std::map<std::wstring, Icon*> icons = fileIcons();
    Icon* note = m_Tarvek->makeIcon(L"no/such/picture.png", IconKind::Text);
    std::vector<Icon*> marked{icons[desk(L"kept.txt")], icons[desk(L"gone.txt")], note, icons[desk(L"folder")],
                              m_Tarvek->items().m_pOriginIcon};
    for (Icon* icon : marked) icon->setMarked(true);
    m_Tarvek->items().m_MarkedIcons = marked;

    EXPECT_FALSE(m_Tarvek->icons().pruneVanishedIcons(false)) << "everything still there";
    EXPECT_EQ(m_Tarvek->items().m_MarkedIcons, marked);

    ASSERT_TRUE(DeleteFileW(desk(L"gone.txt").c_str()));
    ASSERT_TRUE(RemoveDirectoryW(desk(L"folder").c_str()));
    EXPECT_TRUE(m_Tarvek->icons().pruneVanishedIcons(false));
    EXPECT_EQ(m_Tarvek->items().m_MarkedIcons,
              (std::vector<Icon*>{icons[desk(L"kept.txt")], note, m_Tarvek->items().m_pOriginIcon}))
        << "a note names no file of the desktop: it stays";
    EXPECT_TRUE(isOnRemovalList(desk(L"gone.txt")));
    EXPECT_TRUE(isOnRemovalList(desk(L"folder")));
    EXPECT_EQ(fileIcons().count(desk(L"gone.txt")), 0u);

    // To the pointer: the icon flies there instead of shrinking.
    Icon* flies = icons[desk(L"flies.txt")];
    flies->setMarked(true);
    m_Tarvek->items().m_MarkedIcons.push_back(flies);
    ASSERT_TRUE(DeleteFileW(desk(L"flies.txt").c_str()));
    EXPECT_TRUE(m_Tarvek->icons().pruneVanishedIcons(true));
    const tz2::Vector2Float pointer(
        m_Tarvek->camera().getViewOffsetX() + m_Tarvek->getNormalizedX() / m_Tarvek->camera().getViewZoomX(),
        m_Tarvek->camera().getViewOffsetY() + m_Tarvek->getNormalizedY() / m_Tarvek->camera().getViewZoomY());
    EXPECT_NEAR(flies->getCentre().x, pointer.x, 1e-5f);
    EXPECT_NEAR(flies->getCentre().y, pointer.y, 1e-5f);
    EXPECT_TRUE(flies->isRemoved());
    EXPECT_NE(flies->getTargetSize(), 0.0f);
}

TEST_F(ListingTest, LookupWithoutCaseFoldsCaseAndSlashes)
{
    start();
    Icon* plain = m_Tarvek->makeIcon(desk(L"Report.TXT"), IconKind::File);
    Icon* accented = m_Tarvek->makeIcon(desk(L"\u00c9t\u00e9.txt"), IconKind::File);
    struct Row {
        std::wstring key;
        Icon* expected;
    };
    std::wstring backslashed = desk(L"report.txt");
    for (wchar_t& c : backslashed)
        if (c == L'/') c = L'\\';
    const Row rows[] = {
        {noCasePathKey(desk(L"Report.TXT")), plain},
        {noCasePathKey(desk(L"REPORT.txt")), plain},
        {noCasePathKey(backslashed), plain},
        {noCasePathKey(desk(L"\u00e9t\u00e9.txt")), accented},
        {noCasePathKey(desk(L"\u00c9T\u00c9.TXT")), accented},
        {noCasePathKey(desk(L"report.txt.bak")), nullptr},
        {noCasePathKey(desk(L"et\u00e9.txt")), nullptr},
    };
    for (const Row& row : rows)
        EXPECT_EQ(m_Tarvek->icons().findIconByPathNoCase(row.key), row.expected) << tz2::toNarrow(row.key);
}

} // namespace
