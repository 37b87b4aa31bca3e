// Tarvek's desktop folder as icons: the start-up listing, the resynchronisation, pruning, and forgetting icons and groups.
#include "desktop/core/Tarvek.h"

#include "app/DirectoryManager.h"
#include "desktop/items/DesktopListing.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "fund/io/file/logger/Logger.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr float kSyncMessageMilliseconds = 1700.0f;

template <class List>
void eraseAll(List& list, const Icon* icon)
{
    list.erase(std::remove(list.begin(), list.end(), icon), list.end());
}

// The icon shrinks into its centre on the removal list, which deletes it
// later; the list's reference keeps it alive from here on.
void retireToRemovalList(Icon* icon, IconLists& items)
{
    icon->setSize(0.0f);
    icon->setPosition(icon->getCentre());
    icon->setRemoved(true);
    items.m_RemovedIcons.emplace_back(icon);
}

} // namespace

// ---- Listing ---------------------------------------------------------------------------

// The start-up listing of "root": files first, then folders, each an
// icon of the kind the listing gave, placed around the origin; then the
// camera path. A folder that cannot be listed makes no icon (logged).
void Tarvek::collectDesktopIcons()
{
    tz2::Logger& log = tz2::getLogger();
    log.indent();
    log.writeLine("Get directory");
    std::wstring root;
    if (!tz2::getDirectoryManager().getPath(root, "root", true)) {
        log.writeLine("No folder is registered as \"root\"; no desktop icons.");
        log.unindent();
        return;
    }
    log.writeLine("Collect files");
    std::vector<DesktopEntry> entries;
    if (!m_Seams.m_ListDesktopFolder(root, entries))
        log.writeLine("The desktop folder cannot be listed; no desktop icons.");
    // Every icon is placed against those before it: one batch's index of
    // their rectangles, not a scan of the list per try, keeps that linear.
    const IconPlacement::Batch batch(m_Placement);
    // The labels come in the frames after the first one.
    m_IconDrawing.m_bDeferIconLabels = true;
    for (const IconKind kind : {IconKind::File, IconKind::Folder}) {
        log.writeLine(kind == IconKind::File ? "Create icons for files" : "Create icons for dirs");
        for (const DesktopEntry& entry : entries) {
            if (entry.kind != kind || isSkippedEntry(entry, ListingPass::Startup)) continue;
            const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(m_IconHost, entry.path, entry.kind, entry.size);
            Icon* icon = owned.get();
            addIcon(owned);
            placeNearOrigin(icon, false);
        }
    }
    m_IconDrawing.m_bDeferIconLabels = false;
    m_IconDrawing.m_PendingLabels.startPainting();
    log.writeLine("Load camera path");
    m_Camera.loadCameraPath();
    log.unindent();
}

