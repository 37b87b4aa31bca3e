// The input desk over the desktop's parts: each question and operation of the mouse router and the key handler answered by the part that holds it, or by the desk's slots.
#include "desktop/core/input/DesktopInputDesk.h"

#include "app/DirectoryManager.h"
#include "app/input/Mouse.h"
#include "desktop/base/CameraViews.h"
#include "desktop/base/FrameFlags.h"
#include "desktop/base/SceneElements.h"
#include "desktop/base/SelectionAids.h"
#include "desktop/core/camera/DesktopCamera.h"
#include "desktop/core/files/DesktopFiles.h"
#include "desktop/core/frame/FrameLoop.h"
#include "desktop/core/gestures/DesktopGestures.h"
#include "desktop/core/icons/DesktopIcons.h"
#include "desktop/core/input/DesktopInput.h"
#include "desktop/core/layout/DesktopLayout.h"
#include "desktop/core/menus/DesktopMenus.h"
#include "desktop/core/selection/DesktopSelection.h"
#include "desktop/core/shell/DesktopShell.h"
#include "desktop/core/IconPlacement.h"
#include "desktop/interaction/CameraMoves.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/GestureState.h"
#include "desktop/items/Group.h"
#include "desktop/items/GroupHost.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/SortOptions.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/io/file/logger/MessageBoxFunction.h"
#include "scene/graphic/Rect.h"
#include "scene/texture/TextureManager.h"

#include <algorithm>
#include <utility>

namespace {

using Id = PopupMenus::Id;

// A zoom rectangle narrower than this at the release (renderer pixels)
// gives no move: the pointer came back to where the rectangle began.
constexpr int kMinimumZoomRectPixels = 25;

// An empty slot does nothing: a question answers false, a lookup null.
template <class Result, class... Args>
void orNothing(std::function<Result(Args...)>& slot)
{
    if (!slot) slot = [](Args...) { return Result(); };
}

// The desktop's parts as the input handlers, the mouse router's and the key
// handler's, see them.
class DesktopInputDesk final : public InputDesk {
public:
    DesktopInputDesk(const InputDeskParts& parts, InputDeskCalls calls);

    tz2::Vector2Float pointer() const override { return m_Parts.pointer.getNormalizedPosition(); }
    tz2::Vector2Int pointerPixel() const override { return m_Parts.pointer.getRendererPosition(); }
    tz2::Vector2Float pointerInScene() const override
    {
        return screenToScene(activeView(m_Parts.camera.views(), m_Parts.camera.spaces().m_bScreenSpaceMode), pointer());
    }
    tz2::Vector2Int rendererSize() const override
    {
        int width = 0, height = 0;
        if (!m_Parts.pointer.getRendererSize(width, height)) return tz2::Vector2Int(0, 0);
        return tz2::Vector2Int(width, height);
    }
    void movePointerTo(const tz2::Vector2Int& pixel) override { m_Parts.pointer.setRendererPosition(pixel.x, pixel.y); }
    bool isPopupMenuOpen() const override;
    bool isMenuOpen(PopupMenuId menu) const override { return m_Parts.menus[menu].isOpen(); }
    void closeMenu(PopupMenuId menu) override { m_Parts.menus[menu].close(); }
    bool isGestureOverlayUp() const override;
    bool isDeleteGestureActive() const override { return m_Parts.gestures.isDeleteGestureActive(); }
    bool isSortingCircleShown() const override { return m_Parts.gestures.state().m_bSortingCircleShown; }
    bool isTextDialogOpen() const override
    {
        const DesktopDialogs& dialogs = m_Parts.shell.dialogs();
        return dialogs.m_bRenameDialogOpen || dialogs.m_bSetTextDialogOpen || dialogs.m_bSearchDialogOpen;
    }
    bool isZoomButtonOn() const override { return m_Parts.frame.topBar().isZoomButtonOn(); }
    bool isMoveButtonOn() const override { return m_Parts.frame.topBar().isMoveButtonOn(); }
    bool isTopBarElement(Icon* icon) const override { return m_Parts.frame.topBar().isTopBarElement(icon); }
    Icon* selectionPlateUnderPointer() const override;

