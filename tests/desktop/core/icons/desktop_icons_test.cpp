// The icons part built alone, on a recording renderer and recording calls:
// a resynchronisation with a vanished file and a new one, a listing that
// fails, the pruning of marked files that are gone, and forgetting an icon or
// a group everywhere (its own lists and pointers, and every borrower asked),
// and the hosts, made at their first ask on the part's own lists.
#include "desktop/core/icons/DesktopIcons.h"

#include "desktop/base/ColorScheme.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/base/FrameFlags.h"
#include "desktop/base/LabelFont.h"
#include "desktop/base/SceneElements.h"
#include "desktop/core/camera/DesktopCamera.h"
#include "desktop/items/DesktopListing.h"
#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconFrameState.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/Selection.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/io/file/logger/Logger.h"
#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/SpriteBlock.h"
#include "scene/texture/TextureManager.h"
#include "support/RecordingRenderer.h"
#include "support/RecordingSceneHost.h"
#include "support/StandInParts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Entries differ in their path alone; kind and last value are fixed, so a changed listing means a
// changed set of files.
DesktopEntry fileEntry(const std::wstring& path) { return DesktopEntry{path, IconKind::File, 1}; }

// The part over empty lists; what it asks of the rest is recorded.
struct IconsBench {
    // Runs after the members below have been initialised, so the part and the camera are already
    // whole when the first icon is made here.
    IconsBench()
    {
        const std::wstring log = tz2test::makeTempFolder(L"iconslog") + L"/logger.log";
        tz2::getLogger().init(tz2::Filename(log.c_str()));
        // One text per line: section, key and text, split by tabs. The centre texts begin with a
        // space because a count is put in front of them: 1 and " new" give "1 new".
        const std::string texts = "icon\torigin\tOrigin\nicon\ttrash\tRecycle bin\nicon\tcomputer\tComputer\n"
                                  "textcenter\tfilesadded\t new\ntextcenter\tfilesdel\t gone\n";
        const std::wstring file = tz2test::makeTempFolder(L"iconslang") + L"/english.txt";
        EXPECT_TRUE(tz2::writeFile(file, texts.data(), texts.size()) && lang.Load(tz2::Filename(file.c_str())));
        // The blocks are made before the origin, since the icon host borrows the scene that holds
        // them.
        scene.m_pDesktopBlock = new tz2::RenderBlock;
        scene.m_pScreenSpace1Block = new tz2::RenderBlock;
        scene.m_pScreenSpace2Block = new tz2::RenderBlock;
        scene.m_pBackSpaceBlock = new tz2::RenderBlock;
        scene.m_pScreenSpaceSpriteBlock = new tz2::SpriteBlock;
        // An origin in the middle of the desktop space, as the scene has one.
        Icon* origin = make(L"data/textures/themes/Default/origin.png", IconKind::Origin);
        // Making the origin has already asked for the icon host, so every test starts with one
        // loan drawn.
        origin->setSize(0.02f);
        origin->setCurrentSize(0.02f);
        origin->jumpToCentre(tz2::Vector2Float(0.5f, 0.5f));
        items.m_pOriginIcon = origin;
    }

    // Builds the calls the part makes outwards. Each one answers from a field of the bench or
    // records that it was asked. They hold `this`, so the bench must stay where it is and outlive
    // the part that uses them.
    IconCalls calls()
    {
        IconCalls made;
        // The entries are filled in even when the result says the listing failed, so a caller has
        // to go by the result.
        made.listDesktopFolder = [this](std::vector<DesktopEntry>& entries) {
            entries = listing;
            return listable;
        };
        made.markLayoutChanged = [this] { ++layoutChanges; };
        made.buildSelectionRects = [this] { ++selectionRebuilds; };
        made.showCentredMessage = [this](const std::wstring& text, float) { messages.push_back(text); };
        made.forgetBorrowedIcon = [this](Icon* icon) { borrowersAsked.push_back(icon); };
        made.forgetBorrowedGroup = [this](Group* group) { groupBorrowersAsked.push_back(group); };
        made.renderer = [this]() -> tz2::Renderer* { return &renderer; };
        made.fileOperationRecords = [this]() -> FileOperationLists& { return records; };
        // Hands out references into the bench, among them the camera's, which is declared after
        // the part. A loan asked for during the part's construction would reach a camera that
        // doesn't exist yet.
        made.lendHost = [this] {
            ++loans;
            return IconHostLoan{settings, colors, labelFont, camera.views(), camera.spaces(), scene};
        };
        return made;
    }

