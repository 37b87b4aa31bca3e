// Snapshots captured from and applied to the icons and groups: the round
// trip, paths matched as the file system compares them, file icons that
// stand exactly while their files exist, groups whose markers a snapshot
// does not bring (no pointer to a removed icon remains), records given
// twice, the start-up's restore, and icons following replayed file changes.
// The desktop folder is a temporary folder of each test.
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/LayoutApply.h"
#include "desktop/items/LayoutCodec.h"
#include "fund/io/file/File.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <set>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using V = tz2::Vector2Float;

// GoogleTest builds a new object of this class for each test, so the icon lists, ids and desktop
// folder start afresh every time. A test usually makes icons with file() and group(), edits a
// snapshot, runs apply() and then inspects the lists that m_Tarvek owns.
class LayoutApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tz2test::programFolders();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a
        // half-built m_Tarvek. The later ASSERT lines guard their tests in the same way.
        ASSERT_TRUE(m_Tarvek.setUp());
        m_Root = tz2test::makeTempFolder(L"desk");
    }

    // The first callback captures this fixture, so the returned host must not outlive the test.
    // The group callback does nothing; the tests judge groups by the lists alone.
    LayoutApplyHost host()
    {
        return LayoutApplyHost{m_Tarvek.items(),
                               m_Tarvek.iconHost(),
                               m_Tarvek.groupHost(),
                               m_Root,
                               [this](Icon* icon) { m_Tarvek.icons().forgetIcon(icon, true); },
                               [](Group*) {}};
    }

    // keepUnlisted is off unless a test asks for it; only the start-up test passes true.
    void apply(const LayoutSnapshot& snapshot, bool keepUnlisted = false)
    {
        LayoutApplyHost applyHost = host();
        LayoutApplyOptions options;
        options.keepUnlisted = keepUnlisted;
        applyLayout(snapshot, applyHost, options);
    }

    // Tests compare this string with getFullPath() character by character, so the forward slash
    // and the exact case are part of what they check.
    std::wstring path(const std::wstring& name) const { return m_Root + L"/" + name; }

    // An icon of a file of the desktop folder (made on disk), at rest.
    Icon* file(const std::wstring& name, const V& centre = V(0.0f, 0.0f), float size = 0.1f)
    {
        // The file has to exist before a layout is applied, because applying removes a file icon
        // whose file is gone. EXPECT is used since the ASSERT macros return without a value and
        // cannot stand in a function that returns a pointer.
        EXPECT_TRUE(tz2::writeFile(path(name), "x", 1));
        Icon* icon = m_Tarvek.makeIcon(path(name), IconKind::File);
        icon->setSize(size);
        // Target and current size are set alike, so no growth is pending when a test starts.
        icon->setCurrentSize(size);
        icon->jumpToCentre(centre);
        return icon;
    }

    // The comparison is exact on purpose: a found icon also proves that its path is spelled as on
    // disk. Icons that were moved to m_RemovedIcons are not searched, and the result is null when
    // nothing matches.
    Icon* iconOf(const std::wstring& fullPath)
    {
        for (const tz2::PtrOf<Icon>& icon : m_Tarvek.items().m_Icons)
            if (icon->getFile().getFullPath() == fullPath) return icon.get();
        return nullptr;
    }

    // The group gets its id before any capture, because icon records name their group by id. Ids
    // come from the same source as those of the notes. The group belongs to m_Tarvek; the returned
    // pointer is borrowed and must not be used once the group is dissolved.
    Group* group(std::vector<Icon*> icons, GroupShape shape)
    {
        Group* made = m_Tarvek.makeGroup();
        made->setId(m_Tarvek.layout().allocateIconId());
        made->create(icons, shape, false, m_Anchors);
        return made;
    }
    // Where the arrangement that draws a group began: its markers' places.
    GroupAnchors m_Anchors;

    // Compares pointers only. A removed icon is still owned by m_RemovedIcons, which is why tests
    // can read its size or flag after it has left m_Icons.
    bool isRemoved(const Icon* icon)
    {
        const auto& removed = m_Tarvek.items().m_RemovedIcons;
        return std::any_of(removed.begin(), removed.end(), [icon](const tz2::PtrOf<Icon>& r) { return r == icon; });
    }

    // No icon twice, one icon per file; every group's members and markers
    // are in the icon list and name the group; every icon's group is in the
    // group list and holds it; every marker has its group; nothing borrowed
    // names an icon that left the list.
    void expectConsistent()
    {
        const IconLists& items = m_Tarvek.items();
        std::set<const Icon*> listed;
        std::set<std::wstring> files;
        for (const tz2::PtrOf<Icon>& icon : items.m_Icons) {
            EXPECT_TRUE(listed.insert(icon.get()).second) << "an icon twice";
            // Only icons of files and folders enter the set. Notes and jump locations are left
            // out, since several of them may rightly share one picture path.
            const bool firstOfItsFile = !icon->isFileSystemItem() || files.insert(icon->getFile().getFullPath()).second;
            EXPECT_TRUE(firstOfItsFile) << "two icons of one file";
        }
        std::set<const Group*> groups;
        for (const tz2::PtrOf<Group>& group : items.m_Groups) {
            groups.insert(group.get());
            std::vector<Icon*> icons;
            group->collectIcons(icons);
            group->collectMarkers(icons);
            for (Icon* icon : icons) {
                EXPECT_TRUE(listed.count(icon)) << "a group holds an icon that left the list";
                EXPECT_EQ(icon->getGroup(), group.get());
            }
            EXPECT_TRUE(group->hasAllMarkers());
            // A group of one icon is valid, as the rectangle around c.txt in a later test; an
            // empty one is not.
            EXPECT_GE(group->getMemberCount(), 1);
        }
        for (const tz2::PtrOf<Icon>& icon : items.m_Icons) {
            if (Group* owner = icon->getGroup()) {
                // The owner is looked up as a bare pointer first, because it might already be
                // destroyed. The next check repeats the lookup so that its short circuit calls
                // contains() only on a group that is still listed; a stale pointer is reported
                // here instead of being followed.
                EXPECT_TRUE(groups.count(owner)) << "an icon of a group that is gone";
                EXPECT_TRUE(!groups.count(owner) || owner->contains(icon.get()) || owner->isMarker(icon.get()));
            }
            EXPECT_TRUE(icon->getKind() != IconKind::GroupMarker || icon->getGroup()) << "a stray marker";
        }
        // A removed icon can outlive its group, so a group pointer left in it would dangle.
        for (const tz2::PtrOf<Icon>& icon : items.m_RemovedIcons) EXPECT_EQ(icon->getGroup(), nullptr);
        // The marked list and the key table hold plain pointers without owning the icons, so each
        // removal has to clear them as well.
        for (const Icon* icon : items.m_MarkedIcons) EXPECT_TRUE(listed.count(icon));
        for (const KeyShortcutGroup& keys : items.m_KeyShortcuts.getGroups())
            for (const Icon* icon : keys.icons) EXPECT_TRUE(listed.count(icon));
    }

    // Members are destroyed in reverse order of declaration, so this scope outlasts m_Tarvek and
    // everything it holds.
    tz2test::ComScope m_Com;
    HeadlessTarvek m_Tarvek;
    std::wstring m_Root;
};

