// Tarvek's file commands: new items, the recycle bin, the delete gesture, opening and moves into folders.
//
// They work on the marked icons through the file-operations seam and the file commands
// on paths (items/FileCommands.h). An icon, a record and a change happen
// only for what the shell did and the disk shows afterwards; a command
// that failed for some item shows one message ("info", 2000 ms:
// "createfailed", "deletefailed", "deletedforgood", "movefailed",
// "notafolder", "openfailed", "pathtoolong").
#include "desktop/core/Tarvek.h"

#include "app/DialogCentring.h"
#include "app/DirectoryManager.h"
#include "desktop/base/CameraViews.h"
#include "desktop/core/SceneParts.h"
#include "desktop/core/shell/UserFiles.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/items/CopyName.h"
#include "desktop/items/FileCommands.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/LayoutApply.h"
#include "desktop/items/PathRules.h"
#include "desktop/items/ShellShortcut.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/math/Angle.h"
#include "scene/SceneHost.h"
#include "scene/graphic/Sprite.h"
#include "scene/texture/TextureManager.h"

#include <commdlg.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

constexpr float kFileMessageMilliseconds = 2000.0f;
// A new icon's size in the active space's units, times its zoom.
constexpr float kNewIconScreenSize = 0.027f;
// The delete gesture: the stroke counts beyond the first length, deletes
// at the second, and only towards the upper left.
constexpr float kDeleteGestureStart = 15.0f;
constexpr float kDeleteGestureEnd = 155.0f;
constexpr float kDeleteGestureFromDegrees = 210.0f;
constexpr float kDeleteGestureToDegrees = 245.0f;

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

// The steps only the file commands run.
class Tarvek::FileCommandSteps {
public:
    explicit FileCommandSteps(Tarvek& tarvek) : m_Tarvek(tarvek) {}

    // The icon leaves the desktop, shrinking into `point` (scene units of
    // its space).
    void takeIconOff(Icon* icon, const tz2::Vector2Float& point);
    // A new item named from "info" / `nameKey` with `extension` in "root",
    // made by `create`; its icon of `kind` at the normalized `point`, and
    // its records. Null (after the message) when nothing was made.
    Icon* addNewItem(const wchar_t* nameKey, const std::wstring& extension,
                     const std::function<FileOutcome(const std::wstring&)>& create, IconKind kind,
                     const tz2::Vector2Float& point);

private:
    Tarvek& m_Tarvek;
};

// ---- The seam ----------------------------------------------------------------------------

FileOperations& Tarvek::fileOperations()
{
    if (m_Seams.m_pFileOperations) return *m_Seams.m_pFileOperations;
    if (!m_FileCommands.m_pShellOperations) m_FileCommands.m_pShellOperations = makeShellFileOperations();
    return *m_FileCommands.m_pShellOperations;
}

