// A world transform held as an object: a matrix built from a translation, a
// scaling and three rotation angles in degrees, optionally added to those of
// a parent transformation.
//
// Every camera links one to itself and passes its eye point and vectors
// through it; the renderer can set its world transform from one. Scene files
// and the scene editor create Transformations by name and set them through
// their properties.
//
// `rebuildMatrix` makes the matrix map a row vector v to
// v * S * Rz * Rx * Ry + t: scale, roll about z, pitch about x, yaw about y,
// then translate. With a parent, its translation, scaling (added, not
// multiplied) and angles are added to this one's first, and each summed
// angle is brought into range once (below 0: +360, above 360: -360).
//
// Not every change rebuilds: "Matrix" stores the matrix as given,
// "Translation" writes only the matrix's translation row, "Identity" and
// "Transpose" act on the matrix alone. The stored record holds only the three
// vectors and loading rebuilds the matrix from them, so such direct matrix
// changes do not survive a save and load unless they agree with the vectors.
//
// Stored record after the object's: translation, scaling, rotation (three
// floats x, y, z each): 36 bytes. The parent is not stored.
#pragma once

#include "fund/math/Matrix4.h"
#include "fund/math/Vector3Float.h"
#include "fund/object/Object.h"
#include "fund/object/Ptr.h"

namespace tz2 {

class Transformation : public Object {
    TZ2_DECLARE_CLASS(Transformation)
public:
    // Identity matrix, translation 0, scaling 1, rotation 0; no parent.
    Transformation();

    void rebuildMatrix();

    const Matrix4& getMatrix() const { return m_Matrix; }
    // Stores the matrix as it is; no rebuild.
    void setMatrix(const Matrix4& matrix) { m_Matrix = matrix; }

    const Vector3Float& getTranslation() const { return m_Translation; }
    // Also sets the matrix's translation row (elements 12, 13, 14) to the
    // value; no rebuild, so a parent's translation is not added.
    void setTranslation(const Vector3Float& translation);

    const Vector3Float& getScaling() const { return m_Scaling; }
    void setScaling(const Vector3Float& scaling); // rebuilds

    // Degrees; each setter rebuilds.
    const Vector3Float& getRotation() const { return m_Rotation; }
    float getRotationXAxis() const { return m_Rotation.x; }
    float getRotationYAxis() const { return m_Rotation.y; }
    float getRotationZAxis() const { return m_Rotation.z; }
    void setRotationXAxis(float degrees);
    void setRotationYAxis(float degrees);
    void setRotationZAxis(float degrees);

    // The matrix becomes the identity; the vectors stay.
    void makeIdentity();
    // Transposes the upper-left 3x3 of the matrix; the translation row stays.
    void transpose();

    // The parent is held by reference, so it lives at least as long as this
    // transformation uses it; null removes it. Setting it does not rebuild.
    // Parents must not form a cycle (the objects of a cycle are never freed).
    Transformation* getParent() const { return m_Parent.get(); }
    void setParent(Transformation* parent) { m_Parent = parent; }

    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    void loadObj(Serialization& serializer, Stream& stream) override;

private:
    // The fields of the stored record, in record order (StoredFields.h).
    static auto storedFields();

    Matrix4 m_Matrix;
    PtrOf<Transformation> m_Parent;
    Vector3Float m_Translation{0.0f, 0.0f, 0.0f};
    Vector3Float m_Scaling{1.0f, 1.0f, 1.0f};
    Vector3Float m_Rotation{0.0f, 0.0f, 0.0f};
};

} // namespace tz2
