/*
 * Checks the default and the comparison of Font, and its text form of face, size and italic flag.
 * Writing puts a face with blanks in quotes so that reading can find its end. Reading changes an
 * existing font and leaves alone what the text does not supply.
 */
#include "scene/graphic/FontText.h"

#include <gtest/gtest.h>

using namespace tz2;

namespace {

TEST(Font, DefaultIsArialTenUpright)
{
    const Font font;
    EXPECT_EQ(font.getFace(), L"Arial");
    EXPECT_EQ(font.getSize(), 10);
    EXPECT_FALSE(font.isItalic());
    EXPECT_EQ(font, Font(L"Arial", 10, false));
    // Faces are compared case-sensitively.
    EXPECT_NE(font, Font(L"arial", 10, false));
}

TEST(FontText, WritesFaceSizeAndFlag)
{
    struct Case {
        Font font;
        const wchar_t* text;
    };
    const Case cases[] = {
        {Font(), L"Arial 10 0"},
        {Font(L"Verdana", 12, true), L"Verdana 12 1"},
        {Font(L"Times New Roman", 9, false), L"\"Times New Roman\" 9 0"},
    };
    for (const Case& c : cases) EXPECT_EQ(PropertyText<Font>::write(c.font), c.text);
}

TEST(FontText, ReadsWhatItWritesAndKeepsWhatTheTextLacks)
{
    struct Case {
        const wchar_t* text;
        Font expected;
    };
    // Differs from the default font in all three values, so a kept value cannot be mistaken for a
    // default one.
    const Font start(L"Tahoma", 8, true);
    const Case cases[] = {
        {L"Verdana 12 1", Font(L"Verdana", 12, true)},
        {L"  Verdana\t14   0 ", Font(L"Verdana", 14, false)},
        {L"\"Times New Roman\" 12 1", Font(L"Times New Roman", 12, true)},
        {L"Courier", Font(L"Courier", 8, true)},
        {L"Courier 11", Font(L"Courier", 11, true)},
        {L"Courier x 0", Font(L"Courier", 8, true)},
        {L"Courier 11 7", Font(L"Courier", 11, true)},
        {L"", start},
    };
    // An unreadable size also ends the reading: "Courier x 0" keeps size 8 and stays italic
    // despite the 0.
    for (const Case& c : cases) {
        Font font = start;
        PropertyText<Font>::read(c.text, font);
        EXPECT_EQ(font, c.expected) << "text: " << testing::PrintToString(std::wstring(c.text));
    }
    // Quotes inside a face must survive as well.
    for (const Font& font : {Font(L"Times New Roman", 12, true), Font(L"Say \"hi\"", 3, false)}) {
        Font back;
        PropertyText<Font>::read(PropertyText<Font>::write(font), back);
        EXPECT_EQ(back, font);
    }
}

} // namespace
