// A font description: face name, size in points and the italic flag.
//
// A plain value copied by value; the default is "Arial" at size 10, upright.
// Texts hand it to the renderer, which turns the size into a pixel height and
// keeps one device font per distinct description. Equality is exact (the
// face compares case-sensitively, as the renderer's font list does).
#pragma once

#include <string>

namespace tz2 {

class Font {
public:
    Font() = default;
    Font(const std::wstring& face, int size, bool italic) : m_Face(face), m_iSize(size), m_bItalic(italic) {}

    const std::wstring& getFace() const { return m_Face; }
    int getSize() const { return m_iSize; }
    bool isItalic() const { return m_bItalic; }

    bool operator==(const Font& other) const
    {
        return m_Face == other.m_Face && m_iSize == other.m_iSize && m_bItalic == other.m_bItalic;
    }
    bool operator!=(const Font& other) const { return !(*this == other); }

private:
    std::wstring m_Face = L"Arial";
    int m_iSize = 10;
    bool m_bItalic = false;
};

} // namespace tz2
