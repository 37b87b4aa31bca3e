// Tarvek's left button handlers, forwards to the mouse router.
#include "desktop/core/Tarvek.h"

void Tarvek::onLeftButtonDown(int, tz2::events::Event*) { m_Mouse.onLeftDown(); }

void Tarvek::onLeftButtonUp(int, tz2::events::Event*) { m_Mouse.onLeftUp(); }
