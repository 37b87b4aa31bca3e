// The byte buffer of object files.
//
// A writing stream is created with the exact capacity the serializer computed
// and filled front to back; a reading stream holds a whole file (or a written
// stream after `rewind`) and is consumed front to back. Every value is stored
// little-endian without padding: bool and unsigned char 1 byte, int and float
// 4 bytes (float as IEEE single), object references 4 bytes, compound values
// as their components in field order, strings as an int32 count followed by
// the characters (bytes, or UTF-16 units for wide strings), no terminator.
//
// Writes never pass the capacity: a value that does not fit is dropped, the
// assertion "Stream full!" is reported and `hasWriteFailed` becomes true.
// Reads never pass the data: a read that needs more bytes than are left, or a
// string whose count is negative or larger than the bytes left, fails, stores
// the neutral value (0, false, empty) in the caller's variable and sets the
// read-failure state. That state is sticky: every later read fails too, until
// `rewind` or `loadFile`. Loaders test it (the readers also answer it) and stop.
//
// Object references are keys, not addresses: a stream numbers the objects it
// is asked about (`referenceOf`) from 1 upwards in order of first request, so
// the numbers are unique within one stream, i.e. within one file; null is 0.
//
// One thread at a time.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace tz2 {

class Object;
class Rtti;
class Filename;
class Vector2Int;
class Vector3Float;
class Vector4Float;
class ColorRGBAFloat;
class ColorRGBAUChar;
class RectFloat;

class Stream {
public:
    // An empty stream for reading: no data, size 0.
    Stream();
    // A zero-filled buffer of `capacity` bytes for writing; a negative capacity
    // is reported and gives an empty buffer.
    explicit Stream(int capacity);
    ~Stream();

    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    void writeBool(bool value);
    void writeUChar(unsigned char value);
    void writeInt(int value);
    void writeFloat(float value);
    // The object's reference in this stream (see `referenceOf`).
    void writePointer(const Object* object);
    void writeVector2Int(const Vector2Int& value);
    void writeVector3Float(const Vector3Float& value);
    void writeVector4Float(const Vector4Float& value);
    void writeColorRGBAFloat(const ColorRGBAFloat& value);
    void writeColorRGBAUChar(const ColorRGBAUChar& value);
    void writeRectFloat(const RectFloat& value);
    void writeString(const std::string& value);
    void writeWString(const std::wstring& value);
    // The record's name as a narrow string; a null record is reported and
    // written as an empty name so that the record keeps its layout.
    void writeRttiName(const Rtti& record);
    void writeRttiName(const Rtti* record);
    // Name, extension and directory as three wide strings.
    void writeFilename(const Filename& value);

    // Each reader fills the caller's variable and answers false when the read
    // failed (see above). Saved object references are read with `readInt`,
    // saved class-record names with `readString`.
    bool readBool(bool& value);
    bool readUChar(unsigned char& value);
    bool readInt(int& value);
    bool readFloat(float& value);
    bool readVector2Int(Vector2Int& value);
    bool readVector3Float(Vector3Float& value);
    bool readVector4Float(Vector4Float& value);
    bool readColorRGBAFloat(ColorRGBAFloat& value);
    bool readColorRGBAUChar(ColorRGBAUChar& value);
    bool readRectFloat(RectFloat& value);
    bool readString(std::string& value);
    bool readWString(std::wstring& value);
    // Reads name, extension and directory, then composes the full path once.
    bool readFilename(Filename& value);

    // The 4-byte key of `object` in this stream: 0 for null, otherwise the
    // number given to it at its first request (1, 2, ...). The serializer asks
    // for every collected object in save order before writing, so the key of
    // the n-th record is n.
    int referenceOf(const Object* object);
    // The key `object` was given already, or 0 when it is null or was never
    // asked about: once the serializer has keyed its collection, 0 for an
    // object that has no record in the file.
    int findReference(const Object* object) const;

    int getPosition() const { return m_iPosition; }
    // Capacity when writing, the number of bytes loaded when reading.
    int getSize() const { return m_iSize; }
    // Bytes between the position and the size (0 when at or past the end).
    int bytesLeft() const { return m_iPosition < m_iSize ? m_iSize - m_iPosition : 0; }
    const unsigned char* getData() const { return m_Data.empty() ? nullptr : m_Data.data(); }

    // Position 0 and a clear read-failure state, so a stream just written can
    // be read back.
    void rewind();
    bool atEnd() const { return m_iPosition >= m_iSize; }

    bool hasReadFailed() const { return m_bReadFailed; }
    bool hasWriteFailed() const { return m_bWriteFailed; }

    // Replaces the buffer with the whole file; position 0. False (and no data)
    // when the file cannot be read or is larger than a stream can address.
    bool loadFile(const Filename& filename);
    // Creates or truncates the file and writes the whole buffer (its capacity)
    // in one write. False when the file cannot be written, and, without
    // touching the file, for an empty stream or one that dropped a write:
    // such a buffer is not a valid object file and must not replace a good one.
    bool saveFile(const Filename& filename) const;

private:
    // True when `count` bytes fit at the position; otherwise reports
    // "Stream full!" and marks the write failure.
    bool reserveWrite(long long count);
    // True when `count` bytes are left to read; otherwise marks the read
    // failure. Always false once the read failure is set.
    bool reserveRead(long long count);
    void putBytes(const void* bytes, int count);
    void putUInt32(unsigned int value);
    unsigned int takeUInt32();

    std::vector<unsigned char> m_Data;
    int m_iPosition = 0;
    int m_iSize = 0;
    bool m_bReadFailed = false;
    bool m_bWriteFailed = false;
    std::unordered_map<const Object*, int> m_References;
};

// Serialized sizes: length + 4, and 2 * length + 4.
int stringDiskSpace(const std::string& value);
int wstringDiskSpace(const std::wstring& value);

} // namespace tz2
