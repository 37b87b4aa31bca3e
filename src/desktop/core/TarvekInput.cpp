// Tarvek's pointer (normalized, in renderer pixels, in scene units) and the left button's handlers, forwards to the mouse router.
#include "desktop/core/Tarvek.h"

#include "desktop/base/CameraViews.h"
#include "desktop/interaction/DragGeometry.h"

tz2::Vector2Float Tarvek::pointerNormalized() const { return tz2::Vector2Float(getNormalizedX(), getNormalizedY()); }

tz2::Vector2Int Tarvek::pointerPixel() const { return tz2::Vector2Int(getRendererX(), getRendererY()); }

tz2::Vector2Float Tarvek::pointerInScene() const
{
    return screenToScene(activeView(m_Views, m_Spaces.m_bScreenSpaceMode), pointerNormalized());
}

void Tarvek::onLeftButtonDown(int, tz2::events::Event*) { m_Mouse.onLeftDown(); }

void Tarvek::onLeftButtonUp(int, tz2::events::Event*) { m_Mouse.onLeftUp(); }
