/*
 * Registers the five lighting values as named properties, copies them between objects and lists
 * them once for the stored record, from which the macro at the end builds size, save and load.
 */
#include "scene/Material.h"

#include "fund/object/ClassBuilder.h"
#include "fund/object/PropertyTags.h"
#include "scene/StoredFields.h"

namespace tz2 {

TZ2_DEFINE_CLASS(Material, "Material", Object)
void Material::describeClass(ClassBuilder<Material>& c)
{
    c.setFactory();
    c.addProperty("Diffuse", tags::PropDiffuse(), &Material::getDiffuse, &Material::setDiffuse);
    c.addProperty("Specular", tags::PropSpecular(), &Material::getSpecular, &Material::setSpecular);
    c.addProperty("Ambient", tags::PropAmbient(), &Material::getAmbient, &Material::setAmbient);
    c.addProperty("Emissive", tags::PropEmissive(), &Material::getEmissive, &Material::setEmissive);
    c.addProperty("Power", tags::PropPower(), &Material::getPower, &Material::setPower);
}

void Material::copyFrom(const Material& other)
{
    m_Diffuse = other.m_Diffuse;
    m_Ambient = other.m_Ambient;
    m_Specular = other.m_Specular;
    m_Emissive = other.m_Emissive;
    m_fPower = other.m_fPower;
}

auto Material::storedFields()
{
    // List order is byte order: four colours of 16 bytes and a float of 4 give 68, so a reordered
    // list would load existing records into the wrong fields.
    return tz2::storedFields(&Material::m_Diffuse, &Material::m_Ambient, &Material::m_Specular, &Material::m_Emissive,
                             &Material::m_fPower);
}

TZ2_DEFINE_STORED_RECORD(Material, Object)

} // namespace tz2
