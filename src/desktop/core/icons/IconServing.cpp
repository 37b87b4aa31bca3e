// The icons part's making, its services to icons and groups, the icon list's finds, the groups left, places and pictures.
#include "desktop/core/icons/DesktopIcons.h"

#include "app/input/Mouse.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/core/camera/DesktopCamera.h"
#include "desktop/items/DesktopListing.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "renderer/Renderer.h"
#include "scene/SceneHost.h"
#include "scene/texture/TextureManager.h"

#include <algorithm>
#include <utility>

namespace {

// Every icon the part serves: the icon list, the top bar's buttons and the
// icons shrinking away.
template <class Action>
void forEachIcon(IconLists& items, Action action)
{
    for (auto* list : {&items.m_Icons, &items.m_GuiIcons, &items.m_RemovedIcons})
        for (const tz2::PtrOf<Icon>& icon : *list) action(*icon);
}

// The texture's device object goes; nothing without a renderer.
void releaseTexture(tz2::Renderer* renderer, tz2::Texture& texture)
{
    if (renderer) renderer->releaseTexture(texture);
}

} // namespace

DesktopIcons::DesktopIcons(const IconsParts& parts, IconCalls calls)
    : m_Camera(parts.camera), m_Pointer(parts.pointer), m_Lang(parts.lang), m_SceneHost(parts.sceneHost),
      m_bAnimating(parts.animating), m_Calls(std::move(calls)), m_Drawing(parts.sceneHost)
{}

DesktopIcons::~DesktopIcons() = default;

IconHost& DesktopIcons::iconHost()
{
    if (!m_IconHost) makeHosts();
    return *m_IconHost;
}

GroupHost& DesktopIcons::groupHost()
{
    if (!m_GroupHost) makeHosts();
    return *m_GroupHost;
}

void DesktopIcons::makeHosts()
{
    const IconHostLoan loan = m_Calls.lendHost();
    m_IconHost.emplace(IconHost{m_Services, m_SceneHost, loan.settings, loan.colors, loan.labelFont, m_Drawing, m_Lang,
                                loan.views, loan.spaces, loan.scene, m_FrameValue});
    m_GroupHost.emplace(GroupHost{*m_IconHost, m_Items, m_SortOptions, m_Services});
}

// ---- What icons, groups and the drop target ask ---------------------------------------

void DesktopIcons::Services::releaseIconTexture(tz2::Texture& texture)
{
    releaseTexture(m_Icons.m_Calls.renderer(), texture);
}

double DesktopIcons::Services::getIconFramesPerSecond() const { return m_Icons.m_Calls.framesPerSecond(); }

void DesktopIcons::Services::markIconAnimating() { m_Icons.m_bAnimating = true; }

bool DesktopIcons::Services::requestIconPicture(Icon* icon, bool fromTarget, bool fullSize)
{
    return m_Icons.requestIconPicture(icon, fromTarget, fullSize);
}

void DesktopIcons::Services::releaseFullSizePicture(Icon* icon, bool fromTarget)
{
    m_Icons.releaseFullSizePicture(icon, fromTarget);
}

bool DesktopIcons::Services::isDeferringIconLabels() const { return m_Icons.m_Drawing.m_bDeferIconLabels; }

// Asked of the file system once per file in a run (the drawing remembers
// the answer).
bool DesktopIcons::Services::hasThemePicture(const tz2::Filename& picture)
{
    IconDrawing& drawing = m_Icons.m_Drawing;
    const auto known = drawing.m_ThemePictureExists.find(picture.getFullPath());
    if (known != drawing.m_ThemePictureExists.end()) return known->second;
    tz2::Filename absolute = picture;
    absolute.makeAbsolute();
    const bool exists = tz2::fileExists(absolute.getFullPath());
    drawing.m_ThemePictureExists.emplace(picture.getFullPath(), exists);
    return exists;
}

FileOperations& DesktopIcons::Services::getFileOperations() { return m_Icons.m_Calls.fileOperations(); }

FileOperationLists& DesktopIcons::Services::getFileOperationRecords() { return m_Icons.m_Calls.fileOperationRecords(); }

tz2::Renderer* DesktopIcons::Services::getIconRenderer() { return m_Icons.m_Calls.renderer(); }

int DesktopIcons::Services::allocateIconId() { return m_Icons.m_Calls.allocateIconId(); }

tz2::Vector2Float DesktopIcons::Services::getPointerPosition() const { return m_Icons.m_Calls.pointerPosition(); }

void DesktopIcons::Services::forgetGroupMarker(Icon* marker) { m_Icons.forgetIcon(marker, true); }

bool DesktopIcons::Services::isInIconClipboard(const Icon* icon) const
{
    return m_Icons.m_Calls.isInIconClipboard(icon);
}

// ---- The icon list and the groups -------------------------------------------------------

void DesktopIcons::addIcon(const tz2::PtrOf<Icon>& icon)
{
    if (!icon) return;
    m_Items.m_Icons.emplace_back(icon);
    m_Drawing.m_PendingLabels.add(icon.get());
}

Icon* DesktopIcons::findIconById(int id) const
{
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons)
        if (icon->getId() == id) return icon.get();
    return nullptr;
}

Group* DesktopIcons::findGroupById(int id) const
{
    for (const tz2::PtrOf<Group>& group : m_Items.m_Groups)
        if (group->getId() == id) return group.get();
    return nullptr;
}

