/*
 * Stores values one after another in a byte buffer of fixed size and reads them back, with numbers
 * low byte first and strings as a length followed by their units. Writers go through
 * `reserveWrite` and readers through `reserveRead` before touching the buffer, and both share one
 * position, so data just written is read back after `rewind`. No types are recorded, so reading
 * must follow the writing order exactly. A failed write is remembered and makes `saveFile` refuse;
 * a failed read makes later reads fail until `rewind` or `loadFile`.
 */
#include "fund/io/file/serialization/Stream.h"

#include "fund/debug/Assert.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/math/Color.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"
#include "fund/math/Vector3Float.h"
#include "fund/math/Vector4Float.h"
#include "fund/object/Rtti.h"

#include <climits>
#include <cstring>

namespace tz2 {

static_assert(sizeof(wchar_t) == 2, "wide strings are stored as UTF-16 code units");
static_assert(sizeof(float) == 4, "floats are stored as IEEE single precision");

Stream::Stream() = default;

Stream::Stream(int capacity)
{
    TZ2_ASSERT(capacity >= 0, "Error in Stream::Stream. Negative capacity.");
    // Zero-filling matters because `saveFile` writes the whole capacity, including bytes no writer
    // reached.
    if (capacity > 0) m_Data.assign(static_cast<size_t>(capacity), 0);
    m_iSize = capacity > 0 ? capacity : 0;
}

Stream::~Stream() = default;

// A write does not grow the buffer: when the count does not fit, the position stays and the
// failure is marked. The mark does not block later writes; with 2 bytes left an int is refused but
// a following byte still goes in, and `saveFile` then refuses the stream.
bool Stream::reserveWrite(long long count)
{
    if (static_cast<long long>(m_iPosition) + count > static_cast<long long>(m_iSize)) {
        TZ2_FAIL("Stream full!");
        m_bWriteFailed = true;
        return false;
    }
    return true;
}

// Once one read has failed the following ones fail too, so a caller may read a run of values and
// check the last answer. A negative count, as a damaged length field can give, is refused like one
// beyond `bytesLeft`.
bool Stream::reserveRead(long long count)
{
    if (m_bReadFailed) return false;
    if (count < 0 || count > static_cast<long long>(bytesLeft())) {
        m_bReadFailed = true;
        return false;
    }
    return true;
}

void Stream::putBytes(const void* bytes, int count)
{
    if (count > 0) std::memcpy(&m_Data[static_cast<size_t>(m_iPosition)], bytes, static_cast<size_t>(count));
    m_iPosition += count;
}

// Low byte first: 258 becomes the bytes 2, 1, 0, 0. Callers reserve the space beforehand.
void Stream::putUInt32(unsigned int value)
{
    unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                              static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    putBytes(bytes, 4);
}

unsigned int Stream::takeUInt32()
{
    const unsigned char* p = &m_Data[static_cast<size_t>(m_iPosition)];
    m_iPosition += 4;
    return static_cast<unsigned int>(p[0]) | (static_cast<unsigned int>(p[1]) << 8) |
           (static_cast<unsigned int>(p[2]) << 16) | (static_cast<unsigned int>(p[3]) << 24);
}

namespace {

// Copies the bit pattern instead of converting the number; 1.0f travels as 0x3F800000.
unsigned int floatBits(float value)
{
    unsigned int bits = 0;
    std::memcpy(&bits, &value, 4);
    return bits;
}

float bitsFloat(unsigned int bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, 4);
    return value;
}

} // namespace

// ---- Writers ---------------------------------------------------------------

void Stream::writeBool(bool value) { writeUChar(value ? 1 : 0); }

void Stream::writeUChar(unsigned char value)
{
    if (reserveWrite(1)) putBytes(&value, 1);
}

void Stream::writeInt(int value)
{
    if (reserveWrite(4)) putUInt32(static_cast<unsigned int>(value));
}

void Stream::writeFloat(float value)
{
    if (reserveWrite(4)) putUInt32(floatBits(value));
}

// Stores a number, not the object: 0 for null, otherwise the one `referenceOf` gives.
void Stream::writePointer(const Object* object) { writeInt(referenceOf(object)); }

void Stream::writeVector2Int(const Vector2Int& value)
{
    // Reserving the whole value at once keeps a half-written one out of the stream; the other
    // vector, colour and rectangle writers do the same.
    if (!reserveWrite(8)) return;
    putUInt32(static_cast<unsigned int>(value.x));
    putUInt32(static_cast<unsigned int>(value.y));
}

void Stream::writeVector3Float(const Vector3Float& value)
{
    if (!reserveWrite(12)) return;
    putUInt32(floatBits(value.x));
    putUInt32(floatBits(value.y));
    putUInt32(floatBits(value.z));
}

void Stream::writeVector4Float(const Vector4Float& value)
{
    if (!reserveWrite(16)) return;
    putUInt32(floatBits(value.x));
    putUInt32(floatBits(value.y));
    putUInt32(floatBits(value.z));
    putUInt32(floatBits(value.w));
}

