// The frame's phases that place the selection aids, the cursor and the screen effects, and the line pool.
#include "desktop/core/frame/FrameLoop.h"

#include "scene/SceneHost.h"
#include "desktop/base/CameraViews.h"
#include "desktop/base/ColorScheme.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/base/FrameFlags.h"
#include "desktop/base/SceneElements.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/GestureState.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/PopupMenus.h"
#include "desktop/interaction/SelectionPlates.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/MouseRouter.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/Selection.h"
#include "fund/io/file/lang/Lang.h"
#include "desktop/core/frame/ScreenEffects.h"
#include "desktop/items/Icon.h"
#include "fund/object/PropertyTags.h"
#include "scene/graphic/Circle.h"
#include "scene/graphic/Line.h"
#include "scene/graphic/Rect.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "scene/graphic/postprocess/PostProcess.h"
#include "scene/renderop/Clear.h"
#include "scene/texture/Texture.h"

namespace {

const tz2::ColorRGBAUChar kOpaqueWhite(255, 255, 255, 255);

void placeRing(tz2::Circle* circle, const BrushRing& ring)
{
    if (!circle) return;
    circle->setRadius(ring.radius);
    circle->setCenter(ring.centre);
    if (ring.setsColor) circle->setColor(ring.color);
}

// The active view and the renderer's size.
ViewToPixels viewToPixels(const ViewState& views, const SpaceState& spaces, const tz2::SceneHost& host)
{
    const CameraView& active = activeView(views, spaces.m_bScreenSpaceMode);
    ViewToPixels mapping;
    mapping.view = CameraView{active.offsetX, active.offsetY, active.zoomX, active.zoomY};
    mapping.width = host.getRendererWidth();
    mapping.height = host.getRendererHeight();
    return mapping;
}

// A new stroke or frame line under "lines", drawn; the render lists are
// refilled.
tz2::PtrOf<tz2::Line> makePooledLine(const SceneElements& scene, tz2::SceneHost& host)
{
    // Without the "lines" node nothing would draw the line or keep it.
    if (!scene.m_pLines) return nullptr;
    tz2::PtrOf<tz2::Line> line = tz2::makePtr<tz2::Line>();
    line->setWidth(1.0f);
    line->setColor(tz2::ColorRGBAUChar(0, 0, 0, 255));
    scene.m_pLines->addLink(line.get(), tz2::tags::PropRenderingOperationDraw());
    host.invalidateRenderLists();
    return line;
}

} // namespace

CursorModeInput FrameLoop::cursorModeInput() const
{
    const Icon* hovered = m_Hover.m_pHoveredIcon;
    CursorModeInput input;
    input.moveButtonOn = m_TopBar.isMoveButtonOn();
    input.zoomButtonOn = m_TopBar.isZoomButtonOn();
    input.iconHovered = hovered != nullptr;
    input.hoveredIsMoveOrZoomButton = m_TopBar.isMoveOrZoomButton(hovered);
    const InputView view = m_Mouse.view();
    input.rightDown = view.rightDown;
    input.rightConsumed = view.rightDragged;
    input.zoomRect = view.zoomRect;
    input.middleDrag = view.middleDrag;
    return input;
}

// Phases of `updateFrame`, each named by its place in the frame. The
// logic is base/SelectionAids.h, core/frame/CursorMode.h and
// core/frame/ScreenEffects.h; a scene element the scene lacks is skipped.
// Phase 2: the rubber band, the brush's outer ring and the selection
// plates' frames in the selection colour of the frame (plates at alpha 60).
void FrameLoop::colourSelectionAids()
{
    const tz2::ColorRGBAUChar color = m_Mouse.view().leftDown ? m_Colors.m_ColorSel : m_Colors.m_ColorSelMarked;
    if (m_Scene.m_pRect1) m_Scene.m_pRect1->setColor(color);
    if (m_Scene.m_pCircle1) m_Scene.m_pCircle1->setColor(color);
    for (const tz2::PtrOf<tz2::Rect>& frame : m_SelectionPlates.m_SelectionFrames)
        if (frame) frame->setColor(color);
    for (const tz2::PtrOf<tz2::Sprite>& plate : m_SelectionPlates.m_SelectionPlateSprites)
        if (plate) plate->setColor(withAlpha(color, 60.0f));
    if (m_Scene.m_pRect2) m_Scene.m_pRect2->setColor(kOpaqueWhite);
    if (m_Scene.m_pCircle2) m_Scene.m_pCircle2->setColor(kOpaqueWhite);
}

