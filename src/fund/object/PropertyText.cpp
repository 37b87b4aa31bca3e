/*
 * Converts property values to wide text and back, so that a text which cannot be read as a number
 * leaves the old value standing. Compound numeric types share one position that moves through the
 * text from component to component, and a failed component ends the read with the earlier ones
 * already stored. Plain strings, file names and lists of strings are instead replaced as a whole.
 * The word writer and word reader are a matched pair: the quoting rules of one are what the other
 * undoes, so they must change together.
 */
#include "fund/object/PropertyText.h"

#include "fund/math/MathText.h"
#include "fund/scalartypes/string/StringConversion.h"

#include <cstdint>

namespace tz2 {
namespace {

// Both word helpers use this one test, so a word the writer leaves bare holds nothing the reader
// would split at.
bool isSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f'; }

// Reads the components in order, stopping at the first one the text lacks.
template <class N, std::size_t Count>
void readComponents(const std::wstring& text, N* (&&components)[Count])
{
    // Shared by all components, so each read starts where the last one ended. With "5 x" read into
    // (1, 2), the first component becomes 5, the second read fails, and the result is (5, 2).
    std::size_t pos = 0;
    for (N* component : components)
        if (!readPropertyNumber(text, pos, *component)) return;
}

} // namespace

bool readPropertyNumber(const std::wstring& text, std::size_t& pos, int& value)
{
    // Parsing into a local keeps the caller's value untouched when no number is found.
    int read = 0;
    if (!readNumber(text, pos, read)) return false;
    value = read;
    return true;
}

bool readPropertyNumber(const std::wstring& text, std::size_t& pos, float& value)
{
    float read = 0.0f;
    if (!readNumber(text, pos, read)) return false;
    value = read;
    return true;
}

bool readPropertyNumber(const std::wstring& text, std::size_t& pos, bool& value)
{
    // A number such as 2 parses well but is refused here, after the parse has already moved its
    // position. Working on a copy keeps the caller's position in front of the refused number.
    std::size_t at = pos;
    int read = 0;
    if (!readNumber(text, at, read) || (read != 0 && read != 1)) return false;
    pos = at;
    value = read == 1;
    return true;
}

void writePropertyWord(std::wstring& out, const std::wstring& word)
{
    // An empty word must be quoted, since written bare it would leave nothing to read back. The
    // empty test also guards the look at the first character. A quote further inside, as in a"b,
    // needs no quoting because the reader treats a quote specially only at the start of a word.
    bool bare = !word.empty() && word[0] != L'"';
    for (wchar_t c : word)
        if (isSpace(c)) bare = false;
    if (bare) {
        out += word;
        return;
    }
    out += L'"';
    for (wchar_t c : word) {
        out += c;
        // Doubling lets the reader tell a quote in the content from the closing one.
        if (c == L'"') out += L'"';
    }
    out += L'"';
}

bool readPropertyWord(const std::wstring& text, std::size_t& pos, std::wstring& word)
{
    while (pos < text.size() && isSpace(text[pos])) ++pos;
    if (pos >= text.size()) return false;
    std::wstring result;
    if (text[pos] == L'"') {
        // Up to the closing quote ("" inside stands for one quote); an
        // unterminated word takes the rest of the text.
        ++pos;
        while (pos < text.size()) {
            if (text[pos] == L'"') {
                // Looks one character ahead to tell a doubled quote from the closing one. For
                // "a""b" c, the pair after a adds one quote, the quote after b ends the word, and
                // the position stops at the space before c.
                if (pos + 1 < text.size() && text[pos + 1] == L'"') {
                    result += L'"';
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            result += text[pos++];
        }
    } else {
        while (pos < text.size() && !isSpace(text[pos])) result += text[pos++];
    }
    // Assigned only now, so the early return above leaves the caller's word as it was.
    word = result;
    return true;
}

std::wstring PropertyText<bool>::write(const bool& value) { return toWString(value); }
void PropertyText<bool>::read(const std::wstring& text, bool& value)
{
    std::size_t pos = 0;
    // The result can be ignored: on failure the value simply stays as it was. Text after the
    // number is not looked at.
    readPropertyNumber(text, pos, value);
}

std::wstring PropertyText<int>::write(const int& value) { return toWString(value); }
void PropertyText<int>::read(const std::wstring& text, int& value)
{
    std::size_t pos = 0;
    readPropertyNumber(text, pos, value);
}

std::wstring PropertyText<unsigned>::write(const unsigned& value) { return toWString(value); }
void PropertyText<unsigned>::read(const std::wstring& text, unsigned& value)
{
    // Unsigned types have no position-based reader, so the whole text goes to the conversion, and
    // the local protects the old value if that fails.
    unsigned read = 0;
    if (tryFromString<unsigned>(text, read)) value = read;
}

std::wstring PropertyText<unsigned long>::write(const unsigned long& value) { return toWString(value); }
void PropertyText<unsigned long>::read(const std::wstring& text, unsigned long& value)
{
    unsigned long read = 0;
    if (tryFromString<unsigned long>(text, read)) value = read;
}

std::wstring PropertyText<float>::write(const float& value) { return toWString(value); }
void PropertyText<float>::read(const std::wstring& text, float& value)
{
    std::size_t pos = 0;
    readPropertyNumber(text, pos, value);
}

std::wstring PropertyText<std::string>::write(const std::string& value) { return toWide(value); }
// Unlike the numeric reads, this has no failure case: the old value is replaced whatever the text
// holds.
void PropertyText<std::string>::read(const std::wstring& text, std::string& value) { value = toNarrow(text); }

std::wstring PropertyText<std::wstring>::write(const std::wstring& value) { return value; }
void PropertyText<std::wstring>::read(const std::wstring& text, std::wstring& value) { value = text; }

std::wstring PropertyText<Vector2Int>::write(const Vector2Int& value) { return toWString(value); }
void PropertyText<Vector2Int>::read(const std::wstring& text, Vector2Int& value)
{
    readComponents<int>(text, {&value.x, &value.y});
}

std::wstring PropertyText<Vector2Float>::write(const Vector2Float& value) { return toWString(value); }
void PropertyText<Vector2Float>::read(const std::wstring& text, Vector2Float& value)
{
    readComponents<float>(text, {&value.x, &value.y});
}

std::wstring PropertyText<Vector3Float>::write(const Vector3Float& value) { return toWString(value); }
void PropertyText<Vector3Float>::read(const std::wstring& text, Vector3Float& value)
{
    readComponents<float>(text, {&value.x, &value.y, &value.z});
}

std::wstring PropertyText<Vector4Float>::write(const Vector4Float& value) { return toWString(value); }
void PropertyText<Vector4Float>::read(const std::wstring& text, Vector4Float& value)
{
    readComponents<float>(text, {&value.x, &value.y, &value.z, &value.w});
}

std::wstring PropertyText<RectInt>::write(const RectInt& value) { return toWString(value); }
void PropertyText<RectInt>::read(const std::wstring& text, RectInt& value)
{
    // The order of the addresses is the order of the numbers in the text. Reading "0 0 64" sets
    // left, top and right and keeps the old bottom.
    readComponents<int>(text, {&value.left, &value.top, &value.right, &value.bottom});
}

std::wstring PropertyText<RectFloat>::write(const RectFloat& value) { return toWString(value); }
void PropertyText<RectFloat>::read(const std::wstring& text, RectFloat& value)
{
    readComponents<float>(text, {&value.left, &value.top, &value.right, &value.bottom});
}

std::wstring PropertyText<ColorRGBAUChar>::write(const ColorRGBAUChar& value) { return toWString(value); }
void PropertyText<ColorRGBAUChar>::read(const std::wstring& text, ColorRGBAUChar& value)
{
    // The channels are bytes, for which there is no number reader, so each is read as an int and
    // then narrowed.
    std::uint8_t* channels[] = {&value.r, &value.g, &value.b, &value.a};
    std::size_t pos = 0;
    for (std::uint8_t* channel : channels) {
        int read = 0;
        // Out-of-range numbers wrap instead of being clamped: 300 is stored as 44 and -1 as 255.
        if (!readPropertyNumber(text, pos, read)) return;
        *channel = static_cast<std::uint8_t>(read & 0xFF);
    }
}

std::wstring PropertyText<ColorRGBAFloat>::write(const ColorRGBAFloat& value) { return toWString(value); }
void PropertyText<ColorRGBAFloat>::read(const std::wstring& text, ColorRGBAFloat& value)
{
    readComponents<float>(text, {&value.r, &value.g, &value.b, &value.a});
}

std::wstring PropertyText<Matrix4>::write(const Matrix4& value) { return toWString(value); }
void PropertyText<Matrix4>::read(const std::wstring& text, Matrix4& value)
{
    std::size_t pos = 0;
    // Fills the elements in storage order; a text with only five numbers changes the first five
    // and keeps the other eleven.
    for (float& element : value.m)
        if (!readPropertyNumber(text, pos, element)) return;
}

std::wstring PropertyText<Filename>::write(const Filename& value) { return value.getFullPath(); }
void PropertyText<Filename>::read(const std::wstring& text, Filename& value) { value = Filename(text.c_str()); }

std::wstring PropertyText<std::vector<std::wstring>>::write(const std::vector<std::wstring>& value)
{
    std::wstring out;
    for (const auto& element : value) {
        // Quoting keeps element boundaries: the elements a b, an empty one and c become "a b" "" c
        // with a space after each. The last space is harmless, as the reader reports no word when
        // only white space is left.
        writePropertyWord(out, element);
        out += L' ';
    }
    return out;
}

void PropertyText<std::vector<std::wstring>>::read(const std::wstring& text, std::vector<std::wstring>& value)
{
    // The list is replaced, not extended, so an empty text gives an empty list.
    value.clear();
    std::size_t pos = 0;
    std::wstring word;
    while (readPropertyWord(text, pos, word)) value.push_back(word);
}

} // namespace tz2
