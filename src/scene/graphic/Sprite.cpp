/*
 * Holds a sprite's texture, its rectangle in pixel and relative form, and the matrix derived from
 * them. The setters store their value first and then rebuild the matrix, but only while a texture
 * is set, because the scale divides by a source size that may come from it. Loading runs in two
 * steps: loadObj restores the plain fields, then loadLinksFromStream finds the texture and derives
 * the pixel rectangle and matrix from the relative rectangle.
 */
#include "scene/graphic/Sprite.h"

#include "fund/io/file/serialization/Stream.h"
#include "fund/math/MathConstants.h"
#include "fund/object/ClassBuilder.h"
#include "fund/object/ObjectManager.h"
#include "fund/object/PropertyTags.h"
#include "fund/object/Serialization.h"
#include "scene/graphic/ScreenRect.h"
#include "scene/texture/Texture.h"

namespace tz2 {
namespace {

// Static, because getSourceRect returns a reference that must outlive the call.
const RectInt& sharedEmptySourceRect()
{
    static const RectInt empty;
    return empty;
}

// An empty side would scale by infinity (or NaN); it scales by 0 instead.
float scaleOf(float pixels, float source) { return source != 0.0f ? pixels / source : 0.0f; }

} // namespace

TZ2_DEFINE_CLASS(Sprite, "Sprite", Node)
void Sprite::describeClass(ClassBuilder<Sprite>& c)
{
    // The properties go through the public setters, so writing one has the same side effects, such
    // as a matrix rebuild, as calling the setter.
    c.setFactory();
    c.addProperty("TextureId", tags::PropTexture(), &Sprite::getTextureId, &Sprite::setTextureId);
    c.addProperty("SourceRect", tags::PropSourceRect(), &Sprite::getSourceRect, &Sprite::setSourceRect);
    c.addProperty("Color", tags::PropColor(), &Sprite::getColor, &Sprite::setColor);
    c.addProperty("HighlightColor", tags::PropHighlightColor(), &Sprite::getHighlightColor, &Sprite::setHighlightColor);
    c.addProperty("Matrix", tags::PropMatrix4(), &Sprite::getMatrix, &Sprite::setMatrix);
    c.addProperty("ScreenPosSize", tags::PropScreenPosSize(), &Sprite::getScreenPosSize, &Sprite::setScreenPosSize);
    c.addProperty("UVPosSize", tags::PropUVPosSize(), &Sprite::getUVPosSize, &Sprite::setUVPosSize);
    c.addProperty("RotationPoint", tags::PropRotationPoint(), &Sprite::getRotationPoint, &Sprite::setRotationPoint);
    c.addProperty("RotationDegs", tags::PropRotationDegs(), &Sprite::getRotationDegs, &Sprite::setRotationDegs);
    c.addProperty("Visible", tags::PropVisible(), &Sprite::isVisible, &Sprite::setVisible);
    c.addQuery("ObjectAtScreenPos", tags::PropObjectAtScreenPos(), &Sprite::isAtScreenPos);
}

// Constructor and destructor are defined here, where Texture is a complete type; the header only
// declares it.
Sprite::Sprite() = default;

Sprite::~Sprite() = default;

Texture* Sprite::getTexture() const { return m_pTexture.get(); }

void Sprite::setTexture(Texture* texture, bool link)
{
    if (!texture) return;
    // Hold the new texture before the old link goes: the link may be what
    // keeps the new one alive when both are the same.
    PtrOf<Texture> keep(texture);
    // The old link is removed while m_pTexture still names the old texture; after the assignment
    // below it could no longer be found.
    if (link && m_pTexture) removeLink(m_pTexture.get());
    m_pTexture = texture;
    if (link) addLink(texture);
    useWholeTexture();
}

void Sprite::setTextureId(int id)
{
    Object* object = ObjectManager::instance().findObject(static_cast<unsigned>(id));
    // The kind check is what makes the static_cast below valid, since an id may belong to an
    // object of another class.
    if (!object || !object->isKindOf(Texture::classRtti())) return;
    m_pTexture = static_cast<Texture*>(object);
    useWholeTexture();
}

int Sprite::getTextureId() const { return m_pTexture ? static_cast<int>(m_pTexture->getId()) : NoTextureId; }

void Sprite::useWholeTexture()
{
    // Reads the size through m_pTexture, so callers assign the texture first. setSourceRect then
    // rebuilds the matrix, which makes a separate rebuild after a texture change unnecessary.
    setSourceRect(RectInt(0, 0, m_pTexture->getTextureWidth(), m_pTexture->getTextureHeight()));
}

void Sprite::setScreenPosSize(const RectInt& rect)
{
    m_ScreenPosSize = rect;
    // rebuildMatrix reads m_ScreenPosSize, so the new rectangle has to be stored before this. The
    // relative form plays no part in the matrix and can follow.
    if (m_pTexture) rebuildMatrix();
    m_UVPosSize = toRelativeRect(rect);
}

void Sprite::setUVPosSize(const RectFloat& rect) { setUVPosSizeAt(rect, rendererTargetSize()); }

void Sprite::setUVPosSizeAt(const RectFloat& rect, const TargetSize& target)
{
    m_UVPosSize = rect;
    // Pixels are cut to whole numbers here, and the matrix is built from them rather than from the
    // exact fractions. A width of 0.333 at 800 pixels is drawn 266 wide.
    m_ScreenPosSize = toPixelRect(rect, target);
    if (m_pTexture) rebuildMatrix();
}

void Sprite::setUVPosSizeAt(const RectFloat& rect, const TargetSize& target, const Matrix4& matrix)
{
    m_UVPosSize = rect;
    m_ScreenPosSize = toPixelRect(rect, target);
    // Taken as given: no source size is needed, hence no texture check, and the work of a rebuild
    // that would be overwritten at once is saved.
    m_Matrix = matrix;
}

const RectInt& Sprite::getSourceRect() const { return m_bSourceRectSet ? m_SourceRect : sharedEmptySourceRect(); }

void Sprite::setSourceRect(const RectInt& rect)
{
    m_SourceRect = rect;
    m_bSourceRectSet = true;
    if (m_pTexture) rebuildMatrix();
}

void Sprite::setRotationPoint(const Vector2Int& point)
{
    m_RotationPoint = point;
    // Uses the rotated rebuild, which also applies the stored angle; setRotationDegs likewise
    // applies the stored point, so the two can be set in either order.
    if (m_pTexture) rebuildRotatedMatrix();
}

void Sprite::setRotationDegs(float degrees)
{
    m_fRotationDegs = degrees;
    if (m_pTexture) rebuildRotatedMatrix();
}

bool Sprite::isAtScreenPos(Vector2Int point) const
{
    if (!m_bVisible || m_Color.a == 0) return false;
    return m_ScreenPosSize.left <= point.x && point.x <= m_ScreenPosSize.right && m_ScreenPosSize.top <= point.y &&
           point.y <= m_ScreenPosSize.bottom;
}

// Without a source rectangle this dereferences m_pTexture, so both rebuilds may run only while a
// texture is set.
void Sprite::sourceSize(float& width, float& height) const
{
    if (m_bSourceRectSet) {
        width = static_cast<float>(m_SourceRect.right - m_SourceRect.left);
        height = static_cast<float>(m_SourceRect.bottom - m_SourceRect.top);
    } else {
        width = static_cast<float>(m_pTexture->getTextureWidth());
        height = static_cast<float>(m_pTexture->getTextureHeight());
    }
}

void Sprite::rebuildMatrix()
{
    float sourceWidth = 0.0f;
    float sourceHeight = 0.0f;
    sourceSize(sourceWidth, sourceHeight);
    // Clears whatever a rotated rebuild or setMatrix left behind.
    m_Matrix.setIdentity();
    // A 64 by 64 source on the pixel rectangle (100, 50, 228, 82) gets the scale 2 by 0.5 and the
    // translation (100, 50), so texture pixel (64, 64) lands on (228, 82).
    m_Matrix.setScale(scaleOf(static_cast<float>(m_ScreenPosSize.right - m_ScreenPosSize.left), sourceWidth),
                      scaleOf(static_cast<float>(m_ScreenPosSize.bottom - m_ScreenPosSize.top), sourceHeight), 1.0f);
    m_Matrix.setTranslation(static_cast<float>(m_ScreenPosSize.left), static_cast<float>(m_ScreenPosSize.top), 0.0f);
}

void Sprite::rebuildRotatedMatrix()
{
    float sourceWidth = 0.0f;
    float sourceHeight = 0.0f;
    sourceSize(sourceWidth, sourceHeight);
    Matrix4 toPivot;
    toPivot.setTranslation(static_cast<float>(-m_RotationPoint.x), static_cast<float>(-m_RotationPoint.y), 0.0f);
    Matrix4 scale;
    scale.setScale(scaleOf(static_cast<float>(m_ScreenPosSize.right - m_ScreenPosSize.left), sourceWidth),
                   scaleOf(static_cast<float>(m_ScreenPosSize.bottom - m_ScreenPosSize.top), sourceHeight), 1.0f);
    Matrix4 rotation;
    rotation.rotateZ(m_fRotationDegs * DEG_TO_RAD);
    Matrix4 toScreen;
    toScreen.setTranslation(static_cast<float>(m_ScreenPosSize.left), static_cast<float>(m_ScreenPosSize.top), 0.0f);
    // The steps apply from left to right: the rotation point moves to the origin, the scale acts
    // along the texture's own axes, then comes the turn and the move to the screen. Scaling after
    // the turn would skew a sprite whose two scales differ. The rotation point itself lands on the
    // rectangle's left top corner: with point x 32, scale 2, left 100 and angle 0, texture x 32
    // goes to 100 and texture x 0 to 36.
    m_Matrix = toPivot * scale * rotation * toScreen;
}

void Sprite::collect(Serialization& serializer)
{
    Node::collect(serializer);
    serializer.collect(this);
}

// 37 bytes of fields from saveToStream (4 + 4 + 1 + 16 + 8 + 4) plus the 4-byte texture reference
// from saveLinksToStream. A change to either record has to change this sum.
int Sprite::getDiskSpace() const { return Node::getDiskSpace() + 41; }

void Sprite::saveToStream(Stream& stream) const
{
    // The Node's part goes first and the fields follow in the order loadObj reads them; both must
    // change together.
    Node::saveToStream(stream);
    stream.writeColorRGBAUChar(m_Color);
    stream.writeColorRGBAUChar(m_HighlightColor);
    stream.writeBool(m_bVisible);
    stream.writeRectFloat(m_UVPosSize);
    stream.writeVector2Int(m_RotationPoint);
    stream.writeFloat(m_fRotationDegs);
}

void Sprite::saveLinksToStream(Stream& stream) const
{
    Node::saveLinksToStream(stream);
    // Only a texture with a record of its own in the file is named (a linked
    // one, or one saved elsewhere in the graph); any other is written as
    // null, which is what it loads as.
    stream.writeInt(stream.findReference(m_pTexture.get()));
}

void Sprite::loadObj(Serialization& serializer, Stream& stream)
{
    Node::loadObj(serializer, stream);
    ColorRGBAUChar color;
    // Each value is read into a local and copied only on success, so a failed read leaves that
    // member as it was. Nothing is derived yet, because the texture is not known until the links
    // load.
    if (stream.readColorRGBAUChar(color)) m_Color = color;
    if (stream.readColorRGBAUChar(color)) m_HighlightColor = color;
    bool visible = true;
    if (stream.readBool(visible)) m_bVisible = visible;
    RectFloat rect;
    if (stream.readRectFloat(rect)) m_UVPosSize = rect;
    Vector2Int point(0, 0);
    if (stream.readVector2Int(point)) m_RotationPoint = point;
    float degrees = 0.0f;
    if (stream.readFloat(degrees)) m_fRotationDegs = degrees;
}

void Sprite::loadLinksFromStream(Serialization& serializer, Stream& stream)
{
    Node::loadLinksFromStream(serializer, stream);
    int reference = 0;
    if (stream.readInt(reference)) {
        Object* object = serializer.findByOldAddress(reference);
        // A reference that resolves to nothing, or to an object of another class, leaves the
        // texture unchanged.
        if (object && object->isKindOf(Texture::classRtti())) {
            m_pTexture = static_cast<Texture*>(object);
            useWholeTexture();
        }
    }
    // Runs with or without a texture, since the stream holds only the relative rectangle and the
    // pixel one must be derived at the present renderer size. It comes after useWholeTexture,
    // whose rebuild still used the pixel rectangle from before loading.
    setUVPosSize(m_UVPosSize);
}

} // namespace tz2
