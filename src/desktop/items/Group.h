// Group: desktop icons gathered into one figure framed by marker icons: a
// rectangle with four corner markers, or a line or free path between two
// end markers.
//
// The members are borrowed (the application's icon list owns every icon);
// the markers are icons of kind 2 in that list too, which the group alone
// makes and dissolves. For a line and a free path the start marker is the
// first member and the end marker the last; for a rectangle the corner
// markers are no members. Every member and marker has this group as its
// group. The application's group list owns the groups.
//
// Coordinates: the rectangle and the path are in the units of the group's
// space (desktop or screen space); the pointer reaches that plane through
// the space's `CameraView` (point = pointer / zoom + offset).
//
// The operations are split by concern:
//   Group.cpp             class record, construction, members, markers, marking, sort options
//   GroupArrangement.cpp  sorting, the three layouts, hit tests, pointer distance, moves, spaces
// Main thread only.
#pragma once

#include "desktop/items/GroupHost.h"
#include "desktop/items/SortOptions.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"
#include "fund/object/Node.h"

#include <vector>

class Icon;
struct CameraView;
struct GroupHost;

enum class GroupShape : int { Rectangle = 0, Line = 1, FreePath = 2 };

// The six marker slots; the stored ids follow the same order.
enum class GroupMarker : int {
    LineStart,
    LineEnd,
    CornerTopLeft,
    CornerTopRight,
    CornerBottomLeft,
    CornerBottomRight,
    Count
};

class Group : public tz2::Node {
    TZ2_DECLARE_CLASS(Group)

public:
    using Path = std::vector<tz2::Vector2Float>;

    // ---- Construction (Group.cpp) ---------------------------------------------
    // The factory's group: no host, so no markers can be made, the sort
    // options are all clear and the pointer is never near.
    Group() = default;
    // A group of the application, with its current sort options.
    explicit Group(GroupHost& host);
    // The same, with the points of a free path.
    Group(GroupHost& host, const Path& points);
    // Factory of the "Group" record; null when memory is exhausted.
    static tz2::Object* create();

    // Makes the group from the icons (none: nothing happens): they become
    // the members in order; the markers are made in the active space (the
    // group's space from then on), get new ids, join the icon list, the end
    // of `icons` and the group, marked
    // when `mark` is set; the group joins the group list; the markers are
    // placed by the shape from the arrangement's `anchors` (they glide out;
    // none given: about the origin). The members are not moved: `arrange`
    // does that.
    void create(std::vector<Icon*>& icons, GroupShape shape, bool mark, const GroupAnchors& anchors = {});
    // The anchors that place a copy's markers where this group's are: its
    // rectangle's corners, its line's start marker, its path's first point.
    GroupAnchors anchorsForCopy() const;

    int getId() const { return m_iId; }
    void setId(int id) { m_iId = id; }
    GroupShape getShape() const { return m_Shape; }
    void setShape(GroupShape shape) { m_Shape = shape; }

    // ---- Members (Group.cpp) ----------------------------------------------------
    // The icon takes the group's space (that of the start marker, else of
    // the top-left corner, when one exists) and goes before the end marker
    // of a line or free path, else to the end.
    void addMember(Icon* icon);
    // In front of `before`; with ascending set, before the start marker
    // means right after it and before the end marker right before it (with
    // ascending clear the two are exchanged); null or a non-member appends
    // through `addMember`.
    void insertMember(Icon* icon, Icon* before);
    // The first entry equal to the icon; nothing when it is absent.
    void removeMember(Icon* icon);
    // The grouped icons: the members that are no markers.
    int getMemberCount() const;
    const std::vector<Icon*>& getMembers() const { return m_Members; }
    // The whole list at once (the snapshot loader, a history entry).
    void setMembers(const std::vector<Icon*>& members) { m_Members = members; }
    void clearMembers() { m_Members.clear(); }
    // A member or one of the four corner markers.
    bool contains(const Icon* icon) const;
    // Appends the members in order, then the existing corners top-left,
    // top-right, bottom-left, bottom-right.
    void collectIcons(std::vector<Icon*>& out) const;
    // Appends the existing markers: the four corners in that order, then
    // start and end.
    void collectMarkers(std::vector<Icon*>& out) const;
    // Keeps, in order, the icons the group does not contain.
    void excludeOwnIcons(std::vector<Icon*>& icons) const;
    // Every member's group becomes null; each existing marker (start, end,
    // then the corners) leaves the scene, the application forgets it, its
    // slot is cleared and it is deleted with its last reference (a line
    // marker also leaves the member list, which keeps the other entries).
    // Without a host the markers only lose the group. The caller then takes
    // the group out of the group list and lets it go.
    void dissolve();

