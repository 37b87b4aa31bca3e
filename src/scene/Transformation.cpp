/*
 * Keeps translation, scaling and angles as the source values and derives the matrix from them in
 * rebuildMatrix. The scaling and angle setters and loading go through that rebuild, while
 * setMatrix, makeIdentity and transpose change the matrix alone and last until the next one. A
 * parent's vectors are read only during a rebuild, so a change to the parent shows here after this
 * object rebuilds.
 */
#include "scene/Transformation.h"

#include "fund/math/MathConstants.h"
#include "fund/object/ClassBuilder.h"
#include "scene/StoredFields.h"

#include <utility>

namespace tz2 {
namespace {

// A summed angle in degrees, brought into range by one step.
float wrapOnce(float degrees)
{
    // One step covers sums from -360 to 720: -30 gives 330 and 400 gives 40, while 360 stays and
    // 800 ends at 440.
    if (degrees < 0.0f) return degrees + 360.0f;
    if (degrees > 360.0f) return degrees - 360.0f;
    return degrees;
}

} // namespace

TZ2_DEFINE_CLASS(Transformation, "Transformation", Object)
void Transformation::describeClass(ClassBuilder<Transformation>& c)
{
    c.setFactory();
    static Rtti tagMatrix("PropMatrix", nullptr);
    c.addProperty("Matrix", tagMatrix, &Transformation::getMatrix, &Transformation::setMatrix);
    static Rtti tagTranslation("PropTranslation", nullptr);
    c.addProperty("Translation", tagTranslation, &Transformation::getTranslation, &Transformation::setTranslation);
    static Rtti tagScaling("PropScaling", nullptr);
    c.addProperty("Scaling", tagScaling, &Transformation::getScaling, &Transformation::setScaling);
    static Rtti tagIdentity("PropMakeIdentity", nullptr);
    c.addAction("Identity", tagIdentity, nullptr, &Transformation::makeIdentity);
    static Rtti tagTranspose("PropTranspose", nullptr);
    c.addAction("Transpose", tagTranspose, nullptr, &Transformation::transpose);
    static Rtti tagRotationX("PropRotationXAxis", nullptr);
    c.addProperty("RotationXAxis", tagRotationX, &Transformation::getRotationXAxis, &Transformation::setRotationXAxis);
    static Rtti tagRotationY("PropRotationYAxis", nullptr);
    c.addProperty("RotationYAxis", tagRotationY, &Transformation::getRotationYAxis, &Transformation::setRotationYAxis);
    static Rtti tagRotationZ("PropRotationZAxis", nullptr);
    c.addProperty("RotationZAxis", tagRotationZ, &Transformation::getRotationZAxis, &Transformation::setRotationZAxis);
}

Transformation::Transformation() = default;

void Transformation::rebuildMatrix()
{
    Vector3Float t = m_Translation;
    Vector3Float s = m_Scaling;
    Vector3Float r = m_Rotation;
    // Only the direct parent's own vectors count, not its parent's. The sums stay in locals, so
    // repeated rebuilds do not accumulate.
    if (const Transformation* parent = m_Parent.get()) {
        t += parent->m_Translation;
        // Scalings add, so a default child under a default parent gets 1 + 1 = 2 on each axis.
        s += parent->m_Scaling;
        r.set(wrapOnce(parent->m_Rotation.x + m_Rotation.x), wrapOnce(parent->m_Rotation.y + m_Rotation.y),
              wrapOnce(parent->m_Rotation.z + m_Rotation.z));
    }
    m_Matrix.setIdentity();
    m_Matrix.setTranslation(t.x, t.y, t.z);
    m_Matrix.setScale(s.x, s.y, s.z);
    // The call order gives Rz * Rx * Ry; swapping calls can change the orientation once two angles
    // are nonzero.
    m_Matrix.rotateZ(r.z * DEG_TO_RAD);
    m_Matrix.rotateX(r.x * DEG_TO_RAD);
    m_Matrix.rotateY(r.y * DEG_TO_RAD);
}

void Transformation::setTranslation(const Vector3Float& translation)
{
    m_Translation = translation;
    // With a parent at x = 10, setting x = 5 puts 5 in the matrix here, and the next rebuild makes
    // it 15.
    m_Matrix.setTranslation(translation.x, translation.y, translation.z);
}

void Transformation::setScaling(const Vector3Float& scaling)
{
    m_Scaling = scaling;
    rebuildMatrix();
}

void Transformation::setRotationXAxis(float degrees)
{
    m_Rotation.x = degrees;
    rebuildMatrix();
}

void Transformation::setRotationYAxis(float degrees)
{
    m_Rotation.y = degrees;
    rebuildMatrix();
}

void Transformation::setRotationZAxis(float degrees)
{
    m_Rotation.z = degrees;
    rebuildMatrix();
}

void Transformation::makeIdentity() { m_Matrix.setIdentity(); }

void Transformation::transpose()
{
    // Elements are numbered row * 4 + column, so 1 (row 0, column 1) trades with 4 (row 1, column
    // 0).
    std::swap(m_Matrix.m[1], m_Matrix.m[4]);
    std::swap(m_Matrix.m[2], m_Matrix.m[8]);
    std::swap(m_Matrix.m[6], m_Matrix.m[9]);
}

auto Transformation::storedFields()
{
    return tz2::storedFields(&Transformation::m_Translation, &Transformation::m_Scaling, &Transformation::m_Rotation);
}

TZ2_DEFINE_STORED_RECORD_THEN(Transformation, Object, rebuildMatrix())

} // namespace tz2
