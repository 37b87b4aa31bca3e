/*
 * Registers the three operations that pick a render target or a source texture, with their
 * properties and stored records. RenderToBack is the special case: its index getter may answer
 * from the scene host's frame parity instead of the field, while saving and loading work on the
 * field itself.
 */
#include "scene/renderop/RenderTargetOperations.h"

#include "fund/object/ClassBuilder.h"
#include "scene/SceneHost.h"
#include "scene/StoredFields.h"

namespace tz2 {

TZ2_DEFINE_CLASS(RenderToTexture, "RenderToTexture", Object)
void RenderToTexture::describeClass(ClassBuilder<RenderToTexture>& c)
{
    c.setFactory();
    static Rtti tagWhichTexture("PropRenderToTexture", nullptr);
    c.addProperty("WhichTexture", tagWhichTexture, &RenderToTexture::getWhichTexture,
                  &RenderToTexture::setWhichTexture);
}

int RenderToTexture::getWhichTexture() const { return m_iWhichTexture; }

auto RenderToTexture::storedFields() { return tz2::storedFields(&RenderToTexture::m_iWhichTexture); }

TZ2_DEFINE_STORED_RECORD(RenderToTexture, Object)

TZ2_DEFINE_CLASS(RenderToTextureWithRendertarget, "RenderToTextureWithRendertarget", Object)
void RenderToTextureWithRendertarget::describeClass(ClassBuilder<RenderToTextureWithRendertarget>& c)
{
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

auto RenderToTextureWithRendertarget::storedFields()
{
    // Index first, slot second: this order is the record's layout, so swapping the two would make
    // records already saved load the slot as the index.
    return tz2::storedFields(&RenderToTextureWithRendertarget::m_iWhichTexture,
                             &RenderToTextureWithRendertarget::m_iWhichRenderTarget);
}

TZ2_DEFINE_STORED_RECORD(RenderToTextureWithRendertarget, Object)

TZ2_DEFINE_CLASS(RenderToBack, "RenderToBack", Object)
void RenderToBack::describeClass(ClassBuilder<RenderToBack>& c)
{
    c.setFactory();
    static Rtti tagWhichTexture("PropRenderToBackTexture", nullptr);
    c.addProperty("WhichTexture", tagWhichTexture, &RenderToBack::getWhichTexture, &RenderToBack::setWhichTexture);
    static Rtti tagUseSwitches("PropRenderToBackUseSwitches", nullptr);
    c.addProperty("UseTextureSwitches", tagUseSwitches, &RenderToBack::getUseTextureSwitches,
                  &RenderToBack::setUseTextureSwitches);
}

// The "WhichTexture" property reads through this getter but writes the field, so with switches on
// a value just set is not the one read back.
int RenderToBack::getWhichTexture() const
{
    // With 2 stored, this gives 2 while switches are off; with them on it gives 80 or 81 by
    // parity.
    if (!m_bUseTextureSwitches) return m_iWhichTexture;
    return getSceneHost().getFrameParity() ? SceneHost::SwitchTextureParitySet : SceneHost::SwitchTextureParityClear;
}

// Names the member and not getWhichTexture, so saving with switches on still writes the stored
// index.
auto RenderToBack::storedFields() { return tz2::storedFields(&RenderToBack::m_iWhichTexture); }

// Clears the flag on load because the record lacks it; otherwise an object that had it on would
// keep ignoring the loaded index.
TZ2_DEFINE_STORED_RECORD_THEN(RenderToBack, Object, m_bUseTextureSwitches = false)

} // namespace tz2
