// The picture tool: descriptions written to a temporary folder become DDS,
// PNG, JPEG and icon files that carry exactly the painted pixels (JPEG: close
// to them) and that D3DX and the Windows loaders read; faulty descriptions
// are refused with the file and line of the fault.
#include "tools/ToolRun.h"

#include "renderer/rendererdx9/Dx9TestSupport.h"
#include "support/TestSupport.h"

#include <d3d9.h>
#include <d3dx9.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

using tooltest::fileExists;
using tooltest::narrow;
using tooltest::ToolRun;

namespace {

// The channels are int so that unsigned bytes and worked-out values fit alike, and differences
// between two pixels keep their sign.
struct Pixel {
    int r, g, b, a;
};

// Red left half, blue right half, the top right quarter green at half
// opacity over the blue.
const char* const kQuarters = "size 16 8\n"
                              "background 0 0 255 255\n"
                              "rect 255 0 0 255   0 0 8 8\n"
                              "rect 0 255 0 128   8 0 16 4   # over the blue\n";
// Opacity 128 of 255 leaves 127 parts of the background: green 255 * 128 / 255 = 128, blue 255 *
// 127 / 255 = 127. Alpha stays 255 because the blue underneath is opaque.
const Pixel kRed = {255, 0, 0, 255}, kBlue = {0, 0, 255, 255}, kGreenOverBlue = {0, 128, 127, 255};

class PictureTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(tooltest::folderFromEnvironment("ORVIDE_BUILD_DIR").empty()) << "ORVIDE_BUILD_DIR is not set";
        m_Folder = tz2test::makeTempFolder(L"picgen");
    }

    // Writes the description and runs the tool for <name>.<extension>.
    ToolRun paint(const std::wstring& file, const std::string& description)
    {
        // The description is named after the full output file, for example quarters.dds.pic.
        // Outputs of different formats thus keep separate descriptions, and the fault test builds
        // its expected "file:line" text from the same rule.
        const std::wstring source = m_Folder + L"/" + file + L".pic";
        EXPECT_TRUE(tooltest::writeText(source, description));
        // Both paths are quoted so that a temporary folder with a space in its name still arrives
        // as two arguments.
        return tooltest::runTool(L"picgen", L"\"" + source + L"\" \"" + out(file) + L"\"");
    }
    std::wstring out(const std::wstring& file) const { return m_Folder + L"/" + file; }
    std::string bytes(const std::wstring& file) const { return tz2test::readFileBytes(out(file)); }

    std::wstring m_Folder;
};

// Reads four bytes with the most significant first, the order PNG uses: 0, 0, 0, 16 gives 16. The
// cast to uint8_t must come before the widening, since a signed char such as 0x89 would otherwise
// fill the upper bits with ones. The caller makes sure that four bytes exist from that position
// on.
uint32_t bigEndian(const std::string& data, size_t at)
{
    return uint32_t(uint8_t(data[at])) << 24 | uint32_t(uint8_t(data[at + 1])) << 16 |
           uint32_t(uint8_t(data[at + 2])) << 8 | uint32_t(uint8_t(data[at + 3]));
}

// The counterpart with the least significant byte first, as DDS and icon files store numbers: 16,
// 0, 0, 0 gives 16. It has the same need for four readable bytes, even where the caller wants just
// two of them.
uint32_t littleEndian(const std::string& data, size_t at)
{
    return uint32_t(uint8_t(data[at])) | uint32_t(uint8_t(data[at + 1])) << 8 | uint32_t(uint8_t(data[at + 2])) << 16 |
           uint32_t(uint8_t(data[at + 3])) << 24;
}

// The tolerance is inclusive and applies to each channel separately, so 0 demands equality. The
// checks do not stop at the first difference, and one call can report all four channels.
void expectPixel(const Pixel& shown, const Pixel& expected, int tolerance, const char* where)
{
    EXPECT_LE(std::abs(shown.r - expected.r), tolerance) << where << " red " << shown.r;
    EXPECT_LE(std::abs(shown.g - expected.g), tolerance) << where << " green " << shown.g;
    EXPECT_LE(std::abs(shown.b - expected.b), tolerance) << where << " blue " << shown.b;
    EXPECT_LE(std::abs(shown.a - expected.a), tolerance) << where << " alpha " << shown.a;
}

D3DXIMAGE_INFO imageInfo(const std::wstring& path)
{
    // Starting from zero gives the caller defined values even when D3DX cannot read the file.
    D3DXIMAGE_INFO info = {};
    EXPECT_EQ(D3DXGetImageInfoFromFileW(path.c_str(), &info), D3D_OK) << narrow(path);
    return info;
}

