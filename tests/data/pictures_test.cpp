// The installed pictures, loaded as the program loads them: through the
// texture manager of a Direct3D 9 renderer, by their data/textures names.
// Each comes at the size its description declares, in the format its name
// says; the pointers and the button circle are clear at a corner and opaque
// in the middle, so that they show on any background.
#include "data/InstalledData.h"

#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "renderer/rendererdx9/Dx9RendererFixture.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureManager.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

using tooltest::narrow;

namespace {

// Collects a name and a declared size from each picture description in the source tree, then loads
// the installed picture of that name and compares the two. The size is checked through the
// engine's texture, whereas the format is read from the installed file itself. The texture manager
// is built on the renderer of the base fixture, so it is created after that renderer and released
// before it. The second test works from a fixed list of names and looks at single pixels.
struct Picture {
    std::wstring name; // under data/textures, e.g. "cursors/cursor.dds"
    int width = 0;
    int height = 0;
};

// Every picture description of the source tree with the size it declares.
std::vector<Picture> describedPictures()
{
    std::vector<Picture> pictures;
    const std::wstring root = tz2test::sourceDir() + L"/data-src/textures";
    // The lambda calls itself for subfolders, so it needs a named std::function that it can
    // capture by reference.
    std::function<void(const std::wstring&)> walk = [&](const std::wstring& folder) {
        WIN32_FIND_DATAW data;
        HANDLE search = FindFirstFileW((root + folder + L"/*").c_str(), &data);
        // A folder that cannot be searched adds no pictures and raises no failure here; the list
        // of required names in the test catches an empty result.
        if (search == INVALID_HANDLE_VALUE) return;
        do {
            const std::wstring name = data.cFileName;
            // Following these two entries would walk the same folders again without end.
            if (name == L"." || name == L"..") continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                walk(folder + L"/" + name);
            } else if (name.size() > 4 && name.substr(name.size() - 4) == L".pic") {
                Picture picture;
                // With folder "/cursors" and file "cursor.dds.pic", cutting the last four
                // characters gives "/cursors/cursor.dds", and dropping the leading slash gives
                // "cursors/cursor.dds".
                picture.name = (folder + L"/" + name.substr(0, name.size() - 4)).substr(1);
                std::istringstream lines(tz2test::readFileBytes(root + folder + L"/" + name));
                for (std::string line; std::getline(lines, line);) {
                    std::istringstream words(line);
                    std::string command;
                    // Lines that start with another word are passed over. A description without a
                    // size line keeps 0 by 0, which the test's range check refuses.
                    if (words >> command && command == "size") words >> picture.width >> picture.height;
                }
                pictures.push_back(picture);
            }
        } while (FindNextFileW(search, &data));
        // Every level of the walk has its own search handle, open while its subfolders are visited
        // and closed here.
        FindClose(search);
    };
    // The root is the empty string, so that each level can add a slash and its own name.
    walk(L"");
    return pictures;
}

// Takes what follows the last dot, so "cursors/cursor.dds" gives "dds". Without a dot the search
// result plus one wraps to 0, and the whole name comes back.
std::wstring extensionOf(const std::wstring& name) { return name.substr(name.find_last_of(L'.') + 1); }

class InstalledPictures : public dx9test::RendererFixture {
protected:
    void SetUp() override
    {
        // The base has to run first, because the texture manager below takes the renderer it sets
        // up.
        RendererFixture::SetUp();
        ASSERT_FALSE(datatest::installedData().empty()) << "ORVIDE_BIN_DIR is not set";
        m_Textures = std::make_unique<tz2::TextureManager>(m_Renderer.get());
    }
    void TearDown() override
    {
        // The manager was given a plain pointer to the renderer, so it has to go before the base
        // takes the renderer down.
        m_Textures.reset();
        RendererFixture::TearDown();
    }

    // Asks by the relative name the program uses, not by the installed folder's full path.
    tz2::Texture* load(const std::wstring& name)
    {
        return m_Textures->getTexture(tz2::Filename((L"data/textures/" + name).c_str()), false);
    }

    std::unique_ptr<tz2::TextureManager> m_Textures;
};

