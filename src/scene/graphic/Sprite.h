// A textured rectangle in screen space: the source rectangle of a texture
// scaled onto a rectangle of the render target, multiplied by a colour, with
// a highlight colour added on top. The desktop builds its icons, menus and
// bars from Sprites.
//
// Place. A Sprite keeps its rectangle twice: in renderer pixels
// ("ScreenPosSize") and in fractions of the renderer's width and height
// ("UVPosSize"). Setting either one (and loading) recomputes the other at the
// renderer size of that moment; they are not refreshed when the renderer size
// changes later. Streams keep only the relative one.
//
// Matrix. The sprite transform from texture pixels to screen pixels that the
// renderer draws with. With a texture set, every change of a rectangle or of
// the source rectangle rebuilds it as scale (pixel size / source size) and
// translation (pixel left, top); the rotation setters rebuild it with the
// rotation about the rotation point, and the next plain rebuild drops the
// rotation again (point and angle keep their values). An empty source side
// gives the scale 0 on that axis (nothing visible), never an infinite one.
// Without a texture the matrix is left alone.
//
// Texture. Whenever a texture is set, the source rectangle becomes the whole
// texture. The Sprite holds one reference to its texture; `setTexture` with
// the link flag also links it, which is what makes a stream save it.
//
// Stored record after the Node's: colour, highlight colour (4 bytes r g b a
// each), visible (1), relative rectangle (4 floats), rotation point (2 int32),
// angle (float, degrees): 37 bytes. Link record after the Node's: the
// texture's 4-byte reference (0 for none, and for a texture that has no
// record in the file). Main thread only.
#pragma once

#include "fund/math/Color.h"
#include "fund/math/Matrix4.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"
#include "fund/object/Node.h"
#include "fund/object/Ptr.h"
#include "scene/graphic/ScreenRect.h"

namespace tz2 {

class Texture;

class Sprite : public Node {
    TZ2_DECLARE_CLASS(Sprite)
public:
    // The id `getTextureId` answers without a texture.
    static constexpr int NoTextureId = 2147483647;

    Sprite();
    ~Sprite() override;

    void collect(Serialization& serializer) override;
    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    void saveLinksToStream(Stream& stream) const override;
    void loadObj(Serialization& serializer, Stream& stream) override;
    void loadLinksFromStream(Serialization& serializer, Stream& stream) override;

    // The texture to draw, or null.
    virtual Texture* getTexture() const;

    // A null texture changes nothing. With `link`, the previous texture's
    // link is removed and the new one linked under its class record.
    void setTexture(Texture* texture, bool link);
    // Takes the live object of that id when it is a texture (no link is
    // made); otherwise nothing changes.
    void setTextureId(int id);
    int getTextureId() const;

    const RectInt& getScreenPosSize() const { return m_ScreenPosSize; }
    void setScreenPosSize(const RectInt& rect);
    const RectFloat& getUVPosSize() const { return m_UVPosSize; }
    void setUVPosSize(const RectFloat& rect);
    // The same at a renderer size read beforehand (`rendererTargetSize`), for
    // a caller placing many sprites at one moment.
    void setUVPosSizeAt(const RectFloat& rect, const TargetSize& target);
    // The same, and the matrix given in place of the one rebuilt (whether or
    // not a texture is set), as `setMatrix` right after it would leave it.
    void setUVPosSizeAt(const RectFloat& rect, const TargetSize& target, const Matrix4& matrix);

    // The part of the texture drawn, in texture pixels; before one was ever
    // set, a shared (0, 0, 0, 0).
    const RectInt& getSourceRect() const;
    void setSourceRect(const RectInt& rect);

    const ColorRGBAUChar& getColor() const { return m_Color; }
    void setColor(const ColorRGBAUChar& color) { m_Color = color; }
    // Replaces only the colour's alpha; an alpha of 0 hides the sprite.
    void setAlpha(unsigned char alpha) { m_Color.a = alpha; }
    const ColorRGBAUChar& getHighlightColor() const { return m_HighlightColor; }
    void setHighlightColor(const ColorRGBAUChar& color) { m_HighlightColor = color; }

    const Matrix4& getMatrix() const { return m_Matrix; }
    // Overwrites the matrix until the next rebuild.
    void setMatrix(const Matrix4& matrix) { m_Matrix = matrix; }

    // Pivot in texture pixels, angle in degrees.
    const Vector2Int& getRotationPoint() const { return m_RotationPoint; }
    void setRotationPoint(const Vector2Int& point);
    float getRotationDegs() const { return m_fRotationDegs; }
    void setRotationDegs(float degrees);

    bool isVisible() const { return m_bVisible; }
    void setVisible(bool visible) { m_bVisible = visible; }

    // Visible, alpha not 0 and the point inside the pixel rectangle, all four
    // edges included.
    bool isAtScreenPos(Vector2Int point) const;

private:
    // Width and height the matrix divides by: the source rectangle's, or the
    // texture's when none exists.
    void sourceSize(float& width, float& height) const;
    void rebuildMatrix();
    void rebuildRotatedMatrix();
    // The source rectangle becomes the whole texture.
    void useWholeTexture();

    PtrOf<Texture> m_pTexture;
    // Held in place, as every placement reads it.
    RectInt m_SourceRect;
    ColorRGBAUChar m_Color{255, 255, 255, 255};
    ColorRGBAUChar m_HighlightColor{0, 0, 0, 0};
    Matrix4 m_Matrix;
    bool m_bVisible = true;
    bool m_bSourceRectSet = false;
    RectInt m_ScreenPosSize;
    RectFloat m_UVPosSize;
    Vector2Int m_RotationPoint{0, 0};
    float m_fRotationDegs = 0.0f;
};

} // namespace tz2
