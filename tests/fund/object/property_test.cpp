/*
 * Checks how properties turn an object's values into text and back. PropertySample registers its
 * accessors in describeClass, and the tests then find a property by name or tag in the class
 * record. Writing parses the text and passes the value to the setter; reading calls the getter and
 * formats what it returns. Actions, queries and properties without a setter take the same calls
 * but behave differently, and the last tests use the text helpers directly. Nearly all tests build
 * a fresh sample, since the expected texts depend on the fields' starting values.
 */
#include "fund/object/ClassBuilder.h"
#include "fund/object/Node.h"
#include "fund/object/Object.h"
#include "fund/object/Property.h"
#include "fund/object/PropertyTags.h"
#include "fund/object/PropertyText.h"
#include "fund/object/Ptr.h"
#include "fund/scalartypes/string/StringConversion.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One property of every value type, each with a setter, plus read-only,
// action and query properties.
class PropertySample : public tz2::Node {
    // The macro also declares describeClass, which is defined below without a declaration of its
    // own in the class body.
    TZ2_DECLARE_CLASS(PropertySample)

public:
    bool getBool() const { return m_bFlag; }
    void setBool(bool v) { m_bFlag = v; }
    int getInt() const { return m_iValue; }
    void setInt(int v) { m_iValue = v; }
    unsigned getUnsigned() const { return m_uValue; }
    void setUnsigned(unsigned v) { m_uValue = v; }
    unsigned long getULong() const { return m_ulValue; }
    void setULong(unsigned long v) { m_ulValue = v; }
    float getFloat() const { return m_fValue; }
    void setFloat(float v) { m_fValue = v; }
    // Getters return by value or by reference, and setters take their argument by value or by
    // const reference. The mix is deliberate cover for the signatures that addProperty has to
    // accept.
    const std::string& getNarrow() const { return m_Narrow; }
    void setNarrow(const std::string& v) { m_Narrow = v; }
    std::wstring getWide() const { return m_Wide; }
    void setWide(const std::wstring& v) { m_Wide = v; }
    tz2::Vector2Int getV2i() const { return m_V2i; }
    void setV2i(const tz2::Vector2Int& v) { m_V2i = v; }
    tz2::Vector2Float getV2f() const { return m_V2f; }
    void setV2f(const tz2::Vector2Float& v) { m_V2f = v; }
    tz2::Vector3Float& getV3f() { return m_V3f; } // non-const getter returning a reference
    void setV3f(tz2::Vector3Float v) { m_V3f = v; }
    tz2::Vector4Float getV4f() const { return m_V4f; }
    void setV4f(const tz2::Vector4Float& v) { m_V4f = v; }
    tz2::RectInt getRectInt() const { return m_RectInt; }
    void setRectInt(const tz2::RectInt& v) { m_RectInt = v; }
    const tz2::RectFloat& getRectFloat() const { return m_RectFloat; }
    void setRectFloat(const tz2::RectFloat& v) { m_RectFloat = v; }
    tz2::ColorRGBAUChar getColor() const { return m_Color; }
    void setColor(const tz2::ColorRGBAUChar& v) { m_Color = v; }
    tz2::ColorRGBAFloat getColorF() const { return m_ColorF; }
    void setColorF(const tz2::ColorRGBAFloat& v) { m_ColorF = v; }
    tz2::Matrix4 getMatrix() const { return m_Matrix; }
    void setMatrix(const tz2::Matrix4& v) { m_Matrix = v; }
    tz2::Filename getFile() const { return m_File; }
    void setFile(const tz2::Filename& v) { m_File = v; }
    std::vector<std::wstring> getList() const { return m_List; }
    void setList(const std::vector<std::wstring>& v) { m_List = v; }
    // A setter that clamps: the property hands the value over, the class decides.
    int getClamped() const { return m_iClamped; }
    // Only the upper end is limited: 99 becomes 10, while a negative value passes unchanged.
    void setClamped(int v) { m_iClamped = v > 10 ? 10 : v; }

    void countGet() { ++m_iGetActions; }
    void countSet() { ++m_iSetActions; }
    // Needs an argument, which a plain read has no way to supply; the tests compare only the
    // address of this method.
    bool hitTest(tz2::Vector2Float) const { return true; }

