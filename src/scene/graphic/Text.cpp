/*
 * Keeps a screen text's string, font and rectangle consistent, wraps or measures it through the
 * scene host, and stores it. Setters derive the dependent value at once: the text gives the
 * length, the font its renderer index, either rectangle the other one. wrapWords and fitToText do
 * nothing without a renderer; both select the font, measure, and hand the result to a setter so
 * that the derived values follow. Loading works out the pixel rectangle and the font index again,
 * as the stream holds neither.
 */
#include "scene/graphic/Text.h"

#include "fund/io/file/serialization/Stream.h"
#include "fund/object/ClassBuilder.h"
#include "fund/object/PropertyTags.h"
#include "fund/object/Serialization.h"
#include "scene/SceneHost.h"
#include "scene/graphic/FontText.h"
#include "scene/graphic/ScreenRect.h"

#include <algorithm>
#include <cstddef>

namespace tz2 {
namespace {

// The list is fixed and independent of the locale; a no-break space, for example, is not in it and
// stays part of its word.
bool isWordSeparator(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
}

} // namespace

TZ2_DEFINE_CLASS(Text, "Text", Object)
void Text::describeClass(ClassBuilder<Text>& c)
{
    c.setFactory();
    c.addProperty("Text", tags::PropText(), &Text::getText, &Text::setText);
    // No setter: the length comes from setText or, clamped, from loadObj.
    c.addProperty("Length", tags::PropTextLength(), &Text::getLength);
    c.addProperty("Alignment", tags::PropTextAlignment(), &Text::getAlignment, &Text::setAlignment);
    c.addProperty("Color", tags::PropColor(), &Text::getColor, &Text::setColor);
    c.addProperty("ScreenPosSize", tags::PropScreenPosSize(), &Text::getScreenPosSize, &Text::setScreenPosSize);
    c.addProperty("UVPosSize", tags::PropUVPosSize(), &Text::getUVPosSize, &Text::setUVPosSize);
    c.addProperty("Font", tags::PropFont(), &Text::getFont, &Text::setFont);
    c.addProperty("Visible", tags::PropVisible(), &Text::isVisible, &Text::setVisible);
    c.addQuery("ObjectAtScreenPos", tags::PropObjectAtScreenPos(), &Text::isAtScreenPos);
    c.addProperty("BorderSet", tags::PropBorderSet(), &Text::isBorderSet, &Text::setBorderSet);
    c.addProperty("BorderColor", tags::PropBorderColor(), &Text::getBorderColor, &Text::setBorderColor);
    c.addAction("OntoScreenSize", tags::PropOntoScreenSize(), nullptr, &Text::wrapWords);
    c.addAction("OntoTextSize", tags::PropOntoTextSize(), nullptr, &Text::fitToText);
}

void Text::setText(const std::wstring& text)
{
    m_Text = text;
    m_iLength = static_cast<int>(m_Text.size());
}

void Text::setFont(const Font& font)
{
    m_Font = font;
    m_iFontIndex = getSceneHost().getFont(font.getFace(), font.getSize(), font.isItalic());
}

void Text::setScreenPosSize(const RectInt& rect)
{
    m_ScreenPosSize = rect;
    m_UVPosSize = toRelativeRect(rect);
}

void Text::setUVPosSize(const RectFloat& rect)
{
    m_UVPosSize = rect;
    m_ScreenPosSize = toPixelRect(rect);
}

bool Text::isAtScreenPos(Vector2Int point) const
{
    if (!m_bVisible || m_Color.a == 0) return false;
    return m_ScreenPosSize.left <= point.x && point.x <= m_ScreenPosSize.right && m_ScreenPosSize.top <= point.y &&
           point.y <= m_ScreenPosSize.bottom;
}

void Text::wrapWords()
{
    SceneHost& host = getSceneHost();
    if (!host.hasRenderer()) return;
    // measureText is given no font, so the Text's own has to be selected first.
    host.selectFont(m_iFontIndex);
    const int available = m_ScreenPosSize.right - m_ScreenPosSize.left;
    std::wstring result;
    std::wstring line;
    std::wstring previousLine;
    RectInt measured;
    // Every pass reads one word; a text that is empty or ends in white space
    // yields one last empty word, which still adds its blank.
    std::size_t pos = 0;
    do {
        while (pos < m_Text.size() && isWordSeparator(m_Text[pos])) ++pos;
        const std::size_t start = pos;
        while (pos < m_Text.size() && !isWordSeparator(m_Text[pos])) ++pos;
        const std::wstring word = m_Text.substr(start, pos - start);

        previousLine = line;
        line += word;
        line += L' ';
        host.measureText(line.c_str(), static_cast<int>(line.size()), measured, m_iFormat);
        // Reaching the width already counts as too wide: with 200 pixels available, 199 stays and
        // 200 breaks. If "ab cd" breaks at its second word, result gets "ab " and a line break,
        // and line starts again as "cd ".
        if (measured.right >= available) {
            result += previousLine;
            result += L'\n';
            line = word + L' ';
        }
    } while (pos < m_Text.size());
    // The loop adds a line only when the next word overflows it, so the last one is still pending
    // here.
    result += line;
    setText(result);
}

void Text::fitToText()
{
    SceneHost& host = getSceneHost();
    if (!host.hasRenderer()) return;
    host.selectFont(m_iFontIndex);
    // Measured in a rectangle of the same size at the origin, so that the box
    // comes back relative to the top-left corner, which is then added.
    RectInt box(0, 0, m_ScreenPosSize.right - m_ScreenPosSize.left, m_ScreenPosSize.bottom - m_ScreenPosSize.top);
    host.measureText(m_Text.c_str(), m_iLength, box, m_iFormat);
    // With the corner at (100, 50), a measured box of (0, 0, 120, 16) becomes (100, 50, 220, 66).
    box.left += m_ScreenPosSize.left;
    box.right += m_ScreenPosSize.left;
    box.top += m_ScreenPosSize.top;
    box.bottom += m_ScreenPosSize.top;
    setScreenPosSize(box);
}

void Text::collect(Serialization& serializer) { serializer.collect(this); }

int Text::getDiskSpace() const
{
    // The 39 bytes are the fixed-size fields of saveToStream: length 4, font size 4, italic 1,
    // format 4, rectangle 16, two colours 8 and two flags 2. A change to the record has to change
    // this sum too.
    return Object::getDiskSpace() + wstringDiskSpace(m_Text) + wstringDiskSpace(m_Font.getFace()) + 39;
}

void Text::saveToStream(Stream& stream) const
{
    Object::saveToStream(stream);
    stream.writeWString(m_Text);
    stream.writeInt(m_iLength);
    stream.writeWString(m_Font.getFace());
    stream.writeInt(m_Font.getSize());
    stream.writeBool(m_Font.isItalic());
    stream.writeInt(m_iFormat);
    stream.writeRectFloat(m_UVPosSize);
    stream.writeColorRGBAUChar(m_Color);
    stream.writeBool(m_bVisible);
    stream.writeBool(m_bBorderSet);
    stream.writeColorRGBAUChar(m_BorderColor);
}

void Text::loadObj(Serialization& serializer, Stream& stream)
{
    Object::loadObj(serializer, stream);
    std::wstring text;
    int length = 0;
    std::wstring face = m_Font.getFace();
    int size = m_Font.getSize();
    bool italic = m_Font.isItalic();
    stream.readWString(text);
    stream.readInt(length);
    stream.readWString(face);
    stream.readInt(size);
    stream.readBool(italic);
    // Set directly instead of through setText, since the stored length may be smaller than the
    // text and has to survive.
    m_Text = text;
    // A damaged or foreign file may claim more characters than it holds; the
    // renderer must never be asked to draw past the text.
    m_iLength = std::clamp(length, 0, static_cast<int>(m_Text.size()));
    int format = 0;
    if (stream.readInt(format)) m_iFormat = format;
    RectFloat rect;
    if (stream.readRectFloat(rect)) m_UVPosSize = rect;
    ColorRGBAUChar color;
    if (stream.readColorRGBAUChar(color)) m_Color = color;
    bool flag = false;
    // flag and color each serve two reads, so a value is taken over only when its own read
    // succeeded; otherwise the border could inherit the visible flag.
    if (stream.readBool(flag)) m_bVisible = flag;
    if (stream.readBool(flag)) m_bBorderSet = flag;
    if (stream.readColorRGBAUChar(color)) m_BorderColor = color;
    setUVPosSize(m_UVPosSize);
    // After a failed read the current font and its index stay as they were.
    if (!stream.hasReadFailed()) setFont(Font(face, size, italic));
}

} // namespace tz2
