// The input commands over the desktop's parts: each command run by the part that owns its operation, or by a slot.
#include "desktop/core/input/DesktopInputCommands.h"

#include "desktop/core/camera/DesktopCamera.h"
#include "desktop/core/editor/DesktopEditor.h"
#include "desktop/core/files/DesktopFiles.h"
#include "desktop/core/gestures/DesktopGestures.h"
#include "desktop/core/layout/DesktopLayout.h"
#include "desktop/core/menus/DesktopMenus.h"
#include "desktop/core/menus/rows/MenuRows.h"
#include "desktop/core/scene/DesktopScene.h"
#include "desktop/core/selection/DesktopSelection.h"
#include "desktop/core/shell/DesktopShell.h"
#include "desktop/items/Icon.h"

#include <utility>

namespace {

class DesktopInputCommands final : public InputCommands {
public:
    explicit DesktopInputCommands(const InputCommandParts& parts) : m_Parts(parts) {}

    void selectAll() override { m_Parts.selection.selectAll(); }
    void askDeleteMarked() override { m_Parts.menus.rows().askDeleteFiles(); }
    void stepCameraPathBack() override { m_Parts.camera.stepCameraPathBack(); }
    void stepCameraPathForward() override { m_Parts.camera.stepCameraPathForward(); }
    void flyToNextMarked() override { m_Parts.camera.flyToNextMarked(); }
    void zoomToMarkedIcons() override { m_Parts.camera.zoomToMarkedIcons(); }
    void zoomOutToTop() override { m_Parts.camera.zoomOutToTop(); }
    void zoomToOriginIcon() override { m_Parts.camera.zoomToOriginIcon(); }
    void zoomToTrashIcon() override { m_Parts.camera.zoomToTrashIcon(); }
    void flyToComputerIcon() override { m_Parts.camera.flyToComputerIcon(); }
    void openRenameDialog() override { m_Parts.shell.openRenameDialog(); }
    void openSearchDialog() override { m_Parts.shell.openSearchDialog(); }
    void leaveScreenSpace() override { m_Parts.camera.setScreenSpaceMode(false); }
    void leaveBackSpace() override { m_Parts.camera.setBackSpaceMode(false); }
    void enterBackSpace() override { m_Parts.camera.setBackSpaceMode(true); }
    void enterScreenSpace() override { m_Parts.camera.setScreenSpaceMode(true); }
    void copyIcons() override { m_Parts.files.copyIcons(); }
    void cutIcons() override { m_Parts.files.cutIcons(); }
    void pasteIcons() override { m_Parts.files.pasteIcons(false); }
    void messageOnly() override {}
    void openMarkedFiles() override { m_Parts.files.openMarkedFiles(false); }
    void resizeMarkedLikeNearest() override { m_Parts.selection.resizeMarkedLikeNearest(); }
    void createJumpIcon() override { m_Parts.scene.createJumpIcon(); }
    void openSceneEditor() override { m_Parts.editor.openSceneEditor(); }
    void loadAndLinkObjectFile() override { m_Parts.editor.loadAndLinkObjectFile(); }
    void saveSelectedObject() override { m_Parts.editor.saveSelectedObject(); }
    void dragMarkedOut() override { m_Parts.files.dragMarkedOut(); }
    void showIconPropsMenu() override { m_Parts.menus.rows().showIconPropsMenu(); }
    void showScreenPropsMenu() override { m_Parts.menus.rows().showScreenPropsMenu(); }
    void showNavigationGestureMenu() override { m_Parts.gestures.showNavigationGestureMenu(); }
    // The running group drawing ends, the marked icons unmarked (Escape)
    // or left marked (the key's release).
    void cancelGroupDrawing() override { m_Parts.selection.cancelGroupDrawing(true); }
    void endGroupDrawing() override { m_Parts.selection.cancelGroupDrawing(false); }
    void deleteMarkedIcons() override { m_Parts.files.deleteMarkedIcons(); }
    // The icon the carried ones were released over: a shortcut takes them
    // as a drop on it, a folder into it.
    void moveMarkedInto(Icon* target, bool copy) override
    {
        if (!target) return;
        if (target->isLink())
            m_Parts.files.dropMarkedOnIcon(target, copy);
        else
            m_Parts.files.moveMarkedIntoFolder(target->getFile().getFullPath(), copy);
    }
    void reloadCurrentSnapshot() override { m_Parts.layout.reloadCurrentSnapshot(); }
    void emptyRecycleBin() override { m_Parts.files.emptyRecycleBin(); }
    void finishDeleteGesture() override { m_Parts.gestures.finishDeleteGesture(); }
    void pickSortingCircleMenu() override { m_Parts.gestures.pickSortingCircleMenu(); }

private:
    InputCommandParts m_Parts;
};

} // namespace

std::unique_ptr<InputCommands> makeDesktopInputCommands(const InputCommandParts& parts)
{
    return std::make_unique<DesktopInputCommands>(parts);
}
