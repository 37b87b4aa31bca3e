// AlphaBlend: turns Direct3D's alpha-blend-enable render state on or off.
//
// Default off. Stored record after the object's: the flag (one byte).
#pragma once

#include "scene/renderstate/Renderstate.h"

namespace tz2 {

class AlphaBlend : public Renderstate {
    TZ2_DECLARE_CLASS(AlphaBlend)
public:
    AlphaBlend() = default;

    bool isEnabled() const { return m_bEnabled; }
    void setEnabled(bool on) { m_bEnabled = on; }

    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    void loadObj(Serialization& serializer, Stream& stream) override;

private:
    // The fields of the stored record, in record order (StoredFields.h).
    static auto storedFields();

    bool m_bEnabled = false;
};

} // namespace tz2
