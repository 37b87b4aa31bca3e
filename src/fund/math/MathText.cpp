/*
 * Converts vectors, rectangles, colours and matrices to text and back by way of flat number
 * arrays. A writer lays its components out in field order and hands them to joinNumbers; a reader
 * fills an array with start values, lets readNumbers replace as many as the text supplies and
 * builds the result from it. The order in a writer and its reader has to stay the same, or saved
 * text loads into the wrong fields. The target is assigned even when a reader answers false.
 */
#include "fund/math/MathText.h"

#include <cstddef>

namespace tz2 {

namespace {

// The separator goes before each number but the first, so there is none at either end: 3 and -4
// give "3 -4". The element type picks the toWString overload, int or float.
template <typename Number>
std::wstring joinNumbers(const Number* numbers, int count)
{
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += L' ';
        text += toWString(numbers[i]);
    }
    return text;
}

// Reads up to `count` numbers into `numbers`, stopping at the first one that
// does not parse; the rest keep what they held. True when all were read.
template <typename Number>
bool readNumbers(const std::wstring& text, Number* numbers, int count)
{
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        // Parsing goes through a local, so a number that fails leaves its array element at the
        // start value. For "1 2 x" read as a Vector3Float the third parse fails, and the result is
        // (1, 2, 0) with false.
        Number value;
        if (!readNumber(text, pos, value)) return false;
        numbers[i] = value;
    }
    // Text after the last wanted number is not looked at, so surplus components do not make the
    // read fail.
    return true;
}

} // namespace

std::wstring toWString(const Vector2Float& value)
{
    const float numbers[] = {value.x, value.y};
    return joinNumbers(numbers, 2);
}

std::wstring toWString(const Vector2Int& value)
{
    const int numbers[] = {value.x, value.y};
    return joinNumbers(numbers, 2);
}

std::wstring toWString(const Vector3Float& value)
{
    const float numbers[] = {value.x, value.y, value.z};
    return joinNumbers(numbers, 3);
}

std::wstring toWString(const Vector4Float& value)
{
    const float numbers[] = {value.x, value.y, value.z, value.w};
    return joinNumbers(numbers, 4);
}

std::wstring toWString(const RectFloat& value)
{
    const float numbers[] = {value.left, value.top, value.right, value.bottom};
    return joinNumbers(numbers, 4);
}

std::wstring toWString(const RectInt& value)
{
    const int numbers[] = {value.left, value.top, value.right, value.bottom};
    return joinNumbers(numbers, 4);
}

std::wstring toWString(const ColorRGBAUChar& value)
{
    // Widening the bytes to int makes the int overload print them as numbers rather than
    // characters.
    const int numbers[] = {value.r, value.g, value.b, value.a};
    return joinNumbers(numbers, 4);
}

std::wstring toWString(const ColorRGBAFloat& value)
{
    const float numbers[] = {value.r, value.g, value.b, value.a};
    return joinNumbers(numbers, 4);
}

std::wstring toWString(const Matrix4& value)
{
    std::wstring text;
    for (int row = 0; row < 4; ++row) {
        // The break goes between rows only, so the text does not end in a line feed.
        if (row > 0) text += L" \r\n";
        text += joinNumbers(value.m + row * 4, 4);
    }
    return text;
}

template <>
bool tryFromString<Vector2Float>(const std::wstring& text, Vector2Float& out)
{
    float numbers[2] = {0.0f, 0.0f};
    const bool complete = readNumbers(text, numbers, 2);
    out = Vector2Float(numbers[0], numbers[1]);
    return complete;
}

template <>
bool tryFromString<Vector2Int>(const std::wstring& text, Vector2Int& out)
{
    int numbers[2] = {0, 0};
    const bool complete = readNumbers(text, numbers, 2);
    out = Vector2Int(numbers[0], numbers[1]);
    return complete;
}

template <>
bool tryFromString<Vector3Float>(const std::wstring& text, Vector3Float& out)
{
    float numbers[3] = {0.0f, 0.0f, 0.0f};
    const bool complete = readNumbers(text, numbers, 3);
    out = Vector3Float(numbers[0], numbers[1], numbers[2]);
    return complete;
}

template <>
bool tryFromString<Vector4Float>(const std::wstring& text, Vector4Float& out)
{
    float numbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const bool complete = readNumbers(text, numbers, 4);
    out = Vector4Float(numbers[0], numbers[1], numbers[2], numbers[3]);
    return complete;
}

template <>
bool tryFromString<RectFloat>(const std::wstring& text, RectFloat& out)
{
    float numbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const bool complete = readNumbers(text, numbers, 4);
    out = RectFloat(numbers[0], numbers[1], numbers[2], numbers[3]);
    return complete;
}

template <>
bool tryFromString<RectInt>(const std::wstring& text, RectInt& out)
{
    int numbers[4] = {0, 0, 0, 0};
    const bool complete = readNumbers(text, numbers, 4);
    out = RectInt(numbers[0], numbers[1], numbers[2], numbers[3]);
    return complete;
}

template <>
bool tryFromString<ColorRGBAUChar>(const std::wstring& text, ColorRGBAUChar& out)
{
    // Read as int, not as bytes, so that values beyond a byte still parse and are cut down
    // afterwards: 300 becomes 44 and -1 becomes 255.
    int numbers[4] = {0, 0, 0, 0};
    const bool complete = readNumbers(text, numbers, 4);
    // Each channel keeps the low byte of the integer read.
    out = ColorRGBAUChar(static_cast<std::uint8_t>(numbers[0] & 0xFF), static_cast<std::uint8_t>(numbers[1] & 0xFF),
                         static_cast<std::uint8_t>(numbers[2] & 0xFF), static_cast<std::uint8_t>(numbers[3] & 0xFF));
    return complete;
}

template <>
bool tryFromString<ColorRGBAFloat>(const std::wstring& text, ColorRGBAFloat& out)
{
    float numbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const bool complete = readNumbers(text, numbers, 4);
    out = ColorRGBAFloat(numbers[0], numbers[1], numbers[2], numbers[3]);
    return complete;
}

template <>
bool tryFromString<Matrix4>(const std::wstring& text, Matrix4& out)
{
    Matrix4 result; // identity: elements the text does not supply keep it
    // The elements are filled in storage order, row by row. The text "2" sets only m[0] and
    // answers false, leaving a matrix that scales x by 2.
    const bool complete = readNumbers(text, result.m, 16);
    out = result;
    return complete;
}

} // namespace tz2