TEST_F(PictureTool, DdsHoldsThePaintedPixelsWithAlpha)
{
    const ToolRun run = paint(L"quarters.dds", kQuarters);
    ASSERT_EQ(run.exitCode, 0u) << run.errors;
    const std::string dds = bytes(L"quarters.dds");
    // The magic and header take 4 + 124 = 128 bytes and the pixels 16 * 8 * 4 = 512. Demanding
    // exactly 640 rules out block compression and further mip levels, and keeps the offsets used
    // below within the data.
    ASSERT_EQ(dds.size(), 128u + 16 * 8 * 4);
    EXPECT_EQ(dds.substr(0, 4), "DDS ");
    EXPECT_EQ(littleEndian(dds, 12), 8u);  // height
    EXPECT_EQ(littleEndian(dds, 16), 16u); // width
    // The bytes of a pixel lie in the order blue, green, red, alpha, so red is read from offset 2.
    // Pixel (12, 2) starts at 128 + (2 * 16 + 12) * 4 = 304.
    auto at = [&](int x, int y) {
        const size_t i = 128 + size_t(y * 16 + x) * 4;
        return Pixel{uint8_t(dds[i + 2]), uint8_t(dds[i + 1]), uint8_t(dds[i]), uint8_t(dds[i + 3])};
    };
    expectPixel(at(2, 2), kRed, 0, "left");
    expectPixel(at(12, 6), kBlue, 0, "bottom right");
    // The blended colour may be off by one because tools can round the mix differently; the opaque
    // areas above have to match exactly.
    expectPixel(at(12, 2), kGreenOverBlue, 1, "top right");
    const D3DXIMAGE_INFO info = imageInfo(out(L"quarters.dds"));
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
    EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(info.Width, 16u);
    EXPECT_EQ(info.Height, 8u);
}

TEST_F(PictureTool, PngIsDeflatedRgbaWithValidChecksums)
{
    const ToolRun run = paint(L"quarters.png", kQuarters);
    ASSERT_EQ(run.exitCode, 0u) << run.errors;
    const std::string png = bytes(L"quarters.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::string packed;
    // A PNG chunk consists of a 4-byte length, a 4-byte type, the data and a 4-byte checksum,
    // hence 12 bytes besides the data. After the 8-byte signature the 13-byte IHDR starts at 8,
    // and the next chunk at 8 + 12 + 13 = 33.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = bigEndian(png, at);
        const std::string type = png.substr(at + 4, 4);
        // The checksum covers the type and the data but not the length field, so it starts at
        // offset 4 and spans length + 4 bytes.
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(png.data() + at + 4), uInt(length + 4));
        EXPECT_EQ(bigEndian(png, at + 8 + length), uint32_t(crc)) << type;
        if (type == "IHDR") {
            EXPECT_EQ(bigEndian(png, at + 8), 16u);
            EXPECT_EQ(bigEndian(png, at + 12), 8u);
            EXPECT_EQ(png[at + 16], 8) << "bits";
            EXPECT_EQ(png[at + 17], 6) << "RGBA";
        }
        // A PNG may spread its compressed stream over several IDAT chunks. The parts form one zlib
        // stream and can be unpacked only after they are joined.
        if (type == "IDAT") packed += png.substr(at + 8, length);
        at += 12 + length;
    }
    // Every row is preceded by one filter byte, so a row takes 16 * 4 + 1 = 65 bytes and the
    // picture 520. On entry size is the room available, on return the number of bytes written; the
    // comparison below catches a picture that is too short.
    std::vector<Bytef> rows(8 * (16 * 4 + 1));
    uLongf size = uLongf(rows.size());
    ASSERT_EQ(uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), uLong(packed.size())),
              Z_OK);
    ASSERT_EQ(size, rows.size());
    auto at = [&](int x, int y) {
        // The extra 1 steps over the row's filter byte. The bytes are taken as they stand, which
        // yields the colours for rows stored with filter type 0.
        const Bytef* p = &rows[size_t(y) * (16 * 4 + 1) + 1 + size_t(x) * 4];
        return Pixel{p[0], p[1], p[2], p[3]};
    };
    expectPixel(at(2, 2), kRed, 0, "left");
    expectPixel(at(12, 6), kBlue, 0, "bottom right");
    expectPixel(at(12, 2), kGreenOverBlue, 1, "top right");
    EXPECT_EQ(imageInfo(out(L"quarters.png")).ImageFileFormat, D3DXIFF_PNG);
}

