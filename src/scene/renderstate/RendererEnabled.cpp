/*
 * Registers RendererEnabled, whose single flag is both an editable property and the whole of its
 * own stored record.
 */
#include "scene/renderstate/RendererEnabled.h"

#include "fund/object/ClassBuilder.h"
#include "scene/StoredFields.h"

namespace tz2 {

TZ2_DEFINE_CLASS(RendererEnabled, "RendererEnabled", Renderstate)
void RendererEnabled::describeClass(ClassBuilder<RendererEnabled>& c)
{
    c.setFactory();
    // Static, so the tag is built once and outlives this call.
    static Rtti tagEnabled("PropRendererEnabled", nullptr);
    c.addProperty("Enabled", tagEnabled, &RendererEnabled::isEnabled, &RendererEnabled::setEnabled);
}

auto RendererEnabled::storedFields() { return tz2::storedFields(&RendererEnabled::m_bEnabled); }

TZ2_DEFINE_STORED_RECORD(RendererEnabled, Renderstate)

} // namespace tz2
