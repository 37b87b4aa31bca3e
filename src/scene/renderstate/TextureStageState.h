// TextureStageState: one texture-stage state of one stage.
//
// The stage is Direct3D's stage number and the type a Direct3D 9 texture-
// stage-state type (D3DTSS_: 1 colour operation, 2 and 3 colour arguments 1
// and 2, 4 alpha operation, 5 and 6 alpha arguments 1 and 2, 26 colour
// argument 0, 27 alpha argument 0, 28 result argument, ...). For the seven
// argument types the value is an engine argument number, which the renderer
// translates: 0 diffuse, 1 current, 2 texture, 3 texture factor, 4 specular,
// 5 temporary register, 6 constant (Direct3D's 0 to 6), 7 selection mask
// (15), 8 complement modifier (16), 9 alpha-replicate modifier (32); any
// other value sets nothing. For every other type the value is Direct3D's own.
//
// The default is stage 0's colour operation set to modulate (D3DTOP_MODULATE,
// 4), the device's own setting for that stage: a default state changes
// nothing. (Direct3D has no texture operation 0.)
//
// Stored record after the object's: stage, type, value (int32 each).
#pragma once

#include "fund/object/Object.h"
#include "scene/renderstate/D3d9Numbers.h"

namespace tz2 {

class TextureStageState : public Object {
    TZ2_DECLARE_CLASS(TextureStageState)
public:
    TextureStageState() = default;

    int getStage() const { return m_iStage; }
    void setStage(int stage) { m_iStage = stage; }
    int getType() const { return m_iType; }
    void setType(int type) { m_iType = type; }
    int getValue() const { return m_iValue; }
    void setValue(int value) { m_iValue = value; }

    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    void loadObj(Serialization& serializer, Stream& stream) override;

private:
    // The fields of the stored record, in record order (StoredFields.h).
    static auto storedFields();

    int m_iStage = 0;
    int m_iType = d3d9::D3DTSS_COLOROP;
    int m_iValue = d3d9::D3DTOP_MODULATE;
};

} // namespace tz2