void Stream::writeColorRGBAFloat(const ColorRGBAFloat& value)
{
    if (!reserveWrite(16)) return;
    putUInt32(floatBits(value.r));
    putUInt32(floatBits(value.g));
    putUInt32(floatBits(value.b));
    putUInt32(floatBits(value.a));
}

void Stream::writeColorRGBAUChar(const ColorRGBAUChar& value)
{
    if (!reserveWrite(4)) return;
    const unsigned char bytes[4] = {value.r, value.g, value.b, value.a};
    putBytes(bytes, 4);
}

void Stream::writeRectFloat(const RectFloat& value)
{
    if (!reserveWrite(16)) return;
    putUInt32(floatBits(value.left));
    putUInt32(floatBits(value.top));
    putUInt32(floatBits(value.right));
    putUInt32(floatBits(value.bottom));
}

void Stream::writeString(const std::string& value)
{
    if (value.size() > static_cast<size_t>(INT_MAX)) {
        // The count passed is larger than any possible buffer size, so this is sure to fail.
        reserveWrite(static_cast<long long>(INT_MAX) + 1); // reports, marks the failure
        return;
    }
    const int count = static_cast<int>(value.size());
    // Length and text are reserved separately, so the length can be stored without its text; the
    // write is then marked as failed.
    writeInt(count);
    if (count > 0 && reserveWrite(count)) putBytes(value.data(), count);
}

void Stream::writeWString(const std::wstring& value)
{
    // Half the int range, because each unit takes 2 bytes.
    if (value.size() > static_cast<size_t>(INT_MAX / 2)) {
        reserveWrite(static_cast<long long>(INT_MAX) + 1);
        return;
    }
    const int count = static_cast<int>(value.size());
    writeInt(count);
    if (count == 0 || !reserveWrite(2LL * count)) return;
    for (wchar_t unit : value) {
        const unsigned char bytes[2] = {static_cast<unsigned char>(unit & 0xFF),
                                        static_cast<unsigned char>((unit >> 8) & 0xFF)};
        putBytes(bytes, 2);
    }
}

void Stream::writeRttiName(const Rtti& record) { writeString(record.getName()); }

void Stream::writeRttiName(const Rtti* record)
{
    TZ2_ASSERT(record != nullptr, "Error in Stream::writeRttiName. No class record.");
    if (record)
        writeRttiName(*record);
    else
        writeString(std::string());
}

void Stream::writeFilename(const Filename& value)
{
    // `readFilename` relies on this order of the three parts.
    writeWString(value.getName());
    writeWString(value.getExtension());
    writeWString(value.getDirectory());
}

// ---- Readers ---------------------------------------------------------------

bool Stream::readBool(bool& value)
{
    unsigned char byte = 0;
    const bool ok = readUChar(byte);
    // Any byte other than 0 counts as true; after a failed read the byte is 0, so the value is
    // false.
    value = byte != 0;
    return ok;
}

bool Stream::readUChar(unsigned char& value)
{
    // Cleared first so that a failed read leaves 0 and not the caller's old value; the other
    // readers also leave a default.
    value = 0;
    if (!reserveRead(1)) return false;
    value = m_Data[static_cast<size_t>(m_iPosition)];
    ++m_iPosition;
    return true;
}

bool Stream::readInt(int& value)
{
    value = 0;
    if (!reserveRead(4)) return false;
    value = static_cast<int>(takeUInt32());
    return true;
}

bool Stream::readFloat(float& value)
{
    value = 0.0f;
    if (!reserveRead(4)) return false;
    value = bitsFloat(takeUInt32());
    return true;
}

bool Stream::readVector2Int(Vector2Int& value)
{
    value = Vector2Int(0, 0);
    if (!reserveRead(8)) return false;
    value.x = static_cast<int>(takeUInt32());
    value.y = static_cast<int>(takeUInt32());
    return true;
}

bool Stream::readVector3Float(Vector3Float& value)
{
    value = Vector3Float(0.0f, 0.0f, 0.0f);
    if (!reserveRead(12)) return false;
    value.x = bitsFloat(takeUInt32());
    value.y = bitsFloat(takeUInt32());
    value.z = bitsFloat(takeUInt32());
    return true;
}

bool Stream::readVector4Float(Vector4Float& value)
{
    value = Vector4Float(0.0f, 0.0f, 0.0f, 0.0f);
    if (!reserveRead(16)) return false;
    value.x = bitsFloat(takeUInt32());
    value.y = bitsFloat(takeUInt32());
    value.z = bitsFloat(takeUInt32());
    value.w = bitsFloat(takeUInt32());
    return true;
}

bool Stream::readColorRGBAFloat(ColorRGBAFloat& value)
{
    value = ColorRGBAFloat();
    if (!reserveRead(16)) return false;
    value.r = bitsFloat(takeUInt32());
    value.g = bitsFloat(takeUInt32());
    value.b = bitsFloat(takeUInt32());
    value.a = bitsFloat(takeUInt32());
    return true;
}

