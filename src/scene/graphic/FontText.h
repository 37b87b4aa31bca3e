// Text form of a Font as the "Font" property writes and reads it: the face,
// one blank, the size in decimal, one blank, the italic flag as "0" or "1"
// (Arial 10 0). A face that holds white space is written in double quotes
// ("Times New Roman" 12 1) so that it reads back in one piece.
//
// Reading takes the face as the first word (quoted or not), then the size
// and the flag; reading stops at the first of them the text does not give,
// which keeps its current value (a text "Verdana" changes only the face).
#pragma once

#include "fund/object/PropertyText.h"
#include "scene/graphic/Font.h"

#include <string>

namespace tz2 {

template <>
struct PropertyText<Font> {
    static std::wstring write(const Font& value);
    static void read(const std::wstring& text, Font& value);
};

} // namespace tz2
