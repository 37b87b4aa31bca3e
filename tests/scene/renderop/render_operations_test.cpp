/*
 * Checks a family of small operation objects without rendering anything: each class is created by
 * name, read and written through its property texts, and saved to exact bytes. One table of cases
 * drives both the byte test and the load test, pairing a set-up function with one that writes the
 * expected fields. The last two tests need a recording host, because a RenderToBack with its
 * switch on picks its texture index by the host's frame parity.
 */
#include "scene/renderop/Clear.h"
#include "scene/renderop/FrameOperations.h"
#include "scene/renderop/RenderLoop.h"
#include "scene/renderop/RenderTargetOperations.h"

#include "scene/SceneTestSupport.h"
#include "support/RecordingSceneHost.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tz2;
using scenetest::ByteWriter;

namespace {

// The same nine classes appear in savedCases below, so a new class needs an entry in both lists to
// have its creation and its saved form covered.
const char* const kOperationClasses[] = {
    "Begin",        "End",       "Clear",       "Present", "RenderToTexture", "RenderToTextureWithRendertarget",
    "RenderToBack", "RenderFor", "RenderForEnd"};

TEST(RenderOperations, EveryClassIsCreatedByNameAsADirectObject)
{
    for (const char* name : kOperationClasses) {
        SCOPED_TRACE(name);
        Ptr created(createObjectByName(name));
        ASSERT_TRUE(created);
        EXPECT_EQ(created->getRtti()->getName(), name);
        EXPECT_EQ(created->getRtti()->getBase(), &Object::classRtti());
    }
    // Independent classes: the render-target form is not a RenderToTexture.
    RenderToTextureWithRendertarget withTarget;
    EXPECT_FALSE(withTarget.isKindOf(RenderToTexture::classRtti()));
}

TEST(RenderOperations, PropertiesAreRegisteredInOrderUnderTheirTags)
{
    using Row = scenetest::PropertyRow;
    scenetest::expectPropertiesAndTags(Clear::classRtti(), {{"ClearColor", "PropClearColor"},
                                                            {"ClearDepth", "PropClearDepth"},
                                                            {"ClearStencil", "PropClearStencil"},
                                                            {"Color", "PropClearTheColor"}});
    // With a single row the row type is named, because doubled braces around two strings can be
    // read in more than one way.
    scenetest::expectPropertiesAndTags(RenderToTexture::classRtti(), {Row{"WhichTexture", "PropRenderToTexture"}});
    scenetest::expectPropertiesAndTags(RenderToTextureWithRendertarget::classRtti(),
                                       {{"WhichTexture", "PropRenderToTextureWithRendertarget"},
                                        {"WhichRenderTarget", "PropRenderToTextureWithRendertargetWhichRendertarget"}});
    scenetest::expectPropertiesAndTags(
        RenderToBack::classRtti(),
        {{"WhichTexture", "PropRenderToBackTexture"}, {"UseTextureSwitches", "PropRenderToBackUseSwitches"}});
    scenetest::expectPropertiesAndTags(RenderFor::classRtti(), {Row{"NrLoops", "PropRenderForNrLoops"}});
    // These four carry no settings, which is why their saved records hold nothing after the object
    // record.
    for (const Rtti* bare : {&Begin::classRtti(), &End::classRtti(), &Present::classRtti(), &RenderForEnd::classRtti()})
        EXPECT_EQ(bare->getPropertyCount(), 0) << bare->getName();
}

TEST(RenderOperations, DefaultsReadThroughTheProperties)
{
    struct Case {
        const char* className;
        const char* property;
        const wchar_t* text;
    };
    // The texture index starts at 0 but the render target at 1. RenderToBack reads its stored
    // index here, since its switch is off by default.
    const Case cases[] = {
        {"Clear", "ClearColor", L"1"},
        {"Clear", "ClearDepth", L"1"},
        {"Clear", "ClearStencil", L"1"},
        {"Clear", "Color", L"0 0 0 0"},
        {"RenderToTexture", "WhichTexture", L"0"},
        {"RenderToTextureWithRendertarget", "WhichTexture", L"0"},
        {"RenderToTextureWithRendertarget", "WhichRenderTarget", L"1"},
        {"RenderToBack", "WhichTexture", L"0"},
        {"RenderToBack", "UseTextureSwitches", L"0"},
        {"RenderFor", "NrLoops", L"0"},
    };
    for (const Case& c : cases) {
        Ptr object(createObjectByName(c.className));
        ASSERT_TRUE(object);
        EXPECT_EQ(object->getRtti()->getPropertyAsString(c.property, object.get()), c.text)
            << c.className << "." << c.property;
    }
}

TEST(RenderOperations, PropertyTextRoundTrips)
{
    struct Case {
        const char* className;
        const char* property;
        const wchar_t* written;
        const wchar_t* readBack;
    };
    // Numbers are taken as given, negative ones included. The second Color row shows that blanks
    // and tabs around and between the numbers are skipped, and that the text read back has single
    // blanks.
    const Case cases[] = {
        {"Clear", "ClearColor", L"0", L"0"},
        {"Clear", "ClearDepth", L"0", L"0"},
        {"Clear", "ClearStencil", L"0", L"0"},
        {"Clear", "Color", L"0.25 0.5 0.75 1", L"0.25 0.5 0.75 1"},
        {"Clear", "Color", L"  1\t0   0.125 0.5 ", L"1 0 0.125 0.5"},
        {"RenderToTexture", "WhichTexture", L"3", L"3"},
        {"RenderToTextureWithRendertarget", "WhichTexture", L"-1", L"-1"},
        {"RenderToTextureWithRendertarget", "WhichRenderTarget", L"2", L"2"},
        {"RenderToBack", "WhichTexture", L"4", L"4"},
        {"RenderToBack", "UseTextureSwitches", L"1", L"1"},
        {"RenderFor", "NrLoops", L"-7", L"-7"},
    };
    for (const Case& c : cases) {
        // A new object per row matters for RenderToBack: the row that turns its switch on must not
        // change the index that another row reads.
        Ptr object(createObjectByName(c.className));
        ASSERT_TRUE(object);
        const Rtti* record = object->getRtti();
        EXPECT_TRUE(record->isPropertyWritable(c.property));
        record->setPropertyFromString(c.property, object.get(), c.written);
        EXPECT_EQ(record->getPropertyAsString(c.property, object.get()), c.readBack)
            << c.className << "." << c.property;
    }
}

TEST(RenderOperations, ClearFlagsAndColourAreIndependent)
{
    Clear clear;
    // One flag is cleared and the other two are read back, so a setter that wrote to the wrong
    // flag would show.
    clear.setClearDepth(false);
    EXPECT_TRUE(clear.getClearColor());
    EXPECT_FALSE(clear.getClearDepth());
    EXPECT_TRUE(clear.getClearStencil());
    clear.setColor(ColorRGBAFloat(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(clear.getColor(), ColorRGBAFloat(0.1f, 0.2f, 0.3f, 0.4f));
}

// Each case builds an operation and the bytes of its record after the object
// record; the file is int32 1, the record, and no link record.
struct SavedCase {
    const char* className;
    std::function<void(Object&)> setUp;
    std::function<void(ByteWriter&)> fields;
};

// Each set-up function casts to the class named in its row without a check, so name and cast have
// to be changed together; a mismatch would be undefined behaviour. A pair of empty functions
// stands for a class without fields.
std::vector<SavedCase> savedCases()
{
    return {
        {"Begin", [](Object&) {}, [](ByteWriter&) {}},
        {"End", [](Object&) {}, [](ByteWriter&) {}},
        {"Present", [](Object&) {}, [](ByteWriter&) {}},
        {"RenderForEnd", [](Object&) {}, [](ByteWriter&) {}},
        {"Clear",
         [](Object& o) {
             auto& c = static_cast<Clear&>(o);
             c.setClearColor(false);
             c.setClearStencil(false);
             c.setColor(ColorRGBAFloat(0.5f, 0.25f, 1.0f, 0.75f));
         },
         [](ByteWriter& w) {
             // The depth flag is left at its default of true, so the three flags are written as
             // false, true, false, in the order colour, depth, stencil.
             w.boolean(false).boolean(true).boolean(false).real(0.5f).real(0.25f).real(1.0f).real(0.75f);
         }},
        {"RenderToTexture", [](Object& o) { static_cast<RenderToTexture&>(o).setWhichTexture(3); },
         [](ByteWriter& w) { w.int32(3); }},
        {"RenderToTextureWithRendertarget",
         [](Object& o) {
             auto& r = static_cast<RenderToTextureWithRendertarget&>(o);
             r.setWhichTexture(-2);
             r.setWhichRenderTarget(3);
         },
         [](ByteWriter& w) { w.int32(-2).int32(3); }},
        {"RenderToBack",
         [](Object& o) {
             auto& r = static_cast<RenderToBack&>(o);
             r.setWhichTexture(2);
             // The switch is on while the record is written, yet the expected field is just the
             // stored index 2: neither the flag nor an index chosen by parity gets into the file.
             r.setUseTextureSwitches(true);
         },
         [](ByteWriter& w) { w.int32(2); }},
        {"RenderFor", [](Object& o) { static_cast<RenderFor&>(o).setNrLoops(0x01020304); },
         [](ByteWriter& w) { w.int32(0x01020304); }},
    };
}

TEST(RenderOperations, SavedRecordsAreExactAndTheirSizeIsTheBytesWritten)
{
    for (const SavedCase& c : savedCases()) {
        SCOPED_TRACE(c.className);
        Ptr object(createObjectByName(c.className));
        ASSERT_TRUE(object);
        object->setName(L"op");
        c.setUp(*object);

        ByteWriter expected;
        expected.int32(1).objectRecord(c.className, L"op");
        c.fields(expected);

        // The stream is sized by the disk space, so equal bytes also prove
        // that the disk space is exactly what was written.
        EXPECT_EQ(scenetest::savedBytes(*object), expected.bytes());
    }
}

TEST(RenderOperations, SaveAndLoadKeepEveryStoredProperty)
{
    for (const SavedCase& c : savedCases()) {
        SCOPED_TRACE(c.className);
        Ptr object(createObjectByName(c.className));
        ASSERT_TRUE(object);
        object->setName(L"kept");
        c.setUp(*object);
        // The switch flag is not stored: compare the stored index instead.
        if (auto* back = dynamic_cast<RenderToBack*>(object.get())) back->setUseTextureSwitches(false);

        Ptr loaded = scenetest::roundTrip(*object);
        ASSERT_TRUE(loaded);
        EXPECT_NE(loaded.get(), object.get());
        EXPECT_TRUE(loaded->isExactly(object->getRtti()));
        EXPECT_EQ(loaded->getName(), L"kept");
        // For classes without properties both lists are empty, so there the class and name checks
        // above carry the test.
        EXPECT_EQ(scenetest::ownPropertyTexts(*loaded), scenetest::ownPropertyTexts(*object));
    }
}

class RenderToBackSwitches : public ::testing::Test {
protected:
    // The parity set on this host decides the index of a RenderToBack with its switch on. As a
    // member it is new for each test and outlives the objects made in the test body.
    tz2test::RecordingSceneHost host;
};

TEST_F(RenderToBackSwitches, SwitchesAlternateWithTheParityAndKeepTheStoredIndex)
{
    RenderToBack back;
    back.setWhichTexture(2);
    EXPECT_EQ(back.getWhichTexture(), 2);

    // With the switch on, the index is 80 for a true parity and 81 for a false one. It is worked
    // out on each read, so flipping the parity changes the result with no call on the object, and
    // the property text shows the same computed index.
    back.setUseTextureSwitches(true);
    host.setFrameParity(true);
    EXPECT_EQ(back.getWhichTexture(), 80);
    EXPECT_EQ(back.getRtti()->getPropertyAsString("WhichTexture", &back), L"80");
    host.setFrameParity(false);
    EXPECT_EQ(back.getWhichTexture(), 81);
    // Reading with the switch on does not overwrite the stored index, so turning it off brings
    // back 2.
    EXPECT_EQ(back.getStoredTexture(), 2);

    back.setUseTextureSwitches(false);
    EXPECT_EQ(back.getWhichTexture(), 2);
}

TEST_F(RenderToBackSwitches, ALoadedRenderToBackHasTheSwitchOffAndItsStoredIndex)
{
    // This parity makes the index read as 81 before saving, so a file holding that computed value
    // instead of the stored 3 would be noticed after loading.
    host.setFrameParity(false);
    RenderToBack back;
    back.setWhichTexture(3);
    back.setUseTextureSwitches(true);
    ASSERT_EQ(back.getWhichTexture(), 81);

    Ptr loaded = scenetest::roundTrip(back);
    ASSERT_TRUE(loaded);
    auto* copy = dynamic_cast<RenderToBack*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->getUseTextureSwitches());
    EXPECT_EQ(copy->getWhichTexture(), 3);
}

} // namespace