    // Makes an icon on the part's own host and lists it. The returned raw pointer is kept alive by
    // the list alone, so a test that removes the icon needs a `PtrOf` of its own to go on using
    // it.
    Icon* make(const std::wstring& path, IconKind kind)
    {
        const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(icons.iconHost(), path, kind);
        icons.addIcon(owned);
        return owned.get();
    }
    // Sorted, so comparisons don't depend on the order of the list. Icons that name no file, such
    // as the origin, are left out.
    std::vector<std::wstring> listedPaths() const
    {
        std::vector<std::wstring> paths;
        for (const tz2::PtrOf<Icon>& icon : items.m_Icons)
            if (icon->isFileSystemItem()) paths.push_back(icon->getFile().getFullPath());
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    // True when the icon is on the removal list and also carries the removed flag. The pointer is
    // read only after it has been found on that list, which still owns it, so an icon already
    // deleted is compared by address and never dereferenced.
    bool retired(const Icon* icon) const
    {
        for (const tz2::PtrOf<Icon>& removed : items.m_RemovedIcons)
            if (removed.get() == icon) return icon->isRemoved();
        return false;
    }

    // Declaration order matters from here down: members are built in this order and destroyed in
    // reverse. The texture manager takes the renderer, and the scene host takes both.
    tz2test::RecordingRenderer renderer{1000, 800};
    tz2::TextureManager textures{&renderer};
    tz2test::RecordingSceneHost sceneHost{&renderer, &textures};
    FrameFlags frameFlags;
    tz2test::StandInPointer pointer{1000, 800};
    DesktopSettings settings;
    ColorScheme colors;
    LabelFont labelFont;
    tz2::Lang lang;
    SceneElements scene;
    FileOperationLists records;
    bool animating = false;

    // What the next ask for the desktop folder returns. Tests change it between two calls to
    // imitate files that come and go.
    std::vector<DesktopEntry> listing;
    // Set to false, it makes the listing fail.
    bool listable = true;
    int layoutChanges = 0;
    int loans = 0;
    int selectionRebuilds = 0;
    std::vector<std::wstring> messages;
    // Raw pointers kept for comparing addresses; nothing here keeps the icons alive.
    std::vector<Icon*> borrowersAsked;
    std::vector<Group*> groupBorrowersAsked;

    // The part first, as on the desktop: the camera and the marking take its
    // lists, and its hosts borrow the camera's views when first asked.
    DesktopIcons icons{{sceneHost, lang, camera, pointer, animating}, calls()};
    // Another name for the part's own lists, not a copy, so the tests, the selection and the
    // camera see the same icons.
    IconLists& items = icons.items();
    Selection selection{items};
    DesktopCamera camera{{items, selection, icons.placement(), frameFlags, pointer}, {}};
};

TEST(DesktopIcons, AResynchronisationAddsTheNewFileAndRetiresTheVanishedOne)
{
    IconsBench bench;
    bench.listing = {fileEntry(L"C:/desk/a.txt"), fileEntry(L"C:/desk/b.txt")};
    bench.icons.collectDesktopIcons();
    ASSERT_EQ(bench.listedPaths(), (std::vector<std::wstring>{L"C:/desk/a.txt", L"C:/desk/b.txt"}));
    Icon* kept = bench.icons.findIconByPath(L"C:/desk/a.txt");
    Icon* gone = bench.icons.findIconByPath(L"C:/desk/b.txt");
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(gone, nullptr);
    // The lookup ignores case and also treats backslashes and slashes as equal; the entry was
    // listed with slashes.
    EXPECT_EQ(bench.icons.findIconByPathNoCase(L"c:\\DESK\\B.TXT"), gone);
    // Both are marked, so the check after the resynchronisation shows that the vanished one leaves
    // the marked list and the kept one does not.
    bench.items.m_MarkedIcons = {kept, gone};
    // Collecting may have reported changes already; from here the count belongs to the
    // resynchronisation.
    bench.layoutChanges = 0;

    bench.listing = {fileEntry(L"C:/desk/a.txt"), fileEntry(L"C:/desk/c.txt")};
    bench.icons.syncDesktopFolder();
    EXPECT_EQ(bench.listedPaths(), (std::vector<std::wstring>{L"C:/desk/a.txt", L"C:/desk/c.txt"}));
    EXPECT_EQ(bench.icons.findIconByPath(L"C:/desk/a.txt"), kept) << "a listed file keeps its icon";
    EXPECT_EQ(bench.icons.findIconByPath(L"C:/desk/b.txt"), nullptr);
    EXPECT_TRUE(bench.retired(gone)) << "the vanished icon shrinks away on the removal list";
    EXPECT_EQ(gone->getTargetSize(), 0.0f);
    EXPECT_EQ(bench.items.m_MarkedIcons, std::vector<Icon*>{kept});
    EXPECT_EQ(bench.borrowersAsked, std::vector<Icon*>{gone}) << "every borrower lets the vanished icon go";
    EXPECT_GE(bench.layoutChanges, 2) << "the new icon's place and the vanished one";
    // Once for the whole resynchronisation, although one icon came and another went.
    EXPECT_EQ(bench.selectionRebuilds, 1);
    // One file was added and one vanished, yet there is a single message: the added count goes
    // first and the vanished one is not shown beside it.
    EXPECT_EQ(bench.messages, std::vector<std::wstring>{L"1 new"}) << "the count of the added shows";
    EXPECT_NE(bench.items.m_pOriginIcon, nullptr) << "the scene's own icons stay";

    // Only vanished files: their count shows.
    bench.messages.clear();
    // Now c.txt is missing and nothing is new, so the count of the vanished is what remains to
    // show.
    bench.listing = {fileEntry(L"C:/desk/a.txt")};
    bench.icons.syncDesktopFolder();
    EXPECT_EQ(bench.listedPaths(), std::vector<std::wstring>{L"C:/desk/a.txt"});
    EXPECT_EQ(bench.messages, std::vector<std::wstring>{L"1 gone"});
}

TEST(DesktopIcons, TheListingsAskTheShellIconKeysInOneBatchEach)
{
    IconsBench bench;
    std::vector<int> openAtAsk;
    // Notes at each ask how many batches are open. A 1 means the ask came inside one batch; 0
    // would mean outside any, and 2 a nested one. It is set after the bench has made its origin,
    // so that icon leaves no entry.
    bench.renderer.shellIconKey = [&](const tz2::Filename&, std::wstring& key) {
        openAtAsk.push_back(bench.renderer.shellIconKeyBatchesOpen);
        key = L"one";
        return true;
    };
    bench.listing = {fileEntry(L"C:/desk/a.txt"), fileEntry(L"C:/desk/b.txt")};
    bench.icons.collectDesktopIcons();
    // Two files, two asks, but a single batch begun and ended again, which is what the open count
    // of 0 confirms.
    EXPECT_EQ(openAtAsk, (std::vector<int>{1, 1}));
    EXPECT_EQ(bench.renderer.shellIconKeyBatchesBegun, 1);
    EXPECT_EQ(bench.renderer.shellIconKeyBatchesOpen, 0);

    bench.listing.push_back(fileEntry(L"C:/desk/c.txt"));
    // Just the new file is asked about: the icons of a.txt and b.txt are kept and bring no further
    // ask, so one entry is added to the record.
    bench.icons.syncDesktopFolder();
    EXPECT_EQ(openAtAsk, (std::vector<int>{1, 1, 1})) << "the new file's key";
    EXPECT_EQ(bench.renderer.shellIconKeyBatchesBegun, 2);
    EXPECT_EQ(bench.renderer.shellIconKeyBatchesOpen, 0);
}

TEST(DesktopIcons, AFolderThatCannotBeListedChangesNothing)
{
    IconsBench bench;
    bench.listing = {fileEntry(L"C:/desk/a.txt")};
    bench.icons.collectDesktopIcons();
    bench.layoutChanges = 0;
    // The listing fails and is empty as well. Taken at its word, an empty listing would retire
    // a.txt, so the result has to be looked at before the entries.
    bench.listable = false;
    bench.listing.clear();
    bench.icons.syncDesktopFolder();
    EXPECT_EQ(bench.listedPaths(), std::vector<std::wstring>{L"C:/desk/a.txt"});
    EXPECT_EQ(bench.layoutChanges, 0);
    EXPECT_TRUE(bench.borrowersAsked.empty());
    EXPECT_TRUE(bench.messages.empty());
    EXPECT_EQ(bench.selectionRebuilds, 0);
}

TEST(DesktopIcons, PruningTakesAwayOnlyTheMarkedFilesThatAreGone)
{
    IconsBench bench;
    const std::wstring folder = tz2test::makeTempFolder(L"iconsprune");
    const std::wstring stays = folder + L"/stays.txt", goes = folder + L"/goes.txt";
    // Real files, because pruning looks at the disk. The bench listing is left unchanged after the
    // deletion and plays no part in it.
    ASSERT_TRUE(tz2::writeFile(stays, "x", 1) && tz2::writeFile(goes, "x", 1));
    bench.listing = {fileEntry(stays), fileEntry(goes)};
    bench.icons.collectDesktopIcons();
    Icon* kept = bench.icons.findIconByPath(stays);
    Icon* gone = bench.icons.findIconByPath(goes);
    ASSERT_TRUE(kept && gone);
    // The origin is marked too, as an icon without a file to look for.
    bench.items.m_MarkedIcons = {kept, gone, bench.items.m_pOriginIcon};
    // The result says whether something was taken away; with both files still there it is false.
    EXPECT_FALSE(bench.icons.pruneVanishedIcons(false)) << "nothing gone yet";
    ASSERT_TRUE(tz2::deleteFile(goes));
    EXPECT_TRUE(bench.icons.pruneVanishedIcons(false));
    // The order of the remaining marked icons is kept as well, since whole vectors are compared.
    EXPECT_EQ(bench.items.m_MarkedIcons, (std::vector<Icon*>{kept, bench.items.m_pOriginIcon}))
        << "the origin names no file and stays";
    EXPECT_TRUE(bench.retired(gone));
    EXPECT_EQ(bench.icons.findIconByPath(goes), nullptr);
    EXPECT_EQ(bench.borrowersAsked, std::vector<Icon*>{gone});
}

TEST(DesktopIcons, ForgettingAnIconClearsTheListsAndPointersAndAsksEveryBorrower)
{
    struct Case {
        const char* name;
        bool alsoFromMarked;
    } cases[] = {{"with the marked icons", true}, {"leaving the marked icons", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh bench per case, as forgetting changes lists, pointers and counters that the next
        // case needs untouched.
        IconsBench bench;
        Icon* trash = bench.make(L"data/textures/themes/Default/trashempty.png", IconKind::Trash);
        Icon* computer = bench.make(L"data/textures/themes/Default/computer.png", IconKind::Computer);
        bench.items.m_pTrashIcon = trash;
        bench.items.m_pComputerIcon = computer;
        // The same icon sits behind two pointers, so stopping after the first match would leave
        // this one behind.
        bench.items.m_pJumpIcon = trash;
        bench.items.m_MarkedIcons = {trash, computer};
        // The shortcut holds two icons. Forgetting one must take it out of the entry without
        // dropping the entry for the other.
        ASSERT_TRUE(bench.items.m_KeyShortcuts.bind('K', {trash, computer}));
        IconFrameState& frame = bench.icons.frameValue();
        frame.hoveredIcon = trash;
        frame.handlePicture = trash;
        // One corner refers to the other icon and one to the forgotten one, so clearing the whole
        // array would be noticed.
        frame.hoveredHandleIcons[0] = computer;
        frame.hoveredHandleIcons[2] = trash;
        // Keeps the icon alive once the list has let it go, so the address compared below can't
        // pass to another object, and the entry left in the marked list still points to a living
        // icon.
        const tz2::PtrOf<Icon> hold(trash);
        bench.icons.forgetIcon(trash, c.alsoFromMarked);
        EXPECT_EQ(frame.hoveredIcon, nullptr) << "the frame value lets the icon go";
        EXPECT_EQ(frame.handlePicture, nullptr);
        EXPECT_EQ(frame.hoveredHandleIcons[2], nullptr);
        EXPECT_EQ(frame.hoveredHandleIcons[0], computer) << "another icon's corner stays";
        EXPECT_FALSE(bench.items.isListed(trash));
        EXPECT_EQ(bench.items.m_pTrashIcon, nullptr);
        EXPECT_EQ(bench.items.m_pJumpIcon, nullptr);
        EXPECT_EQ(bench.items.m_pComputerIcon, computer) << "another icon's pointer stays";
        ASSERT_NE(bench.items.m_KeyShortcuts.findGroup('K'), nullptr);
        EXPECT_EQ(bench.items.m_KeyShortcuts.findGroup('K')->icons, std::vector<Icon*>{computer});
        // With false the marked list keeps its entry, so a caller who passes it has to deal with
        // that list on its own.
        EXPECT_EQ(std::count(bench.items.m_MarkedIcons.begin(), bench.items.m_MarkedIcons.end(), trash),
                  c.alsoFromMarked ? 0 : 1);
        EXPECT_EQ(bench.borrowersAsked, std::vector<Icon*>{trash});
        // One report for the whole act, however many pointers were cleared.
        EXPECT_EQ(bench.layoutChanges, 1);
        bench.icons.forgetIcon(nullptr, true);
        EXPECT_EQ(bench.layoutChanges, 1) << "nothing to forget";
    }
}

TEST(DesktopIcons, ADeletedGroupIsForgottenByEveryBorrowerAndLeavesTheList)
{
    IconsBench bench;
    Icon* a = bench.make(L"C:/desk/a.txt", IconKind::File);
    Icon* b = bench.make(L"C:/desk/b.txt", IconKind::File);
    // The test owns a reference, so `group.get()` stays usable after the part has dropped the
    // group from its list.
    const tz2::PtrOf<Group> group(new Group(bench.icons.groupHost()));
    std::vector<Icon*> members{a, b};
    group->create(members, GroupShape::Rectangle, false);
    // The group was never added by hand: `create` enters it into the part's list.
    ASSERT_EQ(bench.items.m_Groups.size(), 1u);
    EXPECT_EQ(bench.icons.findGroupById(group->getId()), group.get());
    const size_t iconsWithMarkers = bench.items.m_Icons.size();

    bench.icons.leaveGroup(a);
    EXPECT_EQ(a->getGroup(), nullptr);
    EXPECT_EQ(bench.items.m_Groups.size(), 1u) << "a member is left";
    EXPECT_TRUE(bench.groupBorrowersAsked.empty());
    // Set just before the last member leaves, so the deletion has a pointer to clear in the frame
    // value.
    bench.icons.frameValue().hoveredGroup = group.get();
    bench.icons.leaveGroup(b);
    EXPECT_TRUE(bench.items.m_Groups.empty()) << "the group left empty goes";
    EXPECT_EQ(bench.icons.frameValue().hoveredGroup, nullptr) << "the frame value lets the group go";
    EXPECT_EQ(bench.groupBorrowersAsked, std::vector<Group*>{group.get()});
    EXPECT_EQ(bench.items.m_Icons.size(), iconsWithMarkers - 4) << "its four corners went with it";
    // Four is the number of corners. The members a and b are not among them: they left the group
    // but were not forgotten.
    EXPECT_EQ(bench.borrowersAsked.size(), 4u) << "every borrower lets each corner go";
    EXPECT_GE(bench.layoutChanges, 1);
}

TEST(DesktopIcons, TheHostsAreMadeAtTheirFirstAskOnTheLoanAndThePartsOwnLists)
{
    IconsBench bench;
    EXPECT_EQ(bench.loans, 1) << "the origin of the bench asked once";
    IconHost& host = bench.icons.iconHost();
    GroupHost& groups = bench.icons.groupHost();
    EXPECT_EQ(bench.loans, 1) << "made once, then kept";
    // Addresses are compared, not values, so a host that held a copy and missed later changes
    // would fail.
    EXPECT_EQ(&host.settings, &bench.settings);
    EXPECT_EQ(&host.colors, &bench.colors);
    EXPECT_EQ(&host.labelFont, &bench.labelFont);
    EXPECT_EQ(&host.views, &bench.camera.views());
    EXPECT_EQ(&host.spaces, &bench.camera.spaces());
    EXPECT_EQ(&host.scene, &bench.scene);
    EXPECT_EQ(&host.frame, &bench.icons.frameValue());
    EXPECT_EQ(&groups.icons, &host);
    EXPECT_EQ(&groups.items, &bench.icons.items());
    EXPECT_EQ(&groups.sortOptions, &bench.icons.sortOptions());

    // Built alone, the part asks nothing of the parts built after it.
    int asked = 0;
    // Starts from the bench's calls and replaces the loan alone, so asks by the second part count
    // in `asked` and leave `bench.loans` as it was.
    IconCalls calls = bench.calls();
    calls.lendHost = [&] {
        ++asked;
        return IconHostLoan{bench.settings,       bench.colors,          bench.labelFont,
                            bench.camera.views(), bench.camera.spaces(), bench.scene};
    };
    DesktopIcons alone{{bench.sceneHost, bench.lang, bench.camera, bench.pointer, bench.animating}, calls};
    EXPECT_EQ(asked, 0) << "nothing borrowed while the part is built";
    EXPECT_TRUE(alone.items().m_Icons.empty());
    // The group host refers to an icon host, so asking for it makes both. The count of 1 below
    // shows that the two share a single loan.
    const tz2::PtrOf<Icon> made = tz2::makePtr<Icon>(alone.groupHost().icons, L"C:/desk/x.txt", IconKind::File);
    alone.addIcon(made);
    EXPECT_EQ(asked, 1) << "asked at the first ask of a host";
    EXPECT_TRUE(alone.items().isListed(made.get()));
    EXPECT_FALSE(bench.items.isListed(made.get())) << "each part its own lists";
    // Empties the list so that `made` holds the last reference. It is declared after `alone` and
    // therefore destroyed first, which lets the icon go while its host still exists.
    alone.items().removeAll();
}

} // namespace
