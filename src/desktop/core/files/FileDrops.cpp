// The files' dropped files: the helper window's OLE drop target, drops and pastes imported into the desktop folder, shortcuts to them, the move, copy or link menu's drop, the drag of the marked files out of the window, and unpacking archives.
//
// A right-button drop waits in `m_DragDrop.m_DropChoice`, whose hook is
// `askDropChoice`: the drop begins at its point, the files join the pending
// list (desktop files are only marked) and, when any is pending, the menu
// opens at the drop point. A row runs the import or the links on the
// pending list and closes the menu; however the menu closes (a row, the
// pointer leaving it, a press elsewhere), the waiting drop and the pending
// list are let go (`forgetWaitingDrop`), so that nothing acts on them later.
#include "desktop/core/files/DesktopFiles.h"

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

#include "app/DirectoryManager.h"
#include "desktop/base/CameraViews.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/items/CDropSource.h"
#include "desktop/items/CDropTarget.h"
#include "desktop/items/CopyName.h"
#include "desktop/items/FileCommands.h"
#include "desktop/items/Icon.h"
#include "desktop/items/PathRules.h"
#include "desktop/items/ZipExtract.h"
#include "desktop/items/ZipRewrite.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/scalartypes/string/StringConversion.h"

#include <windows.h>

#include <algorithm>

namespace {

const float kDropMessageMilliseconds = 2000.0f;
// The items named in a "dropfailed" message; the log names every one.
const size_t kNamedFailures = 4;

std::wstring withoutTrailingSeparators(std::wstring path)
{
    while (path.size() > 3 && (path.back() == L'/' || path.back() == L'\\')) path.pop_back();
    return path;
}

std::wstring withForwardSlashes(std::wstring path)
{
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return path;
}

// The desktop folder ("root") without a trailing separator; empty when it
// is not registered.
std::wstring desktopFolderPath()
{
    std::wstring root;
    if (!tz2::getDirectoryManager().getPath(root, "root", false)) return std::wstring();
    return withoutTrailingSeparators(root);
}

// The kind of what arrived, from the item itself: a directory is a folder,
// whatever its name.
IconKind kindOfItem(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? IconKind::Folder
                                                                                            : IconKind::File;
}

std::wstring namesOf(const std::vector<std::wstring>& paths)
{
    std::wstring names;
    for (size_t i = 0; i < paths.size() && i < kNamedFailures; ++i) {
        if (i > 0) names += L", ";
        // A drive root has no name of its own: it is named whole.
        const std::wstring item = withoutTrailingSeparators(paths[i]);
        const std::wstring name = lastComponent(item);
        names += name.empty() ? item : name;
    }
    if (paths.size() > kNamedFailures) names += L", ...";
    return names;
}

} // namespace

// ---- The drop target -----------------------------------------------------------

// The helper window's OLE drop target, for init and quit: file lists
// only; a left-button drop is imported at once (`importDrop`), a
// right-button one waits in `m_DragDrop.m_DropChoice` for the move,
// copy or link menu (`askDropChoice`).
// Registering twice keeps the first; revoking without one does nothing.
bool DesktopFiles::registerDropTarget()
{
    if (m_DragDrop.m_pDropTarget) return true;
    HWND window = m_Calls.helperWindow();
    if (!window) {
        tz2::getLogger().writeLine("DesktopFiles::registerDropTarget: no helper window; files cannot be dropped.");
        return false;
    }
    m_DragDrop.m_DropChoice.setHook([this](const FileDrop& drop) { askDropChoice(drop); });
    m_DragDrop.m_pDropTarget = ::registerDropTarget(window, *this, m_DragDrop.m_DropChoice);
    if (!m_DragDrop.m_pDropTarget)
        tz2::getLogger().writeLine("DesktopFiles::registerDropTarget: the drop target could not be registered.");
    return m_DragDrop.m_pDropTarget != nullptr;
}

void DesktopFiles::revokeDropTarget()
{
    if (!m_DragDrop.m_pDropTarget) return;
    ::revokeDropTarget(m_Calls.helperWindow(), m_DragDrop.m_pDropTarget);
    m_DragDrop.m_pDropTarget = nullptr;
    m_DragDrop.m_DropChoice.clear();
}

