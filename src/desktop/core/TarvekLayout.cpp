// Tarvek's layout changes, which the per-frame update turns into a saved snapshot.
#include "desktop/core/Tarvek.h"

void Tarvek::markLayoutChanged()
{
    m_Layout.m_bLayoutChanged = true;
    setKeepRunning(true);
    m_Layout.m_LayoutChangeTimer.start();
}