    // ---- Markers (Group.cpp) ------------------------------------------------------
    Icon* getMarker(GroupMarker slot) const { return m_Markers[static_cast<int>(slot)]; }
    int getMarkerId(GroupMarker slot) const { return m_MarkerIds[static_cast<int>(slot)]; }
    // Fills the slot and, for an icon, copies its id into the slot's id.
    void setMarker(GroupMarker slot, Icon* marker);
    // The stored id alone (the snapshot loader, before it finds the icons).
    void setMarkerId(GroupMarker slot, int id) { m_MarkerIds[static_cast<int>(slot)] = id; }
    Icon* getLineStart() const { return getMarker(GroupMarker::LineStart); }
    Icon* getLineEnd() const { return getMarker(GroupMarker::LineEnd); }
    Icon* getCornerTopLeft() const { return getMarker(GroupMarker::CornerTopLeft); }
    Icon* getCornerTopRight() const { return getMarker(GroupMarker::CornerTopRight); }
    Icon* getCornerBottomLeft() const { return getMarker(GroupMarker::CornerBottomLeft); }
    Icon* getCornerBottomRight() const { return getMarker(GroupMarker::CornerBottomRight); }
    // The same six for readers that change no marker.
    const Icon* getLineStartConst() const { return getLineStart(); }
    const Icon* getLineEndConst() const { return getLineEnd(); }
    const Icon* getCornerTopLeftConst() const { return getCornerTopLeft(); }
    const Icon* getCornerTopRightConst() const { return getCornerTopRight(); }
    const Icon* getCornerBottomLeftConst() const { return getCornerBottomLeft(); }
    const Icon* getCornerBottomRightConst() const { return getCornerBottomRight(); }
    // The start marker, else the top-left corner; null without either.
    Icon* getFirstMarker() const;
    // The icon fills one of the six slots (never true for null).
    bool isMarker(const Icon* icon) const;
    // Every marker the shape needs is there: the four corners of a
    // rectangle, both ends of a line or free path.
    bool hasAllMarkers() const;

    // ---- Marking and state queries (Group.cpp) ----------------------------------
    // "Members" include the line markers, which are members.
    // Every member and every existing corner marker is marked.
    bool isFullyMarked() const;
    // Every unmarked member is the start or end marker (true when empty).
    bool areMembersMarked() const;
    // Some member that is no marker is marked / is not marked.
    bool anyMemberMarked() const;
    bool anyMemberUnmarked() const;
    bool isFullyHovered() const;
    bool isFullySelectable() const;
    bool anyMemberHovered() const;
    // Every member and every existing corner marker is in the application's
    // icon clipboard (a paste moves or copies such a group whole); false
    // without a host.
    bool isInIconClipboard() const;
    // Marks or unmarks every member and every existing corner marker.
    void setAllMarked(bool marked);
    // Marks or unmarks each existing marker.
    void setMarkersMarked(bool marked);

    // ---- Sort options (Group.cpp) ---------------------------------------------------
    // Whether and how `arrange` sorts; ascending is the direction of every
    // layout and of `insertMember`.
    const SortOptions& getSortOptions() const { return m_SortOptions; }
    void setSortOptions(const SortOptions& options) { m_SortOptions = options; }
    // From and to the application's current set (the sorting menus edit
    // that set); nothing without a host.
    void importSortOptions();
    void exportSortOptions() const;
    // Any key but ascending is set.
    bool hasSortKey() const;

