/*
 * Checks the cache that gives out one texture per file and shell icon flag, and follows the
 * renderer's device being lost and reset. A recording renderer stands in for the device and logs
 * each call as a line of text, so the tests can count creations and compare the order of releases
 * and reloads. Icons with the same renderer key share a texture, and nested icon batches share one
 * run of the renderer. The fixture declares the renderer before the manager, so the manager is
 * destroyed first.
 */
#include "scene/texture/TextureManager.h"

#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/object/Rtti.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/SceneTestSupport.h"
#include "scene/texture/Texture.h"
#include "support/RecordingRenderer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace tz2;
using tz2test::RecordingRenderer;
using tz2test::RecordingTexture;
using Lines = std::vector<std::string>;

namespace {

class TextureManagerTest : public ::testing::Test {
protected:
    // The full path of a file made in the test's folder.
    std::wstring existing(const std::wstring& name)
    {
        // The folder is made on first use and then shared with missing(), so files of one test lie
        // side by side.
        if (m_Folder.empty()) m_Folder = tz2test::makeTempFolder(L"texturemanager");
        const std::wstring path = m_Folder + L"/" + name;
        // A single byte is enough, as the tests need the file to exist and do not look at a
        // decoded picture.
        const char byte = 0;
        EXPECT_TRUE(writeFile(path, &byte, 1));
        return path;
    }
    // Gives a path in the same folder without writing anything there.
    std::wstring missing(const std::wstring& name)
    {
        if (m_Folder.empty()) m_Folder = tz2test::makeTempFolder(L"texturemanager");
        return m_Folder + L"/" + name;
    }

    // Counts the creation lines still in the log; takeLog() empties it, so this must be asked
    // before the log is taken.
    size_t createCount() const
    {
        const Lines& log = renderer.getLog();
        return static_cast<size_t>(std::count(log.begin(), log.end(), "createTexture"));
    }

    // A request and which of the textures made so far (in the order they
    // were first answered) it is to get; `made` gathers them.
    struct Request {
        std::wstring path;
        bool shellIcon;
        // An index into `made`. The next free index announces a texture not seen before, a smaller
        // one a texture answered earlier.
        size_t expectedTexture;
        std::wstring textureFile; // the file the texture was made for; empty: the path
    };
    // Runs the requests in order against the manager. The caller compares `made` with the
    // manager's list afterwards, because a new entry is not checked here for being different from
    // the earlier ones.
    void expectAnswers(const std::vector<Request>& requests, std::vector<Texture*>& made)
    {
        for (const Request& r : requests) {
            SCOPED_TRACE(toNarrow(r.path) + (r.shellIcon ? " icon" : " picture"));
            Texture* texture = manager->getTexture(Filename(r.path.c_str()), r.shellIcon);
            ASSERT_NE(texture, nullptr);
            // With two textures gathered, an expected index of 2 adds this answer, 0 or 1 is
            // compared with an earlier one, and 3 fails the check below as a gap in the table.
            if (r.expectedTexture == made.size()) made.push_back(texture);
            ASSERT_LT(r.expectedTexture, made.size());
            EXPECT_EQ(texture, made[r.expectedTexture]);
            EXPECT_EQ(texture->isShellIcon(), r.shellIcon);
            EXPECT_EQ(texture->getFilename().getFullPath(), r.textureFile.empty() ? r.path : r.textureFile);
            // getTexture() gives a plain pointer and adds no reference for the caller, who must
            // take one to keep the texture beyond the list's life.
            EXPECT_EQ(texture->getReferenceCount(), 1) << "the list's reference only";
        }
    }

