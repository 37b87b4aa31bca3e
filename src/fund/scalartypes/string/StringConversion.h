// Conversions between numbers and wide text, and between narrow and wide
// text.
//
// These fix the program's number formats for settings files, property texts,
// log lines and on-screen numbers: plain decimal in the "C" locale, without
// digit grouping or fill characters, whatever locale the process runs in.
//
// Reading (fromString / tryFromString) skips leading white space and consumes
// as many characters as form a number of the requested type; anything after
// them is ignored ("12abc" reads as 12, "1.5 2" as 1.5). A bool is read as an
// integer that must be 0 or 1 ("true" and "false" are not accepted). Text
// that holds no such number, or a number outside the type's range, gives the
// neutral value 0 (false, 0.0f); tryFromString tells the caller by answering
// false. tryFromString always writes `out`: the value read or the neutral
// value. Reading never looks beyond the given text.
#pragma once

#include <cstddef>
#include <string>

namespace tz2 {

std::wstring toWString(int value);
std::wstring toWString(unsigned value);
std::wstring toWString(unsigned long value);
// "0" or "1".
std::wstring toWString(bool value);
// The default format of a wide output stream: up to six significant digits,
// exponent form only for very large or very small values.
std::wstring toWString(float value);

// Each byte becomes the character of the same value (no code page); the
// result has the same length.
std::wstring toWide(const std::string& text);
// Each UTF-16 unit keeps only its low 8 bits; the result has the same length.
std::string toNarrow(const std::wstring& text);

// Reads one number at `pos` by the rules above, as an input stream reads
// the next value: on success `pos` moves past the number (and the white space
// before it); on failure `out` is the neutral value and `pos` stays. Used to
// read the components of compound values one after the other.
bool readNumber(const std::wstring& text, std::size_t& pos, int& out);
bool readNumber(const std::wstring& text, std::size_t& pos, float& out);

// Declared for int, unsigned, unsigned long, bool and float here; the math
// value types add theirs in fund/math/MathText.h.
template <typename T>
bool tryFromString(const std::wstring& text, T& out);

// The value of `text`, or the neutral value when it holds none.
template <typename T>
T fromString(const std::wstring& text);

template <>
bool tryFromString<int>(const std::wstring& text, int& out);
template <>
bool tryFromString<unsigned>(const std::wstring& text, unsigned& out);
template <>
bool tryFromString<unsigned long>(const std::wstring& text, unsigned long& out);
template <>
bool tryFromString<bool>(const std::wstring& text, bool& out);
template <>
bool tryFromString<float>(const std::wstring& text, float& out);

template <typename T>
T fromString(const std::wstring& text)
{
    T value;
    tryFromString<T>(text, value);
    return value;
}

} // namespace tz2
