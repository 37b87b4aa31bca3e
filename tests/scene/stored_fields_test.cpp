/*
 * Checks a field list built from member pointers, which computes its size on disk, saves an
 * object's members to a stream and loads them back. One test compares the written bytes with a
 * record built by hand and then reads them again; the other loads from a stream that ends early.
 * Both use the same sample type and the same list, whose order is the order of the bytes.
 */
#include "scene/StoredFields.h"

#include "scene/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace tz2;

namespace {

// One member for each kind of value tested, with zero defaults that filledSample() replaces
// throughout.
struct Sample {
    bool flag = false;
    int count = 0;
    float power = 0.0f;
    Vector3Float position{0.0f, 0.0f, 0.0f};
    ColorRGBAFloat color{0.0f, 0.0f, 0.0f, 0.0f};
};

auto sampleFields()
{
    // Reordering this list changes the stored format, and the expected bytes below with it.
    return tz2::storedFields(&Sample::flag, &Sample::count, &Sample::power, &Sample::position, &Sample::color);
}

Sample filledSample()
{
    Sample sample;
    sample.flag = true;
    sample.count = -7;
    sample.power = 12.5f;
    sample.position = Vector3Float(1.0f, -2.0f, 3.5f);
    sample.color = ColorRGBAFloat(0.25f, 0.5f, 0.75f, 1.0f);
    return sample;
}

void expectSame(const Vector3Float& a, const Vector3Float& b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

void expectSame(const ColorRGBAFloat& a, const ColorRGBAFloat& b)
{
    EXPECT_EQ(a.r, b.r);
    EXPECT_EQ(a.g, b.g);
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.a, b.a);
}

TEST(StoredFields, WritesExactlyItsDiskSpaceInListOrderAndReadsItBack)
{
    const Sample sample = filledSample();
    const auto fields = sampleFields();
    // Flag, count, power, three floats and four floats: 37 bytes in all.
    ASSERT_EQ(fields.diskSpace(), 1 + 4 + 4 + 12 + 16);

    Stream stream(fields.diskSpace());
    fields.save(sample, stream);
    EXPECT_FALSE(stream.hasWriteFailed());
    EXPECT_EQ(stream.getPosition(), fields.diskSpace());

    scenetest::ByteWriter expected;
    expected.boolean(true).int32(-7).real(12.5f).real(1.0f).real(-2.0f).real(3.5f);
    expected.real(0.25f).real(0.5f).real(0.75f).real(1.0f);
    const scenetest::Bytes written(stream.getData(), stream.getData() + stream.getSize());
    EXPECT_EQ(written, expected.bytes());

    // Reading starts at the beginning again; after the save the position is at the end.
    stream.rewind();
    Sample loaded;
    fields.load(loaded, stream);
    EXPECT_TRUE(stream.atEnd());
    EXPECT_EQ(loaded.flag, true);
    EXPECT_EQ(loaded.count, -7);
    EXPECT_EQ(loaded.power, 12.5f);
    expectSame(loaded.position, sample.position);
    expectSame(loaded.color, sample.color);
}

TEST(StoredFields, AShortRecordLeavesTheFieldsItNoLongerCovers)
{
    // Only the flag and the count are in the data.
    Stream stream(5);
    stream.writeBool(true);
    stream.writeInt(42);
    stream.rewind();

    // Starts from non-zero values, so a field overwritten with zero after the data ran out would
    // be noticed.
    Sample loaded = filledSample();
    // Flag and count differ from the stored true and 42, which proves that the five bytes present,
    // 1 + 4, were really read.
    loaded.flag = false;
    loaded.count = 1;
    sampleFields().load(loaded, stream);
    EXPECT_TRUE(stream.hasReadFailed());
    EXPECT_EQ(loaded.flag, true);
    EXPECT_EQ(loaded.count, 42);
    const Sample untouched = filledSample();
    EXPECT_EQ(loaded.power, untouched.power);
    expectSame(loaded.position, untouched.position);
    expectSame(loaded.color, untouched.color);
}

} // namespace
