// Tarvek's marked icons and the queries on them.
#include "desktop/core/Tarvek.h"

#include "desktop/items/Icon.h"

#include <algorithm>

bool Tarvek::areMarkedInDesktopSpace() const
{
    return std::none_of(m_Items.m_MarkedIcons.begin(), m_Items.m_MarkedIcons.end(),
                        [](const Icon* icon) { return icon->isInScreenSpace() || icon->isInBackSpace(); });
}
