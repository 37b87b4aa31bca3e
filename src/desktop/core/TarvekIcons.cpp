// Tarvek's work on every icon at once, the picture requests of icons, and what icons ask of the application.
#include "desktop/core/Tarvek.h"

#include "desktop/base/CameraViews.h"
#include "desktop/core/frame/TextureCache.h"
#include "desktop/core/frame/ThreadLoadData.h"
#include "desktop/items/DesktopListing.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "fund/time/Random.h"
#include "renderer/Renderer.h"
#include "scene/SceneHost.h"
#include "scene/graphic/Sprite.h"
#include "scene/texture/TextureManager.h"

#include <algorithm>
#include <memory>

namespace {

// Every icon the application owns: the icon list, the top bar's buttons and
// the icons shrinking away.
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

// Placement gives up after this many tries and leaves the icon at the last
// place tried: an origin of size 0 (or a space full to every distance) must
// not hang the program.

} // namespace

// What the icons and the groups ask of the application: the operations
// Tarvek and its parts declare are forwarded to them, the rest are answered
// here from its member groups.
class Tarvek::AppItemServices final : public ItemServices {
public:
    explicit AppItemServices(Tarvek& tarvek) : m_Tarvek(tarvek) {}

    // ---- IconServices
    void releaseIconTexture(tz2::Texture& texture) override { releaseTexture(m_Tarvek.getRenderer(), texture); }
    double getIconFramesPerSecond() const override { return m_Tarvek.getIconFramesPerSecond(); }
    void markIconAnimating() override { m_Tarvek.m_FrameFlags.m_bAnimating = true; }
    bool requestIconPicture(Icon* icon, bool fromTarget, bool fullSize) override
    {
        return m_Tarvek.requestIconPicture(icon, fromTarget, fullSize);
    }
    void releaseFullSizePicture(Icon* icon, bool fromTarget) override
    {
        m_Tarvek.releaseFullSizePicture(icon, fromTarget);
    }
    bool isDeferringIconLabels() const override { return m_Tarvek.m_IconDrawing.m_bDeferIconLabels; }
    bool hasThemePicture(const tz2::Filename& picture) override;
    FileOperations& getFileOperations() override { return m_Tarvek.m_Files.fileOperations(); }
    FileOperationLists& getFileOperationRecords() override { return m_Tarvek.m_Layout.fileOperationRecords(); }
    tz2::Renderer* getIconRenderer() override { return m_Tarvek.getRenderer(); }

    // ---- GroupServices
    int allocateIconId() override { return m_Tarvek.m_Layout.allocateIconId(); }
    tz2::Vector2Float getPointerPosition() const override { return m_Tarvek.getPointerPosition(); }
    void forgetGroupMarker(Icon* marker) override { m_Tarvek.forgetIcon(marker, true); }
    bool isInIconClipboard(const Icon* icon) const override { return m_Tarvek.m_Files.isInIconClipboard(icon); }

private:
    Tarvek& m_Tarvek;
};

// Asked of the file system once per file in a run (`m_IconDrawing`
// remembers the answer).
bool Tarvek::AppItemServices::hasThemePicture(const tz2::Filename& picture)
{
    IconDrawing& drawing = m_Tarvek.m_IconDrawing;
    const auto known = drawing.m_ThemePictureExists.find(picture.getFullPath());
    if (known != drawing.m_ThemePictureExists.end()) return known->second;
    tz2::Filename absolute = picture;
    absolute.makeAbsolute();
    const bool exists = tz2::fileExists(absolute.getFullPath());
    drawing.m_ThemePictureExists.emplace(picture.getFullPath(), exists);
    return exists;
}

std::unique_ptr<ItemServices> Tarvek::makeItemServices() { return std::make_unique<AppItemServices>(*this); }

double Tarvek::getIconFramesPerSecond() const { return m_FrameTimer.averageFramesPerSecond(); }

// The icon joins the icon list (which then owns it) and the labels to draw.
void Tarvek::addIcon(const tz2::PtrOf<Icon>& icon)
{
    if (!icon) return;
    m_Items.m_Icons.emplace_back(icon);
    m_IconDrawing.m_PendingLabels.add(icon.get());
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

// The first icon whose full path, with "/" separators and lower-cased,
// equals the key made the same way from the argument.
Icon* Tarvek::findIconByPathNoCase(const std::wstring& lowerCasePath) const
{
    const std::wstring key = noCasePathKey(lowerCasePath);
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons)
        if (noCasePathKey(icon->getFile().getFullPath()) == key) return icon.get();
    return nullptr;
}

