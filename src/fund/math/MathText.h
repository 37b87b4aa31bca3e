// Text forms of the math and colour value types, as properties and settings
// read and write them.
//
// Written: the components in field order, each number as toWString writes
// it, separated by exactly one space. A Matrix4 is written row by row, with a
// space, a carriage return and a line feed after each of the first three
// rows. ColorRGBAUChar channels are written as integers 0 to 255.
//
// Read: the components in field order, separated by any white space; reading
// stops at the first text that is not a number. The components not read keep
// the start value: the identity's elements for a Matrix4, 0 for every other
// type. tryFromString answers true only when every component was read (so a
// text that names only the first row of a matrix answers false but still sets
// that row). ColorRGBAUChar channels are read as integers kept to their low
// byte (256 reads as 0).
#pragma once

#include "fund/math/Color.h"
#include "fund/math/Matrix4.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"
#include "fund/math/Vector3Float.h"
#include "fund/math/Vector4Float.h"
#include "fund/scalartypes/string/StringConversion.h"

#include <string>

namespace tz2 {

std::wstring toWString(const Vector2Float& value);
std::wstring toWString(const Vector2Int& value);
std::wstring toWString(const Vector3Float& value);
std::wstring toWString(const Vector4Float& value);
std::wstring toWString(const RectFloat& value);
std::wstring toWString(const RectInt& value);
std::wstring toWString(const ColorRGBAUChar& value);
std::wstring toWString(const ColorRGBAFloat& value);
std::wstring toWString(const Matrix4& value);

template <>
bool tryFromString<Vector2Float>(const std::wstring& text, Vector2Float& out);
template <>
bool tryFromString<Vector2Int>(const std::wstring& text, Vector2Int& out);
template <>
bool tryFromString<Vector3Float>(const std::wstring& text, Vector3Float& out);
template <>
bool tryFromString<Vector4Float>(const std::wstring& text, Vector4Float& out);
template <>
bool tryFromString<RectFloat>(const std::wstring& text, RectFloat& out);
template <>
bool tryFromString<RectInt>(const std::wstring& text, RectInt& out);
template <>
bool tryFromString<ColorRGBAUChar>(const std::wstring& text, ColorRGBAUChar& out);
template <>
bool tryFromString<ColorRGBAFloat>(const std::wstring& text, ColorRGBAFloat& out);
template <>
bool tryFromString<Matrix4>(const std::wstring& text, Matrix4& out);

} // namespace tz2
