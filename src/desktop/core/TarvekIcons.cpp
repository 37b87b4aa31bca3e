// Tarvek's wiring of the icons part: what the icons ask of the rest, every other part's borrowers of an icon or a group, the device events.
#include "desktop/core/Tarvek.h"

#include "app/DirectoryManager.h"
#include "desktop/core/frame/TextureCache.h"
#include "desktop/core/frame/ThreadLoadData.h"
#include "desktop/items/DesktopListing.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/logger/Logger.h"
#include "renderer/Renderer.h"

#include <algorithm>

namespace {

template <class List>
void eraseAll(List& list, const Icon* icon)
{
    list.erase(std::remove(list.begin(), list.end(), icon), list.end());
}

} // namespace

IconCalls Tarvek::iconCalls()
{
    IconCalls calls;
    calls.framesPerSecond = [this] { return getIconFramesPerSecond(); };
    calls.pointerPosition = [this] { return getPointerPosition(); };
    calls.renderer = [this] { return getRenderer(); };
    calls.fileOperations = [this]() -> FileOperations& { return m_Files.fileOperations(); };
    calls.fileOperationRecords = [this]() -> FileOperationLists& { return m_Layout.fileOperationRecords(); };
    calls.lendHost = [this] {
        return IconHostLoan{m_Shell.settings(), m_Colors.scheme(), m_Shell.labelFont(),
                            m_Camera.views(),   m_Camera.spaces(), m_Scene.elements()};
    };
    calls.allocateIconId = [this] { return m_Layout.allocateIconId(); };
    calls.isInIconClipboard = [this](const Icon* icon) { return m_Files.isInIconClipboard(icon); };
    calls.findOrRequestPicture = [this](const tz2::Filename& file, bool fullSize) {
        return m_Frame.workers().findOrRequestPicture(file, fullSize, m_Shell.settings().m_bShowPicPreview);
    };
    calls.dropFullSizePicture = [this](const tz2::Filename& file) {
        if (m_Frame.workers().m_TextureCache) m_Frame.workers().m_TextureCache->remove(file, true);
    };
    calls.listDesktopFolder = [this](std::vector<DesktopEntry>& entries) {
        std::wstring root;
        if (!tz2::getDirectoryManager().getPath(root, "root", true)) {
            tz2::getLogger().writeLine("No folder is registered as \"root\".");
            return false;
        }
        return listDesktopFolder(root, entries);
    };
    calls.isMoveOrZoomButton = [this](const Icon* icon) { return m_Frame.topBar().isMoveOrZoomButton(icon); };
    calls.markLayoutChanged = [this] { m_Layout.markLayoutChanged(); };
    calls.buildSelectionRects = [this] { m_Selection.buildSelectionRects(); };
    calls.showCentredMessage = [this](const std::wstring& text, float milliseconds) {
        m_Frame.overlays().showCentredMessage(text, milliseconds);
    };
    // Every single pointer and list of the other parts that may borrow an
    // icon; a new one joins this list (the listing test looks for any left
    // over).
    calls.forgetBorrowedIcon = [this](Icon* icon) {
        // The rename dialog ends while it still knows its target.
        m_Shell.forgetRenameTarget(icon);
        if (icon == m_Menus.context().m_pMenuIcon) m_Menus.forgetMenuIcon();
        m_Input.mouse().forgetIcon(icon);
        m_Gestures.forgetIcon(icon);
        HoverState& hover = m_Input.hover();
        ViewState& views = m_Camera.views();
        Icon** const pointers[] = {&hover.m_pHoveredIcon,
                                   &hover.m_pHoveredUnselectableIcon,
                                   &hover.m_pPickedIcon,
                                   &hover.m_pNearestIcon,
                                   &hover.m_pFocalDepthIcon,
                                   &hover.m_pHandlePicture,
                                   &hover.m_pHoveredHandleIcons[0],
                                   &hover.m_pHoveredHandleIcons[1],
                                   &hover.m_pHoveredHandleIcons[2],
                                   &hover.m_pHoveredHandleIcons[3],
                                   &views.m_pZoomTarget,
                                   &m_Menus.context().m_pMenuIcon,
                                   &m_Menus.context().m_pSeedIcon};
        for (Icon** pointer : pointers)
            if (*pointer == icon) *pointer = nullptr;
        m_Frame.topBar().state().forgetButton(icon);
        eraseAll(views.m_ZoomTargets, icon);
        eraseAll(views.m_CarriedIcons, icon);
        m_Files.forgetIcon(icon);
        eraseAll(m_Camera.spaces().m_ScreenSpaceMarked, icon);
        eraseAll(m_Camera.spaces().m_DesktopSpaceMarked, icon);
        // An icon made later at the same address is asked its kinds again.
        m_Frame.overlays().hoveredKinds().forget(icon);
    };
    calls.forgetBorrowedGroup = [this](Group* group) {
        m_Input.mouse().forgetGroup(group);
        for (Group** pointer : {&m_Input.hover().m_pHoveredGroup, &m_Input.hover().m_pHoveredMarkerGroup,
                                &m_Input.hover().m_pHighlightedGroup})
            if (*pointer == group) *pointer = nullptr;
    };
    return calls;
}

double Tarvek::getIconFramesPerSecond() const { return m_FrameTimer.averageFramesPerSecond(); }

tz2::Vector2Float Tarvek::getPointerPosition() const { return getNormalizedPosition(); }

// Every icon gives its device objects back, and draws them again after the
// reset; the picture cache and the loader go with the device.
void Tarvek::onDeviceLost()
{
    m_Icons.releaseDeviceObjects();
    if (m_Frame.workers().m_TextureCache) m_Frame.workers().m_TextureCache->releaseAll();
    // Waits out a load that runs: nothing made on the lost device arrives.
    if (m_Frame.workers().m_ThreadLoadData) m_Frame.workers().m_ThreadLoadData->clear();
}

void Tarvek::onDeviceReset() { m_Icons.recreateDeviceObjects(); }
