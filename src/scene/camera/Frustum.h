// The view volume of a camera: its parameters, six bounding planes, eight
// corners and the far face as two triangles with its edge vectors.
//
// A plain value copied by value (the camera holds one). `setup` stores the
// parameters only; `update` recomputes planes, corners and the far face from
// an eye point, a viewing direction and the camera's matrices. Only the near
// and far distances and the projection's scales (elements 0 and 5) enter that
// computation; fov, halfFov, aspect, width and height are kept for readers.
//
// Every plane normal points into the volume (dot(normal, p) - d > 0 inside).
// The side planes have unit normals, so their signed distance is geometric;
// the near and far normals are the viewing direction as given (+d and -d).
// Left, right, top and bottom are those of the image: top is +y of view
// space, left is -x. Left-handed coordinates, row vectors.
//
// Before the first `setup` the parameters are near 50, far 250000, fov 30,
// halfFov 15, aspect 1 and a size of 0 by 0; before the first `update` every
// plane, corner and far-face value is zero.
#pragma once

#include "fund/math/Matrix4.h"
#include "fund/math/Plane.h"
#include "fund/math/Triangle.h"
#include "fund/math/Vector3Float.h"

namespace tz2 {

class Frustum {
public:
    enum PlaneIndex { LeftPlane = 0, RightPlane = 1, BottomPlane = 2, TopPlane = 3, NearPlane = 4, FarPlane = 5 };
    enum CornerIndex {
        NearTopLeft = 0,
        FarTopLeft = 1,
        NearTopRight = 2,
        FarTopRight = 3,
        NearBottomLeft = 4,
        FarBottomLeft = 5,
        NearBottomRight = 6,
        FarBottomRight = 7
    };
    static constexpr int PlaneCount = 6;
    static constexpr int CornerCount = 8;

    Frustum();

    // Stores the parameters, halfFov = fov * 0.5 and aspect = width / height;
    // planes and corners are left as they are.
    void setup(float nearDistance, float farDistance, float fov, float width, float height);

    // Recomputes planes, corners and the far face. `up` and `side` are not
    // used; of `projection` only elements 0 and 5; `view` is inverted (a
    // singular view counts as the identity). A corner whose edge ray misses
    // its plane keeps its previous value.
    void update(const Vector3Float& position, const Vector3Float& direction, const Vector3Float& up,
                const Vector3Float& side, const Matrix4& projection, const Matrix4& view);

    float getNear() const { return m_fNear; }
    float getFar() const { return m_fFar; }
    float getFov() const { return m_fFov; }
    float getHalfFov() const { return m_fHalfFov; }
    float getAspect() const { return m_fAspect; }
    float getWidth() const { return m_fWidth; }
    float getHeight() const { return m_fHeight; }

    // `index` must be 0..5 (PlaneIndex) and 0..7 (CornerIndex); not checked.
    const Plane& getPlane(int index) const { return m_Planes[index]; }
    const Vector3Float& getCorner(int index) const { return m_Corners[index]; }
    // 0: (corner 1, corner 5, corner 3); 1: (corner 3, corner 5, corner 7).
    const Triangle& getFarTriangle(int index) const { return m_FarTriangles[index]; }

    const Vector3Float& getPosition() const { return m_Position; }
    const Vector3Float& getDirection() const { return m_Direction; }
    // Corner 5 - corner 1 (left edge of the far face, top to bottom) and its
    // length; corner 7 - corner 5 (bottom edge, left to right) and its length.
    const Vector3Float& getFarDown() const { return m_FarDown; }
    const Vector3Float& getFarRight() const { return m_FarRight; }
    float getFarHeight() const { return m_fFarHeight; }
    float getFarWidth() const { return m_fFarWidth; }

    // Corner 1 + farDown * v + farRight * u: (0, 0) is the far top-left
    // corner, (1, 1) the far bottom-right.
    Vector3Float pointOnFarFace(float u, float v) const;
    float scaleByFarWidth(float f) const { return m_fFarWidth * f; }
    float scaleByFarHeight(float f) const { return m_fFarHeight * f; }

private:
    float m_fNear = 50.0f;
    float m_fFar = 250000.0f;
    float m_fFov = 30.0f;
    float m_fHalfFov = 15.0f;
    float m_fAspect = 1.0f;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
    Plane m_Planes[PlaneCount];
    Vector3Float m_Position;
    Vector3Float m_Direction;
    Vector3Float m_Corners[CornerCount];
    Triangle m_FarTriangles[2];
    Vector3Float m_FarDown;
    Vector3Float m_FarRight;
    float m_fFarHeight = 0.0f;
    float m_fFarWidth = 0.0f;
};

} // namespace tz2
