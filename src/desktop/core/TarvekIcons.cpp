// Tarvek's work on every icon at once, the picture requests of icons, and what icons ask of the application.
#include "desktop/core/Tarvek.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "renderer/Renderer.h"

namespace {

// Every icon the application owns: the icon list, the top bar's buttons and
// the icons shrinking away.
template <class Action>
void forEachIcon(IconLists& items, Action action)
{
    for (auto* list : {&items.m_Icons, &items.m_GuiIcons, &items.m_RemovedIcons})
        for (const tz2::PtrOf<Icon>& icon : *list) action(*icon);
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

// The folder poll calls it on every change the watcher saw; the listing of
// the desktop folder into icons fills it in.
void Tarvek::syncDesktopFolder() {}
