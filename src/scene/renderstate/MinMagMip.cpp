/*
 * Registers MinMagMip with one property and one stored int for each of its three filters.
 */
#include "scene/renderstate/MinMagMip.h"

#include "fund/object/ClassBuilder.h"
#include "scene/StoredFields.h"

namespace tz2 {

TZ2_DEFINE_CLASS(MinMagMip, "MinMagMip", Renderstate)
void MinMagMip::describeClass(ClassBuilder<MinMagMip>& c)
{
    c.setFactory();
    static Rtti tagMin("PropMinMagMipMin", nullptr);
    c.addProperty("Min", tagMin, &MinMagMip::getMin, &MinMagMip::setMin);
    static Rtti tagMag("PropMinMagMipMag", nullptr);
    c.addProperty("Mag", tagMag, &MinMagMip::getMag, &MinMagMip::setMag);
    static Rtti tagMip("PropMinMagMipMip", nullptr);
    c.addProperty("Mip", tagMip, &MinMagMip::getMip, &MinMagMip::setMip);
}

// The order min, mag, mip is the record's layout. All three are ints, so reordering them would
// silently mix up filters in saved scenes.
auto MinMagMip::storedFields() { return tz2::storedFields(&MinMagMip::m_iMin, &MinMagMip::m_iMag, &MinMagMip::m_iMip); }

TZ2_DEFINE_STORED_RECORD(MinMagMip, Renderstate)

} // namespace tz2
