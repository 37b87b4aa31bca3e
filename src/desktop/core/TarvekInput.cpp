// Tarvek's pointer (normalized and in renderer pixels) and the left button's handlers, forwards to the mouse router.
#include "desktop/core/Tarvek.h"

tz2::Vector2Float Tarvek::pointerNormalized() const { return tz2::Vector2Float(getNormalizedX(), getNormalizedY()); }

tz2::Vector2Int Tarvek::pointerPixel() const { return tz2::Vector2Int(getRendererX(), getRendererY()); }

void Tarvek::onLeftButtonDown(int, tz2::events::Event*) { m_Mouse.onLeftDown(); }

void Tarvek::onLeftButtonUp(int, tz2::events::Event*) { m_Mouse.onLeftUp(); }
