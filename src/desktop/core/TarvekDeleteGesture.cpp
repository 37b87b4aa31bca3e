// Tarvek's delete gesture's stroke: the moves that darken the question and the release that deletes.
#include "desktop/core/Tarvek.h"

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

} // namespace

namespace {

struct DeleteStroke {
    float length = 0.0f;
    float degrees = 0.0f;
    bool towardsBin() const { return degrees >= kDeleteGestureFromDegrees && degrees <= kDeleteGestureToDegrees; }
};

DeleteStroke strokeBetween(const tz2::Vector2Int& from, int x, int y)
{
    const tz2::Vector2Float d(float(x - from.x), float(y - from.y));
    DeleteStroke stroke;
    stroke.length = std::sqrt(d.x * d.x + d.y * d.y);
    float radians = 0.0f;
    tz2::vectorToAngle(radians, d);
    stroke.degrees = radians * 180.0f / 3.14159265f;
    return stroke;
}

} // namespace

// A pointer move while the delete gesture runs.
void Tarvek::trackDeleteGesture()
{
    if (!m_Gestures.state().m_bDeleteGestureActive) return;
    const DeleteStroke stroke = strokeBetween(m_Gestures.state().m_DeleteGestureStart, getRendererX(), getRendererY());
    tz2::Sprite* sprite = m_Scene.m_pDelete.get();
    if (sprite) sprite->setColor(tz2::ColorRGBAUChar(255, 255, 255, 255));
    m_Lang.selectGroup(L"info");
    m_Frame.overlays().setHelpText(m_Lang.getText(L"deletequest"));
    if (stroke.length <= kDeleteGestureStart) return;
    if (!stroke.towardsBin()) {
        cancelDeleteGesture();
        return;
    }
    const float level = 180.0f - (stroke.length - kDeleteGestureStart) * 80.0f / 140.0f;
    const unsigned char grey = static_cast<unsigned char>(std::max(0.0f, std::min(255.0f, level)));
    if (sprite) sprite->setColor(tz2::ColorRGBAUChar(grey, grey, grey, 255));
    if (stroke.length > kDeleteGestureEnd) {
        m_Files.deleteMarkedIcons();
        cancelDeleteGesture();
    }
}

// The release that ends the delete gesture (its pointer moves:
// `trackDeleteGesture`), which deletes after a drag to the upper left.
void Tarvek::finishDeleteGesture()
{
    if (!m_Gestures.state().m_bDeleteGestureActive) return;
    const DeleteStroke stroke = strokeBetween(m_Gestures.state().m_DeleteGestureStart, getRendererX(), getRendererY());
    if (stroke.length > kDeleteGestureStart && stroke.towardsBin()) m_Files.deleteMarkedIcons();
    cancelDeleteGesture();
}
