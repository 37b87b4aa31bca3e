// Tarvek's input desk: what the mouse router and the key handler ask of the desktop.
#include "desktop/core/Tarvek.h"

#include "app/DirectoryManager.h"
#include "desktop/base/CameraViews.h"
#include "desktop/base/SelectionAids.h"
#include "desktop/interaction/CameraMoves.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/MessageBoxFunction.h"
#include "scene/graphic/Rect.h"
#include "scene/texture/TextureManager.h"

#include <algorithm>

namespace {

using Id = PopupMenus::Id;

// A zoom rectangle narrower than this at the release (renderer pixels)
// gives no move: the pointer came back to where the rectangle began.
constexpr int kMinimumZoomRectPixels = 25;

// The gesture menu of a press's gesture; null for the question.
template <typename State>
auto gestureMenuOf(State& gestures, PressGesture gesture) -> decltype(&gestures.m_SelectionGestureMenu)
{
    // The type parameter lets the const queries and the non-const closing and picking share this
    // one mapping: called with a const GestureState, the function returns a pointer to a const
    // GestureMenu.
    switch (gesture) {
    case PressGesture::SelectionMenu:
        return &gestures.m_SelectionGestureMenu;
    case PressGesture::NavigationMenu:
        return &gestures.m_NavigationGestureMenu;
    case PressGesture::SelectGroupMenu:
        return &gestures.m_SelectGroupGestureMenu;
    case PressGesture::Question:
        break;
    }
    // Callers rely on null here to turn to m_YesNoQuestion instead, as the question is no
    // GestureMenu. A gesture added to the enumeration without its own case would also end up being
    // handled as the question.
    return nullptr;
}

// Open and not closing already: a press closes it (and is no click then).
bool isClosable(const GestureMenu& menu) { return menu.isOpen() && !menu.isClosing(); }
bool isClosable(const YesNoQuestion& question) { return question.isShown() && !question.isClosing(); }

} // namespace

// ---- The input desk ------------------------------------------------------

// The application as the input handlers, the mouse router's and the key
// handler's, see it.
class Tarvek::AppInputDesk final : public InputDesk {
public:
    // The desk keeps a plain reference and no state of its own, so it must not outlive the Tarvek
    // it was made for.
    explicit AppInputDesk(Tarvek& tarvek) : m_Tarvek(tarvek) {}

    tz2::Vector2Float pointer() const override { return m_Tarvek.getNormalizedPosition(); }
    // The same pointer in renderer pixels, where pointer() gives it as a fraction of the
    // renderer's size; the two must not be mixed in one comparison.
    tz2::Vector2Int pointerPixel() const override { return m_Tarvek.getRendererPosition(); }
    tz2::Vector2Float pointerInScene() const override
    {
        // The active space decides the view, so the same pointer gives different scene points in
        // screen space mode and on the desktop. The result is to be compared with positions of the
        // active space.
        return screenToScene(activeView(m_Tarvek.m_Camera.views(), m_Tarvek.m_Camera.spaces().m_bScreenSpaceMode),
                             pointer());
    }
    tz2::Vector2Int rendererSize() const override
    {
        int width = 0, height = 0;
        // A failed query gives 0 by 0 whatever was left in the two variables, so a caller that
        // divides by the size has to test for zero first.
        if (!m_Tarvek.getRendererSize(width, height)) return tz2::Vector2Int(0, 0);
        return tz2::Vector2Int(width, height);
    }
    void movePointerTo(const tz2::Vector2Int& pixel) override { m_Tarvek.setRendererPosition(pixel.x, pixel.y); }
    bool isPopupMenuOpen() const override;
    bool isMenuOpen(PopupMenuId menu) const override { return m_Tarvek.m_Menus[menu].isOpen(); }
    void closeMenu(PopupMenuId menu) override { m_Tarvek.m_Menus[menu].close(); }
    bool isGestureOverlayUp() const override;
    bool isDeleteGestureActive() const override { return m_Tarvek.m_Gestures.m_bDeleteGestureActive; }
    bool isSortingCircleShown() const override { return m_Tarvek.m_Gestures.m_bSortingCircleShown; }
    bool isTextDialogOpen() const override
    {
        const DesktopDialogs& dialogs = m_Tarvek.m_Shell.dialogs();
        return dialogs.m_bRenameDialogOpen || dialogs.m_bSetTextDialogOpen || dialogs.m_bSearchDialogOpen;
    }
    bool isZoomButtonOn() const override { return m_Tarvek.m_Frame.topBar().isZoomButtonOn(); }
    bool isMoveButtonOn() const override { return m_Tarvek.m_Frame.topBar().isMoveButtonOn(); }
    bool isTopBarElement(Icon* icon) const override { return m_Tarvek.m_Frame.topBar().isTopBarElement(icon); }
    Icon* selectionPlateUnderPointer() const override;

