// Tarvek's icon clipboard and the system clipboard: copy, cut, paste, the duplicates a copy paste makes, and other programs' files pasted in.
#include "desktop/core/Tarvek.h"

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
        tz2::getLogger().writeLine("Tarvek: the clipboard could not take the file list.");
    return written.isComplete();
}

} // namespace

// The steps only the clipboard's operations run.
class Tarvek::ClipboardSteps {
public:
    explicit ClipboardSteps(Tarvek& tarvek) : m_Tarvek(tarvek) {}

    // The copy paste's duplicate of `original` beside it under the next copy
    // name, with its icon (in the icon list and marked) at `size` and
    // `centre`; null, nothing made, when the copy failed. A folder copied
    // in part counts in `incomplete`.
    Icon* duplicateIcon(Icon* original, float size, const tz2::Vector2Float& centre,
                        std::vector<std::wstring>& incomplete);

private:
    Tarvek& m_Tarvek;
};

// ---- Copy and cut ---------------------------------------------------------------

bool Tarvek::isInIconClipboard(const Icon* icon) const { return contains(m_DragDrop.m_IconClipboard, icon); }

// Copy and cut fill the icon clipboard from the marked icons and put
// their files on the system clipboard (for a cut with "Preferred
// DropEffect" 2), opened for the helper window.
void Tarvek::copyIcons()
{
    m_DragDrop.m_IconClipboard.clear();
    if (m_Items.m_MarkedIcons.empty()) return;
    m_DragDrop.m_bCutPending = false;
    m_DragDrop.m_ClipboardChanges.onOwnCopyOrCut();
    for (Icon* icon : m_Items.m_MarkedIcons)
        if (Selection::isCopyable(icon)) m_DragDrop.m_IconClipboard.push_back(icon);
    copyToClipboard();
}

void Tarvek::cutIcons()
{
    m_DragDrop.m_IconClipboard.clear();
    if (m_Items.m_MarkedIcons.empty()) return;
    m_DragDrop.m_bCutPending = true;
    m_DragDrop.m_ClipboardChanges.onOwnCopyOrCut();
    m_DragDrop.m_IconClipboard = m_Items.m_MarkedIcons;
    cutToClipboard();
}

void Tarvek::copyToClipboard()
{
    if (!m_Items.m_MarkedIcons.empty() && !filesOnClipboard(getHelperHwnd(), m_Selection.copyablePaths(), false))
        m_Frame.overlays().showCentredMessage(L"info", L"pathtoolong", kClipboardMessageMilliseconds);
}

void Tarvek::cutToClipboard()
{
    if (!m_Items.m_MarkedIcons.empty() && !filesOnClipboard(getHelperHwnd(), m_Selection.copyablePaths(), true))
        m_Frame.overlays().showCentredMessage(L"info", L"pathtoolong", kClipboardMessageMilliseconds);
}

// The system clipboard changed: the next paste takes it when the window
// was in the background and the change was not ours (the helper window
// owns the clipboard after our copies and cuts).
void Tarvek::onClipboardUpdate()
{
    m_DragDrop.m_ClipboardChanges.onClipboardUpdate(isActive(), GetClipboardOwner(), getHelperHwnd());
}

// ---- Paste ------------------------------------------------------------------------