// Takes the group out of the group list (a layout change); the caller
// holds it while it needs it.
void Tarvek::removeGroup(Group* group)
{
    std::vector<tz2::PtrOf<Group>>& groups = m_Items.m_Groups;
    const auto found = std::find(groups.begin(), groups.end(), group);
    m_Layout.markLayoutChanged();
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

// ---- Placement ----------------------------------------------------------------------

// Around the origin, ring after ring of 4 sizes (`IconPlacement`).
void Tarvek::placeNearOrigin(Icon* icon, bool glideFromOrigin)
{
    if (icon) m_Placement.placeNearOrigin(*icon, glideFromOrigin);
}

// On the point (the icon's space, its size already given) when that is
// free, else around it as a drop.
void Tarvek::placeAtOrNear(Icon* icon, const tz2::Vector2Float& point)
{
    if (icon) m_Placement.placeAround(*icon, point, true);
}

tz2::Vector2Float Tarvek::getPointerPosition() const { return getNormalizedPosition(); }

// True on a cache hit, which reaches the icon at once through
// `Icon::applyLoadedPicture`; a miss is queued for the picture loader.
// False, nothing asked, while previews are off and no full size is
// wanted.
bool Tarvek::requestIconPicture(Icon* icon, bool fromTarget, bool fullSize)
{
    if (!icon) return false;
    const tz2::Filename& file = fromTarget ? icon->getLinkTarget() : icon->getFile();
    tz2::Texture* cached = m_Frame.workers().findOrRequestPicture(file, fullSize, m_Shell.settings().m_bShowPicPreview);
    if (!cached) return false;
    icon->applyLoadedPicture(file, cached, fullSize);
    return true;
}

void Tarvek::releaseFullSizePicture(Icon* icon, bool fromTarget)
{
    if (!icon || !m_Frame.workers().m_TextureCache) return;
    const tz2::Filename& file = fromTarget ? icon->getLinkTarget() : icon->getFile();
    for (const tz2::PtrOf<Icon>& other : m_Items.m_Icons)
        if (other->wantsPicture(file, true)) return;
    m_Frame.workers().m_TextureCache->remove(file, true);
}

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
    const LabelAtlas::Batch batch(m_IconDrawing.m_LabelAtlas);
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) icon->refreshFileLabel();
}

// Every icon gives its label and badge textures' device objects back,
// and draws them again after the reset.
void Tarvek::onDeviceLost()
{
    forEachIcon(m_Items, [](Icon& icon) { icon.releaseTextures(); });
    m_IconDrawing.m_LabelAtlas.releaseDevice([this](tz2::Texture& page) { releaseTexture(getRenderer(), page); });
    if (m_Frame.workers().m_TextureCache) m_Frame.workers().m_TextureCache->releaseAll();
    // Waits out a load that runs: nothing made on the lost device arrives.
    if (m_Frame.workers().m_ThreadLoadData) m_Frame.workers().m_ThreadLoadData->clear();
}

void Tarvek::onDeviceReset()
{
    {
        const LabelAtlas::Batch batch(m_IconDrawing.m_LabelAtlas);
        forEachIcon(m_Items, [](Icon& icon) { icon.recreateTextures(); });
    }
    if (tz2::TextureManager* textures = m_SceneHost.getTextureManager()) {
        const std::wstring placeholder = L"data/textures/themes/" + m_Shell.settings().m_ThemeDirectory + L"/pic.jpg";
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

void Tarvek::setSystemCursorVisible(bool visible)
{
    if (visible == m_FrameFlags.m_bSystemCursorVisible) return;
    m_FrameFlags.m_bSystemCursorVisible = visible;
    showCursor(visible);
    if (m_Scene.m_pCursorSprite) m_Scene.m_pCursorSprite->setVisible(!visible);
}

Group* Tarvek::findHoveredGroup(Group* excluded) const
{
    for (const tz2::PtrOf<Group>& group : m_Items.m_Groups)
        if (group.get() != excluded && group->hitTest()) return group.get();
    return nullptr;
}

void Tarvek::beginDeleteGesture()
{
    if (m_Gestures.m_bDeleteGestureActive || m_Items.m_MarkedIcons.empty()) return;
    const tz2::Vector2Float pointer = getNormalizedPosition();
    if (tz2::Sprite* question = m_Scene.m_pDelete.get()) {
        const float aspect = m_SceneHost.getRendererHeight() > 0
                                 ? float(m_SceneHost.getRendererWidth()) / float(m_SceneHost.getRendererHeight())
                                 : 1.0f;
        const float halfWidth = 0.05f, halfHeight = 0.05f * aspect;
        question->setUVPosSize(tz2::RectFloat(pointer.x - halfWidth, pointer.y - halfHeight, pointer.x + halfWidth,
                                              pointer.y + halfHeight));
        // White until the stroke darkens it: a gesture cancelled before
        // shows no grey of the last one.
        question->setColor(tz2::ColorRGBAUChar(255, 255, 255, 255));
        question->setVisible(true);
    }
    m_Gestures.m_bDeleteGestureActive = true;
    m_Gestures.m_DeleteGestureStart = tz2::Vector2Int(int(pointer.x * float(m_SceneHost.getRendererWidth())),
                                                      int(pointer.y * float(m_SceneHost.getRendererHeight())));
}

void Tarvek::cancelDeleteGesture()
{
    m_Gestures.m_bDeleteGestureActive = false;
    if (m_Scene.m_pDelete) m_Scene.m_pDelete->setVisible(false);
}