// `b` with every float within a small tolerance of `a`'s set to `a`'s (a
// note's size goes through its text width and back).
LayoutSnapshot withNearFloatsAligned(const LayoutSnapshot& a, LayoutSnapshot b)
{
    // With different counts the records cannot be paired by index, so b goes back untouched and
    // the caller's comparison shows the difference.
    if (a.icons.size() != b.icons.size()) return b;
    for (size_t i = 0; i < a.icons.size(); ++i)
        if (std::fabs(a.icons[i].size - b.icons[i].size) <= 1e-6f * std::max(1.0f, a.icons[i].size))
            b.icons[i].size = a.icons[i].size;
    // Only sizes are aligned; every other field is left for the exact comparison. The tolerance is
    // absolute up to size 1 and relative above it: 0.3 may differ by 0.000001, 4.0 by 0.000004.
    return b;
}

// Captures a layout with each kind of content, disturbs the live icons, applies the snapshot and
// captures again. The two snapshots must be equal, which checks capture and apply against each
// other without listing every field.
TEST_F(LayoutApplyTest, ACapturedLayoutComesBackWhole)
{
    Icon* a = file(L"a.txt", V(1.0f, 1.0f));
    Icon* b = file(L"b.txt", V(2.0f, 1.0f), 0.2f);
    Icon* c = file(L"c.txt", V(5.0f, 5.0f));
    ASSERT_TRUE(tz2::createDirectory(path(L"Folder"), false));
    Icon* folder = m_Tarvek.makeIcon(path(L"Folder"), IconKind::Folder);
    Icon* note = m_Tarvek.makeIcon(L"data/textures/colors/white.dds", IconKind::Text);
    // The label holds a bar, a line break and backslashes, so formatSnapshot below has to cope
    // with them inside a name.
    note->rename(L"to do | first\r\nthen \\ second");
    // A note has no file on the desktop to be recognised by, so its record finds it again by id.
    // The jump location below needs one for the same reason.
    note->setId(m_Tarvek.layout().allocateIconId());
    note->setSize(0.3f);
    note->jumpToPosition(V(-1.0f, 2.0f));
    Icon* jump = m_Tarvek.makeIcon(m_Tarvek.themePath(L"jump.png"), IconKind::Jumper);
    jump->setId(m_Tarvek.layout().allocateIconId());
    jump->rename(L"Holiday");
    jump->setStoredView(true, V(0.25f, -3.0f), 2.5f, 1.5f);
    a->addKeyShortcut('1', false);
    b->addKeyShortcut(VK_F5, false);
    b->setColor(IconColorSlot::IconTextMarked, tz2::ColorRGBAUChar(10, 20, 30, 255));
    c->setScreenSpace(true);
    // Both groups are created from these anchors, so they must be set before the first group()
    // call. The centre of c.txt, (5, 5), lies between the two points.
    m_Anchors.grid = V(4.0f, 4.0f);
    m_Anchors.gridCorner = V(6.0f, 6.0f);
    Group* line = group({a, b}, GroupShape::Line);
    SortOptions sorted;
    sorted.size = true;
    line->setSortOptions(sorted);
    group({c, folder}, GroupShape::Rectangle);
    const LayoutSnapshot before = captureLayout(m_Tarvek.items());
    std::wstring text;
    // Only the success of the formatting is checked; the text is not read back, and apply() below
    // works on the snapshot itself.
    ASSERT_TRUE(formatSnapshot(before, text)) << "what is captured can be stored";

    // Everything moves, loses its keys and colours, changes space.
    for (const tz2::PtrOf<Icon>& icon : m_Tarvek.items().m_Icons) {
        // The loop covers the group markers too, as they are in m_Icons. Ids, labels and files
        // stay, so that every record can find its icon again.
        icon->setPosition(V(9.0f, 9.0f));
        icon->setSize(0.05f);
        icon->resetColors();
        icon->clearKeyShortcuts();
        // Flipping the flag, rather than setting one value, leaves c.txt opposite to the others
        // both before and after, so a restore that gave all icons the same space would be caught.
        icon->setScreenSpace(!icon->isInScreenSpace());
    }
    line->setSortOptions(SortOptions());
    line->setRect(tz2::RectFloat(1.0f, 2.0f, 3.0f, 4.0f));

    apply(before);
    const LayoutSnapshot after = captureLayout(m_Tarvek.items());
    EXPECT_TRUE(before == withNearFloatsAligned(before, after));
    EXPECT_EQ(m_Tarvek.items().m_Icons.size(), before.icons.size()) << "nothing made, nothing removed";
    ASSERT_EQ(m_Tarvek.items().m_KeyShortcuts.getGroups().size(), 2u) << "the key table is built again";
    // The binding of '1' was made first and holds only a.txt; F5 on b.txt is the second entry.
    EXPECT_EQ(m_Tarvek.items().m_KeyShortcuts.getGroups()[0].icons, std::vector<Icon*>{a});
    // The member list of a line includes its two markers, one at each end.
    EXPECT_EQ(line->getMembers().front(), line->getLineStart());
    EXPECT_EQ(line->getMembers().back(), line->getLineEnd());
    expectConsistent();
}