    RecordingRenderer renderer;
    PtrOf<TextureManager> manager{new TextureManager(&renderer)};

private:
    std::wstring m_Folder;
};

TEST_F(TextureManagerTest, OneTexturePerFileAndShellIconFlag)
{
    const std::wstring a = existing(L"a.png");
    std::wstring upper = a;
    // The file name "a.png" is five characters long, so this replaces its first letter and leaves
    // the folder as it was.
    upper.replace(upper.size() - 5, 1, L"A");
    ASSERT_NE(upper, a);

    std::vector<Texture*> made;
    // The path is compared with case: the upper-case spelling gets a texture of its own, and the
    // icon of a file is kept apart from its picture.
    expectAnswers({{a, false, 0, L""},
                   {a, false, 0, L""},
                   {a, true, 1, L""},
                   {upper, false, 2, L""},
                   {a, true, 1, L""},
                   {a, false, 0, L""}},
                  made);
    EXPECT_EQ(createCount(), 3u);
    ASSERT_EQ(manager->getFileTextures().size(), 3u);
    // The list is in creation order, which also proves that the gathered textures are different
    // objects.
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(manager->getFileTextures()[i].get(), made[i]);
}

TEST_F(TextureManagerTest, ShellIconsAreSharedByTheRendererKeyOfTheirIcon)
{
    // Types show their type's icon; programs have icons of their own (no key).
    int keyQuestions = 0;
    // Answering false means that the file has no shared key, so its icon gets its own texture.
    // Otherwise the key is "type txt" or "type doc", equal for files with the same extension.
    renderer.shellIconKey = [&](const Filename& file, std::wstring& key) {
        ++keyQuestions;
        if (file.getExtension() == L"exe") return false;
        key = L"type " + file.getExtension();
        return true;
    };
    const std::wstring a = existing(L"a.txt"), b = existing(L"b.txt"), c = existing(L"c.doc");
    const std::wstring tool = existing(L"tool.exe"), other = existing(L"other.exe");
    std::vector<Texture*> made;
    // b.txt gets the icon made for a.txt, and that texture goes on naming a.txt as its file. Asked
    // for as a picture, b.txt gets a texture of its own.
    expectAnswers({{a, true, 0, a},
                   {b, true, 0, a},
                   {c, true, 1, c},
                   {tool, true, 2, tool},
                   {other, true, 3, other},
                   {b, false, 4, b},
                   {b, true, 0, a},
                   {tool, true, 2, tool}},
                  made);
    EXPECT_EQ(createCount(), 5u);
    EXPECT_EQ(manager->getFileTextures().size(), 5u);
    // One question for the first icon request of a, b, c, tool and other. The picture request and
    // the two repeats ask nothing, even for b, whose shared texture carries another path.
    EXPECT_EQ(keyQuestions, 5) << "a file met before is found by its path, without asking for its key";

    // A device reset loads each shared icon once.
    renderer.takeLog();
    renderer.notifyDeviceReset();
    const Lines log = renderer.takeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "reloadTexture " + toNarrow(a)), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "reloadTexture " + toNarrow(b)), 1) << "b's picture";
}

// The batch is a scope object: the renderer's run begins with the outermost one and ends when that
// one is destroyed.
TEST_F(TextureManagerTest, NestedShellIconBatchesAreOneRunOfTheRenderer)
{
    {
        const tz2::TextureManager::ShellIconBatch outer(manager.get());
        EXPECT_EQ(renderer.shellIconKeyBatchesOpen, 1);
        {
            const tz2::TextureManager::ShellIconBatch inner(manager.get());
            EXPECT_EQ(renderer.shellIconKeyBatchesBegun, 1) << "the inner batch joins the outer one";
        }
        EXPECT_EQ(renderer.shellIconKeyBatchesOpen, 1) << "the outer batch's run goes on";
    }
    EXPECT_EQ(renderer.shellIconKeyBatchesOpen, 0);
    {
        // A batch after the first run has closed begins a new run, so the count of runs begun
        // rises to 2.
        const tz2::TextureManager::ShellIconBatch again(manager.get());
        EXPECT_EQ(renderer.shellIconKeyBatchesBegun, 2);
    }
    EXPECT_EQ(renderer.shellIconKeyBatchesOpen, 0);
    // Without a manager, or with one without a renderer, there is none.
    const tz2::TextureManager::ShellIconBatch none(nullptr);
    const PtrOf<TextureManager> alone{new TextureManager(nullptr)};
    {
        const tz2::TextureManager::ShellIconBatch aloneBatch(alone.get());
    }
    // Still 2: neither the null manager nor the one without a renderer has reached this renderer.
    EXPECT_EQ(renderer.shellIconKeyBatchesBegun, 2);
}

// A failed load is remembered like any other answer, so asking again gives the same unloaded
// texture and creates nothing.
TEST_F(TextureManagerTest, FileThatCannotBeLoadedIsCachedWithoutDeviceObject)
{
    const Filename gone(missing(L"gone.png").c_str());
    Texture* first = manager->getTexture(gone, false);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isLoaded());
    EXPECT_EQ(manager->getTexture(gone, false), first);
    EXPECT_EQ(createCount(), 1u);
}

