/*
 * Registers Clear with the class system: describeClass gives it a factory and four editable
 * properties, and storedFields lists the members its record holds. These are separate lists, so a
 * new field needs an entry in both to be editable and saved.
 */
#include "scene/renderop/Clear.h"

#include "fund/object/ClassBuilder.h"
#include "scene/StoredFields.h"

namespace tz2 {

TZ2_DEFINE_CLASS(Clear, "Clear", Object)
void Clear::describeClass(ClassBuilder<Clear>& c)
{
    c.setFactory();
    static Rtti tagClearColor("PropClearColor", nullptr);
    c.addProperty("ClearColor", tagClearColor, &Clear::getClearColor, &Clear::setClearColor);
    static Rtti tagClearDepth("PropClearDepth", nullptr);
    c.addProperty("ClearDepth", tagClearDepth, &Clear::getClearDepth, &Clear::setClearDepth);
    static Rtti tagClearStencil("PropClearStencil", nullptr);
    c.addProperty("ClearStencil", tagClearStencil, &Clear::getClearStencil, &Clear::setClearStencil);
    // "PropClearColor" is already the tag of the flag above.
    static Rtti tagColor("PropClearTheColor", nullptr);
    c.addProperty("Color", tagColor, &Clear::getColor, &Clear::setColor);
}

auto Clear::storedFields()
{
    return tz2::storedFields(&Clear::m_bClearColor, &Clear::m_bClearDepth, &Clear::m_bClearStencil, &Clear::m_Color);
}

TZ2_DEFINE_STORED_RECORD(Clear, Object)

} // namespace tz2