TEST_F(InstalledPictures, EveryPictureLoadsAtItsSizeInItsFormat)
{
    const std::vector<Picture> pictures = describedPictures();
    std::set<std::wstring> names;
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(narrow(picture.name));
        names.insert(picture.name);
        // Accepts powers of two up to 256. A power of two shares no bit with the number below it:
        // 64 & 63 is 0, but 96 & 95 is 64. Zero would pass that mask, hence the separate lower
        // bound.
        EXPECT_TRUE(picture.width > 0 && picture.width <= 256 && (picture.width & (picture.width - 1)) == 0);
        EXPECT_TRUE(picture.height > 0 && picture.height <= 256 && (picture.height & (picture.height - 1)) == 0);
        tz2::Texture* texture = load(picture.name);
        // Fatal, since the lines below use the pointer.
        ASSERT_NE(texture, nullptr);
        EXPECT_TRUE(texture->isLoaded());
        EXPECT_EQ(texture->getImageWidth(), picture.width);
        EXPECT_EQ(texture->getImageHeight(), picture.height);

        D3DXIMAGE_INFO info = {};
        const std::wstring file = datatest::installedData() + L"/textures/" + picture.name;
        // Reads the description of the image from the file directly, so a wrong file type is
        // noticed even if the engine could load it.
        ASSERT_EQ(D3DXGetImageInfoFromFileW(file.c_str(), &info), D3D_OK);
        const std::wstring extension = extensionOf(picture.name);
        if (extension == L"dds") {
            EXPECT_EQ(info.ImageFileFormat, D3DXIFF_DDS);
            EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8) << "32 bits with alpha";
        } else if (extension == L"png") {
            EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
        } else {
            // Any extension other than dds and png ends up here and must hold JPEG data.
            EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
        }
    }

    // The pictures the program names.
    const wchar_t* const required[] = {L"cursors/cursor.dds",
                                       L"cursors/transform.dds",
                                       L"cursors/scale.dds",
                                       L"cursors/loop.dds",
                                       L"gui/helptext.dds",
                                       L"gui/helptextshadow.dds",
                                       L"gui/shadowbottom.dds",
                                       L"gui/bartop.dds",
                                       L"gui/menuback.dds",
                                       L"gui/menubackshadow.dds",
                                       L"gui/shortcut.dds",
                                       L"icons/undo.dds",
                                       L"icons/redo.dds",
                                       L"icons/translation.dds",
                                       L"icons/loop.dds",
                                       L"icons/about.dds",
                                       L"icons/close.dds",
                                       L"icons/down.dds",
                                       L"icons/circle.dds",
                                       L"colors/white.dds",
                                       L"particles/cloud0.dds",
                                       L"themes/Default/origin.png",
                                       L"themes/Default/trash.png",
                                       L"themes/Default/trashempty.png",
                                       L"themes/Default/computer.png",
                                       L"themes/Default/jump.png",
                                       L"themes/Default/folder.png",
                                       L"themes/Default/point.png",
                                       L"themes/Default/cornertl.png",
                                       L"themes/Default/cornertr.png",
                                       L"themes/Default/cornerbl.png",
                                       L"themes/Default/cornerbr.png",
                                       L"themes/Default/pic.jpg"};
    // Compares with the names found in the descriptions. If the walk found nothing, the loop above
    // would have passed without a single check, and this is where it fails.
    for (const wchar_t* name : required) EXPECT_EQ(names.count(name), 1u) << narrow(name) << " is not made";
}

TEST_F(InstalledPictures, PointersAndButtonCircleAreClearAtTheCornerOpaqueInTheMiddle)
{
    for (const wchar_t* name : {L"cursors/cursor.dds", L"cursors/transform.dds", L"cursors/scale.dds",
                                L"cursors/loop.dds", L"icons/circle.dds"}) {
        SCOPED_TRACE(narrow(name));
        tz2::Texture* texture = load(name);
        ASSERT_TRUE(texture && texture->isLoaded());
        // Pixels are addressed in the texture's own size, which is asked for separately from the
        // image size used in the first test.
        const int w = texture->getTextureWidth(), h = texture->getTextureHeight();
        tz2::ColorRGBAUChar corner, middle;
        // The last valid pixel, at the bottom right; for a 32 by 32 texture that is 31, 31, and
        // the middle below is 16, 16.
        ASSERT_TRUE(texture->getColor(corner, w - 1, h - 1));
        ASSERT_TRUE(texture->getColor(middle, w / 2, h / 2));
        EXPECT_EQ(corner.a, 0);
        EXPECT_EQ(middle.a, 255);
    }
}

} // namespace
