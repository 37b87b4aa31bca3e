// The gestures part's delete gesture: the question square at the pointer, the stroke that darkens it and the release that deletes the marked icons.
#include "desktop/core/gestures/DesktopGestures.h"

#include "desktop/base/SceneElements.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/math/Angle.h"
#include "scene/graphic/Sprite.h"

#include <algorithm>
#include <cmath>

namespace {

// The delete gesture: the stroke counts beyond the first length, deletes
// at the second, and only towards the upper left.
constexpr float kDeleteGestureStart = 15.0f;
constexpr float kDeleteGestureEnd = 155.0f;
constexpr float kDeleteGestureFromDegrees = 210.0f;
constexpr float kDeleteGestureToDegrees = 245.0f;

// A stroke as length in pixels and direction in degrees. Both direction limits are inclusive: 210
// and 245 still count.
struct DeleteStroke {
    float length = 0.0f;
    float degrees = 0.0f;
    bool towardsBin() const { return degrees >= kDeleteGestureFromDegrees && degrees <= kDeleteGestureToDegrees; }
};

// Measures in renderer pixels: a move of -30, -40 gives a length of 50. The callers test the
// length before the direction, so the angle of a stroke that went nowhere decides nothing.
DeleteStroke strokeBetween(const tz2::Vector2Int& from, const tz2::Vector2Int& to)
{
    const tz2::Vector2Float d(float(to.x - from.x), float(to.y - from.y));
    DeleteStroke stroke;
    stroke.length = std::sqrt(d.x * d.x + d.y * d.y);
    float radians = 0.0f;
    tz2::vectorToAngle(radians, d);
    stroke.degrees = radians * 180.0f / 3.14159265f;
    return stroke;
}

} // namespace

void DesktopGestures::beginDeleteGesture()
{
    if (m_State.m_bDeleteGestureActive || m_Parts.items.m_MarkedIcons.empty()) return;
    const tz2::Vector2Float pointer = m_Host.getPointer();
    const tz2::Vector2Int size = m_Host.getRendererSize();
    if (tz2::Sprite* question = m_Parts.scene.m_pDelete.get()) {
        // The square is placed in fractions of the renderer, so the height is scaled to look
        // square in pixels: at 1920 by 1080 the half width 0.05 and half height 0.089 are both 96
        // pixels. A height of zero falls back to 1 instead of dividing by it.
        const float aspect = size.y > 0 ? float(size.x) / float(size.y) : 1.0f;
        const float halfWidth = 0.05f, halfHeight = 0.05f * aspect;
        question->setUVPosSize(tz2::RectFloat(pointer.x - halfWidth, pointer.y - halfHeight, pointer.x + halfWidth,
                                              pointer.y + halfHeight));
        // White until the stroke darkens it: a gesture cancelled before
        // shows no grey of the last one.
        question->setColor(tz2::ColorRGBAUChar(255, 255, 255, 255));
        question->setVisible(true);
    }
    m_State.m_bDeleteGestureActive = true;
    // The pointer is a fraction here, while later moves are read in pixels; the start is converted
    // once so both ends share a unit. 0.5 of a width of 1920 becomes 960.
    m_State.m_DeleteGestureStart = tz2::Vector2Int(int(pointer.x * float(size.x)), int(pointer.y * float(size.y)));
}

void DesktopGestures::cancelDeleteGesture()
{
    m_State.m_bDeleteGestureActive = false;
    if (m_Parts.scene.m_pDelete) m_Parts.scene.m_pDelete->setVisible(false);
}

void DesktopGestures::trackDeleteGesture()
{
    if (!m_State.m_bDeleteGestureActive) return;
    const DeleteStroke stroke = strokeBetween(m_State.m_DeleteGestureStart, m_Host.getPointerPixel());
    tz2::Sprite* sprite = m_Parts.scene.m_pDelete.get();
    // Reset on each move, so a stroke drawn back to 15 pixels or less turns the square white
    // again.
    if (sprite) sprite->setColor(tz2::ColorRGBAUChar(255, 255, 255, 255));
    m_Parts.lang.selectGroup(L"info");
    if (m_Calls.showHelpText) m_Calls.showHelpText(m_Parts.lang.getText(L"deletequest"));
    if (stroke.length <= kDeleteGestureStart) return;
    if (!stroke.towardsBin()) {
        cancelDeleteGesture();
        return;
    }
    // Falls from 180 at 15 pixels to 100 at 155; 85 pixels give 140. One fast move can exceed 330
    // pixels and make the level negative, hence the clamp before the cast.
    const float level = 180.0f - (stroke.length - kDeleteGestureStart) * 80.0f / 140.0f;
    const unsigned char grey = static_cast<unsigned char>(std::max(0.0f, std::min(255.0f, level)));
    if (sprite) sprite->setColor(tz2::ColorRGBAUChar(grey, grey, grey, 255));
    if (stroke.length > kDeleteGestureEnd) {
        if (m_Calls.deleteMarkedIcons) m_Calls.deleteMarkedIcons();
        // Clears the active flag, so the button's later release finds no gesture in
        // `finishDeleteGesture` and does not delete a second time.
        cancelDeleteGesture();
    }
}

void DesktopGestures::finishDeleteGesture()
{
    if (!m_State.m_bDeleteGestureActive) return;
    // A release needs only the first length: 50 pixels in the right direction delete here, while
    // `trackDeleteGesture` would still wait for more than 155.
    const DeleteStroke stroke = strokeBetween(m_State.m_DeleteGestureStart, m_Host.getPointerPixel());
    if (stroke.length > kDeleteGestureStart && stroke.towardsBin() && m_Calls.deleteMarkedIcons)
        m_Calls.deleteMarkedIcons();
    cancelDeleteGesture();
}
