// Tarvek's per-frame update: the phases in their fixed order, the icon update and hover pick, the save delay, the keep-running decision and the deadline timer that wakes a sleeping loop.
#include "desktop/core/FramePhases.h"

#include "desktop/core/CentredMessage.h"
#include "desktop/core/ThreadLoadData.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/ListenToDir.h"
#include "fund/io/file/logger/Logger.h"
#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/SpriteBlock.h"
#include "scene/graphic/Text.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// Polls that reach other threads wait this long between two.
constexpr double kPollMilliseconds = 500.0;
// The save waits this long after the last change.
constexpr double kSaveDelayMilliseconds = 600.0;
// A removed icon is deleted this long after it was removed.
constexpr float kRemovalMilliseconds = 1000.0f;

// Phase 18's removal list: each icon updated once, the expired ones
// forgotten and deleted afterwards.
void updateRemovedIcons(std::vector<tz2::PtrOf<Icon>>& removed, const std::function<void(Icon&)>& update)
{
    if (removed.empty()) return;
    // Each icon is updated once; the expired ones go afterwards, so that no
    // icon glides twice and a mass removal stays one pass.
    for (const tz2::PtrOf<Icon>& icon : removed) update(*icon);
    std::vector<tz2::PtrOf<Icon>> expired;
    for (const tz2::PtrOf<Icon>& icon : removed)
        if (icon->getRemovalTime() > kRemovalMilliseconds) expired.push_back(icon);
    if (expired.empty()) return;
    removed.erase(std::remove_if(removed.begin(), removed.end(),
                                 [&expired](const tz2::PtrOf<Icon>& icon) {
                                     return std::find(expired.begin(), expired.end(), icon) != expired.end();
                                 }),
                  removed.end());
    // They were forgotten when they were removed; the last reference goes
    // with `expired`.
    for (const tz2::PtrOf<Icon>& icon : expired) icon->removeFromScene();
}

// Phase 18's vetoes of the pick: a popup menu (`menuOpen`) or the
// selection gesture menu is open, a right drag or a middle press that has
// not moved, a selection runs, or marked icons without a file or folder
// among them are dragged (only those can be dropped onto an icon).
bool isHoverVetoed(bool menuOpen, bool selectionMenuOpen, bool selecting, bool markedHeld, bool middleDrag,
                   const InteractionState& input, const std::vector<Icon*>& marked)
{
    if (menuOpen) return true;
    if (input.m_bRightDown && input.m_bRightDragged) return true;
    if (middleDrag && !input.m_bMiddleDragged) return true;
    if (selecting || selectionMenuOpen) return true;
    if (input.m_bLeftDown && markedHeld && input.m_bLeftDragged && !input.isGroupDrawing() && !input.m_bRightDown &&
        !middleDrag) {
        const bool anyFile =
            std::any_of(marked.begin(), marked.end(), [](const Icon* icon) { return icon->isFileSystemItem(); });
        if (!anyFile) return true;
    }
    return false;
}

// The window under the system cursor.
HWND windowUnderCursor()
{
    POINT point = {};
    if (!GetCursorPos(&point)) return nullptr;
    return WindowFromPoint(point);
}

} // namespace

Tarvek::FramePhases::FramePhases(Tarvek& tarvek)
    : m_Tarvek(tarvek), m_Input(tarvek.m_Input), m_Mouse(tarvek.m_Mouse), m_Hover(tarvek.m_Hover),
      m_Items(tarvek.m_Items), m_Spaces(tarvek.m_Spaces), m_Views(tarvek.m_Views), m_Gestures(tarvek.m_Gestures),
      m_Menus(tarvek.m_Menus), m_TopBar(tarvek.m_TopBar), m_DragDrop(tarvek.m_DragDrop), m_Scene(tarvek.m_Scene),
      m_SceneHost(tarvek.m_SceneHost), m_SelectionPlates(tarvek.m_SelectionPlates), m_Colors(tarvek.m_Colors),
      m_Overlays(tarvek.m_Overlays), m_IconDrawing(tarvek.m_IconDrawing), m_Settings(tarvek.m_Shell.settings()),
      m_Lang(tarvek.m_Lang), m_Layout(tarvek.m_Layout), m_Shell(tarvek.m_Shell), m_Workers(tarvek.m_Workers),
      m_FrameFlags(tarvek.m_FrameFlags), m_DeadlineTimer(tarvek.m_DeadlineTimer),
      m_bFirstFramePresented(tarvek.m_bFirstFramePresented)
{}

