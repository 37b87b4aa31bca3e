#include "scene/Material.h"

#include "fund/io/file/serialization/Stream.h"
#include "fund/object/ClassBuilder.h"
#include "fund/object/PropertyTags.h"

namespace tz2 {

TZ2_DEFINE_CLASS(Material, "Material", Object)
void Material::describeClass(ClassBuilder<Material>& c) {
    c.setFactory();
    c.addProperty("Diffuse", tags::PropDiffuse(), &Material::getDiffuse, &Material::setDiffuse);
    c.addProperty("Specular", tags::PropSpecular(), &Material::getSpecular, &Material::setSpecular);
    c.addProperty("Ambient", tags::PropAmbient(), &Material::getAmbient, &Material::setAmbient);
    c.addProperty("Emissive", tags::PropEmissive(), &Material::getEmissive, &Material::setEmissive);
    c.addProperty("Power", tags::PropPower(), &Material::getPower, &Material::setPower);
}

void Material::copyFrom(const Material& other) {
    m_Diffuse = other.m_Diffuse;
    m_Ambient = other.m_Ambient;
    m_Specular = other.m_Specular;
    m_Emissive = other.m_Emissive;
    m_fPower = other.m_fPower;
}

int Material::getDiskSpace() const { return Object::getDiskSpace() + 4 * 16 + 4; }

void Material::saveToStream(Stream& stream) const {
    Object::saveToStream(stream);
    stream.writeColorRGBAFloat(m_Diffuse);
    stream.writeColorRGBAFloat(m_Ambient);
    stream.writeColorRGBAFloat(m_Specular);
    stream.writeColorRGBAFloat(m_Emissive);
    stream.writeFloat(m_fPower);
}

void Material::loadObj(Serialization& serializer, Stream& stream) {
    Object::loadObj(serializer, stream);
    ColorRGBAFloat color;
    if (stream.readColorRGBAFloat(color)) m_Diffuse = color;
    if (stream.readColorRGBAFloat(color)) m_Ambient = color;
    if (stream.readColorRGBAFloat(color)) m_Specular = color;
    if (stream.readColorRGBAFloat(color)) m_Emissive = color;
    float power;
    if (stream.readFloat(power)) m_fPower = power;
}

} // namespace tz2
