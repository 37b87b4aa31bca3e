// Group: desktop icons gathered into one figure framed by marker icons: a
// rectangle with four corner markers, or a line or free path between two
// end markers.
//
// The members are borrowed (the application's icon list owns every icon);
// the markers are icons of kind 2 in that list too, which the group alone
// makes and dissolves. For a line and a free path the start marker is the
// first member and the end marker the last; for a rectangle the corner
// markers are no members. Every member and marker has this group as its
// group. The layouts, sorting, creation and dissolving belong to the rest
// of the group's code. Main thread only.
#pragma once

#include "fund/object/Node.h"

#include <vector>

class Icon;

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
    Group() = default;
    // Factory of the "Group" record; null when memory is exhausted.
    static tz2::Object* create();

    int getId() const { return m_iId; }
    void setId(int id) { m_iId = id; }
    GroupShape getShape() const { return m_Shape; }
    void setShape(GroupShape shape) { m_Shape = shape; }

    // ---- Members -------------------------------------------------------------
    // The icon takes the group's space (that of the start marker, else of
    // the top-left corner, when one exists) and goes before the end marker
    // of a line or free path, else to the end.
    void addMember(Icon* icon);
    // The first entry equal to the icon; nothing when it is absent.
    void removeMember(Icon* icon);
    // The grouped icons: the member list without the two end markers of a
    // line or free path.
    int getMemberCount() const;
    const std::vector<Icon*>& getMembers() const { return m_Members; }

    // ---- Markers ---------------------------------------------------------------
    Icon* getMarker(GroupMarker slot) const { return m_Markers[static_cast<int>(slot)]; }
    int getMarkerId(GroupMarker slot) const { return m_MarkerIds[static_cast<int>(slot)]; }
    // Fills the slot and, for an icon, copies its id into the slot's id.
    void setMarker(GroupMarker slot, Icon* marker);
    Icon* getLineStart() const { return getMarker(GroupMarker::LineStart); }
    Icon* getLineEnd() const { return getMarker(GroupMarker::LineEnd); }
    Icon* getCornerTopLeft() const { return getMarker(GroupMarker::CornerTopLeft); }
    Icon* getCornerTopRight() const { return getMarker(GroupMarker::CornerTopRight); }
    Icon* getCornerBottomLeft() const { return getMarker(GroupMarker::CornerBottomLeft); }
    Icon* getCornerBottomRight() const { return getMarker(GroupMarker::CornerBottomRight); }
    // The icon fills one of the six slots (never true for null).
    bool isMarker(const Icon* icon) const;
    // Marks or unmarks every member and every existing corner marker.
    void setAllMarked(bool marked);

    // Plain flags; the conversions between spaces are the group's layout
    // code's.
    bool isInScreenSpace() const { return m_bInScreenSpace; }
    void setScreenSpaceFlag(bool on) { m_bInScreenSpace = on; }
    bool isInBackSpace() const { return m_bInBackSpace; }
    void setBackSpaceFlag(bool on) { m_bInBackSpace = on; }

private:
    static constexpr int kMarkerCount = static_cast<int>(GroupMarker::Count);

    std::vector<Icon*> m_Members;
    int m_iId = 0;
    GroupShape m_Shape = GroupShape::Rectangle;
    Icon* m_Markers[kMarkerCount] = {};
    int m_MarkerIds[kMarkerCount] = {};
    bool m_bInScreenSpace = false;
    bool m_bInBackSpace = false;
};