    void hideCentredMessage() override { m_Tarvek.m_Frame.overlays().hideCentredMessage(); }
    unsigned closePopupMenus(unsigned pressFlags) override { return m_Tarvek.m_Menus.closePopupMenus(pressFlags); }
    void closeDialogsOnScenePress() override { m_Tarvek.m_Shell.closeDialogsOnScenePress(); }
    bool closeGesture(PressGesture gesture) override
    {
        // True is returned just when this call starts the closing. A gesture that is not open, or
        // is already fading out, gives false, so a second press during the closing is not taken
        // for another close.
        GestureState& g = m_Tarvek.m_Gestures;
        if (GestureMenu* menu = gestureMenuOf(g, gesture)) {
            if (!isClosable(*menu)) return false;
            menu->close();
            return true;
        }
        // The question goes through Tarvek's own closing function, whereas a gesture menu is
        // closed directly.
        if (!isClosable(g.m_YesNoQuestion)) return false;
        m_Tarvek.closeYesNoQuestion();
        return true;
    }
    void hideSortingCircleMenu() override { m_Tarvek.hideSortingCircleMenu(); }
    void setWindowActive() override { m_Tarvek.setActive(true); }
    void releaseZoomButton() override { m_Tarvek.m_Frame.topBar().releaseZoomButton(); }
    void releaseMoveButton() override { m_Tarvek.m_Frame.topBar().releaseMoveButton(); }
    void releaseBarButtons() override { m_Tarvek.m_Frame.topBar().releaseBarButtons(); }
    void collectMarkedIcons() override { m_Tarvek.m_Selection.collectMarkedIcons(); }
    void sortMarkedIcons() override { m_Tarvek.sortMarkedIcons(); }
    void unmarkAll() override { m_Tarvek.m_Selection.unmarkAll(); }
    void storeMarkedSizes() override { m_Tarvek.storeMarkedSizes(); }
    void averageMarkedSize() override
    {
        // The cell is measured again at every step of the grid.
        float cellSize = 0.0f;
        m_Tarvek.averageMarkedSize(cellSize);
    }
    void zoomIntoRectangle(const tz2::RectFloat& rect, bool into) override;
    void setMenuIcon(Icon* icon) override { m_Tarvek.m_Menus.context().m_pMenuIcon = icon; }
    InputCommands& commands() override { return m_Tarvek.m_Input.commands(); }

    void restartCameraPathStillTimer() override { m_Tarvek.m_Camera.restartCameraPathStillTimer(); }
    void arrangeMarkedOnLine(const LineArrangeStep& line) override { m_Tarvek.arrangeMarkedOnLine(line); }
    GridArranged arrangeMarkedInRect(const GridArrangeStep& grid) override
    {
        return m_Tarvek.arrangeMarkedInRect(grid);
    }
    void arrangeAlongStroke(const StrokeArrangeStep& stroke) override { m_Tarvek.arrangeAlongStroke(stroke); }
    void markLayoutChanged() override { m_Tarvek.m_Layout.markLayoutChanged(); }
    void keepRunning() override { m_Tarvek.setKeepRunning(true); }

