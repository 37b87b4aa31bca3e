// A line or block of text drawn in screen space with one font, one colour and
// a set of format flags inside a rectangle, with an optional one-pixel border
// along that rectangle. The desktop's labels, menu entries, hints and
// messages are Texts.
//
// A Text is a plain Object (no links). Like a Sprite it keeps its rectangle in
// renderer pixels and in fractions of the renderer size (ScreenRect.h);
// streams keep only the relative one. The renderer draws the first `length`
// characters of the text with the font of `getFontIndex`, which stays 0 (the
// renderer's standard font) until `setFont` asks the renderer for the index
// of the Text's font. The length never exceeds the text's number of
// characters.
//
// Stored record after the Object's: text (wide string), length (int32), font
// face (wide string), size (int32), italic (1), format flags (int32),
// relative rectangle (4 floats), colour (4 bytes), visible (1), border set
// (1), border colour (4 bytes). Main thread only.
#pragma once

#include "fund/math/Color.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"
#include "fund/object/Object.h"
#include "scene/graphic/Font.h"

#include <string>

namespace tz2 {

class Text : public Object {
    TZ2_DECLARE_CLASS(Text)
public:
    // Bits of the format flags ("Alignment"); 0 is left, top, clipped,
    // several lines without automatic breaks. The bit values 2 and 4 do
    // nothing.
    enum Format {
        AlignBottom = 1,
        AlignRight = 8,
        CenterHorizontally = 16,
        CenterVertically = 32,
        MeasureOnly = 64,
        ExpandTabs = 128,
        NoClip = 256,
        RightToLeft = 512,
        SingleLine = 1024,
        WordBreak = 2048,
    };

    Text() = default;

    void collect(Serialization& serializer) override;
    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    void loadObj(Serialization& serializer, Stream& stream) override;

    // Stores the text and sets the length to its number of characters; it
    // neither wraps nor fits.
    void setText(const std::wstring& text);
    const std::wstring& getText() const { return m_Text; }
    int getLength() const { return m_iLength; }

    // Stores the font and takes the renderer's index for it (the renderer
    // makes a font it does not have yet).
    void setFont(const Font& font);
    const Font& getFont() const { return m_Font; }
    int getFontIndex() const { return m_iFontIndex; }

    int getAlignment() const { return m_iFormat; }
    void setAlignment(int format) { m_iFormat = format; }

    const ColorRGBAUChar& getColor() const { return m_Color; }
    void setColor(const ColorRGBAUChar& color) { m_Color = color; }
    const ColorRGBAUChar& getBorderColor() const { return m_BorderColor; }
    void setBorderColor(const ColorRGBAUChar& color) { m_BorderColor = color; }
    bool isBorderSet() const { return m_bBorderSet; }
    void setBorderSet(bool borderSet) { m_bBorderSet = borderSet; }
    bool isVisible() const { return m_bVisible; }
    void setVisible(bool visible) { m_bVisible = visible; }

    const RectInt& getScreenPosSize() const { return m_ScreenPosSize; }
    void setScreenPosSize(const RectInt& rect);
    const RectFloat& getUVPosSize() const { return m_UVPosSize; }
    void setUVPosSize(const RectFloat& rect);

    // Visible, colour alpha not 0 and the point inside the pixel rectangle,
    // all four edges included.
    bool isAtScreenPos(Vector2Int point) const;

    // Rebuilds the text with line breaks so that every line fits the pixel
    // rectangle's width, as measured by the renderer with the Text's font
    // and format flags. Words are runs without white space; the breaks
    // already in the text are not kept, every line ends with a blank, and a
    // word wider than the rectangle stands alone on its line unsplit.
    void wrapWords();
    // Sets the pixel rectangle (and with it the relative one) to the box the
    // first `length` characters need, measured from the rectangle's
    // top-left corner.
    void fitToText();

private:
    std::wstring m_Text;
    int m_iLength = 0;
    Font m_Font;
    int m_iFontIndex = 0;
    int m_iFormat = 0;
    RectInt m_ScreenPosSize;
    RectFloat m_UVPosSize;
    ColorRGBAUChar m_Color{255, 255, 255, 255};
    bool m_bVisible = true;
    bool m_bBorderSet = false;
    ColorRGBAUChar m_BorderColor{255, 255, 255, 255};
};

} // namespace tz2
