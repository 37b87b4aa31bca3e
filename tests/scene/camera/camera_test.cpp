/*
 * Checks a camera's pose, view matrix, frustum, notifications, lock and saved form, largely
 * against numbers worked out by hand. Most tests are tables: a row pairs a name with functions to
 * run on a camera of its own, and a loop compares the outcome and prints the name on a mismatch.
 * The notification and lock tests share one list of operations, whose first five entries the
 * former treats apart. Notifications are counted in two globals, so listen has to come after the
 * set-up, which may notify too, and before the operation being watched.
 */
#include "scene/camera/Camera.h"

#include "app/response/ActionResponse.h"
#include "fund/math/MathConstants.h"
#include "fund/object/PropertyTags.h"
#include "scene/SceneTestSupport.h"
#include "scene/Transformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace tz2;

namespace {

// Absolute, so it tightens in effect as numbers grow: from 128 on, neighbouring floats lie further
// apart than this, and a value such as -1000 has to match exactly.
constexpr float kTolerance = 1e-5f;

void expectNear(const Vector3Float& actual, const Vector3Float& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Compares in storage order, four values a row with the translation at 12 to 14. `rows` is indexed
// without a check, so it must hold at least 16 values.
void expectRows(const Matrix4& m, const std::vector<float>& rows, const std::string& what)
{
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], rows[i], kTolerance) << what << " element " << i;
}

// Gives the first link under the Transformation class, or null when that is no Transformation. The
// pointer holds no reference: it is good only while something else keeps the object.
Transformation* linkedTransformation(const Camera& camera)
{
    return dynamic_cast<Transformation*>(camera.getFirstLink(Transformation::classRtti()));
}

// Everything a changing operation may touch.
struct CameraState {
    Vector3Float position, direction, up, side;
    float yaw, pitch, roll, turned;
    Matrix4 view, projection;
    Vector3Float corner;
    float nearD;

    explicit CameraState(const Camera& c)
        : position(c.getPosition()), direction(c.getDirection()), up(c.getUp()), side(c.getSide()), yaw(c.getYaw()),
          pitch(c.getPitch()), roll(c.getRoll()), turned(c.getTurned()), view(c.getViewMatrix()),
          projection(c.getProjectionMatrix()), corner(c.getFrustum().getCorner(Frustum::FarBottomRight)),
          nearD(c.getFrustumPlane(Frustum::NearPlane).d)
    {}

    // Compares without a tolerance: a frozen camera must keep its values, not recompute nearly
    // equal ones. The lock flag itself is not part of the state.
    bool operator==(const CameraState& o) const
    {
        return position == o.position && direction == o.direction && up == o.up && side == o.side && yaw == o.yaw &&
               pitch == o.pitch && roll == o.roll && turned == o.turned && view == o.view &&
               projection == o.projection && corner == o.corner && nearD == o.nearD;
    }
};

TEST(Camera, IsCreatedByNameAsANodeWithoutProperties)
{
    Ptr created(createObjectByName("Camera"));
    ASSERT_TRUE(created);
    EXPECT_TRUE(created->isExactly(Camera::classRtti()));
    EXPECT_EQ(Camera::classRtti().getBase(), &Node::classRtti());
    EXPECT_EQ(Camera::classRtti().getPropertyCount(), 0);
    const Rtti* tag = findRtti("CameraChanged");
    ASSERT_EQ(tag, &cameraChangedTag());
    EXPECT_EQ(tag->getBase(), nullptr);
    EXPECT_FALSE(tag->hasFactory());
}

TEST(Camera, NewCameraLooksAlongXThroughAnIdentityTransformation)
{
    Camera camera;
    EXPECT_FALSE(camera.isLocked());
    EXPECT_EQ(camera.getPosition(), Vector3Float(0, 0, 0));
    EXPECT_EQ(camera.getDirection(), Vector3Float(1, 0, 0));
    EXPECT_EQ(camera.getUp(), Vector3Float(0, 1, 0));
    EXPECT_EQ(camera.getSide(), Vector3Float(0, 0, 1));
    EXPECT_EQ(camera.getYaw(), 0.0f);
    EXPECT_EQ(camera.getPitch(), 0.0f);
    EXPECT_EQ(camera.getRoll(), 0.0f);
    EXPECT_EQ(camera.getTurned(), 0.0f);
    EXPECT_EQ(camera.getProjectionMatrix(), Matrix4());
    // The axes stand in the columns: x is up cross direction, (0, 0, -1), which is the side vector
    // reversed, y is up and z the direction.
    expectRows(camera.getViewMatrix(), {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}, "view");

    ASSERT_EQ(camera.getLinkList(Transformation::classRtti()).size(), 1u);
    Transformation* transformation = linkedTransformation(camera);
    ASSERT_NE(transformation, nullptr);
    EXPECT_EQ(transformation->getMatrix(), Matrix4());
    EXPECT_EQ(transformation->getReferenceCount(), 1);
    // The frustum of construction: near and far planes along +x.
    EXPECT_EQ(camera.getFrustumPlane(Frustum::NearPlane).normal, Vector3Float(1, 0, 0));
    EXPECT_EQ(camera.getFrustumPlane(Frustum::NearPlane).d, 50.0f);
}