    // Pointer move
    void showArrowCursor() override { m_Tarvek.setCursor(0); }
    void trackMenu(PopupMenuId menu) override { m_Tarvek.m_Menus[menu].track(); }
    void trackTopBar() override { m_Tarvek.m_Frame.topBar().trackTopBar(); }
    bool trackOverlay(MoveOverlay overlay) override
    {
        GestureState& g = m_Tarvek.m_Gestures;
        // Each case tests that its overlay is up before tracking it, and the answer tells the
        // caller whether this overlay took the move. The order in which overlays are tried is left
        // to the caller.
        switch (overlay) {
        case MoveOverlay::SelectGroupMenu:
            if (!g.m_SelectGroupGestureMenu.isOpen()) return false;
            m_Tarvek.trackSelectGroupGestureMenu();
            return true;
        case MoveOverlay::SortingCircle:
            if (!g.m_bSortingCircleShown) return false;
            m_Tarvek.trackSortingCircleMenu();
            return true;
        case MoveOverlay::DeleteGesture:
            if (!g.m_bDeleteGestureActive) return false;
            m_Tarvek.trackDeleteGesture();
            return true;
        case MoveOverlay::Question:
            if (!g.m_YesNoQuestion.isShown()) return false;
            m_Tarvek.trackYesNoQuestion();
            return true;
        }
        // Satisfies the return type for a value outside the cases above; such an overlay counts as
        // not up.
        return false;
    }
    void setScreenSpaceMode(bool on) override { m_Tarvek.m_Camera.setScreenSpaceMode(on); }
    void ungroupMarked(bool wholeGroups) override { m_Tarvek.ungroupMarked(wholeGroups); }
    Group* findHoveredGroup(Group* excluded) const override { return m_Tarvek.findHoveredGroup(excluded); }
    void pickIcon(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText) override
    {
        // Nothing is returned from the pick. The camera's pickIcon callback makes the same call
        // and then reads the result from m_Input.hover().m_pPickedIcon, which is where a caller
        // finds the icon.
        m_Tarvek.m_Selection.pickIcon(point, includeMarked, sameSpaceOnly, includeText);
    }
    void zoomViewAtPointer(float step, const tz2::Vector2Float& anchor) override
    {
        m_Tarvek.m_Camera.zoomViewAtPointer(step, anchor);
    }

