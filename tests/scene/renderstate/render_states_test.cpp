/*
 * Checks the render state classes through the runtime class records as well as through their own
 * setters. Objects are made by class name, their properties are read and written as text, and
 * their saved bytes are compared with records built by hand. The text tests run over tables of
 * class, property and text. The two storage tests share one table from savedCases(), whose rows
 * change an object and then give the bytes expected for it. Samplerstate and Viewport have
 * properties but store no fields, so their changed values are lost on a round trip.
 */
#include "scene/renderstate/AlphaBlend.h"
#include "scene/renderstate/Blend.h"
#include "scene/renderstate/D3d9Numbers.h"
#include "scene/renderstate/MinMagMip.h"
#include "scene/renderstate/RendererEnabled.h"
#include "scene/renderstate/Renderstate.h"
#include "scene/renderstate/Samplerstate.h"
#include "scene/renderstate/TextureStageState.h"
#include "scene/renderstate/Viewport.h"

#include "scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tz2;
using scenetest::ByteWriter;

namespace {

TEST(RenderStates, EveryClassIsCreatedByNameUnderItsBase)
{
    struct Case {
        const char* name;
        const Rtti* base;
    };
    // The base is the direct parent in the class records. Four classes stand under Renderstate,
    // while TextureStageState, Samplerstate and Viewport stand directly under Object.
    const Case cases[] = {
        {"AlphaBlend", &Renderstate::classRtti()},   {"Blend", &Renderstate::classRtti()},
        {"MinMagMip", &Renderstate::classRtti()},    {"RendererEnabled", &Renderstate::classRtti()},
        {"TextureStageState", &Object::classRtti()}, {"Samplerstate", &Object::classRtti()},
        {"Viewport", &Object::classRtti()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ptr created(createObjectByName(c.name));
        // An assertion rather than an expectation, because the lines below dereference the
        // pointer.
        ASSERT_TRUE(created);
        EXPECT_EQ(created->getRtti()->getName(), c.name);
        EXPECT_EQ(created->getRtti()->getBase(), c.base);
        // The expected answer follows from the table: true for the rows based on Renderstate, and
        // false for those based on Object, so a class moved under the wrong parent fails here too.
        EXPECT_EQ(created->isKindOf(Renderstate::classRtti()), c.base == &Renderstate::classRtti());
    }
}

// A base class can be found by name without being creatable by name: its record has no factory,
// and creation then answers null instead of an object.
TEST(RenderStates, RenderstateIsRegisteredButNotCreatable)
{
    const Rtti* record = findRtti("Renderstate");
    ASSERT_EQ(record, &Renderstate::classRtti());
    EXPECT_EQ(record->getBase(), &Object::classRtti());
    EXPECT_FALSE(record->hasFactory());
    EXPECT_EQ(createObjectByName("Renderstate"), nullptr);
    EXPECT_EQ(record->getPropertyCount(), 0);
    // The record was already found above, so this call also shows that registration still answers
    // true once the classes are known.
    EXPECT_TRUE(registerRenderStates());
}

TEST(RenderStates, PropertiesAreRegisteredInOrderUnderTheirTags)
{
    using Row = scenetest::PropertyRow;
    // Rows are pairs of property name and tag, listed in registration order. Inserting or moving a
    // property in a class means changing the same place here.
    scenetest::expectPropertiesAndTags(Samplerstate::classRtti(), {{"SamplerstateType", "PropSamplerstateType"},
                                                                   {"SamplerstateValue", "PropSamplerstateValue"}});
    scenetest::expectPropertiesAndTags(TextureStageState::classRtti(),
                                       {{"TextureStageStateStage", "PropTextureStageStateStage"},
                                        {"TextureStageStateType", "PropTextureStageStateType"},
                                        {"TextureStageStateValue", "PropTextureStageStateValue"}});
    scenetest::expectPropertiesAndTags(Blend::classRtti(),
                                       {{"SrcBlend", "PropSourceBlend"}, {"DestBlend", "PropDestBlend"}});
    // A list with one row names the row type, since nested braces around just two strings can also
    // be read as arguments for building the list itself.
    scenetest::expectPropertiesAndTags(AlphaBlend::classRtti(), {Row{"Enabled", "PropAlphaBlendEnabled"}});
    scenetest::expectPropertiesAndTags(Viewport::classRtti(), {{"X", "PropViewportX"},
                                                               {"Y", "PropViewportY"},
                                                               {"Width", "PropViewportWidth"},
                                                               {"Height", "PropViewportHeight"},
                                                               {"MinZ", "PropViewportMinZ"},
                                                               {"MaxZ", "PropViewportMaxZ"}});
    scenetest::expectPropertiesAndTags(
        MinMagMip::classRtti(),
        {{"Min", "PropMinMagMipMin"}, {"Mag", "PropMinMagMipMag"}, {"Mip", "PropMinMagMipMip"}});
    scenetest::expectPropertiesAndTags(RendererEnabled::classRtti(), {Row{"Enabled", "PropRendererEnabled"}});
}

// One row of the text tables. The text is the expected default in one test, and both the input and
// the expected output in the other, so it must be spelled just as the property prints it: "0.25"
// and "1", not "1.0".
struct TextCase {
    const char* className;
    const char* property;
    const wchar_t* text;
};

TEST(RenderStates, DefaultsReadThroughTheProperties)
{
    const TextCase cases[] = {
        {"AlphaBlend", "Enabled", L"0"},
        {"TextureStageState", "TextureStageStateStage", L"0"},
        {"TextureStageState", "TextureStageStateType", L"1"},
        // Colour operation "modulate", the device's own: never the invalid 0.
        {"TextureStageState", "TextureStageStateValue", L"4"},
        {"MinMagMip", "Min", L"2"},
        {"MinMagMip", "Mag", L"2"},
        {"MinMagMip", "Mip", L"2"},
        {"Blend", "SrcBlend", L"1"},
        {"Blend", "DestBlend", L"0"},
        {"RendererEnabled", "Enabled", L"1"},
        {"Samplerstate", "SamplerstateType", L"1"},
        {"Samplerstate", "SamplerstateValue", L"1"},
        {"Viewport", "X", L"0"},
        {"Viewport", "Y", L"0"},
        {"Viewport", "Width", L"1024"},
        {"Viewport", "Height", L"768"},
        {"Viewport", "MinZ", L"0"},
        {"Viewport", "MaxZ", L"0"},
    };
    // A new object for each row keeps the rows independent, so the text read is what the
    // constructor left behind.
    for (const TextCase& c : cases) {
        Ptr object(createObjectByName(c.className));
        ASSERT_TRUE(object);
        EXPECT_EQ(object->getRtti()->getPropertyAsString(c.property, object.get()), c.text)
            << c.className << "." << c.property;
    }
}

// The same defaults as in the table above, read through the getters and compared with the Direct3D
// constants, which ties the texts "0", "1" and "4" to stage 0, the colour operation and modulate.
TEST(RenderStates, DefaultTextureStageStateIsAValidColourOperation)
{
    TextureStageState state;
    EXPECT_EQ(state.getStage(), 0);
    EXPECT_EQ(state.getType(), d3d9::D3DTSS_COLOROP);
    EXPECT_EQ(state.getValue(), d3d9::D3DTOP_MODULATE);
    EXPECT_NE(state.getValue(), 0);
}

TEST(RenderStates, PropertyTextRoundTrips)
{
    // Each value differs from the default of its property, so a setter that does nothing would
    // fail. The Y value 4294967295 is the largest unsigned 32-bit number; a signed 32-bit
    // conversion on the way in or out could not give the same text back.
    const TextCase cases[] = {
        {"AlphaBlend", "Enabled", L"1"},
        {"TextureStageState", "TextureStageStateStage", L"3"},
        {"TextureStageState", "TextureStageStateType", L"2"},
        {"TextureStageState", "TextureStageStateValue", L"9"},
        {"MinMagMip", "Min", L"1"},
        {"MinMagMip", "Mag", L"3"},
        {"MinMagMip", "Mip", L"0"},
        {"Blend", "SrcBlend", L"4"},
        {"Blend", "DestBlend", L"5"},
        {"RendererEnabled", "Enabled", L"0"},
        {"Samplerstate", "SamplerstateType", L"2"},
        {"Samplerstate", "SamplerstateValue", L"3"},
        {"Viewport", "X", L"10"},
        {"Viewport", "Y", L"4294967295"},
        {"Viewport", "Width", L"1920"},
        {"Viewport", "Height", L"1080"},
        {"Viewport", "MinZ", L"0.25"},
        {"Viewport", "MaxZ", L"1"},
    };
    for (const TextCase& c : cases) {
        Ptr object(createObjectByName(c.className));
        ASSERT_TRUE(object);
        const Rtti* record = object->getRtti();
        // Writability is asked first, so a property that became read-only is reported as such and
        // not just as a text that failed to change.
        EXPECT_TRUE(record->isPropertyWritable(c.property));
        record->setPropertyFromString(c.property, object.get(), c.text);
        EXPECT_EQ(record->getPropertyAsString(c.property, object.get()), c.text) << c.className << "." << c.property;
    }
}

// Each case changes a state and gives the bytes of its record after the
// object record (nothing for the states that store no fields).
struct SavedCase {
    const char* className;
    // The functions cast with static_cast, which checks nothing at run time, so a row's class name
    // must match the type its function casts to.
    std::function<void(Object&)> setUp;
    std::function<void(ByteWriter&)> fields;
    // False means the record ends after the object part. The load test then expects the defaults
    // instead of the changed values.
    bool fieldsStored;
};

// Shared by both storage tests. The values set here differ from the defaults, otherwise the load
// test could not tell a restored field from one that was never read.
std::vector<SavedCase> savedCases()
{
    return {
        {"AlphaBlend", [](Object& o) { static_cast<AlphaBlend&>(o).setEnabled(true); },
         [](ByteWriter& w) { w.boolean(true); }, true},
        {"RendererEnabled", [](Object& o) { static_cast<RendererEnabled&>(o).setEnabled(false); },
         [](ByteWriter& w) { w.boolean(false); }, true},
        {"TextureStageState",
         [](Object& o) {
             auto& s = static_cast<TextureStageState&>(o);
             s.setStage(1);
             // The expected bytes spell the constants as plain numbers, here 2 for the first
             // colour argument. That pins the stored numbers independently of the names.
             s.setType(d3d9::D3DTSS_COLORARG1);
             s.setValue(8);
         },
         [](ByteWriter& w) { w.int32(1).int32(2).int32(8); }, true},
        {"MinMagMip",
         [](Object& o) {
             auto& s = static_cast<MinMagMip&>(o);
             // Point, anisotropic and none are 1, 3 and 0, three different values, so swapped
             // fields show up in the bytes.
             s.setMin(d3d9::D3DTEXF_POINT);
             s.setMag(d3d9::D3DTEXF_ANISOTROPIC);
             s.setMip(d3d9::D3DTEXF_NONE);
         },
         [](ByteWriter& w) { w.int32(1).int32(3).int32(0); }, true},
        {"Blend",
         [](Object& o) {
             auto& s = static_cast<Blend&>(o);
             s.setSourceBlend(4);
             s.setDestBlend(5);
         },
         [](ByteWriter& w) { w.int32(4).int32(5); }, true},
        {"Samplerstate",
         [](Object& o) {
             auto& s = static_cast<Samplerstate&>(o);
             // These values are set although they are not stored: the round trip has to show them
             // falling back to the defaults.
             s.setType(d3d9::D3DSAMP_ADDRESSV);
             s.setValue(d3d9::D3DTADDRESS_CLAMP);
         },
         [](ByteWriter&) {}, false},
        {"Viewport",
         [](Object& o) {
             auto& v = static_cast<Viewport&>(o);
             v.setX(5);
             v.setY(6);
             v.setWidth(640);
             v.setHeight(480);
             v.setMinZ(0.5f);
             v.setMaxZ(1.0f);
         },
         [](ByteWriter&) {}, false},
    };
}

// Compares whole byte sequences, so a field that is missing, added, reordered or written with
// another width fails.
TEST(RenderStates, SavedRecordsAreExactAndTheirSizeIsTheBytesWritten)
{
    for (const SavedCase& c : savedCases()) {
        SCOPED_TRACE(c.className);
        Ptr object(createObjectByName(c.className));
        ASSERT_TRUE(object);
        object->setName(L"st");
        c.setUp(*object);
        ByteWriter expected;
        // One integer comes before the object record, which carries the class name and the
        // object's name. The row's own fields follow it directly.
        expected.int32(1).objectRecord(c.className, L"st");
        c.fields(expected);
        // The stream is sized by the disk space: equal bytes prove it exact.
        EXPECT_EQ(scenetest::savedBytes(*object), expected.bytes());
    }
}

TEST(RenderStates, SaveAndLoadKeepStoredFieldsAndResetTheOthersToDefaults)
{
    for (const SavedCase& c : savedCases()) {
        SCOPED_TRACE(c.className);
        Ptr object(createObjectByName(c.className));
        ASSERT_TRUE(object);
        object->setName(L"kept");
        c.setUp(*object);
        // An untouched object supplies the default texts, so this test needs no second copy of the
        // default table.
        Ptr fresh(createObjectByName(c.className));

        Ptr loaded = scenetest::roundTrip(*object);
        ASSERT_TRUE(loaded);
        // Asks for the exact class: an object of a derived or base class would not do.
        EXPECT_TRUE(loaded->isExactly(object->getRtti()));
        EXPECT_EQ(loaded->getName(), L"kept");
        // Samplerstate and Viewport store no fields: they load with defaults.
        EXPECT_EQ(scenetest::ownPropertyTexts(*loaded), scenetest::ownPropertyTexts(c.fieldsStored ? *object : *fresh));
    }
}

} // namespace