TEST(Camera, ViewMatricesAgainstHandComputedLookAts)
{
    struct Case {
        const char* name;
        std::function<void(Camera&)> setUp;
        std::vector<float> rows;
    };
    // The last row is the eye measured along each axis and negated. For the eye (1, 2, 3) and the
    // axes of the first case that is -(-3), -2 and -1, hence 3, -2, -1.
    const std::vector<Case> cases = {
        // x axis (0, 0, -1), y (0, 1, 0), z (1, 0, 0); eye (1, 2, 3).
        {"moved along x-looking",
         [](Camera& c) { c.setPosition(Vector3Float(1, 2, 3)); },
         {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 3, -2, -1, 1}},
        {"looking along +z",
         [](Camera& c) {
             c.setPosition(Vector3Float(1, 2, 3));
             c.setDirection(Vector3Float(0, 0, 1));
         },
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1}},
        // Looking down -y with up +x: x axis (0, 0, -1), y (1, 0, 0), z (0, -1, 0).
        {"looking down with up +x",
         [](Camera& c) {
             c.setPosition(Vector3Float(0, 5, 0));
             c.setDirection(Vector3Float(0, -1, 0));
             // The direction runs along the default up, and two parallel vectors give no sideways
             // axis. Setting up to +x supplies one, and the last view is built from it.
             c.setUp(Vector3Float(1, 0, 0));
         },
         {0, 1, 0, 0, 0, 0, -1, 0, -1, 0, 0, 0, 0, 0, 5, 1}},
        // The linked transformation moves the eye; the frustum does not see it.
        {"translated by the transformation",
         [](Camera& c) {
             // Translating the linked object does not go through the camera, so updateView is
             // called to bring the new eye (10, 20, 30) into the matrix.
             linkedTransformation(c)->setTranslation(Vector3Float(10, 20, 30));
             c.updateView();
         },
         {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 30, -20, -10, 1}},
        // A yaw of 90 degrees turns +x into -z: x axis (-1, 0, 0), z (0, 0, -1).
        {"turned by the transformation",
         [](Camera& c) {
             // Degrees here, whereas the camera's own angles are radians.
             linkedTransformation(c)->setRotationYAxis(90);
             c.updateView();
         },
         {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        Camera camera;
        c.setUp(camera);
        expectRows(camera.getViewMatrix(), c.rows, c.name);
    }
}

TEST(Camera, FrustumUsesTheUntransformedPositionWithTheView)
{
    Camera camera;
    Frustum frustum;
    frustum.setup(1.0f, 100.0f, PI / 6, 800, 600);
    // The translation moves the eye that the view is built from, not the camera's position. The
    // far plane therefore stays 100 from the origin; measured from the eye it would lie at x =
    // 110.
    linkedTransformation(camera)->setTranslation(Vector3Float(10, 0, 0));
    camera.changed();
    camera.setFrustum(frustum);
    EXPECT_EQ(camera.getFrustum().getNear(), 1.0f);
    EXPECT_EQ(camera.getFrustum().getPosition(), Vector3Float(0, 0, 0));
    EXPECT_EQ(camera.getFrustumPlane(Frustum::FarPlane).d, -100.0f);

    Frustum expected = frustum;
    expected.update(camera.getPosition(), camera.getDirection(), camera.getUp(), camera.getSide(),
                    camera.getProjectionMatrix(), camera.getViewMatrix());
    for (int i = 0; i < Frustum::CornerCount; ++i)
        EXPECT_EQ(camera.getFrustum().getCorner(i), expected.getCorner(i)) << i;
}

TEST(Camera, ProjectionIsOnlyCopied)
{
    Camera camera;
    const CameraState before(camera);
    Matrix4 projection;
    projection.m[0] = 2.0f;
    projection.m[5] = 3.0f;
    camera.setProjectionMatrix(projection);
    EXPECT_EQ(camera.getProjectionMatrix(), projection);
    // Setting the matrix leaves the frustum as it was; its corners follow when updateProjection
    // runs. Code that changes the projection has to ask for that update.
    EXPECT_EQ(camera.getFrustum().getCorner(Frustum::FarBottomRight), before.corner);
    camera.updateProjection();
    EXPECT_NE(camera.getFrustum().getCorner(Frustum::FarBottomRight), before.corner);
}

using Operation = std::function<void(Camera&)>;

// Operations a lock must stop, each with a function that runs it. The first five work on matrices
// and the frustum; the notification test skips them by index, so new navigation operations belong
// after them. setProjectionMatrix is absent because it takes effect on a locked camera as well.
std::vector<std::pair<const char*, Operation>> changingOperations()
{
    const Vector3Float v(0, 0, 5);
    // The lookAtObject entry captures this holder by value, so the object lives as long as the
    // returned list; a plain pointer would dangle after the return.
    Ptr transformation(new Transformation);
    return {
        {"setFrustum", [](Camera& c) { c.setFrustum(Frustum()); }},
        {"updateView", [](Camera& c) { c.updateView(); }},
        {"updateProjection", [](Camera& c) { c.updateProjection(); }},
        {"changed", [](Camera& c) { c.changed(); }},
        {"updateViewAndNotify", [](Camera& c) { c.updateViewAndNotify(); }},
        {"setPosition", [v](Camera& c) { c.setPosition(v); }},
        {"setPositionX", [](Camera& c) { c.setPositionX(1); }},
        {"setPositionY", [](Camera& c) { c.setPositionY(1); }},
        {"setPositionZ", [](Camera& c) { c.setPositionZ(1); }},
        {"setUp", [](Camera& c) { c.setUp(Vector3Float(1, 1, 0)); }},
        {"setSide", [](Camera& c) { c.setSide(Vector3Float(1, 1, 0)); }},
        {"setDirection", [v](Camera& c) { c.setDirection(v); }},
        {"lookAtPoint", [v](Camera& c) { c.lookAtPoint(v); }},
        {"setYaw", [](Camera& c) { c.setYaw(1); }},
        {"setPitch", [](Camera& c) { c.setPitch(1); }},
        {"setRoll", [](Camera& c) { c.setRoll(1); }},
        {"setAngles", [](Camera& c) { c.setAngles(1, 1, 1); }},
        {"moveForward", [](Camera& c) { c.moveForward(1); }},
        {"moveBackward", [](Camera& c) { c.moveBackward(1); }},
        {"moveAlongSide", [](Camera& c) { c.moveAlongSide(1); }},
        {"moveAgainstSide", [](Camera& c) { c.moveAgainstSide(1); }},
        {"moveAlongSideLevel", [](Camera& c) { c.moveAlongSideLevel(1); }},
        {"moveAgainstSideLevel", [](Camera& c) { c.moveAgainstSideLevel(1); }},
        {"moveUp", [](Camera& c) { c.moveUp(1); }},
        {"moveDown", [](Camera& c) { c.moveDown(1); }},
        {"moveAlongX", [](Camera& c) { c.moveAlongX(1); }},
        {"moveAlongY", [](Camera& c) { c.moveAlongY(1); }},
        {"moveAlongZ", [](Camera& c) { c.moveAlongZ(1); }},
        {"moveBy", [](Camera& c) { c.moveBy(1, 2, 3); }},
        {"moveAlong", [v](Camera& c) { c.moveAlong(v, 1); }},
        {"moveUpAndSide", [](Camera& c) { c.moveUpAndSide(1, 1); }},
        {"moveTowards", [v](Camera& c) { c.moveTowards(v, 1); }},
        {"orbit", [v](Camera& c) { c.orbit(v, 1, 1, 3); }},
        {"orbitAtDistance", [v](Camera& c) { c.orbitAtDistance(v, 1, 1); }},
        {"turnAboutSide", [](Camera& c) { c.turnAboutSide(1); }},
        {"turnAboutSideBack", [](Camera& c) { c.turnAboutSideBack(1); }},
        {"turnAboutUp", [](Camera& c) { c.turnAboutUp(1); }},
        {"turnAboutUpBack", [](Camera& c) { c.turnAboutUpBack(1); }},
        {"addPitch", [](Camera& c) { c.addPitch(1, false); }},
        {"subtractPitch", [](Camera& c) { c.subtractPitch(1, true); }},
        {"addYaw", [](Camera& c) { c.addYaw(1); }},
        {"subtractYaw", [](Camera& c) { c.subtractYaw(1); }},
        {"addRoll", [](Camera& c) { c.addRoll(1); }},
        {"subtractRoll", [](Camera& c) { c.subtractRoll(1); }},
        {"rotateByMouse", [](Camera& c) { c.rotateByMouse(3, -4); }},
        {"lookAtObject", [transformation](Camera& c) { c.lookAtObject(transformation.get()); }},
        {"applyAngles", [](Camera& c) { c.applyAngles(); }},
        {"anglesFromDirection", [](Camera& c) { c.anglesFromDirection(); }},
    };
}

// A camera away from its defaults, so that every operation changes something.
void moveAway(Camera& camera)
{
    Frustum frustum;
    frustum.setup(0.5f, 50.0f, PI / 4, 640, 480);
    camera.setFrustum(frustum);
    camera.setPosition(Vector3Float(3, 4, 5));
    camera.setAngles(0.3f, 0.2f, 0.1f);
    camera.rotateByMouse(2, 2);
}

// Counts the "CameraChanged" notifications of every camera it is linked to.
int g_notifications = 0;
Object* g_notifiedBy = nullptr;
void countNotification(Object* node)
{
    ++g_notifications;
    g_notifiedBy = node;
}

// The response is filed under the tag the camera notifies, which is what makes it hear anything.
// The counters are cleared last, so whatever the set-up caused is not counted.
void listen(Camera& camera)
{
    using ObjectCallback = ActionResponseWithObject::ObjectCallback;
    camera.addLink(new ActionResponseWithObject(
                       CallbackPtr<ObjectCallback>(new FunctionCallback1Param<void, Object*>(&countNotification))),
                   cameraChangedTag());
    g_notifications = 0;
    g_notifiedBy = nullptr;
}

TEST(Camera, NotificationsGoToTheResponsesUnderCameraChanged)
{
    struct Case {
        const char* name;
        Operation operation;
        bool fires;
    };
    const std::vector<Case> cases = {
        {"setProjectionMatrix", [](Camera& c) { c.setProjectionMatrix(Matrix4()); }, false},
        {"setFrustum", [](Camera& c) { c.setFrustum(Frustum()); }, false},
        {"updateView", [](Camera& c) { c.updateView(); }, false},
        {"updateProjection", [](Camera& c) { c.updateProjection(); }, false},
        {"changed", [](Camera& c) { c.changed(); }, true},
        {"updateViewAndNotify", [](Camera& c) { c.updateViewAndNotify(); }, true},
    };
    for (const Case& c : cases) {
        Camera camera;
        listen(camera);
        c.operation(camera);
        EXPECT_EQ(g_notifications, c.fires ? 1 : 0) << c.name;
        EXPECT_EQ(g_notifiedBy, c.fires ? &camera : nullptr) << c.name;
    }
    // Every navigation operation notifies (the five above are the matrices).
    const auto operations = changingOperations();
    // Starts at 5 to pass over the matrix operations at the head of the list; the index has to
    // move if that part grows. At least one notification is asked for, not exactly one, so an
    // operation may be built from several others.
    for (size_t i = 5; i < operations.size(); ++i) {
        Camera camera;
        listen(camera);
        operations[i].second(camera);
        EXPECT_GE(g_notifications, 1) << operations[i].first;
    }
    // A response under another tag hears nothing.
    Camera camera;
    listen(camera);
    camera.addLink(new ActionResponseWithObject(CallbackPtr<ActionResponseWithObject::ObjectCallback>(
                       new FunctionCallback1Param<void, Object*>(&countNotification))),
                   links::Child());
    camera.changed();
    EXPECT_EQ(g_notifications, 1);
}

TEST(Camera, LockFreezesEveryChangingOperation)
{
    for (const auto& [name, operation] : changingOperations()) {
        Camera camera;
        // The order matters: the pose is changed before the lock, which would stop it, and the
        // counters are cleared and the state recorded after it, so that only the operation itself
        // can cause a difference.
        moveAway(camera);
        camera.setLocked(true);
        listen(camera);
        const CameraState before(camera);
        operation(camera);
        EXPECT_TRUE(CameraState(camera) == before) << name;
        EXPECT_EQ(g_notifications, 0) << name;
    }
    Camera camera;
    camera.setLocked(true);
    Matrix4 projection;
    projection.m[0] = 4.0f;
    camera.setProjectionMatrix(projection);
    EXPECT_EQ(camera.getProjectionMatrix(), projection);
    camera.setLocked(false);
    EXPECT_FALSE(camera.isLocked());
}

TEST(Camera, IsSavedAsABareObjectRecordAndLoadsWithDefaults)
{
    Camera camera;
    camera.setName(L"camera");
    moveAway(camera);
    // Neither this translation nor the pose may show up in the file, which holds the camera's
    // record and nothing of its linked transformation.
    linkedTransformation(camera)->setTranslation(Vector3Float(1, 1, 1));

    scenetest::ByteWriter expected;
    // With the layout ByteWriter uses this comes to 38 bytes: 4 for the leading 1, 10 for the
    // class name, 4 for the reference, 16 for the wide name and 4 for the last 1.
    expected.int32(1).objectRecord("Camera", L"camera");
    EXPECT_EQ(scenetest::savedBytes(camera), expected.bytes());

    Ptr loaded = scenetest::roundTrip(camera);
    ASSERT_TRUE(loaded);
    auto* copy = dynamic_cast<Camera*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), L"camera");
    const Camera fresh;
    EXPECT_TRUE(CameraState(*copy) == CameraState(fresh));
    ASSERT_EQ(copy->getLinkList(Transformation::classRtti()).size(), 1u);
    Transformation* transformation = linkedTransformation(*copy);
    ASSERT_NE(transformation, nullptr);
    EXPECT_NE(transformation, linkedTransformation(camera));
    EXPECT_EQ(transformation->getMatrix(), Matrix4());
}