    // Public, so that the action test can read the counts directly from the sample.
    int m_iGetActions = 0;
    int m_iSetActions = 0;

private:
    bool m_bFlag = false;
    // Int, Int2 and ReadOnlyInt all read this field, and the read-only check relies on its
    // starting value of 0.
    int m_iValue = 0;
    unsigned m_uValue = 0;
    unsigned long m_ulValue = 0;
    float m_fValue = 0.0f;
    std::string m_Narrow;
    std::wstring m_Wide;
    tz2::Vector2Int m_V2i{0, 0};
    tz2::Vector2Float m_V2f{0, 0};
    tz2::Vector3Float m_V3f{0, 0, 0};
    tz2::Vector4Float m_V4f{0, 0, 0, 0};
    tz2::RectInt m_RectInt;
    tz2::RectFloat m_RectFloat;
    tz2::ColorRGBAUChar m_Color;
    tz2::ColorRGBAFloat m_ColorF;
    tz2::Matrix4 m_Matrix;
    tz2::Filename m_File;
    std::vector<std::wstring> m_List;
    int m_iClamped = 0;
};

// Names Node as the parent class, through which the sample also has inherited properties such as
// Name.
TZ2_DEFINE_CLASS(PropertySample, "PropertySample", tz2::Node)

void PropertySample::describeClass(tz2::ClassBuilder<PropertySample>& c)
{
    namespace tags = tz2::tags;
    using S = PropertySample;
    c.setFactory();
    // The tag is a second lookup key beside the name. It needn't resemble the name or the value:
    // Int is registered under PropCurFrame.
    c.addProperty("Bool", tags::PropVisible(), &S::getBool, &S::setBool);
    c.addProperty("Int", tags::PropCurFrame(), &S::getInt, &S::setInt);
    c.addProperty("Unsigned", tags::PropTexture(), &S::getUnsigned, &S::setUnsigned);
    c.addProperty("ULong", tags::PropViewportX(), &S::getULong, &S::setULong);
    c.addProperty("Float", tags::PropRadius(), &S::getFloat, &S::setFloat);
    c.addProperty("Narrow", tags::PropCallbackMethodName(), &S::getNarrow, &S::setNarrow);
    c.addProperty("Wide", tags::PropText(), &S::getWide, &S::setWide);
    c.addProperty("V2i", tags::PropLineStart(), &S::getV2i, &S::setV2i);
    c.addProperty("V2f", tags::PropCenter(), &S::getV2f, &S::setV2f);
    c.addProperty("V3f", tags::PropPosition(), &S::getV3f, &S::setV3f);
    c.addProperty("V4f", tags::PropDirection(), &S::getV4f, &S::setV4f);
    c.addProperty("RectInt", tags::PropSourceRect(), &S::getRectInt, &S::setRectInt);
    c.addProperty("RectFloat", tags::PropRect(), &S::getRectFloat, &S::setRectFloat);
    c.addProperty("Color", tags::PropColor(), &S::getColor, &S::setColor);
    c.addProperty("ColorF", tags::PropDiffuse(), &S::getColorF, &S::setColorF);
    c.addProperty("Matrix", tags::PropMatrix4(), &S::getMatrix, &S::setMatrix);
    c.addProperty("File", tags::PropFilename(), &S::getFile, &S::setFile);
    c.addProperty("List", tags::PropTableRowWidths(), &S::getList, &S::setList);
    c.addProperty("Clamped", tags::PropFramerate(), &S::getClamped, &S::setClamped);
    // Leaving out the setter makes the property read-only, although Int can still change the same
    // field.
    c.addProperty("ReadOnlyInt", tags::PropNrFrames(), &S::getInt);
    // An action has a method to run on reading and one to run on writing. Either may be null, and
    // without the second one the action isn't writable.
    c.addAction("GetAndSet", tags::PropAnimate(), &S::countGet, &S::countSet);
    c.addAction("SetOnly", tags::PropLoaded(), nullptr, &S::countSet);
    c.addAction("GetOnly", tags::PropLoadedFromFile(), &S::countGet, nullptr);
    c.addQuery("Hit", tags::PropObjectAtScreenPos(), &S::hitTest);
    // A second property under a tag already mapped: the first stays mapped.
    c.addProperty("Int2", tags::PropCurFrame(), &S::getInt, &S::setInt);
}

const tz2::Rtti& record() { return PropertySample::classRtti(); }

