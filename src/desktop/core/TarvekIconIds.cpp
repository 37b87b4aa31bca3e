// Tarvek's icon and group ids: the next one handed out (nexticonid.txt) and the start-up's read.
#include "desktop/core/Tarvek.h"

#include "desktop/core/shell/UserFiles.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"

#include <unordered_set>

// Icon and group ids: the next one (nexticonid.txt rewritten), the
// start-up's read, and the high-water mark of the ids a snapshot holds.
int Tarvek::allocateIconId()
{
    std::wstring path;
    if (m_IconIds.getFile().empty() && userFile("configappdata", L"nexticonid.txt", true, path))
        m_IconIds.setFile(path);
    // Asked only once every id is used up: the ids held now.
    std::unordered_set<int> taken;
    bool listed = false;
    return m_IconIds.allocate([&](int id) {
        if (!listed) {
            for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) taken.insert(icon->getId());
            for (const tz2::PtrOf<Group>& group : m_Items.m_Groups) taken.insert(group->getId());
            listed = true;
        }
        return taken.count(id) > 0;
    });
}

void Tarvek::loadNextIconId()
{
    std::wstring path;
    if (userFile("configappdata", L"nexticonid.txt", false, path)) m_IconIds.setFile(path);
    m_IconIds.load();
}