TEST_F(LayoutApplyTest, PathsMatchAsTheFileSystemComparesThem)
{
    Icon* icon = file(L"Report.TXT");
    LayoutSnapshot snapshot = captureLayout(m_Tarvek.items());
    std::wstring other = path(L"report.txt");
    std::replace(other.begin(), other.end(), L'/', L'\\');
    std::transform(other.begin(), other.end(), other.begin(), std::towupper);
    // The recorded path now has backslashes and capitals throughout, for example REPORT.TXT for
    // the file Report.TXT, and differs from the icon's own path in both respects.
    snapshot.icons[0].path = other;
    snapshot.icons[0].position = V(3.0f, 4.0f);
    apply(snapshot);
    ASSERT_EQ(m_Tarvek.items().m_Icons.size(), 1u) << "no second icon for the same file";
    EXPECT_EQ(m_Tarvek.items().m_Icons[0].get(), icon);
    EXPECT_EQ(icon->getPosition(), V(3.0f, 4.0f));
}

// A file or folder record names its item by path, whatever id it carries:
// an id of another icon, or one no icon has, never gives a file a second
// icon nor moves the other icon. An entry of the desktop folder is named
// by its exact name in any case: an alias that the platform would read as
// it ("a.txt.", "c.txt ") names nothing.
TEST_F(LayoutApplyTest, FileRecordsNameTheirItemByPathWhateverTheirIdOrSpelling)
{
    Icon* a = file(L"a.txt", V(0.0f, 0.0f));
    Icon* c = file(L"c.txt", V(1.0f, 0.0f));
    Icon* note = m_Tarvek.makeIcon(L"data/textures/colors/white.dds", IconKind::Text);
    note->setId(m_Tarvek.layout().allocateIconId());
    note->jumpToPosition(V(-1.0f, -1.0f));
    ASSERT_TRUE(tz2::writeFile(path(L"b.txt"), "x", 1));
    const LayoutSnapshot captured = captureLayout(m_Tarvek.items());
    ASSERT_EQ(captured.icons.size(), 3u);
    // The note was made third and so stands third in the capture, after a.txt and c.txt.
    const IconRecord noteRecord = captured.icons[2];

    struct Row {
        const wchar_t* recorded;
        int id;
        V position;
    };
    // Each row has a position of its own, so the final place of an icon tells which row was used.
    // a.txt must end at (3, 4) and not (11, 11); c.txt at (5, 6) and neither (12, 12) nor (9, 9).
    const Row rows[] = {
        {L"a.txt.", 0, V(11.0f, 11.0f)},          // a trailing dot: no such entry
        {L"c.txt ", 0, V(12.0f, 12.0f)},          // a trailing blank: no such entry
        {L"a.txt", note->getId(), V(3.0f, 4.0f)}, // the note's id
        {L"C.TXT", 4242, V(5.0f, 6.0f)},          // an id no icon has, another case
        {L"B.TXT", 77, V(7.0f, 8.0f)},            // no icon yet: made, spelled as on disk
        {L"sub/../c.txt", 0, V(9.0f, 9.0f)},      // c's second record: taken once
    };
    LayoutSnapshot snapshot;
    for (const Row& row : rows) {
        IconRecord record;
        record.path = path(row.recorded);
        record.id = row.id;
        record.position = row.position;
        record.size = 0.1f;
        snapshot.icons.push_back(record);
    }
    // The note's record comes last, so the a.txt row carrying the note's id is met first and would
    // have its chance to claim the note.
    snapshot.icons.push_back(noteRecord);
    apply(snapshot);

    // The four are a.txt, c.txt, the new b.txt and the note; the two alias rows add none.
    ASSERT_EQ(m_Tarvek.items().m_Icons.size(), 4u) << "one icon per file, the note kept";
    EXPECT_EQ(a->getPosition(), V(3.0f, 4.0f));
    EXPECT_EQ(c->getPosition(), V(5.0f, 6.0f));
    EXPECT_EQ(note->getPosition(), noteRecord.position) << "a file record never moves the note";
    // The record said B.TXT, so this exact lookup succeeds only if the icon took its spelling from
    // the folder.
    Icon* b = iconOf(path(L"b.txt"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getPosition(), V(7.0f, 8.0f));
    EXPECT_EQ(b->getId(), 0) << "a file's icon takes no id from its record";
    for (const tz2::PtrOf<Icon>& icon : m_Tarvek.items().m_Icons) EXPECT_FALSE(isRemoved(icon.get()));
    expectConsistent();
}

TEST_F(LayoutApplyTest, FileIconsStandExactlyWhileTheirFilesExist)
{
    file(L"listed.txt");
    Icon* gone = file(L"gone.txt");
    Icon* unlisted = file(L"unlisted.txt");
    Icon* stale = file(L"stale.txt");
    // This file gets no icon here, so the snapshot's record has to make one.
    ASSERT_TRUE(tz2::writeFile(path(L"new.txt"), "x", 1));
    const std::wstring elsewhere = tz2test::makeTempFolder(L"elsewhere") + L"/outside.txt";
    ASSERT_TRUE(tz2::writeFile(elsewhere, "x", 1));
    ASSERT_TRUE(tz2::createDirectory(path(L"sub"), false));
    ASSERT_TRUE(tz2::writeFile(path(L"sub/inner.txt"), "x", 1));

    LayoutSnapshot snapshot;
    for (const wchar_t* name : {L"listed.txt", L"gone.txt", L"new.txt", L"missing.txt", L"sub/inner.txt"}) {
        IconRecord record;
        record.path = path(name);
        record.size = 0.1f;
        snapshot.icons.push_back(record);
    }
    // A copy of a good record with only the path changed, so the folder is the sole reason for
    // getting no icon.
    snapshot.icons.push_back(snapshot.icons[0]);
    snapshot.icons.back().path = elsewhere;
    // Deleted only now, so that both icons still exist while their files do not. One is in the
    // snapshot and the other is not.
    ASSERT_TRUE(tz2::deleteFile(path(L"gone.txt")));
    ASSERT_TRUE(tz2::deleteFile(path(L"stale.txt")));
    apply(snapshot);

    std::set<std::wstring> shown;
    for (const tz2::PtrOf<Icon>& icon : m_Tarvek.items().m_Icons) shown.insert(icon->getFile().getFullPath());
    // inner.txt exists but is not a direct entry of the desktop folder, so it gets no icon. The
    // folder sub is on disk without a record and gets none either: applying a layout does not list
    // the folder for new entries.
    EXPECT_EQ(shown, (std::set<std::wstring>{path(L"listed.txt"), path(L"unlisted.txt"), path(L"new.txt")}));
    EXPECT_TRUE(isRemoved(gone)) << "listed, but its file is gone";
    EXPECT_TRUE(isRemoved(stale)) << "not listed, and its file is gone";
    EXPECT_FALSE(isRemoved(unlisted)) << "not listed, but its file is there";
    EXPECT_EQ(gone->getTargetSize(), 0.0f) << "it shrinks away";
    // This is the icon's own flag, while isRemoved() of the fixture looks in the removed list;
    // both must agree.
    EXPECT_TRUE(gone->isRemoved());
    expectConsistent();
}

TEST_F(LayoutApplyTest, GroupsWithoutTheirMarkersAreDissolvedAndNoPointerToARemovedIconRemains)
{
    Icon* a = file(L"a.txt", V(0.0f, 0.0f));
    Icon* b = file(L"b.txt", V(1.0f, 0.0f));
    Icon* c = file(L"c.txt", V(3.0f, 3.0f));
    Icon* d = file(L"d.txt", V(5.0f, 5.0f));
    Icon* e = file(L"e.txt", V(7.0f, 7.0f));
    Group* line = group({a, b}, GroupShape::Line);
    Group* rectangle = group({c}, GroupShape::Rectangle);
    Group* kept = group({d, e}, GroupShape::Line);
    // The markers are fetched before applying, because the line and the rectangle are dissolved by
    // it and may not be asked afterwards. The markers themselves live on in the removed list.
    Icon* end = line->getLineEnd();
    Icon* topLeft = rectangle->getCornerTopLeft();
    Icon* start = line->getLineStart();
    // The line's start marker is marked and bound to a key on purpose: it will be removed, so the
    // marked list must shrink to a.txt and the '1' entry, left with no icon, must disappear.
    m_Tarvek.items().m_MarkedIcons = {start, a};
    ASSERT_TRUE(m_Tarvek.items().m_KeyShortcuts.bind('1', {start}));
    LayoutSnapshot snapshot = captureLayout(m_Tarvek.items());

    // The line's end marker is not in the snapshot; the rectangle's top-left
    // one is, but with no group; a group record names no icon at all.
    auto& icons = snapshot.icons;
    icons.erase(std::remove_if(icons.begin(), icons.end(), [&](const IconRecord& r) { return r.id == end->getId(); }),
                icons.end());
    // A marker record without its group id counts as little as a missing one, so the rectangle
    // cannot be restored.
    for (IconRecord& record : icons)
        if (record.id == topLeft->getId()) record.groupId = 0;
    GroupRecord empty;
    empty.id = 999;
    empty.shape = 1;
    empty.lineStartId = 998;
    empty.lineEndId = 997;
    snapshot.groups.push_back(empty);
    apply(snapshot);

    EXPECT_EQ(m_Tarvek.items().m_Groups.size(), 1u);
    EXPECT_EQ(m_Tarvek.items().m_Groups[0].get(), kept);
    EXPECT_EQ(a->getGroup(), nullptr);
    EXPECT_EQ(b->getGroup(), nullptr);
    EXPECT_EQ(c->getGroup(), nullptr);
    EXPECT_EQ(d->getGroup(), kept);
    // The start marker's record was complete, yet it goes as well, because its line was dissolved
    // for want of the end marker.
    for (Icon* marker : {end, topLeft, start}) EXPECT_TRUE(isRemoved(marker)) << "markers without their group go";
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, std::vector<Icon*>{a});
    EXPECT_TRUE(m_Tarvek.items().m_KeyShortcuts.getGroups().empty());
    expectConsistent();
}

