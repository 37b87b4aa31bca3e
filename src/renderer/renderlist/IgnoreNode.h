// An object that, linked to a node under its own class record, can drop
// that node and its subtree from the render list.
//
// The render list looks at a node's first link of the "IgnoreNode" type
// only; while its flag is set, none of the node's operations are collected
// and its children are not walked. Changing the flag does not mark the
// render lists dirty: it takes effect at the next fill after an invalidation.
//
// Class record "IgnoreNode" (created by name from scene files and the
// editor). Stored record: the object's, then the flag (one byte).
#pragma once

#include "fund/object/Object.h"

namespace tz2 {

class IgnoreNode : public Object {
    TZ2_DECLARE_CLASS(IgnoreNode)

public:
    IgnoreNode() = default;

    bool getIgnore() const { return m_bIgnore; }
    void setIgnore(bool ignore) { m_bIgnore = ignore; }

    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    void loadObj(Serialization& serializer, Stream& stream) override;

private:
    bool m_bIgnore = false;
};

} // namespace tz2
