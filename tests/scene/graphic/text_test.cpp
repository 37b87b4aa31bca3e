/*
 * Checks a text object: its text with a length kept beside it, a placement in pixels and
 * fractions, a font with its renderer index, and the saved form. Two properties are actions, run
 * by writing to them: one wraps the text to the rectangle, the other fits the rectangle to the
 * text. Both work from the text and rectangle already set, so the tests set those first.
 */
#include "scene/graphic/Text.h"

#include "scene/graphic/GraphicTestSupport.h"
#include "scene/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace tz2;
using scenetest::ByteWriter;

namespace {

// The recording renderer measures every character, the blank included, as
// 8 pixels wide.
class TextTest : public graphictest::SceneRendererTest {};

TEST_F(TextTest, NewTextHasTheDefaults)
{
    Ptr created(createObjectByName("Text"));
    auto* text = dynamic_cast<Text*>(created.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(created->getRtti()->getBase(), &Object::classRtti());
    EXPECT_EQ(text->getText(), L"");
    EXPECT_EQ(text->getLength(), 0);
    EXPECT_EQ(text->getFont(), Font(L"Arial", 10, false));
    EXPECT_EQ(text->getFontIndex(), 0);
    EXPECT_EQ(text->getAlignment(), 0);
    EXPECT_EQ(text->getColor(), ColorRGBAUChar(255, 255, 255, 255));
    EXPECT_EQ(text->getBorderColor(), ColorRGBAUChar(255, 255, 255, 255));
    EXPECT_TRUE(text->isVisible());
    EXPECT_FALSE(text->isBorderSet());
}

TEST_F(TextTest, PropertiesAreRegisteredInOrderUnderTheirTags)
{
    scenetest::expectPropertiesAndTags(Text::classRtti(), {{"Text", "PropText"},
                                                           {"Length", "PropTextLength"},
                                                           {"Alignment", "PropTextAlignment"},
                                                           {"Color", "PropColor"},
                                                           {"ScreenPosSize", "PropScreenPosSize"},
                                                           {"UVPosSize", "PropUVPosSize"},
                                                           {"Font", "PropFont"},
                                                           {"Visible", "PropVisible"},
                                                           {"ObjectAtScreenPos", "PropObjectAtScreenPos"},
                                                           {"BorderSet", "PropBorderSet"},
                                                           {"BorderColor", "PropBorderColor"},
                                                           {"OntoScreenSize", "PropOntoScreenSize"},
                                                           {"OntoTextSize", "PropOntoTextSize"}});
    const Rtti& record = Text::classRtti();
    EXPECT_FALSE(record.isPropertyWritable("Length"));
    EXPECT_TRUE(record.isPropertyWritable("OntoScreenSize"));
    Text text;
    // Wrapping would at least append a blank to this text, so finding it unchanged shows that
    // reading did not run the action.
    text.setText(L"unchanged");
    // Reading an action gives the empty text and runs nothing.
    EXPECT_EQ(record.getPropertyAsString("OntoScreenSize", &text), L"");
    EXPECT_EQ(record.getPropertyAsString("OntoTextSize", &text), L"");
    EXPECT_EQ(text.getText(), L"unchanged");
}

TEST_F(TextTest, SetTextSetsTheLengthAndNothingElse)
{
    Text text;
    text.setText(L"Hello");
    EXPECT_EQ(text.getLength(), 5);
    // Five characters need 40 pixels and the rectangle has 8, yet the text keeps its form: placing
    // alone does not break lines.
    text.setScreenPosSize(RectInt(0, 0, 8, 8));
    EXPECT_EQ(text.getText(), L"Hello");
    EXPECT_EQ(text.getUVPosSize(), RectFloat(0.0f, 0.0f, 0.008f, 8.0f / 700.0f));
    text.setUVPosSize(RectFloat(0.1f, 0.1f, 0.2f, 0.2f));
    EXPECT_EQ(text.getScreenPosSize(), RectInt(100, 70, 200, 140));
}

TEST_F(TextTest, WrapBreaksBetweenWordsAtTheRectangleWidth)
{
    struct Case {
        const char* name;
        const wchar_t* text;
        int width;
        const wchar_t* wrapped;
    };
    // Each word counts with the blank after it, and a line breaks before a word that would reach
    // the width. At 96 the first two words take 80 and fit, while the third would bring the line
    // to 120. At 80 the second word reaches the edge exactly and moves down. A word too wide by
    // itself still gets a break in front, so that text starts with one. Runs of white space, old
    // breaks included, count as one separator.
    const Case cases[] = {
        {"two lines", L"aaaa bbbb cccc", 96, L"aaaa bbbb \ncccc "},
        {"a line reaching the edge breaks", L"aaaa bbbb cccc", 80, L"aaaa \nbbbb \ncccc "},
        {"a word wider than the rectangle", L"abcdefghijkl", 80, L"\nabcdefghijkl "},
        {"empty text", L"", 80, L" "},
        {"old breaks and runs of white space", L"aaaa\n\tbbbb  \r\ncccc", 800, L"aaaa bbbb cccc "},
        {"trailing white space adds a blank", L"aaaa ", 800, L"aaaa  "},
    };
    for (const Case& c : cases) {
        Text text;
        text.setText(c.text);
        // The left edge of 30 tells width from right edge: at width 80 the right edge is 110, and
        // wrapping against that would keep two words, 80 pixels, on one line.
        text.setScreenPosSize(RectInt(30, 40, 30 + c.width, 100));
        Text::classRtti().setPropertyFromString("OntoScreenSize", &text, L"");
        EXPECT_EQ(text.getText(), c.wrapped) << c.name;
        // The length follows the wrapped text, added breaks and blanks included: the first row
        // grows from 14 to 16 characters.
        EXPECT_EQ(text.getLength(), static_cast<int>(std::wstring(c.wrapped).size())) << c.name;
    }
}

TEST_F(TextTest, FitMakesTheRectangleTheBoxOfTheTextAtItsCorner)
{
    Text text;
    text.setText(L"Hello");
    text.setScreenPosSize(RectInt(100, 50, 300, 90));
    // Measuring starts from a rectangle of the same 200 by 40 size at the origin, and the call
    // overwrites it with the box of the text. Adding the corner (100, 50) gives the expected
    // place, and the width shrinks to 5 × 8 = 40.
    RectInt measured(0, 0, 200, 40);
    renderer().measureText(L"Hello", 5, measured, 0);
    Text::classRtti().setPropertyFromString("OntoTextSize", &text, L"");
    EXPECT_EQ(text.getScreenPosSize(),
              RectInt(100 + measured.left, 50 + measured.top, 100 + measured.right, 50 + measured.bottom));
    EXPECT_EQ(text.getScreenPosSize().right - text.getScreenPosSize().left, 40);
    EXPECT_EQ(text.getUVPosSize().left, 0.1f);
}

TEST_F(TextTest, HitTestNeedsAVisibleOpaqueText)
{
    Text text;
    text.setScreenPosSize(RectInt(10, 10, 20, 20));
    EXPECT_TRUE(text.isAtScreenPos(Vector2Int(10, 20)));
    EXPECT_FALSE(text.isAtScreenPos(Vector2Int(21, 15)));
    text.setColor(ColorRGBAUChar(255, 255, 255, 0));
    EXPECT_FALSE(text.isAtScreenPos(Vector2Int(15, 15)));
    text.setColor(ColorRGBAUChar(255, 255, 255, 1));
    Text::classRtti().setPropertyFromString("Visible", &text, L"0");
    EXPECT_FALSE(text.isAtScreenPos(Vector2Int(15, 15)));
}

TEST_F(TextTest, FontPropertyTakesTheRendererIndexAndKeepsFacesWithSpaces)
{
    const int standard = renderer().getFont(L"Arial", 12, false);
    Text text;
    Text::classRtti().setPropertyFromString("Font", &text, L"Verdana 12 1");
    EXPECT_EQ(text.getFont(), Font(L"Verdana", 12, true));
    const int verdana = text.getFontIndex();
    EXPECT_NE(verdana, standard);
    // Asking the renderer again for the same face, size and flag gives the same index, so the
    // index identifies the font and is not a new number per call.
    EXPECT_EQ(renderer().getFont(L"Verdana", 12, true), verdana);

    // The quotes hold a face with blanks together, so that 9 and 0 are still read as size and
    // flag. The getter writes them as well, which lets its text be read back.
    Text::classRtti().setPropertyFromString("Font", &text, L"\"Times New Roman\" 9 0");
    EXPECT_EQ(text.getFont(), Font(L"Times New Roman", 9, false));
    EXPECT_NE(text.getFontIndex(), verdana);
    EXPECT_EQ(Text::classRtti().getPropertyAsString("Font", &text), L"\"Times New Roman\" 9 0");
    Text copy;
    Text::classRtti().setPropertyFromString("Font", &copy, Text::classRtti().getPropertyAsString("Font", &text));
    EXPECT_EQ(copy.getFontIndex(), text.getFontIndex());
}

scenetest::Bytes joined(scenetest::Bytes a, const scenetest::Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The length is a parameter of its own, apart from the content, so that the loading test can write
// records in which the two disagree. The order of the calls is the order in the file. The font is
// stored as face, size and flag, without the renderer's index.
ByteWriter textRecord(const std::wstring& content, int length)
{
    ByteWriter writer;
    writer.objectRecord("Text", L"label")
        .wide(content)
        .int32(length)
        .wide(L"Times New Roman")
        .int32(14)
        .boolean(true)
        .int32(48)
        .real(0.25f)
        .real(0.5f)
        .real(0.5f)
        .real(1.0f)
        .int32(0x40302010)
        .boolean(false)
        .boolean(true)
        .int32(0x04030201);
    return writer;
}

TEST_F(TextTest, SavedRecordIsExact)
{
    Text text;
    text.setName(L"label");
    text.setText(L"Hi there");
    text.setFont(Font(L"Times New Roman", 14, true));
    text.setAlignment(48);
    // At 1000 by 700 these pixels give 250 / 1000, 350 / 700, 500 / 1000 and 700 / 700, the 0.25,
    // 0.5, 0.5 and 1 of the record.
    text.setScreenPosSize(RectInt(250, 350, 500, 700));
    text.setColor(ColorRGBAUChar(0x10, 0x20, 0x30, 0x40));
    text.setVisible(false);
    text.setBorderSet(true);
    text.setBorderColor(ColorRGBAUChar(1, 2, 3, 4));
    const scenetest::Bytes record = textRecord(L"Hi there", 8).bytes();
    EXPECT_EQ(scenetest::savedBytes(text), joined(ByteWriter().int32(1).bytes(), record));
    EXPECT_EQ(text.getDiskSpace(), static_cast<int>(record.size()));
}

TEST_F(TextTest, LoadingUsesTheCurrentRendererSizeAndClampsTheLength)
{
    struct Case {
        int savedLength;
        int loadedLength;
    };
    // A stored length is held between 0 and the real length of 3: 99 becomes 3 and -4 becomes 0. A
    // shorter one such as 2 is kept, and the text itself is not cut to it.
    const Case cases[] = {{3, 3}, {2, 2}, {99, 3}, {-4, 0}};
    useRenderer(2000, 1000);
    for (const Case& c : cases) {
        const scenetest::Bytes file = joined(ByteWriter().int32(1).bytes(), textRecord(L"abc", c.savedLength).bytes());
        Stream stream(static_cast<int>(file.size()));
        for (unsigned char byte : file) stream.writeUChar(byte);
        stream.rewind();
        Serialization loader;
        ASSERT_TRUE(loader.load(stream));
        Ptr root(loader.getRoot());
        auto* text = dynamic_cast<Text*>(root.get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getLength(), c.loadedLength) << "saved " << c.savedLength;
        EXPECT_EQ(text->getText(), L"abc");
        EXPECT_EQ(text->getName(), L"label");
        EXPECT_EQ(text->getScreenPosSize(), RectInt(500, 500, 1000, 1000));
        EXPECT_EQ(text->getFont(), Font(L"Times New Roman", 14, true));
        // The index has to match the current renderer's own, as the file carries none.
        EXPECT_EQ(text->getFontIndex(), renderer().getFont(L"Times New Roman", 14, true));
        EXPECT_EQ(text->getAlignment(), 48);
        EXPECT_EQ(text->getColor(), ColorRGBAUChar(0x10, 0x20, 0x30, 0x40));
        EXPECT_FALSE(text->isVisible());
        EXPECT_TRUE(text->isBorderSet());
        EXPECT_EQ(text->getBorderColor(), ColorRGBAUChar(1, 2, 3, 4));
    }
}

} // namespace