TEST_F(LayoutApplyTest, RecordsGivenTwiceAreTakenOnceAndMarkedGroupsGainTheirMarkersOnce)
{
    Icon* a = file(L"a.txt", V(0.0f, 0.0f));
    Icon* b = file(L"b.txt", V(1.0f, 0.0f));
    Group* line = group({a, b}, GroupShape::Line);
    LayoutSnapshot snapshot = captureLayout(m_Tarvek.items());
    // The search cannot come back empty, as a.txt was just captured, so its result is dereferenced
    // directly.
    IconRecord again = *std::find_if(snapshot.icons.begin(), snapshot.icons.end(),
                                     [&](const IconRecord& r) { return r.path == a->getFile().getFullPath(); });
    const V first = again.position;
    again.position = V(8.0f, 8.0f);
    snapshot.icons.push_back(again);
    // The copy keeps the group's id and changes only the shape, so the shape shows which of the
    // two records was taken.
    GroupRecord other = snapshot.groups[0];
    other.shape = 0;
    snapshot.groups.push_back(other);

    // The flag in the icon and the marked list are separate and are set in step by hand. The start
    // marker is left out of both, so applying has to add it, and it is expected at the end of the
    // list.
    a->setMarked(true);
    b->setMarked(true);
    line->getLineEnd()->setMarked(true);
    m_Tarvek.items().m_MarkedIcons = {a, b, line->getLineEnd()};
    apply(snapshot);

    EXPECT_EQ(a->getPosition(), first) << "the first record holds";
    EXPECT_EQ(m_Tarvek.items().m_Groups.size(), 1u);
    EXPECT_EQ(line->getShape(), GroupShape::Line) << "the first group record holds";
    EXPECT_EQ(line->getMembers(), (std::vector<Icon*>{line->getLineStart(), a, b, line->getLineEnd()}));
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, (std::vector<Icon*>{a, b, line->getLineEnd(), line->getLineStart()}))
        << "a marked group gains its markers, none twice";
    EXPECT_TRUE(line->isFullyMarked());
    expectConsistent();
}

