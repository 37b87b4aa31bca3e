// The Windows key sent on to the system, tagged, and never sent again when it comes back.
#include "desktop/interaction/input/WindowsKeyRelay.h"

WindowsKeyRelay::WindowsKeyRelay()
    : m_Send([](int key, bool up, ULONG_PTR tag) {
          keybd_event(static_cast<BYTE>(key), 0, up ? KEYEVENTF_KEYUP : 0, tag);
      }),
      m_ReadTag([] { return static_cast<ULONG_PTR>(GetMessageExtraInfo()); })
{}

bool WindowsKeyRelay::relayDown(int key)
{
    if (isEcho() || !m_Send) return false;
    m_Send(key, true, kTag);
    m_Send(key, false, kTag);
    return true;
}

bool WindowsKeyRelay::relayUp(int key)
{
    if (isEcho() || !m_Send) return false;
    m_Send(key, true, kTag);
    return true;
}
