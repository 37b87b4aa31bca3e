// RendererEnabled: an enabled flag kept with a scene. The renderer has no
// use for it: an entry of this class in the render list does nothing.
//
// Default on. Stored record after the object's: the flag (one byte).
#pragma once

#include "scene/renderstate/Renderstate.h"

namespace tz2 {

class RendererEnabled : public Renderstate {
    TZ2_DECLARE_CLASS(RendererEnabled)
public:
    RendererEnabled() = default;

    bool isEnabled() const { return m_bEnabled; }
    void setEnabled(bool on) { m_bEnabled = on; }

    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    void loadObj(Serialization& serializer, Stream& stream) override;

private:
    // The fields of the stored record, in record order (StoredFields.h).
    static auto storedFields();

    bool m_bEnabled = true;
};

} // namespace tz2
