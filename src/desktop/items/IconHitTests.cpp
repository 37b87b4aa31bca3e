// The icon's hit tests and selection geometry: pointer, selection rectangle, free-hand polygon, highlight frame.
#include "desktop/items/Icon.h"

#include "desktop/base/SpaceState.h"
#include "desktop/items/IconGeometry.h"
#include "desktop/items/IconHost.h"
#include "scene/graphic/Sprite.h"

// Text and back-space pictures are tested against the rectangle their sprite holds, and are never
// hit without a sprite. Other icons use the screen rectangle of the last layout, which leaves out
// the label.
bool Icon::containsPoint(const tz2::Vector2Float& point) const
{
    if (isText() || m_bInBackSpace) return m_pPictureSprite && m_pPictureSprite->getUVPosSize().contains(point);
    return m_ScreenRect.contains(point);
}

float Icon::distanceToCentre(const tz2::Vector2Float& point) const { return (point - m_Centre).length(); }

// The test runs in scene units at the target position, not at the gliding one. Text and ordinary
// icons are hit as soon as the rectangle overlaps them, while a back-space picture must lie wholly
// inside it, so that a selection begun on top of a large picture does not take it along.
bool Icon::isHitBySelectionRect(const tz2::RectFloat& rect) const
{
    const tz2::Vector2Float& p = m_Position;
    if (isText())
        return !rect.isDisjoint(tz2::RectFloat(p.x, p.y, p.x + textWidth() * m_fSize, p.y + textHeight() * m_fSize));
    if (isBackSpacePicture())
        return rect.contains(tz2::RectFloat(p.x, p.y, p.x + m_fCurrentSize * m_fScaleX, p.y + getScaledHeight()));
    return !rect.isDisjoint(tz2::RectFloat(p.x, p.y, p.x + m_fSize, p.y + m_fSize * aspect()));
}

bool Icon::isPointInFreeSelection(const std::vector<tz2::Vector2Float>& stroke, const tz2::Vector2Float& point) const
{
    return m_pHost && isPointInPolygon(stroke, point);
}

// All four corners must lie inside the stroke; one outside ends the test. A mark set earlier is
// left alone in that case, as this method only sets marks.
void Icon::markIfInFreeSelection(const std::vector<tz2::Vector2Float>& stroke)
{
    if (!m_pHost || !m_bSelectable || m_bInScreenSpace != m_pHost->spaces.m_bScreenSpaceMode) return;
    // The box reaches into the label of an ordinary icon.
    const float w = isText() ? textWidth() * m_fSize : m_fSize;
    const float h = isText() ? textHeight() * m_fSize : 1.5f * m_fSize;
    const tz2::Vector2Float& p = m_Position;
    for (const tz2::Vector2Float& corner :
         {p, p + tz2::Vector2Float(w, h), p + tz2::Vector2Float(0.0f, h), p + tz2::Vector2Float(w, 0.0f)})
        if (!isPointInFreeSelection(stroke, corner)) return;
    m_bMarked = true;
}

void Icon::getSelectionRect(tz2::RectFloat& out) const
{
    const float screenAspect = aspect();
    if (isText()) {
        const float e = getSize();
        out = tz2::RectFloat(m_Centre.x - 1.618f * e, m_Centre.y - 1.618f * e * screenAspect, m_Centre.x + 1.618f * e,
                             m_Centre.y + 1.618f * e * screenAspect);
    } else if (m_bInBackSpace) {
        const float w = m_fCurrentSize * m_fScaleX, h = getScaledHeight();
        const float mx = m_CurrentPosition.x + w / 2.0f, my = m_CurrentPosition.y + h / 2.0f;
        out = tz2::RectFloat(mx - 1.318f * w, my - 1.318f * h, mx + 1.318f * w, my + 1.318f * h);
    } else {
        const float s = m_fCurrentSize;
        // The middle of picture and label.
        const float mx = m_CurrentPosition.x + s / 2.0f, my = m_CurrentPosition.y + 1.1111112f * s;
        out = tz2::RectFloat(mx - 1.618f * s, my - 1.618f * s * screenAspect, mx + 1.618f * s,
                             my + 1.618f * s * screenAspect);
    }
}
