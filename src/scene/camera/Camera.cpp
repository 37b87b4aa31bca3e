/*
 * Derives the view matrix and frustum from the camera's vectors and the linked Transformation, and
 * tells listeners when they change. Data flows one way: updateView builds the view matrix,
 * updateProjection feeds it to the frustum, and fireChanged runs the responses. The lock is tested
 * before each of these, so a locked camera keeps its last view matrix and frustum.
 */
#include "scene/camera/Camera.h"

#include "app/response/ActionResponse.h"
#include "fund/object/ClassBuilder.h"
#include "fund/object/Serialization.h"
#include "scene/Transformation.h"

namespace tz2 {

const Rtti& cameraChangedTag()
{
    static Rtti tag("CameraChanged", nullptr);
    return tag;
}

TZ2_DEFINE_CLASS(Camera, "Camera", Node)
void Camera::describeClass(ClassBuilder<Camera>& c)
{
    c.setFactory();
    cameraChangedTag();
}

Camera::Camera()
{
    // The temporary pointer ends with this statement, so the link is what keeps the Transformation
    // alive.
    addLink(makePtr<Transformation>().get());
    updateProjection();
    updateView();
}

Camera::~Camera() = default;

// A camera is saved as a bare object record: nothing it links to, no state.
void Camera::collect(Serialization& serializer) { serializer.collect(this); }

int Camera::getDiskSpace() const { return Object::getDiskSpace(); }

void Camera::saveToStream(Stream& stream) const { Object::saveToStream(stream); }

void Camera::saveLinksToStream(Stream&) const {}

void Camera::loadObj(Serialization& serializer, Stream& stream) { Object::loadObj(serializer, stream); }

void Camera::loadLinksFromStream(Serialization&, Stream&) {}

void Camera::setFrustum(const Frustum& frustum)
{
    if (m_bLocked) return;
    m_Frustum = frustum;
    updateProjection();
}

void Camera::updateView()
{
    if (m_bLocked) return;
    // Only a Transformation is taken from the link list of its class record.
    const Object* link = getFirstLink(Transformation::classRtti());
    if (!link || !link->isKindOf(Transformation::classRtti())) return;
    const Matrix4& world = static_cast<const Transformation*>(link)->getMatrix();

    Vector3Float eye;
    transformPoint(eye, m_Position, world);
    Vector3Float direction;
    transformNormal(direction, m_Direction, world);
    // The world matrix may scale: a direction that comes out as (2, 0, 0) becomes (1, 0, 0), so
    // the look-at point lies one unit from the eye.
    direction.normalize();
    Vector3Float at = eye;
    at += direction;
    Vector3Float up;
    transformNormal(up, m_Up, world);
    up.normalize();
    m_View.setLookAt(eye, at, up);
}

void Camera::updateProjection()
{
    if (m_bLocked) return;
    m_Frustum.update(m_Position, m_Direction, m_Up, m_Side, m_Projection, m_View);
}

void Camera::changed()
{
    if (m_bLocked) return;
    // The frustum takes m_View as input, so the view must be rebuilt first or the frustum would
    // follow the previous one.
    updateView();
    updateProjection();
    fireChanged();
}

void Camera::updateViewAndNotify()
{
    if (m_bLocked) return;
    updateView();
    fireChanged();
}

void Camera::fireChanged() { fireResponses(*this, cameraChangedTag()); }

} // namespace tz2
