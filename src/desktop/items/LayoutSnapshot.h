// The layout files as data: a `LayoutSnapshot` (every group and every icon
// of the desktop at one moment, as icons<N>.orv holds them) and the
// `LayoutHistory` (savediconslist.orv: the kept snapshots and the current
// one). The codec (LayoutCodec.h) reads whole files into these and writes
// them; building them from the icons and applying them is the desktop's.
//
// Plain values; units and meanings are those of `Icon` and `Group`.
#pragma once

#include "desktop/base/IconKind.h"
#include "desktop/items/SortOptions.h"
#include "fund/math/Color.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

#include <array>
#include <string>
#include <vector>

// Colours a record with custom colours stores, in the slot order icon,
// iconover, iconmarked, hicon, hiconover, hiconmarked, icontext,
// icontextover, icontextmarked, hicontext, hicontextover, hicontextmarked.
constexpr int kStoredIconColorCount = 12;

struct GroupRecord {
    int id = 0;
    int shape = 0; // GroupShape: 0 rectangle, 1 line, 2 free path
    bool inScreenSpace = false;
    bool inBackSpace = false;
    tz2::RectFloat rect; // in the coordinates of the group's space
    SortOptions sortOptions;
    // Marker icon ids, 0 for none.
    int lineStartId = 0;
    int lineEndId = 0;
    int cornerTopLeftId = 0;
    int cornerTopRightId = 0;
    int cornerBottomLeftId = 0;
    int cornerBottomRightId = 0;
    std::vector<tz2::Vector2Float> path; // a free path's points in order

    bool operator==(const GroupRecord& other) const;
};

struct IconRecord {
    int kind = 0;    // IconKind, 0 to 15; notes and jump locations carry fields of their own
    int id = 0;      // 0: none
    int groupId = 0; // 0: no group
    bool customColors = false;
    std::array<tz2::ColorRGBAUChar, kStoredIconColorCount> colors{}; // only with customColors; alpha 255
    std::wstring path; // the icon's file, or its picture for the icons without one
    bool inScreenSpace = false;
    bool inBackSpace = false;
    tz2::Vector2Float position{0.0f, 0.0f}; // target, top-left corner
    float size = 0.0f;                      // target size, not negative
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float fadeInWidth = 0.0f;
    // Text icons: the text; jump locations: the name. Other kinds: unused.
    std::wstring displayName;
    // Jump locations only: the stored view.
    bool storedViewScreenSpace = false;
    tz2::Vector2Float storedOffset{0.0f, 0.0f};
    float storedZoomX = 1.0f;
    float storedZoomY = 1.0f;
    std::vector<int> keys; // virtual-key codes, 1 to 254, in the icon's order

    // Equal when both would be stored alike.
    bool operator==(const IconRecord& other) const;
};

struct LayoutSnapshot {
    std::vector<GroupRecord> groups; // in the group list's order
    std::vector<IconRecord> icons;   // in the icon list's order

    bool operator==(const LayoutSnapshot& other) const { return groups == other.groups && icons == other.icons; }
};

struct LayoutHistory {
    std::wstring current;            // one of names
    std::vector<std::wstring> names; // the kept snapshots, oldest first, no name twice

    bool operator==(const LayoutHistory& other) const { return current == other.current && names == other.names; }
};