// Written and read text differ where parsing or formatting changes the value. Parsing skips
// leading blanks and stops at the first unfit character, so "  12abc" gives 12. Floats are written
// with six significant digits, so 0.1234567 reads 0.123457. Color parts wrap to a byte: 256
// becomes 0 and -1 becomes 255. A list has a space after every element, and a matrix has a line
// break between its rows.
TEST(Property, EveryValueTypeWritesAndReadsItsTextForm)
{
    struct Row {
        const char* property;
        const wchar_t* written;
        const wchar_t* read;
    } rows[] = {
        {"Bool", L"1", L"1"},
        {"Bool", L"0", L"0"},
        {"Int", L"-42", L"-42"},
        {"Int", L"  12abc", L"12"},
        {"Unsigned", L"4294967295", L"4294967295"},
        {"ULong", L"640", L"640"},
        {"Float", L"2.5", L"2.5"},
        {"Float", L" 2.5e1", L"25"},
        {"Float", L"0.1234567", L"0.123457"},
        {"Float", L"1e20", L"1e+20"},
        {"Narrow", L"abc\u00e9", L"abc\u00e9"},
        {"Narrow", L"\u0141x", L"Ax"}, // each unit cut to its low byte (0x141 -> 0x41)
        {"Wide", L"x y\u0141", L"x y\u0141"},
        {"V2i", L"3   -4", L"3 -4"},
        {"V2f", L"1.5\t2", L"1.5 2"},
        {"V3f", L"1 2 3", L"1 2 3"},
        {"V4f", L"1\r\n2 3 4", L"1 2 3 4"},
        {"RectInt", L"1 2 3 4", L"1 2 3 4"},
        {"RectFloat", L"0.5 0.25 1 2", L"0.5 0.25 1 2"},
        {"Color", L"255 0 0 255", L"255 0 0 255"},
        {"Color", L"256 1 2 3", L"0 1 2 3"},
        {"Color", L"-1 0 0 0", L"255 0 0 0"},
        {"ColorF", L"1 0.5 0 1", L"1 0.5 0 1"},
        {"Matrix", L"1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1", L"1 0 0 0 \r\n0 1 0 0 \r\n0 0 1 0 \r\n0 0 0 1"},
        {"Matrix", L"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", L"1 2 3 4 \r\n5 6 7 8 \r\n9 10 11 12 \r\n13 14 15 16"},
        {"File", L"C:/Program Files/x.PNG", L"C:/Program Files/x.PNG"},
        {"List", L"a b", L"a b "},
        {"List", L"", L""},
        {"Clamped", L"99", L"10"},
    };
    for (const Row& row : rows) {
        // A new sample for each row keeps one row's value from hiding a failed write in the next.
        tz2::Ptr sample(new PropertySample);
        EXPECT_TRUE(record().isPropertyWritable(row.property)) << row.property;
        record().setPropertyFromString(row.property, sample.get(), row.written);
        // The text is read back through the getter, so the Clamped row shows what the setter
        // stored, 10, and not the 99 written.
        EXPECT_EQ(record().getPropertyAsString(row.property, sample.get()), row.read)
            << row.property << " written as " << testing::PrintToString(std::wstring(row.written));
    }
}

// Numbers are taken from left to right until one can't be read, and the fields from there on keep
// their values. With 1 2 3 stored, "7 x 9" sets the first field to 7 and stops at x, so the 9 is
// not used and the result is 7 2 3. A Bool accepts 0 or 1, so "2" leaves it as it was.
TEST(Property, TextWithTooFewNumbersKeepsTheOtherFields)
{
    struct Row {
        const char* property;
        const wchar_t* before;
        const wchar_t* written;
        const wchar_t* after;
    } rows[] = {
        {"V3f", L"1 2 3", L"7", L"7 2 3"},
        {"V3f", L"1 2 3", L"7 x 9", L"7 2 3"},
        {"RectInt", L"1 2 3 4", L"", L"1 2 3 4"},
        {"Color", L"1 2 3 4", L"9 9", L"9 9 3 4"},
        {"Matrix", L"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", L"0 0 0 0",
         L"0 0 0 0 \r\n5 6 7 8 \r\n9 10 11 12 \r\n13 14 15 16"},
        {"Int", L"5", L"abc", L"5"},
        {"Float", L"1.5", L"", L"1.5"},
        {"Bool", L"1", L"2", L"1"},
        {"Unsigned", L"7", L"x", L"7"},
    };
    for (const Row& row : rows) {
        tz2::Ptr sample(new PropertySample);
        // The first write sets known values on the same sample, so that fields the second one
        // leaves alone can be told from defaults.
        record().setPropertyFromString(row.property, sample.get(), row.before);
        record().setPropertyFromString(row.property, sample.get(), row.written);
        EXPECT_EQ(record().getPropertyAsString(row.property, sample.get()), row.after) << row.property;
    }
}

