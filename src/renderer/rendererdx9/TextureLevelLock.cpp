/*
 * Fetches the level's description, then locks the whole level. Failure of either step leaves the
 * object unlocked, so callers must check isLocked before using row; the destructor unlocks only
 * what was locked.
 */
#include "renderer/rendererdx9/TextureLevelLock.h"

namespace tz2 {

TextureLevelLock::TextureLevelLock(IDirect3DTexture9* texture, UINT level, DWORD flags)
    : m_pTexture(texture), m_uLevel(level)
{
    if (!texture || FAILED(texture->GetLevelDesc(level, &m_Desc))) {
        m_Desc = D3DSURFACE_DESC();
        return;
    }
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(level, &locked, nullptr, flags))) return;
    m_bLocked = true;
    m_pBits = static_cast<std::uint8_t*>(locked.pBits);
    m_iPitch = locked.Pitch;
}

TextureLevelLock::~TextureLevelLock()
{
    if (m_bLocked) m_pTexture->UnlockRect(m_uLevel);
}

} // namespace tz2