// A left-button drop of the drop target: begin, the files, the import.
// Answers the drop's effect when every file arrived, else
// DROPEFFECT_NONE (a desktop file only marked, a path left out, a file
// that did not arrive): the source deletes what it hears was moved.
DWORD DesktopFiles::importDrop(const FileDrop& drop)
{
    onDropBegin(drop.point);
    for (const std::wstring& path : drop.files.paths) onDropFile(path);
    if (!drop.files.isComplete()) showMessage(L"pathtoolong", kDropMessageMilliseconds);
    // A file that lies in the desktop folder already was only marked: the
    // source must not hear of a move.
    const bool allPending = m_DragDrop.m_DroppedFiles.size() == drop.files.paths.size();
    const bool arrived = processDroppedFiles(drop.effect == DROPEFFECT_COPY, false);
    return arrived && allPending && drop.files.isComplete() ? drop.effect : DWORD(DROPEFFECT_NONE);
}

// ---- Drops and pastes -----------------------------------------------------------

// A drop begins at the point (client pixels): the pointer goes there,
// nothing stays marked, the pending list empties.
void DesktopFiles::onDropBegin(const tz2::Vector2Float& point)
{
    m_Calls.movePointerTo(point);
    unmarkAll();
    m_DragDrop.m_DroppedFiles.clear();
    m_DragDrop.m_RefusedDrops.clear();
    m_DragDrop.m_DropPoint = m_Calls.pointer();
}

// One dropped path, in the platform's form: a desktop file already is
// only marked, any other joins the pending list; a drive, the desktop
// folder, a folder holding it or a path naming no item refuses the drop
// whole (`refuseWholeDrop`).
void DesktopFiles::onDropFile(const std::wstring& path)
{
    const std::wstring root = desktopFolderPath();
    // The item as the platform will read it. A drive, the desktop folder
    // itself and a folder holding it are never taken in (a copy of one would
    // hold itself, a look through its paths could take minutes).
    std::wstring item;
    if (!toPlatformPath(path, item) || isVolumeRoot(item) ||
        (!root.empty() && (isSamePath(item, root) || isPathInside(root, item)))) {
        m_DragDrop.m_RefusedDrops.push_back(path);
        return;
    }
    if (root.empty() || !isSamePath(parentPart(item), root)) {
        m_DragDrop.m_DroppedFiles.push_back(item);
        return;
    }
    Icon* icon = m_Calls.findIconByPathNoCase(item);
    if (icon && !icon->isMarked()) markIcon(icon);
}

// When the drop holds a path that refuses it: nothing is taken in, the
// pending list empties and "dropfailed" names the path. Answers whether
// it was refused.
bool DesktopFiles::refuseWholeDrop()
{
    if (m_DragDrop.m_RefusedDrops.empty()) return false;
    tz2::getLogger().writeLine(
        "DesktopFiles::refuseWholeDrop: a drop of a drive, the desktop folder or a folder holding "
        "it, or of a path that names no item, is refused whole: " +
        tz2::toNarrow(m_DragDrop.m_RefusedDrops.front()));
    m_DragDrop.m_DroppedFiles.clear();
    m_IconHost.lang.selectGroup(L"info");
    m_Calls.showMessageText(m_IconHost.lang.getText(L"dropfailed") + namesOf(m_DragDrop.m_RefusedDrops),
                            kDropMessageMilliseconds);
    return true;
}

// The drop is complete: with `viaMenu` the move, copy or link menu opens,
// else the pending files are imported. Answers whether every pending
// file arrived (true with none pending).
bool DesktopFiles::processDroppedFiles(bool copy, bool viaMenu)
{
    if (refuseWholeDrop()) return false;
    if (m_DragDrop.m_DroppedFiles.empty()) return true;
    if (viaMenu) {
        m_DragDrop.m_bDropAsksMenu = true;
        m_Calls.showMoveCopyPasteMenu();
        return false;
    }
    return importDroppedFiles(copy);
}

