// The files' icon clipboard and the system clipboard: copy, cut, paste, the duplicates a copy paste makes, and other programs' files pasted in.
#include "desktop/core/files/DesktopFiles.h"

#include "desktop/base/CameraViews.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/core/IconPlacement.h"
#include "desktop/items/DesktopPlaces.h"
#include "desktop/items/GroupHost.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/Selection.h"
#include "fund/io/file/lang/Lang.h"
#include "scene/SceneHost.h"

#include "desktop/items/CopyName.h"
#include "desktop/items/FileCommands.h"
#include "desktop/items/FolderCopy.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/PathRules.h"
#include "desktop/items/SystemClipboard.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/scalartypes/string/StringConversion.h"

#include <windows.h>

#include <algorithm>

namespace {

const float kClipboardMessageMilliseconds = 2000.0f;
// The size of a pasted icon on the screen (of the view's width).
const float kPastedIconScreenSize = 0.027f;

template <class List, class Item>
bool contains(const List& list, const Item& item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Kinds that a copy paste never duplicates.
bool isNeverDuplicated(IconKind kind)
{
    return kind == IconKind::GroupMarker || kind == IconKind::Origin || kind == IconKind::MoveButton;
}

// The file list on the system clipboard, opened for the window; false when
// a path was too long for it.
bool filesOnClipboard(HWND window, const std::vector<std::wstring>& paths, bool cut)
{
    FileDropList written;
    if (!putFilesOnClipboard(window, paths, cut, written))
        tz2::getLogger().writeLine("DesktopFiles: the clipboard could not take the file list.");
    return written.isComplete();
}

} // namespace

// ---- Copy and cut ---------------------------------------------------------------

bool DesktopFiles::isInIconClipboard(const Icon* icon) const { return contains(m_DragDrop.m_IconClipboard, icon); }

void DesktopFiles::forgetIcon(const Icon* icon)
{
    std::vector<Icon*>& clipboard = m_DragDrop.m_IconClipboard;
    clipboard.erase(std::remove(clipboard.begin(), clipboard.end(), icon), clipboard.end());
}

// Copy and cut fill the icon clipboard from the marked icons and put
// their files on the system clipboard (for a cut with "Preferred
// DropEffect" 2), opened for the helper window.
void DesktopFiles::copyIcons()
{
    m_DragDrop.m_IconClipboard.clear();
    if (m_Items.m_MarkedIcons.empty()) return;
    m_DragDrop.m_bCutPending = false;
    m_DragDrop.m_ClipboardChanges.onOwnCopyOrCut();
    for (Icon* icon : m_Items.m_MarkedIcons)
        if (Selection::isCopyable(icon)) m_DragDrop.m_IconClipboard.push_back(icon);
    copyToClipboard();
}

void DesktopFiles::cutIcons()
{
    m_DragDrop.m_IconClipboard.clear();
    if (m_Items.m_MarkedIcons.empty()) return;
    m_DragDrop.m_bCutPending = true;
    m_DragDrop.m_ClipboardChanges.onOwnCopyOrCut();
    m_DragDrop.m_IconClipboard = m_Items.m_MarkedIcons;
    cutToClipboard();
}

void DesktopFiles::copyToClipboard()
{
    if (!m_Items.m_MarkedIcons.empty() && !filesOnClipboard(m_Calls.helperWindow(), m_Selection.copyablePaths(), false))
        showMessage(L"pathtoolong", kClipboardMessageMilliseconds);
}

void DesktopFiles::cutToClipboard()
{
    if (!m_Items.m_MarkedIcons.empty() && !filesOnClipboard(m_Calls.helperWindow(), m_Selection.copyablePaths(), true))
        showMessage(L"pathtoolong", kClipboardMessageMilliseconds);
}

// The system clipboard changed: the next paste takes it when the window
// was in the background and the change was not ours (the helper window
// owns the clipboard after our copies and cuts).
void DesktopFiles::onClipboardUpdate()
{
    m_DragDrop.m_ClipboardChanges.onClipboardUpdate(m_Calls.isWindowActive(), GetClipboardOwner(),
                                                    m_Calls.helperWindow());
}

// ---- Paste ------------------------------------------------------------------------

// At the pointer: a cut moves its icons there (once), a copy duplicates
// their files beside them (copy names) with icons there; a failed
// duplicate gets no icon, a folder copied in part says
// "copyincomplete". After another program's change of the clipboard
// while the window was in the background it imports that program's
// files instead. Unless `force`, nothing while a button or arrangement
// is held.
void DesktopFiles::pasteIcons(bool force)
{
    m_Calls.setKeepRunning(true);
    if (m_DragDrop.m_ClipboardChanges.changedElsewhere()) {
        pasteFromClipboard();
        return;
    }
    std::vector<Icon*>& clipboard = m_DragDrop.m_IconClipboard;
    clipboard.erase(
        std::remove_if(clipboard.begin(), clipboard.end(), [this](Icon* icon) { return !m_Items.isListed(icon); }),
        clipboard.end());
    if (clipboard.empty()) return;
    if (m_Calls.isInputBusy() && !force) return;
    const CameraView& view = activeView(m_IconHost.views, m_IconHost.spaces.m_bScreenSpaceMode);
    const float zoomX = view.zoomX;
    const float zoomY = view.zoomY;
    if (!(zoomX > 0.0f) || !(zoomY > 0.0f) || !(clipboard.front()->getSize() > 0.0f)) return;
    unmarkAll();

    const bool screenSpace = m_IconHost.spaces.m_bScreenSpaceMode;
    const tz2::Vector2Float pointer = m_Calls.pointer();
    const tz2::Vector2Float point(view.offsetX + pointer.x / zoomX, view.offsetY + pointer.y / zoomY);
    // The anchor and the scale are taken from the first icon; a cut takes
    // them once its icons stand in the active space, so that they land at
    // the pointer at that space's size whichever space they came from.
    tz2::Vector2Float centre;
    float scale = 0.0f;
    auto takeAnchor = [&] {
        centre = clipboard.front()->getCentre();
        scale = kPastedIconScreenSize / zoomX / clipboard.front()->getSize();
    };
    auto place = [&](const tz2::Vector2Float& at) { return point + (at - centre) * scale; };
    auto transform = [&](Group& group) {
        if (group.isInScreenSpace() != screenSpace) group.setScreenSpace(screenSpace);
        group.setScaledThisFrame(false);
        group.scaleAbout(centre, scale);
        group.setMovedThisFrame(false);
        group.moveBy(point - centre);
    };

    if (m_DragDrop.m_bCutPending) {
        // The icons themselves move; no file is touched.
        std::vector<Group*> groups;
        std::vector<Group*> whole;
        for (Icon* icon : clipboard) {
            Group* group = icon->getGroup();
            if (!group || contains(groups, group)) continue;
            groups.push_back(group);
            if (group->isInIconClipboard()) whole.push_back(group);
        }
        std::vector<Icon*> loose;
        for (Icon* icon : clipboard) {
            icon->setScreenSpace(screenSpace);
            Group* group = icon->getGroup();
            if (group && !contains(whole, group)) {
                group->removeMember(icon);
                icon->setGroup(nullptr);
            }
            if (!icon->getGroup()) loose.push_back(icon);
        }
        takeAnchor();
        for (Group* group : groups) {
            if (contains(whole, group))
                transform(*group);
            else
                group->arrange();
        }
        // A group whose last members went with the cut goes, its markers
        // with it, as a group left empty goes everywhere else.
        for (Group* group : groups)
            if (!contains(whole, group) && group->getMemberCount() < 1) m_Calls.deleteGroup(group);
        for (Icon* icon : clipboard) {
            const tz2::Vector2Float target = place(icon->getCentre());
            icon->setSize(icon->getSize() * scale);
            icon->setCentre(target);
            markIcon(icon);
        }
        m_DragDrop.m_bCutPending = false;
        clipboard.clear();
        m_Placement.moveAllOffOthers(loose);
    } else {
        // New files beside the originals, with icons at the pointer; the
        // clipboard stays for the next paste.
        const std::vector<Icon*> originals = clipboard;
        std::vector<Group*> groups;
        std::vector<Icon*> loose;
        for (Icon* icon : originals) {
            Group* group = icon->getGroup();
            if (group && group->isInIconClipboard()) {
                if (!contains(groups, group)) groups.push_back(group);
            } else {
                loose.push_back(icon);
            }
        }
        takeAnchor();
        std::vector<std::wstring> incomplete;
        std::vector<Icon*> looseDuplicates;
        for (Group* group : groups) {
            std::vector<Icon*> duplicates;
            for (Icon* member : std::vector<Icon*>(group->getMembers())) {
                if (isNeverDuplicated(member->getKind())) continue;
                Icon* duplicate = duplicateIcon(member, member->getSize(), member->getCentre(), incomplete);
                if (!duplicate) continue;
                duplicate->setCurrentSize(member->getSize());
                duplicate->setCurrentPosition(duplicate->getPosition());
                duplicates.push_back(duplicate);
            }
            if (duplicates.empty()) continue;
            Group* copy = group->getShape() == GroupShape::FreePath ? new Group(m_GroupHost, group->getPath())
                                                                    : new Group(m_GroupHost);
            copy->setId(m_GroupHost.services.allocateIconId());
            std::vector<Icon*> members = duplicates;
            copy->create(members, group->getShape(), true, group->anchorsForCopy());
            m_Items.m_MarkedIcons.clear();
            copy->collectIcons(m_Items.m_MarkedIcons);
            m_Selection.restoreFlags();
            transform(*copy);
            for (Icon* duplicate : duplicates) {
                const tz2::Vector2Float target = place(duplicate->getCentre());
                duplicate->setSize(duplicate->getSize() * scale);
                duplicate->setCentre(target);
            }
        }
        for (Icon* original : loose) {
            if (isNeverDuplicated(original->getKind())) continue;
            Icon* duplicate =
                duplicateIcon(original, original->getSize() * scale, place(original->getCentre()), incomplete);
            if (!duplicate) continue;
            duplicate->setCurrentCentre(original->getCentre(), true);
            looseDuplicates.push_back(duplicate);
        }
        m_Placement.moveAllOffOthers(looseDuplicates);
        m_IconHost.sceneHost.invalidateRenderLists();
        if (!incomplete.empty()) {
            m_IconHost.lang.selectGroup(L"info");
            std::wstring names;
            for (const std::wstring& path : incomplete) names += (names.empty() ? L"" : L", ") + lastComponent(path);
            m_Calls.showMessageText(m_IconHost.lang.getText(L"copyincomplete") + names, kClipboardMessageMilliseconds);
        }
    }
    m_Calls.markLayoutChanged();
}

Icon* DesktopFiles::duplicateIcon(Icon* original, float size, const tz2::Vector2Float& centre,
                                  std::vector<std::wstring>& incomplete)
{
    if (!original->isFileSystemItem()) return nullptr;
    const std::wstring source = original->getFile().getFullPath();
    const bool folder = original->getKind() == IconKind::Folder;
    const CopiedItem copied = copyItemBeside(original->getFile(), folder, copyWordOf(m_IconHost.lang));
    const NewItem& made = copied.item;
    const FolderCopyReport& folderCopy = copied.folder;
    if (made.outcome != FileOutcome::Done) {
        tz2::getLogger().writeLine("DesktopFiles::duplicateIcon: no copy of " + tz2::toNarrow(source));
        incomplete.push_back(source);
        return nullptr;
    }
    if (folder && !folderCopy.isComplete()) {
        tz2::getLogger().writeLine("DesktopFiles::duplicateIcon: " + std::to_string(folderCopy.failed) +
                                   " entries not copied and " + std::to_string(folderCopy.links) +
                                   " links left out in " + tz2::toNarrow(made.path));
        incomplete.push_back(made.path);
    }
    const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(m_IconHost, made.path, original->getKind());
    Icon* duplicate = owned.get();
    duplicate->setScreenSpace(m_IconHost.spaces.m_bScreenSpaceMode);
    duplicate->setSize(size);
    duplicate->setCentre(centre);
    m_Calls.addIcon(owned);
    markIcon(duplicate);
    return duplicate;
}

void DesktopFiles::pasteFromClipboard()
{
    onDropBegin(m_Calls.pointerPixel());
    ClipboardFiles files;
    if (!readFilesFromClipboard(m_Calls.helperWindow(), files)) return;
    for (const std::wstring& path : files.files.paths) onDropFile(path);
    if (!files.files.isComplete()) showMessage(L"pathtoolong", kClipboardMessageMilliseconds);
    processDroppedFiles(!files.move, false);
}