TEST(Property, ObjectPropertiesNameAndReadOnlyOnes)
{
    tz2::Ptr sample(new PropertySample);
    sample->setName(L"abc");
    // The lookup through the object also finds properties registered by a parent class.
    const tz2::Property* name = sample->findProperty("Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getAsString(sample.get()), L"abc");
    name->setFromString(sample.get(), L"xyz");
    EXPECT_EQ(sample->getName(), L"xyz");

    // The record of the base class works on a sample too, since a PropertySample is an Object.
    const tz2::Rtti& objectRecord = tz2::Object::classRtti();
    const unsigned id = sample->getId();
    for (const char* readOnly : {"Id", "NrReferences", "DiskSpace"}) {
        EXPECT_FALSE(objectRecord.isPropertyWritable(readOnly)) << readOnly;
        // Writing to a read-only property is ignored without an effect on the value; the id is
        // compared with its earlier value below.
        objectRecord.setPropertyFromString(readOnly, sample.get(), L"12345");
    }
    EXPECT_EQ(sample->getId(), id);
    EXPECT_EQ(objectRecord.getPropertyAsString("Id", sample.get()), tz2::toWString(id));
    // The handle named sample is the only owner, and get() hands out a raw pointer that adds no
    // reference.
    EXPECT_EQ(objectRecord.getPropertyAsString("NrReferences", sample.get()), L"1");
    EXPECT_EQ(objectRecord.getPropertyAsString("DiskSpace", sample.get()), tz2::toWString(sample->getDiskSpace()));

    EXPECT_FALSE(record().isPropertyWritable("ReadOnlyInt"));
    record().setPropertyFromString("ReadOnlyInt", sample.get(), L"9");
    // Still the starting value 0, not the 9 just written.
    EXPECT_EQ(record().getPropertyAsString("ReadOnlyInt", sample.get()), L"0");
}

// Reading an action runs its first method and gives the fixed text "noparam", or an empty text if
// there is none. Writing runs the second method, if there is one, and ignores the text. GetOnly
// therefore counts one get and no set, even after the write.
TEST(Property, ActionPropertiesRunOnReadOnlyWithAGetter)
{
    struct Row {
        const char* property;
        bool writable;
        const wchar_t* read;
        int getsAfterRead;
        int setsAfterWrite;
    } rows[] = {
        {"GetAndSet", true, L"noparam", 1, 1},
        {"SetOnly", true, L"", 0, 1},
        {"GetOnly", false, L"noparam", 1, 0},
    };
    for (const Row& row : rows) {
        tz2::Ptr holder(new PropertySample);
        // The handle gives out a base pointer, so the cast is needed to reach the counters; it is
        // valid because the object was created as a PropertySample one line earlier.
        auto* sample = static_cast<PropertySample*>(holder.get());
        const tz2::Property* property = record().findProperty(row.property);
        ASSERT_NE(property, nullptr) << row.property;
        EXPECT_TRUE(property->isAction()) << row.property;
        EXPECT_EQ(property->isWritable(), row.writable) << row.property;
        EXPECT_EQ(property->getAsString(sample), row.read) << row.property;
        EXPECT_EQ(sample->m_iGetActions, row.getsAfterRead) << row.property;
        // Checked between the read and the write, to show that reading doesn't run the set method.
        EXPECT_EQ(sample->m_iSetActions, 0) << row.property;
        property->setFromString(sample, L"any text");
        EXPECT_EQ(sample->m_iSetActions, row.setsAfterWrite) << row.property;
        // The count is the same as after the read, so writing doesn't run the get method.
        EXPECT_EQ(sample->m_iGetActions, row.getsAfterRead) << row.property;
    }
    EXPECT_FALSE(record().findProperty("Int")->isAction());
}

TEST(Property, QueryPropertyIsNeverWritableAndReadsEmpty)
{
    tz2::Ptr sample(new PropertySample);
    // Found by tag here, and the name check below confirms that it is the query registered as Hit.
    const tz2::Property* hit = record().findPropertyByTag(tz2::tags::PropObjectAtScreenPos());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->getName(), "Hit");
    EXPECT_FALSE(hit->isWritable());
    EXPECT_FALSE(hit->isAction());
    // Neither call has the typed argument that the query needs, so the write does nothing and the
    // read gives an empty text.
    hit->setFromString(sample.get(), L"1 2");
    EXPECT_EQ(hit->getAsString(sample.get()), L"");
    // The general Property has no typed access to the method. The cast succeeds only if class,
    // return type and argument type all match the registered method.
    auto* query = dynamic_cast<const tz2::ExplicitPropertyWithReturn<PropertySample, bool, tz2::Vector2Float>*>(hit);
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->getQuery(), &PropertySample::hitTest);
}

