/*
 * Registers AlphaBlend as a Renderstate that can be created by name, with its one flag as both
 * property and record. The property's tag comes from PropertyTags.h, not from a local static.
 */
#include "scene/renderstate/AlphaBlend.h"

#include "fund/object/ClassBuilder.h"
#include "fund/object/PropertyTags.h"
#include "scene/StoredFields.h"

namespace tz2 {

TZ2_DEFINE_CLASS(AlphaBlend, "AlphaBlend", Renderstate)
void AlphaBlend::describeClass(ClassBuilder<AlphaBlend>& c)
{
    c.setFactory();
    c.addProperty("Enabled", tags::PropAlphaBlendEnabled(), &AlphaBlend::isEnabled, &AlphaBlend::setEnabled);
}

auto AlphaBlend::storedFields() { return tz2::storedFields(&AlphaBlend::m_bEnabled); }

TZ2_DEFINE_STORED_RECORD(AlphaBlend, Renderstate)

} // namespace tz2