bool Stream::readColorRGBAUChar(ColorRGBAUChar& value)
{
    value = ColorRGBAUChar();
    if (!reserveRead(4)) return false;
    const unsigned char* p = &m_Data[static_cast<size_t>(m_iPosition)];
    value = ColorRGBAUChar(p[0], p[1], p[2], p[3]);
    m_iPosition += 4;
    return true;
}

bool Stream::readRectFloat(RectFloat& value)
{
    value = RectFloat();
    if (!reserveRead(16)) return false;
    value.left = bitsFloat(takeUInt32());
    value.top = bitsFloat(takeUInt32());
    value.right = bitsFloat(takeUInt32());
    value.bottom = bitsFloat(takeUInt32());
    return true;
}

bool Stream::readString(std::string& value)
{
    value.clear();
    int count = 0;
    // The length is checked against the bytes left before memory is taken, so a wrong one cannot
    // cause a huge allocation.
    if (!readInt(count) || !reserveRead(count)) return false;
    if (count == 0) return true;
    value.assign(reinterpret_cast<const char*>(&m_Data[static_cast<size_t>(m_iPosition)]), static_cast<size_t>(count));
    m_iPosition += count;
    return true;
}

bool Stream::readWString(std::wstring& value)
{
    value.clear();
    int count = 0;
    // Doubling in 64 bits keeps a length near INT_MAX from overflowing. Past this check the byte
    // count lies within the buffer, so the int arithmetic below fits.
    if (!readInt(count) || !reserveRead(2LL * count)) return false;
    if (count == 0) return true;
    value.resize(static_cast<size_t>(count));
    const unsigned char* p = &m_Data[static_cast<size_t>(m_iPosition)];
    for (int i = 0; i < count; ++i)
        value[static_cast<size_t>(i)] = static_cast<wchar_t>(p[2 * i] | (p[2 * i + 1] << 8));
    m_iPosition += 2 * count;
    return true;
}

bool Stream::readFilename(Filename& value)
{
    std::wstring name;
    std::wstring extension;
    std::wstring directory;
    // Stops at the first part that fails; `value` takes the parts when all three are there, so it
    // never ends up a mix.
    const bool ok = readWString(name) && readWString(extension) && readWString(directory);
    if (!ok) {
        value = Filename();
        return false;
    }
    value.setName(name, false);
    value.setExtension(extension, false);
    value.setDirectory(directory, false);
    value.compose();
    return true;
}

// ---- References, position, files -------------------------------------------

int Stream::referenceOf(const Object* object)
{
    if (!object) return 0;
    // Numbers objects from 1 in the order they are first seen: the first gets 1, the next 2, the
    // first again 1. Entries are keyed by address, so the objects must stay alive while references
    // are being written.
    auto found = m_References.find(object);
    if (found != m_References.end()) return found->second;
    const int reference = static_cast<int>(m_References.size()) + 1;
    m_References.emplace(object, reference);
    return reference;
}

int Stream::findReference(const Object* object) const
{
    // Looks up without numbering: 0 stands for null as well as for an object not yet seen.
    auto found = object ? m_References.find(object) : m_References.end();
    return found != m_References.end() ? found->second : 0;
}

void Stream::rewind()
{
    // Reference numbers and a marked write failure survive the rewind.
    m_iPosition = 0;
    m_bReadFailed = false;
}

bool Stream::loadFile(const Filename& filename)
{
    // Everything is reset before the file is read, so a failed load leaves an empty stream and not
    // the old contents, and reference numbers start at 1 again.
    m_Data.clear();
    m_Data.shrink_to_fit();
    m_iPosition = 0;
    m_iSize = 0;
    m_bReadFailed = false;
    m_bWriteFailed = false;
    m_References.clear();

    std::vector<char> bytes;
    size_t size = 0;
    if (!readWholeFile(filename.getFullPath(), bytes, size)) return false;
    if (size > static_cast<size_t>(INT_MAX) || size > bytes.size()) return false;
    m_Data.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    m_iSize = static_cast<int>(size);
    return true;
}

bool Stream::saveFile(const Filename& filename) const
{
    if (m_bWriteFailed) return false;
    // An empty stream has nothing to write. The old file stays whole until
    // the new one is complete on the disk.
    if (m_iSize <= 0) return false;
    // Writes the full size, not just the bytes up to the position, so the capacity should equal
    // the space the values need.
    return replaceFile(filename.getFullPath(), m_Data.data(), static_cast<size_t>(m_iSize));
}

// The 4 is the length field `writeString` puts first: 3 characters take 7 bytes here and 10 in the
// wide form below.
int stringDiskSpace(const std::string& value) { return static_cast<int>(value.size()) + 4; }

int wstringDiskSpace(const std::wstring& value) { return 2 * static_cast<int>(value.size()) + 4; }

} // namespace tz2
