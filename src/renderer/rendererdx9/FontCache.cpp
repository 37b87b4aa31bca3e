#include "renderer/rendererdx9/FontCache.h"

#include "platform/UniqueHandle.h"

namespace tz2 {

int FontCache::getFont(IDirect3DDevice9* device, const std::wstring& face, int size, bool italic)
{
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const Entry& e = m_Entries[i];
        if (e.size == size && e.italic == italic && e.face == face) return static_cast<int>(i);
    }
    m_Entries.emplace_back();
    Entry& entry = m_Entries.back();
    entry.face = face;
    entry.size = size;
    entry.italic = italic;
    if (device) createFont(device, entry);
    return static_cast<int>(m_Entries.size() - 1);
}

ID3DXFont* FontCache::getD3DXFont(int index) const
{
    return isValidIndex(index) ? m_Entries[static_cast<size_t>(index)].font.get() : nullptr;
}

void FontCache::releaseFonts()
{
    for (Entry& e : m_Entries) e.font.reset();
}

void FontCache::restoreFonts(IDirect3DDevice9* device)
{
    if (!device) return;
    for (Entry& e : m_Entries)
        if (!e.font) createFont(device, e);
}

bool FontCache::createFont(IDirect3DDevice9* device, Entry& entry)
{
    int dotsPerInch = 96;
    if (const UniqueHandle<ScreenDcTraits<HDC>> screen{GetDC(nullptr)})
        dotsPerInch = GetDeviceCaps(screen.get(), LOGPIXELSY);
    const int height = -MulDiv(entry.size, dotsPerInch, 72);
    const HRESULT res = D3DXCreateFontW(device, height, 0, FW_DONTCARE, 0, entry.italic ? TRUE : FALSE, DEFAULT_CHARSET,
                                        OUT_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_MODERN | DEFAULT_PITCH,
                                        entry.face.c_str(), entry.font.outParam());
    if (FAILED(res)) {
        entry.font.reset();
        return false;
    }
    return true;
}

} // namespace tz2