struct MoveCase {
    const char* name;
    Operation setUp;
    Operation move;
    Vector3Float position;
};

TEST(Camera, MovesAsATable)
{
    // Orbits place the camera at the target minus the distance times the direction the angles
    // describe: from (5, 5, 5) at distance 10, yaw 0 gives x = -5, yaw pi/2 gives z = -5 and pitch
    // pi/2 gives y = -5. orbitAtDistance takes the present distance instead, 5 from the origin to
    // (3, 4, 0).
    const Vector3Float t(5, 5, 5);
    // Steps are in world units whatever the length of the vector followed: a direction (0, 0, 3)
    // moved by 2 ends at z = 2. The level moves drop y from the side vector before normalising, so
    // (0, 3, 4) gives (0, 0, 1). moveUpAndSide takes the side step first and the up step second.
    // moveTowards does not overshoot: a target 1.41 away with a step of 5 is reached and no more.
    // moveAlong a zero vector moves nothing.
    const std::vector<MoveCase> cases = {
        {"setPosition", [](Camera&) {}, [](Camera& c) { c.setPosition(Vector3Float(1, 2, 3)); }, {1, 2, 3}},
        {"setPositionX",
         [](Camera& c) { c.setPosition(Vector3Float(1, 2, 3)); },
         [](Camera& c) { c.setPositionX(7); },
         {7, 2, 3}},
        {"setPositionY",
         [](Camera& c) { c.setPosition(Vector3Float(1, 2, 3)); },
         [](Camera& c) { c.setPositionY(7); },
         {1, 7, 3}},
        {"setPositionZ",
         [](Camera& c) { c.setPosition(Vector3Float(1, 2, 3)); },
         [](Camera& c) { c.setPositionZ(7); },
         {1, 2, 7}},
        {"moveForward", [](Camera&) {}, [](Camera& c) { c.moveForward(2); }, {2, 0, 0}},
        {"moveForward along a long direction",
         [](Camera& c) { c.setDirection(Vector3Float(0, 0, 3)); },
         [](Camera& c) { c.moveForward(2); },
         {0, 0, 2}},
        {"moveBackward", [](Camera&) {}, [](Camera& c) { c.moveBackward(2); }, {-2, 0, 0}},
        {"moveAlongSide", [](Camera&) {}, [](Camera& c) { c.moveAlongSide(2); }, {0, 0, 2}},
        {"moveAgainstSide", [](Camera&) {}, [](Camera& c) { c.moveAgainstSide(2); }, {0, 0, -2}},
        {"moveAlongSideLevel",
         [](Camera& c) { c.setSide(Vector3Float(0, 3, 4)); },
         [](Camera& c) { c.moveAlongSideLevel(2); },
         {0, 0, 2}},
        {"moveAgainstSideLevel",
         [](Camera& c) { c.setSide(Vector3Float(3, 7, 0)); },
         [](Camera& c) { c.moveAgainstSideLevel(2); },
         {-2, 0, 0}},
        {"moveUp", [](Camera&) {}, [](Camera& c) { c.moveUp(2); }, {0, 2, 0}},
        {"moveDown", [](Camera&) {}, [](Camera& c) { c.moveDown(2); }, {0, -2, 0}},
        {"moveAlongX", [](Camera&) {}, [](Camera& c) { c.moveAlongX(3); }, {3, 0, 0}},
        {"moveAlongY", [](Camera&) {}, [](Camera& c) { c.moveAlongY(3); }, {0, 3, 0}},
        {"moveAlongZ", [](Camera&) {}, [](Camera& c) { c.moveAlongZ(3); }, {0, 0, 3}},
        {"moveBy",
         [](Camera& c) { c.setPosition(Vector3Float(1, 1, 1)); },
         [](Camera& c) { c.moveBy(1, 2, 3); },
         {2, 3, 4}},
        {"moveAlong", [](Camera&) {}, [](Camera& c) { c.moveAlong(Vector3Float(0, 0, 5), 2); }, {0, 0, 2}},
        {"moveAlong a zero vector",
         [](Camera&) {},
         [](Camera& c) { c.moveAlong(Vector3Float(0, 0, 0), 2); },
         {0, 0, 0}},
        {"moveUpAndSide", [](Camera&) {}, [](Camera& c) { c.moveUpAndSide(1, 2); }, {0, 2, 1}},
        {"moveTowards from afar",
         [](Camera&) {},
         [](Camera& c) { c.moveTowards(Vector3Float(10, 0, 0), 3); },
         {3, 0, 0}},
        {"moveTowards a near target",
         [](Camera&) {},
         [](Camera& c) { c.moveTowards(Vector3Float(1, 1, 0), 5); },
         {1, 1, 0}},
        {"moveTowards at exactly the step",
         [](Camera&) {},
         [](Camera& c) { c.moveTowards(Vector3Float(0, 3, 4), 5); },
         {0, 3, 4}},
        {"orbit yaw 0", [](Camera&) {}, [t](Camera& c) { c.orbit(t, 0, 0, 10); }, {-5, 5, 5}},
        {"orbit yaw pi/2", [](Camera&) {}, [t](Camera& c) { c.orbit(t, HALF_PI, 0, 10); }, {5, 5, -5}},
        {"orbit pitch pi/2", [](Camera&) {}, [t](Camera& c) { c.orbit(t, 0, HALF_PI, 10); }, {5, -5, 5}},
        {"orbitAtDistance",
         [](Camera&) {},
         [](Camera& c) { c.orbitAtDistance(Vector3Float(3, 4, 0), HALF_PI, 0); },
         {3, 4, -5}},
    };
    for (const MoveCase& c : cases) {
        Camera camera;
        c.setUp(camera);
        const Vector3Float direction = camera.getDirection();
        c.move(camera);
        expectNear(camera.getPosition(), c.position, c.name);
        EXPECT_EQ(camera.getDirection(), direction) << c.name;
        // The view follows the position.
        Matrix4 view;
        Vector3Float at = camera.getPosition();
        // A direction may be longer than 1, such as (0, 0, 3) above; normalising puts the look-at
        // point one unit ahead. Elements 12 to 14 are the translation, the part that depends on
        // the eye.
        Vector3Float unit = direction;
        unit.normalize();
        at += unit;
        view.setLookAt(camera.getPosition(), at, camera.getUp());
        for (int i = 12; i < 15; ++i) EXPECT_NEAR(camera.getViewMatrix().m[i], view.m[i], 1e-4f) << c.name;
    }
    // Lands exactly, not within rounding.
    Camera camera;
    // The target is about 1.22 away and the step is 10. None of these fractions is exact in a
    // float, so only copying the target gives equality for certain; adding a scaled difference
    // could miss it by a rounding step.
    camera.setPosition(Vector3Float(0.1f, 0.2f, 0.3f));
    camera.moveTowards(Vector3Float(0.7f, 0.9f, 1.1f), 10);
    EXPECT_EQ(camera.getPosition(), Vector3Float(0.7f, 0.9f, 1.1f));
}