    void hideCentredMessage() override { m_Parts.frame.overlays().hideCentredMessage(); }
    unsigned closePopupMenus(unsigned pressFlags) override { return m_Parts.menus.closePopupMenus(pressFlags); }
    void closeDialogsOnScenePress() override { m_Parts.shell.closeDialogsOnScenePress(); }
    bool closeGesture(PressGesture gesture) override { return m_Parts.gestures.closeGesture(gesture); }
    void hideSortingCircleMenu() override { m_Parts.gestures.hideSortingCircleMenu(); }
    void setWindowActive() override { m_Calls.activateWindow(); }
    void releaseZoomButton() override { m_Parts.frame.topBar().releaseZoomButton(); }
    void releaseMoveButton() override { m_Parts.frame.topBar().releaseMoveButton(); }
    void releaseBarButtons() override { m_Parts.frame.topBar().releaseBarButtons(); }
    void collectMarkedIcons() override { m_Parts.selection.collectMarkedIcons(); }
    void sortMarkedIcons() override { m_Parts.selection.sortMarkedIcons(); }
    void unmarkAll() override { m_Parts.selection.unmarkAll(); }
    void storeMarkedSizes() override { m_Parts.selection.storeMarkedSizes(); }
    void averageMarkedSize() override
    {
        // The cell is measured again at every step of the grid.
        float cellSize = 0.0f;
        m_Parts.selection.averageMarkedSize(cellSize);
    }
    void zoomIntoRectangle(const tz2::RectFloat& rect, bool into) override;
    void setMenuIcon(Icon* icon) override { m_Parts.menus.context().m_pMenuIcon = icon; }
    InputCommands& commands() override { return m_Parts.input.commands(); }

    void restartCameraPathStillTimer() override { m_Parts.camera.restartCameraPathStillTimer(); }
    void arrangeMarkedOnLine(const LineArrangeStep& line) override { m_Parts.selection.arrangeMarkedOnLine(line); }
    GridArranged arrangeMarkedInRect(const GridArrangeStep& grid) override
    {
        return m_Parts.selection.arrangeMarkedInRect(grid);
    }
    void arrangeAlongStroke(const StrokeArrangeStep& stroke) override { m_Parts.selection.arrangeAlongStroke(stroke); }
    void markLayoutChanged() override { m_Parts.layout.markLayoutChanged(); }
    void keepRunning() override { m_Calls.keepRunning(); }

    // Pointer move
    void showArrowCursor() override { m_Parts.pointer.setCursor(0); }
    void trackMenu(PopupMenuId menu) override { m_Parts.menus[menu].track(); }
    void trackTopBar() override { m_Parts.frame.topBar().trackTopBar(); }
    bool trackOverlay(MoveOverlay overlay) override
    {
        DesktopGestures& gestures = m_Parts.gestures;
        const GestureState& g = gestures.state();
        switch (overlay) {
        case MoveOverlay::SelectGroupMenu:
            if (!g.m_SelectGroupGestureMenu.isOpen()) return false;
            gestures.trackSelectGroupGestureMenu();
            return true;
        case MoveOverlay::SortingCircle:
            if (!g.m_bSortingCircleShown) return false;
            gestures.trackSortingCircleMenu();
            return true;
        case MoveOverlay::DeleteGesture:
            if (!gestures.isDeleteGestureActive()) return false;
            gestures.trackDeleteGesture();
            return true;
        case MoveOverlay::Question:
            if (!g.m_YesNoQuestion.isShown()) return false;
            gestures.trackYesNoQuestion();
            return true;
        }
        return false;
    }
    void setScreenSpaceMode(bool on) override { m_Parts.camera.setScreenSpaceMode(on); }
    void ungroupMarked(bool wholeGroups) override { m_Parts.icons.ungroupMarked(wholeGroups); }
    Group* findHoveredGroup(Group* excluded) const override { return m_Parts.icons.findHoveredGroup(excluded); }
    void pickIcon(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText) override
    {
        m_Parts.selection.pickIcon(point, includeMarked, sameSpaceOnly, includeText);
    }
    void zoomViewAtPointer(float step, const tz2::Vector2Float& anchor) override
    {
        m_Parts.camera.zoomViewAtPointer(step, anchor);
    }

