// The per-frame update: the phases in their fixed order, the carry to a jump location, the save delay, the keep-running decision and the deadline timer that wakes a sleeping loop.
#include "desktop/core/frame/FrameLoop.h"

#include "desktop/core/frame/CentredMessage.h"
#include "desktop/core/frame/TextureCache.h"
#include "desktop/core/frame/ThreadCheckDepth.h"
#include "desktop/core/frame/ThreadLoadData.h"
#include "desktop/base/FrameFlags.h"
#include "desktop/base/SaveRetry.h"
#include "desktop/base/SceneElements.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/GestureState.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/PopupMenus.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/MouseRouter.h"
#include "desktop/core/files/DragDropState.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconDrawing.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/LabelPictureWorker.h"
#include "desktop/items/LayoutState.h"
#include "desktop/items/ListenToDir.h"
#include "desktop/items/Selection.h"
#include "fund/io/file/logger/Logger.h"
#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/SpriteBlock.h"
#include "scene/graphic/Text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Polls that reach other threads wait this long between two.
constexpr double kPollMilliseconds = 500.0;
// The save waits this long after the last change.
constexpr double kSaveDelayMilliseconds = 600.0;

// The window under the system cursor.
HWND windowUnderCursor()
{
    POINT point = {};
    if (!GetCursorPos(&point)) return nullptr;
    return WindowFromPoint(point);
}

} // namespace

FrameLoop::FrameLoop(const FrameParts& parts, FrameCalls calls, OverlayCalls overlayCalls, TopBarCalls topBarCalls)
    : m_Nesting(parts.nesting), m_Mouse(parts.mouse), m_Hover(parts.hover), m_Items(parts.items),
      m_Selection(parts.selection), m_Spaces(parts.spaces), m_Views(parts.views), m_Gestures(parts.gestures),
      m_Menus(parts.menus), m_DragDrop(parts.dragDrop), m_Scene(parts.scene), m_SceneHost(parts.sceneHost),
      m_SelectionPlates(parts.selectionPlates), m_Colors(parts.colors), m_IconDrawing(parts.iconDrawing),
      m_IconFrame(parts.iconFrame), m_Settings(parts.settings), m_Lang(parts.lang), m_Layout(parts.layout),
      m_ConfigSave(parts.configSave), m_FrameFlags(parts.flags), m_bFirstFramePresented(parts.firstFramePresented),
      m_Calls(std::move(calls)), m_Overlays(OverlayLook{parts.sceneHost, parts.colors, parts.labelFont}, parts.scene,
                                            parts.lang, parts.flags, std::move(overlayCalls)),
      m_TopBar(
          TopBarParts{parts.items, parts.hover, parts.colors, parts.scene, parts.flags, parts.clock, parts.fadeTime},
          std::move(topBarCalls))
{
    // The picture cache and the frame's workers, none started; the polls'
    // timers run from now.
    m_Workers.m_TextureCache = makeOwned<TextureCache>();
    m_Workers.m_ThreadLoadData = m_Workers.m_Set.add(std::make_unique<ThreadLoadData>());
    m_Workers.m_ListenToDir = m_Workers.m_Set.add(std::make_unique<ListenToDir>());
    m_Workers.m_ThreadCheckDepth = m_Workers.m_Set.add(std::make_unique<ThreadCheckDepth>());
    m_Workers.m_LabelPainter = m_Workers.m_Set.add(std::make_unique<LabelPictureWorker>());
    m_Workers.m_TexturePollTimer.start();
    m_Workers.m_FolderPollTimer.start();
}