TEST_F(LayoutApplyTest, TheStartUpRestoreKeepsNewFilesAndMakesNotesAndJumpLocations)
{
    Icon* listed = file(L"listed.txt", V(0.0f, 0.0f));
    Icon* added = file(L"added.txt", V(4.0f, 4.0f));
    // The snapshot is written by hand here, so it can name a note and a jump location that have no
    // icon yet, and leave out added.txt.
    LayoutSnapshot snapshot;
    IconRecord record;
    record.path = listed->getFile().getFullPath();
    record.position = V(1.0f, 2.0f);
    record.size = 0.2f;
    snapshot.icons.push_back(record);
    IconRecord note = record;
    note.kind = static_cast<int>(IconKind::Text);
    // Unlike the icon of a file, a note takes over the id of its record; the second apply below
    // depends on it to find the note again.
    note.id = 50;
    note.path = L"data/textures/colors/white.dds";
    note.displayName = L"milk | eggs\r\n\\ bread";
    snapshot.icons.push_back(note);
    IconRecord jump = record;
    jump.kind = static_cast<int>(IconKind::Jumper);
    jump.id = 51;
    // A jump location shows the theme's picture whatever path is recorded, so this path must not
    // appear in the made icon.
    jump.path = L"whatever.png";
    jump.displayName = L"Work";
    jump.storedViewScreenSpace = true;
    jump.storedOffset = V(1.5f, -2.0f);
    jump.storedZoomX = 3.0f;
    jump.storedZoomY = 0.5f;
    snapshot.icons.push_back(jump);
    apply(snapshot, true);

    EXPECT_EQ(listed->getPosition(), V(1.0f, 2.0f));
    EXPECT_EQ(listed->getCurrentPosition(), V(1.0f, 2.0f)) << "no glide at start-up";
    EXPECT_FALSE(isRemoved(added));
    EXPECT_EQ(added->getCentre(), V(4.0f, 4.0f)) << "the listing's place";
    ASSERT_EQ(m_Tarvek.items().m_Icons.size(), 4u);
    // The two file icons keep their places at the front, and the new ones follow in record order,
    // which gives the indexes 2 and 3.
    Icon* madeNote = m_Tarvek.items().m_Icons[2].get();
    Icon* madeJump = m_Tarvek.items().m_Icons[3].get();
    EXPECT_EQ(madeNote->getKind(), IconKind::Text);
    EXPECT_EQ(madeNote->getLabel(), note.displayName);
    EXPECT_EQ(madeNote->getId(), 50);
    EXPECT_EQ(madeJump->getLabel(), L"Work");
    EXPECT_EQ(madeJump->getFile().getFullPath(), m_Tarvek.themePath(L"jump.png"));
    EXPECT_TRUE(madeJump->isStoredViewScreenSpace());
    EXPECT_EQ(madeJump->getStoredOffset(), V(1.5f, -2.0f));
    EXPECT_EQ(madeJump->getStoredZoomX(), 3.0f);

    // Found again, a note keeps its present text.
    madeNote->rename(L"changed");
    // This time keepUnlisted is off, yet added.txt keeps its icon because its file exists. The
    // record still carries the old text, which must not overwrite the rename.
    apply(snapshot);
    EXPECT_EQ(madeNote->getLabel(), L"changed");
    EXPECT_EQ(m_Tarvek.items().m_Icons.size(), 4u) << "the unlisted file's icon stays, nothing is made twice";
}

