/*
 * Converts numbers to wide text and back with std::to_chars, std::from_chars and plain digit
 * arithmetic, none of which consults the locale. Integer reading rests on scanInteger, which
 * yields a sign and a 64-bit magnitude; its callers then check the range of their own type. Float
 * reading gathers the accepted characters in a narrow string first and converts that. Both work on
 * a copy of the position and store it only on success, so a failed read leaves the caller's
 * position where it was.
 */
#include "fund/scalartypes/string/StringConversion.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace tz2 {

namespace {

// White space of the "C" locale.
bool isSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

// Accepts ASCII digits only, which is why appendDigits can cast them to char without loss.
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

std::size_t skipSpace(const std::wstring& text, std::size_t pos)
{
    while (pos < text.size() && isSpace(text[pos])) ++pos;
    return pos;
}

// An optional sign and decimal digits after white space, starting at `pos`.
// Answers false when no digit follows or the magnitude does not fit in 64
// bits; on success `pos` is past the last digit.
bool scanInteger(const std::wstring& text, std::size_t& pos, bool& negative, std::uint64_t& magnitude)
{
    std::size_t at = skipSpace(text, pos);
    negative = false;
    magnitude = 0;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) {
        negative = text[at] == L'-';
        ++at;
    }
    // The digit must follow the sign directly: "-" and "- 5" both fail.
    if (at >= text.size() || !isDigit(text[at])) return false;
    const std::uint64_t maximum = std::numeric_limits<std::uint64_t>::max();
    for (; at < text.size() && isDigit(text[at]); ++at) {
        const unsigned digit = static_cast<unsigned>(text[at] - L'0');
        // Tests before multiplying, so the magnitude cannot wrap. With 1844674407370955161 so far,
        // a digit 5 gives exactly the 64-bit maximum and passes, while a digit 6 lowers the bound
        // to 1844674407370955160 and fails.
        if (magnitude > (maximum - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    pos = at;
    return true;
}

template <typename Unsigned>
bool readUnsigned(const std::wstring& text, Unsigned& out)
{
    out = 0;
    std::size_t pos = 0;
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!scanInteger(text, pos, negative, magnitude)) return false;
    // The range applies to the magnitude, before the sign is looked at.
    if (magnitude > std::numeric_limits<Unsigned>::max()) return false;
    // As a C++ input stream does, a minus sign negates within the type.
    out = static_cast<Unsigned>(magnitude);
    // In a 32-bit type "-1" has the magnitude 1, and 0 - 1 wraps to 4294967295. Unsigned
    // arithmetic makes this wrap well defined.
    if (negative) out = static_cast<Unsigned>(0u - out);
    return true;
}

template <typename Integer>
std::wstring integerToWString(Integer value)
{
    // The longest 64-bit integer takes 20 characters with its sign, so the buffer cannot run out.
    // std::to_chars writes no terminator, hence the explicit end in the result.
    char buffer[24];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::wstring(buffer, result.ptr);
}

// Sets hasDigits but does not clear it, so one flag covers the digits on both sides of the decimal
// point: "5." and ".5" count as numbers, "." does not.
void appendDigits(const std::wstring& text, std::size_t& pos, std::string& number, bool& hasDigits)
{
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        number += static_cast<char>(text[pos]);
        hasDigits = true;
    }
}

} // namespace

std::wstring toWString(int value) { return integerToWString(value); }

std::wstring toWString(unsigned value) { return integerToWString(value); }

std::wstring toWString(unsigned long value) { return integerToWString(value); }

// Writes the two forms that tryFromString<bool> reads back.
std::wstring toWString(bool value) { return value ? L"1" : L"0"; }

std::wstring toWString(float value)
{
    // Six significant digits in the shorter of fixed and exponent form, as
    // "%g" writes it (and as a default-formatted stream does).
    char buffer[64];
    // Six digits round 1234567 to "1.23457e+06", while 0.5 stays "0.5". Reading the text back can
    // therefore give a slightly different value.
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 6);
    return std::wstring(buffer, result.ptr);
}

