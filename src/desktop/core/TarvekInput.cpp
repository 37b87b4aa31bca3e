// Tarvek's left button handlers, forwards to the mouse router.
#include "desktop/core/Tarvek.h"

void Tarvek::onLeftButtonDown(int, tz2::events::Event*) { m_Input.mouse().onLeftDown(); }

void Tarvek::onLeftButtonUp(int, tz2::events::Event*) { m_Input.mouse().onLeftUp(); }
