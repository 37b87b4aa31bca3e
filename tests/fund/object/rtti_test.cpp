/*
 * Checks the registry that maps class names to Rtti records: lookup by name, creation through a
 * record's factory, what happens to a duplicate name, and the properties a record lists. Records
 * are compared by address, so a check passes only if the registry gives the very record that the
 * class or tag accessor returns. A failed lookup leaves a message box and an assertion with the
 * test support, and the tests that cause misses take both away again, so that they do not count in
 * a later check.
 */
#include "fund/object/ClassBuilder.h"
#include "fund/object/Node.h"
#include "fund/object/Object.h"
#include "fund/object/Property.h"
#include "fund/object/PropertyTags.h"
#include "fund/object/Ptr.h"
#include "fund/object/Rtti.h"
#include "fund/scalartypes/string/StringConversion.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tz2::Object;
using tz2::Rtti;

// The boxes are taken first, and the assertion only if the box matched, because && stops at the
// first false part. Two boxes for one miss fail as well.
bool tookNotFoundBoxFor(const std::wstring& name)
{
    auto boxes = tz2test::takeMessageBoxes();
    return boxes.size() == 1 && boxes[0].caption == L"Rtti Not Found" && boxes[0].text == name &&
           tz2test::tookAssertionContaining("rttiRegistration. No rtti found!");
}

TEST(Rtti, LookupFindsNodeWithObjectAsBase)
{
    const Rtti* node = tz2::findRtti("Node");
    ASSERT_EQ(node, &tz2::Node::classRtti());
    EXPECT_EQ(node->getBase(), &Object::classRtti());
    EXPECT_EQ(Object::classRtti().getBase(), nullptr);
    // Counts the record's own properties only: zero for Node, although Name is found below by
    // going on to the base.
    EXPECT_EQ(node->getPropertyCount(), 0);
    tz2::Ptr n(new tz2::Node);
    EXPECT_NE(n->findProperty("Name"), nullptr); // through the base record
    // Four bytes of length plus the six letters of "Object", the form in which a saved file holds
    // a class name.
    EXPECT_EQ(Object::classRtti().getNameDiskSize(), 10);
}

TEST(Rtti, MissesAreReportedThroughTheBoxFunctionAndGiveNull)
{
    // Names must match exactly, so "node" does not find "Node". createObjectByName reports the
    // miss again on its own, hence a check after each of the two calls.
    for (const char* name : {"node", "NoSuchClass", ""}) {
        EXPECT_EQ(tz2::findRtti(name), nullptr) << name;
        EXPECT_TRUE(tookNotFoundBoxFor(tz2::toWide(name))) << name;
        EXPECT_EQ(tz2::createObjectByName(name), nullptr) << name;
        EXPECT_TRUE(tookNotFoundBoxFor(tz2::toWide(name))) << name;
    }
}

TEST(Rtti, CreationByNameOfEveryRecordWithAFactory)
{
    // The fifth argument asks for the end of the registry, the fourth, used in the loop, for its
    // beginning.
    const auto end = tz2::rttiRegistration("", nullptr, false, false, true);
    std::vector<std::string> created;
    for (auto it = tz2::rttiRegistration("", nullptr, false, true, false); it != end; ++it) {
        const Rtti* record = it->second;
        EXPECT_EQ(record->getName(), it->first);
        Object* object = tz2::createObjectByName(it->first);
        // A missing factory gives null without a message box, which the check after the loop
        // confirms.
        if (!record->hasFactory()) {
            EXPECT_EQ(object, nullptr) << it->first;
            continue;
        }
        // A factory may depend on what this process lacks ("Texture" asks the
        // application's renderer), so it may answer null here.
        if (!object) continue;
        // Owns the new object for this round, so that it is deleted before the next one is made.
        tz2::Ptr hold(object);
        EXPECT_EQ(object->getRtti(), record) << it->first;
        created.push_back(it->first);
    }
    // Since null answers are skipped above, this makes sure that the loop did create something.
    for (const char* name : {"Object", "Node"})
        EXPECT_NE(std::find(created.begin(), created.end(), name), created.end()) << name;
    EXPECT_TRUE(tz2test::takeMessageBoxes().empty());
}

