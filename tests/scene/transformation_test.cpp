/*
 * Checks a scene object that keeps a translation, a scaling and three angles in degrees beside the
 * 4x4 matrix made from them. The tests set these through setters or through text properties, then
 * compare the matrix, or a point sent through it, with values worked out by hand or taken from a
 * second object. Setting an angle remakes the matrix from the vectors and the parent's, whereas
 * setMatrix and the Identity and Transpose actions change the matrix alone. Matrix and vectors can
 * therefore disagree until the next rebuild, and several tests rest on that difference.
 */
#include "scene/Transformation.h"

#include "fund/math/MathConstants.h"
#include "scene/SceneTestSupport.h"

#include <gtest/gtest.h>

using namespace tz2;
using scenetest::ByteWriter;

namespace {

// An absolute bound: near 101, the largest coordinate compared, neighbouring floats lie about
// 7.6e-6 apart, so only a single step of rounding passes there.
constexpr float kTolerance = 1e-5f;

void expectNear(const Vector3Float& actual, const Vector3Float& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

void expectNear(const Matrix4& actual, const Matrix4& expected, const char* what)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], kTolerance) << what << " element " << i;
}

// Uses the matrix as it stands and asks for no rebuild, so a test can see the state before and
// after one.
Vector3Float mapped(const Transformation& t, const Vector3Float& v)
{
    Vector3Float out;
    transformPoint(out, v, t.getMatrix());
    return out;
}

TEST(Transformation, IsCreatedByNameWithItsPropertiesInOrder)
{
    Ptr created(createObjectByName("Transformation"));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->getRtti(), &Transformation::classRtti());
    EXPECT_EQ(Transformation::classRtti().getBase(), &Object::classRtti());
    scenetest::expectPropertiesAndTags(Transformation::classRtti(), {{"Matrix", "PropMatrix"},
                                                                     {"Translation", "PropTranslation"},
                                                                     {"Scaling", "PropScaling"},
                                                                     {"Identity", "PropMakeIdentity"},
                                                                     {"Transpose", "PropTranspose"},
                                                                     {"RotationXAxis", "PropRotationXAxis"},
                                                                     {"RotationYAxis", "PropRotationYAxis"},
                                                                     {"RotationZAxis", "PropRotationZAxis"}});
    auto& t = static_cast<Transformation&>(*created);
    EXPECT_EQ(t.getMatrix(), Matrix4());
    EXPECT_EQ(t.getScaling(), Vector3Float(1, 1, 1));
    EXPECT_EQ(t.getParent(), nullptr);
}

