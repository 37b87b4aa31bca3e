// What the gesture menus and the yes/no question read of the desktop and fire in it, over the parts they read and the slots of GestureMenuCalls.
#include "desktop/core/gestures/GestureMenuHost.h"

#include "desktop/base/DesktopSettings.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/SortOptions.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/MouseRouter.h"
#include "fund/io/file/logger/Logger.h"

// Gives the gesture menus and the yes/no question their access to the desktop without tying them
// to the application. Radii, sort direction, marked icons and mouse state are read from the parts
// when asked for, while the pointer, the renderer's size, the loop flags and the camera moves go
// through function slots. An unset slot yields zeros or does nothing, so a caller must cope with a
// renderer size of 0 by 0. Requests about the press and the selection are passed straight to the
// mouse router.
GestureMenuHost::GestureMenuHost(const GestureMenuParts& parts, GestureMenuCalls calls)
    : m_Parts(parts), m_Calls(std::move(calls))
{}

tz2::Vector2Float GestureMenuHost::getPointer() const
{
    // A fraction of the renderer, not pixels: `beginDeleteGesture` multiplies it by the renderer's
    // size.
    return m_Calls.pointer ? m_Calls.pointer() : tz2::Vector2Float(0.0f, 0.0f);
}

tz2::Vector2Int GestureMenuHost::getPointerPixel() const
{
    return m_Calls.pointerPixel ? m_Calls.pointerPixel() : tz2::Vector2Int(0, 0);
}

tz2::Vector2Int GestureMenuHost::getRendererSize() const
{
    // Zero when unset, so divide by it only after a test, as `beginDeleteGesture` does with the
    // height.
    return m_Calls.rendererSize ? m_Calls.rendererSize() : tz2::Vector2Int(0, 0);
}

float GestureMenuHost::getMinRadius() const { return m_Parts.settings.m_fMinRadius; }
float GestureMenuHost::getMaxRadius() const { return m_Parts.settings.m_fMaxRadius; }
bool GestureMenuHost::isLeftDown() const { return m_Parts.mouse.view().leftDown; }

tz2::Vector2Int GestureMenuHost::getPressPixel() const { return m_Parts.mouse.view().leftPressPixel; }

SelectionTools& GestureMenuHost::getSelectionTools() { return m_Parts.mouse.selectionTools(); }
bool GestureMenuHost::hasMarkedIcons() const { return !m_Parts.items.m_MarkedIcons.empty(); }
bool GestureMenuHost::isSortAscending() const { return m_Parts.sortOptions.ascending; }

void GestureMenuHost::markAnimating()
{
    // Calling an empty `std::function` throws, hence the test before this and the other slots.
    if (m_Calls.markAnimating) m_Calls.markAnimating();
}

void GestureMenuHost::keepRunning()
{
    if (m_Calls.keepRunning) m_Calls.keepRunning();
}

void GestureMenuHost::log(const std::string& line) { tz2::getLogger().write(line).endLine(); }
// The router is no optional slot, so its forwards have no such test; it must exist before the
// first of these calls.
void GestureMenuHost::dropPendingSelection() { m_Parts.mouse.dropPendingSelection(); }

void GestureMenuHost::measureStrokesFrom(const tz2::Vector2Int& pixel) { m_Parts.mouse.measureStrokesFrom(pixel); }

void GestureMenuHost::notePressClosedGesture() { m_Parts.mouse.notePressClosedGesture(); }

void GestureMenuHost::letGoOfLeftButton() { m_Parts.mouse.letGoOfLeftButton(); }

void GestureMenuHost::zoomToIconAt(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly,
                                   bool includeText)
{
    if (m_Calls.zoomToIconAt) m_Calls.zoomToIconAt(point, includeMarked, sameSpaceOnly, includeText);
}

void GestureMenuHost::stepCameraPathBack()
{
    if (m_Calls.stepCameraPathBack) m_Calls.stepCameraPathBack();
}

void GestureMenuHost::stepCameraPathForward()
{
    if (m_Calls.stepCameraPathForward) m_Calls.stepCameraPathForward();
}

void GestureMenuHost::zoomOutToTop()
{
    // Like the other camera moves it reports nothing back, so the caller cannot tell an unset slot
    // from a move made.
    if (m_Calls.zoomOutToTop) m_Calls.zoomOutToTop();
}

void GestureMenuHost::armGroupDrawing(GroupShape shape, bool reverse) { m_Parts.mouse.armGroupDrawing(shape, reverse); }