TEST(Rtti, TagsAreRecordsWithoutFactory)
{
    EXPECT_EQ(tz2::findRtti("PropVisible"), &tz2::tags::PropVisible());
    EXPECT_EQ(tz2::createObjectByName("PropVisible"), nullptr);
    EXPECT_EQ(tz2::findRtti("Child"), &tz2::links::Child());
    EXPECT_EQ(tz2::findRtti("PropHasControllers"), &tz2::tags::PropHasControllers());
}

TEST(Rtti, EveryGeneralTagIsRegisteredAndTheFirstOfADuplicateNameWins)
{
    int count = 0;
// Runs once for each entry of the tag list. The second record of the duplicate name is counted and
// its name checked, but its lookup is left out, because findRtti gives the first record of that
// name.
#define CHECK_TAG(accessor, name)                                                           \
    ++count;                                                                                \
    EXPECT_EQ(tz2::tags::accessor().getName(), name);                                       \
    if (&tz2::tags::accessor() != &tz2::tags::PropControllerComponentWorkingWithSecond()) { \
        EXPECT_EQ(tz2::findRtti(name), &tz2::tags::accessor()) << name;                     \
    }
    TZ2_PROPERTY_TAGS(CHECK_TAG)
#undef CHECK_TAG
    EXPECT_EQ(count, 137);
    EXPECT_NE(&tz2::tags::PropControllerComponentWorkingWith(), &tz2::tags::PropControllerComponentWorkingWithSecond());
    EXPECT_EQ(tz2::findRtti("PropControllerComponentWorkingWith"), &tz2::tags::PropControllerComponentWorkingWith());
}

TEST(Rtti, ALaterRecordOfATakenNameIsNotEntered)
{
    {
        // A record enters itself under its name when constructed and leaves when destroyed, so the
        // nested scopes decide which of the two goes first.
        Rtti first("RegistryProbe", nullptr);
        {
            Rtti second("RegistryProbe", &first);
            EXPECT_EQ(tz2::findRtti("RegistryProbe"), &first);
        }
        // The second one going does not take the first one's entry.
        EXPECT_EQ(tz2::findRtti("RegistryProbe"), &first);
    }
    // Nor does a destroyed record stay behind.
    EXPECT_EQ(tz2::findRtti("RegistryProbe"), nullptr);
    EXPECT_TRUE(tookNotFoundBoxFor(L"RegistryProbe"));
}

TEST(Rtti, PropertiesByNameTagAndIndex)
{
    const Rtti& record = Object::classRtti();
    tz2::Ptr object(new Object);
    object->setName(L"abc");

    ASSERT_EQ(record.getPropertyCount(), 4);
    const char* names[] = {"Name", "Id", "NrReferences", "DiskSpace"};
    const Rtti* tags[] = {&tz2::tags::PropName(), &tz2::tags::PropId(), &tz2::tags::PropNrRef(),
                          &tz2::tags::PropDiskSpace()};
    for (int i = 0; i < 4; ++i) {
        std::string name;
        std::wstring value;
        ASSERT_TRUE(record.getPropertyAt(object.get(), i, name, value));
        EXPECT_EQ(name, names[i]);
        // Two nulls would compare equal here too; the tag check on the next line rules that out.
        EXPECT_EQ(record.findPropertyByTag(*tags[i]), record.findProperty(names[i])) << names[i];
        EXPECT_TRUE(record.hasPropertyTag(*tags[i]));
    }
    // Filled beforehand to show that a failed call clears both. Index 4 is one past the last of
    // the four properties, 0 to 3.
    std::string name = "x";
    std::wstring value = L"x";
    EXPECT_FALSE(record.getPropertyAt(object.get(), 4, name, value));
    EXPECT_TRUE(name.empty() && value.empty());
    EXPECT_FALSE(record.hasPropertyTag(tz2::tags::PropHasControllers()));

    EXPECT_EQ(record.findProperty("Missing"), nullptr);
    EXPECT_FALSE(record.isPropertyWritable("Missing"));
    EXPECT_EQ(record.getPropertyAsString("Missing", object.get()), L"");
    record.setPropertyFromString("Missing", object.get(), L"1");
    EXPECT_EQ(object->getName(), L"abc");
}

} // namespace