TEST(Property, FirstPropertyOfATagStaysMapped)
{
    // Int and Int2 share this tag. Comparing addresses shows which of them the tag leads to, as
    // both would read the same value.
    EXPECT_EQ(record().findPropertyByTag(tz2::tags::PropCurFrame()), record().findProperty("Int"));
    // Losing the tag doesn't drop the second property: it can still be found by name.
    EXPECT_NE(record().findProperty("Int2"), nullptr);
}

TEST(Property, AnObjectOfAnotherClassIsReportedAndLeftAlone)
{
    // Node is the parent of PropertySample, not a kind of it, so the sample's own properties don't
    // apply to this object.
    tz2::Ptr other(new tz2::Node);
    other->setName(L"kept");
    const tz2::Property* wide = record().findProperty("Wide");
    // The write reports an assertion and returns without calling the setter, so the test carries
    // on. The two reads below do the same and give an empty text, with null treated like an object
    // of the wrong class.
    wide->setFromString(other.get(), L"x");
    EXPECT_TRUE(tz2test::tookAssertionContaining("Object is not of the property's class"));
    EXPECT_EQ(wide->getAsString(other.get()), L"");
    EXPECT_TRUE(tz2test::tookAssertionContaining("Object is not of the property's class"));
    EXPECT_EQ(wide->getAsString(nullptr), L"");
    EXPECT_TRUE(tz2test::tookAssertionContaining("Object is not of the property's class"));
    EXPECT_EQ(other->getName(), L"kept");
}

TEST(PropertyText, ListElementsAndWordsWithSpacesReadBackWhole)
{
    // These elements would be lost or split if they were written bare: one with a space or tab
    // would read back as two words, and an empty one would vanish. Quotes inside an element must
    // survive as well.
    const std::vector<std::vector<std::wstring>> lists = {
        {L"a", L"b"},   {L"C:/Program Files/app.exe", L"plain"}, {L"", L"x"}, {L"say \"hi\"", L"\"quoted"},
        {L"tab\there"},
    };
    for (const auto& list : lists) {
        const std::wstring text = tz2::PropertyText<std::vector<std::wstring>>::write(list);
        // Starts with an element so that the comparison fails if reading appends to the list
        // instead of replacing it.
        std::vector<std::wstring> back = {L"old"};
        tz2::PropertyText<std::vector<std::wstring>>::read(text, back);
        EXPECT_EQ(back, list) << testing::PrintToString(text);
    }
}

// A word is quoted only when it needs it: Arial stays bare, while Times New Roman gets quotes so
// that its spaces don't end the word.
TEST(PropertyText, FaceNamesAsWords)
{
    // The form a font uses: face, size, italic flag.
    struct Row {
        const wchar_t* face;
        const wchar_t* text;
    } rows[] = {
        {L"Arial", L"Arial 10 0"},
        {L"Times New Roman", L"\"Times New Roman\" 10 0"},
    };
    for (const Row& row : rows) {
        std::wstring text;
        // Appends to the text given, so a longer form can be built up piece by piece.
        tz2::writePropertyWord(text, row.face);
        text += L" 10 0";
        EXPECT_EQ(text, row.text);
        // All the readers share this position, and each moves it past what it took. They must be
        // called in the order in which the parts were written.
        std::size_t pos = 0;
        std::wstring face;
        int size = 0;
        // Starts as true, so that the false expected below can only come from the 0 in the text.
        bool italic = true;
        ASSERT_TRUE(tz2::readPropertyWord(text, pos, face));
        EXPECT_TRUE(tz2::readPropertyNumber(text, pos, size));
        EXPECT_TRUE(tz2::readPropertyNumber(text, pos, italic));
        EXPECT_EQ(face, row.face);
        EXPECT_EQ(size, 10);
        EXPECT_FALSE(italic);
        // With the three parts used up, the position is at the end and there is no further word to
        // read.
        EXPECT_FALSE(tz2::readPropertyWord(text, pos, face));
    }
}

} // namespace
