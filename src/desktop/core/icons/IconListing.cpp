// The icons part's desktop folder: the start-up listing, the resynchronisation, pruning, and forgetting icons and groups.
#include "desktop/core/icons/DesktopIcons.h"

#include "app/input/Mouse.h"
#include "desktop/items/DesktopListing.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/File.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/io/file/logger/Logger.h"
#include "scene/SceneHost.h"
#include "scene/texture/TextureManager.h"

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

void DesktopIcons::collectDesktopIcons()
{
    tz2::Logger& log = tz2::getLogger();
    log.indent();
    log.writeLine("Collect files");
    std::vector<DesktopEntry> entries;
    if (!m_Calls.listDesktopFolder(entries)) log.writeLine("The desktop folder cannot be listed; no desktop icons.");
    // Every icon is placed against those before it: one batch's index of
    // their rectangles, not a scan of the list per try, keeps that linear.
    const IconPlacement::Batch batch(m_Placement);
    // The files of a type mostly show the type's icon: the shell is asked
    // once per type where the type decides it.
    const tz2::TextureManager::ShellIconBatch shellIcons(m_SceneHost.getTextureManager());
    // The labels come in the frames after the first one.
    m_Drawing.m_bDeferIconLabels = true;
    for (const IconKind kind : {IconKind::File, IconKind::Folder}) {
        log.writeLine(kind == IconKind::File ? "Create icons for files" : "Create icons for dirs");
        for (const DesktopEntry& entry : entries) {
            if (entry.kind != kind || isSkippedEntry(entry, ListingPass::Startup)) continue;
            const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(iconHost(), entry.path, entry.kind, entry.size);
            Icon* icon = owned.get();
            addIcon(owned);
            placeNearOrigin(icon, false);
        }
    }
    m_Drawing.m_bDeferIconLabels = false;
    m_Drawing.m_PendingLabels.startPainting();
    log.unindent();
}

void DesktopIcons::syncDesktopFolder()
{
    std::vector<DesktopEntry> entries;
    if (!m_Calls.listDesktopFolder(entries)) {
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
    const tz2::TextureManager::ShellIconBatch shellIcons(m_SceneHost.getTextureManager());
    // A folder that gained many files draws their labels over the next
    // frames.
    m_Drawing.m_bDeferIconLabels = true;
    for (const DesktopEntry& entry : entries) {
        if (isSkippedEntry(entry, ListingPass::Resync)) continue;
        std::wstring key = noCasePathKey(entry.path);
        auto found = byKey.find(key);
        Icon* icon = found != byKey.end() ? found->second : nullptr;
        if (!icon) {
            ++added;
            const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(iconHost(), entry.path, entry.kind, entry.size);
            icon = owned.get();
            addIcon(owned);
            placeNearOrigin(icon, true);
            byKey.emplace(std::move(key), icon);
        }
        icon->setSeen(true);
    }
    m_Drawing.m_bDeferIconLabels = false;
    m_Drawing.m_PendingLabels.startPainting();
    // The new icons' places are the layout's like any other: saved 600 ms
    // later and at quit, so that the next start finds them there. (Every
    // vanished icon marks the change as it is forgotten.)
    if (added > 0) m_Calls.markLayoutChanged();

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
    if (!emptied.empty()) m_SceneHost.invalidateRenderLists();

    m_Calls.buildSelectionRects();
    tz2::getLogger().writeLine("Desktop folder resynchronised: " + std::to_string(added) + " added, " +
                               std::to_string(vanished.size()) + " removed.");
    m_Lang.selectGroup(L"textcenter");
    if (added >= 1)
        m_Calls.showCentredMessage(std::to_wstring(added) + m_Lang.getText(L"filesadded"), kSyncMessageMilliseconds);
    else if (!vanished.empty())
        m_Calls.showCentredMessage(std::to_wstring(vanished.size()) + m_Lang.getText(L"filesdel"),
                                   kSyncMessageMilliseconds);
}

bool DesktopIcons::pruneVanishedIcons(bool toPointer)
{
    std::vector<Icon*> kept;
    std::vector<tz2::PtrOf<Icon>> vanished;
    for (Icon* icon : m_Items.m_MarkedIcons) {
        // Only files and folders can vanish: the scene's own items (notes and
        // jump locations too) name a picture, which may not be found from
        // the current folder, and must not go with it.
        const bool sceneIcon = icon == m_Items.m_pOriginIcon || m_Calls.isMoveOrZoomButton(icon) ||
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
            icon->setCentre(scenePointAt(m_Pointer.getNormalizedPosition()));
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

void DesktopIcons::forgetIcon(Icon* icon, bool alsoFromMarked)
{
    if (!icon) return;
    m_Calls.markLayoutChanged();
    // The other parts' pointers and lists (the borrowers' list stands with
    // the wiring; the listing test looks for any left over).
    m_Calls.forgetBorrowedIcon(icon);
    for (Icon** pointer :
         {&m_Items.m_pOriginIcon, &m_Items.m_pTrashIcon, &m_Items.m_pComputerIcon, &m_Items.m_pJumpIcon})
        if (*pointer == icon) *pointer = nullptr;
    // The frame value compares with what the pick found.
    for (const Icon** seen : {&m_FrameValue.hoveredIcon, &m_FrameValue.handlePicture,
                              &m_FrameValue.hoveredHandleIcons[0], &m_FrameValue.hoveredHandleIcons[1],
                              &m_FrameValue.hoveredHandleIcons[2], &m_FrameValue.hoveredHandleIcons[3]})
        if (*seen == icon) *seen = nullptr;
    if (alsoFromMarked) eraseAll(m_Items.m_MarkedIcons, icon);
    m_Items.m_KeyShortcuts.forgetIcon(icon);

    // Last: the list's reference may be the last one.
    std::vector<tz2::PtrOf<Icon>>& icons = m_Items.m_Icons;
    const auto found =
        std::find_if(icons.begin(), icons.end(), [icon](const tz2::PtrOf<Icon>& held) { return held.get() == icon; });
    if (found != icons.end()) icons.erase(found);
}

void DesktopIcons::forgetGroup(Group* group)
{
    if (!group) return;
    m_Calls.forgetBorrowedGroup(group);
    if (m_FrameValue.hoveredGroup == group) m_FrameValue.hoveredGroup = nullptr;
}

void DesktopIcons::deleteGroup(Group* group)
{
    if (!group) return;
    const tz2::PtrOf<Group> keep(group);
    group->dissolve();
    forgetGroup(group);
    removeGroup(group);
}
