// The files' commands on the marked icons: the file-operations seam, new items, the recycle bin, opening and moves into folders.
//
// They work through the seam and the file commands on paths
// (items/FileCommands.h); a command that failed for some item shows one
// message ("info", 2000 ms: "createfailed", "deletefailed",
// "deletedforgood", "movefailed", "notafolder", "openfailed",
// "pathtoolong").
#include "desktop/core/files/DesktopFiles.h"

#include "app/DialogCentring.h"
#include "app/DirectoryManager.h"
#include "desktop/base/CameraViews.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/core/IconPlacement.h"
#include "desktop/core/scene/SceneSteps.h"
#include "desktop/core/shell/UserFiles.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/YesNoQuestion.h"
#include "desktop/items/CopyName.h"
#include "desktop/items/DesktopPlaces.h"
#include "desktop/items/FileCommands.h"
#include "desktop/items/Group.h"
#include "desktop/items/GroupHost.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/LayoutApply.h"
#include "desktop/items/PathRules.h"
#include "desktop/items/Selection.h"
#include "desktop/items/ShellShortcut.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/io/file/logger/Logger.h"
#include "scene/SceneHost.h"
#include "scene/texture/TextureManager.h"

#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <unordered_set>

namespace {

constexpr float kFileMessageMilliseconds = 2000.0f;
// A new icon's size in the active space's units, times its zoom.
constexpr float kNewIconScreenSize = 0.027f;

// The origin, the trash, the computer and the top bar's move and zoom
// buttons stay whatever is marked.
bool isSceneIcon(const Icon& icon)
{
    switch (icon.getKind()) {
    case IconKind::Origin:
    case IconKind::Trash:
    case IconKind::Computer:
    case IconKind::MoveButton:
    case IconKind::ZoomButton:
        return true;
    default:
        return false;
    }
}

bool isDeletable(Icon& icon)
{
    if (isSceneIcon(icon)) return false;
    const Group* group = icon.getGroup();
    return !group || !group->isMarker(&icon);
}

bool hasExtension(const std::wstring& path, const wchar_t* wanted)
{
    std::wstring extension;
    return tz2::getExtension(extension, path) &&
           CompareStringOrdinal(extension.c_str(), int(extension.size()), wanted, -1, TRUE) == CSTR_EQUAL;
}

bool isFolderOnDisk(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The standard open dialog for a new shortcut's program: its absolute
// path, as chosen.
bool showShortcutTargetDialog(HWND owner, std::wstring& target)
{
    std::vector<wchar_t> buffer(MAX_PATH, L'\0');
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = L"Exe\0*.exe\0*.*\0*.*\0";
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = DWORD(buffer.size());
    // Explorer-style and centred on the work area, as the program's own
    // dialogs are.
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_EXPLORER |
                   OFN_ENABLEHOOK | OFN_ENABLESIZING;
    dialog.lpfnHook = &tz2::centringFileDialogHook;
    if (!GetOpenFileNameW(&dialog)) return false;
    target = buffer.data();
    return !target.empty();
}

} // namespace

// ---- The part ----------------------------------------------------------------------------

namespace {

// An empty slot does nothing: a window answers null, a question false.
template <class Result, class... Args>
void orNothing(std::function<Result(Args...)>& slot)
{
    if (!slot) slot = [](Args...) { return Result(); };
}

} // namespace

DesktopFiles::DesktopFiles(const FileParts& parts, FileCalls calls)
    : m_Items(parts.items), m_Selection(parts.selection), m_Placement(parts.placement), m_IconHost(parts.icons),
      m_GroupHost(parts.groups), m_Places(parts.places), m_Calls(std::move(calls))
{
    FileCalls& c = m_Calls;
    orNothing(c.helperWindow);
    orNothing(c.dialogOwner);
    orNothing(c.isWindowActive);
    orNothing(c.setKeepRunning);
    orNothing(c.setSystemCursorVisible);
    orNothing(c.pointer);
    orNothing(c.pointerPixel);
    orNothing(c.movePointerTo);
    orNothing(c.showMessage);
    orNothing(c.showMessageText);
    orNothing(c.addIcon);
    orNothing(c.leaveGroup);
    orNothing(c.ungroupMarked);
    orNothing(c.deleteGroup);
    orNothing(c.forgetIcon);
    orNothing(c.forgetGroup);
    orNothing(c.findIconByPathNoCase);
    orNothing(c.pruneVanishedIcons);
    orNothing(c.buildSelectionRects);
    orNothing(c.markLayoutChanged);
    orNothing(c.reloadCurrentSnapshot);
    orNothing(c.showYesNoQuestion);
    orNothing(c.showMoveCopyPasteMenu);
    orNothing(c.isMoveCopyPasteMenuOpen);
    orNothing(c.isInputBusy);
    orNothing(c.letGoOfCtrl);
    orNothing(c.letGoOfMarked);
    orNothing(c.letGoOfButtons);
}

void DesktopFiles::showMessage(const wchar_t* key, float milliseconds)
{
    m_Calls.showMessage(L"info", key, milliseconds);
}

// Nothing marked, the plates rebuilt.
void DesktopFiles::unmarkAll()
{
    m_Selection.unmarkAll();
    m_Calls.buildSelectionRects();
}

void DesktopFiles::markIcon(Icon* icon)
{
    icon->setMarked(true);
    m_Items.m_MarkedIcons.push_back(icon);
}

LayoutApplyHost DesktopFiles::layoutApplyHost()
{
    std::wstring root;
    tz2::getDirectoryManager().getPath(root, "root", false);
    return LayoutApplyHost{m_Items, m_IconHost, m_GroupHost, root, m_Calls.forgetIcon, m_Calls.forgetGroup};
}

FileOperationLists& DesktopFiles::records() { return m_IconHost.services.getFileOperationRecords(); }

// ---- The seam ----------------------------------------------------------------------------

FileOperations& DesktopFiles::fileOperations()
{
    if (m_pFileOperations) return *m_pFileOperations;
    if (!m_FileCommands.m_pShellOperations) m_FileCommands.m_pShellOperations = makeShellFileOperations();
    return *m_FileCommands.m_pShellOperations;
}

// The shell's file operations as the desktop makes them: on the bound
// recycle bin, remembering its deletes in "binitems.orv" of
// "configappdata" from one run to the next.
std::unique_ptr<ShellFileOperations> DesktopFiles::makeShellFileOperations()
{
    std::unique_ptr<ShellFileOperations> operations =
        m_Places.m_pRecycleBinFolder.get()
            ? std::make_unique<ShellFileOperations>(m_Calls.dialogOwner(), m_Places.m_pRecycleBinFolder.get(),
                                                    m_ShellLinkFactory)
            : std::make_unique<ShellFileOperations>(m_Calls.dialogOwner(), m_ShellLinkFactory);
    tz2::Logger& log = tz2::getLogger();
    if (!operations->hasRecycleBin()) {
        log.writeLine("The recycle bin cannot be bound: deleting and restoring are refused.");
        return operations;
    }
    std::wstring memory;
    if (!userFile("configappdata", L"binitems.orv", true, memory)) return operations;
    switch (operations->rememberDeletesIn(memory)) {
    case BinMemoryRead::Read:
    case BinMemoryRead::Missing:
        break;
    case BinMemoryRead::Unreadable:
        log.writeLine("binitems.orv cannot be read: undo takes the newest item of a path from the recycle bin.");
        break;
    case BinMemoryRead::Damaged:
        log.writeLine("binitems.orv is damaged; it is set aside as binitems.orv.damaged, and undo takes the newest "
                      "item of a path from the recycle bin.");
        break;
    }
    return operations;
}

bool DesktopFiles::keepRecycleBinMemory()
{
    if (!m_pFileOperations && !m_FileCommands.m_pShellOperations) return true;
    return fileOperations().keepRecycleBinMemory();
}

void DesktopFiles::takeIconOff(Icon* icon, const tz2::Vector2Float& point)
{
    // Its group goes when it was the group's last member.
    m_Calls.leaveGroup(icon);
    LayoutApplyHost host = layoutApplyHost();
    retireIcon(icon, host);
    icon->setPosition(point);
}

// ---- New items -----------------------------------------------------------------------------

Icon* DesktopFiles::addNewItem(const wchar_t* nameKey, const std::wstring& extension,
                               const std::function<FileOutcome(const std::wstring&)>& create, IconKind kind,
                               const tz2::Vector2Float& point)
{
    std::wstring root;
    if (!tz2::getDirectoryManager().getPath(root, "root", true)) {
        tz2::getLogger().writeLine("No new item: the desktop folder (\"root\") is not registered.");
        showMessage(L"createfailed", kFileMessageMilliseconds);
        return nullptr;
    }
    while (root.size() > 3 && (root.back() == L'/' || root.back() == L'\\')) root.pop_back();
    m_IconHost.lang.selectGroup(L"info");
    const std::wstring stem = m_IconHost.lang.getText(nameKey);
    const NewItem item = createNewItem(tz2::Filename(root, stem, extension), copyWordOf(m_IconHost.lang), create);
    if (item.outcome != FileOutcome::Done) {
        showMessage(messageKeyFor(FileCommand::Create, item.outcome), kFileMessageMilliseconds);
        return nullptr;
    }
    records().pushCreation(item.path);

    const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(m_IconHost, item.path, kind);
    Icon* icon = owned.get();
    if (m_IconHost.spaces.m_bScreenSpaceMode) icon->setScreenSpace(true);
    icon->setSize(kNewIconScreenSize / activeView(m_IconHost.views, m_IconHost.spaces.m_bScreenSpaceMode).zoomX);
    m_Calls.addIcon(owned);
    m_Placement.placeAround(
        *icon, screenToScene(activeView(m_IconHost.views, m_IconHost.spaces.m_bScreenSpaceMode), point), true);
    m_IconHost.sceneHost.invalidateRenderLists();
    return icon;
}

// A new folder, shortcut (to a program the chooser names) or empty file
// of the add menu's `index`-th type in "root", under the next free copy
// name and only where nothing is; its icon stands at `newItemPoint`
// (the file's at the pointer) in the active space. Undo sends it to the
// recycle bin, redo brings it back. Nothing is marked or changed.
void DesktopFiles::newFolder()
{
    FileOperations& operations = fileOperations();
    addNewItem(
        L"newdirectory", L"", [&](const std::wstring& path) { return operations.createFolder(path); }, IconKind::Folder,
        m_FileCommands.m_NewItemPoint);
}

void DesktopFiles::newLink()
{
    ShortcutTargetChooser choose =
        m_FileCommands.m_ChooseShortcutTarget ? m_FileCommands.m_ChooseShortcutTarget : &showShortcutTargetDialog;
    std::wstring target;
    m_Calls.setSystemCursorVisible(true);
    if (!choose(m_Calls.dialogOwner(), target)) return;
    FileOperations& operations = fileOperations();
    addNewItem(
        L"newlink", L"lnk", [&](const std::wstring& path) { return operations.createShortcut(path, target); },
        IconKind::File, m_FileCommands.m_NewItemPoint);
}

void DesktopFiles::newFile(int index)
{
    if (index < 0 || size_t(index) >= m_FileCommands.m_FileTypeExtensions.size()) return;
    const std::wstring extension = m_FileCommands.m_FileTypeExtensions[size_t(index)];
    // "zip" in any case makes an empty archive, as the unzip row takes an
    // archive of any case: a text file under that name would be offered
    // for unzipping and fail.
    const bool archive = CompareStringOrdinal(extension.c_str(), int(extension.size()), L"zip", -1, TRUE) == CSTR_EQUAL;
    FileOperations& operations = fileOperations();
    addNewItem(
        L"newfile", extension,
        [&](const std::wstring& path) {
            return archive ? operations.createEmptyArchive(path) : operations.createTextFile(path);
        },
        IconKind::File, m_GroupHost.services.getPointerPosition());
}

// ---- Delete and the recycle bin --------------------------------------------------------------

// Some marked icon may be deleted; else "noiconstodel" or
// "deliconsnotpossible".
bool DesktopFiles::canDeleteMarked()
{
    if (m_Items.m_MarkedIcons.empty()) {
        showMessage(L"noiconstodel", kFileMessageMilliseconds);
        return false;
    }
    for (Icon* icon : m_Items.m_MarkedIcons)
        if (isDeletable(*icon)) return true;
    showMessage(L"deliconsnotpossible", kFileMessageMilliseconds);
    return false;
}

// The marked items to the recycle bin (asks nothing): an icon goes, and
// its records are pushed, only for an item that left its path for the
// bin; one the shell deleted for good goes without records. Text icons
// and jump locations just go. The marked list is emptied.
void DesktopFiles::deleteMarkedIcons()
{
    if (!canDeleteMarked()) return;
    m_Calls.ungroupMarked(true);

    std::vector<Icon*> files;
    std::vector<std::wstring> paths;
    std::vector<Icon*> others;
    std::unordered_set<const Icon*> seen;
    for (Icon* icon : m_Items.m_MarkedIcons) {
        if (!seen.insert(icon).second || !isDeletable(*icon)) continue;
        if (icon->isFileSystemItem()) {
            files.push_back(icon);
            paths.push_back(icon->getFile().getFullPath());
        } else if (icon->getKind() == IconKind::Text || icon->isJumper()) {
            others.push_back(icon);
        }
    }
    const std::vector<FileOutcome> outcomes =
        paths.empty() ? std::vector<FileOutcome>() : fileOperations().deleteItems(paths);
    for (size_t i = 0; i < files.size(); ++i) {
        const FileOutcome outcome = i < outcomes.size() ? outcomes[i] : FileOutcome::Failed;
        // An item deleted for good cannot come back: it goes without records.
        if (outcome == FileOutcome::Done) records().pushDelete(paths[i]);
        if (outcome == FileOutcome::Done || outcome == FileOutcome::DeletedForGood)
            takeIconOff(files[i], files[i]->getCentre());
    }
    for (Icon* icon : others) takeIconOff(icon, icon->getCentre());

    unmarkAll();
    m_Calls.markLayoutChanged();
    if (!paths.empty()) updateTrashIcon();
    showMessage(firstMessageKey(FileCommand::Delete, outcomes), kFileMessageMilliseconds);
}

// The newest recycle-bin item deleted from `path` back there (refused
// onto a taken path); its icon comes with it. True when it is back.
bool DesktopFiles::restoreFromRecycleBin(const std::wstring& path)
{
    const bool restored = fileOperations().restoreFromRecycleBin(path);
    if (restored) {
        LayoutApplyHost host = layoutApplyHost();
        const std::vector<FileOperationRecord> applied = {*FileOperationRecord::makeMove(path, path)};
        followReplayedRecords(applied, host);
    }
    updateTrashIcon();
    return restored;
}

// Empties the bin through the shell, without asking.
void DesktopFiles::emptyRecycleBin()
{
    size_t left = 0;
    if (!fileOperations().emptyRecycleBin(left) || left > 0)
        tz2::getLogger().writeLine("Emptying the recycle bin left " + std::to_string(left) + " items in it.");
    updateTrashIcon();
}

// The trash icon's picture by whether the bin holds anything (the last
// look and the seam's own changes since, else a look of its own).
void DesktopFiles::updateTrashIcon()
{
    Icon* trash = m_Items.m_pTrashIcon;
    if (!trash) return;
    const bool full = fileOperations().recycleBinHasItems();
    tz2::TextureManager* textures = m_IconHost.sceneHost.getTextureManager();
    if (!textures) return;
    const std::wstring name = themePicturePath(m_IconHost, full ? L"trash.png" : L"trashempty.png");
    if (tz2::Texture* texture = textures->getTexture(tz2::Filename(name.c_str()), false)) trash->setPicture(texture);
}

// ---- Opening ---------------------------------------------------------------------------------

// With `ask` the question "reallyopenfiles"; else each marked item
// once with its default program.
void DesktopFiles::openMarkedFiles(bool ask)
{
    if (ask) {
        m_IconHost.lang.selectGroup(L"info");
        m_Calls.showYesNoQuestion(m_IconHost.lang.getText(L"reallyopenfiles"), YesNoReallyOpenMarked);
        return;
    }
    std::vector<std::wstring> paths;
    for (Icon* icon : m_Selection.fileSystemItems()) paths.push_back(icon->getFile().getFullPath());
    showMessage(firstMessageKey(FileCommand::Open, openItems(fileOperations(), paths)), kFileMessageMilliseconds);
}

// The shell's default verb; its answer above 32 counts as opened.
void DesktopFiles::shellOpen(const std::wstring& target)
{
    std::wstring path = target;
    // The shell wants the platform's separators.
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    const bool opened = m_ShellOpener ? m_ShellOpener(path)
                                      : reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, nullptr, path.c_str(), nullptr,
                                                                                nullptr, SW_SHOWDEFAULT)) > 32;
    // As the other ways of opening: a refusal is told, never swallowed.
    if (!opened) showMessage(L"openfailed", kFileMessageMilliseconds);
}