    // Left press and release
    Icon* barButton(BarButton button) const override
    {
        const TopBarState& bar = m_Tarvek.m_Frame.topBar().state();
        switch (button) {
        case BarButton::Move:
            return bar.m_pMoveButton;
        case BarButton::Zoom:
            return bar.m_pZoomButton;
        case BarButton::Pin:
            // The pin is the bar's hide button, the same icon whose picture and cursor text
            // toggleTopBarPin changes.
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
    bool isBarCloseHovered() const override { return m_Tarvek.m_Frame.topBar().isCloseHovered(); }
    void toggleTopBarPin() override;
    void openAboutDialog() override { m_Tarvek.m_Shell.openAboutDialog(); }
    void undoLayout() override { m_Tarvek.m_Layout.undoLayout(); }
    void redoLayout() override { m_Tarvek.m_Layout.redoLayout(); }
    bool isGestureOpen(PressGesture gesture) const override
    {
        const GestureState& g = m_Tarvek.m_Gestures;
        const GestureMenu* menu = gestureMenuOf(g, gesture);
        // For the question, being shown stands for being open. It may still be closing at that
        // moment, which isGestureClosing tells apart.
        return menu ? menu->isOpen() : g.m_YesNoQuestion.isShown();
    }
    bool isGestureClosing(PressGesture gesture) const override
    {
        const GestureState& g = m_Tarvek.m_Gestures;
        const GestureMenu* menu = gestureMenuOf(g, gesture);
        return menu ? menu->isClosing() : g.m_YesNoQuestion.isClosing();
    }
    void pickGesture(PressGesture gesture) override
    {
        if (GestureMenu* menu = gestureMenuOf(m_Tarvek.m_Gestures, gesture))
            menu->pick();
        else
            m_Tarvek.pickYesNoQuestion();
    }
    void showSelectionGestureMenu() override { m_Tarvek.showSelectionGestureMenu(); }
    void showSelectGroupGestureMenu() override { m_Tarvek.showSelectGroupGestureMenu(); }
    void showYesNoQuestion(const wchar_t* key, int action) override
    {
        // The text group has to be selected before getText, which takes just the key. The
        // selection stays in the language object afterwards, so code that reads a text later must
        // select its own group again.
        m_Tarvek.m_Lang.selectGroup(L"info");
        m_Tarvek.showYesNoQuestion(m_Tarvek.m_Lang.getText(key), action);
    }
    void askOpenMarkedWith(Icon* target, bool copy) override { m_Tarvek.askOpenMarkedWith(target, copy); }
    void showInfoMessage(const wchar_t* key, float milliseconds) override
    {
        m_Tarvek.m_Frame.overlays().showCentredMessage(L"info", key, milliseconds);
    }
    bool hoverOpenPopupMenu() override
    {
        // When several menus are open, the first in press order alone gets the hover.
        const PopupMenus::Id menu = m_Tarvek.m_Menus.frames().firstOpen(PopupMenus::PressOrder);
        // Count means that no menu is open. It has to be caught here, before the value is used as
        // an index into the menus.
        if (menu == PopupMenus::Id::Count) return false;
        m_Tarvek.m_Menus[menu].hover();
        return true;
    }
    bool releaseOnPopupMenu(bool& clickHandled) override { return m_Tarvek.m_Menus.releaseOnPopupMenu(clickHandled); }
    // Works on the icon last stored by setMenuIcon, so that call has to come before this one.
    void unzipMenuIcon() override { m_Tarvek.m_Files.unzipMenuIcon(m_Tarvek.m_Menus.context().m_pMenuIcon); }
    bool confirmQuit() override
    {
        auto& lang = m_Tarvek.m_Lang;
        lang.selectGroup(L"info");
        const std::wstring caption = lang.getText(L"quitcaption");
        const std::wstring text = lang.getText(L"quittext");
        // Anything but a clear yes, a message box that could not be shown included, leaves the
        // application running.
        return tz2::messageBoxFunction(caption, text, MB_YESNO) == IDYES;
    }
    void quit() override { m_Tarvek.quit(); }
    bool isRunning() const override { return m_Tarvek.isRunning(); }
    bool mouseOpensSelection() const override { return m_Tarvek.m_Shell.settings().m_bMouseOpensSelection; }
    void setBackSpaceMode(bool on) override { m_Tarvek.m_Camera.setBackSpaceMode(on); }
    void makeGroupOfMarked(GroupShape shape, const GroupAnchors& anchors,
                           const std::vector<tz2::Vector2Float>& path) override
    {
        GroupHost& host = m_Tarvek.m_GroupHost;
        // The path matters for a free path group alone; for the other shapes it is ignored and the
        // group is built from the anchors and the marked icons.
        Group* group = shape == GroupShape::FreePath ? new Group(host, path) : new Group(host);
        // The id is given before create, in the same order as for the group that a copy paste
        // makes.
        group->setId(m_Tarvek.m_Layout.allocateIconId());
        group->create(m_Tarvek.m_Items.m_MarkedIcons, shape, true, anchors);
        // What the group was drawn over and does not take in makes room.
        if (m_Tarvek.m_Placement.moveOthersOffGroup(*group)) m_Tarvek.m_Layout.markLayoutChanged();
    }
    void applySelectionRectangle(const tz2::RectFloat& rect, bool ctrl, bool shift) override
    {
        m_Tarvek.m_Selection.applySelectionRectangle(rect, ctrl, shift);
    }
    void hideSelectionStroke() override
    {
        SceneElements& scene = m_Tarvek.m_Scene;
        hideStrokeLines(scene.m_StrokeLines, scene.m_LinePool);
    }
    void refreshGroupMarks() override { m_Tarvek.m_Selection.refreshGroupMarks(); }
    void buildSelectionRects() override { m_Tarvek.m_Selection.buildSelectionRects(); }

    // Keys
    int questionAction() const override { return m_Tarvek.m_Gestures.m_YesNoQuestion.getAction(); }
    void answerYesNoQuestion(bool yes) override { m_Tarvek.answerYesNoQuestion(yes); }
    void forgetChosenColor() override { m_Tarvek.m_Menus.context().m_bColorChosen = false; }
    // Lets a key work the mouse button through the router itself. The press and the release are
    // separate calls, so a caller that presses must also release, or the router is left with a
    // press that never ended.
    void pressRightButton() override { m_Tarvek.m_Input.mouse().pressRight(); }
    void releaseRightButton() override { m_Tarvek.m_Input.mouse().releaseRight(); }
    void pressMiddleButton() override { m_Tarvek.m_Input.mouse().pressMiddle(); }
    void releaseMiddleButton() override { m_Tarvek.m_Input.mouse().releaseMiddle(); }
    bool assignKeyShortcut(int key) override { return m_Tarvek.assignKeyShortcut(key, m_Tarvek.m_Items.m_MarkedIcons); }
    bool zoomToKeyShortcutIcons(int key) override { return m_Tarvek.zoomToKeyShortcutIcons(key); }
    bool selectKeyShortcutIcons(int key) override { return m_Tarvek.selectKeyShortcutIcons(key); }
    bool sortsAscending() const override { return m_Tarvek.m_SortOptions.ascending; }
    std::wstring text(const wchar_t* group, const wchar_t* key) override
    {
        // As with the question's text, the group chosen here remains selected after the call.
        m_Tarvek.m_Lang.selectGroup(group);
        return m_Tarvek.m_Lang.getText(key);
    }
    void showCentredMessage(const std::wstring& text) override
    {
        // Takes a finished text and shows it for one and a half seconds, whereas showInfoMessage
        // takes a key of the "info" group and the caller's own duration.
        m_Tarvek.m_Frame.overlays().showCentredMessage(text, 1500.0f);
    }
    void renewDeviceObjects() override
    {
        // The device lives: only what was made for it is made anew.
        m_Tarvek.onDeviceLost();
        // Has to come after onDeviceLost: the old objects are let go first, then their
        // replacements are made.
        m_Tarvek.onDeviceReset();
    }

    // Double clicks
    bool zoomToIconAt(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText) override
    {
        return m_Tarvek.m_Camera.zoomToIconAt(point, includeMarked, sameSpaceOnly, includeText);
    }
    void shellOpen(const std::wstring& target) override { m_Tarvek.m_Files.shellOpen(target); }
    std::wstring trashFolder() const override
    {
        std::wstring trash;
        // A failed lookup is answered with an empty string, cleared explicitly so that nothing
        // half written to it can pass for a folder. Callers have to test for empty before using
        // the path.
        if (!tz2::getDirectoryManager().getPath(trash, "trash", false)) trash.clear();
        return trash;
    }

private:
    Tarvek& m_Tarvek;
};

bool Tarvek::AppInputDesk::isPopupMenuOpen() const
{
    // The order has no effect on the answer here; the list merely names the menus to ask. A menu
    // left out of PressOrder would not be noticed.
    for (Id id : PopupMenus::PressOrder)
        if (m_Tarvek.m_Menus[id].isOpen()) return true;
    return false;
}

bool Tarvek::AppInputDesk::isGestureOverlayUp() const
{
    const GestureState& g = m_Tarvek.m_Gestures;
    // The navigation gesture menu and the question are not counted here; isGestureOpen answers for
    // those.
    return g.m_SelectionGestureMenu.isOpen() || g.m_SelectGroupGestureMenu.isOpen() || g.m_bSortingCircleShown ||
           g.m_bDeleteGestureActive;
}

Icon* Tarvek::AppInputDesk::selectionPlateUnderPointer() const
{
    const std::vector<Icon*>& marked = m_Tarvek.m_Items.m_MarkedIcons;
    // Besides saving the search, this keeps marked.front() below valid.
    if (marked.empty()) return nullptr;
    const tz2::Vector2Int pixel = pointerPixel();
    for (const tz2::PtrOf<tz2::Rect>& frame : m_Tarvek.m_Selection.plates().m_SelectionFrames) {
        // The frames in use stand at the front of the list, so the first missing or hidden one
        // ends the search. A visible frame behind a hidden one would never be hit.
        if (!frame || !frame->isVisible()) break;
        const tz2::RectFloat& rect = frame->getRect();
        // The frame's rectangle is in renderer pixels and its edges belong to it: with left 100
        // and right 200, a pointer at 200 hits and one at 201 misses.
        if (float(pixel.x) < rect.left || float(pixel.x) > rect.right || float(pixel.y) < rect.top ||
            float(pixel.y) > rect.bottom)
            continue;
        // The answer stands for the whole selection, not for the icon beneath the plate that was
        // hit: it is the first marked icon that is no group marker. If nothing but markers is
        // marked, the first of them is given.
        const auto plain =
            std::find_if(marked.begin(), marked.end(), [](const Icon* icon) { return !icon->isGroupMarker(); });
        return plain != marked.end() ? *plain : marked.front();
    }
    return nullptr;
}

// The middle release's camera move into (out of) the zoom rectangle; none
// while a move runs or for a rectangle under 25 pixels wide.
void Tarvek::AppInputDesk::zoomIntoRectangle(const tz2::RectFloat& rect, bool into)
{
    Tarvek& t = m_Tarvek;
    // The one CameraMove is shared by the camera's flights, so aiming it again now would overwrite
    // the target of the move under way.
    if (t.m_Camera.views().m_CameraMove.moving) return;
    // The width is a fraction of the renderer's width. It is negative if right lies left of left,
    // and the pixel test below refuses that too.
    const float w = rect.right - rect.left;
    int width = 0, height = 0;
    // At 1920 pixels a width of 0.01 is 19.2 pixels and is refused, while 0.02 is 38.4 and passes.
    // Passing also means that w is above zero, which the divisions below need.
    if (!t.getRendererSize(width, height) || w * float(width) < float(kMinimumZoomRectPixels)) return;
    const CameraView& view = activeView(t.m_Camera.views(), t.m_Camera.spaces().m_bScreenSpaceMode);
    // Dividing by the zoom turns the screen fraction into a scene distance from the view's corner.
    const tz2::Vector2Float corner(rect.left / view.zoomX, rect.top / view.zoomY);
    const tz2::Vector2Float offset(view.offsetX, view.offsetY);
    CameraMove& move = t.m_Camera.views().m_CameraMove;
    // With offset 0, zoom 1 and a rectangle from 0.25 to 0.75, w is 0.5. Into aims at offset 0.25
    // and zoom 2, so the rectangle's width fills the screen. Out aims at offset -0.5 and zoom 0.5,
    // so what filled the screen shrinks to between 0.25 and 0.75. Both zooms change by the width's
    // factor, which keeps their ratio; the rectangle's height plays no part.
    if (into)
        aimCameraMove(move, offset + corner, view.zoomX / w, view.zoomY / w);
    else
        aimCameraMove(move, offset - corner * (1.0f / w), view.zoomX * w, view.zoomY * w);
    // The move object is reused from flight to flight, so the flag is set explicitly lest an
    // earlier value remain.
    move.moveOfSpace = false;
    // Starts from the view as it stands now, after the target has been aimed.
    startCameraMove(move, view);
    t.m_FrameFlags.m_bAnimating = true;
    // The flight is merely set up here and runs over the coming frames, so the loop has to keep
    // turning for it to advance.
    t.setKeepRunning(true);
}

void Tarvek::AppInputDesk::toggleTopBarPin()
{
    Tarvek& t = m_Tarvek;
    TopBar& bar = t.m_Frame.topBar();
    const bool pinned = !bar.isPinned();
    bar.setPinned(pinned);
    // Stores the new state as the startup setting too, so that the bar's pin and the setting
    // agree.
    t.m_Shell.setGraphicsSwitch(&DesktopSettings::m_bBarOpenedAtStartup, pinned);
    Icon* pin = bar.state().m_pHideButton;
    // Without a texture manager the old picture stays, but the pin state and the cursor text still
    // change.
    if (tz2::TextureManager* textures = t.getTextureManager())
        pin->setPicture(textures->getTexture(
            tz2::Filename(pinned ? L"data/textures/icons/close.dds" : L"data/textures/icons/down.dds"), false));
    t.m_Lang.selectGroup(L"bar");
    // Picture and text name what the next press will do: a pinned bar offers hiding, an unpinned
    // one showing.
    pin->setCursorText(t.m_Lang.getText(pinned ? L"hidect" : L"showct"));
}

// The caller owns the desk, and each call makes a new one that refers back to this Tarvek.
std::unique_ptr<InputDesk> Tarvek::makeInputDesk() { return std::make_unique<AppInputDesk>(*this); }
