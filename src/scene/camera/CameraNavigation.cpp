// The operations that move and turn a camera.
#include "scene/camera/Camera.h"

#include "fund/math/MathConstants.h"
#include "fund/object/PropertyTags.h"
#include "scene/Transformation.h"

#include <algorithm>

namespace tz2 {
namespace {

// Takes its argument by value, so a member such as m_Direction can be passed in without being
// normalised itself.
Vector3Float normalized(Vector3Float v)
{
    v.normalize();
    return v;
}

// The order of the arguments decides the sign of the result: swapping a and b turns the vector
// round.
Vector3Float normalizedCross(const Vector3Float& a, const Vector3Float& b)
{
    Vector3Float result;
    cross(result, a, b);
    result.normalize();
    return result;
}

// value -= step while value > limit (or >= limit when `inclusive`). Stops
// when a step no longer changes the value (infinite or huge angles), where
// the plain loop would never end.
float wrapDown(float value, float step, float limit, bool inclusive)
{
    // With step and limit both 2 pi, 7.0 becomes about 0.717. Exactly 2 pi becomes 0 when
    // `inclusive` and stays 2 pi otherwise. Values below the limit, negative ones included, come
    // back unchanged.
    while (inclusive ? value >= limit : value > limit) {
        const float next = value - step;
        if (next == value) break;
        value = next;
    }
    return value;
}

// value += step while value < 0, with the same guard.
float wrapUp(float value, float step)
{
    // An input of -0.5 with a step of 2 pi gives about 5.783. A tiny negative value can round to
    // the full step, so the upper end of the range is reachable.
    while (value < 0.0f) {
        const float next = value + step;
        if (next == value) break;
        value = next;
    }
    return value;
}

// Half a degree per pixel.
float mouseStep(int pixels) { return static_cast<float>(pixels) * 0.5f * DEG_TO_RAD; }

} // namespace

// Does not test m_bLocked; the move methods below that call it test the lock first.
void Camera::moveByVector(const Vector3Float& offset)
{
    m_Position += offset;
    changed();
}

void Camera::setPosition(const Vector3Float& position)
{
    if (m_bLocked) return;
    m_Position = position;
    changed();
}

void Camera::setPositionX(float x)
{
    if (m_bLocked) return;
    m_Position.x = x;
    changed();
}

void Camera::setPositionY(float y)
{
    if (m_bLocked) return;
    m_Position.y = y;
    changed();
}

void Camera::setPositionZ(float z)
{
    if (m_bLocked) return;
    m_Position.z = z;
    changed();
}

// Stores the vector as given and leaves direction, side and angles alone. The next applyAngles or
// setDirection on an unlocked camera overwrites it.
void Camera::setUp(const Vector3Float& up)
{
    if (m_bLocked) return;
    m_Up = up;
    changed();
}

void Camera::setSide(const Vector3Float& side)
{
    if (m_bLocked) return;
    m_Side = side;
    changed();
}

// Rebuilds a level basis around the new direction: (1, 0, 0) gives side (0, 0, 1) and up (0, 1,
// 0). The direction is stored at the length given, which is why the move methods normalise it.
void Camera::setDirection(const Vector3Float& direction)
{
    if (m_bLocked) return;
    m_Direction = direction;
    m_Side = normalizedCross(m_Direction, Vector3Float(0.0f, 1.0f, 0.0f));
    m_Up = normalizedCross(m_Side, m_Direction);
    // Also calls changed(), so no separate call is needed. It rewrites yaw and pitch but not
    // m_Angles.z, so a later applyAngles brings the stored roll back.
    anglesFromDirection();
}

void Camera::lookAtPoint(const Vector3Float& point)
{
    if (m_bLocked) return;
    setDirection(normalized(point - m_Position));
}

// Like the other absolute angle setters, stores radians without wrapping or clamping, then has
// applyAngles rebuild the whole basis.
void Camera::setYaw(float yaw)
{
    if (m_bLocked) return;
    m_Angles.x = yaw;
    applyAngles();
}

void Camera::setPitch(float pitch)
{
    if (m_bLocked) return;
    m_Angles.y = pitch;
    applyAngles();
}

void Camera::setRoll(float roll)
{
    if (m_bLocked) return;
    m_Angles.z = roll;
    applyAngles();
}

void Camera::setAngles(float yaw, float pitch, float roll)
{
    if (m_bLocked) return;
    m_Angles = Angles(yaw, pitch, roll);
    applyAngles();
}

// Normalising first makes `distance` a length in world units whatever the length of m_Direction.
void Camera::moveForward(float distance)
{
    if (m_bLocked) return;
    moveByVector(normalized(m_Direction) * distance);
}

void Camera::moveBackward(float distance)
{
    if (m_bLocked) return;
    moveByVector(normalized(m_Direction) * -distance);
}

void Camera::moveAlongSide(float distance)
{
    if (m_bLocked) return;
    moveByVector(normalized(m_Side) * distance);
}

void Camera::moveAgainstSide(float distance)
{
    if (m_bLocked) return;
    moveByVector(normalized(m_Side) * -distance);
}

// Drops y before normalising, so the full distance is covered horizontally: with side (0.6, 0.8,
// 0) and distance 10 the camera moves 10 along x, not 6.
void Camera::moveAlongSideLevel(float distance)
{
    if (m_bLocked) return;
    moveByVector(normalized(Vector3Float(m_Side.x, 0.0f, m_Side.z)) * distance);
}

void Camera::moveAgainstSideLevel(float distance)
{
    if (m_bLocked) return;
    moveByVector(normalized(Vector3Float(m_Side.x, 0.0f, m_Side.z)) * -distance);
}

void Camera::moveUp(float distance)
{
    if (m_bLocked) return;
    moveByVector(normalized(m_Up) * distance);
}

void Camera::moveDown(float distance)
{
    if (m_bLocked) return;
    moveByVector(normalized(m_Up) * -distance);
}

void Camera::moveAlongX(float distance)
{
    if (m_bLocked) return;
    moveByVector(Vector3Float(distance, 0.0f, 0.0f));
}

void Camera::moveAlongY(float distance)
{
    if (m_bLocked) return;
    moveByVector(Vector3Float(0.0f, distance, 0.0f));
}

void Camera::moveAlongZ(float distance)
{
    if (m_bLocked) return;
    moveByVector(Vector3Float(0.0f, 0.0f, distance));
}

void Camera::moveBy(float dx, float dy, float dz)
{
    if (m_bLocked) return;
    moveByVector(Vector3Float(dx, dy, dz));
}

void Camera::moveAlong(const Vector3Float& direction, float distance)
{
    if (m_bLocked) return;
    moveByVector(normalized(direction) * distance);
}

// Adds both offsets directly rather than through moveByVector, so changed() runs once for the
// combined move.
void Camera::moveUpAndSide(float sideDistance, float upDistance)
{
    if (m_bLocked) return;
    m_Position += normalized(m_Up) * upDistance;
    m_Position += normalized(m_Side) * sideDistance;
    changed();
}

void Camera::moveTowards(const Vector3Float& target, float step)
{
    if (m_bLocked) return;
    const Vector3Float toTarget = target - m_Position;
    // Landing exactly on the target prevents overshoot: 3 units away with step 5 ends at the
    // target, 10 away with step 4 leaves 6. With a step of 0 or more it also keeps a zero vector
    // from being normalised below.
    if (toTarget.length() <= step) {
        m_Position = target;
        changed();
    } else {
        moveByVector(normalized(toTarget) * step);
    }
}

// Moves the eye only; direction and angles stay as they are. Yaw 0, pitch 0 and distance 10 put it
// at target - (10, 0, 0).
void Camera::orbit(const Vector3Float& target, float yaw, float pitch, float distance)
{
    if (m_bLocked) return;
    Vector3Float offset(1.0f, 0.0f, 0.0f);
    // Pitch has to come before yaw, while the offset still lies on the x axis. After a quarter
    // turn of yaw it would lie along z, where a rotation about Z has no effect.
    offset.rotateZ(pitch);
    offset.rotateY(yaw);
    m_Position = target - offset * distance;
    changed();
}

void Camera::orbitAtDistance(const Vector3Float& target, float yaw, float pitch)
{
    if (m_bLocked) return;
    // The distance is measured from the current position before orbit overwrites it.
    orbit(target, yaw, pitch, (target - m_Position).length());
}

// Turns m_Direction and derives yaw and pitch from it; m_Side and m_Up keep their values. The copy
// keeps the input of transformPoint apart from its output.
void Camera::turnAbout(const Vector3Float& axis, float angle)
{
    Matrix4 rotation;
    rotation.setRotationAxis(axis, angle);
    const Vector3Float direction = m_Direction;
    transformPoint(m_Direction, direction, rotation);
    anglesFromDirection();
}

void Camera::turnAboutSide(float angle)
{
    if (m_bLocked) return;
    turnAbout(m_Side, angle);
}

void Camera::turnAboutSideBack(float angle)
{
    if (m_bLocked) return;
    turnAbout(m_Side, -angle);
}

void Camera::turnAboutUp(float angle)
{
    if (m_bLocked) return;
    turnAbout(m_Up, angle);
}

void Camera::turnAboutUpBack(float angle)
{
    if (m_bLocked) return;
    turnAbout(m_Up, -angle);
}

// Without `wrap` the pitch stops at a quarter turn: 1.5 + 0.2 gives about 1.571, not 1.7. This
// method limits the upper end, subtractPitch the lower.
void Camera::addPitch(float angle, bool wrap)
{
    if (m_bLocked) return;
    m_Angles.y += angle;
    if (wrap)
        m_Angles.y = wrapDown(m_Angles.y, TWO_PI, TWO_PI, false);
    else
        m_Angles.y = std::min(m_Angles.y, HALF_PI);
    applyAngles();
}

// With `wrap`, 0.1 - 0.3 becomes about 6.083; without it the result stops at -HALF_PI.
void Camera::subtractPitch(float angle, bool wrap)
{
    if (m_bLocked) return;
    m_Angles.y -= angle;
    if (wrap)
        m_Angles.y = wrapUp(m_Angles.y, TWO_PI);
    else
        m_Angles.y = std::max(m_Angles.y, -HALF_PI);
    applyAngles();
}

// The inclusive limit turns a sum of exactly 2 pi into 0, whereas addPitch and addRoll keep 2 pi.
void Camera::addYaw(float angle)
{
    if (m_bLocked) return;
    m_Angles.x = wrapDown(m_Angles.x + angle, TWO_PI, TWO_PI, true);
    applyAngles();
}

void Camera::subtractYaw(float angle)
{
    if (m_bLocked) return;
    m_Angles.x = wrapUp(m_Angles.x - angle, TWO_PI);
    applyAngles();
}

void Camera::addRoll(float angle)
{
    if (m_bLocked) return;
    m_Angles.z = wrapDown(m_Angles.z + angle, TWO_PI, TWO_PI, false);
    applyAngles();
}

void Camera::subtractRoll(float angle)
{
    if (m_bLocked) return;
    m_Angles.z = wrapUp(m_Angles.z - angle, TWO_PI);
    applyAngles();
}

void Camera::rotateByMouse(int dx, int dy)
{
    if (m_bLocked) return;
    if (dy > 0)
        subtractPitch(mouseStep(dy), false);
    else if (dy < 0)
        addPitch(mouseStep(-dy), false);
    if (dx > 0) {
        m_fTurned += mouseStep(dx);
        subtractYaw(mouseStep(dx));
    } else if (dx < 0) {
        m_fTurned += mouseStep(-dx);
        addYaw(mouseStep(-dx));
    }
}

// Moves the camera without turning it, so that the object's translation lies ahead along the
// current direction. Nothing happens when no Transformation is found.
void Camera::lookAtObject(Object* object)
{
    if (m_bLocked || !object) return;
    const Transformation* found = nullptr;
    if (object->isKindOf(Transformation::classRtti())) {
        found = static_cast<const Transformation*>(object);
    } else if (object->isKindOf(Node::classRtti())) {
        const Node::LinkList& links = static_cast<const Node*>(object)->getLinkList(tags::PropRenderingOperationSet());
        // Walks backwards so that the last matching link wins; empty links are skipped.
        for (auto it = links.rbegin(); it != links.rend(); ++it) {
            if (it->get() && it->get()->isExactly(Transformation::classRtti())) {
                found = static_cast<const Transformation*>(it->get());
                break;
            }
        }
    }
    if (!found) return;
    // With a unit direction this is 500 units back: a translation of (0, 0, 0) seen along (1, 0,
    // 0) gives (-500, 0, 0).
    setPosition(found->getTranslation() - m_Direction * 500.0f);
}

// Makes m_Angles the source of the basis. All angles at 0 give direction +x, up +y and side +z.
void Camera::applyAngles()
{
    if (m_bLocked) return;
    Vector3Float direction(1.0f, 0.0f, 0.0f);
    direction.rotate(m_Angles.x, m_Angles.y, m_Angles.z);
    Vector3Float up(0.0f, 1.0f, 0.0f);
    up.rotate(m_Angles.x, m_Angles.y, m_Angles.z);
    up.normalize();
    m_Direction = direction;
    m_Up = up;
    m_Side = normalizedCross(m_Direction, m_Up);
    changed();
}

// The reverse of applyAngles for yaw and pitch; roll cannot be read from a direction alone and is
// left untouched.
void Camera::anglesFromDirection()
{
    if (m_bLocked) return;
    directionToAngles(m_Angles.x, m_Angles.y, m_Direction);
    changed();
}

} // namespace tz2
