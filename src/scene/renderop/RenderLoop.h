// RenderFor and RenderForEnd: a loop count and its closing mark.
//
// The renderer executes neither; they are kept, stored and edited through
// their properties only. Created by class name like every render operation.
#pragma once

#include "fund/object/Object.h"

namespace tz2 {

// Stored record after the object's: the loop count (int32).
class RenderFor : public Object {
    TZ2_DECLARE_CLASS(RenderFor)
public:
    int getNrLoops() const { return m_iNrLoops; }
    void setNrLoops(int count) { m_iNrLoops = count; }

    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    void loadObj(Serialization& serializer, Stream& stream) override;

private:
    // The fields of the stored record, in record order (StoredFields.h).
    static auto storedFields();

    int m_iNrLoops = 0;
};

// Nothing beyond the object record.
class RenderForEnd : public Object {
    TZ2_DECLARE_CLASS(RenderForEnd)
};

} // namespace tz2