// `updateFrame` runs these phases in this order once per turn of the
// run loop (the number is the phase's place); phases 2, 14 to 17, 19
// and 21 to 24 stand in TarvekSelectionAids.cpp and TarvekFrameHelp.cpp.
void Tarvek::updateFrame()
{
    // The update may wait in a modal loop (the drag out); handlers reached
    // meanwhile see it running.
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) return;
    m_DeadlineTimer.cancel();
    FramePhases phases(*this);
    m_FrameFlags.m_bAnimating = false; // 1
    phases.colourSelectionAids();      // 2
    recordCameraPath();                // 3
    phases.sampleBackSpace();          // 4
    phases.checkPointerLeftWindow();   // 5
    phases.collectLoadedPictures();    // 6
    phases.drawPendingLabels();        //
    phases.samplePicturesWaiting();    // 7
    setHelpText(std::wstring());       // 8
    updateCentredMessage();            // 9
    updateFileInfoPanel();             //
    phases.updateMenuOrModeActive();   // 10
    phases.updateControls();           // 11
    phases.sortForFrame();             // 12
    animateCameraMove();               // 13
    updateSelectionRects();            //
    phases.updateCursorMode();         // 14
    phases.updateFirstHelpTexts();     // 15
    phases.updateEdgesAndZoomEffect(); // 16
    phases.updateSelectionRectangle(); // 17
    phases.storeFramePointer();        //
    phases.updateIconsAndHover();      // 18
    phases.updateInfoPanelText();      // 19
    phases.updateCarryAndGroups();     // 20
    phases.updateBrushAndStroke();     // 21
    phases.updateGroupDrawingHints();  // 22
    phases.updateCursorSprite();       // 23
    phases.updateSceneEffects();       // 24
    phases.pollFolderWhenDue();        // 25
    phases.updateLayoutSaveDelay();    // 26
    phases.decideKeepRunning();        // 27
}

// ---- Phases 4 to 13 and 17 ----------------------------------------------------------------

void Tarvek::FramePhases::sampleBackSpace()
{
    const InteractionState& input = m_Input;
    SpaceState& spaces = m_Spaces;
    if (!m_Mouse.areMarkedDragged() || input.isGroupDrawing()) return;
    if (spaces.m_bBackSpaceSampleTaken) return;
    spaces.m_bBackSpaceSampleTaken = true;
    spaces.m_bBackSpaceMarked = !m_Tarvek.noMarkedInBackSpace();
}

void Tarvek::FramePhases::checkPointerLeftWindow()
{
    DragDropState& dragDrop = m_DragDrop;
    const InteractionState& input = m_Input;
    const HWND under = windowUnderCursor();
    if (under && under == m_Tarvek.getHelperHwnd()) {
        dragDrop.m_bPointerInWindow = true;
        return;
    }
    if (!dragDrop.m_bPointerInWindow) return;
    // Once per exit: the flag goes with it.
    const InputView held = m_Mouse.view();
    if (held.markedHeld && !input.isGroupDrawing() && !held.middleDrag && !dragDrop.m_bDraggingOut && held.heldAnchor)
        m_Tarvek.dragMarkedOut();
    m_Tarvek.setSystemCursorVisible(true);
    dragDrop.m_bPointerInWindow = false;
}

void Tarvek::FramePhases::collectLoadedPictures()
{
    WorkerThreads& workers = m_Workers;
    if (workers.m_TexturePollTimer.elapsedMilliseconds() <= kPollMilliseconds) return;
    workers.deliverLoadedPictures(m_Items);
    workers.m_TexturePollTimer.start();
}

void Tarvek::FramePhases::samplePicturesWaiting()
{
    // The loop does not keep turning while the loader works: the loader's
    // wake-up brings a turn when a picture arrives, and pictures that the
    // throttled poll left waiting set the deadline of the next one.
    WorkerThreads& workers = m_Workers;
    const ThreadLoadData* loader = workers.m_ThreadLoadData;
    m_FrameFlags.m_bPicturesWaiting = loader && loader->hasResults();
    // Once, for whoever measures the start: every picture the icons asked
    // for before the first frame has arrived.
    if (m_bFirstFramePresented && !workers.m_bStartPicturesReported && (!loader || !loader->isBusy())) {
        workers.m_bStartPicturesReported = true;
        tz2::getLogger().writeLine("Icon pictures loaded.");
    }
}

