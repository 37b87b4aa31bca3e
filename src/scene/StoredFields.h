// The fields a scene object stores after its base class's record, listed once
// as member pointers. Disk space, save and load all follow that one list, so
// a record's declared size is always the bytes it writes and its load reads
// the fields in the order they were written.
//
// A class declares a private `static auto storedFields();` (so the list may
// name private members) and, in its source file, defines it and lets the
// macro define its three record operations after its base's:
//
//     auto Blend::storedFields() { return tz2::storedFields(&Blend::m_iSourceBlend, &Blend::m_iDestBlend); }
//     TZ2_DEFINE_STORED_RECORD(Blend, Renderstate)
//
// `TZ2_DEFINE_STORED_RECORD_THEN(Class, Base, statement)` also runs the
// statement after every load (to rebuild what derives from the fields).
//
// Values use the stream's layout: bool 1 byte, int and float 4 bytes,
// Vector3Float 12, ColorRGBAFloat 16. Loading takes a field only from a read
// that succeeds, so the fields a short record no longer covers keep their
// values.
#pragma once

#include "fund/io/file/serialization/Stream.h"
#include "fund/math/Color.h"
#include "fund/math/Vector3Float.h"

#include <tuple>

namespace tz2 {
namespace stored {

// Size and stream calls of one storable value type; only these exist.
template <class T>
struct Codec;

template <>
struct Codec<bool> {
    static constexpr int size = 1;
    static void write(Stream& stream, bool value) { stream.writeBool(value); }
    static bool read(Stream& stream, bool& value) { return stream.readBool(value); }
};

template <>
struct Codec<int> {
    static constexpr int size = 4;
    static void write(Stream& stream, int value) { stream.writeInt(value); }
    static bool read(Stream& stream, int& value) { return stream.readInt(value); }
};

template <>
struct Codec<float> {
    static constexpr int size = 4;
    static void write(Stream& stream, float value) { stream.writeFloat(value); }
    static bool read(Stream& stream, float& value) { return stream.readFloat(value); }
};

template <>
struct Codec<Vector3Float> {
    static constexpr int size = 12;
    static void write(Stream& stream, const Vector3Float& value) { stream.writeVector3Float(value); }
    static bool read(Stream& stream, Vector3Float& value) { return stream.readVector3Float(value); }
};

template <>
struct Codec<ColorRGBAFloat> {
    static constexpr int size = 16;
    static void write(Stream& stream, const ColorRGBAFloat& value) { stream.writeColorRGBAFloat(value); }
    static bool read(Stream& stream, ColorRGBAFloat& value) { return stream.readColorRGBAFloat(value); }
};

} // namespace stored

template <class Class, class... T>
class StoredFields {
public:
    constexpr explicit StoredFields(T Class::*... members) : m_Members(members...) {}

    // The bytes the fields take in a record.
    static constexpr int diskSpace() { return (0 + ... + stored::Codec<T>::size); }

    // Writes the fields in list order.
    void save(const Class& object, Stream& stream) const
    {
        std::apply([&](auto... member) { (writeField(stream, object.*member), ...); }, m_Members);
    }

    // Reads the fields in list order; each keeps its value when its read fails.
    void load(Class& object, Stream& stream) const
    {
        std::apply([&](auto... member) { (readField(stream, object.*member), ...); }, m_Members);
    }

private:
    template <class V>
    static void writeField(Stream& stream, const V& value)
    {
        stored::Codec<V>::write(stream, value);
    }

    template <class V>
    static void readField(Stream& stream, V& field)
    {
        V value{};
        if (stored::Codec<V>::read(stream, value)) field = value;
    }

    std::tuple<T Class::*...> m_Members;
};

template <class Class, class... T>
constexpr StoredFields<Class, T...> storedFields(T Class::*... members)
{
    return StoredFields<Class, T...>(members...);
}

} // namespace tz2

// Defines Class::getDiskSpace, Class::saveToStream and Class::loadObj: the
// base's record followed by the fields of Class::storedFields(). Write it in
// namespace tz2 after the definition of Class::storedFields.
#define TZ2_DEFINE_STORED_RECORD_THEN(Class, Base, afterLoad)                                     \
    int Class::getDiskSpace() const { return Base::getDiskSpace() + storedFields().diskSpace(); } \
    void Class::saveToStream(::tz2::Stream& stream) const                                         \
    {                                                                                             \
        Base::saveToStream(stream);                                                               \
        storedFields().save(*this, stream);                                                       \
    }                                                                                             \
    void Class::loadObj(::tz2::Serialization& serializer, ::tz2::Stream& stream)                  \
    {                                                                                             \
        Base::loadObj(serializer, stream);                                                        \
        storedFields().load(*this, stream);                                                       \
        afterLoad;                                                                                \
    }

#define TZ2_DEFINE_STORED_RECORD(Class, Base) TZ2_DEFINE_STORED_RECORD_THEN(Class, Base, (void)0)
