/*
 * Registers Samplerstate, directly under Object, with two properties. It lists no stored fields,
 * so values set through them are not saved with the object.
 */
#include "scene/renderstate/Samplerstate.h"

#include "fund/object/ClassBuilder.h"
#include "fund/object/PropertyTags.h"

namespace tz2 {

TZ2_DEFINE_CLASS(Samplerstate, "Samplerstate", Object)
void Samplerstate::describeClass(ClassBuilder<Samplerstate>& c)
{
    c.setFactory();
    c.addProperty("SamplerstateType", tags::PropSamplerstateType(), &Samplerstate::getType, &Samplerstate::setType);
    c.addProperty("SamplerstateValue", tags::PropSamplerstateValue(), &Samplerstate::getValue, &Samplerstate::setValue);
}

} // namespace tz2
