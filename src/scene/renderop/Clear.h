// Clear: which buffers the renderer clears, and the colour it clears with.
//
// The renderer first makes the colour its clear colour (it stays in force
// for later clears that bring none), then clears the current render target
// with the mask of the three flags (colour 1, depth 2, stencil 4), depth 1.0
// and stencil 0; an empty mask clears nothing. Defaults: all three flags on,
// transparent black.
//
// Stored record after the object's: the colour, depth and stencil flags (one
// byte each), then the colour as four floats r, g, b, a: 19 bytes.
#pragma once

#include "fund/math/Color.h"
#include "fund/object/Object.h"

namespace tz2 {

class Clear : public Object {
    TZ2_DECLARE_CLASS(Clear)
public:
    bool getClearColor() const { return m_bClearColor; }
    void setClearColor(bool on) { m_bClearColor = on; }
    bool getClearDepth() const { return m_bClearDepth; }
    void setClearDepth(bool on) { m_bClearDepth = on; }
    bool getClearStencil() const { return m_bClearStencil; }
    void setClearStencil(bool on) { m_bClearStencil = on; }
    const ColorRGBAFloat& getColor() const { return m_Color; }
    void setColor(const ColorRGBAFloat& color) { m_Color = color; }

    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    void loadObj(Serialization& serializer, Stream& stream) override;

private:
    // The fields of the stored record, in record order (StoredFields.h).
    static auto storedFields();

    bool m_bClearColor = true;
    bool m_bClearDepth = true;
    bool m_bClearStencil = true;
    ColorRGBAFloat m_Color{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace tz2
