// Samplerstate: one sampler state of sampler 0, as Direct3D 9 numbers used
// unchanged: the type (D3DSAMP_) and the value to store in it. The default
// (1, 1) sets the texture address mode in U to wrap.
//
// The renderer's dispatcher has no case for it, so one in the render list
// does nothing; the renderer offers an operation that applies one. It stores
// nothing beyond the object record: a loaded Samplerstate has the defaults.
#pragma once

#include "fund/object/Object.h"
#include "scene/renderstate/D3d9Numbers.h"

namespace tz2 {

class Samplerstate : public Object {
    TZ2_DECLARE_CLASS(Samplerstate)
public:
    Samplerstate() = default;

    int getType() const { return m_iType; }
    void setType(int type) { m_iType = type; }
    int getValue() const { return m_iValue; }
    void setValue(int value) { m_iValue = value; }

private:
    int m_iType = d3d9::D3DSAMP_ADDRESSU;
    int m_iValue = d3d9::D3DTADDRESS_WRAP;
};

} // namespace tz2
