/*
 * Keeps two records of the marking in step: the pointer list in IconLists and the marked flag on
 * each icon. Calls that change the marking write both, while collect rebuilds the list from the
 * flags and restoreFlags rebuilds the flags from the list. The queries start from the list, so a
 * flag set directly on an icon does not put it in their reach until collect has run.
 */
#include "desktop/items/Selection.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"

#include <algorithm>
#include <unordered_set>

namespace {

// True for an empty list, as std::all_of is; a query that needs at least one marked icon has to
// test for that itself.
template <class Test>
bool allMarked(const std::vector<Icon*>& marked, Test test)
{
    return std::all_of(marked.begin(), marked.end(), [&test](const Icon* icon) { return test(*icon); });
}

} // namespace

const std::vector<Icon*>& Selection::icons() const { return m_Items.m_MarkedIcons; }

// The order of marking is lost here: with icons A, B, C marked as C then A, the list comes back as
// A, C.
void Selection::collect()
{
    std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    marked.clear();
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons)
        if (icon->isMarked()) marked.push_back(icon.get());
}

// An icon that is not listed changes nothing. Because the flag stays set, a later collect lists
// the icon again if it is still among the icons.
void Selection::remove(Icon* icon)
{
    std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    const auto found = std::find(marked.begin(), marked.end(), icon);
    if (found != marked.end()) marked.erase(found);
}

void Selection::restoreFlags()
{
    // Clearing has to come first: the listed icons are normally in this list too, and the other
    // order would wipe the marks just set.
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) icon->setMarked(false);
    for (Icon* icon : m_Items.m_MarkedIcons) icon->setMarked(true);
}

bool Selection::unmarkAll()
{
    bool any = false;
    // The listed icons are dereferenced, so they must still be alive even when they have left the
    // icon list, which the second loop would not reach.
    for (Icon* icon : m_Items.m_MarkedIcons) {
        any = any || icon->isMarked();
        icon->setMarked(false);
    }
    m_Items.m_MarkedIcons.clear();
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) {
        // Icons cleared by the first loop read as unmarked here, so this adds only those whose
        // flag was set without being listed.
        any = any || icon->isMarked();
        icon->setMarked(false);
    }
    return any;
}

// The test sees each icon's own flag before it is overwritten, so a test for unmarked icons
// inverts the marking. It must not consult the marked list, which is already emptied and being
// refilled.
void Selection::markOnly(const std::function<bool(const Icon&)>& chosen)
{
    std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    marked.clear();
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) {
        const bool mark = chosen(*icon);
        icon->setMarked(mark);
        if (mark) marked.push_back(icon.get());
    }
}

void Selection::unmarkWhere(const std::function<bool(const Icon&)>& chosen)
{
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons)
        if (chosen(*icon)) icon->setMarked(false);
    collect();
}

// ---- Queries ----------------------------------------------------------------------

bool Selection::allInDesktopSpace() const
{
    return allMarked(icons(), [](const Icon& icon) { return !icon.isInScreenSpace() && !icon.isInBackSpace(); });
}

bool Selection::noneInBackSpace() const
{
    return allMarked(icons(), [](const Icon& icon) { return !icon.isInBackSpace(); });
}

bool Selection::allPictures() const
{
    return allMarked(icons(), [](const Icon& icon) { return icon.isPictureOrText(); });
}

bool Selection::allInScreenSpace() const
{
    return allMarked(icons(), [](const Icon& icon) { return icon.isInScreenSpace(); });
}

bool Selection::allInBackSpace() const
{
    return allMarked(icons(), [](const Icon& icon) { return icon.isInBackSpace(); });
}

bool Selection::isSingleGroupMarker() const
{
    const std::vector<Icon*>& marked = icons();
    if (marked.size() != 1) return false;
    const Group* group = marked.front()->getGroupConst();
    return group && group->isMarker(marked.front());
}

bool Selection::isOneWholeGroup() const
{
    const std::vector<Icon*>& marked = icons();
    if (marked.empty()) return false;
    const Group* group = marked.front()->getGroupConst();
    // Both halves are needed: with a group of A and B and the icons A, B, C marked, the group is
    // fully marked but C fails the second test.
    return group && group->isFullyMarked() &&
           allMarked(marked, [group](const Icon& icon) { return icon.getGroupConst() == group; });
}

Icon* Selection::largestInBackSpace() const
{
    Icon* largest = nullptr;
    for (Icon* icon : icons())
        if (icon->isInBackSpace() && (!largest || icon->getSize() > largest->getSize())) largest = icon;
    return largest;
}

bool Selection::isCopyable(const Icon* icon)
{
    if (!icon || !icon->isFileSystemItem()) return false;
    const Group* group = icon->getGroupConst();
    return !(group && group->isMarker(icon));
}

std::vector<std::wstring> Selection::copyablePaths() const
{
    std::vector<std::wstring> paths;
    for (const Icon* icon : m_Items.m_MarkedIcons)
        if (isCopyable(icon)) paths.push_back(icon->getFile().getFullPath());
    return paths;
}

std::vector<Icon*> Selection::fileSystemItems() const
{
    std::vector<Icon*> items;
    std::unordered_set<const Icon*> seen;
    // The set only answers whether an icon came up before; the order of the result comes from the
    // vector.
    for (Icon* icon : icons())
        if (icon->isFileSystemItem() && seen.insert(icon).second) items.push_back(icon);
    return items;
}
