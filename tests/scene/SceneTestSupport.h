// Helpers of the scene tests: saved bytes of one object, hand-built expected
// records, save-and-load round trips and property listings.
#pragma once

#include "fund/io/file/serialization/Stream.h"
#include "fund/object/Object.h"
#include "fund/object/Property.h"
#include "fund/object/Ptr.h"
#include "fund/object/Rtti.h"
#include "fund/object/Serialization.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace scenetest {

using Bytes = std::vector<unsigned char>;

// Little-endian bytes in the layout of the object files.
class ByteWriter {
public:
    ByteWriter& int32(std::int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_Bytes.push_back(static_cast<unsigned char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFFu));
        return *this;
    }
    ByteWriter& real(float value)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return int32(static_cast<std::int32_t>(bits));
    }
    ByteWriter& boolean(bool value)
    {
        m_Bytes.push_back(value ? 1 : 0);
        return *this;
    }
    ByteWriter& narrow(const std::string& text)
    {
        int32(static_cast<std::int32_t>(text.size()));
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        return *this;
    }
    ByteWriter& wide(const std::wstring& text)
    {
        int32(static_cast<std::int32_t>(text.size()));
        for (wchar_t c : text) {
            m_Bytes.push_back(static_cast<unsigned char>(c & 0xFF));
            m_Bytes.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
        }
        return *this;
    }
    // The object record of the first (reference 1) object of a file.
    ByteWriter& objectRecord(const std::string& className, const std::wstring& name = L"")
    {
        return narrow(className).int32(1).wide(name).int32(1);
    }
    const Bytes& bytes() const { return m_Bytes; }

private:
    Bytes m_Bytes;
};

// The file a lone object saves to: int32 1, its record, its link record.
inline Bytes savedBytes(tz2::Object& object)
{
    tz2::Serialization serializer;
    object.collect(serializer);
    std::unique_ptr<tz2::Stream> stream = serializer.save();
    const unsigned char* data = stream->getData();
    return data ? Bytes(data, data + stream->getSize()) : Bytes();
}

// Saves the graph of `object` and loads it again; the loaded root, held.
inline tz2::Ptr roundTrip(tz2::Object& object)
{
    tz2::Serialization saver;
    object.collect(saver);
    std::unique_ptr<tz2::Stream> stream = saver.save();
    stream->rewind();
    tz2::Serialization loader;
    if (!loader.load(*stream)) return tz2::Ptr();
    return tz2::Ptr(loader.getRoot());
}

// Name and text of every value property on the object's own record, in
// index order (actions are skipped: reading them may run them).
inline std::vector<std::pair<std::string, std::wstring>> ownPropertyTexts(tz2::Object& object)
{
    std::vector<std::pair<std::string, std::wstring>> texts;
    const tz2::Rtti* record = object.getRtti();
    for (int i = 0; i < record->getPropertyCount(); ++i) {
        const tz2::Property* property = record->getProperty(i);
        if (property->isAction()) continue;
        texts.emplace_back(property->getName(), property->getAsString(&object));
    }
    return texts;
}

struct PropertyRow {
    std::string name;
    std::string tag;
};

// The record's own properties are exactly `rows`, in index order, each
// registered under its tag.
inline void expectPropertiesAndTags(const tz2::Rtti& record, const std::vector<PropertyRow>& rows)
{
    ASSERT_EQ(record.getPropertyCount(), static_cast<int>(rows.size())) << record.getName();
    for (size_t i = 0; i < rows.size(); ++i) {
        const tz2::Property* property = record.getProperty(static_cast<int>(i));
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->getName(), rows[i].name) << record.getName() << " index " << i;
        const tz2::Rtti* tag = tz2::findRtti(rows[i].tag);
        ASSERT_NE(tag, nullptr) << rows[i].tag;
        EXPECT_EQ(record.findPropertyByTag(*tag), property) << record.getName() << " " << rows[i].tag;
    }
}

} // namespace scenetest
