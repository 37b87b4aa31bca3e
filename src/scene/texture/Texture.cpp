/*
 * Keeps a texture's description, that is its source, sizes and flags, and leaves the device
 * texture to the derived class's load(). Changing the file and reading a stored record both fill
 * in the description first and call load() last, so the derived class finds the source and the
 * icon flag in place. Saving covers the name, file, icon flag and picture; the sampler and the
 * remaining flags are not stored, and loadObj does not set them itself. The matrix helpers only
 * read the sizes.
 */
#include "scene/texture/Texture.h"

#include "fund/image/Image.h"
#include "fund/io/file/serialization/Stream.h"
#include "fund/math/Matrix4.h"
#include "fund/object/ClassBuilder.h"
#include "fund/object/PropertyTags.h"
#include "fund/object/Serialization.h"
#include "scene/SceneHost.h"
#include "scene/texture/TextureManager.h"

#include <climits>
#include <cstdint>
#include <utility>

namespace tz2 {

namespace {

const Filename& emptyFilename()
{
    // One shared object that lives to the program's end, so getFilename can return a reference
    // even when the texture has no file.
    static const Filename empty;
    return empty;
}

// Marks the stream's read failure by reading past its end, so that the
// loader stops on a record whose picture cannot be in the data.
void failRead(Stream& stream)
{
    unsigned char byte = 0;
    // A single read would not do, as a rejected record may still have bytes after it; the loop
    // ends when the data does.
    while (stream.readUChar(byte)) {}
}

} // namespace

TZ2_DEFINE_CLASS(Texture, "Texture", Object)
void Texture::describeClass(ClassBuilder<Texture>& c)
{
    // The class has pure virtual methods, so the factory must be a function that obtains a derived
    // texture.
    c.setFactory(&Texture::create);
    c.addProperty("Loaded", tags::PropLoaded(), &Texture::isLoaded);
    c.addProperty("LoadedFromFile", tags::PropLoadedFromFile(), &Texture::hasFile);
    c.addProperty("LoadedFromImage", tags::PropLoadedFromImage(), &Texture::hasSourceImage);
    // Writing this property loads the texture at once, so a shell icon needs its flag set
    // beforehand.
    c.addProperty("Filename", tags::PropFilename(), &Texture::getFilename, &Texture::setFilename);
    c.addProperty("Sampler", tags::PropTextureSampler(), &Texture::getSampler, &Texture::setSampler);
    c.addProperty("ImageWidth", tags::PropImageWidth(), &Texture::getImageWidth);
    c.addProperty("ImageHeight", tags::PropImageHeight(), &Texture::getImageHeight);
    c.addProperty("TextureWidth", tags::PropTextureWidth(), &Texture::getTextureWidth);
    c.addProperty("TextureHeight", tags::PropTextureHeight(), &Texture::getTextureHeight);
}

Object* Texture::create() { return getSceneHost().createRendererTexture(); }

// Nothing is loaded here: load() is pure virtual and cannot be dispatched to the derived class
// during base construction. The caller loads afterwards.
Texture::Texture(const Filename& file, bool shellIcon, bool compressed)
    : m_pFile(std::make_unique<Filename>(file)), m_bShellIcon(shellIcon), m_bCompressed(compressed)
{}

Texture::Texture(std::unique_ptr<Image> picture) : m_pImage(std::move(picture))
{
    // Tests the member because the parameter is empty after the move. A null picture leaves the
    // sizes at 1.
    if (m_pImage) {
        setImageSize(m_pImage->getWidth(), m_pImage->getHeight());
        setTextureSize(m_pImage->getWidth(), m_pImage->getHeight());
    }
}

Texture::Texture() = default;

// Defined here because the header only forward-declares Image, and deleting it through unique_ptr
// needs the complete type.
Texture::~Texture() = default;

void Texture::reservedA() {}
bool Texture::reservedB() { return false; }
void Texture::reservedC() {}
void Texture::reservedD() {}

void Texture::setFilename(const Filename& file)
{
    // The copy is made before the old name is destroyed, so the argument may be this texture's own
    // getFilename(). A picture already held stays.
    m_pFile = std::make_unique<Filename>(file);
    load();
}

const Filename& Texture::getFilename() const { return m_pFile ? *m_pFile : emptyFilename(); }

void Texture::setSize(int width, int height)
{
    setImageSize(width, height);
    setTextureSize(width, height);
}

void Texture::setTextureSize(int width, int height)
{
    m_iTextureWidth = width;
    m_iTextureHeight = height;
}

void Texture::setImageSize(int width, int height)
{
    m_iImageWidth = width;
    m_iImageHeight = height;
}

bool Texture::isFile(const Filename& file, bool shellIcon) const
{
    // A texture without a file matches nothing, not even the empty Filename that getFilename()
    // would return for it.
    return m_pFile && m_bShellIcon == shellIcon && *m_pFile == file;
}

void Texture::getScreenMatrix(Matrix4& matrix, const RectInt& pixels) const
{
    // The casts come before the division to keep fractions. A rectangle from x 100 to 356 over a
    // texture 128 wide gives scale 256 / 128 = 2 and translation 100, so texture x 128 lands on
    // 356.
    matrix.setScale(static_cast<float>(pixels.right - pixels.left) / static_cast<float>(m_iTextureWidth),
                    static_cast<float>(pixels.bottom - pixels.top) / static_cast<float>(m_iTextureHeight), 1.0f);
    matrix.setTranslation(static_cast<float>(pixels.left), static_cast<float>(pixels.top), 0.0f);
}

void Texture::getSourceScreenMatrix(Matrix4& matrix, const RectInt& pixels, const RectInt& source) const
{
    // The source sides are divisors and must not be 0. A source 32 wide drawn 64 wide gives scale
    // 2, whatever the texture's width. The source's own left and top do not enter the matrix.
    matrix.setScale(static_cast<float>(pixels.right - pixels.left) / static_cast<float>(source.right - source.left),
                    static_cast<float>(pixels.bottom - pixels.top) / static_cast<float>(source.bottom - source.top),
                    1.0f);
    matrix.setTranslation(static_cast<float>(pixels.left), static_cast<float>(pixels.top), 0.0f);
}

void Texture::getRotatedScreenMatrix(Matrix4& matrix, const RectInt& pixels, const Vector2Float& pivot,
                                     float angle) const
{
    Matrix4 toPivot;
    toPivot.setTranslation(-pivot.x, -pivot.y, 0.0f);
    Matrix4 scale;
    scale.setScale(static_cast<float>(pixels.right - pixels.left) / static_cast<float>(m_iTextureWidth),
                   static_cast<float>(pixels.bottom - pixels.top) / static_cast<float>(m_iTextureHeight), 1.0f);
    Matrix4 rotation;
    rotation.rotateZ(angle);
    Matrix4 toRect;
    toRect.setTranslation(static_cast<float>(pixels.left), static_cast<float>(pixels.top), 0.0f);
    // Composes onto what the matrix already holds, so a caller wanting only this transform passes
    // an identity. The pivot is in texture pixels, since it is subtracted before scaling. With
    // pivot (64, 64), that point moves to the origin, is unmoved by scale and rotation, and lands
    // on the rectangle's left and top.
    matrix *= toPivot;
    matrix *= scale;
    matrix *= rotation;
    matrix *= toRect;
}

int Texture::getDiskSpace() const
{
    // Must agree with what saveToStream writes. The 7 fixed bytes are the 4-byte reference and the
    // three flags.
    long long size = Texture::classRtti().getNameDiskSize() + wstringDiskSpace(getName()) + 5 + 2;
    if (m_pFile) size += m_pFile->getDiskSpace();
    // Two 4-byte sizes and 4 bytes per pixel: 256 by 256 adds 8 + 262144. The 4LL makes the
    // product 64-bit, so it cannot wrap before the clamp below.
    if (m_pImage) size += 8 + 4LL * m_pImage->getWidth() * m_pImage->getHeight();
    // A picture too large for one stream makes the save fail as a whole.
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

void Texture::saveToStream(Stream& stream) const
{
    // Names the base class so that loading goes through create(), which yields the renderer's kind
    // of texture.
    stream.writeRttiName(Texture::classRtti());
    stream.writePointer(this);
    stream.writeWString(getName());
    stream.writeBool(m_pFile != nullptr);
    if (m_pFile) stream.writeFilename(*m_pFile);
    stream.writeBool(m_bShellIcon);
    stream.writeBool(m_pImage != nullptr);
    if (m_pImage) {
        const int width = m_pImage->getWidth();
        const int height = m_pImage->getHeight();
        stream.writeInt(width);
        stream.writeInt(height);
        const ColorRGBAUChar* pixels = m_pImage->getPixels();
        // Widened before multiplying: 50000 by 50000 is 2500000000, more than an int holds.
        const long long count = static_cast<long long>(width) * height;
        for (long long i = 0; i < count; ++i) stream.writeColorRGBAUChar(pixels[i]);
    }
}

void Texture::loadObj(Serialization& serializer, Stream& stream)
{
    // Reading starts at the reference; the class name saveToStream wrote before it is not read
    // here.
    int reference = 0;
    stream.readInt(reference);
    serializer.registerLoaded(reference, this);
    std::wstring name;
    stream.readWString(name);
    setName(name);

    bool hasFile = false;
    stream.readBool(hasFile);
    if (hasFile) {
        Filename file;
        // A name that could not be read leaves m_pFile as it was.
        if (stream.readFilename(file)) m_pFile = std::make_unique<Filename>(file);
    }
    bool shellIcon = false;
    if (stream.readBool(shellIcon)) m_bShellIcon = shellIcon;

    bool hasPicture = false;
    stream.readBool(hasPicture);
    if (hasPicture) {
        int width = 0;
        int height = 0;
        // In the check below, 100 by 100 needs 40000 bytes: with 39999 left, 39999 / 4 is 9999,
        // and the picture is refused. A size of 0 passes and reads no pixels.
        stream.readInt(width);
        stream.readInt(height);
        // Outside input: the sizes are believed only when that many pixels
        // follow, so a damaged record never allocates more than the file holds.
        // Two 31-bit sizes multiply within 62 bits; the check divides rather
        // than multiplying the product by the pixel size.
        if (stream.hasReadFailed() || width < 0 || height < 0 ||
            static_cast<long long>(width) * height > stream.bytesLeft() / 4) {
            // The failure leads to the return below, so the texture is neither loaded nor added to
            // the manager.
            failRead(stream);
        } else {
            auto picture = std::make_unique<Image>(width, height);
            ColorRGBAUChar* pixels = picture->getPixels();
            const long long count = static_cast<long long>(width) * height;
            for (long long i = 0; i < count; ++i) stream.readColorRGBAUChar(pixels[i]);
            m_pImage = std::move(picture);
            setImageSize(width, height);
            setTextureSize(width, height);
        }
    }
    if (stream.hasReadFailed()) return;

    // The result is ignored: a texture that fails to load still joins the manager. The file is set
    // by now, which addTexture needs to index it by path.
    load();
    // A texture read from a scene file joins the texture manager, so that it
    // is released and reloaded with the device.
    if (TextureManager* manager = getSceneHost().getTextureManager()) manager->addTexture(this);
}

} // namespace tz2