void Tarvek::FramePhases::updateMenuOrModeActive()
{
    const GestureState& gestures = m_Gestures;
    m_FrameFlags.m_bMenuOrModeActive = m_Tarvek.isAnyPopupMenuOpen() || m_Tarvek.isMoveCopyPasteMenuOpen() ||
                                       gestures.m_SelectGroupGestureMenu.isOpen() || gestures.m_bSortingCircleShown ||
                                       gestures.m_YesNoQuestion.isShown() || m_Input.isGroupDrawing();
}

void Tarvek::FramePhases::updateControls()
{
    Tarvek& t = m_Tarvek;
    t.updateTopBar();
    t.updateIconPropsMenu();
    t.updateChangeColorMenu();
    t.updateScreenPropsMenu();
    t.updateOptionsMenu();
    t.updateAddMenu();
    t.updateSizeMenu();
    t.updateArrangeMenu();
    t.updateMoveCopyPasteMenu();
    t.updateSortingGroupMenu();
    t.updateOpenWithMenu();
    t.updateSelectionGestureMenu();
    t.updateNavigationGestureMenu();
    t.updateSelectGroupGestureMenu();
    t.updateYesNoQuestion();
    t.updateLanguageMenu();
    t.updateThemeMenu();
}

void Tarvek::FramePhases::storeFramePointer()
{
    HoverState& hover = m_Hover;
    hover.m_FramePointer = m_Tarvek.getNormalizedPosition();
    // The first help texts (phase 15) have read the previous frame's.
    hover.m_bIconHovered = false;
    SceneElements& scene = m_Scene;
    if (scene.m_pInfoText) scene.m_pInfoText->setText(m_FrameFlags.m_InfoLine);
}

void Tarvek::FramePhases::sortForFrame()
{
    if (m_Scene.m_pScreenSpaceSpriteBlock) m_Scene.m_pScreenSpaceSpriteBlock->sortSprites(false);
    m_Tarvek.sortIconsForFrame();
    if (m_Scene.m_pDesktopBlock) m_Scene.m_pDesktopBlock->sortRenderables(false);
    if (m_Scene.m_pScreenSpace1Block) m_Scene.m_pScreenSpace1Block->sortRenderables(false);
    if (m_Scene.m_pBackSpaceBlock) m_Scene.m_pBackSpaceBlock->sortRenderables(true);
}

void Tarvek::FramePhases::drawPendingLabels()
{
    // The first frame shows the icons without the labels left for later.
    if (!m_bFirstFramePresented) return;
    if (!m_IconDrawing.m_PendingLabels.isEmpty()) {
        // Their pages are written once, at the end.
        const LabelAtlas::Batch batch(m_IconDrawing.m_LabelAtlas);
        m_IconDrawing.m_PendingLabels.drawForFrame();
    }
    // Once, for whoever measures the start: every icon is complete.
    if (m_IconDrawing.m_PendingLabels.isEmpty() && !m_IconDrawing.m_bPendingLabelsReported) {
        m_IconDrawing.m_bPendingLabelsReported = true;
        tz2::getLogger().writeLine("Icon labels drawn.");
    }
}

// ---- Phase 18: the icon update and the hover pick ----------------------------------------