// Phase 14: `m_Scene.m_iCursorMode` from the buttons, drags and the top
// bar (still the previous frame's hovered icon).
void FrameLoop::updateCursorMode() { m_Scene.m_iCursorMode = chooseCursorMode(cursorModeInput()); }

// Phase 16: the zoom rectangle's parameters, the corner label "infotr"
// made transparent, the screen edges and the back-space edge (which may
// show it again), then the zoom-out rectangle's parameters.
void FrameLoop::updateEdgesAndZoomEffect()
{
    const InputView view = m_Mouse.view();
    const tz2::RectFloat& r = view.zoomRectangle;
    const float rect[4] = {r.left, r.top, r.right, r.bottom};
    const ZoomRectParams zoom = zoomRectParams(view.zoomRect, view.zoomDirection, rect);
    tz2::PostProcess* world = m_Scene.m_pPpWorld.get();
    if (m_Scene.m_pPpRect) m_Scene.m_pPpRect->setParam0(zoom.zoomIn);
    if (world) {
        world->setParam3(opaqueColorParam(m_Colors.m_ColorDisabled));
        world->setParam2(zoom.zoomIn);
    }
    // Transparent unless the edges below show it again in this frame.
    if (m_Scene.m_pInfoTr) m_Scene.m_pInfoTr->setColor(withAlpha(kOpaqueWhite, 0.0f));
    m_Calls.updateScreenEdges();
    m_Calls.updateBackSpaceEdge();
    if (m_Scene.m_pPpScreenRect) m_Scene.m_pPpScreenRect->setParam0(zoom.zoomOut);
    if (world) world->setParam4(zoom.zoomOut);
}

// Phase 17: the running gesture's frame (a rectangle selection spans the
// pointer in a view that moved), then the rubber band of a running
// rectangle selection; both frames empty otherwise.
void FrameLoop::updateSelectionRectangle()
{
    m_Mouse.frame();
    tz2::Rect* outer = m_Scene.m_pRect1.get();
    tz2::Rect* inner = m_Scene.m_pRect2.get();
    const InputView view = m_Mouse.view();
    if (!view.isSelecting(SelectionToolRect)) {
        if (outer) outer->setRect(tz2::RectFloat());
        if (inner) inner->setRect(tz2::RectFloat());
        return;
    }
    const RubberBand band = rubberBand(view.selectionStart, m_Calls.pointer(), m_Calls.pointerPixel(),
                                       viewToPixels(m_Views, m_Spaces, m_SceneHost));
    if (outer && inner) {
        outer->setRect(band.outer);
        inner->setRect(band.inner);
    }
}