struct TurnCase {
    const char* name;
    Operation turn;
    Vector3Float direction;
    Vector3Float up;
    Vector3Float side;
    float yaw;
    float pitch;
};

TEST(Camera, TurnsAsATable)
{
    // Sine and cosine of 45 degrees. A yaw grows from +x towards +z and is reported from 0 up to 2
    // pi: the direction (-r, 0, -r) has yaw 5 pi/4, not -3 pi/4. Pitch is positive above the
    // horizon.
    const float r = std::sqrt(0.5f);
    // setDirection, lookAtPoint and the angle setters rebuild up and side to match the direction,
    // whereas the turnAbout functions turn the direction and leave those two. So setYaw(pi/2) ends
    // with side (-1, 0, 0), but turnAboutUp by the same angle keeps (0, 0, 1). setDirection also
    // keeps the length it is given, while lookAtPoint normalises.
    const std::vector<TurnCase> cases = {
        {"setDirection +z",
         [](Camera& c) { c.setDirection(Vector3Float(0, 0, 1)); },
         {0, 0, 1},
         {0, 1, 0},
         {-1, 0, 0},
         HALF_PI,
         0},
        {"setDirection keeps the length",
         [](Camera& c) { c.setDirection(Vector3Float(0, 0, -2)); },
         {0, 0, -2},
         {0, 1, 0},
         {1, 0, 0},
         3 * HALF_PI,
         0},
        {"lookAtPoint",
         [](Camera& c) { c.lookAtPoint(Vector3Float(-3, 0, -3)); },
         {-r, 0, -r},
         {0, 1, 0},
         {r, 0, -r},
         5 * PI / 4,
         0},
        {"setYaw pi/2", [](Camera& c) { c.setYaw(HALF_PI); }, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, HALF_PI, 0},
        {"setPitch pi/2", [](Camera& c) { c.setPitch(HALF_PI); }, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, 0, HALF_PI},
        {"setRoll pi/2", [](Camera& c) { c.setRoll(HALF_PI); }, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 0, 0},
        {"setAngles",
         [](Camera& c) { c.setAngles(HALF_PI, 0, HALF_PI); },
         {0, 0, 1},
         {-1, 0, 0},
         {0, -1, 0},
         HALF_PI,
         0},
        {"turnAboutUp", [](Camera& c) { c.turnAboutUp(HALF_PI); }, {0, 0, 1}, {0, 1, 0}, {0, 0, 1}, HALF_PI, 0},
        {"turnAboutUpBack",
         [](Camera& c) { c.turnAboutUpBack(HALF_PI); },
         {0, 0, -1},
         {0, 1, 0},
         {0, 0, 1},
         3 * HALF_PI,
         0},
        {"turnAboutSide", [](Camera& c) { c.turnAboutSide(PI / 4); }, {r, -r, 0}, {0, 1, 0}, {0, 0, 1}, 0, -PI / 4},
        {"turnAboutSideBack",
         [](Camera& c) { c.turnAboutSideBack(PI / 4); },
         {r, r, 0},
         {0, 1, 0},
         {0, 0, 1},
         0,
         PI / 4},
    };
    for (const TurnCase& c : cases) {
        Camera camera;
        c.turn(camera);
        expectNear(camera.getDirection(), c.direction, std::string(c.name) + " direction");
        expectNear(camera.getUp(), c.up, std::string(c.name) + " up");
        expectNear(camera.getSide(), c.side, std::string(c.name) + " side");
        EXPECT_NEAR(camera.getYaw(), c.yaw, kTolerance) << c.name;
        EXPECT_NEAR(camera.getPitch(), c.pitch, kTolerance) << c.name;
        EXPECT_EQ(camera.getPosition(), Vector3Float(0, 0, 0)) << c.name;
    }
}

