// The layout part's icon and group ids: the next one handed out (nexticonid.txt) and the start-up's read.
#include "desktop/core/layout/DesktopLayout.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"

#include <unordered_set>

namespace {

// nexticonid.txt in the layout's folder; empty when that is not registered.
std::wstring idFile(const LayoutCalls& calls, bool create)
{
    const std::wstring folder = calls.layoutFolder ? calls.layoutFolder(create) : std::wstring();
    return folder.empty() ? folder : folder + L"/nexticonid.txt";
}

} // namespace

// Icon and group ids: the next one (nexticonid.txt rewritten), the
// start-up's read, and the high-water mark of the ids a snapshot holds.
int DesktopLayout::allocateIconId()
{
    if (m_IconIds.getFile().empty()) m_IconIds.setFile(idFile(m_Calls, true));
    // Asked only once every id is used up: the ids held now.
    std::unordered_set<int> taken;
    bool listed = false;
    return m_IconIds.allocate([&](int id) {
        if (!listed) {
            for (const tz2::PtrOf<Icon>& icon : m_Parts.items.m_Icons) taken.insert(icon->getId());
            for (const tz2::PtrOf<Group>& group : m_Parts.items.m_Groups) taken.insert(group->getId());
            listed = true;
        }
        return taken.count(id) > 0;
    });
}

void DesktopLayout::loadNextIconId()
{
    const std::wstring file = idFile(m_Calls, false);
    if (!file.empty()) m_IconIds.setFile(file);
    m_IconIds.load();
}