// Each pending file into the desktop folder, one shell call each under
// its own name, or the next copy name where that is taken, checked on
// disk after: the ones that arrived get icons at the drop point (kind
// from the item) and, moved, a record pair; the rest are named
// ("dropfailed"). Answers whether all arrived.
bool DesktopFiles::importDroppedFiles(bool copy)
{
    const std::vector<std::wstring> pending = m_DragDrop.m_DroppedFiles;
    if (pending.empty()) return true;
    const std::wstring root = desktopFolderPath();
    if (root.empty()) {
        tz2::getLogger().writeLine("DesktopFiles::importDroppedFiles: no desktop folder; nothing was imported.");
        showMessage(L"dropfailed", kDropMessageMilliseconds);
        return false;
    }
    const FolderMove moved = moveItemsIntoFolder(fileOperations(), pending, root, copy, copyWordOf(m_IconHost.lang));
    if (moved.folder != FileOutcome::Done) {
        tz2::getLogger().writeLine("DesktopFiles::importDroppedFiles: the desktop folder cannot take the items.");
        const wchar_t* key = moved.folder == FileOutcome::PathTooLong ? L"pathtoolong" : L"dropfailed";
        showMessage(key, kDropMessageMilliseconds);
        return false;
    }

    m_DragDrop.m_bExactDrop = pending.size() == 1;
    m_DragDrop.m_bUseDropPoint = true;
    std::vector<std::wstring> failed;
    bool anyArrived = false;
    const IconPlacement::Batch batch(m_Placement);
    for (const MovedItem& item : moved.items) {
        if (item.outcome != FileOutcome::Done) {
            tz2::getLogger().writeLine("DesktopFiles::importDroppedFiles: did not arrive: " +
                                       tz2::toNarrow(item.source));
            failed.push_back(item.source);
            continue;
        }
        anyArrived = true;
        const std::wstring arrived = withForwardSlashes(item.target);
        if (!copy) records().pushMove(withForwardSlashes(item.source), arrived);
        Icon* icon = m_Calls.findIconByPathNoCase(arrived);
        if (!icon) {
            const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(m_IconHost, arrived, kindOfItem(item.target));
            icon = owned.get();
            m_Calls.addIcon(owned);
            placeAtDropPoint(icon);
        } else {
            // An icon left from before: it glides from where it stood.
            const tz2::Vector2Float centre = icon->getCentre();
            const float size = icon->getCurrentSize();
            placeAtDropPoint(icon);
            icon->setCurrentCentre(centre, false);
            icon->setCurrentSize(size);
        }
        if (!icon->isMarked()) markIcon(icon);
    }
    m_DragDrop.m_bUseDropPoint = false;
    m_DragDrop.m_bExactDrop = false;
    m_Calls.letGoOfCtrl();
    if (anyArrived) m_Calls.markLayoutChanged();
    if (!failed.empty()) {
        m_IconHost.lang.selectGroup(L"info");
        m_Calls.showMessageText(m_IconHost.lang.getText(L"dropfailed") + namesOf(failed), kDropMessageMilliseconds);
    }
    return failed.empty();
}

// A shortcut in the desktop folder for each pending file, named with the
// copy word, with a creation record pair (undo parks it in the recycle
// bin); icons at the pointer; the ones not made are named ("dropfailed").
void DesktopFiles::linkDroppedFiles()
{
    const std::wstring root = desktopFolderPath();
    const std::wstring copyWord = copyWordOf(m_IconHost.lang);
    std::vector<std::wstring> failed;
    bool anyMade = false;
    // A copy: the menu that ran this lets the pending list go as it closes.
    const std::vector<std::wstring> pending = m_DragDrop.m_DroppedFiles;
    const IconPlacement::Batch batch(m_Placement);
    for (const std::wstring& target : pending) {
        if (root.empty()) {
            failed.push_back(target);
            continue;
        }
        const std::wstring item = withoutTrailingSeparators(target);
        const tz2::Filename name(root, tz2::Filename(item.c_str()).getName(), L"lnk");
        const NewItem made = createNewItem(
            name, copyWord, [&](const std::wstring& path) { return fileOperations().createShortcut(path, target); });
        if (made.outcome != FileOutcome::Done) {
            tz2::getLogger().writeLine("DesktopFiles::linkDroppedFiles: no shortcut to " + tz2::toNarrow(target));
            failed.push_back(target);
            continue;
        }
        anyMade = true;
        const std::wstring link = withForwardSlashes(made.path);
        // As every new item: undo parks it in the recycle bin ("trash"),
        // redo brings it back.
        records().pushCreation(link);
        const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(m_IconHost, link, IconKind::File);
        Icon* icon = owned.get();
        m_Calls.addIcon(owned);
        placeAtDropPoint(icon);
        markIcon(icon);
    }
    m_DragDrop.m_bUseDropPoint = false;
    m_DragDrop.m_bExactDrop = false;
    m_Calls.letGoOfCtrl();
    if (anyMade) m_Calls.markLayoutChanged();
    if (!failed.empty()) {
        m_IconHost.lang.selectGroup(L"info");
        m_Calls.showMessageText(m_IconHost.lang.getText(L"dropfailed") + namesOf(failed), kDropMessageMilliseconds);
    }
}

