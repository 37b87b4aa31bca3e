#include "scene/renderstate/TextureStageState.h"

#include "fund/io/file/serialization/Stream.h"
#include "fund/object/ClassBuilder.h"

namespace tz2 {

TZ2_DEFINE_CLASS(TextureStageState, "TextureStageState", Object)
void TextureStageState::describeClass(ClassBuilder<TextureStageState>& c) {
    c.setFactory();
    static Rtti tagStage("PropTextureStageStateStage", nullptr);
    c.addProperty("TextureStageStateStage", tagStage, &TextureStageState::getStage, &TextureStageState::setStage);
    static Rtti tagType("PropTextureStageStateType", nullptr);
    c.addProperty("TextureStageStateType", tagType, &TextureStageState::getType, &TextureStageState::setType);
    static Rtti tagValue("PropTextureStageStateValue", nullptr);
    c.addProperty("TextureStageStateValue", tagValue, &TextureStageState::getValue, &TextureStageState::setValue);
}

int TextureStageState::getDiskSpace() const { return Object::getDiskSpace() + 12; }

void TextureStageState::saveToStream(Stream& stream) const {
    Object::saveToStream(stream);
    stream.writeInt(m_iStage);
    stream.writeInt(m_iType);
    stream.writeInt(m_iValue);
}

void TextureStageState::loadObj(Serialization& serializer, Stream& stream) {
    Object::loadObj(serializer, stream);
    int value;
    if (stream.readInt(value)) m_iStage = value;
    if (stream.readInt(value)) m_iType = value;
    if (stream.readInt(value)) m_iValue = value;
}

} // namespace tz2
