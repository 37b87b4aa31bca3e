// A lighting material held as an object: the five values of a Direct3D 9
// material, in its field order (diffuse, ambient, specular, emissive colours
// and the specular power).
//
// The renderer keeps one as its current material and copies given ones into
// it (`copyFrom`); scene files and the scene editor create Materials by name
// and set them through their properties. Setters only store.
//
// Defaults: diffuse (0.6, 0.6, 0.6, 1), ambient and specular (0, 0, 0, 0),
// emissive (0.3, 0.3, 0.3, 1), power 0 (no specular sharpening; with the
// black specular colour it has no effect).
//
// Stored record after the object's: diffuse, ambient, specular, emissive
// (four floats r, g, b, a each), then power (float): 68 bytes.
#pragma once

#include "fund/math/Color.h"
#include "fund/object/Object.h"

namespace tz2 {

class Material : public Object {
    TZ2_DECLARE_CLASS(Material)
public:
    Material() = default;

    // Copies the four colours and the power; name and id stay.
    void copyFrom(const Material& other);

    const ColorRGBAFloat& getDiffuse() const { return m_Diffuse; }
    void setDiffuse(const ColorRGBAFloat& color) { m_Diffuse = color; }
    const ColorRGBAFloat& getAmbient() const { return m_Ambient; }
    void setAmbient(const ColorRGBAFloat& color) { m_Ambient = color; }
    const ColorRGBAFloat& getSpecular() const { return m_Specular; }
    void setSpecular(const ColorRGBAFloat& color) { m_Specular = color; }
    const ColorRGBAFloat& getEmissive() const { return m_Emissive; }
    void setEmissive(const ColorRGBAFloat& color) { m_Emissive = color; }
    float getPower() const { return m_fPower; }
    void setPower(float power) { m_fPower = power; }

    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    void loadObj(Serialization& serializer, Stream& stream) override;

private:
    // The fields of the stored record, in record order (StoredFields.h).
    static auto storedFields();

    ColorRGBAFloat m_Diffuse{0.6f, 0.6f, 0.6f, 1.0f};
    ColorRGBAFloat m_Ambient{0.0f, 0.0f, 0.0f, 0.0f};
    ColorRGBAFloat m_Specular{0.0f, 0.0f, 0.0f, 0.0f};
    ColorRGBAFloat m_Emissive{0.3f, 0.3f, 0.3f, 1.0f};
    float m_fPower = 0.0f;
};

} // namespace tz2
