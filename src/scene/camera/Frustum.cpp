/*
 * Derives a camera's view volume from its eye point, direction and matrices. Each update sets the
 * near and far planes, builds four edge directions from the inverse view, and spans the side
 * planes between them. The corners then come from intersecting the edge rays with the near and far
 * planes, and the far face from the corners, so these steps must stay in this order.
 */
#include "scene/camera/Frustum.h"

#include "fund/math/Ray.h"

namespace tz2 {
namespace {

const Vector3Float kZero(0.0f, 0.0f, 0.0f);

// a * row0 + b * row1 + row2 of `m` (first three elements of each row),
// normalised: the world direction of the view-space direction (a, b, 1).
Vector3Float edgeDirection(const Matrix4& m, float a, float b)
{
    // Leaves out the translation row (elements 12 to 14), since a direction must not shift with
    // the eye.
    Vector3Float e(a * m.m[0] + b * m.m[4] + m.m[8], a * m.m[1] + b * m.m[5] + m.m[9],
                   a * m.m[2] + b * m.m[6] + m.m[10]);
    e.normalize();
    return e;
}

Vector3Float normalizedCross(const Vector3Float& a, const Vector3Float& b)
{
    Vector3Float n;
    cross(n, a, b);
    n.normalize();
    return n;
}

} // namespace

Frustum::Frustum()
{
    for (Plane& plane : m_Planes) plane = Plane(kZero, 0.0f);
    m_Position = kZero;
    m_Direction = kZero;
    for (Vector3Float& corner : m_Corners) corner = kZero;
    for (Triangle& triangle : m_FarTriangles) triangle = Triangle(kZero, kZero, kZero);
    m_FarDown = kZero;
    m_FarRight = kZero;
}

void Frustum::setup(float nearDistance, float farDistance, float fov, float width, float height)
{
    m_fNear = nearDistance;
    m_fFar = farDistance;
    m_fFov = fov;
    m_fHalfFov = fov * 0.5f;
    m_fWidth = width;
    m_fHeight = height;
    m_fAspect = width / height;
}

void Frustum::update(const Vector3Float& position, const Vector3Float& direction, const Vector3Float& /*up*/,
                     const Vector3Float& /*side*/, const Matrix4& projection, const Matrix4& view)
{
    m_Position = position;
    m_Direction = direction;

    Vector3Float farPoint = position;
    farPoint += direction * m_fFar;
    m_Planes[FarPlane].set(farPoint, direction * -1.0f);
    Vector3Float nearPoint = position;
    nearPoint += direction * m_fNear;
    m_Planes[NearPlane].set(nearPoint, direction);

    Matrix4 inverse; // identity, kept when the view is singular
    view.getInverse(inverse);

    // Half the image's extent at view depth 1: a projection scale of 2 gives 0.5.
    const float kx = 1.0f / projection.m[0];
    const float ky = 1.0f / projection.m[5];
    const Vector3Float bottomLeft = edgeDirection(inverse, -kx, -ky);
    const Vector3Float bottomRight = edgeDirection(inverse, kx, -ky);
    const Vector3Float topLeft = edgeDirection(inverse, -kx, ky);
    const Vector3Float topRight = edgeDirection(inverse, kx, ky);

    // The order of the factors makes the normals point inwards. In view space, (-1, 1, 1) x (-1,
    // -1, 1) is (2, 0, 2), which faces the viewing axis.
    m_Planes[LeftPlane].set(position, normalizedCross(topLeft, bottomLeft));
    m_Planes[RightPlane].set(position, normalizedCross(bottomRight, topRight));
    m_Planes[TopPlane].set(position, normalizedCross(topRight, topLeft));
    m_Planes[BottomPlane].set(position, normalizedCross(bottomLeft, bottomRight));

    // Must follow the order of CornerIndex, where edge i owns near corner 2i and far corner 2i +
    // 1: bottom left is i = 2, so corners 4 and 5.
    const Vector3Float* edges[4] = {&topLeft, &topRight, &bottomLeft, &bottomRight};
    for (int i = 0; i < 4; ++i) {
        const Ray ray(position, *edges[i]);
        m_Planes[NearPlane].intersectRay(m_Corners[2 * i], ray);
        m_Planes[FarPlane].intersectRay(m_Corners[2 * i + 1], ray);
    }

    m_FarTriangles[0] = Triangle(m_Corners[FarTopLeft], m_Corners[FarBottomLeft], m_Corners[FarTopRight]);
    m_FarTriangles[1] = Triangle(m_Corners[FarTopRight], m_Corners[FarBottomLeft], m_Corners[FarBottomRight]);
    m_FarDown = m_Corners[FarBottomLeft] - m_Corners[FarTopLeft];
    m_fFarHeight = m_FarDown.length();
    m_FarRight = m_Corners[FarBottomRight] - m_Corners[FarBottomLeft];
    m_fFarWidth = m_FarRight.length();
}

Vector3Float Frustum::pointOnFarFace(float u, float v) const
{
    Vector3Float point = m_Corners[FarTopLeft];
    point += m_FarDown * v;
    point += m_FarRight * u;
    return point;
}

} // namespace tz2