// Once per turn of the run loop, these phases in this order (the number
// is the phase's place); phases 2, 14 to 17, 19 and 21 to 24 stand in
// FrameAids.cpp and FrameHelp.cpp, phase 18 in FrameIcons.cpp.
void FrameLoop::updateFrame()
{
    // The update may wait in a modal loop (the drag out); handlers reached
    // meanwhile see it running.
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) return;
    m_DeadlineTimer.cancel();
    m_FrameFlags.m_bAnimating = false;      // 1
    colourSelectionAids();                  // 2
    m_Calls.recordCameraPath();             // 3
    sampleBackSpace();                      // 4
    checkPointerLeftWindow();               // 5
    collectLoadedPictures();                // 6
    drawPendingLabels();                    //
    samplePicturesWaiting();                // 7
    m_Overlays.setHelpText(std::wstring()); // 8
    m_Overlays.updateCentredMessage();      // 9
    m_Overlays.updateFileInfoPanel();       //
    updateMenuOrModeActive();               // 10
    updateControls();                       // 11
    sortForFrame();                         // 12
    m_Calls.animateCameraMove();            // 13
    m_Calls.updateSelectionRects();         //
    updateCursorMode();                     // 14
    updateFirstHelpTexts();                 // 15
    updateEdgesAndZoomEffect();             // 16
    updateSelectionRectangle();             // 17
    storeFramePointer();                    //
    updateIconsAndHover();                  // 18
    updateInfoPanelText();                  // 19
    updateCarryAndGroups();                 // 20
    updateBrushAndStroke();                 // 21
    updateGroupDrawingHints();              // 22
    updateCursorSprite();                   // 23
    updateSceneEffects();                   // 24
    pollFolderWhenDue();                    // 25
    updateLayoutSaveDelay();                // 26
    decideKeepRunning();                    // 27
}

// ---- Phases 4 to 13 and 17 ----------------------------------------------------------------

void FrameLoop::sampleBackSpace()
{
    SpaceState& spaces = m_Spaces;
    if (!m_Mouse.areMarkedDragged() || m_Mouse.isArranging()) return;
    if (spaces.m_bBackSpaceSampleTaken) return;
    spaces.m_bBackSpaceSampleTaken = true;
    spaces.m_bBackSpaceMarked = !m_Selection.noneInBackSpace();
}

void FrameLoop::checkPointerLeftWindow()
{
    DragDropState& dragDrop = m_DragDrop;
    const HWND under = windowUnderCursor();
    if (under && under == m_Calls.helperWindow()) {
        dragDrop.m_bPointerInWindow = true;
        return;
    }
    if (!dragDrop.m_bPointerInWindow) return;
    // Once per exit: the flag goes with it.
    const InputView held = m_Mouse.view();
    if (held.markedHeld && !held.arranging && !held.middleDrag && !dragDrop.m_bDraggingOut && held.heldAnchor)
        m_Calls.dragMarkedOut();
    setSystemCursorVisible(true);
    dragDrop.m_bPointerInWindow = false;
}

void FrameLoop::collectLoadedPictures()
{
    WorkerThreads& workers = m_Workers;
    if (workers.m_TexturePollTimer.elapsedMilliseconds() <= kPollMilliseconds) return;
    workers.deliverLoadedPictures(m_Items);
    workers.m_TexturePollTimer.start();
}

void FrameLoop::samplePicturesWaiting()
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

void FrameLoop::updateMenuOrModeActive()
{
    const GestureState& gestures = m_Gestures;
    m_FrameFlags.m_bMenuOrModeActive = m_Menus.isAnyOpen() || m_Menus[PopupMenuId::MoveCopyPaste].isOpen() ||
                                       gestures.m_SelectGroupGestureMenu.isOpen() || gestures.m_bSortingCircleShown ||
                                       gestures.m_YesNoQuestion.isShown() || m_Mouse.isArranging();
}

void FrameLoop::updateControls()
{
    m_TopBar.updateTopBar();
    for (PopupMenuId id : PopupMenus::UpdateOrderBeforeGestures) m_Menus[id].update();
    m_Gestures.m_SelectionGestureMenu.update();
    m_Gestures.m_NavigationGestureMenu.update();
    m_Gestures.m_SelectGroupGestureMenu.update();
    m_Gestures.m_YesNoQuestion.update();
    for (PopupMenuId id : PopupMenus::UpdateOrderAfterGestures) m_Menus[id].update();
}

void FrameLoop::storeFramePointer()
{
    HoverState& hover = m_Hover;
    hover.m_FramePointer = m_Calls.pointer();
    // The first help texts (phase 15) have read the previous frame's.
    hover.m_bIconHovered = false;
    SceneElements& scene = m_Scene;
    if (scene.m_pInfoText) scene.m_pInfoText->setText(m_FrameFlags.m_InfoLine);
}

