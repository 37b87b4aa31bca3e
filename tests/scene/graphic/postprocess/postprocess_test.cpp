/*
 * Checks how a post-process effect behaves around the drawing itself: its place in the renderer's
 * list, its property text, its input names and its saved bytes. Effects are created directly, by
 * class name or by loading a byte stream, and are then compared through their getters. Every
 * attempt to load an effect here fails and leaves a report in a shared assertion log, so tests
 * that load also take that report out again. The byte layout is spelled out by hand with a writer,
 * so a change to the saving code shows up as a difference in bytes.
 */
#include "scene/graphic/postprocess/PostProcess.h"

#include "scene/graphic/GraphicTestSupport.h"
#include "scene/SceneTestSupport.h"
#include "support/TestSupport.h"

#include "fund/io/file/File.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tz2;
using scenetest::ByteWriter;

namespace {

// Without a Direct3D device no effect loads: these tests cover everything
// but the drawing (see postprocess_dx9_test.cpp for that).
class PostProcessTest : public graphictest::SceneRendererTest {
protected:
    // Compares addresses only and never follows the pointer, so it can also be asked about an
    // effect that has already been destroyed.
    bool isRegistered(const PostProcess* effect)
    {
        const auto& list = renderer().getPostProcesses();
        return std::find(list.begin(), list.end(), effect) != list.end();
    }
};

// The first argument is taken by value, so the bytes are appended to a copy and the caller's array
// stays as it was.
scenetest::Bytes joined(scenetest::Bytes a, const scenetest::Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Writes the bytes one by one into a stream of exactly their size and rewinds it, since reading
// would otherwise start at the end. A refused load gives an empty Ptr, which the caller's
// dynamic_cast turns into null and its ASSERT_NE catches.
Ptr loadBytes(const scenetest::Bytes& file)
{
    Stream stream(static_cast<int>(file.size()));
    for (unsigned char byte : file) stream.writeUChar(byte);
    stream.rewind();
    Serialization loader;
    if (!loader.load(stream)) return Ptr();
    return Ptr(loader.getRoot());
}

TEST_F(PostProcessTest, NewEffectHasTheDefaultsAndRegistersWithTheRenderer)
{
    Ptr created(createObjectByName("PostProcess"));
    // A borrowed pointer into the object that created holds, valid only as long as that Ptr lives.
    auto* effect = dynamic_cast<PostProcess*>(created.get());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(created->getRtti()->getBase(), &Object::classRtti());
    EXPECT_TRUE(isRegistered(effect));
    EXPECT_TRUE(effect->isEnabled());
    EXPECT_FALSE(effect->isLoaded());
    EXPECT_EQ(effect->getOutputTexture(), 1);
    EXPECT_EQ(effect->getNrParams(), 10);
    EXPECT_EQ(effect->getScaleX(), 1.0f);
    EXPECT_EQ(effect->getScaleY(), 1.0f);
    EXPECT_FALSE(effect->isClear());
    EXPECT_FALSE(effect->getUpdateTimer());
    EXPECT_EQ(effect->getUpdateTime(), 0.0f);
    for (int slot = 0; slot < 10; ++slot) EXPECT_EQ(effect->getParam(slot), Vector4Float(0, 0, 0, 0)) << slot;
    // Unloaded, it draws nothing and answers 0.
    EXPECT_EQ(effect->render(nullptr, nullptr, true), 0);
}

TEST_F(PostProcessTest, DestroyedEffectLeavesTheRendererList)
{
    // Declared outside the inner block so that the address outlives the effect. After the block it
    // serves as a value to search for and must not be dereferenced.
    const PostProcess* gone = nullptr;
    {
        PostProcess effect;
        gone = &effect;
        EXPECT_TRUE(isRegistered(gone));
    }
    EXPECT_FALSE(isRegistered(gone));
}

TEST_F(PostProcessTest, PropertiesAreRegisteredInOrderUnderTheirTags)
{
    std::vector<scenetest::PropertyRow> rows = {{"Filename", "PropPPFilename"},
                                                {"Enabled", "PropPPEnabled"},
                                                {"Clear", "PropPPClear"},
                                                {"InputTextures", "PropInputTextures"},
                                                {"OutputTexture", "PropOutputTexture"},
                                                {"ScaleX", "PropScaleX"},
                                                {"ScaleY", "PropScaleY"}};
    // The bound is inclusive, so this adds eleven rows, Param0 to Param10, although an effect has
    // only the ten slots 0 to 9. What the eleventh reads as is pinned in PropertyTextRoundTrips.
    for (int i = 0; i <= 10; ++i) rows.push_back({"Param" + std::to_string(i), "PropPPParam" + std::to_string(i)});
    const std::vector<scenetest::PropertyRow> tail = {{"Load", "PropPPLoad"},
                                                      {"Loaded", "PropPPIsLoad"},
                                                      {"NrParams", "PropPPNrParams"},
                                                      {"UpdateTimer", "PropPPUpdateTimer"},
                                                      {"UpdateTime", "PropPPUpdateTime"},
                                                      {"RenderModeDependant", "PropPPRenderModeDependant"},
                                                      {"UseTextureSwitches", "PropPPUseTextureSwitches"},
                                                      {"UseTextureSwitchInput", "PropPPUseTextureSwitchInput"}};
    rows.insert(rows.end(), tail.begin(), tail.end());
    scenetest::expectPropertiesAndTags(PostProcess::classRtti(), rows);
    // Loaded reports a state and cannot be set through the property system; loading is started by
    // writing to Load instead.
    EXPECT_FALSE(PostProcess::classRtti().isPropertyWritable("Loaded"));
}

TEST_F(PostProcessTest, PropertyTextRoundTrips)
{
    struct Case {
        const char* property;
        const wchar_t* written;
        const wchar_t* readBack;
    };
    // The read-back text differs from the written text where the setter or getter normalises.
    // Input names come back separated and ended by one space, with quotes around a name that
    // contains a space. Output texture -1 and 3 are kept, while 7 and -5 fall back to 0. Writing
    // Param10 has no effect, and reading it gives four times -1.
    const Case cases[] = {
        {"Enabled", L"0", L"0"},
        {"Clear", L"1", L"1"},
        {"InputTextures", L"2 7", L"2 7 "},
        {"InputTextures", L"  3\t\"my pictures/a b.png\" ", L"3 \"my pictures/a b.png\" "},
        {"OutputTexture", L"3", L"3"},
        {"OutputTexture", L"-1", L"-1"},
        {"OutputTexture", L"7", L"0"},
        {"OutputTexture", L"-5", L"0"},
        {"ScaleX", L"0.5", L"0.5"},
        {"ScaleY", L"2", L"2"},
        {"Param0", L"0.1 0.2 0.3 0.4", L"0.1 0.2 0.3 0.4"},
        {"Param9", L"-1 0 1 2", L"-1 0 1 2"},
        {"Param10", L"5 5 5 5", L"-1 -1 -1 -1"},
        {"NrParams", L"4", L"4"},
        {"UpdateTimer", L"1", L"1"},
        {"UpdateTime", L"100", L"100"},
        {"RenderModeDependant", L"1", L"1"},
        {"UseTextureSwitches", L"1", L"1"},
        {"UseTextureSwitchInput", L"1", L"1"},
    };
    for (const Case& c : cases) {
        // A new effect for each row keeps a value set by one case from leaking into the next,
        // which matters for properties that appear several times, such as OutputTexture.
        PostProcess effect;
        const Rtti& record = PostProcess::classRtti();
        record.setPropertyFromString(c.property, &effect, c.written);
        EXPECT_EQ(record.getPropertyAsString(c.property, &effect), c.readBack) << c.property;
    }
    PostProcess effect;
    // Feeds the getter's own format back in: the trailing space must not produce a third, empty
    // name.
    PostProcess::classRtti().setPropertyFromString("InputTextures", &effect, L"2 7 ");
    EXPECT_EQ(effect.getInputTextures(), (std::vector<std::wstring>{L"2", L"7"}));
}

TEST_F(PostProcessTest, MoreThanTenParametersAreRefused)
{
    PostProcess effect;
    // Starts from 4 rather than the default 10, so that the refused 11 can be seen to leave the
    // earlier count alone instead of resetting or clamping it.
    effect.setNrParams(4);
    PostProcess::classRtti().setPropertyFromString("NrParams", &effect, L"11");
    EXPECT_EQ(effect.getNrParams(), 4);
    EXPECT_TRUE(tz2test::tookAssertionContaining("PostProcess::setNrParams"));
    // Slot 10 is the first one past the end, as the valid slots are 0 to 9. The call must report
    // and return, after which slot 3 still takes a value and the numbered getter sees it.
    effect.setParam(10, Vector4Float(1, 1, 1, 1));
    EXPECT_TRUE(tz2test::tookAssertionContaining("PostProcess::setParam"));
    effect.setParam(3, Vector4Float(1, 2, 3, 4));
    EXPECT_EQ(effect.getParam3(), Vector4Float(1, 2, 3, 4));
}

TEST_F(PostProcessTest, InputNamesResolveToRenderTargetsOrPictures)
{
    // The test itself writes no picture.png into this folder, yet the texture found under that
    // name must not be null.
    const std::wstring picture = tz2test::makeTempFolder(L"ppinput") + L"/picture.png";
    PostProcess effect;
    // Covers each way a name can resolve. "2" is a render target number and the path is a picture.
    // "17", the empty name and "99999999999", which does not fit in 32 bits, all fall back to
    // render target 0. The resolved list stays parallel to the names, so inputs[i] belongs to name
    // i.
    effect.setInputTextures({L"2", picture, L"17", L"", L"99999999999"});
    const std::vector<Texture*>& inputs = effect.getInputTextureObjects();
    ASSERT_EQ(inputs.size(), 5u);
    EXPECT_EQ(inputs[0], renderer().getRenderTarget(2));
    EXPECT_EQ(inputs[1], textures().getTexture(Filename(picture.c_str()), false));
    EXPECT_NE(inputs[1], nullptr);
    EXPECT_EQ(inputs[2], renderer().getRenderTarget(0));
    EXPECT_EQ(inputs[3], renderer().getRenderTarget(0));
    EXPECT_EQ(inputs[4], renderer().getRenderTarget(0));
    // Without this check the three fallback comparisons above could pass with null on both sides.
    EXPECT_NE(renderer().getRenderTarget(0), nullptr);
}

TEST_F(PostProcessTest, LoadWithoutAnEffectReportsOnceAndStaysUnloaded)
{
    PostProcess effect;
    effect.setFilename(Filename(L"anywhere/pprect.fx"));
    // Reading the action runs nothing.
    EXPECT_EQ(PostProcess::classRtti().getPropertyAsString("Load", &effect), L"");
    // Writing the property is what triggers the load, even with an empty text; the value written
    // carries no information.
    PostProcess::classRtti().setPropertyFromString("Load", &effect, L"");
    // Taking the reports also empties the log, which is why the check after the three frames can
    // demand an empty list.
    const std::vector<std::string> reports = tz2test::takeAssertions();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "Could not load post process!");
    EXPECT_EQ(PostProcess::classRtti().getPropertyAsString("Loaded", &effect), L"0");
    // Frame after frame it draws nothing and reports nothing more.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(effect.render(nullptr, nullptr, frame == 0), 0);
    EXPECT_TRUE(tz2test::takeAssertions().empty());
}

TEST_F(PostProcessTest, EffectPathIsInTheProgramsShaderFolder)
{
    PostProcess effect;
    // The folder given here must vanish from the result: only the name and extension are used,
    // under data/shaders. With the render mode flag set, "32" goes between the two, so blur.fx
    // becomes blur32.fx.
    effect.setFilename(Filename(L"C:/elsewhere/blur.fx"));
    // The expected path is built with prependProgramFolder, so the test holds wherever the program
    // folder lies.
    std::wstring expected = L"data/shaders/blur.fx";
    prependProgramFolder(expected);
    EXPECT_EQ(effect.getEffectPath(), expected);
    effect.setRenderModeDependant(true);
    expected = L"data/shaders/blur32.fx";
    prependProgramFolder(expected);
    EXPECT_EQ(effect.getEffectPath(), expected);
}

// The record of the newest layout, as a PostProcess with these values saves it.
ByteWriter newestRecord()
{
    ByteWriter writer;
    // The fields run in file order: name, extension and folder, the layout number, timer flag and
    // time, output texture, both scales, the input count with its names, clear, enabled, the
    // parameters and three closing flags. A reader has no field names to go by, so this order is
    // the format.
    writer.objectRecord("PostProcess", L"pp")
        .wide(L"ppworld")
        .wide(L"fx")
        .wide(L"data/shaders")
        .int32(9999999)
        .boolean(true)
        .real(100.0f)
        .int32(3)
        .real(0.5f)
        .real(2.0f)
        .int32(2)
        .wide(L"2")
        .wide(L"pic.png")
        .boolean(true)
        .boolean(false);
    // Parameter i is (i, 1, 2, -i), for example (3, 1, 2, -3) for slot 3, so swapped slots or
    // components show up. For slot 0 the last component is negative zero, whose bytes differ from
    // those of zero; the test that saves an effect uses the same expression and therefore matches.
    for (int i = 0; i < 10; ++i) writer.real(float(i)).real(1.0f).real(2.0f).real(-float(i));
    writer.boolean(true).boolean(false).boolean(true);
    return writer;
}

TEST_F(PostProcessTest, SavedRecordIsExactAndReadsBack)
{
    PostProcess effect;
    effect.setName(L"pp");
    effect.setFilename(Filename(L"data/shaders", L"ppworld", L"fx"));
    effect.setUpdateTimer(true);
    effect.setUpdateTime(100.0f);
    effect.setOutputTexture(3);
    effect.setScaleX(0.5f);
    effect.setScaleY(2.0f);
    effect.setInputTextures({L"2", L"pic.png"});
    effect.setClear(true);
    effect.setEnabled(false);
    for (int i = 0; i < 10; ++i) effect.setParam(i, Vector4Float(float(i), 1.0f, 2.0f, -float(i)));
    effect.setUseTextureSwitches(true);
    effect.setRenderModeDependant(true);
    const scenetest::Bytes record = newestRecord().bytes();
    // A saved file puts an int32 1 before the record of a single object. getDiskSpace counts the
    // record alone, without that leading number.
    EXPECT_EQ(scenetest::savedBytes(effect), joined(ByteWriter().int32(1).bytes(), record));
    EXPECT_EQ(effect.getDiskSpace(), static_cast<int>(record.size()));

    Ptr loaded = scenetest::roundTrip(effect);
    // Reading the record back also tries to load the effect, which fails here and reports. The
    // object is still returned with all its values, and the report has to be taken out of the log.
    EXPECT_TRUE(tz2test::tookAssertionContaining("Could not load post process!"));
    auto* back = dynamic_cast<PostProcess*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getName(), L"pp");
    EXPECT_EQ(back->getFilename(), effect.getFilename());
    EXPECT_TRUE(back->getUpdateTimer());
    EXPECT_EQ(back->getUpdateTime(), 100.0f);
    EXPECT_EQ(back->getOutputTexture(), 3);
    EXPECT_EQ(back->getScaleX(), 0.5f);
    EXPECT_EQ(back->getScaleY(), 2.0f);
    EXPECT_EQ(back->getInputTextures(), effect.getInputTextures());
    EXPECT_EQ(back->getInputTextureObjects()[0], renderer().getRenderTarget(2));
    EXPECT_TRUE(back->isClear());
    EXPECT_FALSE(back->isEnabled());
    for (int i = 0; i < 10; ++i) EXPECT_EQ(back->getParam(i), effect.getParam(i)) << i;
    EXPECT_TRUE(back->getUseTextureSwitches());
    EXPECT_FALSE(back->getUseTextureSwitchInput());
    EXPECT_TRUE(back->getRenderModeDependant());
    EXPECT_TRUE(isRegistered(back));
}

