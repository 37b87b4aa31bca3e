// Render operations that choose where the frame is drawn.
//
// RenderToTexture makes the render-target texture of its index the colour
// target of slot 0; RenderToTextureWithRendertarget makes it the target of
// the slot it names (the renderer keeps render-target textures 0 to 4 and
// slots 0 to 3 and decides what other numbers do); RenderToBack draws the
// render-target texture of its index over the whole back buffer (an index
// outside 0 to 4 fails the draw, which sets the renderer's device-lost flag).
// The renderer calls the getters at every execution, so a changed field
// takes effect with the next drawn frame without refilling the render list.
//
// The three classes are independent (none derives from another). Stored
// records after the object's: RenderToTexture the texture index (int32);
// RenderToTextureWithRendertarget the index, then the slot (int32 each);
// RenderToBack the stored texture index only (int32).
#pragma once

#include "fund/object/Object.h"

namespace tz2 {

class RenderToTexture : public Object {
    TZ2_DECLARE_CLASS(RenderToTexture)
public:
    virtual int getWhichTexture() const;
    void setWhichTexture(int index) { m_iWhichTexture = index; }

    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    void loadObj(Serialization& serializer, Stream& stream) override;

private:
    // The fields of the stored record, in record order (StoredFields.h).
    static auto storedFields();

    int m_iWhichTexture = 0;
};

class RenderToTextureWithRendertarget : public Object {
    TZ2_DECLARE_CLASS(RenderToTextureWithRendertarget)
public:
    virtual int getWhichTexture() const;
    virtual int getWhichRenderTarget() const;
    void setWhichTexture(int index) { m_iWhichTexture = index; }
    void setWhichRenderTarget(int slot) { m_iWhichRenderTarget = slot; }

    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    void loadObj(Serialization& serializer, Stream& stream) override;

private:
    // The fields of the stored record, in record order (StoredFields.h).
    static auto storedFields();

    int m_iWhichTexture = 0;
    int m_iWhichRenderTarget = 1;
};

// With the switch flag on, the texture it names alternates with the frame:
// SceneHost::SwitchTextureParitySet (80) while the scene host's frame parity
// is set, SwitchTextureParityClear (81) while it is clear (the numbers the
// post-process effects switch between); the stored index is kept
// and is what "WhichTexture" writes and the record stores. The switch flag is
// not part of the stored record (which holds the index only), so a loaded
// RenderToBack always has it off.
class RenderToBack : public Object {
    TZ2_DECLARE_CLASS(RenderToBack)
public:
    // The stored index, or the switch number of this frame (see above).
    int getWhichTexture() const;
    void setWhichTexture(int index) { m_iWhichTexture = index; }
    bool getUseTextureSwitches() const { return m_bUseTextureSwitches; }
    void setUseTextureSwitches(bool on) { m_bUseTextureSwitches = on; }
    // The stored index, whatever the switch flag says.
    int getStoredTexture() const { return m_iWhichTexture; }

    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    void loadObj(Serialization& serializer, Stream& stream) override;

private:
    // The fields of the stored record, in record order (StoredFields.h).
    static auto storedFields();

    bool m_bUseTextureSwitches = false;
    int m_iWhichTexture = 0;
};

} // namespace tz2