struct AngleCase {
    const char* name;
    Operation steps;
    float yaw;
    float pitch;
    float roll;
    float turned;
};

TEST(Camera, AngleStepsClampAndWrapAsATable)
{
    // rotateByMouse turns half a degree a unit, so its rows are in degrees converted to radians: 4
    // to the right is a yaw of -2, stored as 2 pi less 2 degrees. The turned sum adds sizes
    // without their signs: 4 and then -6 give 2 + 3 = 5, while the yaw ends at -2 + 3 = 1.
    const float deg = DEG_TO_RAD;
    const std::vector<AngleCase> cases = {
        {"addPitch clamps at pi/2",
         [](Camera& c) {
             // The flag chooses the limit: false clamps to a quarter turn either way, true wraps
             // at a full turn. Here 1 and 1 make 2, above pi/2 = 1.57, so the second step stops
             // there.
             c.addPitch(1, false);
             c.addPitch(1, false);
         },
         0, HALF_PI, 0, 0},
        {"subtractPitch clamps at -pi/2", [](Camera& c) { c.subtractPitch(2, false); }, 0, -HALF_PI, 0, 0},
        {"addPitch wraps above 2 pi",
         [](Camera& c) {
             // setPitch takes 6 without clamping it; adding 1 gives 7, and one full turn off
             // leaves about 0.717.
             c.setPitch(6);
             c.addPitch(1, true);
         },
         0, 7 - TWO_PI, 0, 0},
        {"subtractPitch wraps below 0",
         [](Camera& c) {
             c.setPitch(0.5f);
             c.subtractPitch(1, true);
         },
         0, TWO_PI - 0.5f, 0, 0},
        {"setPitch is not clamped", [](Camera& c) { c.setPitch(3); }, 0, 3, 0, 0},
        {"addYaw wraps at 2 pi",
         [](Camera& c) {
             // 2 pi - 1 and 2 pi lie between 4 and 8, where floats share one spacing, so the sum
             // is exactly 2 pi. Yaw turns that into 0, keeping it below 2 pi.
             c.setYaw(TWO_PI - 1);
             c.addYaw(1);
         },
         0, 0, 0, 0},
        {"subtractYaw wraps below 0", [](Camera& c) { c.subtractYaw(1); }, TWO_PI - 1, 0, 0, 0},
        {"addRoll keeps exactly 2 pi",
         [](Camera& c) {
             // The same sum as for the yaw, but roll wraps only above 2 pi, so the full turn
             // stays. The tolerance cannot blur the two rules, since 0 and 2 pi are far apart.
             c.setRoll(TWO_PI - 1);
             c.addRoll(1);
         },
         0, 0, TWO_PI, 0},
        {"addRoll wraps above 2 pi",
         [](Camera& c) {
             c.setRoll(6);
             c.addRoll(1);
         },
         0, 0, 7 - TWO_PI, 0},
        {"subtractRoll wraps below 0", [](Camera& c) { c.subtractRoll(1); }, 0, 0, TWO_PI - 1, 0},
        {"mouse right lowers the yaw", [](Camera& c) { c.rotateByMouse(4, 0); }, TWO_PI - 2 * deg, 0, 0, 2 * deg},
        {"mouse left raises the yaw", [](Camera& c) { c.rotateByMouse(-4, 0); }, 2 * deg, 0, 0, 2 * deg},
        {"turned adds both ways",
         [](Camera& c) {
             c.rotateByMouse(4, 0);
             c.rotateByMouse(-6, 0);
         },
         deg, 0, 0, 5 * deg},
        {"mouse down lowers the pitch", [](Camera& c) { c.rotateByMouse(0, 10); }, 0, -5 * deg, 0, 0},
        {"mouse up raises the pitch", [](Camera& c) { c.rotateByMouse(0, -10); }, 0, 5 * deg, 0, 0},
        {"mouse pitch clamps", [](Camera& c) { c.rotateByMouse(0, -1000); }, 0, HALF_PI, 0, 0},
    };
    for (const AngleCase& c : cases) {
        Camera camera;
        c.steps(camera);
        EXPECT_NEAR(camera.getYaw(), c.yaw, kTolerance) << c.name;
        EXPECT_NEAR(camera.getPitch(), c.pitch, kTolerance) << c.name;
        EXPECT_NEAR(camera.getRoll(), c.roll, kTolerance) << c.name;
        EXPECT_NEAR(camera.getTurned(), c.turned, kTolerance) << c.name;
    }
    Camera camera;
    camera.rotateByMouse(8, 0);
    camera.resetTurned();
    EXPECT_EQ(camera.getTurned(), 0.0f);
}

