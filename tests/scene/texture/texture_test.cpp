/*
 * Checks the texture class: its creation through the class record, its properties, its stored form
 * and the matrices that place it on the screen. The fixture's host provides the renderer and the
 * manager, so a texture created by name or read from a stream is made by that renderer, loaded,
 * and entered in the manager's list. The storage tests compare records byte by byte, load them
 * back, and feed in damaged picture sizes. Pictures for them come from numberedPicture(), whose
 * pixels differ from one another.
 */
#include "scene/texture/Texture.h"

#include "fund/image/Image.h"
#include "fund/io/file/File.h"
#include "fund/io/file/serialization/Stream.h"
#include "fund/math/MathConstants.h"
#include "fund/math/Matrix4.h"
#include "fund/object/ClassBuilder.h"
#include "fund/object/Node.h"
#include "fund/object/Serialization.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "renderer/renderlist/IgnoreNode.h"
#include "scene/SceneTestSupport.h"
#include "scene/texture/TextureManager.h"
#include "support/RecordingRenderer.h"
#include "support/RecordingSceneHost.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tz2;
using scenetest::ByteWriter;
using tz2test::RecordingRenderer;
using tz2test::RecordingTexture;

namespace tz2test_texture {

// A renderer texture with a class record of its own, as the device's is.
class KindedTexture : public RecordingTexture {
    TZ2_DECLARE_CLASS(KindedTexture)
public:
    // Has no renderer, so the tests use it as something to be saved and not as something the
    // renderer made.
    KindedTexture() : RecordingTexture(nullptr) {}
};

} // namespace tz2test_texture

namespace tz2test_texture {
// Registered under a name of its own. The storage tests rely on this name not appearing in the
// stored record.
TZ2_DEFINE_CLASS(KindedTexture, "TestKindedTexture", Texture)
void KindedTexture::describeClass(ClassBuilder<KindedTexture>&) {}
} // namespace tz2test_texture

namespace {

using tz2test_texture::KindedTexture;

class TextureTest : public ::testing::Test {
protected:
    // A file that exists, in a fresh folder of the test.
    Filename existingFile(const std::wstring& name)
    {
        // Each call makes a folder, so two files from this helper need not lie together.
        const std::wstring path = tz2test::makeTempFolder(L"texture") + L"/" + name;
        const char byte = 0;
        EXPECT_TRUE(writeFile(path, &byte, 1));
        return Filename(path.c_str());
    }