// The shell's file operations as the desktop makes them: on the bound
// recycle bin, remembering its deletes in "binitems.orv" of
// "configappdata" from one run to the next.
std::unique_ptr<ShellFileOperations> Tarvek::makeShellFileOperations()
{
    std::unique_ptr<ShellFileOperations> operations =
        m_Places.m_pRecycleBinFolder.get()
            ? std::make_unique<ShellFileOperations>(m_Shell.dialogOwner(), m_Places.m_pRecycleBinFolder.get(),
                                                    m_Seams.m_ShellLinkFactory)
            : std::make_unique<ShellFileOperations>(m_Shell.dialogOwner(), m_Seams.m_ShellLinkFactory);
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

void Tarvek::FileCommandSteps::takeIconOff(Icon* icon, const tz2::Vector2Float& point)
{
    // Its group goes when it was the group's last member.
    m_Tarvek.leaveGroup(icon);
    LayoutApplyHost host = m_Tarvek.layoutApplyHost();
    retireIcon(icon, host);
    icon->setPosition(point);
}

// ---- New items -----------------------------------------------------------------------------

Icon* Tarvek::FileCommandSteps::addNewItem(const wchar_t* nameKey, const std::wstring& extension,
                                           const std::function<FileOutcome(const std::wstring&)>& create, IconKind kind,
                                           const tz2::Vector2Float& point)
{
    Tarvek& t = m_Tarvek;
    std::wstring root;
    if (!tz2::getDirectoryManager().getPath(root, "root", true)) {
        tz2::getLogger().writeLine("No new item: the desktop folder (\"root\") is not registered.");
        t.m_Frame.overlays().showCentredMessage(L"info", L"createfailed", kFileMessageMilliseconds);
        return nullptr;
    }
    while (root.size() > 3 && (root.back() == L'/' || root.back() == L'\\')) root.pop_back();
    t.m_Lang.selectGroup(L"info");
    const std::wstring stem = t.m_Lang.getText(nameKey);
    const NewItem item = createNewItem(tz2::Filename(root, stem, extension), copyWordOf(t.m_Lang), create);
    if (item.outcome != FileOutcome::Done) {
        t.m_Frame.overlays().showCentredMessage(L"info", messageKeyFor(FileCommand::Create, item.outcome),
                                                kFileMessageMilliseconds);
        return nullptr;
    }
    t.m_Layout.m_Ops.pushCreation(item.path);

    const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(t.m_IconHost, item.path, kind);
    Icon* icon = owned.get();
    if (t.m_Camera.spaces().m_bScreenSpaceMode) icon->setScreenSpace(true);
    icon->setSize(kNewIconScreenSize / t.m_Camera.getViewZoomX());
    t.addIcon(owned);
    t.placeAtOrNear(icon, screenToScene(activeView(t.m_Camera.views(), t.m_Camera.spaces().m_bScreenSpaceMode), point));
    t.m_SceneHost.invalidateRenderLists();
    return icon;
}

// A new folder, shortcut (to a program the chooser names) or empty file
// of the add menu's `index`-th type in "root", under the next free copy
// name and only where nothing is; its icon stands at `newItemPoint`
// (the file's at the pointer) in the active space. Undo sends it to the
// recycle bin, redo brings it back. Nothing is marked or changed.
void Tarvek::newFolder()
{
    FileOperations& operations = fileOperations();
    FileCommandSteps(*this).addNewItem(
        L"newdirectory", L"", [&](const std::wstring& path) { return operations.createFolder(path); }, IconKind::Folder,
        m_FileCommands.m_NewItemPoint);
}

void Tarvek::newLink()
{
    ShortcutTargetChooser choose =
        m_FileCommands.m_ChooseShortcutTarget ? m_FileCommands.m_ChooseShortcutTarget : &showShortcutTargetDialog;
    std::wstring target;
    setSystemCursorVisible(true);
    if (!choose(m_Shell.dialogOwner(), target)) return;
    FileOperations& operations = fileOperations();
    FileCommandSteps(*this).addNewItem(
        L"newlink", L"lnk", [&](const std::wstring& path) { return operations.createShortcut(path, target); },
        IconKind::File, m_FileCommands.m_NewItemPoint);
}

void Tarvek::newFile(int index)
{
    if (index < 0 || size_t(index) >= m_FileCommands.m_FileTypeExtensions.size()) return;
    const std::wstring extension = m_FileCommands.m_FileTypeExtensions[size_t(index)];
    // "zip" in any case makes an empty archive, as the unzip row takes an
    // archive of any case: a text file under that name would be offered
    // for unzipping and fail.
    const bool archive = CompareStringOrdinal(extension.c_str(), int(extension.size()), L"zip", -1, TRUE) == CSTR_EQUAL;
    FileOperations& operations = fileOperations();
    FileCommandSteps(*this).addNewItem(
        L"newfile", extension,
        [&](const std::wstring& path) {
            return archive ? operations.createEmptyArchive(path) : operations.createTextFile(path);
        },
        IconKind::File, getPointerPosition());
}

// ---- Delete and the recycle bin --------------------------------------------------------------

// Some marked icon may be deleted; else "noiconstodel" or
// "deliconsnotpossible".
bool Tarvek::canDeleteMarked()
{
    if (m_Items.m_MarkedIcons.empty()) {
        m_Frame.overlays().showCentredMessage(L"info", L"noiconstodel", kFileMessageMilliseconds);
        return false;
    }
    for (Icon* icon : m_Items.m_MarkedIcons)
        if (isDeletable(*icon)) return true;
    m_Frame.overlays().showCentredMessage(L"info", L"deliconsnotpossible", kFileMessageMilliseconds);
    return false;
}

// The marked items to the recycle bin (asks nothing): an icon goes, and
// its records are pushed, only for an item that left its path for the
// bin; one the shell deleted for good goes without records. Text icons
// and jump locations just go. The marked list is emptied.
void Tarvek::deleteMarkedIcons()
{
    if (!canDeleteMarked()) return;
    ungroupMarked(true);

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
        if (outcome == FileOutcome::Done) m_Layout.m_Ops.pushDelete(paths[i]);
        if (outcome == FileOutcome::Done || outcome == FileOutcome::DeletedForGood)
            FileCommandSteps(*this).takeIconOff(files[i], files[i]->getCentre());
    }
    for (Icon* icon : others) FileCommandSteps(*this).takeIconOff(icon, icon->getCentre());

    unmarkAll();
    markLayoutChanged();
    if (!paths.empty()) updateTrashIcon();
    m_Frame.overlays().showCentredMessage(L"info", firstMessageKey(FileCommand::Delete, outcomes),
                                          kFileMessageMilliseconds);
}