TEST(Transformation, RebuildScalesThenRollsPitchesAndYawsThenTranslates)
{
    struct Case {
        const char* name;
        Vector3Float scaling;
        Vector3Float rotation; // degrees about x, y, z
        Vector3Float input;
        Vector3Float expected;
    };
    // The two-angle rows fix the order. For "x before y", pitch takes +y to +z and yaw takes that
    // to +x; yaw first would leave +y alone and end at +z. In the last row the input becomes (2,
    // 0, 0) and then (0, 0, -2); scaling x after the yaw would leave (0, 0, -1).
    const Case cases[] = {
        {"yaw 90 takes +x to -z", {1, 1, 1}, {0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {"yaw 90 takes +z to +x", {1, 1, 1}, {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {"pitch 90 takes +y to +z", {1, 1, 1}, {90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"roll 90 takes +x to +y", {1, 1, 1}, {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {"x before y", {1, 1, 1}, {90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
        {"z before x", {1, 1, 1}, {90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
        {"scale before rotation", {2, 1, 1}, {0, 90, 0}, {1, 0, 0}, {0, 0, -2}},
    };
    for (const Case& c : cases) {
        Transformation t;
        t.setScaling(c.scaling);
        t.setRotationXAxis(c.rotation.x);
        t.setRotationYAxis(c.rotation.y);
        t.setRotationZAxis(c.rotation.z);
        // The offset must come out unscaled and unrotated: the last row ends at (10, 20, 28).
        t.setTranslation(Vector3Float(10, 20, 30));
        Vector3Float expected = c.expected;
        expected += Vector3Float(10, 20, 30);
        expectNear(mapped(t, c.input), expected, c.name);
    }
}

TEST(Transformation, ScalingAndTranslationGiveTheSameMatrixInEitherOrder)
{
    Transformation scaledFirst;
    scaledFirst.setScaling(Vector3Float(2, 2, 2));
    scaledFirst.setTranslation(Vector3Float(1, 2, 3));
    Transformation translatedFirst;
    translatedFirst.setTranslation(Vector3Float(1, 2, 3));
    translatedFirst.setScaling(Vector3Float(2, 2, 2));

    Matrix4 expected;
    expected.setScale(2, 2, 2);
    // The translation row stays (1, 2, 3); were it scaled as well, it would read (2, 4, 6).
    expected.setTranslation(1, 2, 3);
    EXPECT_EQ(scaledFirst.getMatrix(), expected);
    EXPECT_EQ(translatedFirst.getMatrix(), expected);
}

TEST(Transformation, ParentValuesAreAddedAndSummedAnglesWrapOnce)
{
    struct Case {
        float parentAngle;
        float ownAngle;
        float usedAngle;
    };
    // The sums are 400, 500, -400, 300 and -5. One step of 360 gives 40, 140, -40 and 355, while
    // 300 is already in range. -400 is listed as -40, a single step, and not brought on to 320.
    const Case cases[] = {{300, 100, 40}, {200, 300, 140}, {-100, -300, -40}, {100, 200, 300}, {-10, 5, 355}};
    for (const Case& c : cases) {
        // On the heap under a Ptr, because the child shares ownership of its parent.
        Ptr holder(new Transformation);
        auto* parent = static_cast<Transformation*>(holder.get());
        parent->setRotationXAxis(c.parentAngle);
        Transformation child;
        child.setParent(parent);
        // Set last, so that the rebuild it causes finds the parent and the parent's angle in
        // place.
        child.setRotationXAxis(c.ownAngle);

        Transformation reference;
        reference.setScaling(Vector3Float(2, 2, 2)); // the two unit scalings add up
        reference.setRotationXAxis(c.usedAngle);
        expectNear(child.getMatrix(), reference.getMatrix(), "summed angle");
    }
}

TEST(Transformation, ParentTranslationEntersOnlyARebuild)
{
    Ptr holder(new Transformation);
    auto* parent = static_cast<Transformation*>(holder.get());
    parent->setTranslation(Vector3Float(100, 0, 0));
    Transformation child;
    child.setParent(parent);
    child.setTranslation(Vector3Float(1, 2, 3));
    // The origin maps to the translation row itself, so this reads the row: the parent's 100 is
    // missing here and appears as 100 + 1 after the rebuild.
    expectNear(mapped(child, Vector3Float(0, 0, 0)), Vector3Float(1, 2, 3), "setTranslation writes the row only");
    child.rebuildMatrix();
    expectNear(mapped(child, Vector3Float(0, 0, 0)), Vector3Float(101, 2, 3), "rebuild adds the parent");
}

TEST(Transformation, ParentIsKeptAliveByTheChild)
{
    Transformation child;
    unsigned parentId;
    {
        // The inner scope drops the test's own reference, leaving the child's to keep the parent
        // alive. The id is noted beforehand for the comparison afterwards.
        Ptr holder(new Transformation);
        parentId = holder->getId();
        child.setParent(static_cast<Transformation*>(holder.get()));
    }
    ASSERT_NE(child.getParent(), nullptr);
    EXPECT_EQ(child.getParent()->getId(), parentId);
    child.setParent(nullptr);
    EXPECT_EQ(child.getParent(), nullptr);
}

TEST(Transformation, MatrixActionsWorkOnTheMatrixAlone)
{
    Transformation t;
    t.setRotationZAxis(30);
    t.setTranslation(Vector3Float(4, 5, 6));
    // A copy, since the actions below change the matrix inside the object.
    const Matrix4 rotated = t.getMatrix();
    const Rtti& record = Transformation::classRtti();

    // Actions have no getter: reading runs nothing and gives empty text.
    EXPECT_EQ(record.getPropertyAsString("Identity", &t), L"");
    EXPECT_EQ(record.getPropertyAsString("Transpose", &t), L"");
    EXPECT_EQ(t.getMatrix(), rotated);

    // Writing runs the action whatever the text is; the empty text for Identity below does the
    // same.
    record.setPropertyFromString("Transpose", &t, L"anything");
    Matrix4 transposed = rotated;
    // Only the 3x3 part is mirrored, by swapping three pairs across the diagonal. With a roll of
    // 30 degrees, m[1] goes from 0.5 to -0.5 and m[4] the other way. The translation stays in
    // m[12] to m[14] and does not move to the fourth column.
    std::swap(transposed.m[1], transposed.m[4]);
    std::swap(transposed.m[2], transposed.m[8]);
    std::swap(transposed.m[6], transposed.m[9]);
    EXPECT_EQ(t.getMatrix(), transposed);
    EXPECT_EQ(t.getMatrix().m[12], 4.0f);

    record.setPropertyFromString("Identity", &t, L"");
    EXPECT_EQ(t.getMatrix(), Matrix4());
    // The vectors outlive the reset, so a later rebuild would bring the roll and the translation
    // back.
    EXPECT_EQ(t.getRotationZAxis(), 30.0f);
    EXPECT_EQ(t.getTranslation(), Vector3Float(4, 5, 6));
}

TEST(Transformation, PropertyTextRoundTrips)
{
    struct Case {
        const char* property;
        const wchar_t* text;
    };
    // The comparison is exact, down to the matrix layout: a space and a line break after each of
    // the first three rows, nothing after the last. The fractions used are exact in binary, so no
    // rounding reaches the text.
    const Case cases[] = {
        {"Translation", L"1 -2 3.5"}, {"Scaling", L"2 0.5 1"},
        {"RotationXAxis", L"45"},     {"RotationYAxis", L"-90"},
        {"RotationZAxis", L"12.5"},   {"Matrix", L"1 2 3 0 \r\n4 5 6 0 \r\n7 8 9 0 \r\n10 11 12 1"},
    };
    for (const Case& c : cases) {
        Transformation t;
        Transformation::classRtti().setPropertyFromString(c.property, &t, c.text);
        EXPECT_EQ(Transformation::classRtti().getPropertyAsString(c.property, &t), c.text) << c.property;
    }
}

TEST(Transformation, MatrixPropertyStoresWithoutRebuild)
{
    Transformation t;
    t.setRotationYAxis(90);
    Matrix4 given;
    // Scaling, rotation and translation leave the fourth column's element 3 at zero, so a rebuild
    // would lose this 7, and would also bring in the yaw of 90.
    given.m[3] = 7.0f;
    t.setMatrix(given);
    EXPECT_EQ(t.getMatrix(), given);
    EXPECT_EQ(t.getRotationYAxis(), 90.0f);
}

TEST(Transformation, SavedRecordHoldsTheThreeVectors)
{
    Transformation t;
    t.setTranslation(Vector3Float(1, 2, 3));
    t.setScaling(Vector3Float(4, 5, 6));
    t.setRotationXAxis(7);
    t.setRotationYAxis(8);
    t.setRotationZAxis(9);
    ByteWriter expected;
    expected.int32(1).objectRecord("Transformation");
    // Translation comes first, then scaling, then the angles about x, y and z. The matrix is not
    // part of the record, so a change of this order changes the stored format.
    for (float f : {1, 2, 3, 4, 5, 6, 7, 8, 9}) expected.real(f);
    EXPECT_EQ(scenetest::savedBytes(t), expected.bytes());
}

TEST(Transformation, LoadingRebuildsTheMatrixFromTheVectors)
{
    Transformation t;
    t.setName(L"world");
    t.setScaling(Vector3Float(2, 3, 4));
    t.setRotationYAxis(30);
    t.setTranslation(Vector3Float(5, 6, 7));
    Transformation reference;
    reference.setScaling(Vector3Float(2, 3, 4));
    reference.setRotationYAxis(30);
    reference.setTranslation(Vector3Float(5, 6, 7));
    // Makes the saved object's matrix differ from the reference, so the copy can match only by
    // building its own from the loaded vectors.
    t.transpose(); // not stored

    Ptr loaded = scenetest::roundTrip(t);
    ASSERT_TRUE(loaded);
    // Borrowed from `loaded`, which must stay in scope while the copy is examined.
    auto* copy = dynamic_cast<Transformation*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), L"world");
    EXPECT_EQ(copy->getTranslation(), Vector3Float(5, 6, 7));
    EXPECT_EQ(copy->getScaling(), Vector3Float(2, 3, 4));
    EXPECT_EQ(copy->getRotation(), Vector3Float(0, 30, 0));
    expectNear(copy->getMatrix(), reference.getMatrix(), "rebuilt");
}

} // namespace
