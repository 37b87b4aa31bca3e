// The menus' context: the icon menu's conditions evaluated for the icons they ask about.
#include "desktop/core/MenuContext.h"

void MenuContext::evaluateIconMenuConditions(const std::vector<Icon*>& markedIcons, const Icon* trashIcon,
                                             bool backSpaceMode)
{
    IconMenuFacts facts;
    facts.marked = &markedIcons;
    facts.menuIcon = m_pMenuIcon;
    facts.trashIcon = trashIcon;
    facts.backSpaceMode = backSpaceMode;
    m_IconMenuConditions.evaluate(facts);
}
