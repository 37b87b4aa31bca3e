// The resize of a back-space picture by a corner handle.
#include "desktop/interaction/input/gestures/PictureResizeGesture.h"

#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/items/Icon.h"

// Resizes one picture about the corner opposite the dragged handle. The constructor records both
// corners, the press point and the starting scale and position; each move works out a new scale
// and position from that record and applies them to the icon, and `cancel` writes the starting
// values back. The picture is held by a plain pointer, so `forgetIcon` has to be called when the
// icon goes.
PictureResizeGesture::PictureResizeGesture(const GestureContext& context, Icon& picture, int corner,
                                           const tz2::Vector2Float& pressPoint)
    : m_Context(context), m_pPicture(&picture), m_StartPosition(picture.getPosition())
{
    const tz2::Vector2Float topLeft = picture.getPosition();
    const tz2::Vector2Float bottomRight = picture.getBottomRight();
    // Corners: top-left, top-right, bottom-left, bottom-right; the fixed
    // corner is the opposite one.
    const tz2::Vector2Float corners[4] = {topLeft, tz2::Vector2Float(bottomRight.x, topLeft.y),
                                          tz2::Vector2Float(topLeft.x, bottomRight.y), bottomRight};
    m_Resize.draggedCorner = corners[corner];
    // The indices of opposite corners add up to 3: dragging the top-right one (1) fixes the
    // bottom-left one (2). `corner` must lie in 0 to 3, since it indexes the array directly.
    m_Resize.fixedCorner = corners[3 - corner];
    m_Resize.pressPoint = pressPoint;
    m_Resize.startScale = tz2::Vector2Float(picture.getScaleX(), picture.getScaleY());
}

void PictureResizeGesture::move(const PointerSample& pointer)
{
    if (!m_pPicture) return;
    const PictureResizeStep step = resizePicture(m_Resize, pointer.scene, m_pPicture->getPosition());
    m_pPicture->setScaleX(step.scale.x);
    m_pPicture->setScaleY(step.scale.y);
    m_pPicture->jumpToPosition(step.position);
    m_Context.desk.markLayoutChanged();
}

ReleaseOutcome PictureResizeGesture::release(MouseButton button, const PointerSample&)
{
    if (button == MouseButton::Left) end();
    return {};
}

void PictureResizeGesture::cancel()
{
    if (m_pPicture) {
        m_pPicture->setScaleX(m_Resize.startScale.x);
        m_pPicture->setScaleY(m_Resize.startScale.y);
        m_pPicture->jumpToPosition(m_StartPosition);
        m_Context.desk.markLayoutChanged();
    }
    end();
}

void PictureResizeGesture::forgetIcon(const Icon* icon)
{
    if (icon != m_pPicture) return;
    // Cleared so that a later `move` or `cancel` finds no picture to write to.
    m_pPicture = nullptr;
    end();
}

void PictureResizeGesture::describe(InputView& view) const { view.resizing = true; }
