// Between the desktop's icons and groups and the layout snapshot values of
// LayoutSnapshot.h: the present layout as a snapshot, the icons brought
// into agreement with file changes a replay carried out, and a snapshot
// applied to the icons and groups.
//
// Applying finds each record's icon by id, or by path when the record has
// no id (paths compared as the file system does: either separator, any
// case; an entry of the desktop folder by its exact name, as the listing
// spells it), through indexes made once, so a load takes time in proportion to
// the icons and records. Rules it keeps whatever the snapshot says:
// - An icon of a file or folder stands exactly while its item exists on
//   the desktop: records of other paths make none, and a load removes the
//   icons of vanished items and keeps the icons of present ones.
// - Markers come from this load only: a group takes as markers only icons
//   that its record names and that the snapshot lists with it; a group left
//   without the markers of its shape or without a member is dissolved (its
//   icons leave it, its markers go) and deleted, and a marker left without
//   its group goes.
// - No icon is taken twice: a second record of an icon, or of a group id,
//   is skipped; the marked list gains no icon twice.
// Main thread only.
#pragma once

#include "desktop/items/DesktopListing.h"
#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/LayoutSnapshot.h"

#include <functional>
#include <string>
#include <vector>

class Group;
class Icon;
struct GroupHost;
struct IconHost;
struct IconLists;

struct LayoutApplyHost {
    IconLists& items;
    IconHost& icons;
    GroupHost& groups;
    // The desktop folder ("root"): the icons of files stand for its entries.
    std::wstring root;
    // Takes the icon out of the icon list and every other list and pointer
    // of the application (the icon is kept alive by the caller meanwhile).
    std::function<void(Icon*)> forgetIcon;
    // Clears every pointer of the application to a group about to be
    // deleted.
    std::function<void(Group*)> forgetGroup;
};

// The groups and the icon list as a snapshot, in list order. Key shortcuts
// outside the virtual-key range 1 to 254 are left out.
LayoutSnapshot captureLayout(const IconLists& items);
// The highest group or icon id in the snapshot (0 for none).
int highestLayoutId(const LayoutSnapshot& snapshot);

// The icons after a replay: the icon of each record's source takes the
// target when that is an entry of the desktop folder and goes otherwise;
// an item brought onto the desktop from elsewhere gets an icon (at the
// origin, until a snapshot places it).
void followReplayedRecords(const std::vector<FileOperationRecord>& applied, LayoutApplyHost& host);

struct LayoutApplyOptions {
    // The icons glide to their places; else they stand there at once.
    bool glide = false;
    // At start-up: icons the snapshot does not list keep their places (new
    // files of the listing); else they go, but the icons of present files.
    bool keepUnlisted = false;
    // Whose skip rules keep a record of an entry the listing skips from
    // making an icon (DesktopListing.h): the start-up listing's at start-up.
    ListingPass listing = ListingPass::Resync;
    // When given: receives, in icon-list order, the icons the snapshot did
    // not list and that stay (the recycle bin and the computer too; not the
    // origin, which the others are placed around).
    std::vector<Icon*>* unlistedKept = nullptr;
};

// Applies the snapshot; the layout-changed flag is the caller's.
void applyLayout(const LayoutSnapshot& snapshot, LayoutApplyHost& host, const LayoutApplyOptions& options);

// Takes the icon out of its group and the application and lets it shrink
// away into its centre on the removal list.
void retireIcon(Icon* icon, LayoutApplyHost& host);