    // Left press and release
    Icon* barButton(BarButton button) const override
    {
        const TopBarState& bar = m_Parts.frame.topBar().state();
        switch (button) {
        case BarButton::Move:
            return bar.m_pMoveButton;
        case BarButton::Zoom:
            return bar.m_pZoomButton;
        case BarButton::Pin:
            return bar.m_pHideButton;
        case BarButton::About:
            return bar.m_pAboutButton;
        case BarButton::Undo:
            return bar.m_pUndoButton;
        case BarButton::Redo:
            return bar.m_pRedoButton;
        }
        return nullptr;
    }
    bool isBarCloseHovered() const override { return m_Parts.frame.topBar().isCloseHovered(); }
    void toggleTopBarPin() override;
    void openAboutDialog() override { m_Parts.shell.openAboutDialog(); }
    void undoLayout() override { m_Parts.layout.undoLayout(); }
    void redoLayout() override { m_Parts.layout.redoLayout(); }
    bool isGestureOpen(PressGesture gesture) const override { return m_Parts.gestures.isGestureOpen(gesture); }
    bool isGestureClosing(PressGesture gesture) const override { return m_Parts.gestures.isGestureClosing(gesture); }
    void pickGesture(PressGesture gesture) override { m_Parts.gestures.pickGesture(gesture); }
    void showSelectionGestureMenu() override { m_Parts.gestures.showSelectionGestureMenu(); }
    void showSelectGroupGestureMenu() override { m_Parts.gestures.showSelectGroupGestureMenu(); }
    void showYesNoQuestion(const wchar_t* key, int action) override
    {
        m_Parts.lang.selectGroup(L"info");
        m_Parts.gestures.showYesNoQuestion(m_Parts.lang.getText(key), action);
    }
    void askOpenMarkedWith(Icon* target, bool copy) override { m_Parts.gestures.askOpenMarkedWith(target, copy); }
    void showInfoMessage(const wchar_t* key, float milliseconds) override
    {
        m_Parts.frame.overlays().showCentredMessage(L"info", key, milliseconds);
    }
    bool hoverOpenPopupMenu() override
    {
        const PopupMenus::Id menu = m_Parts.menus.frames().firstOpen(PopupMenus::PressOrder);
        if (menu == PopupMenus::Id::Count) return false;
        m_Parts.menus[menu].hover();
        return true;
    }
    bool releaseOnPopupMenu(bool& clickHandled) override { return m_Parts.menus.releaseOnPopupMenu(clickHandled); }
    void unzipMenuIcon() override { m_Parts.files.unzipMenuIcon(m_Parts.menus.context().m_pMenuIcon); }
    bool confirmQuit() override
    {
        auto& lang = m_Parts.lang;
        lang.selectGroup(L"info");
        const std::wstring caption = lang.getText(L"quitcaption");
        const std::wstring text = lang.getText(L"quittext");
        return tz2::messageBoxFunction(caption, text, MB_YESNO) == IDYES;
    }
    void quit() override { m_Calls.quit(); }
    bool isRunning() const override { return m_Calls.isRunning(); }
    bool mouseOpensSelection() const override { return m_Parts.shell.settings().m_bMouseOpensSelection; }
    void setBackSpaceMode(bool on) override { m_Parts.camera.setBackSpaceMode(on); }
    void makeGroupOfMarked(GroupShape shape, const GroupAnchors& anchors,
                           const std::vector<tz2::Vector2Float>& path) override
    {
        GroupHost& host = m_Parts.icons.groupHost();
        Group* group = shape == GroupShape::FreePath ? new Group(host, path) : new Group(host);
        group->setId(m_Parts.layout.allocateIconId());
        group->create(m_Parts.items.m_MarkedIcons, shape, true, anchors);
        // What the group was drawn over and does not take in makes room.
        if (m_Parts.placement.moveOthersOffGroup(*group)) m_Parts.layout.markLayoutChanged();
    }
    void applySelectionRectangle(const tz2::RectFloat& rect, bool ctrl, bool shift) override
    {
        m_Parts.selection.applySelectionRectangle(rect, ctrl, shift);
    }
    void hideSelectionStroke() override
    {
        SceneElements& scene = m_Parts.scene;
        hideStrokeLines(scene.m_StrokeLines, scene.m_LinePool);
    }
    void refreshGroupMarks() override { m_Parts.selection.refreshGroupMarks(); }
    void buildSelectionRects() override { m_Parts.selection.buildSelectionRects(); }

    // Keys
    int questionAction() const override { return m_Parts.gestures.questionAction(); }
    void answerYesNoQuestion(bool yes) override { m_Parts.gestures.answerYesNoQuestion(yes); }
    void forgetChosenColor() override { m_Parts.menus.context().m_bColorChosen = false; }
    void pressRightButton() override { m_Parts.input.mouse().pressRight(); }
    void releaseRightButton() override { m_Parts.input.mouse().releaseRight(); }
    void pressMiddleButton() override { m_Parts.input.mouse().pressMiddle(); }
    void releaseMiddleButton() override { m_Parts.input.mouse().releaseMiddle(); }
    bool assignKeyShortcut(int key) override
    {
        return m_Parts.selection.assignKeyShortcut(key, m_Parts.items.m_MarkedIcons);
    }
    bool zoomToKeyShortcutIcons(int key) override { return m_Parts.selection.zoomToKeyShortcutIcons(key); }
    bool selectKeyShortcutIcons(int key) override { return m_Parts.selection.selectKeyShortcutIcons(key); }
    bool sortsAscending() const override { return m_Parts.sortOptions.ascending; }
    std::wstring text(const wchar_t* group, const wchar_t* key) override
    {
        m_Parts.lang.selectGroup(group);
        return m_Parts.lang.getText(key);
    }
    void showCentredMessage(const std::wstring& text) override
    {
        m_Parts.frame.overlays().showCentredMessage(text, 1500.0f);
    }
    void renewDeviceObjects() override
    {
        // The device lives: only what was made for it is made anew.
        m_Calls.renewDeviceObjects();
    }

