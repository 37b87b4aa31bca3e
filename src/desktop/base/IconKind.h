// What a desktop icon is, the space it stands in, and its colour slots.
//
// The numbers are stored in layout snapshots: never renumber them.
#pragma once

enum class IconKind : int {
    File = 0,        // a file of the desktop folder
    Folder = 1,      // a folder of the desktop folder
    GroupMarker = 2, // a corner or end marker of a group
    Origin = 3,      // the icon new icons are placed around
    Jumper = 4,      // a jump location that keeps a camera view
    MoveButton = 5,  // top-bar buttons: move, zoom, hide (closes the bar), about
    ZoomButton = 6,
    HideButton = 7,
    AboutButton = 8,
    Plain = 9,       // no behaviour of its own
    View = 10,       // an item labelled "View"
    Text = 11,       // a note; its label is its content
    UndoButton = 12, // top-bar buttons: undo, redo
    RedoButton = 13,
    Trash = 14,    // the recycle bin
    Computer = 15, // the computer folder
};

// The highest kind a layout snapshot may store.
constexpr IconKind kLastIconKind = IconKind::Computer;

// A file-system item: any kind outside 2 to 15 (in practice files and folders).
constexpr bool isFileSystemKind(IconKind kind) { return static_cast<int>(kind) < 2 || static_cast<int>(kind) > 15; }

// An icon stands in exactly one space. Desktop: at its depth, seen through
// the desktop view. Screen ("Top Space"): a flat layer in front, seen
// through its own view. Back ("Back Space"): pictures and notes shown full
// size behind the desktop, seen through the desktop view. A top-bar button
// stands in none: it is placed in screen units directly.
enum class IconSpace : int { Desktop, Screen, Back };

// The 15 colours of an icon in storage order; the names are those of the
// application's colour settings. The extra triple is held and settable but
// neither drawn nor saved.
enum class IconColorSlot : int {
    Icon,
    IconOver,
    IconMarked,
    IconText,
    IconTextOver,
    IconTextMarked,
    Extra,
    ExtraOver,
    ExtraMarked,
    HIcon,
    HIconOver,
    HIconMarked,
    HIconText,
    HIconTextOver,
    HIconTextMarked,
    Count
};

constexpr int kIconColorCount = static_cast<int>(IconColorSlot::Count);

// The colour commands of the marked icons' own colours: X(Name, slot) is the
// command chooseMarked<Name>Color on the icons' colour `slot`.
#define ORVIDE_MARKED_ICON_COLORS(X) \
    X(Icon, Icon)                    \
    X(IconOver, IconOver)            \
    X(IconMarked, IconMarked)        \
    X(IconHighlight, HIcon)          \
    X(IconHighlightOver, HIconOver)  \
    X(IconHighlightMarked, HIconMarked)