TEST(Camera, WrappingEndsForAnglesBeyondFloatSteps)
{
    Camera camera;
    // Taking 2 pi from infinity leaves infinity, and taking it from 1e30 changes nothing, since
    // floats there are some 7.6e22 apart. Wrapping by repeated steps would never end on such
    // values, so that these calls return is the main check.
    camera.addYaw(std::numeric_limits<float>::infinity());
    camera.subtractRoll(std::numeric_limits<float>::infinity());
    camera.addPitch(1e30f, true);
    EXPECT_EQ(camera.getYaw(), std::numeric_limits<float>::infinity());
}

TEST(Camera, LookAtObjectFindsTheTransformation)
{
    auto transformationAt = [](float x) {
        auto* t = new Transformation;
        t->setTranslation(Vector3Float(x, 0, 0));
        return t;
    };
    Ptr direct(transformationAt(100));
    Ptr node(new Node);
    auto* holder = static_cast<Node*>(node.get());
    // Two candidates under the right tag, to show that the last one counts; the plain Object after
    // them has to be passed over, and the 3000 one ignored because of its tag.
    holder->addLink(transformationAt(1000), tags::PropRenderingOperationSet());
    holder->addLink(transformationAt(2000), tags::PropRenderingOperationSet());
    holder->addLink(new Object, tags::PropRenderingOperationSet());
    holder->addLink(transformationAt(3000), tags::PropRenderingOperationDraw());
    Ptr bare(new Node);
    static_cast<Node*>(bare.get())->addLink(transformationAt(5), links::Child());
    Ptr plain(new Object);

    struct Case {
        const char* name;
        Object* object;
        Vector3Float position;
    };
    // The camera is placed 500 directions behind the object: 100 - 500 = -400 along x, and 2000 -
    // 500 = 1500 for the node. Where no transformation is found it stays where it was.
    const Case cases[] = {
        {"a Transformation itself", direct.get(), {-400, 0, 0}},
        {"the last Transformation under PropRenderingOperationSet", node.get(), {1500, 0, 0}},
        {"a Node without one there", bare.get(), {7, 7, 7}},
        {"a plain Object", plain.get(), {7, 7, 7}},
        {"null", nullptr, {7, 7, 7}},
    };
    for (const Case& c : cases) {
        Camera camera;
        camera.setPosition(Vector3Float(7, 7, 7));
        camera.lookAtObject(c.object);
        expectNear(camera.getPosition(), c.position, c.name);
    }
    Camera turned;
    // The direction is not normalised before it is multiplied by 500, so a length of 2 puts the
    // camera 1000 back.
    turned.setDirection(Vector3Float(0, 0, 2));
    turned.lookAtObject(direct.get());
    expectNear(turned.getPosition(), {100, 0, -1000}, "behind along an unnormalised direction");
}

} // namespace
