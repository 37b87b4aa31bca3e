/*
 * Keeps D3DX fonts in a list that callers address by index. A lookup by face, size and italic flag
 * finds or appends an entry, and making an entry's font also makes fonts for the faces the
 * registry links to its face. For a given text, the glyphs missing in the entry's font and in the
 * linked ones are counted, and the font with the fewest gaps is chosen. Releasing drops the fonts
 * but not the entries, so an index stays good across a release and restore.
 */
#include "renderer/rendererdx9/FontCache.h"

#include "platform/UniqueHandle.h"

#include <vector>

namespace tz2 {

namespace {

// The faces the system links to `face` for the glyphs it lacks: the value of
// that name under FontLink\SystemLink, a list of "file,face[,scaling]"
// entries; entries naming only a file give no face. Empty when there is
// none.
std::vector<std::wstring> linkedFaces(const std::wstring& face)
{
    std::vector<std::wstring> faces;
    if (face.empty()) return faces;
    const wchar_t* key = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink";
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, face.c_str(), RRF_RT_REG_MULTI_SZ, nullptr, nullptr, &bytes) !=
            ERROR_SUCCESS ||
        bytes == 0)
        return faces;
    // The second call may write no more than the size the first one returned, so the extra
    // characters at the end stay zero and the walk below stops even when the stored list lacks its
    // terminators.
    std::vector<wchar_t> list(bytes / sizeof(wchar_t) + 2, L'\0');
    if (RegGetValueW(HKEY_LOCAL_MACHINE, key, face.c_str(), RRF_RT_REG_MULTI_SZ, nullptr, list.data(), &bytes) !=
        ERROR_SUCCESS)
        return faces;
    for (const wchar_t* entry = list.data(); *entry; entry += wcslen(entry) + 1) {
        const std::wstring text(entry);
        const size_t comma = text.find(L',');
        if (comma == std::wstring::npos) continue;
        const size_t end = text.find(L',', comma + 1);
        // For "a.ttf,Some Face,128" the commas are at 5 and 15, so 15 - 5 - 1 = 9 characters from
        // position 6 give "Some Face".
        std::wstring name = text.substr(comma + 1, end == std::wstring::npos ? std::wstring::npos : end - comma - 1);
        if (!name.empty() && name != face) faces.push_back(name);
    }
    return faces;
}

// How many characters of the text the font has no glyph for (control
// characters need none); `length` as many as the text has when the font
// cannot tell.
int missingGlyphs(ID3DXFont* font, const wchar_t* text, int length)
{
    std::vector<WORD> glyphs(size_t(length), 0);
    // The flag makes GDI report a missing glyph as 0xFFFF, which the loop below counts. The font's
    // own DC is used because it has the font selected.
    if (GetGlyphIndicesW(font->GetDC(), text, length, glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return length;
    int missing = 0;
    for (int i = 0; i < length; ++i)
        if (glyphs[size_t(i)] == 0xFFFF && text[i] >= 0x20) ++missing;
    return missing;
}

} // namespace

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

ID3DXFont* FontCache::getD3DXFontFor(int index, const wchar_t* text, int length) const
{
    ID3DXFont* font = getD3DXFont(index);
    if (!font || !text) return font;
    const Entry& entry = m_Entries[static_cast<size_t>(index)];
    if (entry.linked.empty()) return font;
    if (length < 0) length = static_cast<int>(wcslen(text));
    int fewest = missingGlyphs(font, text, length);
    for (const ComPtr<ID3DXFont>& linked : entry.linked) {
        if (fewest == 0) break;
        const int missing = missingGlyphs(linked.get(), text, length);
        // Strictly fewer: on a tie the entry's own font wins, and among linked fonts the earlier
        // link.
        if (missing < fewest) {
            fewest = missing;
            font = linked.get();
        }
    }
    return font;
}

void FontCache::releaseFonts()
{
    for (Entry& e : m_Entries) {
        e.font.reset();
        e.linked.clear();
    }
}

void FontCache::restoreFonts(IDirect3DDevice9* device)
{
    if (!device) return;
    for (Entry& e : m_Entries)
        if (!e.font) createFont(device, e);
}

bool FontCache::createFont(IDirect3DDevice9* device, Entry& entry)
{
    entry.font = createFace(device, entry.face, entry.size, entry.italic);
    entry.linked.clear();
    if (!entry.font) return false;
    // A linked face that cannot be made is skipped without failing the entry. The list therefore
    // holds no null font, which getD3DXFontFor relies on when it counts glyphs.
    for (const std::wstring& face : linkedFaces(entry.face))
        if (ComPtr<ID3DXFont> linked = createFace(device, face, entry.size, entry.italic))
            entry.linked.push_back(std::move(linked));
    return true;
}

ComPtr<ID3DXFont> FontCache::createFace(IDirect3DDevice9* device, const std::wstring& face, int size, bool italic)
{
    int dotsPerInch = 96;
    if (const UniqueHandle<ScreenDcTraits<HDC>> screen{GetDC(nullptr)})
        dotsPerInch = GetDeviceCaps(screen.get(), LOGPIXELSY);
    // Size 12 at 96 dots per inch gives -16; the negative sign asks for character height instead
    // of cell height.
    const int height = -MulDiv(size, dotsPerInch, 72);
    ComPtr<ID3DXFont> font;
    const HRESULT res =
        D3DXCreateFontW(device, height, 0, FW_DONTCARE, 0, italic ? TRUE : FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, FF_MODERN | DEFAULT_PITCH, face.c_str(), font.outParam());
    if (FAILED(res)) return {};
    return font;
}

} // namespace tz2