void FrameLoop::sortForFrame()
{
    if (m_Scene.m_pScreenSpaceSpriteBlock) m_Scene.m_pScreenSpaceSpriteBlock->sortSprites(false);
    sortIconsForFrame();
    if (m_Scene.m_pDesktopBlock) m_Scene.m_pDesktopBlock->sortRenderables(false);
    if (m_Scene.m_pScreenSpace1Block) m_Scene.m_pScreenSpace1Block->sortRenderables(false);
    if (m_Scene.m_pBackSpaceBlock) m_Scene.m_pBackSpaceBlock->sortRenderables(true);
}

void FrameLoop::drawPendingLabels()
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

// ---- Phase 20 -------------------------------------------------------------------------------

void FrameLoop::carryMarkedToJumper()
{
    Icon* jumper = m_Hover.m_pHoveredIcon;
    if (!jumper || !jumper->isJumper() || jumper->isMarked() || !m_Mouse.view().markedHeld || m_Mouse.isArranging() ||
        m_Mouse.view().middleDrag)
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

void FrameLoop::updateCarryAndGroups()
{
    carryMarkedToJumper();
    for (const tz2::PtrOf<Group>& group : m_Items.m_Groups) group->update();
    HoverState& hover = m_Hover;
    hover.m_pHighlightedGroup = hover.m_pHoveredGroup;
    if (Group* drop = m_Mouse.view().dropGroup) hover.m_pHighlightedGroup = hover.m_pHoveredGroup = drop;
}

// ---- Phases 25 to 27 --------------------------------------------------------------------------

void FrameLoop::pollFolderWhenDue()
{
    if (m_Workers.m_FolderPollTimer.elapsedMilliseconds() <= kPollMilliseconds) return;
    m_Workers.m_FolderPollTimer.start();
    if (m_Workers.takeFolderChanged()) m_Calls.syncDesktopFolder();
}

void FrameLoop::updateLayoutSaveDelay()
{
    m_Calls.saveLayoutWhenDue();
    // A config.ini save that waits.
    m_Calls.saveConfigWhenDue();
}

void FrameLoop::decideKeepRunning()
{
    const InputView input = m_Mouse.view();
    bool keep = m_FrameFlags.m_bAnimating;
    keep = keep || (input.leftDown && input.markedHeld);
    // Labels wait, or the one report of the start's labels does; after the
    // first frame not while all wait for the painter's thread, whose next
    // picture wakes the loop.
    const LabelQueue& labels = m_IconDrawing.m_PendingLabels;
    const bool forPainter = m_bFirstFramePresented && labels.isWaitingForPainter();
    keep = keep ||
           (!forPainter && (!labels.isEmpty() || (m_bFirstFramePresented && !m_IconDrawing.m_bPendingLabelsReported)));
    keep = keep || m_Views.m_CameraMove.moving;
    keep = keep || (input.leftDown && (m_Hover.m_bOverResizeHandle || input.resizing));
    // A requested screenshot waits for its frame.
    keep = keep || m_Calls.isScreenshotPending();
    m_Calls.setKeepRunning(keep);
    if (!keep) m_DeadlineTimer.schedule(millisecondsToNextDeadline());
}

// ---- The deadline timer --------------------------------------------------------------------

// The next deadline of a sleeping loop (a save, a removal, a throttled
// folder change, the centred message, the camera path), in ms.
std::optional<double> FrameLoop::millisecondsToNextDeadline() const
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
    if (const std::optional<double> retry = m_ConfigSave.millisecondsToDue()) consider(*retry);
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_RemovedIcons)
        consider(double(FrameLoop::kRemovalMilliseconds) - double(icon->getRemovalTime()));
    // A change the watcher reported while the poll was throttled.
    if (m_Workers.m_ListenToDir && m_Workers.m_ListenToDir->hasChanged())
        consider(kPollMilliseconds - m_Workers.m_FolderPollTimer.elapsedMilliseconds());
    // Pictures the loader finished while their poll was throttled.
    if (m_FrameFlags.m_bPicturesWaiting)
        consider(kPollMilliseconds - m_Workers.m_TexturePollTimer.elapsedMilliseconds());
    if (const std::optional<double> message = m_Overlays.centredMessage().millisecondsToDeadline()) consider(*message);
    if (const std::optional<double> path = m_Calls.millisecondsToCameraPathDeadline()) consider(*path);
    return next;
}