std::wstring toWide(const std::string& text)
{
    std::wstring result(text.size(), L'\0');
    // Going through unsigned char keeps a byte such as 0xE9 at 0x00E9; a signed char would be
    // sign-extended to a different character.
    for (std::size_t i = 0; i < text.size(); ++i) result[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    return result;
}

std::string toNarrow(const std::wstring& text)
{
    std::string result(text.size(), '\0');
    // A unit such as 0x0141 becomes 0x41, the letter A. Text made by toWide comes back unchanged,
    // since its units all fit in 8 bits.
    for (std::size_t i = 0; i < text.size(); ++i) result[i] = static_cast<char>(static_cast<unsigned>(text[i]) & 0xFFu);
    return result;
}

bool readNumber(const std::wstring& text, std::size_t& pos, int& out)
{
    out = 0;
    std::size_t at = pos;
    bool negative = false;
    std::uint64_t magnitude = 0;
    if (!scanInteger(text, at, negative, magnitude)) return false;
    const std::uint64_t maxPositive = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    // The negative range reaches one further than the positive: 2147483648 is accepted only after
    // a minus sign.
    if (magnitude > maxPositive + (negative ? 1u : 0u)) return false;
    // Negated in 64 bits because 2147483648 does not fit in an int until it carries its sign.
    out = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
    pos = at;
    return true;
}

bool readNumber(const std::wstring& text, std::size_t& pos, float& out)
{
    out = 0.0f;
    // Collect the characters that form a decimal number (sign, digits, one
    // decimal point, an exponent only when digits follow its letter) and
    // convert just those: no "inf", "nan" or hexadecimal forms.
    std::size_t at = skipSpace(text, pos);
    std::string number;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-')) {
        // A leading plus is skipped but not copied, since std::from_chars does not accept one
        // there. In the exponent it does, so that sign is kept.
        if (text[at] == L'-') number += '-';
        ++at;
    }
    bool hasDigits = false;
    appendDigits(text, at, number, hasDigits);
    if (at < text.size() && text[at] == L'.') {
        number += '.';
        ++at;
        appendDigits(text, at, number, hasDigits);
    }
    if (!hasDigits) return false;
    if (at < text.size() && (text[at] == L'e' || text[at] == L'E')) {
        // The exponent is tried on its own position and text and joined only when it has digits:
        // "2e3" reads as 2000, while "2e" reads as 2 and leaves the position at the letter.
        std::size_t exponentAt = at + 1;
        std::string exponent = "e";
        if (exponentAt < text.size() && (text[exponentAt] == L'+' || text[exponentAt] == L'-')) {
            exponent += static_cast<char>(text[exponentAt]);
            ++exponentAt;
        }
        bool exponentDigits = false;
        appendDigits(text, exponentAt, exponent, exponentDigits);
        if (exponentDigits) {
            number += exponent;
            at = exponentAt;
        }
    }
    float value = 0.0f;
    const char* const end = number.data() + number.size();
    const std::from_chars_result result = std::from_chars(number.data(), end, value, std::chars_format::general);
    // A value beyond the float range, such as "1e99", is reported through ec; out then keeps the 0
    // set at the start.
    if (result.ec != std::errc() || result.ptr != end) return false;
    out = value;
    pos = at;
    return true;
}

template <>
bool tryFromString<int>(const std::wstring& text, int& out)
{
    std::size_t pos = 0;
    return readNumber(text, pos, out);
}

template <>
bool tryFromString<unsigned>(const std::wstring& text, unsigned& out)
{
    return readUnsigned(text, out);
}

template <>
bool tryFromString<unsigned long>(const std::wstring& text, unsigned long& out)
{
    return readUnsigned(text, out);
}

template <>
bool tryFromString<bool>(const std::wstring& text, bool& out)
{
    out = false;
    int number = 0;
    if (!tryFromString<int>(text, number)) return false;
    // Only the number read counts, not what follows it: "1abc" gives true, while "2" fails and
    // leaves out false.
    if (number != 0 && number != 1) return false;
    out = number == 1;
    return true;
}

template <>
bool tryFromString<float>(const std::wstring& text, float& out)
{
    std::size_t pos = 0;
    return readNumber(text, pos, out);
}

} // namespace tz2