void Tarvek::FramePhases::updateIconsAndHover()
{
    HoverState& hover = m_Hover;
    const InteractionState& input = m_Input;
    const InputView view = m_Mouse.view();
    const tz2::Vector2Float& pointer = hover.m_FramePointer;
    hover.m_pHoveredUnselectableIcon = nullptr;
    hover.m_pHoveredGroup = nullptr;
    Icon* candidate = nullptr;
    Icon* unselectable = nullptr;
    bool found = false;

    // What every icon's update reads of this frame.
    m_Tarvek.prepareIconFrame();
    updateRemovedIcons(m_Items.m_RemovedIcons, [this](Icon& icon) { m_Tarvek.updateIcon(icon); });

    if (const InputView held = m_Mouse.view(); !held.markedHeld && !input.isGroupDrawing() && !held.heldAnchor) {
        for (const tz2::PtrOf<Icon>& icon : m_Items.m_GuiIcons) {
            m_Tarvek.updateIcon(*icon);
            if (!candidate && icon->containsPoint(pointer)) candidate = icon.get();
        }
    }

    if (!view.resizing) {
        for (Icon*& slot : hover.m_pHoveredHandleIcons) slot = nullptr;
        hover.m_bOverResizeHandle = false;
    }

    const bool dragging = m_Mouse.areMarkedDragged();
    const bool markedInBackSpace = dragging && !m_Tarvek.noMarkedInBackSpace();
    if (!m_Spaces.m_bBackSpaceMode) {
        for (const tz2::PtrOf<Icon>& held : m_Items.m_Icons) {
            Icon* icon = held.get();
            m_Tarvek.updateIcon(*icon);
            if (input.isGroupDrawing()) continue;
            if (m_Spaces.m_bScreenSpaceMode && !icon->isInScreenSpace()) continue;
            if ((icon->isInBackSpace() && !icon->isMarked()) || !icon->isShown() || !m_Tarvek.isPickableInMode(icon))
                continue;
            if (!icon->isSelectable()) {
                if (icon->containsPoint(pointer)) unselectable = icon;
                continue;
            }
            if (dragging) {
                // A drop target: the front-most eligible icon.
                const Icon* pressed = m_Mouse.view().heldAnchor;
                if (icon == pressed || found || icon->isGroupMarker() || icon->isMarked() ||
                    !icon->containsPoint(pointer))
                    continue;
                if (pressed && pressed->isInScreenSpace() && !icon->isInScreenSpace()) continue;
                if (markedInBackSpace) continue;
                candidate = icon;
                found = true;
            } else if (!candidate && icon->containsPoint(pointer)) {
                candidate = icon;
            }
        }
    } else {
        for (auto it = m_Items.m_Icons.rbegin(); it != m_Items.m_Icons.rend(); ++it) {
            Icon* icon = it->get();
            m_Tarvek.updateIcon(*icon);
            if (view.selecting || view.resizing || input.isGroupDrawing()) continue;
            if (!icon->isInBackSpace() || !icon->isShown() || !m_Tarvek.isPickableInMode(icon) || !icon->isSelectable())
                continue;
            if (dragging || candidate) continue;
            if (std::any_of(std::begin(hover.m_pHoveredHandleIcons), std::end(hover.m_pHoveredHandleIcons),
                            [](const Icon* slot) { return slot != nullptr; }))
                continue;
            if (icon->getKind() != IconKind::Text) {
                tz2::Sprite* handles[4] = {icon->getCornerHandleTopLeft(), icon->getCornerHandleTopRight(),
                                           icon->getCornerHandleBottomLeft(), icon->getCornerHandleBottomRight()};
                for (int corner = 0; corner < 4; ++corner) {
                    if (!handles[corner] || !handles[corner]->getUVPosSize().contains(pointer)) continue;
                    hover.m_pHoveredHandleIcons[corner] = icon;
                    hover.m_pHandlePicture = icon;
                    found = true;
                    hover.m_bOverResizeHandle = true;
                    break;
                }
            }
            if (!found && icon->containsPoint(pointer)) candidate = icon;
        }
    }

    const bool menuOpen = m_Tarvek.isAnyPopupMenuOpen() || m_Tarvek.isMoveCopyPasteMenuOpen();
    if (isHoverVetoed(menuOpen, m_Gestures.m_SelectionGestureMenu.isOpen(), view.selecting, m_Mouse.view().markedHeld,
                      view.middleDrag, input, m_Items.m_MarkedIcons))
        candidate = nullptr;
    hover.m_pHoveredIcon = candidate;
    hover.m_pHoveredUnselectableIcon = unselectable;
    m_Tarvek.noteHoveredHandles();
}

// ---- Phase 20 -------------------------------------------------------------------------------