    // ---- Geometry and flags (Group.cpp) -----------------------------------------------
    const Path& getPath() const { return m_Path; }
    Path::const_iterator pathBegin() const { return m_Path.begin(); }
    Path::const_iterator pathEnd() const { return m_Path.end(); }
    void setPath(const Path& points) { m_Path = points; }
    const tz2::RectFloat& getRect() const { return m_Rect; }
    void setRect(const tz2::RectFloat& rect) { m_Rect = rect; }
    // Plain flags; `setScreenSpace` converts the geometry.
    bool isInScreenSpace() const { return m_bInScreenSpace; }
    void setScreenSpaceFlag(bool on) { m_bInScreenSpace = on; }
    bool isInBackSpace() const { return m_bInBackSpace; }
    void setBackSpaceFlag(bool on) { m_bInBackSpace = on; }
    void setBackSpace(bool on) { m_bInBackSpace = on; }
    // The guards of `moveBy` and `scaleAbout`, cleared by their callers
    // before each pass over the marked icons.
    void setMovedThisFrame(bool moved) { m_bMovedThisFrame = moved; }
    bool wasMovedThisFrame() const { return m_bMovedThisFrame; }
    void setScaledThisFrame(bool scaled) { m_bScaledThisFrame = scaled; }
    bool wasScaledThisFrame() const { return m_bScaledThisFrame; }

    // ---- Arrangement, hit tests and geometry (GroupArrangement.cpp) --------------
    // Sorts the members (with a sort key, by the group's own options, the
    // dates and sizes the keys need read first), then lays them out by the
    // shape: a grid in the rectangle, equal steps on the line, equal arc
    // lengths along the path. A layout whose markers are missing leaves
    // the members where they are.
    void arrange();
    void sortMembers();
    void arrangeInGrid();
    void arrangeOnLine();
    void arrangeOnPath();
    // The pointer is on the group's frame (its markers selectable, and in
    // the screen space while that space is active).
    bool hitTest() const;
    bool hitTestRect() const;
    bool hitTestLine() const;
    bool hitTestPath() const;
    // The member before which an icon dropped at the pointer goes; null for
    // the end.
    Icon* findInsertPosition() const;
    // Per frame: the pointer distance.
    void update() { updatePointerDistance(); }
    // The pointer's distance from the group in on-screen widths of a marker
    // (0 inside a rectangle's marker box); the markers fade in by it.
    void updatePointerDistance();
    float getPointerDistance() const { return m_fPointerDistance; }
    // The smallest distance from the pointer to a marker's on-screen centre,
    // in that marker's widths; 1000 without markers.
    float markerPointerDistance() const;
    // Once per frame each (see the guards): the rectangle or path moves by
    // `delta`, or scales about `centre`; a line has no geometry of its own.
    void moveBy(const tz2::Vector2Float& delta);
    void scaleAbout(const tz2::Vector2Float& centre, float factor);
    // Converts the rectangle or path between the desktop and the screen
    // space through their views; the icons convert themselves.
    void setScreenSpace(bool toScreen);

    // The pointer distance before the first update, and of a marker without
    // width yet: far away.
    static constexpr float kFarAway = 1000000.0f;

private:
    static constexpr int kMarkerCount = static_cast<int>(GroupMarker::Count);

    // Placement of new markers by `create` (Group.cpp).
    void placeRectangleMarkers(const GroupAnchors& anchors, float averageSize);
    void placeLineMarkers(const GroupAnchors& anchors, Icon* first, Icon* last, bool single, float averageSize);
    void placePathMarkers(const GroupAnchors& anchors, Icon* first, Icon* last, bool single, float averageSize);
    Icon* makeMarker(const wchar_t* picture, GroupMarker slot, std::vector<Icon*>& icons, bool mark);

    // The view of a space and the pointer in its plane (GroupArrangement.cpp).
    const CameraView& viewOf(bool screenSpace) const;
    tz2::Vector2Float pointerIn(bool screenSpace) const;
    bool markersAllowHitTest() const;

    GroupHost* m_pHost = nullptr;
    std::vector<Icon*> m_Members;
    Path m_Path;
    int m_iId = 0;
    GroupShape m_Shape = GroupShape::Rectangle;
    Icon* m_Markers[kMarkerCount] = {};
    SortOptions m_SortOptions;
    bool m_bMovedThisFrame = false;
    bool m_bScaledThisFrame = false;
    bool m_bInScreenSpace = false;
    bool m_bInBackSpace = false;
    int m_MarkerIds[kMarkerCount] = {};
    float m_fPointerDistance = kFarAway;
    tz2::RectFloat m_Rect; // rectangles: the members' area, without the marker margin
};