// Around the drop point or the pointer in the active space, on rings of
// 1.5 to 2 sizes growing by 1.5 sizes; an exact drop on the point itself
// when that is free.
void DesktopFiles::placeAtDropPoint(Icon* icon)
{
    if (!icon || !m_Items.m_pOriginIcon) return;
    icon->setScreenSpace(m_IconHost.spaces.m_bScreenSpaceMode);
    const tz2::Vector2Float normalized = m_DragDrop.m_bUseDropPoint ? m_DragDrop.m_DropPoint : m_Calls.pointer();
    const CameraView& view = activeView(m_IconHost.views, m_IconHost.spaces.m_bScreenSpaceMode);
    const tz2::Vector2Float point(view.offsetX + normalized.x / view.zoomX, view.offsetY + normalized.y / view.zoomY);
    icon->setSize(0.027f / view.zoomX);
    // An exact drop stands on the point unless another icon holds it.
    m_Placement.placeAround(*icon, point, m_DragDrop.m_bExactDrop);
    // It comes from the point at the whole screen's width and shrinks into place.
    icon->setCurrentCentre(point, false);
    icon->setCurrentSize(1.0f);
}

// ---- Dragging the marked files out ----------------------------------------------

// The marked files dragged out of the window (OLE's loop runs until the
// drop or the cancel): files the target moved away take their icons
// with them, the others stay marked and go back to their places.
void DesktopFiles::dragMarkedOut()
{
    if (m_Items.m_MarkedIcons.empty() || m_DragDrop.m_bDraggingOut) return;
    m_DragDrop.m_bDraggingOut = true;
    const std::vector<Icon*> carried = m_Items.m_MarkedIcons;
    FileDropList written;
    const FileDragResult result = dragFilesOut(m_Selection.copyablePaths(), DROPEFFECT_COPY | DROPEFFECT_MOVE, written);
    if (!written.isComplete()) showMessage(L"pathtoolong", kDropMessageMilliseconds);
    if (result.dropped()) {
        if (!m_Calls.pruneVanishedIcons(false)) {
            // A copy, or a target that did nothing: the icons stay marked
            // and go back to their places.
            m_Items.m_MarkedIcons.clear();
            for (Icon* icon : carried)
                if (m_Items.isListed(icon)) m_Items.m_MarkedIcons.push_back(icon);
            m_Selection.restoreFlags();
            POINT cursor = {};
            if (GetCursorPos(&cursor) && WindowFromPoint(cursor) != m_Calls.helperWindow())
                m_Calls.reloadCurrentSnapshot();
        }
        m_Calls.letGoOfMarked();
    }
    m_Calls.letGoOfButtons();
    m_Calls.markLayoutChanged();
    m_DragDrop.m_bDraggingOut = false;
}

// ---- Archives --------------------------------------------------------------------