// The program once per marked item (a shortcut gives its target), then
// with `reload` the current snapshot again.
void DesktopFiles::openMarkedWith(const std::wstring& program, bool reload)
{
    std::vector<std::wstring> files;
    for (Icon* icon : m_Items.m_MarkedIcons)
        if (icon->isFileSystemItem()) files.push_back(icon->getFile().getFullPath());
    const ShellLinkFactory factory = m_ShellLinkFactory;
    const std::vector<FileOutcome> outcomes =
        openItemsWith(fileOperations(), program, files,
                      [factory](const std::wstring& link) { return getLinkTarget(link, nullptr, factory); });
    showMessage(firstMessageKey(FileCommand::Open, outcomes), kFileMessageMilliseconds);
    if (reload) m_Calls.reloadCurrentSnapshot();
}

// The shell's properties of the first marked file or folder.
void DesktopFiles::showFileProperties()
{
    const std::vector<Icon*> icons = m_Selection.fileSystemItems();
    if (icons.empty()) return;
    const FileOutcome outcome = fileOperations().showProperties(icons.front()->getFile().getFullPath());
    showMessage(messageKeyFor(FileCommand::Properties, outcome), kFileMessageMilliseconds);
}

// ---- Moving into folders ---------------------------------------------------------------------

// The marked items into an existing folder that is none of them nor
// inside one, each under its own name or the next free copy name; with
// `copy` (Ctrl at the drop) copied. Each moved item's icon flies to the pointer and goes, with
// its records; copies keep their icons and push none.
void DesktopFiles::moveMarkedIntoFolder(const std::wstring& folder, bool copy)
{
    const std::vector<Icon*> icons = m_Selection.fileSystemItems();
    if (icons.empty()) return;
    std::vector<std::wstring> sources;
    for (Icon* icon : icons) sources.push_back(icon->getFile().getFullPath());
    const FolderMove move = moveItemsIntoFolder(fileOperations(), sources, folder, copy, copyWordOf(m_IconHost.lang));
    if (move.folder != FileOutcome::Done) {
        showMessage(messageKeyFor(FileCommand::Move, move.folder), kFileMessageMilliseconds);
        return;
    }
    std::vector<FileOutcome> outcomes;
    bool moved = false;
    for (size_t i = 0; i < move.items.size(); ++i) {
        const MovedItem& item = move.items[i];
        outcomes.push_back(item.outcome);
        if (item.outcome != FileOutcome::Done || copy) continue;
        records().pushMove(item.source, item.target);
        const CameraView& view =
            icons[i]->isInScreenSpace() ? m_IconHost.views.m_ScreenSpaceView : m_IconHost.views.m_DesktopView;
        const tz2::Vector2Float pointer = m_GroupHost.services.getPointerPosition();
        takeIconOff(icons[i], screenToScene(view, pointer));
        moved = true;
    }
    if (moved) m_Calls.buildSelectionRects();
    m_Calls.markLayoutChanged();
    showMessage(firstMessageKey(FileCommand::Move, outcomes), kFileMessageMilliseconds);
}

// Marked icons released over a shortcut: into the folder it leads to,
// or opened with the program; then the current snapshot again.
void DesktopFiles::dropMarkedOnIcon(Icon* icon, bool copy)
{
    if (!icon || !icon->isFileSystemItem()) return;
    const std::wstring link = icon->getFile().getFullPath();
    // Paths inside the desktop have "/" (the records too).
    std::wstring target = getLinkTarget(link, nullptr, m_ShellLinkFactory);
    std::replace(target.begin(), target.end(), L'\\', L'/');
    if (target.empty())
        showMessage(L"openfailed", kFileMessageMilliseconds);
    else if (!isFolderOnDisk(target) && hasExtension(target, L"exe"))
        openMarkedWith(link, false);
    else
        moveMarkedIntoFolder(target, copy);
    m_Calls.reloadCurrentSnapshot();
}
