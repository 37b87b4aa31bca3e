/*
 * Registers Begin, End and Present, giving each the factory that creation by name relies on; none
 * of them adds a property.
 */
#include "scene/renderop/FrameOperations.h"

#include "fund/object/ClassBuilder.h"

namespace tz2 {

TZ2_DEFINE_CLASS(Begin, "Begin", Object)
void Begin::describeClass(ClassBuilder<Begin>& c) { c.setFactory(); }

TZ2_DEFINE_CLASS(End, "End", Object)
void End::describeClass(ClassBuilder<End>& c) { c.setFactory(); }

TZ2_DEFINE_CLASS(Present, "Present", Object)
void Present::describeClass(ClassBuilder<Present>& c) { c.setFactory(); }

} // namespace tz2