TEST_F(TextureManagerTest, AddTextureIsUniqueByIdentity)
{
    const std::wstring path = existing(L"scene.png");
    Texture* cached = manager->getTexture(Filename(path.c_str()), false);
    // Made outside the manager for the same file and flag, so it differs from the cached texture
    // by identity alone.
    PtrOf<Texture> fromScene(new RecordingTexture(&renderer, Filename(path.c_str()), false));

    manager->addTexture(cached);
    manager->addTexture(nullptr);
    // Adding a texture already in the list, or null, changes nothing.
    EXPECT_EQ(manager->getFileTextures().size(), 1u);
    manager->addTexture(fromScene.get());
    manager->addTexture(fromScene.get());
    ASSERT_EQ(manager->getFileTextures().size(), 2u) << "same file, another texture: both are kept";
    EXPECT_EQ(manager->getFileTextures()[1].get(), fromScene.get());
    // One reference is held by this test and one by the list; the second addTexture() call added
    // none.
    EXPECT_EQ(fromScene->getReferenceCount(), 2);
    EXPECT_EQ(manager->getTexture(Filename(path.c_str()), false), cached) << "lookups find the first";
}

TEST_F(TextureManagerTest, DeviceLossReleasesAndResetReloadsInListOrder)
{
    const std::wstring first = existing(L"first.png");
    const std::wstring gone = missing(L"gone.png");
    const std::wstring third = existing(L"third.png");
    manager->getTexture(Filename(first.c_str()), false);
    manager->getTexture(Filename(gone.c_str()), false);
    PtrOf<Texture> added(new RecordingTexture(&renderer, Filename(third.c_str()), true));
    // The log names a texture by its name if it has one and by its path otherwise, hence the
    // "added" lines below.
    added->setName(L"added");
    added->load();
    manager->addTexture(added.get());
    renderer.takeLog();

    renderer.notifyDeviceLost();
    for (const PtrOf<Texture>& texture : manager->getFileTextures()) EXPECT_FALSE(texture->isLoaded());
    // The release pass goes through the whole list, including the texture that never managed to
    // load.
    EXPECT_EQ(renderer.takeLog(),
              (Lines{"releaseTexture " + toNarrow(first), "releaseTexture " + toNarrow(gone), "releaseTexture added"}));

    renderer.notifyDeviceReset();
    // Each reload is followed by its load, ending in 1 for success and 0 for failure. The missing
    // file is tried again and does not stop the pass.
    EXPECT_EQ(renderer.takeLog(), (Lines{"reloadTexture " + toNarrow(first), "texture.load " + toNarrow(first) + " 1",
                                         "reloadTexture " + toNarrow(gone), "texture.load " + toNarrow(gone) + " 0",
                                         "reloadTexture added", "texture.load added 1"}));
    const std::vector<bool> loaded = {true, false, true};
    for (size_t i = 0; i < loaded.size(); ++i) EXPECT_EQ(manager->getFileTextures()[i]->isLoaded(), loaded[i]) << i;

    // The recovery of a lost device runs the same two passes.
    renderer.handleLostDevice();
    const Lines log = renderer.takeLog();
    ASSERT_EQ(log.size(), 10u);
    EXPECT_EQ(log.front(), "handleLostDevice");
    EXPECT_EQ(log[3], "releaseTexture added");
    EXPECT_EQ(log[4], "reloadTexture " + toNarrow(first));
}

TEST_F(TextureManagerTest, CallbacksHaveTheirRecordAndOutliveTheManagerHarmlessly)
{
    const Rtti* record = findRtti("MethodCallback<tz2::TextureManager,void>");
    ASSERT_NE(record, nullptr);
    scenetest::expectPropertiesAndTags(
        *record,
        {{"Set", "PropCallbackIsSet"}, {"Receiver", "PropCallbackReceiver"}, {"MethodName", "PropCallbackMethodName"}});

    manager->getTexture(Filename(existing(L"kept.png").c_str()), false);
    // Drops the fixture's reference while the renderer lives on with the callbacks registered by
    // the manager.
    manager = nullptr;
    renderer.takeLog();
    renderer.notifyDeviceLost();
    renderer.notifyDeviceReset();
    EXPECT_EQ(renderer.takeLog(), Lines{}) << "a destroyed manager's callbacks do nothing";
}

TEST(TextureManager, WithoutRendererCreatesNothing)
{
    PtrOf<TextureManager> manager(new TextureManager(nullptr));
    EXPECT_EQ(manager->getRtti()->getName(), "TextureManager");
    EXPECT_FALSE(manager->getRtti()->hasFactory());
    // Without a renderer nothing can be made, so the answer is null. This differs from a missing
    // file, which still gets a texture.
    EXPECT_EQ(manager->getTexture(Filename(L"C:/a.png"), false), nullptr);
    PtrOf<Texture> texture(new RecordingTexture(nullptr));
    manager->addTexture(texture.get());
    manager->releaseAllTextures();
    manager->reloadAllTextures();
    // Releasing and reloading leave the list alone: a texture added by hand stays in it.
    EXPECT_EQ(manager->getFileTextures().size(), 1u);
}

} // namespace