// The menu icon's ZIP archive ("zip" in any case) unpacked into a new
// folder of its name beside it: "diralreadyexists" when the name is
// taken, "cantopenarchive" before any folder is made, "unzipincomplete"
// when entries were refused or failed; the folder gets an icon at the
// pointer (kept as the new-item point), the only marked one, and a
// creation record pair.
void DesktopFiles::unzipMenuIcon(Icon* archiveIcon)
{
    if (!archiveIcon || !archiveIcon->isFileSystemItem()) return;
    const std::wstring& extension = archiveIcon->getExtension();
    if (CompareStringOrdinal(extension.c_str(), int(extension.size()), L"zip", 3, TRUE) != CSTR_EQUAL) return;
    const std::wstring root = desktopFolderPath();
    if (root.empty()) return;
    const std::wstring archive = archiveIcon->getFile().getFullPath();
    const std::wstring folder = withForwardSlashes(unzipFolderFor(archive, root));
    if (folder.empty()) return;
    if (tz2::pathExists(folder) || tz2::fileExists(folder)) {
        showMessage(L"diralreadyexists", kDropMessageMilliseconds);
        return;
    }
    const UnzipReport report = unzipArchive(archive, folder);
    if (!report.folderCreated()) {
        if (const char* key = report.messageKey()) showMessage(tz2::toWide(key).c_str(), kDropMessageMilliseconds);
        return;
    }
    records().pushCreation(folder);

    const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(m_IconHost, folder, IconKind::Folder);
    Icon* icon = owned.get();
    // The folder stands where the pointer is, as a new folder would.
    m_FileCommands.m_NewItemPoint = m_Calls.pointer();
    const float zoomX = activeView(m_IconHost.views, m_IconHost.spaces.m_bScreenSpaceMode).zoomX;
    icon->setScreenSpace(m_IconHost.spaces.m_bScreenSpaceMode);
    icon->setSize(0.027f / zoomX);
    m_Calls.addIcon(owned);
    // The pointer stands on the archive's icon: the folder goes beside it.
    m_Placement.placeAround(*icon,
                            screenToScene(activeView(m_IconHost.views, m_IconHost.spaces.m_bScreenSpaceMode),
                                          m_FileCommands.m_NewItemPoint),
                            true);
    m_IconHost.sceneHost.invalidateRenderLists();

    unmarkAll();
    markIcon(icon);
    if (const char* key = report.messageKey()) showMessage(tz2::toWide(key).c_str(), kDropMessageMilliseconds);
    m_Calls.markLayoutChanged();
}

// Every marked file into the archive (`replaceFileInZip`: an entry of
// its name is replaced, else it is added at the end), in marked order,
// then the current snapshot again. Folders and items that are no files
// are left out (logged), the archive itself too. Nothing calls it.
void DesktopFiles::addMarkedToZip(const std::wstring& archive)
{
    for (Icon* icon : m_Selection.fileSystemItems()) {
        const tz2::Filename& file = icon->getFile();
        // The archive does not go into itself.
        if (isSamePath(file.getFullPath(), archive)) continue;
        // The name as the file system holds it: the extension's case too.
        const std::wstring entry = lastComponent(file.getFullPath());
        const ZipRewriteResult result = replaceFileInZip(archive, entry, file.getFullPath());
        if (result != ZipRewriteResult::Rewritten)
            tz2::getLogger().writeLine("DesktopFiles::addMarkedToZip: " + tz2::toNarrow(file.getFullPath()) +
                                       " did not go into " + tz2::toNarrow(archive) + " (" +
                                       std::to_string(int(result)) + ").");
    }
    m_Calls.reloadCurrentSnapshot();
}

// ---- The move, copy or link menu ------------------------------------------------

// A right-button drop of the drop target (the hook of
// `m_DragDrop.m_DropChoice`): begin, the files, and the menu at the drop
// point when any file is pending; a drop of desktop files only marks
// them. A menu that cannot open lets the drop go (logged).
void DesktopFiles::askDropChoice(const FileDrop& drop)
{
    onDropBegin(drop.point);
    for (const std::wstring& path : drop.files.paths) onDropFile(path);
    if (!drop.files.isComplete()) showMessage(L"pathtoolong", kDropMessageMilliseconds);
    if (refuseWholeDrop() || m_DragDrop.m_DroppedFiles.empty()) {
        // Refused whole, which says so; or only desktop files: they are
        // marked, there is nothing to ask.
        m_DragDrop.m_DropChoice.clear();
        return;
    }
    processDroppedFiles(drop.effect == DROPEFFECT_COPY, true);
    if (!m_Calls.isMoveCopyPasteMenuOpen()) {
        tz2::getLogger().writeLine("The move, copy or link menu could not open; a right-button drop of " +
                                   std::to_string(m_DragDrop.m_DroppedFiles.size()) + " files is let go.");
        m_DragDrop.forgetWaitingDrop();
    }
}
