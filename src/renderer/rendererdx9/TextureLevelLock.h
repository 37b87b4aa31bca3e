// Scoped lock of one level of a Direct3D 9 texture: locks in the constructor,
// unlocks in the destructor. Rows are reached through the pitch that the
// lock reports, never through an assumed row length.
#pragma once

#include <d3d9.h>

#include <cstdint>

namespace tz2 {

class TextureLevelLock {
public:
    TextureLevelLock(IDirect3DTexture9* texture, UINT level, DWORD flags = 0);
    ~TextureLevelLock();
    TextureLevelLock(const TextureLevelLock&) = delete;
    TextureLevelLock& operator=(const TextureLevelLock&) = delete;

    bool isLocked() const { return m_bLocked; }
    // Row y of the level: pixel rows for plain formats, rows of 4 x 4 blocks
    // for DXT formats.
    std::uint8_t* row(int y) const { return m_pBits + static_cast<ptrdiff_t>(y) * m_iPitch; }
    int getPitch() const { return m_iPitch; }
    // The level's size in pixels (0 x 0 when the level does not exist).
    UINT getWidth() const { return m_Desc.Width; }
    UINT getHeight() const { return m_Desc.Height; }
    D3DFORMAT getFormat() const { return m_Desc.Format; }

private:
    IDirect3DTexture9* m_pTexture;
    UINT m_uLevel;
    bool m_bLocked = false;
    std::uint8_t* m_pBits = nullptr;
    int m_iPitch = 0;
    D3DSURFACE_DESC m_Desc = {};
};

// Bytes of one DXT1 level of w x h pixels as the engine's dump stores it:
// (w / 4) x (h / 4) x 8, so levels below 4 pixels take none.
inline size_t dxt1LevelBytes(UINT width, UINT height)
{
    return static_cast<size_t>(width / 4) * static_cast<size_t>(height / 4) * 8;
}

} // namespace tz2
