// The marking's list: the select-all family, the search, the rectangle selection, the group markers and the pick.
#include "desktop/core/selection/DesktopSelection.h"

#include "desktop/base/SpaceState.h"
#include "desktop/core/IconPick.h"
#include "desktop/core/camera/DesktopCamera.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/lang/Lang.h"

#include <algorithm>
#include <utility>

namespace {

bool inActiveSpace(const Icon& icon, const SpaceState& spaces)
{
    return icon.isInScreenSpace() == spaces.m_bScreenSpaceMode;
}

// Every member and corner marker of the group meets the rectangle: the
// whole group lies under the selection.
bool isGroupUnderRect(const Group& group, const tz2::RectFloat& rect)
{
    std::vector<Icon*> icons;
    group.collectIcons(icons);
    return std::all_of(icons.begin(), icons.end(),
                       [&rect](const Icon* icon) { return !icon || icon->isHitBySelectionRect(rect); });
}

bool isLineMarker(const Group& group, const Icon* icon)
{
    return icon == group.getLineStart() || icon == group.getLineEnd();
}

} // namespace

DesktopSelection::DesktopSelection(const SelectionParts& parts, SelectionCalls calls)
    : m_Parts(parts), m_Calls(std::move(calls)), m_Marked(parts.items)
{}

void DesktopSelection::selectOnly(const std::function<bool(const Icon&)>& chosen)
{
    m_Marked.markOnly(chosen);
    // The marking remembered at the last switch of the space mode is no
    // longer the user's: the next click is not spent forgetting it.
    SpaceState& spaces = m_Parts.camera.spaces();
    spaces.m_ScreenSpaceMarked.clear();
    spaces.m_DesktopSpaceMarked.clear();
    buildSelectionRects();
}

// ---- The list ---------------------------------------------------------------------

void DesktopSelection::collectMarkedIcons() { m_Marked.collect(); }

void DesktopSelection::removeFromMarked(Icon* icon) { m_Marked.remove(icon); }

void DesktopSelection::restoreMarkFlags() { m_Marked.restoreFlags(); }

// Nothing marked, the plates rebuilt.
void DesktopSelection::unmarkAll()
{
    m_Marked.unmarkAll();
    buildSelectionRects();
}

// The select-all family: the icons of the active space (in view, of
// the menu icon's exact size) become the marked ones, all others
// unmarked, and the marking remembered at the last switch of the space
// mode is forgotten; the same-size ones do nothing without a menu icon.
void DesktopSelection::selectAll()
{
    const SpaceState& spaces = m_Parts.camera.spaces();
    selectOnly([&spaces](const Icon& icon) { return inActiveSpace(icon, spaces); });
}

void DesktopSelection::selectAllInView()
{
    const SpaceState& spaces = m_Parts.camera.spaces();
    selectOnly([&spaces](const Icon& icon) { return inActiveSpace(icon, spaces) && icon.isInView(); });
}

void DesktopSelection::selectAllSameSize()
{
    const Icon* menuIcon = m_Calls.menuIcon();
    if (!menuIcon) return;
    const float size = menuIcon->getSize();
    const SpaceState& spaces = m_Parts.camera.spaces();
    selectOnly([&spaces, size](const Icon& icon) { return inActiveSpace(icon, spaces) && icon.getSize() == size; });
}

void DesktopSelection::selectAllSameSizeInView()
{
    const Icon* menuIcon = m_Calls.menuIcon();
    if (!menuIcon) return;
    const float size = menuIcon->getSize();
    const SpaceState& spaces = m_Parts.camera.spaces();
    selectOnly([&spaces, size](const Icon& icon) {
        return inActiveSpace(icon, spaces) && icon.getSize() == size && icon.isInView();
    });
}

// Unmarks all, then marks every icon whose file name without extension
// begins with the text (case-sensitive; the empty text marks none).
void DesktopSelection::selectByName(const std::wstring& text)
{
    unmarkAll();
    for (const tz2::PtrOf<Icon>& icon : m_Parts.items.m_Icons) {
        if (!icon->nameStartsWith(text)) continue;
        icon->setMarked(true);
        m_Parts.items.m_MarkedIcons.push_back(icon.get());
    }
}

// "<count>found" as the centred message for 2000 ms.
void DesktopSelection::showFoundCount()
{
    m_Parts.lang.selectGroup(L"textcenter");
    m_Calls.showCentredMessage(std::to_wstring(m_Parts.items.m_MarkedIcons.size()) + m_Parts.lang.getText(L"found"),
                               2000.0f);
}

// The end of a rectangle selection: each selectable icon of the active
// space `rect` meets is marked with `ctrl`, unmarked with `shift`, else
// toggled; a group's line markers only when the whole group lies under it.
// The caller collects the marked icons.
void DesktopSelection::applySelectionRectangle(const tz2::RectFloat& rect, bool ctrl, bool shift)
{
    const SpaceState& spaces = m_Parts.camera.spaces();
    for (const tz2::PtrOf<Icon>& entry : m_Parts.items.m_Icons) {
        Icon* icon = entry.get();
        if (!inActiveSpace(*icon, spaces) || !icon->isHitBySelectionRect(rect) || !icon->isSelectable()) continue;
        Group* group = icon->getGroup();
        // A line group's end markers follow the selection only when all of
        // the group lies under it.
        if (group && isLineMarker(*group, icon) && !isGroupUnderRect(*group, rect)) continue;
        icon->setMarked(ctrl ? true : shift ? false : !icon->isMarked());
        if (group) group->setMarkersMarked(!group->anyMemberUnmarked());
    }
}

// After a brush, free-hand or click selection: a group's markers follow
// whether all its members are marked.
void DesktopSelection::refreshGroupMarks()
{
    for (const tz2::PtrOf<Icon>& entry : m_Parts.items.m_Icons) {
        Icon* icon = entry.get();
        Group* group = icon->getGroup();
        if (!icon->isMarked() || !group) continue;
        if (!group->isFullyMarked() && isLineMarker(*group, icon) && group->anyMemberMarked()) icon->setMarked(false);
        group->setMarkersMarked(!group->anyMemberUnmarked());
    }
}

// ---- The pick ---------------------------------------------------------------------

// The first icon under the point (normalized) that the rules allow, or
// null; the hover state's picked icon then holds it, or else the allowed
// icon nearest to the point on the screen (each measured through the view
// of its own space). That nearest one is also the hover state's nearest
// icon, which is null when an icon lies under the point (the focal depth
// and the middle zoom read it for the rest of the gesture); both go there
// through `notePick`.
Icon* DesktopSelection::pickIcon(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly,
                                 bool includeText)
{
    const IconPick pick =
        pickIconAt(m_Parts.items.m_Icons, m_Parts.camera.views(), m_Parts.camera.spaces().m_bScreenSpaceMode, point,
                   IconPickRules{includeMarked, sameSpaceOnly, includeText});
    m_Calls.notePick(pick.under ? pick.under : pick.nearest, pick.nearest);
    return pick.under;
}
