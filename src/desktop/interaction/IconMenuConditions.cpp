// The icon context menu's conditions, evaluated from the marked icons.
#include "desktop/interaction/IconMenuConditions.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"

#include <cwctype>
#include <string>

namespace {

// A fade-in width must lie above this to count, so that a tiny float remainder does not offer the
// delete row.
const float kFadeInShown = 0.0001f;

// Takes the extension without its dot: "ZIP" passes, ".zip" and "zipx" fail on their length. That
// test also keeps the loop within the string.
bool isZipExtension(const std::wstring& extension)
{
    if (extension.size() != 3) return false;
    const wchar_t* zip = L"zip";
    for (size_t i = 0; i < 3; ++i)
        if (std::towlower(extension[i]) != zip[i]) return false;
    return true;
}

} // namespace

void IconMenuConditions::evaluate(const IconMenuFacts& facts)
{
    // Clearing comes first, so the early return below leaves no condition of the previous frame
    // standing.
    clear();
    if (!facts.marked || facts.marked->empty()) return;
    const std::vector<Icon*>& marked = *facts.marked;
    // The list is not empty here, but an entry may be null, hence the tests of `first` and of each
    // icon below.
    Icon* const first = marked.front();
    const Icon* const menu = facts.menuIcon;
    auto set = [this](IconMenuCondition c, bool value) { m_Holds[size_t(c)] = value; };

    const bool single = marked.size() == 1;
    const Group* menuGroup = menu ? menu->getGroupConst() : nullptr;
    // Asks about the menu icon, not `first`; without a menu icon or its group this is false.
    const bool marker = single && menuGroup && menuGroup->isMarker(menu);
    bool wholeGroup = false;
    if (const Group* group = first ? first->getGroupConst() : nullptr) {
        // Both tests are needed. With a group of three fully marked and one icon outside it marked
        // too, `isFullyMarked` holds, but the loop finds the fourth icon in another group or none
        // and the result is false.
        wholeGroup = group->isFullyMarked();
        for (const Icon* icon : marked) wholeGroup = wholeGroup && icon && icon->getGroupConst() == group;
    }
    // One icon with shortcuts is enough, unlike the whole-group test, which a single stray or null
    // icon fails.
    bool keys = false;
    for (const Icon* icon : marked) keys = keys || (icon && icon->hasKeyShortcuts());
    // Looks at the first marked icon only, however many are marked.
    const bool program = first && first->isProgram();
    const bool fullPicture = single && first && first->isFullPictureShown();
    const bool pictureTools = fullPicture && facts.backSpaceMode;
    // Any case, as the unpacking takes it.
    const bool zip = single && menu && menu->isFileSystemItem() && isZipExtension(menu->getExtension());

    set(IconMenuSingle, single);
    set(IconMenuMarker, marker);
    // The rows of the normal mode act on the menu icon or the marked ones:
    // without a menu icon none is offered.
    set(IconMenuNormal, !marker && menu);
    set(IconMenuWith, !marker && menu && single && !program);
    set(IconMenuKeys, keys);
    set(IconMenuZip, zip);
    set(IconMenuJumper, single && menu && menu->isJumper());
    set(IconMenuPictureTools, pictureTools && menu);
    set(IconMenuFadeInDelete, pictureTools && menu && menu->getFadeInWidth() > kFadeInShown);
    set(IconMenuSeveral, marked.size() > 1 && menu);
    set(IconMenuWholeGroup, wholeGroup);
    set(IconMenuSortShown, wholeGroup || marker);
    set(IconMenuTrash, single && menu && menu == facts.trashIcon);
    set(IconMenuSingleBackSpace, single && facts.backSpaceMode);
    set(IconMenuProgram, program);
}
