/*
 * Registers Blend with its two factors as properties and as its stored record.
 */
#include "scene/renderstate/Blend.h"

#include "fund/object/ClassBuilder.h"
#include "fund/object/PropertyTags.h"
#include "scene/StoredFields.h"

namespace tz2 {

TZ2_DEFINE_CLASS(Blend, "Blend", Renderstate)
void Blend::describeClass(ClassBuilder<Blend>& c)
{
    c.setFactory();
    c.addProperty("SrcBlend", tags::PropSourceBlend(), &Blend::getSourceBlend, &Blend::setSourceBlend);
    c.addProperty("DestBlend", tags::PropDestBlend(), &Blend::getDestBlend, &Blend::setDestBlend);
}

// Source before destination; both are ints, so a swapped order would still load but exchange the
// two factors.
auto Blend::storedFields() { return tz2::storedFields(&Blend::m_iSourceBlend, &Blend::m_iDestBlend); }

TZ2_DEFINE_STORED_RECORD(Blend, Renderstate)

} // namespace tz2