// The icons brought in line with "root" after the watcher saw a change:
// new entries get icons gliding out of the origin, icons of vanished
// entries shrink away on the removal list, groups left empty dissolve;
// the count of the added (else the removed) shows. A folder that cannot
// be listed changes nothing (logged).
void Tarvek::syncDesktopFolder()
{
    std::wstring root;
    std::vector<DesktopEntry> entries;
    if (!tz2::getDirectoryManager().getPath(root, "root", true) || !m_Seams.m_ListDesktopFolder(root, entries)) {
        // Taken for empty, a failed listing would take every icon away, and
        // the next snapshot would keep that.
        tz2::getLogger().writeLine("The desktop folder cannot be listed; the icons stay as they are.");
        return;
    }

    // The scene's own icons are never taken away here. The index answers
    // what `findIconByPathNoCase` answers (the first icon of a key) without
    // a scan per entry.
    std::unordered_map<std::wstring, Icon*> byKey;
    byKey.reserve(m_Items.m_Icons.size() + entries.size());
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) {
        icon->setSeen(!icon->isFileSystemItem());
        byKey.emplace(noCasePathKey(icon->getFile().getFullPath()), icon.get());
    }

    int added = 0;
    const IconPlacement::Batch batch(m_Placement);
    // A folder that gained many files draws their labels over the next
    // frames.
    m_IconDrawing.m_bDeferIconLabels = true;
    for (const DesktopEntry& entry : entries) {
        if (isSkippedEntry(entry, ListingPass::Resync)) continue;
        std::wstring key = noCasePathKey(entry.path);
        auto found = byKey.find(key);
        Icon* icon = found != byKey.end() ? found->second : nullptr;
        if (!icon) {
            ++added;
            const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(m_IconHost, entry.path, entry.kind, entry.size);
            icon = owned.get();
            addIcon(owned);
            placeNearOrigin(icon, true);
            byKey.emplace(std::move(key), icon);
        }
        icon->setSeen(true);
    }
    m_IconDrawing.m_bDeferIconLabels = false;
    m_IconDrawing.m_PendingLabels.startPainting();
    // The new icons' places are the layout's like any other: saved 600 ms
    // later and at quit, so that the next start finds them there. (Every
    // vanished icon marks the change as it is forgotten.)
    if (added > 0) m_Layout.markLayoutChanged();

    std::vector<tz2::PtrOf<Icon>> vanished;
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons)
        if (!icon->isSeen()) vanished.push_back(icon);
    std::vector<tz2::PtrOf<Group>> touched;
    for (const tz2::PtrOf<Icon>& icon : vanished) {
        if (Group* group = icon->getGroup()) {
            group->removeMember(icon.get());
            if (std::find(touched.begin(), touched.end(), group) == touched.end()) touched.emplace_back(group);
            icon->setGroup(nullptr);
        }
        forgetIcon(icon.get(), true);
        retireToRemovalList(icon.get(), m_Items);
    }

    std::vector<tz2::PtrOf<Group>> emptied;
    for (const tz2::PtrOf<Group>& group : touched) {
        group->arrange();
        if (group->getMemberCount() < 1) emptied.push_back(group);
    }
    for (const tz2::PtrOf<Group>& group : emptied) deleteGroup(group.get());
    if (!emptied.empty()) invalidateRenderLists();

    m_Selection.buildSelectionRects();
    tz2::getLogger().writeLine("Desktop folder resynchronised: " + std::to_string(added) + " added, " +
                               std::to_string(vanished.size()) + " removed.");
    m_Lang.selectGroup(L"textcenter");
    if (added >= 1)
        m_Frame.overlays().showCentredMessage(std::to_wstring(added) + m_Lang.getText(L"filesadded"),
                                              kSyncMessageMilliseconds);
    else if (!vanished.empty())
        m_Frame.overlays().showCentredMessage(std::to_wstring(vanished.size()) + m_Lang.getText(L"filesdel"),
                                              kSyncMessageMilliseconds);
}

// After a drag out or a move into a folder: the marked icons whose files
// are gone fly to the pointer (or shrink) and go; true when any went.
bool Tarvek::pruneVanishedIcons(bool toPointer)
{
    std::vector<Icon*> kept;
    std::vector<tz2::PtrOf<Icon>> vanished;
    for (Icon* icon : m_Items.m_MarkedIcons) {
        // Only files and folders can vanish: the scene's own items (notes and
        // jump locations too) name a picture, which may not be found from
        // the current folder, and must not go with it.
        const bool sceneIcon = icon == m_Items.m_pOriginIcon || m_Frame.topBar().isMoveOrZoomButton(icon) ||
                               icon == m_Items.m_pTrashIcon || icon == m_Items.m_pComputerIcon ||
                               (icon->getGroup() && icon->getGroup()->isMarker(icon)) || !icon->isFileSystemItem();
        const std::wstring& path = icon->getFile().getFullPath();
        if (sceneIcon || (icon->getKind() == IconKind::Folder ? tz2::pathExists(path) : tz2::fileExists(path)))
            kept.push_back(icon);
        else
            vanished.emplace_back(icon);
    }
    if (vanished.empty()) return false;

    for (const tz2::PtrOf<Icon>& icon : vanished) {
        leaveGroup(icon.get());
        forgetIcon(icon.get(), false);
        if (toPointer) {
            icon->setCentre(tz2::Vector2Float(m_Camera.getViewOffsetX() + getNormalizedX() / m_Camera.getViewZoomX(),
                                              m_Camera.getViewOffsetY() + getNormalizedY() / m_Camera.getViewZoomY()));
            icon->setRemoved(true);
            m_Items.m_RemovedIcons.push_back(icon);
        } else {
            retireToRemovalList(icon.get(), m_Items);
        }
    }
    m_Items.m_MarkedIcons = kept;
    for (Icon* icon : kept) icon->setMarked(true);
    return true;
}

