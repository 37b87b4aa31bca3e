// A viewpoint node: position, viewing direction with its up and side
// vectors, yaw, pitch and roll, a view frustum, and the view and projection
// matrices derived from them.
//
// Conventions: left-handed, y up, row vectors, translation in the fourth
// row, angles in radians. With all angles 0 a camera looks along +x with up
// +y and side +z; the side vector is direction x up, the camera's left.
//
// The view matrix is the left-handed look-at from the position, direction
// and up after they pass through the Transformation the camera links to
// itself (created by the constructor, linked under the Transformation class
// record). The frustum is computed from the untransformed position and
// direction with that view matrix. The projection matrix is handed in from
// outside (the renderer's) and is only copied.
//
// Lock: while set, every operation that changes the camera returns at once
// without change or notification; only `setProjectionMatrix` and the
// accessors still act. The changing operations notify by firing the action
// responses linked under the tag "CameraChanged" (`cameraChangedTag`).
//
// Saving: a camera is stored as a bare object record (name and record value)
// and collects nothing it links to; no camera state and no link is stored,
// so a loaded camera is a default camera with a fresh Transformation.
// Main thread only.
#pragma once

#include "fund/math/Angle.h"
#include "fund/math/Matrix4.h"
#include "fund/math/Plane.h"
#include "fund/math/Vector3Float.h"
#include "fund/object/Node.h"
#include "scene/camera/Frustum.h"

namespace tz2 {

// The link tag under which a camera's change listeners hang: a record named
// "CameraChanged" without base, created at start-up.
const Rtti& cameraChangedTag();

class Camera : public Node {
    TZ2_DECLARE_CLASS(Camera)
public:
    // Default state, then a new identity Transformation is linked, then the
    // projection and the view are updated; nothing is fired.
    Camera();
    ~Camera() override;

    void collect(Serialization& serializer) override;
    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    void saveLinksToStream(Stream& stream) const override;
    void loadObj(Serialization& serializer, Stream& stream) override;
    void loadLinksFromStream(Serialization& serializer, Stream& stream) override;

    // --- Matrices and frustum -------------------------------------------
    const Matrix4& getViewMatrix() const { return m_View; }
    const Matrix4& getProjectionMatrix() const { return m_Projection; }
    // Copies the matrix, even while locked; recomputes and fires nothing.
    void setProjectionMatrix(const Matrix4& projection) { m_Projection = projection; }
    // Copies the whole frustum, then updateProjection. Fires nothing.
    void setFrustum(const Frustum& frustum);
    // Rebuilds the view matrix (kept when the Transformation link is gone).
    void updateView();
    // Recomputes the frustum from position, direction and the matrices.
    void updateProjection();
    // updateView, updateProjection, then fires "CameraChanged".
    void changed();
    // updateView, then fires "CameraChanged"; the frustum is not recomputed.
    void updateViewAndNotify();

    // --- State ----------------------------------------------------------
    void setLocked(bool locked) { m_bLocked = locked; }
    bool isLocked() const { return m_bLocked; }

    void getPosition(Vector3Float& out) const { out = m_Position; }
    const Vector3Float& getPosition() const { return m_Position; }
    void getDirection(Vector3Float& out) const { out = m_Direction; }
    const Vector3Float& getDirection() const { return m_Direction; }
    void getUp(Vector3Float& out) const { out = m_Up; }
    const Vector3Float& getUp() const { return m_Up; }
    void getSide(Vector3Float& out) const { out = m_Side; }
    const Vector3Float& getSide() const { return m_Side; }

    // Angles: x yaw (about y, from +x towards +z), y pitch (about z, positive
    // looks up), z roll (about x).
    const Angles& getAngles() const { return m_Angles; }
    float getYaw() const { return m_Angles.x; }
    float getPitch() const { return m_Angles.y; }
    float getRoll() const { return m_Angles.z; }

    const Frustum& getFrustum() const { return m_Frustum; }
    // `index` 0..5 as in Frustum::PlaneIndex; not checked.
    const Plane& getFrustumPlane(int index) const { return m_Frustum.getPlane(index); }

    // The sum of the absolute yaw steps of rotateByMouse since resetTurned.
    float getTurned() const { return m_fTurned; }
    void resetTurned() { m_fTurned = 0.0f; }