// Phase 21: the brush's start point and rings, the free-line stroke's
// lines (taken from the line pool).
void FrameLoop::updateBrushAndStroke()
{
    const ViewToPixels mapping = viewToPixels(m_Views, m_Spaces, m_SceneHost);
    const tz2::Vector2Float pointer = m_Calls.pointer();
    SelectionTools& tools = m_Mouse.selectionTools();
    const bool brushTool = tools.tool() == SelectionToolBrush;
    if (brushTool) tools.placeBrush(mapping.pointerToScene(pointer));

    BrushRingsInput brush;
    brush.brushTool = brushTool;
    const InputView view = m_Mouse.view();
    brush.brushSelecting = view.isSelecting(SelectionToolBrush);
    brush.gestureMenuShown = m_Gestures.m_SelectionGestureMenu.isOpen();
    brush.iconHovered = m_Hover.m_pHoveredIcon != nullptr;
    brush.radius = tools.brushRadius();
    const tz2::Vector2Int pixel = m_Calls.pointerPixel();
    brush.pointerPixel = tz2::Vector2Float(float(pixel.x), float(pixel.y));
    const BrushRings rings = brushRings(brush);
    placeRing(m_Scene.m_pCircle1.get(), rings.outer);
    placeRing(m_Scene.m_pCircle2.get(), rings.inner);

    if (view.selectionStroke)
        showStrokeLines(*view.selectionStroke, mapping, m_Scene.m_StrokeLines, m_Scene.m_LinePool, [this] {
            return m_Scene.m_LinePool.take([this] { return makePooledLine(m_Scene, m_SceneHost); });
        });
}

// Phase 23: the cursor sprite's picture, size and place, and which of it
// and the system cursor is seen.
void FrameLoop::updateCursorSprite()
{
    CursorSpriteInput input;
    input.mode = m_Scene.m_iCursorMode;
    input.moveButtonOn = m_TopBar.isMoveButtonOn();
    input.zoomButtonOn = m_TopBar.isZoomButtonOn();
    input.hoveredIsBarButton = m_TopBar.state().isButton(m_Hover.m_pHoveredIcon);
    const InputView view = m_Mouse.view();
    input.rightConsumed = view.rightDragged;
    input.middleUnmoved = view.middleDown && !view.middleDragged;
    input.iconDrag = view.markedHeld;
    input.rightDown = view.rightDown;
    input.pointer = m_Calls.pointer();
    input.pointerHeld = view.pointerHeld;
    input.heldPointer = view.heldPointer;
    input.rendererWidth = m_SceneHost.getRendererWidth();
    input.rendererHeight = m_SceneHost.getRendererHeight();
    const CursorSprite placed = placeCursorSprite(input);

    if (tz2::Sprite* sprite = m_Scene.m_pCursorSprite.get()) {
        if (placed.setsPicture) {
            tz2::Texture* const pictures[] = {m_Scene.m_pCursorTexture.get(), m_Scene.m_pTransformCursorTexture.get(),
                                              m_Scene.m_pScaleCursorTexture.get(), m_Scene.m_pLoopCursorTexture.get()};
            tz2::Texture* picture = pictures[static_cast<int>(placed.picture)];
            if (picture && sprite->getTexture() != picture) sprite->setTexture(picture, false);
        }
        sprite->setUVPosSize(placed.rect);
    }
    setSystemCursorVisible(placed.systemCursorVisible);
}

void FrameLoop::setSystemCursorVisible(bool visible)
{
    if (visible == m_bSystemCursorVisible) return;
    m_bSystemCursorVisible = visible;
    m_Calls.showSystemCursor(visible);
    if (m_Scene.m_pCursorSprite) m_Scene.m_pCursorSprite->setVisible(!visible);
}

// Phase 24: the clear colour, the scene bounds, the part of the view the
// scene covers and the world's tint.
void FrameLoop::updateSceneEffects()
{
    if (m_Scene.m_pClearBack) m_Scene.m_pClearBack->setColor(clearColor(m_Colors.m_ColorBackground));
    m_Calls.computeSceneBounds();
    if (tz2::PostProcess* world = m_Scene.m_pPpWorld.get()) {
        const tz2::Vector4Float coverage = sceneCoverage(m_Views.m_SceneBounds, m_Views.m_DesktopView);
        world->setParam0(coverage);
        world->setParam1(worldTint(coverage, m_Colors.m_ColorDisabled));
    }
}

tz2::Line* FrameLoop::takePooledLine()
{
    // The "lines" node keeps the line alive once the pool lets go of it.
    return m_Scene.m_LinePool.take([this] { return makePooledLine(m_Scene, m_SceneHost); }).get();
}
