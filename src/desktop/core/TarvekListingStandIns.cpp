// A stand-in for the desktop listing's forgetting of an icon until the listing is built (this file goes when the listing's own definition comes; the link reports a duplicate until then).
#include "desktop/core/Tarvek.h"

#include "desktop/items/Icon.h"

#include <algorithm>

namespace {

template <class List>
void eraseAll(List& list, const Icon* icon)
{
    list.erase(std::remove(list.begin(), list.end(), icon), list.end());
}

} // namespace

void Tarvek::forgetIcon(Icon* icon, bool alsoFromMarked)
{
    if (!icon) return;
    std::vector<tz2::PtrOf<Icon>>& icons = m_Items.m_Icons;
    icons.erase(
        std::remove_if(icons.begin(), icons.end(), [icon](const tz2::PtrOf<Icon>& held) { return held.get() == icon; }),
        icons.end());
    if (alsoFromMarked) eraseAll(m_Items.m_MarkedIcons, icon);
    m_Items.m_KeyShortcuts.forgetIcon(icon);
    forgetRenameTarget(icon);
    eraseAll(m_Views.m_ZoomTargets, icon);
    eraseAll(m_Views.m_CarriedIcons, icon);
    eraseAll(m_Spaces.m_ScreenSpaceMarked, icon);
    eraseAll(m_Spaces.m_DesktopSpaceMarked, icon);
    for (Icon** pointer : {&m_Input.m_pAnchorIcon, &m_Input.m_pQuestionTarget, &m_Input.m_LineEndMarkers[0],
                           &m_Input.m_LineEndMarkers[1], &m_Hover.m_pHoveredIcon, &m_Hover.m_pHoveredUnselectableIcon,
                           &m_Hover.m_pPickedIcon, &m_Hover.m_pNearestIcon, &m_pMenuIcon, &m_Items.m_pJumpIcon,
                           &m_Dialogs.m_pRenameIcon})
        if (*pointer == icon) *pointer = nullptr;
}