// ---- Forgetting --------------------------------------------------------------------------

// Takes the icon out of the icon list and every list and pointer of the
// application that borrows it (the marked icons too with the flag); a
// layout change. The caller keeps it alive while it needs it.
void Tarvek::forgetIcon(Icon* icon, bool alsoFromMarked)
{
    if (!icon) return;
    m_Layout.markLayoutChanged();
    // The rename dialog ends while it still knows its target.
    m_Shell.forgetRenameTarget(icon);
    if (icon == m_Menus.context().m_pMenuIcon) m_Menus.forgetMenuIcon();

    // Every single pointer of the application that may borrow an icon; a
    // new one joins this list (the listing test looks for any left over).
    m_Input.mouse().forgetIcon(icon);
    Icon** const pointers[] = {&m_Gestures.m_pOpenWithTarget,
                               &m_Input.hover().m_pHoveredIcon,
                               &m_Input.hover().m_pHoveredUnselectableIcon,
                               &m_Input.hover().m_pPickedIcon,
                               &m_Input.hover().m_pNearestIcon,
                               &m_Input.hover().m_pFocalDepthIcon,
                               &m_Input.hover().m_pHandlePicture,
                               &m_Input.hover().m_pHoveredHandleIcons[0],
                               &m_Input.hover().m_pHoveredHandleIcons[1],
                               &m_Input.hover().m_pHoveredHandleIcons[2],
                               &m_Input.hover().m_pHoveredHandleIcons[3],
                               &m_Camera.views().m_pZoomTarget,
                               &m_Menus.context().m_pMenuIcon,
                               &m_Menus.context().m_pSeedIcon,
                               &m_Items.m_pOriginIcon,
                               &m_Items.m_pTrashIcon,
                               &m_Items.m_pComputerIcon,
                               &m_Items.m_pJumpIcon};
    for (Icon** pointer : pointers)
        if (*pointer == icon) *pointer = nullptr;
    m_Frame.topBar().state().forgetButton(icon);
    // The icons' frame value compares with what the pick found.
    IconFrameState& frame = m_IconFrame;
    for (const Icon** seen : {&frame.hoveredIcon, &frame.handlePicture, &frame.hoveredHandleIcons[0],
                              &frame.hoveredHandleIcons[1], &frame.hoveredHandleIcons[2], &frame.hoveredHandleIcons[3]})
        if (*seen == icon) *seen = nullptr;

    if (alsoFromMarked) eraseAll(m_Items.m_MarkedIcons, icon);
    eraseAll(m_Camera.views().m_ZoomTargets, icon);
    eraseAll(m_Camera.views().m_CarriedIcons, icon);
    m_Files.forgetIcon(icon);
    eraseAll(m_Camera.spaces().m_ScreenSpaceMarked, icon);
    eraseAll(m_Camera.spaces().m_DesktopSpaceMarked, icon);
    m_Items.m_KeyShortcuts.forgetIcon(icon);
    // An icon made later at the same address is asked its kinds again.
    m_Frame.overlays().hoveredKinds().forget(icon);

    // Last: the list's reference may be the last one.
    std::vector<tz2::PtrOf<Icon>>& icons = m_Items.m_Icons;
    const auto found =
        std::find_if(icons.begin(), icons.end(), [icon](const tz2::PtrOf<Icon>& held) { return held.get() == icon; });
    if (found != icons.end()) icons.erase(found);
}

// Clears every pointer of the application to the group, before it goes.
void Tarvek::forgetGroup(Group* group)
{
    if (!group) return;
    m_Input.mouse().forgetGroup(group);
    for (Group** pointer : {&m_Input.hover().m_pHoveredGroup, &m_Input.hover().m_pHoveredMarkerGroup,
                            &m_Input.hover().m_pHighlightedGroup})
        if (*pointer == group) *pointer = nullptr;
    if (m_IconFrame.hoveredGroup == group) m_IconFrame.hoveredGroup = nullptr;
}

// The group dissolved (its markers forgotten and deleted), forgotten and
// taken out of the group list; deleted with the caller's last reference.
void Tarvek::deleteGroup(Group* group)
{
    if (!group) return;
    const tz2::PtrOf<Group> keep(group);
    group->dissolve();
    forgetGroup(group);
    removeGroup(group);
}
