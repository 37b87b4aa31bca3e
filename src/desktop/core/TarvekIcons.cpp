// Tarvek's work on every icon at once, the picture requests of icons, and what icons ask of the application.
#include "desktop/core/Tarvek.h"

#include "desktop/items/DesktopListing.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "fund/time/Random.h"
#include "renderer/Renderer.h"

#include <algorithm>

namespace {

// Every icon the application owns: the icon list, the top bar's buttons and
// the icons shrinking away.
template <class Action>
void forEachIcon(IconLists& items, Action action)
{
    for (auto* list : {&items.m_Icons, &items.m_GuiIcons, &items.m_RemovedIcons})
        for (const tz2::PtrOf<Icon>& icon : *list) action(*icon);
}

// Placement gives up after this many tries and leaves the icon at the last
// place tried: an origin of size 0 (or a space full to every distance) must
// not hang the program.
constexpr int kMaximumPlacementTries = 11 * 100;
constexpr int kTriesPerRing = 11;

// The icon meets another icon of its space on the screen (touching counts).
bool overlapsAnyOther(const Icon& icon, const std::vector<tz2::PtrOf<Icon>>& icons)
{
    for (const tz2::PtrOf<Icon>& other : icons) {
        if (other.get() == &icon || other->isInScreenSpace() != icon.isInScreenSpace()) continue;
        if (!other->getScreenRect().isDisjoint(icon.getScreenRect())) return true;
    }
    return false;
}

} // namespace

void Tarvek::releaseIconTexture(tz2::Texture& texture)
{
    if (tz2::Renderer* renderer = getRenderer()) renderer->releaseTexture(texture);
}

double Tarvek::getIconFramesPerSecond() const { return m_FrameTimer.averageFramesPerSecond(); }

void Tarvek::addIcon(Icon* icon)
{
    if (icon) m_Items.m_Icons.emplace_back(icon);
}

Icon* Tarvek::findIconById(int id) const
{
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons)
        if (icon->getId() == id) return icon.get();
    return nullptr;
}

Group* Tarvek::findGroupById(int id) const
{
    for (const tz2::PtrOf<Group>& group : m_Items.m_Groups)
        if (group->getId() == id) return group.get();
    return nullptr;
}

Icon* Tarvek::findIconByPath(const std::wstring& path) const
{
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons)
        if (icon->getFile().getFullPath() == path) return icon.get();
    return nullptr;
}

Icon* Tarvek::findIconByPathNoCase(const std::wstring& lowerCasePath) const
{
    const std::wstring key = noCasePathKey(lowerCasePath);
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons)
        if (noCasePathKey(icon->getFile().getFullPath()) == key) return icon.get();
    return nullptr;
}

void Tarvek::removeGroup(Group* group)
{
    std::vector<tz2::PtrOf<Group>>& groups = m_Items.m_Groups;
    const auto found = std::find(groups.begin(), groups.end(), group);
    markLayoutChanged();
    if (found != groups.end()) groups.erase(found);
}

void Tarvek::leaveGroup(Icon* icon)
{
    Group* group = icon ? icon->getGroup() : nullptr;
    if (group) {
        group->removeMember(icon);
        icon->setGroup(nullptr);
        if (group->getMemberCount() < 1) deleteGroup(group);
    }
    invalidateRenderLists();
}

void Tarvek::ungroupMarked(bool wholeGroups)
{
    std::vector<tz2::PtrOf<Group>> touched;
    for (Icon* icon : m_Items.m_MarkedIcons) {
        Group* group = icon->getGroup();
        if (!group || (!wholeGroups && group->isFullyMarked())) continue;
        group->removeMember(icon);
        if (std::find(touched.begin(), touched.end(), group) == touched.end()) touched.emplace_back(group);
        icon->setGroup(nullptr);
    }
    bool deleted = false;
    for (const tz2::PtrOf<Group>& group : touched) {
        group->arrange();
        if (group->getMemberCount() >= 1) continue;
        deleteGroup(group.get());
        deleted = true;
    }
    if (deleted) invalidateRenderLists();
}

void Tarvek::placeNearOrigin(Icon* icon, bool glideFromOrigin)
{
    const Icon* origin = m_Items.m_pOriginIcon;
    if (!icon || !origin) return;
    icon->setScreenSpace(origin->isInScreenSpace());
    if (Group* group = m_Items.m_pOriginIcon->getGroup()) {
        icon->setSize(origin->getSize());
        group->addMember(icon);
        icon->setGroup(group);
        group->arrange();
        icon->finishMove();
        return;
    }
    const float size = origin->getSize();
    icon->setSize(size);
    icon->setCurrentSize(size);
    const tz2::Vector2Float centre = origin->getCentre();
    float distance = 4.0f * size;
    for (int tries = 1;; ++tries) {
        tz2::Vector2Float direction(tz2::randomFloat(-1.0f, 1.0f), tz2::randomFloat(-1.0f, 1.0f));
        direction.normalize();
        icon->jumpToCentre(centre + direction * distance);
        if (!overlapsAnyOther(*icon, m_Items.m_Icons) || tries >= kMaximumPlacementTries) break;
        if (tries % kTriesPerRing == 0) distance += 4.0f * size;
    }
    if (glideFromOrigin) icon->setCurrentCentre(centre, true);
}

tz2::Vector2Float Tarvek::getPointerPosition() const { return tz2::Vector2Float(getNormalizedX(), getNormalizedY()); }

bool Tarvek::requestIconPicture(Icon* icon, bool fromTarget, bool fullSize)
{
    if (!icon) return false;
    const tz2::Filename& file = fromTarget ? icon->getLinkTarget() : icon->getFile();
    tz2::Texture* cached = m_Workers.findOrRequestPicture(file, fullSize, m_Settings.m_bShowPicPreview);
    if (!cached) return false;
    icon->applyLoadedPicture(file, cached, fullSize);
    return true;
}

void Tarvek::releaseFullSizePicture(Icon*, bool) {}

void Tarvek::loadAllPreviews()
{
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) icon->loadPreviewPicture();
}

void Tarvek::unloadAllPreviews()
{
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) icon->showPlaceholderPicture();
}

void Tarvek::refreshAllLabels()
{
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) icon->refreshFileLabel();
}

void Tarvek::redrawIconLabels()
{
    for (auto* list : {&m_Items.m_Icons, &m_Items.m_GuiIcons})
        for (const tz2::PtrOf<Icon>& icon : *list) {
            icon->refreshLabel();
            if (icon->getBadgeSprite()) icon->updateKeyShortcutBadge();
        }
}

void Tarvek::onDeviceLost()
{
    forEachIcon(m_Items, [](Icon& icon) { icon.releaseTextures(); });
}

void Tarvek::onDeviceReset()
{
    forEachIcon(m_Items, [](Icon& icon) { icon.recreateTextures(); });
}
