/*
 * Checks a material's four colours and its power: creation by name, defaults, the text form of
 * each property, the saved bytes and copying. Several tests compare the list of property texts, so
 * that one comparison covers all five values. The properties and the saved record use different
 * orders, and each order has its own test.
 */
#include "scene/Material.h"

#include "scene/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace tz2;
using scenetest::ByteWriter;

namespace {

TEST(Material, IsCreatedByNameWithItsPropertiesInOrder)
{
    Ptr created(createObjectByName("Material"));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->getRtti(), &Material::classRtti());
    EXPECT_EQ(Material::classRtti().getBase(), &Object::classRtti());
    // Specular comes before ambient here, while the saved record puts ambient first; a change to
    // one order must not be carried over to the other.
    scenetest::expectPropertiesAndTags(Material::classRtti(), {{"Diffuse", "PropDiffuse"},
                                                               {"Specular", "PropSpecular"},
                                                               {"Ambient", "PropAmbient"},
                                                               {"Emissive", "PropEmissive"},
                                                               {"Power", "PropPower"}});
}

TEST(Material, DefaultsAreDefinedIncludingThePower)
{
    Material material;
    const std::vector<std::pair<std::string, std::wstring>> expected = {{"Diffuse", L"0.6 0.6 0.6 1"},
                                                                        {"Specular", L"0 0 0 0"},
                                                                        {"Ambient", L"0 0 0 0"},
                                                                        {"Emissive", L"0.3 0.3 0.3 1"},
                                                                        {"Power", L"0"}};
    EXPECT_EQ(scenetest::ownPropertyTexts(material), expected);
}

TEST(Material, PropertyTextRoundTrips)
{
    struct Case {
        const char* property;
        const wchar_t* text;
    };
    // Emissive takes 2 and -1, so colour parts are not held to the range 0 to 1.
    const Case cases[] = {
        {"Diffuse", L"1 0.5 0.25 0.125"},
        {"Specular", L"0.1 0.2 0.3 0.4"},
        {"Ambient", L"0 0 1 1"},
        {"Emissive", L"2 -1 0 1"},
        {"Power", L"12.5"},
    };
    for (const Case& c : cases) {
        Material material;
        Material::classRtti().setPropertyFromString(c.property, &material, c.text);
        EXPECT_EQ(Material::classRtti().getPropertyAsString(c.property, &material), c.text) << c.property;
    }
}

// Gives all five values something other than their defaults, and each colour a different set of
// four numbers, so that a value left out or two colours swapped shows in the tests that use it.
Material& paint(Material& m)
{
    m.setDiffuse(ColorRGBAFloat(0.1f, 0.2f, 0.3f, 0.4f));
    m.setAmbient(ColorRGBAFloat(0.5f, 0.6f, 0.7f, 0.8f));
    m.setSpecular(ColorRGBAFloat(0.9f, 1.0f, 0.0f, 0.5f));
    m.setEmissive(ColorRGBAFloat(0.25f, 0.75f, 1.0f, 0.0f));
    m.setPower(12.5f);
    return m;
}

TEST(Material, SavedRecordHoldsTheColoursInDeviceOrderThenThePower)
{
    Material material;
    paint(material);
    ByteWriter expected;
    // The file opens with an int32 of 1, then comes the object record of an unnamed material, then
    // 16 colour numbers and the power.
    expected.int32(1).objectRecord("Material");
    for (float f : {0.1f, 0.2f, 0.3f, 0.4f,    // diffuse
                    0.5f, 0.6f, 0.7f, 0.8f,    // ambient
                    0.9f, 1.0f, 0.0f, 0.5f,    // specular
                    0.25f, 0.75f, 1.0f, 0.0f}) // emissive
        expected.real(f);
    expected.real(12.5f);
    EXPECT_EQ(scenetest::savedBytes(material), expected.bytes());
}

TEST(Material, SaveAndLoadGiveBackAllFiveValues)
{
    Material material;
    material.setName(L"shiny");
    paint(material);
    Ptr loaded = scenetest::roundTrip(material);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->isExactly(Material::classRtti()));
    EXPECT_EQ(loaded->getName(), L"shiny");
    EXPECT_EQ(scenetest::ownPropertyTexts(*loaded), scenetest::ownPropertyTexts(material));
    EXPECT_EQ(static_cast<Material&>(*loaded).getPower(), 12.5f);
}

TEST(Material, CopyFromTakesTheValuesButNotTheName)
{
    Material source;
    source.setName(L"source");
    paint(source);
    Material target;
    target.setName(L"target");
    // The target starts with default values that all differ from the painted ones, so equal texts
    // mean that each was copied.
    target.copyFrom(source);
    EXPECT_EQ(target.getName(), L"target");
    EXPECT_EQ(scenetest::ownPropertyTexts(target), scenetest::ownPropertyTexts(source));
}

} // namespace
