// Tarvek's marked icons, the queries on them and the pick at a point.
#include "desktop/core/Tarvek.h"

#include "desktop/core/IconPick.h"
#include "desktop/items/Icon.h"

#include <algorithm>

bool Tarvek::areMarkedInDesktopSpace() const
{
    return std::none_of(m_Items.m_MarkedIcons.begin(), m_Items.m_MarkedIcons.end(),
                        [](const Icon* icon) { return icon->isInScreenSpace() || icon->isInBackSpace(); });
}

bool Tarvek::noMarkedInBackSpace() const
{
    return std::none_of(m_Items.m_MarkedIcons.begin(), m_Items.m_MarkedIcons.end(),
                        [](const Icon* icon) { return icon->isInBackSpace(); });
}

void Tarvek::collectMarkedIcons()
{
    m_Items.m_MarkedIcons.clear();
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons)
        if (icon->isMarked()) m_Items.m_MarkedIcons.push_back(icon.get());
}

void Tarvek::restoreMarkFlags()
{
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) icon->setMarked(false);
    for (Icon* icon : m_Items.m_MarkedIcons) icon->setMarked(true);
}

Icon* Tarvek::pickIcon(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText)
{
    const IconPick pick = pickIconAt(m_Items.m_Icons, m_Views, m_Spaces.m_bScreenSpaceMode, point,
                                     IconPickRules{includeMarked, sameSpaceOnly, includeText});
    m_Hover.m_pPickedIcon = pick.under ? pick.under : pick.nearest;
    return pick.under;
}
