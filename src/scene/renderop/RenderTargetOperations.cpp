#include "scene/renderop/RenderTargetOperations.h"

#include "fund/io/file/serialization/Stream.h"
#include "fund/object/ClassBuilder.h"

namespace tz2 {
namespace {

bool parityBeforeFirstFrame() { return true; }

} // namespace

FrameParityFunc frameParityFunction = &parityBeforeFirstFrame;

TZ2_DEFINE_CLASS(RenderToTexture, "RenderToTexture", Object)
void RenderToTexture::describeClass(ClassBuilder<RenderToTexture>& c) {
    c.setFactory();
    static Rtti tagWhichTexture("PropRenderToTexture", nullptr);
    c.addProperty("WhichTexture", tagWhichTexture, &RenderToTexture::getWhichTexture,
                  &RenderToTexture::setWhichTexture);
}

int RenderToTexture::getWhichTexture() const { return m_iWhichTexture; }

int RenderToTexture::getDiskSpace() const { return Object::getDiskSpace() + 4; }

void RenderToTexture::saveToStream(Stream& stream) const {
    Object::saveToStream(stream);
    stream.writeInt(m_iWhichTexture);
}

void RenderToTexture::loadObj(Serialization& serializer, Stream& stream) {
    Object::loadObj(serializer, stream);
    int index;
    if (stream.readInt(index)) m_iWhichTexture = index;
}

TZ2_DEFINE_CLASS(RenderToTextureWithRendertarget, "RenderToTextureWithRendertarget", Object)
void RenderToTextureWithRendertarget::describeClass(ClassBuilder<RenderToTextureWithRendertarget>& c) {
    c.setFactory();
    static Rtti tagWhichTexture("PropRenderToTextureWithRendertarget", nullptr);
    c.addProperty("WhichTexture", tagWhichTexture, &RenderToTextureWithRendertarget::getWhichTexture,
                  &RenderToTextureWithRendertarget::setWhichTexture);
    static Rtti tagWhichRenderTarget("PropRenderToTextureWithRendertargetWhichRendertarget", nullptr);
    c.addProperty("WhichRenderTarget", tagWhichRenderTarget, &RenderToTextureWithRendertarget::getWhichRenderTarget,
                  &RenderToTextureWithRendertarget::setWhichRenderTarget);
}

int RenderToTextureWithRendertarget::getWhichTexture() const { return m_iWhichTexture; }

int RenderToTextureWithRendertarget::getWhichRenderTarget() const { return m_iWhichRenderTarget; }

int RenderToTextureWithRendertarget::getDiskSpace() const { return Object::getDiskSpace() + 8; }

void RenderToTextureWithRendertarget::saveToStream(Stream& stream) const {
    Object::saveToStream(stream);
    stream.writeInt(m_iWhichTexture);
    stream.writeInt(m_iWhichRenderTarget);
}

void RenderToTextureWithRendertarget::loadObj(Serialization& serializer, Stream& stream) {
    Object::loadObj(serializer, stream);
    int value;
    if (stream.readInt(value)) m_iWhichTexture = value;
    if (stream.readInt(value)) m_iWhichRenderTarget = value;
}

TZ2_DEFINE_CLASS(RenderToBack, "RenderToBack", Object)
void RenderToBack::describeClass(ClassBuilder<RenderToBack>& c) {
    c.setFactory();
    static Rtti tagWhichTexture("PropRenderToBackTexture", nullptr);
    c.addProperty("WhichTexture", tagWhichTexture, &RenderToBack::getWhichTexture, &RenderToBack::setWhichTexture);
    static Rtti tagUseSwitches("PropRenderToBackUseSwitches", nullptr);
    c.addProperty("UseTextureSwitches", tagUseSwitches, &RenderToBack::getUseTextureSwitches,
                  &RenderToBack::setUseTextureSwitches);
}

int RenderToBack::getWhichTexture() const {
    if (!m_bUseTextureSwitches) return m_iWhichTexture;
    const bool paritySet = frameParityFunction ? frameParityFunction() : true;
    return paritySet ? SwitchTextureParitySet : SwitchTextureParityClear;
}

int RenderToBack::getDiskSpace() const { return Object::getDiskSpace() + 4; }

void RenderToBack::saveToStream(Stream& stream) const {
    Object::saveToStream(stream);
    stream.writeInt(m_iWhichTexture);
}

void RenderToBack::loadObj(Serialization& serializer, Stream& stream) {
    Object::loadObj(serializer, stream);
    m_bUseTextureSwitches = false;
    int index;
    if (stream.readInt(index)) m_iWhichTexture = index;
}

} // namespace tz2
