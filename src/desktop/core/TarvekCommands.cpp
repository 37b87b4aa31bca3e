// Tarvek's input commands: what the key and button handlers ask of the desktop, each run by its operation.
#include "desktop/core/Tarvek.h"

#include "desktop/items/Icon.h"

// Turns input commands into direct calls on the desktop's selection, menus, camera, files, layout,
// scene editor and gestures. `makeInputCommands` hands the object out as a plain `InputCommands`,
// so its user needs no knowledge of Tarvek's parts. The class keeps no state but its reference to
// Tarvek; being nested, it may use Tarvek's private members. Only `moveMarkedInto` chooses between
// two operations.
class Tarvek::AppInputCommands final : public InputCommands {
public:
    explicit AppInputCommands(Tarvek& app) : m_App(app) {}

    void selectAll() override { m_App.m_Selection.selectAll(); }
    void askDeleteMarked() override { m_App.m_Menus.rows().askDeleteFiles(); }
    void stepCameraPathBack() override { m_App.m_Camera.stepCameraPathBack(); }
    void stepCameraPathForward() override { m_App.m_Camera.stepCameraPathForward(); }
    void flyToNextMarked() override { m_App.m_Camera.flyToNextMarked(); }
    void zoomToMarkedIcons() override { m_App.m_Camera.zoomToMarkedIcons(); }
    void zoomOutToTop() override { m_App.m_Camera.zoomOutToTop(); }
    void zoomToOriginIcon() override { m_App.m_Camera.zoomToOriginIcon(); }
    void zoomToTrashIcon() override { m_App.m_Camera.zoomToTrashIcon(); }
    void flyToComputerIcon() override { m_App.m_Camera.flyToComputerIcon(); }
    void openRenameDialog() override { m_App.m_Shell.openRenameDialog(); }
    void openSearchDialog() override { m_App.m_Shell.openSearchDialog(); }
    void leaveScreenSpace() override { m_App.m_Camera.setScreenSpaceMode(false); }
    void leaveBackSpace() override { m_App.m_Camera.setBackSpaceMode(false); }
    void enterBackSpace() override { m_App.m_Camera.setBackSpaceMode(true); }
    void enterScreenSpace() override { m_App.m_Camera.setScreenSpaceMode(true); }
    void copyIcons() override { m_App.m_Files.copyIcons(); }
    void cutIcons() override { m_App.m_Files.cutIcons(); }
    void pasteIcons() override { m_App.m_Files.pasteIcons(false); }
    // Deliberately empty body: the interface requires the override, but this command changes
    // nothing on the desktop.
    void messageOnly() override {}
    void openMarkedFiles() override { m_App.m_Files.openMarkedFiles(false); }
    void resizeMarkedLikeNearest() override { m_App.resizeMarkedLikeNearest(); }
    void createJumpIcon() override { m_App.createJumpIcon(); }
    void openSceneEditor() override { m_App.m_SceneEditor.openSceneEditor(); }
    void loadAndLinkObjectFile() override { m_App.m_SceneEditor.loadAndLinkObjectFile(); }
    void saveSelectedObject() override { m_App.m_SceneEditor.saveSelectedObject(); }
    void dragMarkedOut() override { m_App.m_Files.dragMarkedOut(); }
    void showIconPropsMenu() override { m_App.m_Menus.rows().showIconPropsMenu(); }
    void showScreenPropsMenu() override { m_App.m_Menus.rows().showScreenPropsMenu(); }
    void showNavigationGestureMenu() override { m_App.showNavigationGestureMenu(); }
    // Shares its operation with `endGroupDrawing`; only the flag tells the two apart, so keep them
    // opposite.
    void cancelGroupDrawing() override { m_App.cancelGroupDrawing(true); }
    void endGroupDrawing() override { m_App.cancelGroupDrawing(false); }
    void deleteMarkedIcons() override { m_App.m_Files.deleteMarkedIcons(); }
    // The icon the carried ones were released over: a shortcut takes them
    // as a drop on it, a folder into it.
    void moveMarkedInto(Icon* target, bool copy) override
    {
        // A release over no icon ends here, before the target is dereferenced.
        if (!target) return;
        // A shortcut is passed as the icon itself; otherwise the target's own path is handed on as
        // the folder, with no check here that it is one.
        if (target->isLink())
            m_App.m_Files.dropMarkedOnIcon(target, copy);
        else
            m_App.m_Files.moveMarkedIntoFolder(target->getFile().getFullPath(), copy);
    }
    void reloadCurrentSnapshot() override { m_App.m_Layout.reloadCurrentSnapshot(); }
    void emptyRecycleBin() override { m_App.m_Files.emptyRecycleBin(); }
    // Without a running gesture this does nothing. A stroke of length 20 at 225 degrees deletes
    // the marked icons; one of length 10 only cancels, as it must exceed 15.
    void finishDeleteGesture() override { m_App.finishDeleteGesture(); }
    void pickSortingCircleMenu() override { m_App.pickSortingCircleMenu(); }

private:
    // Not owned: Tarvek must outlive this object.
    Tarvek& m_App;
};

// Every call makes a new object, owned by the caller and bound to this Tarvek.
std::unique_ptr<InputCommands> Tarvek::makeInputCommands() { return std::make_unique<AppInputCommands>(*this); }