TEST_F(LayoutApplyTest, IconsFollowReplayedChanges)
{
    Icon* renamed = file(L"old.txt");
    Icon* movedAway = file(L"away.txt");
    ASSERT_TRUE(tz2::createDirectory(path(L"sub"), false));
    const std::wstring outside = tz2test::makeTempFolder(L"outside");
    // The records are not carried out on disk here, so the files that the rename and the last move
    // end at are written by hand.
    ASSERT_TRUE(tz2::writeFile(path(L"new.txt"), "x", 1));
    ASSERT_TRUE(tz2::writeFile(path(L"arrived.txt"), "x", 1));
    // The source is spelled with capitals and backslashes, so the renamed icon must be matched as
    // the file system compares names.
    std::wstring spelled = path(L"OLD.TXT");
    std::replace(spelled.begin(), spelled.end(), L'/', L'\\');
    std::vector<FileOperationRecord> applied = {
        *FileOperationRecord::makeRename(spelled, path(L"new.txt"), L"old", L"new"),
        *FileOperationRecord::makeMove(path(L"away.txt"), path(L"sub/away.txt")),
        *FileOperationRecord::makeMove(outside + L"/arrived.txt", path(L"arrived.txt")),
    };
    LayoutApplyHost applyHost = host();
    followReplayedRecords(applied, applyHost);

    EXPECT_EQ(renamed->getFile().getFullPath(), path(L"new.txt"));
    EXPECT_EQ(renamed->getLabel(), L"new");
    EXPECT_TRUE(isRemoved(movedAway)) << "moved into a subfolder: no longer on the desktop";
    Icon* arrived = iconOf(path(L"arrived.txt"));
    ASSERT_NE(arrived, nullptr) << "moved in from outside";
    EXPECT_EQ(arrived->getKind(), IconKind::File);
    EXPECT_GT(arrived->getTargetSize(), 0.0f);
    // The same move is followed a second time. The two icons left are new.txt and arrived.txt, as
    // away.txt has gone to the removed list.
    followReplayedRecords({applied[2]}, applyHost);
    EXPECT_EQ(m_Tarvek.items().m_Icons.size(), 2u) << "an item with an icon gets no second one";

    // An item back from the bin under a record spelled otherwise, and one
    // moved in under a name the platform reads without its trailing dot.
    ASSERT_TRUE(tz2::writeFile(path(L"restored.txt"), "x", 1));
    ASSERT_TRUE(tz2::writeFile(path(L"dotted.txt"), "x", 1));
    // In contrast to a snapshot record, a move record ending in a trailing dot does lead to an
    // icon: the platform drops the dot, so the item on disk is dotted.txt and the icon takes that
    // name.
    followReplayedRecords({*FileOperationRecord::makeRestore(path(L"RESTORED.TXT")),
                           *FileOperationRecord::makeMove(outside + L"/dotted.txt", path(L"dotted.txt."))},
                          applyHost);
    ASSERT_NE(iconOf(path(L"restored.txt")), nullptr) << "spelled as the folder holds it";
    ASSERT_NE(iconOf(path(L"dotted.txt")), nullptr);
    EXPECT_EQ(iconOf(path(L"dotted.txt"))->getLabel(), L"dotted");
    // new.txt, arrived.txt, restored.txt and dotted.txt, one icon each.
    EXPECT_EQ(m_Tarvek.items().m_Icons.size(), 4u);
    expectConsistent();
}

} // namespace