    RecordingRenderer renderer;
    PtrOf<TextureManager> manager{new TextureManager(&renderer)};
    // Declared last because it takes the addresses of the renderer and the manager, which must
    // exist before it and outlive it.
    tz2test::RecordingSceneHost host{&renderer, manager.get()};
};

// Pixel i holds the channels i, 10 + i, 20 + i and 30 + i, so pixel 1 is 1, 11, 21, 31. A swapped
// channel or a shifted pixel is then visible. Channels wrap beyond 255, which the few pixels used
// here never reach.
std::unique_ptr<Image> numberedPicture(int width, int height)
{
    auto picture = std::make_unique<Image>(width, height);
    for (int i = 0; i < width * height; ++i)
        picture->getPixels()[i] = ColorRGBAUChar(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(10 + i),
                                                 static_cast<std::uint8_t>(20 + i), static_cast<std::uint8_t>(30 + i));
    return picture;
}

TEST_F(TextureTest, ClassRecordCreatesTheRenderersKind)
{
    const Rtti& record = Texture::classRtti();
    EXPECT_EQ(record.getName(), "Texture");
    EXPECT_EQ(record.getBase(), &Object::classRtti());
    scenetest::expectPropertiesAndTags(record, {{"Loaded", "PropLoaded"},
                                                {"LoadedFromFile", "PropLoadedFromFile"},
                                                {"LoadedFromImage", "PropLoadedFromImage"},
                                                {"Filename", "PropFilename"},
                                                {"Sampler", "PropTextureSampler"},
                                                {"ImageWidth", "PropImageWidth"},
                                                {"ImageHeight", "PropImageHeight"},
                                                {"TextureWidth", "PropTextureWidth"},
                                                {"TextureHeight", "PropTextureHeight"}});

    Ptr created(createObjectByName("Texture"));
    ASSERT_TRUE(created);
    // The record names the class Texture, but the factory asks the renderer, so the object is of
    // the renderer's own kind.
    EXPECT_NE(dynamic_cast<RecordingTexture*>(created.get()), nullptr);
    EXPECT_EQ(renderer.takeLog(), std::vector<std::string>{"createTexture"});

    // Takes the renderer away from the host while the manager stays; the factory then has nothing
    // to create with.
    host.setRenderer(nullptr, manager.get());
    EXPECT_EQ(createObjectByName("Texture"), nullptr) << "no renderer, no texture";
}

TEST_F(TextureTest, DescriptionDefaultsAndSetters)
{
    PtrOf<Texture> texture(new RecordingTexture(&renderer));
    // A texture without content reports a size of 1 by 1, not 0, for both the image and the
    // texture.
    const std::vector<std::pair<std::string, std::wstring>> fresh = {
        {"Loaded", L"0"},      {"LoadedFromFile", L"0"}, {"LoadedFromImage", L"0"},
        {"Filename", L""},     {"Sampler", L"0"},        {"ImageWidth", L"1"},
        {"ImageHeight", L"1"}, {"TextureWidth", L"1"},   {"TextureHeight", L"1"},
    };
    EXPECT_EQ(scenetest::ownPropertyTexts(*texture), fresh);
    EXPECT_TRUE(texture->isAutoMipMaps());
    EXPECT_FALSE(texture->isCompressed());
    EXPECT_EQ(texture->getMipLevelCount(), 1);

    // One call sets both sizes, the image's and the texture's.
    texture->setSize(64, 32);
    EXPECT_EQ(texture->getTextureWidth(), 64);
    EXPECT_EQ(texture->getTextureHeight(), 32);
    EXPECT_EQ(texture->getImageWidth(), 64);
    EXPECT_EQ(texture->getImageHeight(), 32);

    struct Case {
        const wchar_t* text;
        int sampler;
    };
    // A negative sampler text ends up as 0 and 4 is taken as it is. The closing 0 shows that the
    // value can be set back.
    const Case samplers[] = {{L"-3", 0}, {L"4", 4}, {L"0", 0}};
    for (const Case& c : samplers) {
        texture->findProperty("Sampler")->setFromString(texture.get(), c.text);
        EXPECT_EQ(texture->getSampler(), c.sampler) << c.text;
    }

    PtrOf<Texture> fromPicture(new RecordingTexture(&renderer, numberedPicture(3, 2)));
    EXPECT_EQ(fromPicture->getImageWidth(), 3);
    EXPECT_EQ(fromPicture->getTextureHeight(), 2);
    EXPECT_TRUE(fromPicture->isImage(fromPicture->getSourceImage()));
    EXPECT_FALSE(texture->isImage(fromPicture->getSourceImage()));
    // This texture has no source image, and yet null does not count as a match.
    EXPECT_FALSE(texture->isImage(nullptr));
}

TEST_F(TextureTest, IsFileComparesPathAndShellIconFlag)
{
    const Filename file(L"C:/pics/a.png");
    PtrOf<Texture> picture(new RecordingTexture(&renderer, file, false));
    struct Case {
        const wchar_t* path;
        bool shellIcon;
        bool expected;
    };
    // Path and flag must both agree, and the path is compared with case, so "A.png" is another
    // file than "a.png".
    const Case cases[] = {
        {L"C:/pics/a.png", false, true},
        {L"C:/pics/a.png", true, false},
        {L"C:/pics/A.png", false, false},
        {L"C:/pics/b.png", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(picture->isFile(Filename(c.path), c.shellIcon), c.expected) << c.path << " " << c.shellIcon;
    PtrOf<Texture> empty(new RecordingTexture(&renderer));
    EXPECT_FALSE(empty->isFile(Filename(), false)) << "a texture without a file matches no file";
}

TEST_F(TextureTest, SetFilenameReplacesTheFileAndLoads)
{
    PtrOf<Texture> texture(new RecordingTexture(&renderer));
    const Filename file = existingFile(L"a.png");
    // Setting the property as text goes the same way as setFilename(): it stores the name and
    // loads at once.
    texture->findProperty("Filename")->setFromString(texture.get(), file.getFullPath());
    EXPECT_EQ(texture->getFilename(), file);
    EXPECT_TRUE(texture->isLoaded());
    texture->setFilename(Filename(L"C:/missing/b.png"));
    // The new name replaces the old one even though its file is missing, and the texture no longer
    // counts as loaded.
    EXPECT_FALSE(texture->isLoaded());
    EXPECT_EQ(renderer.takeLog(), (std::vector<std::string>{"texture.load " + toNarrow(file.getFullPath()) + " 1",
                                                            "texture.load C:/missing/b.png 0"}));
}

TEST_F(TextureTest, StoredRecordIsTheTexturesOwn)
{
    // An object of a derived class with its own record name, yet the expected bytes below carry
    // "Texture". Stored data therefore does not depend on which renderer wrote it.
    PtrOf<Texture> withFile(new KindedTexture);
    withFile->setName(L"t");
    withFile->setShellIcon(true);
    withFile->setFilename(Filename(L"C:/pics/a.png"));
    // After the object part comes a flag for the file and, if it is set, the file's name,
    // extension and folder. The shell icon flag follows, then the flag for a stored picture, which
    // is false here.
    const scenetest::Bytes fileRecord = ByteWriter()
                                            .int32(1)
                                            .narrow("Texture")
                                            .int32(1)
                                            .wide(L"t")
                                            .boolean(true)
                                            .wide(L"a")
                                            .wide(L"png")
                                            .wide(L"C:/pics")
                                            .boolean(true)
                                            .boolean(false)
                                            .bytes();

    PtrOf<Texture> withPicture(new RecordingTexture(&renderer, numberedPicture(2, 1)));
    // Without a file its three strings are left out. The set picture flag is followed by width,
    // height and one integer per pixel with the first channel in the lowest byte: 0, 10, 20, 30
    // becomes 0x1E140A00.
    const scenetest::Bytes pictureRecord = ByteWriter()
                                               .int32(1)
                                               .narrow("Texture")
                                               .int32(1)
                                               .wide(L"")
                                               .boolean(false)
                                               .boolean(false)
                                               .boolean(true)
                                               .int32(2)
                                               .int32(1)
                                               .int32(0x1E140A00)
                                               .int32(0x1F150B01)
                                               .bytes();

    struct Case {
        const char* name;
        Texture* texture;
        // A reference to the records above, which must therefore live as long as the table.
        const scenetest::Bytes& expected;
    };
    const Case cases[] = {{"file and shell icon", withFile.get(), fileRecord},
                          {"picture", withPicture.get(), pictureRecord}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scenetest::savedBytes(*c.texture), c.expected);
        // The object's disk space does not include the four bytes of the integer that leads the
        // stream.
        EXPECT_EQ(c.texture->getDiskSpace() + 4, static_cast<int>(c.expected.size()));
    }
}

TEST_F(TextureTest, LoadedTextureIsTheRenderersKindLoadedAndRegistered)
{
    const Filename file = existingFile(L"icon.exe");
    PtrOf<Texture> saved(new KindedTexture);
    saved->setName(L"shell");
    saved->setShellIcon(true);
    saved->setFilename(file);
    // Empties the log, so the lines checked below come from the round trip alone.
    renderer.takeLog();

    Ptr loaded = scenetest::roundTrip(*saved);
    auto* texture = dynamic_cast<RecordingTexture*>(loaded.get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getRtti(), &Texture::classRtti()) << "made by the factory, not by the saved kind";
    EXPECT_EQ(texture->getName(), L"shell");
    EXPECT_TRUE(texture->isShellIcon());
    EXPECT_EQ(texture->getFilename(), file);
    EXPECT_TRUE(texture->isLoaded());
    // One creation and one load. The load line carries the name "shell", so the name had been read
    // before the load ran.
    EXPECT_EQ(renderer.takeLog(), (std::vector<std::string>{"createTexture", "texture.load shell 1"}));
    // Loading enters the texture in the manager's list, although nobody asked the manager for it.
    ASSERT_EQ(manager->getFileTextures().size(), 1u);
    EXPECT_EQ(manager->getFileTextures()[0].get(), texture);
}

TEST_F(TextureTest, StoredPictureIsReadBackAndTheRecordsAfterItStayIntact)
{
    PtrOf<Node> root(new Node);
    PtrOf<Texture> texture(new RecordingTexture(&renderer, numberedPicture(3, 2)));
    texture->setName(L"picture");
    // Stored behind the picture on purpose: if reading took too many or too few pixel bytes, this
    // record would start at the wrong place and its name or flag would be wrong.
    auto* after = new IgnoreNode;
    after->setName(L"after");
    after->setIgnore(true);
    root->addLink(texture.get(), links::Child());
    root->addLink(after, links::Child());

    Ptr loaded = scenetest::roundTrip(*root);
    auto* node = dynamic_cast<Node*>(loaded.get());
    ASSERT_NE(node, nullptr);
    const Node::LinkList& children = node->getLinkList(links::Child());
    // Checked before the children are indexed, since a failed load could leave fewer of them.
    ASSERT_EQ(children.size(), 2u);
    auto* copy = dynamic_cast<Texture*>(children[0].get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->getSourceImage(), nullptr);
    const Image& picture = *copy->getSourceImage();
    ASSERT_EQ(picture.getWidth(), 3);
    ASSERT_EQ(picture.getHeight(), 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(picture.getPixels()[i], texture->getSourceImage()->getPixels()[i]) << i;
    EXPECT_EQ(copy->getImageWidth(), 3);
    EXPECT_EQ(copy->getTextureHeight(), 2);
    // A texture with a picture and no file counts as loaded after reading.
    EXPECT_TRUE(copy->isLoaded());

    auto* ignore = dynamic_cast<IgnoreNode*>(children[1].get());
    ASSERT_NE(ignore, nullptr);
    EXPECT_EQ(ignore->getName(), L"after");
    EXPECT_TRUE(ignore->getIgnore());
}

TEST_F(TextureTest, DamagedPictureSizesStopTheLoadWithoutAllocating)
{
    struct Case {
        const char* name;
        int width;
        int height;
        int pixelBytes;
    };
    // A pixel takes 4 bytes, so the 8 bytes given hold two pixels and 3 x 1 is short by one. Two
    // negative sizes multiply to a positive number, -65536 x -65536 = 4294967296, so looking at
    // the sign of the product is not enough. For the last case the byte count wraps to
    // -17179869180 as a signed 64-bit number, which is less than whatever remains.
    const Case cases[] = {
        {"huge", 100000, 100000, 8},
        {"negative width", -2, 1, 8},
        {"negative both", -65536, -65536, 8},
        {"one pixel short", 3, 1, 8},
        // 4 x width x height wraps around in 64 bits: a check that multiplies
        // lets it through to a picture that cannot be made.
        {"product beyond 64 bits", 0x7FFFFFFF, 0x7FFFFFFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteWriter bytes;
        // The layout of a texture without a file and without the shell icon flag, whose picture
        // flag announces the sizes that follow.
        bytes.int32(1).narrow("Texture").int32(1).wide(L"bad").boolean(false).boolean(false).boolean(true);
        bytes.int32(c.width).int32(c.height);
        // Used as one-byte filler; the values of the pixels do not matter.
        for (int i = 0; i < c.pixelBytes; ++i) bytes.boolean(true);
        // Sized to the bytes written, so the data ends right after the last filler byte.
        Stream stream(static_cast<int>(bytes.bytes().size()));
        for (unsigned char byte : bytes.bytes()) stream.writeUChar(byte);
        stream.rewind();

        Serialization loader;
        EXPECT_FALSE(loader.load(stream));
        // The damage is reported as an assertion as well as by the false result.
        EXPECT_TRUE(tz2test::tookAssertionContaining("Damaged object record"));
        // The loader still gives out its root after a failure; the pointer keeps that object alive
        // during the checks.
        Ptr hold(loader.getRoot());
        auto* texture = dynamic_cast<Texture*>(hold.get());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getSourceImage(), nullptr);
        EXPECT_FALSE(texture->isLoaded()) << "a damaged texture is neither loaded nor registered";
        EXPECT_TRUE(manager->getFileTextures().empty());
    }
}

TEST_F(TextureTest, ScreenMatricesScaleTexturePixelsOntoTheRectangle)
{
    PtrOf<Texture> texture(new RecordingTexture(&renderer));
    texture->setSize(64, 32);
    // The corners are (10, 20) and (138, 52), so the rectangle is 128 wide and 32 high.
    const RectInt pixels(10, 20, 138, 52);

    struct Expect {
        int element;
        float value;
    };
    Matrix4 screen;
    texture->getScreenMatrix(screen, pixels);
    Matrix4 source;
    // Here 32 x 8 source pixels fill the same rectangle, which gives a scale of 128 / 32 = 4
    // across and 32 / 8 = 4 down.
    texture->getSourceScreenMatrix(source, pixels, RectInt(0, 0, 32, 8));
    const struct {
        const char* name;
        const Matrix4& matrix;
        std::vector<Expect> expected;
    } cases[] = {
        {"whole texture", screen, {{0, 2.0f}, {5, 1.0f}, {10, 1.0f}, {12, 10.0f}, {13, 20.0f}, {14, 0.0f}}},
        {"source rectangle", source, {{0, 4.0f}, {5, 4.0f}, {10, 1.0f}, {12, 10.0f}, {13, 20.0f}}},
    };
    for (const auto& c : cases)
        for (const Expect& e : c.expected)
            EXPECT_FLOAT_EQ(c.matrix.m[e.element], e.value) << c.name << " " << e.element;

    // Rotation: the pivot (texture pixels) lands on the rectangle's corner,
    // and a quarter turn maps the texture's x axis onto the screen's y axis.
    Matrix4 rotated;
    texture->getRotatedScreenMatrix(rotated, pixels, Vector2Float(32.0f, 16.0f), HALF_PI);
    Vector3Float out;
    // The pivot itself must not move with the angle: (32, 16) goes to (10, 20).
    transformPoint(out, Vector3Float(32.0f, 16.0f, 0.0f), rotated);
    EXPECT_NEAR(out.x, 10.0f, 1e-4f);
    EXPECT_NEAR(out.y, 20.0f, 1e-4f);
    // One texture pixel to the right of the pivot. The scale of 2 belongs to the texture's x axis
    // and is applied before the turn, so the point lands at 20 + 2 = 22 down the screen. Turning
    // first would use the vertical scale of 1 and give 21.
    transformPoint(out, Vector3Float(33.0f, 16.0f, 0.0f), rotated);
    EXPECT_NEAR(out.x, 10.0f, 1e-4f);
    EXPECT_NEAR(out.y, 22.0f, 1e-4f) << "one texture pixel is two screen pixels wide";
}

} // namespace
