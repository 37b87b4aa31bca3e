// Text forms of property values.
//
// `PropertyText<T>` converts one value type: `write` gives the text of a
// value, `read` updates a value from a text. Numbers inside compound values
// are written separated by exactly one space and read separated by any white
// space. Reading stops at the first component the text does not supply as a
// number; that component and the ones after it keep the value they had, so a
// property written with too few numbers keeps its old fields. A type without
// a specialisation cannot be used for a property; other layers add theirs
// (the scene's Font uses the word helpers below for its face name).
//
// Forms: bool "1"/"0" (read: the number 0 or 1); int, unsigned, unsigned long
// decimal; float as a wide output stream writes it (six significant digits);
// narrow strings widened byte by byte and cut back to bytes on reading; wide
// strings unchanged; vectors "x y", "x y z", "x y z w"; rectangles
// "left top right bottom"; ColorRGBAUChar four integers (read: each kept to
// its low byte); ColorRGBAFloat four numbers; Matrix4 16 numbers row by row
// with " \r\n" after each of the first three rows; Filename the full path;
// a list of wide strings every element followed by one space.
#pragma once

#include "fund/io/file/Filename.h"
#include "fund/math/Color.h"
#include "fund/math/Matrix4.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"
#include "fund/math/Vector3Float.h"
#include "fund/math/Vector4Float.h"

#include <cstddef>
#include <string>
#include <vector>

namespace tz2 {

template <class T>
struct PropertyText;

#define TZ2_PROPERTY_TEXT(Type)                                  \
    template <>                                                  \
    struct PropertyText<Type> {                                  \
        static std::wstring write(const Type& value);            \
        static void read(const std::wstring& text, Type& value); \
    };

TZ2_PROPERTY_TEXT(bool)
TZ2_PROPERTY_TEXT(int)
TZ2_PROPERTY_TEXT(unsigned)
TZ2_PROPERTY_TEXT(unsigned long)
TZ2_PROPERTY_TEXT(float)
TZ2_PROPERTY_TEXT(std::string)
TZ2_PROPERTY_TEXT(std::wstring)
TZ2_PROPERTY_TEXT(Vector2Int)
TZ2_PROPERTY_TEXT(Vector2Float)
TZ2_PROPERTY_TEXT(Vector3Float)
TZ2_PROPERTY_TEXT(Vector4Float)
TZ2_PROPERTY_TEXT(RectInt)
TZ2_PROPERTY_TEXT(RectFloat)
TZ2_PROPERTY_TEXT(ColorRGBAUChar)
TZ2_PROPERTY_TEXT(ColorRGBAFloat)
TZ2_PROPERTY_TEXT(Matrix4)
TZ2_PROPERTY_TEXT(Filename)
TZ2_PROPERTY_TEXT(std::vector<std::wstring>)

#undef TZ2_PROPERTY_TEXT

// Word helpers for text forms made of words (a font's face name, the elements
// of a list of strings). A word that is not empty, holds no white space and
// does not begin with a double quote is written as it is; any other word is
// written in double quotes with each quote inside doubled, so that it reads
// back in one piece ("Times New Roman" 12 0).
void writePropertyWord(std::wstring& out, const std::wstring& word);
// Skips white space at `pos` and reads one word (quoted or not) into `word`;
// false, `pos` at the end and `word` unchanged when only white space is left.
bool readPropertyWord(const std::wstring& text, std::size_t& pos, std::wstring& word);

// Read the next number at `pos`; on failure `value` and `pos` are unchanged.
bool readPropertyNumber(const std::wstring& text, std::size_t& pos, int& value);
bool readPropertyNumber(const std::wstring& text, std::size_t& pos, float& value);
// The number 0 or 1.
bool readPropertyNumber(const std::wstring& text, std::size_t& pos, bool& value);

} // namespace tz2
