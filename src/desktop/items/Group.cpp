// The group's class record, member list and marker slots.
#include "desktop/items/Group.h"

#include "desktop/items/Icon.h"
#include "fund/object/ClassBuilder.h"

#include <algorithm>
#include <new>

TZ2_DEFINE_CLASS(Group, "Group", tz2::Node)
void Group::describeClass(tz2::ClassBuilder<Group>& c) { c.setFactory(&Group::create); }

tz2::Object* Group::create() { return new (std::nothrow) Group; }

void Group::addMember(Icon* icon)
{
    if (!icon) return;
    if (Icon* marker = getLineStart() ? getLineStart() : getCornerTopLeft())
        icon->setScreenSpace(marker->isInScreenSpace());
    const bool endMarkerLast = getShape() != GroupShape::Rectangle && !m_Members.empty();
    m_Members.insert(endMarkerLast ? m_Members.end() - 1 : m_Members.end(), icon);
}

void Group::removeMember(Icon* icon)
{
    const auto found = std::find(m_Members.begin(), m_Members.end(), icon);
    if (found != m_Members.end()) m_Members.erase(found);
}

int Group::getMemberCount() const
{
    const int count = static_cast<int>(m_Members.size());
    return getCornerTopLeft() ? count : count - 2;
}

void Group::setMarker(GroupMarker slot, Icon* marker)
{
    m_Markers[static_cast<int>(slot)] = marker;
    if (marker) m_MarkerIds[static_cast<int>(slot)] = marker->getId();
}

bool Group::isMarker(const Icon* icon) const
{
    return icon && std::find(std::begin(m_Markers), std::end(m_Markers), icon) != std::end(m_Markers);
}

void Group::setAllMarked(bool marked)
{
    for (Icon* member : m_Members) member->setMarked(marked);
    for (GroupMarker corner : {GroupMarker::CornerTopLeft, GroupMarker::CornerTopRight, GroupMarker::CornerBottomLeft,
                               GroupMarker::CornerBottomRight})
        if (Icon* marker = getMarker(corner)) marker->setMarked(marked);
}