// At the pointer: a cut moves its icons there (once), a copy duplicates
// their files beside them (copy names) with icons there; a failed
// duplicate gets no icon, a folder copied in part says
// "copyincomplete". After another program's change of the clipboard
// while the window was in the background it imports that program's
// files instead. Unless `force`, nothing while a button or arrangement
// is held.
void Tarvek::pasteIcons(bool force)
{
    setKeepRunning(true);
    if (m_DragDrop.m_ClipboardChanges.changedElsewhere()) {
        pasteFromClipboard();
        return;
    }
    std::vector<Icon*>& clipboard = m_DragDrop.m_IconClipboard;
    clipboard.erase(
        std::remove_if(clipboard.begin(), clipboard.end(), [this](Icon* icon) { return !m_Items.isListed(icon); }),
        clipboard.end());
    if (clipboard.empty()) return;
    const InteractionState& input = m_Input;
    const bool busy = input.m_bLeftDown || input.m_bMiddleDown || input.m_bRightDown || m_Mouse.view().markedHeld ||
                      m_Mouse.isArranging();
    if (busy && !force) return;
    const float zoomX = m_Camera.getViewZoomX();
    const float zoomY = m_Camera.getViewZoomY();
    if (!(zoomX > 0.0f) || !(zoomY > 0.0f) || !(clipboard.front()->getSize() > 0.0f)) return;
    unmarkAll();

    const bool screenSpace = m_Camera.spaces().m_bScreenSpaceMode;
    const tz2::Vector2Float point(m_Camera.getViewOffsetX() + getNormalizedX() / zoomX,
                                  m_Camera.getViewOffsetY() + getNormalizedY() / zoomY);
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
            if (!contains(whole, group) && group->getMemberCount() < 1) deleteGroup(group);
        for (Icon* icon : clipboard) {
            const tz2::Vector2Float target = place(icon->getCentre());
            icon->setSize(icon->getSize() * scale);
            icon->setCentre(target);
            icon->setMarked(true);
            m_Items.m_MarkedIcons.push_back(icon);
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
        ClipboardSteps steps(*this);
        std::vector<std::wstring> incomplete;
        std::vector<Icon*> looseDuplicates;
        for (Group* group : groups) {
            std::vector<Icon*> duplicates;
            for (Icon* member : std::vector<Icon*>(group->getMembers())) {
                if (isNeverDuplicated(member->getKind())) continue;
                Icon* duplicate = steps.duplicateIcon(member, member->getSize(), member->getCentre(), incomplete);
                if (!duplicate) continue;
                duplicate->setCurrentSize(member->getSize());
                duplicate->setCurrentPosition(duplicate->getPosition());
                duplicates.push_back(duplicate);
            }
            if (duplicates.empty()) continue;
            Group* copy = group->getShape() == GroupShape::FreePath ? new Group(m_GroupHost, group->getPath())
                                                                    : new Group(m_GroupHost);
            copy->setId(allocateIconId());
            std::vector<Icon*> members = duplicates;
            copy->create(members, group->getShape(), true, group->anchorsForCopy());
            m_Items.m_MarkedIcons.clear();
            copy->collectIcons(m_Items.m_MarkedIcons);
            restoreMarkFlags();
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
                steps.duplicateIcon(original, original->getSize() * scale, place(original->getCentre()), incomplete);
            if (!duplicate) continue;
            duplicate->setCurrentCentre(original->getCentre(), true);
            looseDuplicates.push_back(duplicate);
        }
        m_Placement.moveAllOffOthers(looseDuplicates);
        invalidateRenderLists();
        if (!incomplete.empty()) {
            m_Lang.selectGroup(L"info");
            std::wstring names;
            for (const std::wstring& path : incomplete) names += (names.empty() ? L"" : L", ") + lastComponent(path);
            m_Frame.overlays().showCentredMessage(m_Lang.getText(L"copyincomplete") + names,
                                                  kClipboardMessageMilliseconds);
        }
    }
    markLayoutChanged();
}

Icon* Tarvek::ClipboardSteps::duplicateIcon(Icon* original, float size, const tz2::Vector2Float& centre,
                                            std::vector<std::wstring>& incomplete)
{
    Tarvek& t = m_Tarvek;
    if (!original->isFileSystemItem()) return nullptr;
    const std::wstring source = original->getFile().getFullPath();
    const bool folder = original->getKind() == IconKind::Folder;
    const CopiedItem copied = copyItemBeside(original->getFile(), folder, copyWordOf(t.m_Lang));
    const NewItem& made = copied.item;
    const FolderCopyReport& folderCopy = copied.folder;
    if (made.outcome != FileOutcome::Done) {
        tz2::getLogger().writeLine("Tarvek::duplicateIcon: no copy of " + tz2::toNarrow(source));
        incomplete.push_back(source);
        return nullptr;
    }
    if (folder && !folderCopy.isComplete()) {
        tz2::getLogger().writeLine("Tarvek::duplicateIcon: " + std::to_string(folderCopy.failed) +
                                   " entries not copied and " + std::to_string(folderCopy.links) +
                                   " links left out in " + tz2::toNarrow(made.path));
        incomplete.push_back(made.path);
    }
    const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(t.m_IconHost, made.path, original->getKind());
    Icon* duplicate = owned.get();
    duplicate->setScreenSpace(t.m_Camera.spaces().m_bScreenSpaceMode);
    duplicate->setSize(size);
    duplicate->setCentre(centre);
    t.addIcon(owned);
    duplicate->setMarked(true);
    t.m_Items.m_MarkedIcons.push_back(duplicate);
    return duplicate;
}

void Tarvek::pasteFromClipboard()
{
    const tz2::Vector2Float pixel(getNormalizedX() * static_cast<float>(getClientWidth()),
                                  getNormalizedY() * static_cast<float>(getClientHeight()));
    onDropBegin(pixel);
    ClipboardFiles files;
    if (!readFilesFromClipboard(getHelperHwnd(), files)) return;
    for (const std::wstring& path : files.files.paths) onDropFile(path);
    if (!files.files.isComplete())
        m_Frame.overlays().showCentredMessage(L"info", L"pathtoolong", kClipboardMessageMilliseconds);
    processDroppedFiles(!files.move, false);
}