void Tarvek::carryMarkedToJumper()
{
    Icon* jumper = m_Hover.m_pHoveredIcon;
    if (!jumper || !jumper->isJumper() || jumper->isMarked() || !m_Mouse.view().markedHeld ||
        m_Input.isGroupDrawing() || m_Mouse.view().middleDrag)
        return;
    if (!jumper->flyToStoredView()) return;
    const bool toScreenSpace = !jumper->isStoredViewScreenSpace();
    m_Views.m_CarriedIcons.clear();
    std::vector<Group*> groups;
    for (Icon* icon : m_Items.m_MarkedIcons) {
        // To a desktop view the icons ride in the screen space, and back.
        if (icon->isInScreenSpace() == toScreenSpace) continue;
        m_Views.m_CarriedIcons.push_back(icon);
        icon->setCarried(true);
        icon->setScreenSpace(toScreenSpace);
        Group* group = icon->getGroup();
        if (group && std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
    }
    for (Group* group : groups) group->setScreenSpace(toScreenSpace);
    m_Views.m_bCarrying = true;
    // When the flight ends they are put down in its space, whichever space
    // is active then.
    m_Views.m_bKeepCarriedInTarget = true;
}

void Tarvek::FramePhases::updateCarryAndGroups()
{
    m_Tarvek.carryMarkedToJumper();
    for (const tz2::PtrOf<Group>& group : m_Items.m_Groups) group->update();
    HoverState& hover = m_Hover;
    hover.m_pHighlightedGroup = hover.m_pHoveredGroup;
    if (Group* drop = m_Mouse.view().dropGroup) hover.m_pHighlightedGroup = hover.m_pHoveredGroup = drop;
}

// ---- Phases 25 to 27 --------------------------------------------------------------------------

void Tarvek::FramePhases::pollFolderWhenDue()
{
    if (m_Workers.m_FolderPollTimer.elapsedMilliseconds() <= kPollMilliseconds) return;
    m_Workers.m_FolderPollTimer.start();
    if (m_Workers.takeFolderChanged()) m_Tarvek.syncDesktopFolder();
}

void Tarvek::FramePhases::updateLayoutSaveDelay()
{
    m_Tarvek.saveLayoutWhenDue();
    // A config.ini save that waits.
    m_Shell.saveConfigWhenDue();
}

void Tarvek::FramePhases::decideKeepRunning()
{
    const InteractionState& input = m_Input;
    bool keep = m_FrameFlags.m_bAnimating;
    keep = keep || (input.m_bLeftDown && m_Mouse.view().markedHeld);
    // Labels wait, or the one report of the start's labels does.
    keep = keep || !m_IconDrawing.m_PendingLabels.isEmpty() ||
           (m_bFirstFramePresented && !m_IconDrawing.m_bPendingLabelsReported);
    keep = keep || m_Views.m_CameraMove.moving;
    keep = keep || (input.m_bLeftDown && (m_Hover.m_bOverResizeHandle || m_Mouse.view().resizing));
    // A requested screenshot waits for its frame.
    keep = keep || m_Tarvek.isScreenshotPending();
    m_Tarvek.setKeepRunning(keep);
    if (!keep) m_DeadlineTimer.schedule(millisecondsToNextDeadline());
}

// ---- The deadline timer --------------------------------------------------------------------

// The next deadline of a sleeping loop (a save, a removal, a throttled
// folder change, the centred message, the camera path), in ms.
std::optional<double> Tarvek::FramePhases::millisecondsToNextDeadline() const
{
    std::optional<double> next;
    auto consider = [&next](double milliseconds) {
        milliseconds = std::max(0.0, milliseconds);
        if (!next || milliseconds < *next) next = milliseconds;
    };
    // The save: the end of a gesture (a button's release) is a message of
    // its own.
    const bool buttonsUp = !m_Mouse.isGestureRunning();
    if (m_Layout.m_bLayoutChanged && buttonsUp)
        consider(kSaveDelayMilliseconds - m_Layout.m_LayoutChangeTimer.elapsedMilliseconds());
    // Saves that failed and wait for their next try.
    if (const std::optional<double> retry = m_Layout.m_SaveRetry.millisecondsToDue(); retry && buttonsUp)
        consider(*retry);
    if (const std::optional<double> retry = m_Shell.configSave().millisecondsToDue()) consider(*retry);
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_RemovedIcons)
        consider(double(kRemovalMilliseconds) - double(icon->getRemovalTime()));
    // A change the watcher reported while the poll was throttled.
    if (m_Workers.m_ListenToDir && m_Workers.m_ListenToDir->hasChanged())
        consider(kPollMilliseconds - m_Workers.m_FolderPollTimer.elapsedMilliseconds());
    // Pictures the loader finished while their poll was throttled.
    if (m_FrameFlags.m_bPicturesWaiting)
        consider(kPollMilliseconds - m_Workers.m_TexturePollTimer.elapsedMilliseconds());
    if (const std::optional<double> message = m_Overlays.m_CentredMessage.millisecondsToDeadline()) consider(*message);
    if (const std::optional<double> path = m_Tarvek.millisecondsToCameraPathDeadline()) consider(*path);
    return next;
}
