// MinMagMip: the minification, magnification and mip filters of sampler 0.
//
// Each field is a Direct3D 9 texture filter number (D3DTEXF_: 0 none, 1
// point, 2 linear, 3 anisotropic, ...); the default is linear for all three.
// The renderer sets min, then mag, then mip.
//
// Stored record after the object's: min, mag, mip (int32 each).
#pragma once

#include "scene/renderstate/D3d9Numbers.h"
#include "scene/renderstate/Renderstate.h"

namespace tz2 {

class MinMagMip : public Renderstate {
    TZ2_DECLARE_CLASS(MinMagMip)
public:
    MinMagMip() = default;

    int getMin() const { return m_iMin; }
    void setMin(int filter) { m_iMin = filter; }
    int getMag() const { return m_iMag; }
    void setMag(int filter) { m_iMag = filter; }
    int getMip() const { return m_iMip; }
    void setMip(int filter) { m_iMip = filter; }

    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    void loadObj(Serialization& serializer, Stream& stream) override;

private:
    // The fields of the stored record, in record order (StoredFields.h).
    static auto storedFields();

    int m_iMin = d3d9::D3DTEXF_LINEAR;
    int m_iMag = d3d9::D3DTEXF_LINEAR;
    int m_iMip = d3d9::D3DTEXF_LINEAR;
};

} // namespace tz2