TEST_F(PostProcessTest, OlderLayoutsReadBack)
{
    struct Case {
        const char* name;
        int format; // the int32 after the filename
        bool withTimer, withOutput, withFlags;
        int params;
        int expectedOutput;
    };
    // The number after the filename selects the layout. 999999 brings the timer and the output
    // texture, 99999 only the output texture. In the oldest layout there is no such number: the
    // value standing there, 3, is itself the output texture, hence the expected 3 instead of 4.
    // That layout also stores five parameters instead of ten.
    const Case cases[] = {
        {"999999", 999999, true, true, false, 10, 4},
        {"99999", 99999, false, true, false, 10, 4},
        {"oldest", 3, false, false, false, 5, 3},
    };
    for (const Case& c : cases) {
        ByteWriter writer;
        writer.int32(1).objectRecord("PostProcess").wide(L"pprect").wide(L"fx").wide(L"").int32(c.format);
        if (c.withTimer) writer.boolean(true).real(50.0f);
        if (c.withOutput) writer.int32(4);
        writer.real(3.0f).real(4.0f).int32(1).wide(L"1").boolean(true).boolean(true);
        for (int i = 0; i < c.params; ++i) writer.real(1.0f + i).real(0).real(0).real(0);
        Ptr loaded = loadBytes(writer.bytes());
        EXPECT_TRUE(tz2test::tookAssertionContaining("Could not load post process!")) << c.name;
        auto* back = dynamic_cast<PostProcess*>(loaded.get());
        ASSERT_NE(back, nullptr) << c.name;
        EXPECT_EQ(back->getOutputTexture(), c.expectedOutput) << c.name;
        EXPECT_EQ(back->getUpdateTimer(), c.withTimer) << c.name;
        EXPECT_EQ(back->getUpdateTime(), c.withTimer ? 50.0f : 0.0f) << c.name;
        EXPECT_EQ(back->getScaleX(), 3.0f) << c.name;
        EXPECT_EQ(back->getScaleY(), 4.0f) << c.name;
        EXPECT_EQ(back->getInputTextures(), (std::vector<std::wstring>{L"1"})) << c.name;
        EXPECT_TRUE(back->isClear()) << c.name;
        // Parameter i was written with x = 1 + i. In the oldest layout slot 4 therefore reads 5,
        // while slots 5 to 9 were not in the record and stay 0.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(back->getParam(i).x, i < c.params ? 1.0f + i : 0.0f) << c.name << " param " << i;
        // The flags of the newest layout keep their defaults.
        EXPECT_FALSE(back->getUseTextureSwitches()) << c.name;
        EXPECT_FALSE(back->getRenderModeDependant()) << c.name;
    }
}

