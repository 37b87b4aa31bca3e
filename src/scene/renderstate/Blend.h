// Blend: the source and destination blend factors.
//
// The factors are the engine's blend numbers, Direct3D 9's D3DBLEND values
// minus one: 0 zero, 1 one, 3 inverse source colour, 4 source alpha, 5
// inverse source alpha, 6 destination alpha, 7 inverse destination alpha,
// 8 destination colour, 9 inverse destination colour, 11 both source alpha,
// 12 both inverse source alpha, 13 blend factor, 14 inverse blend factor (2
// and 10 have no meaning; the renderer skips numbers it does not map). The
// defaults, one and zero, let the source replace the target.
//
// Stored record after the object's: source, then destination (int32 each).
#pragma once

#include "scene/renderstate/Renderstate.h"

namespace tz2 {

class Blend : public Renderstate {
    TZ2_DECLARE_CLASS(Blend)
public:
    static constexpr int FactorZero = 0;
    static constexpr int FactorOne = 1;

    Blend() = default;

    int getSourceBlend() const { return m_iSourceBlend; }
    void setSourceBlend(int factor) { m_iSourceBlend = factor; }
    int getDestBlend() const { return m_iDestBlend; }
    void setDestBlend(int factor) { m_iDestBlend = factor; }

    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    void loadObj(Serialization& serializer, Stream& stream) override;

private:
    // The fields of the stored record, in record order (StoredFields.h).
    static auto storedFields();

    int m_iSourceBlend = FactorOne;
    int m_iDestBlend = FactorZero;
};

} // namespace tz2