// The newest recycle-bin item deleted from `path` back there (refused
// onto a taken path); its icon comes with it. True when it is back.
bool Tarvek::restoreFromRecycleBin(const std::wstring& path)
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
void Tarvek::emptyRecycleBin()
{
    size_t left = 0;
    if (!fileOperations().emptyRecycleBin(left) || left > 0)
        tz2::getLogger().writeLine("Emptying the recycle bin left " + std::to_string(left) + " items in it.");
    updateTrashIcon();
}

// The trash icon's picture by whether the bin holds anything (the last
// look and the seam's own changes since, else a look of its own).
void Tarvek::updateTrashIcon()
{
    Icon* trash = m_Items.m_pTrashIcon;
    if (!trash) return;
    const bool full = fileOperations().recycleBinHasItems();
    tz2::TextureManager* textures = m_SceneHost.getTextureManager();
    if (!textures) return;
    const std::wstring name = themePicturePath(m_IconHost, full ? L"trash.png" : L"trashempty.png");
    if (tz2::Texture* texture = textures->getTexture(tz2::Filename(name.c_str()), false)) trash->setPicture(texture);
}

// ---- The delete gesture --------------------------------------------------------------------

namespace {

struct DeleteStroke {
    float length = 0.0f;
    float degrees = 0.0f;
    bool towardsBin() const { return degrees >= kDeleteGestureFromDegrees && degrees <= kDeleteGestureToDegrees; }
};

DeleteStroke strokeBetween(const tz2::Vector2Int& from, int x, int y)
{
    const tz2::Vector2Float d(float(x - from.x), float(y - from.y));
    DeleteStroke stroke;
    stroke.length = std::sqrt(d.x * d.x + d.y * d.y);
    float radians = 0.0f;
    tz2::vectorToAngle(radians, d);
    stroke.degrees = radians * 180.0f / 3.14159265f;
    return stroke;
}

} // namespace

// A pointer move while the delete gesture runs.
void Tarvek::trackDeleteGesture()
{
    if (!m_Gestures.m_bDeleteGestureActive) return;
    const DeleteStroke stroke = strokeBetween(m_Input.m_LeftPressPixel, getRendererX(), getRendererY());
    tz2::Sprite* sprite = m_Scene.m_pDelete.get();
    if (sprite) sprite->setColor(tz2::ColorRGBAUChar(255, 255, 255, 255));
    m_Lang.selectGroup(L"info");
    m_Frame.overlays().setHelpText(m_Lang.getText(L"deletequest"));
    if (stroke.length <= kDeleteGestureStart) return;
    if (!stroke.towardsBin()) {
        cancelDeleteGesture();
        return;
    }
    const float level = 180.0f - (stroke.length - kDeleteGestureStart) * 80.0f / 140.0f;
    const unsigned char grey = static_cast<unsigned char>(std::max(0.0f, std::min(255.0f, level)));
    if (sprite) sprite->setColor(tz2::ColorRGBAUChar(grey, grey, grey, 255));
    if (stroke.length > kDeleteGestureEnd) {
        deleteMarkedIcons();
        cancelDeleteGesture();
    }
}

// The release that ends the delete gesture (its pointer moves:
// `trackDeleteGesture`), which deletes after a drag to the upper left.
void Tarvek::finishDeleteGesture()
{
    if (!m_Gestures.m_bDeleteGestureActive) return;
    const DeleteStroke stroke = strokeBetween(m_Input.m_LeftPressPixel, getRendererX(), getRendererY());
    if (stroke.length > kDeleteGestureStart && stroke.towardsBin()) deleteMarkedIcons();
    cancelDeleteGesture();
}

// ---- Opening ---------------------------------------------------------------------------------

