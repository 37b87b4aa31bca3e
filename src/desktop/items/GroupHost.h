// What a group needs of the application, handed to every group the
// application makes, so that groups never reach for the application object.
//
// `GroupServices` is what only the application can do (hand out ids, say
// where the pointer is, know its icon clipboard); `GroupHost` bundles it with the icon host (the
// markers are icons; the views, the space modes and the theme come from
// there), the application's lists (a
// new group's markers join the icon list and the group joins the group
// list) and the application's current sort options. Everything is
// borrowed; the host outlives every group made with it. Main thread only.
#pragma once

#include "fund/math/Vector2.h"

class Icon;
struct IconHost;
struct IconLists;
struct SortOptions;

// Where the arrangement that draws a new group began, scene units of the
// active space: the grid's fixed corner and its corner at the pointer as the
// grid laid it out last, the line's fixed point and the stroke's first
// point. A new group's markers are placed by them.
struct GroupAnchors {
    tz2::Vector2Float grid{0.0f, 0.0f};
    tz2::Vector2Float gridCorner{0.0f, 0.0f};
    tz2::Vector2Float line{0.0f, 0.0f};
    tz2::Vector2Float stroke{0.0f, 0.0f};
};

class GroupServices {
public:
    // The next icon id (nexticonid.txt rewritten); groups and their markers
    // take theirs from it.
    virtual int allocateIconId() = 0;
    // The pointer, normalized: 0 to 1 across the client area, y down.
    virtual tz2::Vector2Float getPointerPosition() const = 0;
    // A marker of a dissolving group leaves the icon list and every list and
    // pointer of the application; the group deletes it afterwards.
    virtual void forgetGroupMarker(Icon* marker) = 0;
    // The icon is in the application's icon clipboard (a copy or cut that
    // waits for its paste).
    virtual bool isInIconClipboard(const Icon* icon) const = 0;

protected:
    ~GroupServices() = default;
};

struct GroupHost {
    IconHost& icons;
    IconLists& items;
    SortOptions& sortOptions; // the application's current set
    GroupServices& services;
};