    // --- Navigation -----------------------------------------------------
    // Every operation below returns at once while locked; otherwise it ends
    // by updating view and frustum and firing "CameraChanged". Distances are
    // scene units, angles radians. Vectors are normalised where the move
    // needs a unit vector (a zero vector stays zero, so the move is zero).
    void setPosition(const Vector3Float& position);
    void setPositionX(float x);
    void setPositionY(float y);
    void setPositionZ(float z);
    void setUp(const Vector3Float& up);
    void setSide(const Vector3Float& side);
    // direction = v as given; side = normalize(v x (0, 1, 0)); up =
    // normalize(side x v); yaw and pitch from the direction.
    void setDirection(const Vector3Float& direction);
    // setDirection with the unit vector from the position towards `point`.
    void lookAtPoint(const Vector3Float& point);

    // Each sets its angle(s) and rebuilds direction, up and side from them.
    void setYaw(float yaw);
    void setPitch(float pitch);
    void setRoll(float roll);
    void setAngles(float yaw, float pitch, float roll);

    void moveForward(float distance);
    void moveBackward(float distance);
    void moveAlongSide(float distance);
    void moveAgainstSide(float distance);
    // Along the side vector projected onto the horizontal plane.
    void moveAlongSideLevel(float distance);
    void moveAgainstSideLevel(float distance);
    void moveUp(float distance);
    void moveDown(float distance);
    void moveAlongX(float distance);
    void moveAlongY(float distance);
    void moveAlongZ(float distance);
    void moveBy(float dx, float dy, float dz);
    void moveAlong(const Vector3Float& direction, float distance);
    void moveUpAndSide(float sideDistance, float upDistance);
    // Lands on `target` when it is at most `step` away, else moves `step`
    // straight towards it.
    void moveTowards(const Vector3Float& target, float step);

    // position = target - distance * o, o being +x turned about z by pitch,
    // then about y by yaw; the direction is not touched.
    void orbit(const Vector3Float& target, float yaw, float pitch, float distance);
    // orbit at the current distance from `target`.
    void orbitAtDistance(const Vector3Float& target, float yaw, float pitch);

    // Turn the direction about the side or up vector by +a (or -a for the
    // Back forms); up and side stay; yaw and pitch follow the direction.
    void turnAboutSide(float angle);
    void turnAboutSideBack(float angle);
    void turnAboutUp(float angle);
    void turnAboutUpBack(float angle);

    // Pitch steps: without wrap the pitch is clamped to at most pi/2 (add)
    // or at least -pi/2 (subtract); with wrap it is brought back to at most
    // 2 pi (add) or at least 0 (subtract). Yaw wraps into [0, 2 pi), roll
    // into [0, 2 pi].
    void addPitch(float angle, bool wrap);
    void subtractPitch(float angle, bool wrap);
    void addYaw(float angle);
    void subtractYaw(float angle);
    void addRoll(float angle);
    void subtractRoll(float angle);

    // Pixel deltas of a mouse move, half a degree per pixel: moving down
    // lowers the pitch (clamped), moving right lowers the yaw; every yaw step
    // adds its size to the turned sum.
    void rotateByMouse(int dx, int dy);

    // Places the camera 500 units behind a Transformation along its viewing
    // direction: the object itself when it is one, else the last link of a
    // Node under "PropRenderingOperationSet" whose class is exactly
    // Transformation. Nothing when there is none (or the object is null).
    void lookAtObject(Object* object);

    // direction = (1, 0, 0) and up = (0, 1, 0) rotated by the angles (about x
    // by roll, then about z by pitch, then about y by yaw), side = direction
    // x up; then updates and fires.
    void applyAngles();
    // Yaw and pitch from the direction (roll stays); then updates and fires.
    void anglesFromDirection();

private:
    void fireChanged();
    // position += offset, then changed (the lock is checked by the callers).
    void moveByVector(const Vector3Float& offset);
    void turnAbout(const Vector3Float& axis, float angle);

    bool m_bLocked = false;
    Frustum m_Frustum;
    Angles m_Angles;
    float m_fTurned = 0.0f;
    Vector3Float m_Position{0.0f, 0.0f, 0.0f};
    Vector3Float m_Direction{1.0f, 0.0f, 0.0f};
    Vector3Float m_Up{0.0f, 1.0f, 0.0f};
    Vector3Float m_Side{0.0f, 0.0f, 1.0f};
    Matrix4 m_Projection;
    Matrix4 m_View;
};

} // namespace tz2