TEST_F(PictureTool, JpegIsBaselineAndDecodesCloseToThePaintedColours)
{
    // The colours meet at x = 16, a border of the 8 x 8 blocks and also of 16 x 16 units. No block
    // mixes the two, so the loss stays small at the sampled points inside each half.
    const ToolRun run = paint(L"blocks.jpg", "size 32 16\n"
                                             "background 40 160 60 255\n"
                                             "rect 230 200 40 255   0 0 16 16\n");
    ASSERT_EQ(run.exitCode, 0u) << run.errors;
    const std::string jpg = bytes(L"blocks.jpg");
    EXPECT_EQ(jpg.substr(0, 3), std::string("\xff\xd8\xff", 3));
    // Compressed data follows a 0xff byte with a zero or a restart marker, so these pairs cannot
    // turn up inside it by chance. 0xffc0 starts a baseline frame and 0xffc2 a progressive one.
    EXPECT_NE(jpg.find(std::string("\xff\xc0", 2)), std::string::npos) << "baseline frame";
    EXPECT_EQ(jpg.find(std::string("\xff\xc2", 2)), std::string::npos) << "not progressive";
    EXPECT_EQ(jpg.substr(jpg.size() - 2), std::string("\xff\xd9", 2));
    const D3DXIMAGE_INFO info = imageInfo(out(L"blocks.jpg"));
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
    EXPECT_EQ(info.Width, 32u);
    EXPECT_EQ(info.Height, 16u);

    dx9test::TestWindow window;
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    IDirect3DDevice9* device = dx9test::createDevice(d3d, window.handle());
    ASSERT_NE(device, nullptr);
    IDirect3DSurface9* surface = nullptr;
    // The surface has the picture's size, so loading with D3DX_FILTER_NONE maps texels one to one.
    // System memory lets the CPU lock and read it.
    ASSERT_EQ(device->CreateOffscreenPlainSurface(32, 16, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &surface, nullptr),
              D3D_OK);
    ASSERT_EQ(D3DXLoadSurfaceFromFileW(surface, nullptr, nullptr, out(L"blocks.jpg").c_str(), nullptr, D3DX_FILTER_NONE,
                                       0, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    auto at = [&](int x, int y) {
        // Pitch counts bytes and may exceed 32 * 4, so the row is reached by byte arithmetic
        // before the pointer is turned into one to 32-bit pixels.
        const uint32_t v = static_cast<const uint32_t*>(
            static_cast<const void*>(static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch))[x];
        return Pixel{int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255), int(v >> 24)};
    };
    expectPixel(at(4, 8), Pixel{230, 200, 40, 255}, 12, "yellow block");
    expectPixel(at(27, 8), Pixel{40, 160, 60, 255}, 12, "green block");
    surface->UnlockRect();
    surface->Release();
    device->Release();
    d3d->Release();
}

TEST_F(PictureTool, IconHoldsEverySizeAndLoads)
{
    const ToolRun run = paint(L"mark.ico", "size 64 64\n"
                                           "icon 16 32 256\n"
                                           "disc 200 30 30 255   32 32 28\n");
    ASSERT_EQ(run.exitCode, 0u) << run.errors;
    const std::string ico = bytes(L"mark.ico");
    // The header takes 6 bytes and each of the three directory entries 16, so 54 bytes must exist
    // before the fields below are read.
    ASSERT_GE(ico.size(), 6u + 3 * 16);
    // The header fields are 16 bits wide while the helper reads 32, so the mask removes the field
    // that follows.
    EXPECT_EQ(littleEndian(ico, 0) & 0xffff, 0u);
    EXPECT_EQ(littleEndian(ico, 2) & 0xffff, 1u) << "an icon file";
    EXPECT_EQ(littleEndian(ico, 4) & 0xffff, 3u) << "three images";
    // The width is the first byte of a directory entry, and the entries start at 6, 22 and 38.
    EXPECT_EQ(uint8_t(ico[6]), 16);
    EXPECT_EQ(uint8_t(ico[6 + 16]), 32);
    EXPECT_EQ(uint8_t(ico[6 + 32]), 0) << "256 is written as 0";
    for (int size : {16, 32}) {
        HANDLE icon = LoadImageW(nullptr, out(L"mark.ico").c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE);
        EXPECT_NE(icon, nullptr) << size;
        // An icon loaded from a file without LR_SHARED belongs to the caller and has to be
        // destroyed.
        if (icon) DestroyIcon(static_cast<HICON>(icon));
    }
}

// Shapes are antialiased at their edges, and angles run from the right
// towards down, as the desktop measures pointer strokes.
TEST_F(PictureTool, ShapesAreSmoothAndAnglesRunClockwiseFromTheRight)
{
    // The disc has radius 4 around (8, 8), and the sector is a ring from radius 5 to 8 over the
    // first 90 degrees. No background is given, so uncovered pixels stay transparent.
    const ToolRun run = paint(L"shapes.dds", "size 16 16\n"
                                             "disc 255 255 255 255   8 8 4\n"
                                             "sector 255 0 0 255   8 8 5 8  0 90\n");
    ASSERT_EQ(run.exitCode, 0u) << run.errors;
    const std::string dds = bytes(L"shapes.dds");
    ASSERT_EQ(dds.size(), 128u + 16 * 16 * 4);
    auto alpha = [&](int x, int y) { return uint8_t(dds[128 + size_t(y * 16 + x) * 4 + 3]); };
    auto red = [&](int x, int y) { return uint8_t(dds[128 + size_t(y * 16 + x) * 4 + 2]); };
    EXPECT_EQ(alpha(8, 8), 255) << "inside the disc";
    EXPECT_EQ(alpha(0, 0), 0) << "outside every shape";
    // The centre of pixel (10, 11) lies 2.5 and 3.5 from the middle, a distance of about 4.3. Its
    // near corner is inside the disc and its far corner outside, so the coverage has to be
    // partial.
    EXPECT_GT(alpha(10, 11), 0) << "edge of the disc";
    EXPECT_LT(alpha(10, 11), 255) << "edge of the disc";
    EXPECT_EQ(alpha(12, 12), 255) << "the sector lies right and down of the centre";
    EXPECT_EQ(red(12, 12), 255);
    // This pixel lies about 7.8 from the centre, within the ring's radii. Its angle alone keeps it
    // clear, so a full ring would fail here.
    EXPECT_EQ(alpha(2, 2), 0) << "not left and up";
}

struct FaultCase {
    const char* name;
    const wchar_t* file;
    const char* description;
    int line;
    const char* message;
};

const FaultCase faultCases[] = {
    {"no size", L"a.dds", "disc 1 2 3 4  1 1 1\n", 1, "no \"size\" line"},
    {"size not a power of two", L"a.dds", "size 24 16\n", 1, "width and height must be powers of two up to 256"},
    {"size above 256", L"a.png", "size 512 512\n", 1, "width and height must be powers of two up to 256"},
    {"unknown shape", L"a.dds", "size 8 8\ncircle 1 2 3 4  4 4 2\n", 2, "unknown command \"circle\""},
    {"channel above 255", L"a.dds", "size 8 8\ndisc 256 0 0 255  4 4 2\n", 2, "colour channel \"256\""},
    {"too few numbers", L"a.dds", "size 8 8\nrect 0 0 0 255  0 0 4\n", 2, "\"rect\" takes 4 numbers"},
    {"a point without y", L"a.dds", "size 8 8\npolygon 0 0 0 255  0 0  4 0  4 4  2\n", 2,
     "\"polygon\" takes at least 3 points as x y pairs"},
    {"not a number", L"a.dds", "size 8 8\ndisc 0 0 0 255  4 four 2\n", 2, "\"four\" is not a number"},
    {"icon sizes in a texture", L"a.dds", "size 8 8\nicon 16\n", 2, "\"icon\" belongs in .ico descriptions only"},
    {"icon without sizes", L"a.ico", "size 64 64\ndisc 0 0 0 255  4 4 2\n", 1,
     "an .ico description needs an \"icon\" line"},
    {"icon not square", L"a.ico", "size 64 32\nicon 16\n", 1, "an icon is square"},
};

TEST_F(PictureTool, FaultyDescriptionsAreRefusedWithFileAndLine)
{
    for (const FaultCase& row : faultCases) {
        SCOPED_TRACE(row.name);
        // An older output is put in place first. Without it, the last check would also pass for a
        // tool that merely wrote nothing and left earlier files alone.
        ASSERT_TRUE(tooltest::writeText(out(row.file), "stale"));
        const ToolRun run = paint(row.file, row.description);
        EXPECT_EQ(run.exitCode, 1u);
        // The expected text has the form "<folder>/a.dds.pic:2: " followed by the message. It is
        // searched for within the output, so other text may surround it.
        const std::string where = narrow(out(row.file)) + ".pic:" + std::to_string(row.line) + ": ";
        EXPECT_NE(run.errors.find(where + row.message), std::string::npos) << run.errors;
        EXPECT_FALSE(fileExists(out(row.file))) << "the older picture is removed";
    }
}

TEST_F(PictureTool, UnknownFormatIsAWrongCall)
{
    // The description itself is valid, so the refusal comes from the .gif ending. Exit code 2 sets
    // a wrong call apart from a faulty description, which gives 1.
    const ToolRun run = paint(L"picture.gif", "size 8 8\n");
    EXPECT_EQ(run.exitCode, 2u);
    EXPECT_NE(run.errors.find("unknown picture format"), std::string::npos) << run.errors;
}

} // namespace