TEST_F(PostProcessTest, DamagedRecordsStopWithoutLoading)
{
    // A name count far beyond the data, and a record cut inside the parameters.
    ByteWriter hugeCount;
    // The count claims 2147483647 names where one follows, so the reader has to give up when the
    // data ends and cannot rely on the count for its size.
    hugeCount.int32(1)
        .objectRecord("PostProcess")
        .wide(L"a")
        .wide(L"fx")
        .wide(L"")
        .int32(9999999)
        .boolean(false)
        .real(0)
        .int32(1)
        .real(1)
        .real(1)
        .int32(0x7fffffff)
        .wide(L"x");
    scenetest::Bytes cut = newestRecord().bytes();
    // The record ends with forty parameter floats and three flags, so dropping 30 bytes removes
    // the flags and the last few floats.
    cut.resize(cut.size() - 30);
    // The first record already carries the leading object count, while newestRecord has none and
    // gets it here.
    for (const scenetest::Bytes& file : {hugeCount.bytes(), joined(ByteWriter().int32(1).bytes(), cut)}) {
        // Repeats the steps of loadBytes because the loader itself is needed afterwards, to fetch
        // its root after the failed load.
        Stream stream(static_cast<int>(file.size()));
        for (unsigned char byte : file) stream.writeUChar(byte);
        stream.rewind();
        Serialization loader;
        EXPECT_FALSE(loader.load(stream));
        // The loader reports the damage; the effect was not loaded from the
        // half-read record.
        const std::vector<std::string> reports = tz2test::takeAssertions();
        // The whole list is compared, so an additional "Could not load post process!", as the
        // successful loads above produce, would fail the test.
        EXPECT_EQ(reports, (std::vector<std::string>{"Error in Serialization::load. Damaged object record."}));
        Ptr keep(loader.getRoot());
    }
}

} // namespace
