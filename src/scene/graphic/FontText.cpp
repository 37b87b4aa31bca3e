/*
 * Converts a Font to and from its property text, keeping current values for parts that cannot be
 * read.
 */
#include "scene/graphic/FontText.h"

#include "fund/scalartypes/string/StringConversion.h"

#include <cstddef>

namespace tz2 {

std::wstring PropertyText<Font>::write(const Font& value)
{
    std::wstring out;
    writePropertyWord(out, value.getFace());
    out += L' ';
    out += toWString(value.getSize());
    out += L' ';
    out += value.isItalic() ? L"1" : L"0";
    return out;
}

void PropertyText<Font>::read(const std::wstring& text, Font& value)
{
    std::wstring face = value.getFace();
    int size = value.getSize();
    bool italic = value.isItalic();
    std::size_t pos = 0;
    // The && stops at the first failed part, so the flag is not tried after a bad size.
    if (readPropertyWord(text, pos, face) && readPropertyNumber(text, pos, size)) readPropertyNumber(text, pos, italic);
    value = Font(face, size, italic);
}

} // namespace tz2
