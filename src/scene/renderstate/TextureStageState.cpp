/*
 * Describes one texture-stage setting to the object system, listing its three integers as named
 * read-write properties and again as the fields of its stored record.
 */
#include "scene/renderstate/TextureStageState.h"

#include "fund/object/ClassBuilder.h"
#include "scene/StoredFields.h"

namespace tz2 {

TZ2_DEFINE_CLASS(TextureStageState, "TextureStageState", Object)
void TextureStageState::describeClass(ClassBuilder<TextureStageState>& c)
{
    c.setFactory();
    // Function-local statics are built on the first call and outlive it.
    static Rtti tagStage("PropTextureStageStateStage", nullptr);
    c.addProperty("TextureStageStateStage", tagStage, &TextureStageState::getStage, &TextureStageState::setStage);
    static Rtti tagType("PropTextureStageStateType", nullptr);
    c.addProperty("TextureStageStateType", tagType, &TextureStageState::getType, &TextureStageState::setType);
    static Rtti tagValue("PropTextureStageStateValue", nullptr);
    c.addProperty("TextureStageStateValue", tagValue, &TextureStageState::getValue, &TextureStageState::setValue);
}

auto TextureStageState::storedFields()
{
    // This order is the file's order: swapping two members would make existing records load with
    // their values exchanged.
    return tz2::storedFields(&TextureStageState::m_iStage, &TextureStageState::m_iType, &TextureStageState::m_iValue);
}

TZ2_DEFINE_STORED_RECORD(TextureStageState, Object)

} // namespace tz2