Icon* DesktopIcons::findIconByPath(const std::wstring& path) const
{
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons)
        if (icon->getFile().getFullPath() == path) return icon.get();
    return nullptr;
}

Icon* DesktopIcons::findIconByPathNoCase(const std::wstring& lowerCasePath) const
{
    const std::wstring key = noCasePathKey(lowerCasePath);
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons)
        if (noCasePathKey(icon->getFile().getFullPath()) == key) return icon.get();
    return nullptr;
}

Group* DesktopIcons::findHoveredGroup(Group* excluded) const
{
    for (const tz2::PtrOf<Group>& group : m_Items.m_Groups)
        if (group.get() != excluded && group->hitTest()) return group.get();
    return nullptr;
}

void DesktopIcons::removeGroup(Group* group)
{
    std::vector<tz2::PtrOf<Group>>& groups = m_Items.m_Groups;
    const auto found = std::find(groups.begin(), groups.end(), group);
    m_Calls.markLayoutChanged();
    if (found != groups.end()) groups.erase(found);
}

void DesktopIcons::leaveGroup(Icon* icon)
{
    Group* group = icon ? icon->getGroup() : nullptr;
    if (group) {
        group->removeMember(icon);
        icon->setGroup(nullptr);
        if (group->getMemberCount() < 1) deleteGroup(group);
    }
    m_SceneHost.invalidateRenderLists();
}

void DesktopIcons::ungroupMarked(bool wholeGroups)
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
    if (deleted) m_SceneHost.invalidateRenderLists();
}

// ---- Places -------------------------------------------------------------------------------

tz2::Vector2Float DesktopIcons::scenePointAt(const tz2::Vector2Float& at) const
{
    return tz2::Vector2Float(m_Camera.getViewOffsetX() + at.x / m_Camera.getViewZoomX(),
                             m_Camera.getViewOffsetY() + at.y / m_Camera.getViewZoomY());
}

void DesktopIcons::placeNearOrigin(Icon* icon, bool glideFromOrigin)
{
    if (icon) m_Placement.placeNearOrigin(*icon, glideFromOrigin);
}

void DesktopIcons::placeAtOrNear(Icon* icon, const tz2::Vector2Float& point)
{
    if (icon) m_Placement.placeAround(*icon, point, true);
}

// ---- Pictures and labels ---------------------------------------------------------------

bool DesktopIcons::requestIconPicture(Icon* icon, bool fromTarget, bool fullSize)
{
    if (!icon) return false;
    const tz2::Filename& file = fromTarget ? icon->getLinkTarget() : icon->getFile();
    if (!fullSize && !settings().m_bShowPicPreview) return false;
    tz2::Texture* cached = m_Calls.findOrRequestPicture(file, fullSize);
    if (!cached) return false;
    icon->applyLoadedPicture(file, cached, fullSize);
    return true;
}

void DesktopIcons::releaseFullSizePicture(Icon* icon, bool fromTarget)
{
    if (!icon) return;
    const tz2::Filename& file = fromTarget ? icon->getLinkTarget() : icon->getFile();
    for (const tz2::PtrOf<Icon>& other : m_Items.m_Icons)
        if (other->wantsPicture(file, true)) return;
    m_Calls.dropFullSizePicture(file);
}

void DesktopIcons::loadAllPreviews()
{
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) icon->loadPreviewPicture();
}

void DesktopIcons::unloadAllPreviews()
{
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) icon->showPlaceholderPicture();
}

void DesktopIcons::refreshAllLabels()
{
    const LabelAtlas::Batch batch(m_Drawing.m_LabelAtlas);
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) icon->refreshFileLabel();
}

void DesktopIcons::redrawIconLabels()
{
    const LabelAtlas::Batch batch(m_Drawing.m_LabelAtlas);
    for (auto* list : {&m_Items.m_Icons, &m_Items.m_GuiIcons})
        for (const tz2::PtrOf<Icon>& icon : *list) {
            icon->refreshLabel();
            if (icon->getBadgeSprite()) icon->updateKeyShortcutBadge();
        }
}

void DesktopIcons::releaseDeviceObjects()
{
    forEachIcon(m_Items, [](Icon& icon) { icon.releaseTextures(); });
    m_Drawing.m_LabelAtlas.releaseDevice([this](tz2::Texture& page) { releaseTexture(m_Calls.renderer(), page); });
}

void DesktopIcons::recreateDeviceObjects()
{
    {
        const LabelAtlas::Batch batch(m_Drawing.m_LabelAtlas);
        forEachIcon(m_Items, [](Icon& icon) { icon.recreateTextures(); });
    }
    if (tz2::TextureManager* textures = m_SceneHost.getTextureManager()) {
        const std::wstring placeholder = L"data/textures/themes/" + settings().m_ThemeDirectory + L"/pic.jpg";
        textures->getTexture(tz2::Filename(placeholder.c_str()), false);
    }
    // Every picture went with the device: each icon asks again for what it
    // showed (a cache miss now, answered by the loader).
    forEachIcon(m_Items, [](Icon& icon) {
        if (icon.isPreviewShown())
            icon.loadPreviewPicture();
        else if (icon.isFullPictureShown())
            icon.loadFullPicture();
    });
}