// With `ask` the question "reallyopenfiles"; else each marked item
// once with its default program.
void Tarvek::openMarkedFiles(bool ask)
{
    if (ask) {
        m_Lang.selectGroup(L"info");
        showYesNoQuestion(m_Lang.getText(L"reallyopenfiles"), YesNoReallyOpenMarked);
        return;
    }
    std::vector<std::wstring> paths;
    for (Icon* icon : m_Selection.fileSystemItems()) paths.push_back(icon->getFile().getFullPath());
    m_Frame.overlays().showCentredMessage(
        L"info", firstMessageKey(FileCommand::Open, openItems(fileOperations(), paths)), kFileMessageMilliseconds);
}

// The program once per marked item (a shortcut gives its target), then
// with `reload` the current snapshot again.
void Tarvek::openMarkedWith(const std::wstring& program, bool reload)
{
    std::vector<std::wstring> files;
    for (Icon* icon : m_Items.m_MarkedIcons)
        if (icon->isFileSystemItem()) files.push_back(icon->getFile().getFullPath());
    const ShellLinkFactory factory = m_Seams.m_ShellLinkFactory;
    const std::vector<FileOutcome> outcomes =
        openItemsWith(fileOperations(), program, files,
                      [factory](const std::wstring& link) { return getLinkTarget(link, nullptr, factory); });
    m_Frame.overlays().showCentredMessage(L"info", firstMessageKey(FileCommand::Open, outcomes),
                                          kFileMessageMilliseconds);
    if (reload) reloadCurrentSnapshot();
}

// The shell's properties of the first marked file or folder.
void Tarvek::showFileProperties()
{
    const std::vector<Icon*> icons = m_Selection.fileSystemItems();
    if (icons.empty()) return;
    const FileOutcome outcome = fileOperations().showProperties(icons.front()->getFile().getFullPath());
    m_Frame.overlays().showCentredMessage(L"info", messageKeyFor(FileCommand::Properties, outcome),
                                          kFileMessageMilliseconds);
}

// ---- Moving into folders ---------------------------------------------------------------------

// The marked items into an existing folder that is none of them nor
// inside one, each under its own name or the next free copy name; with
// `copy` (Ctrl at the drop) copied. Each moved item's icon flies to the pointer and goes, with
// its records; copies keep their icons and push none.
void Tarvek::moveMarkedIntoFolder(const std::wstring& folder, bool copy)
{
    const std::vector<Icon*> icons = m_Selection.fileSystemItems();
    if (icons.empty()) return;
    std::vector<std::wstring> sources;
    for (Icon* icon : icons) sources.push_back(icon->getFile().getFullPath());
    const FolderMove move = moveItemsIntoFolder(fileOperations(), sources, folder, copy, copyWordOf(m_Lang));
    if (move.folder != FileOutcome::Done) {
        m_Frame.overlays().showCentredMessage(L"info", messageKeyFor(FileCommand::Move, move.folder),
                                              kFileMessageMilliseconds);
        return;
    }
    std::vector<FileOutcome> outcomes;
    bool moved = false;
    for (size_t i = 0; i < move.items.size(); ++i) {
        const MovedItem& item = move.items[i];
        outcomes.push_back(item.outcome);
        if (item.outcome != FileOutcome::Done || copy) continue;
        m_Layout.m_Ops.pushMove(item.source, item.target);
        const CameraView& view =
            icons[i]->isInScreenSpace() ? m_Camera.views().m_ScreenSpaceView : m_Camera.views().m_DesktopView;
        const tz2::Vector2Float pointer = getPointerPosition();
        FileCommandSteps(*this).takeIconOff(icons[i], screenToScene(view, pointer));
        moved = true;
    }
    if (moved) buildSelectionRects();
    markLayoutChanged();
    m_Frame.overlays().showCentredMessage(L"info", firstMessageKey(FileCommand::Move, outcomes),
                                          kFileMessageMilliseconds);
}

// Marked icons released over a shortcut: into the folder it leads to,
// or opened with the program; then the current snapshot again.
void Tarvek::dropMarkedOnIcon(Icon* icon, bool copy)
{
    if (!icon || !icon->isFileSystemItem()) return;
    const std::wstring link = icon->getFile().getFullPath();
    // Paths inside the desktop have "/" (the records too).
    std::wstring target = getLinkTarget(link, nullptr, m_Seams.m_ShellLinkFactory);
    std::replace(target.begin(), target.end(), L'\\', L'/');
    if (target.empty())
        m_Frame.overlays().showCentredMessage(L"info", L"openfailed", kFileMessageMilliseconds);
    else if (!isFolderOnDisk(target) && hasExtension(target, L"exe"))
        openMarkedWith(link, false);
    else
        moveMarkedIntoFolder(target, copy);
    reloadCurrentSnapshot();
}
