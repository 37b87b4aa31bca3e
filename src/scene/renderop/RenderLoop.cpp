/*
 * Registers RenderFor and RenderForEnd so that both can be created by name. Only RenderFor has a
 * field, so only it lists stored fields and defines a record; RenderForEnd keeps what it inherits
 * from Object.
 */
#include "scene/renderop/RenderLoop.h"

#include "fund/object/ClassBuilder.h"
#include "scene/StoredFields.h"

namespace tz2 {

TZ2_DEFINE_CLASS(RenderFor, "RenderFor", Object)
void RenderFor::describeClass(ClassBuilder<RenderFor>& c)
{
    c.setFactory();
    static Rtti tagNrLoops("PropRenderForNrLoops", nullptr);
    c.addProperty("NrLoops", tagNrLoops, &RenderFor::getNrLoops, &RenderFor::setNrLoops);
}

auto RenderFor::storedFields() { return tz2::storedFields(&RenderFor::m_iNrLoops); }

TZ2_DEFINE_STORED_RECORD(RenderFor, Object)

TZ2_DEFINE_CLASS(RenderForEnd, "RenderForEnd", Object)
void RenderForEnd::describeClass(ClassBuilder<RenderForEnd>& c) { c.setFactory(); }

} // namespace tz2