    // Double clicks
    bool zoomToIconAt(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText) override
    {
        return m_Parts.camera.zoomToIconAt(point, includeMarked, sameSpaceOnly, includeText);
    }
    void shellOpen(const std::wstring& target) override { m_Parts.files.shellOpen(target); }
    std::wstring trashFolder() const override
    {
        std::wstring trash;
        if (!tz2::getDirectoryManager().getPath(trash, "trash", false)) trash.clear();
        return trash;
    }

private:
    InputDeskParts m_Parts;
    InputDeskCalls m_Calls;
};

DesktopInputDesk::DesktopInputDesk(const InputDeskParts& parts, InputDeskCalls calls)
    : m_Parts(parts), m_Calls(std::move(calls))
{
    InputDeskCalls& c = m_Calls;
    orNothing(c.activateWindow);
    orNothing(c.keepRunning);
    orNothing(c.quit);
    orNothing(c.isRunning);
    orNothing(c.textures);
    orNothing(c.renewDeviceObjects);
}

bool DesktopInputDesk::isPopupMenuOpen() const
{
    for (Id id : PopupMenus::PressOrder)
        if (m_Parts.menus[id].isOpen()) return true;
    return false;
}

bool DesktopInputDesk::isGestureOverlayUp() const
{
    const GestureState& g = m_Parts.gestures.state();
    return g.m_SelectionGestureMenu.isOpen() || g.m_SelectGroupGestureMenu.isOpen() || g.m_bSortingCircleShown ||
           m_Parts.gestures.isDeleteGestureActive();
}

Icon* DesktopInputDesk::selectionPlateUnderPointer() const
{
    const std::vector<Icon*>& marked = m_Parts.items.m_MarkedIcons;
    if (marked.empty()) return nullptr;
    const tz2::Vector2Int pixel = pointerPixel();
    for (const tz2::PtrOf<tz2::Rect>& frame : m_Parts.selection.plates().m_SelectionFrames) {
        if (!frame || !frame->isVisible()) break;
        const tz2::RectFloat& rect = frame->getRect();
        if (float(pixel.x) < rect.left || float(pixel.x) > rect.right || float(pixel.y) < rect.top ||
            float(pixel.y) > rect.bottom)
            continue;
        const auto plain =
            std::find_if(marked.begin(), marked.end(), [](const Icon* icon) { return !icon->isGroupMarker(); });
        return plain != marked.end() ? *plain : marked.front();
    }
    return nullptr;
}

// The middle release's camera move into (out of) the zoom rectangle; none
// while a move runs or for a rectangle under 25 pixels wide.
void DesktopInputDesk::zoomIntoRectangle(const tz2::RectFloat& rect, bool into)
{
    if (m_Parts.camera.views().m_CameraMove.moving) return;
    const float w = rect.right - rect.left;
    int width = 0, height = 0;
    if (!m_Parts.pointer.getRendererSize(width, height) || w * float(width) < float(kMinimumZoomRectPixels)) return;
    const CameraView& view = activeView(m_Parts.camera.views(), m_Parts.camera.spaces().m_bScreenSpaceMode);
    const tz2::Vector2Float corner(rect.left / view.zoomX, rect.top / view.zoomY);
    const tz2::Vector2Float offset(view.offsetX, view.offsetY);
    CameraMove& move = m_Parts.camera.views().m_CameraMove;
    if (into)
        aimCameraMove(move, offset + corner, view.zoomX / w, view.zoomY / w);
    else
        aimCameraMove(move, offset - corner * (1.0f / w), view.zoomX * w, view.zoomY * w);
    move.moveOfSpace = false;
    startCameraMove(move, view);
    m_Parts.flags.m_bAnimating = true;
    m_Calls.keepRunning();
}

void DesktopInputDesk::toggleTopBarPin()
{
    TopBar& bar = m_Parts.frame.topBar();
    const bool pinned = !bar.isPinned();
    bar.setPinned(pinned);
    m_Parts.shell.setGraphicsSwitch(&DesktopSettings::m_bBarOpenedAtStartup, pinned);
    Icon* pin = bar.state().m_pHideButton;
    if (tz2::TextureManager* textures = m_Calls.textures())
        pin->setPicture(textures->getTexture(
            tz2::Filename(pinned ? L"data/textures/icons/close.dds" : L"data/textures/icons/down.dds"), false));
    m_Parts.lang.selectGroup(L"bar");
    pin->setCursorText(m_Parts.lang.getText(pinned ? L"hidect" : L"showct"));
}

} // namespace

std::unique_ptr<InputDesk> makeDesktopInputDesk(const InputDeskParts& parts, InputDeskCalls calls)
{
    return std::make_unique<DesktopInputDesk>(parts, std::move(calls));
}
