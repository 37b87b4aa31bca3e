// The layout codec: fields, the three kinds of text, and their bytes.
#include "desktop/items/LayoutCodec.h"

#include "desktop/base/IconIdCounter.h"
#include "fund/io/file/File.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <limits>
#include <set>
#include <utility>

namespace {

// Counts are stored as an int, so a longer list cannot be written, and the reader takes none above
// this.
constexpr int kAnyCount = std::numeric_limits<int>::max();
// Ids beyond what the counter hands out are damage: taken in, they would
// run the counter over.
constexpr int kAnyId = kHighestIconId;
// No finite value lies below minus infinity, so with this default a real field has only to be
// finite.
constexpr float kNoLowerBound = -std::numeric_limits<float>::infinity();
// One key outside 1 to 254 makes the whole snapshot fail to write or to read, which is why
// captureLayout leaves such keys out beforehand.
constexpr int kLowestKey = 1;
constexpr int kHighestKey = 254;
constexpr int kHighestShape = 2;
// The fewest characters each list item takes (a number field two, "0|"; a
// text field one, an empty one's "|"): counts beyond what the rest of the
// text can hold are refused before anything is allocated for them.
constexpr size_t kGroupChars = 21 * 2;
// Thirteen number fields that every icon has: four before the path, eight after it and the key
// count. Colours, names and keys come on top only for some icons, so they must not be counted
// here. A new field that every icon has raises the 13.
constexpr size_t kIconChars = 13 * 2 + 1; // the path may be empty
constexpr size_t kPointChars = 2 * 2;
constexpr size_t kKeyChars = 2;
// The shortest record is a code such as "2|" and one path of at least one character with its "|".
constexpr size_t kRecordChars = 2 * 2;

// ---- Numbers -----------------------------------------------------------------

// The field as narrow ASCII for the number parsers; false for anything
// longer than a number can be or not ASCII.
bool toAscii(const wchar_t* text, size_t length, char (&buffer)[48])
{
    // One place is kept for the closing zero, so 47 characters are the most a number field may
    // have.
    if (length == 0 || length >= sizeof(buffer)) return false;
    for (size_t i = 0; i < length; ++i) {
        // Without this check the narrowing below would keep only the low byte: U+0131 would become
        // 0x31 and pass as the digit "1".
        if (text[i] > 0x7F) return false;
        buffer[i] = char(text[i]);
    }
    buffer[length] = 0;
    return true;
}

// The whole field as one number of the type (ints and floats alike): no
// blank, sign "+", hex or trailing character.
template <class T>
bool parseWhole(const wchar_t* text, size_t length, T& value)
{
    char buffer[48];
    if (!toAscii(text, length, buffer)) return false;
    T parsed{};
    // from_chars does not depend on the locale, so a decimal point stays a point on every system.
    // It stops at the first character it cannot use: "12x" gives 12 with ptr at the "x", and the
    // comparison with the field's end then refuses it. An int too large for its type comes back as
    // an error in ec.
    const std::from_chars_result result = std::from_chars(buffer, buffer + length, parsed);
    if (result.ec != std::errc() || result.ptr != buffer + length) return false;
    value = parsed;
    return true;
}

void appendAscii(std::wstring& out, const char* begin, const char* end)
{
    for (const char* c = begin; c != end; ++c) out += wchar_t(*c);
}

void appendInt(std::wstring& out, int value)
{
    char buffer[16];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    appendAscii(out, buffer, result.ptr);
}

// Six significant digits, as a stream writes a float, when they read back
// as the same value; else the shortest text that does.
void appendFloat(std::wstring& out, float value)
{
    char buffer[48];
    // 0.1f is written as "0.1" and reads back equal. 1234567.0f becomes "1.23457e+06", which reads
    // back as 1234570, so the shortest exact form "1234567" replaces it.
    std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 6);
    // Should the parse below fail, this stays 0 and differs from any value but zero, so the exact
    // form is chosen.
    float back = 0.0f;
    std::from_chars(buffer, result.ptr, back);
    if (back != value) result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    appendAscii(out, buffer, result.ptr);
}

// ---- Field lists -------------------------------------------------------------

// The two directions of one field list. The transfer functions below name
// each field once with its rule; the writer checks the rule and appends the
// field, the reader takes the next field and checks it.
class FieldWriter {
public:
    explicit FieldWriter(std::wstring& out) : m_Out(out) {}

    // A refused value appends nothing, but the fields before it are already in the output, so a
    // caller has to drop the whole text on false.
    bool integer(int& value, int lowest, int highest)
    {
        if (value < lowest || value > highest) return false;
        appendInt(m_Out, value);
        m_Out += L'|';
        return true;
    }
    bool flag(bool& value)
    {
        m_Out += value ? L"1|" : L"0|";
        return true;
    }
    bool real(float& value, float lowest = kNoLowerBound)
    {
        // The same limits as in FieldReader::real: without them a NaN or an infinity would be
        // written into a text that the reader then refuses as a whole.
        if (!std::isfinite(value) || value < lowest) return false;
        appendFloat(m_Out, value);
        m_Out += L'|';
        return true;
    }
    // Alpha is not stored; FieldReader::color sets it to 255, so a translucent colour comes back
    // opaque.
    bool color(tz2::ColorRGBAUChar& color)
    {
        for (int channel : {int(color.r), int(color.g), int(color.b)}) {
            appendInt(m_Out, channel);
            m_Out += L'|';
        }
        return true;
    }
    bool text(std::wstring& value)
    {
        appendEscaped(m_Out, value);
        m_Out += L'|';
        return true;
    }
    // The size per item matters only to the reader; the parameter is here so that the transfer
    // functions can call both classes alike.
    template <class T>
    bool count(std::vector<T>& items, size_t /*charsEach*/)
    {
        if (items.size() > size_t(kAnyCount)) return false;
        int size = int(items.size());
        return integer(size, 0, kAnyCount);
    }

private:
    std::wstring& m_Out;
};

// Walks the text once from front to back and stops at the first fault, leaving its field number
// and reason in the error. Values go straight into the caller's variables, so after a failure
// these may be half filled; the parse functions therefore read into a local object and move it out
// only at the end.
class FieldReader {
public:
    // Only a pointer into the text and a reference to the error are kept, so both have to outlive
    // the reader.
    FieldReader(const std::wstring& text, LayoutParseError& error)
        : m_Text(text.data()), m_Length(text.size()), m_Error(error)
    {}

    bool integer(int& value, int lowest, int highest)
    {
        const wchar_t* field;
        size_t length;
        if (!rawField(field, length)) return false;
        if (!parseWhole(field, length, value)) return fail("not a whole integer");
        // The value is already stored at this point, so a caller must not use it after a false.
        if (value < lowest || value > highest) return fail("integer out of range");
        return true;
    }
    bool flag(bool& value)
    {
        int number = 0;
        if (!integer(number, 0, 1)) return false;
        value = number == 1;
        return true;
    }
    bool real(float& value, float lowest = kNoLowerBound)
    {
        const wchar_t* field;
        size_t length;
        if (!rawField(field, length)) return false;
        if (!parseWhole(field, length, value)) return fail("not a whole number");
        // from_chars accepts "inf" and "nan" for floats. A NaN would also slip through the range
        // check below, since every comparison with it is false.
        if (!std::isfinite(value)) return fail("number not finite");
        if (value < lowest) return fail("number out of range");
        return true;
    }
    bool color(tz2::ColorRGBAUChar& color)
    {
        // Collected first, so the colour changes only when all three channels are good.
        int channels[3] = {};
        for (int& channel : channels)
            if (!integer(channel, 0, 255)) return false;
        color.r = uint8_t(channels[0]);
        color.g = uint8_t(channels[1]);
        color.b = uint8_t(channels[2]);
        color.a = 255;
        return true;
    }
    bool text(std::wstring& value)
    {
        // Text does not go through rawField, because an escaped "|" inside it must not end the
        // field; the field is therefore counted here.
        ++m_Field;
        if (!readToken(m_Text, m_Length, m_Position, value)) return fail("text field: bad escape or no |");
        return true;
    }
    // A list's count, refused when the rest of the text cannot hold that
    // many items of at least `charsEach` characters.
    bool countOnly(size_t& count, size_t charsEach)
    {
        int size = 0;
        if (!integer(size, 0, kAnyCount)) return false;
        // Dividing avoids the overflow that multiplying the count could cause. With 100 characters
        // left and 42 for each group, 100 / 42 gives 2, so a count of 3 is refused.
        if (size_t(size) > (m_Length - m_Position) / charsEach) return fail("count beyond the text");
        count = size_t(size);
        return true;
    }
    template <class T>
    bool count(std::vector<T>& items, size_t charsEach)
    {
        size_t size = 0;
        if (!countOnly(size, charsEach)) return false;
        // Makes the items with their default values; the transfer function's loop over the same
        // list then reads each one in place.
        items.resize(size);
        return true;
    }

    // The text ends right after the last field read.
    bool finish()
    {
        if (m_Position != m_Length) {
            // Makes the error point at the first surplus field instead of the last good one.
            ++m_Field;
            return fail("text after the last field");
        }
        return true;
    }

    // Used by the operation records, whose makers check more.
    bool fail(const char* reason)
    {
        m_Error.field = m_Field;
        m_Error.reason = reason;
        return false;
    }

private:
    // The next field up to its "|", unescaped (numbers).
    bool rawField(const wchar_t*& field, size_t& length)
    {
        // Counted before the search, so fields are numbered from 1 and a missing field is reported
        // under its own number.
        ++m_Field;
        const wchar_t* start = m_Text + m_Position;
        // At the end of the text zero characters remain, the search finds nothing, and the missing
        // field is reported like an unterminated one.
        const wchar_t* end = std::wmemchr(start, L'|', m_Length - m_Position);
        if (!end) return fail("field not ended by |");
        field = start;
        length = size_t(end - start);
        m_Position += length + 1;
        return true;
    }

    const wchar_t* m_Text;
    size_t m_Length;
    size_t m_Position = 0;
    size_t m_Field = 0;
    LayoutParseError& m_Error;
};

// ---- Records -------------------------------------------------------------------

template <class Io>
bool transferGroup(Io& io, GroupRecord& group)
{
    SortOptions& sort = group.sortOptions;
    tz2::RectFloat& rect = group.rect;
    // The stored order: rect left, right, top, bottom; sort flags with size
    // before type.
    if (!(io.integer(group.id, 0, kAnyId) && io.integer(group.shape, 0, kHighestShape) &&
          io.flag(group.inScreenSpace) && io.flag(group.inBackSpace) && io.real(rect.left) && io.real(rect.right) &&
          io.real(rect.top) && io.real(rect.bottom) && io.flag(sort.date) && io.flag(sort.name) && io.flag(sort.size) &&
          io.flag(sort.type) && io.flag(sort.depth) && io.flag(sort.ascending)))
        return false;
    // Only the range is checked here. Whether these ids name icons of the snapshot is left to
    // applyLayout, which dissolves a group without the markers of its shape.
    for (int* id : {&group.lineStartId, &group.lineEndId, &group.cornerTopLeftId, &group.cornerTopRightId,
                    &group.cornerBottomLeftId, &group.cornerBottomRightId})
        if (!io.integer(*id, 0, kAnyId)) return false;
    // On reading, the count sizes the path, so the loop below takes exactly that many points; on
    // writing, the loop runs over the points already there.
    if (!io.count(group.path, kPointChars)) return false;
    for (tz2::Vector2Float& point : group.path)
        if (!io.real(point.x) || !io.real(point.y)) return false;
    return true;
}

// Which fields follow depends on earlier ones: customColors decides on the colours, kind on the
// names and the stored view. The reader must have both before it reaches those places, so neither
// may move behind the fields it governs.
template <class Io>
bool transferIcon(Io& io, IconRecord& icon)
{
    if (!(io.integer(icon.kind, 0, static_cast<int>(kLastIconKind)) && io.integer(icon.id, 0, kAnyId) &&
          io.integer(icon.groupId, 0, kAnyId) && io.flag(icon.customColors)))
        return false;
    // Without the flag no colours are in the text, and the reader leaves the record's defaults
    // standing.
    if (icon.customColors)
        for (tz2::ColorRGBAUChar& color : icon.colors)
            if (!io.color(color)) return false;
    // Only the size has a lower bound; position, scales and fade width may be negative.
    if (!(io.text(icon.path) && io.flag(icon.inScreenSpace) && io.flag(icon.inBackSpace) && io.real(icon.position.x) &&
          io.real(icon.position.y) && io.real(icon.size, 0.0f) && io.real(icon.scaleX) && io.real(icon.scaleY) &&
          io.real(icon.fadeInWidth)))
        return false;
    // For kinds other than Text and Jumper the display name is not stored, so it is lost in a
    // round trip.
    if (icon.kind == static_cast<int>(IconKind::Text) && !io.text(icon.displayName)) return false;
    if (icon.kind == static_cast<int>(IconKind::Jumper) &&
        !(io.text(icon.displayName) && io.flag(icon.storedViewScreenSpace) && io.real(icon.storedOffset.x) &&
          io.real(icon.storedOffset.y) && io.real(icon.storedZoomX) && io.real(icon.storedZoomY)))
        return false;
    if (!io.count(icon.keys, kKeyChars)) return false;
    for (int& key : icon.keys)
        if (!io.integer(key, kLowestKey, kHighestKey)) return false;
    return true;
}

// Groups come before icons, each list behind its own count. The first refused field ends the
// transfer, so a single bad value fails the whole snapshot.
template <class Io>
bool transferSnapshot(Io& io, LayoutSnapshot& snapshot)
{
    if (!io.count(snapshot.groups, kGroupChars)) return false;
    for (GroupRecord& group : snapshot.groups)
        if (!transferGroup(io, group)) return false;
    if (!io.count(snapshot.icons, kIconChars)) return false;
    for (IconRecord& icon : snapshot.icons)
        if (!transferIcon(io, icon)) return false;
    return true;
}

// The results of the writer are not looked at: text never fails, and the codes lie within 0 to 3.
// The number and order of the fields for each code must match readRecord.
void writeRecord(FieldWriter& io, const FileOperationRecord& record)
{
    int code = int(record.getCode());
    io.integer(code, 0, 3);
    // Copies, because FieldWriter::text takes its value by non-const reference.
    std::wstring fields[4];
    size_t count = 0;
    switch (record.getCode()) {
    case FileOperationCode::Rename:
        fields[count++] = record.getSource();
        fields[count++] = record.getTarget();
        fields[count++] = record.getSourceName();
        fields[count++] = record.getTargetName();
        break;
    case FileOperationCode::Move: // target first
        fields[count++] = record.getTarget();
        fields[count++] = record.getSource();
        break;
    case FileOperationCode::Restore:
        fields[count++] = record.getTarget();
        break;
    case FileOperationCode::Delete:
        fields[count++] = record.getSource();
        break;
    }
    for (size_t i = 0; i < count; ++i) io.text(fields[i]);
}

bool readRecord(FieldReader& io, std::vector<FileOperationRecord>& records)
{
    int code = 0;
    if (!io.integer(code, 0, 3)) return false;
    std::wstring fields[4];
    // Has to agree with the cases of writeRecord: four fields for a rename (0), two for a move
    // (1), one for the rest. A wrong number would shift all fields after it.
    const size_t count = code == 0 ? 4 : code == 1 ? 2 : 1;
    for (size_t i = 0; i < count; ++i)
        if (!io.text(fields[i])) return false;
    std::optional<FileOperationRecord> record;
    switch (FileOperationCode(code)) {
    case FileOperationCode::Rename:
        record = FileOperationRecord::makeRename(fields[0], fields[1], fields[2], fields[3]);
        break;
    case FileOperationCode::Move:
        // The text holds the target first, while makeMove takes the source first, hence the
        // swapped indexes.
        record = FileOperationRecord::makeMove(fields[1], fields[0]);
        break;
    case FileOperationCode::Restore:
        record = FileOperationRecord::makeRestore(fields[0]);
        break;
    case FileOperationCode::Delete:
        record = FileOperationRecord::makeDelete(fields[0]);
        break;
    }
    // The makers return nothing for paths they refuse. The error then carries the number of the
    // record's last field, whichever path was at fault.
    if (!record) return io.fail("path not absolute");
    records.push_back(std::move(*record));
    return true;
}

} // namespace

// ---- Fields ----------------------------------------------------------------

bool readToken(const wchar_t* text, size_t length, size_t& position, std::wstring& token)
{
    // Built aside, so token and position stay as they were when the field is bad. The text a\|b|
    // gives "a|b" and moves the position from 0 to 5.
    std::wstring value;
    for (size_t at = position; at < length; ++at) {
        const wchar_t c = text[at];
        if (c == L'|') {
            token = std::move(value);
            position = at + 1;
            return true;
        }
        if (c == L'\\') {
            // A backslash may stand only before "|" or another backslash. A path's own backslashes
            // are doubled in the text, so a single one before a letter, or at the very end, means
            // damage.
            if (at + 1 >= length || (text[at + 1] != L'|' && text[at + 1] != L'\\')) return false;
            value += text[++at];
        } else {
            value += c;
        }
    }
    return false;
}

bool readColor(const wchar_t* text, size_t length, size_t& position, tz2::ColorRGBAUChar& color)
{
    // A local position, so the caller's moves only after all three channels, the last with its "|"
    // too, have been read.
    size_t at = position;
    int channels[3] = {};
    for (int& channel : channels) {
        const wchar_t* end = std::wmemchr(text + at, L'|', length - at);
        if (!end || !parseWhole(text + at, size_t(end - (text + at)), channel) || channel < 0 || channel > 255)
            return false;
        at = size_t(end - text) + 1;
    }
    color = tz2::ColorRGBAUChar(uint8_t(channels[0]), uint8_t(channels[1]), uint8_t(channels[2]), 255);
    position = at;
    return true;
}

void appendEscaped(std::wstring& out, const std::wstring& text)
{
    for (wchar_t c : text) {
        // The counterpart of readToken: just these two characters get a backslash in front, and
        // everything else, line breaks included, goes through unchanged.
        if (c == L'|' || c == L'\\') out += L'\\';
        out += c;
    }
}

// ---- Whole texts -------------------------------------------------------------

bool formatSnapshot(const LayoutSnapshot& snapshot, std::wstring& text)
{
    std::wstring out;
    // A guess that saves reallocations; longer texts simply grow.
    out.reserve(64 + snapshot.groups.size() * 96 + snapshot.icons.size() * 128);
    FieldWriter io(out);
    // The transfer functions serve both directions and so take the records
    // by reference; the writer only reads them.
    if (!transferSnapshot(io, const_cast<LayoutSnapshot&>(snapshot))) return false;
    text = std::move(out);
    return true;
}

bool parseSnapshot(const std::wstring& text, LayoutSnapshot& snapshot, LayoutParseError& error)
{
    // The caller's snapshot is replaced only after the whole text has been accepted, up to its
    // last character.
    LayoutSnapshot read;
    FieldReader io(text, error);
    if (!transferSnapshot(io, read) || !io.finish()) return false;
    snapshot = std::move(read);
    return true;
}

bool isSnapshotName(const std::wstring& name)
{
    static const wchar_t kPrefix[] = L"icons";
    static const wchar_t kSuffix[] = L".orv";
    const size_t prefix = 5, suffix = 4;
    // Leaves one to nine digits: "icons12.orv" passes, "icons.orv" does not. It also ensures that
    // the subtraction of the suffix length below cannot wrap around.
    if (name.size() <= prefix + suffix || name.size() > prefix + suffix + 9) return false;
    // The comparison is exact, so "Icons1.orv" is refused.
    if (name.compare(0, prefix, kPrefix) != 0 || name.compare(name.size() - suffix, suffix, kSuffix) != 0) return false;
    for (size_t i = prefix; i < name.size() - suffix; ++i)
        if (name[i] < L'0' || name[i] > L'9') return false;
    return true;
}

namespace {

// What both directions check of a history.
const char* historyFault(const LayoutHistory& history)
{
    if (history.names.empty()) return "no snapshot listed";
    std::set<std::wstring> seen;
    for (const std::wstring& name : history.names) {
        if (!isSnapshotName(name)) return "not a snapshot name";
        // Names are compared as text, so "icons1.orv" and "icons01.orv" count as two.
        if (!seen.insert(name).second) return "snapshot listed twice";
    }
    if (!isSnapshotName(history.current)) return "not a snapshot name";
    if (!seen.count(history.current)) return "current snapshot not listed";
    return nullptr;
}

} // namespace

bool formatHistory(const LayoutHistory& history, std::wstring& text)
{
    if (historyFault(history)) return false;
    // The current name stands first and again within the list, each name followed by a blank:
    // "icons2.orv icons1.orv icons2.orv ". Names cannot contain blanks, so no escaping is needed.
    std::wstring out = history.current + L' ';
    for (const std::wstring& name : history.names) out += name + L' ';
    text = std::move(out);
    return true;
}

bool parseHistory(const std::wstring& text, LayoutHistory& history, LayoutParseError& error)
{
    std::vector<std::wstring> tokens;
    size_t start = 0;
    while (start < text.size()) {
        const size_t blank = text.find(L' ', start);
        // The last name has its blank too, so a text cut off right behind a name is still noticed.
        if (blank == std::wstring::npos) {
            error = {tokens.size() + 1, "token not ended by a blank"};
            return false;
        }
        if (blank == start) {
            error = {tokens.size() + 1, "empty token"};
            return false;
        }
        tokens.push_back(text.substr(start, blank - start));
        if (!isSnapshotName(tokens.back())) {
            // No + 1 here: the token is already in the list, so its size is the token's number.
            error = {tokens.size(), "not a snapshot name"};
            return false;
        }
        start = blank + 1;
    }
    LayoutHistory read;
    // An empty text has no first token to take. It leaves the names empty, and historyFault
    // reports that.
    if (!tokens.empty()) {
        read.current = tokens.front();
        read.names.assign(tokens.begin() + 1, tokens.end());
    }
    if (const char* fault = historyFault(read)) {
        // Field 0, as the fault concerns the history as a whole rather than one token.
        error = {0, fault};
        return false;
    }
    history = std::move(read);
    return true;
}

std::wstring formatOperations(const std::vector<FileOperationRecord>& records)
{
    std::wstring out;
    FieldWriter io(out);
    int count = int(records.size());
    io.integer(count, 0, kAnyCount);
    for (const FileOperationRecord& record : records) writeRecord(io, record);
    return out;
}

bool parseOperations(const std::wstring& text, std::vector<FileOperationRecord>& records, LayoutParseError& error)
{
    FieldReader io(text, error);
    size_t count = 0;
    // Only the count is taken, since records are made one by one by their makers instead of being
    // sized as blanks and filled.
    if (!io.countOnly(count, kRecordChars)) return false;
    std::vector<FileOperationRecord> read;
    // The check in countOnly keeps this small: at most one record for every four characters left
    // in the text.
    read.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (!readRecord(io, read)) return false;
    if (!io.finish()) return false;
    records = std::move(read);
    return true;
}

// ---- Bytes -------------------------------------------------------------------

bool writeLayoutFile(const std::wstring& path, const std::wstring& text)
{
    // Two bytes for the byte order mark and two for each character, written as UTF-16 with the low
    // byte first: "A" becomes 41 00.
    std::string bytes(2 + 2 * text.size(), '\0');
    bytes[0] = char(0xFF);
    bytes[1] = char(0xFE);
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned unit = unsigned(text[i]);
        bytes[2 + 2 * i] = char(unit & 0xFF);
        bytes[3 + 2 * i] = char((unit >> 8) & 0xFF);
    }
    return tz2::replaceFile(path, bytes.data(), bytes.size());
}

bool decodeLayoutBytes(const char* bytes, size_t size, std::wstring& text)
{
    // Plain char may be signed: 0xFF would then read as -1, the mark would never match, and high
    // bytes would spoil the combined value below.
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes);
    std::wstring decoded;
    // With the mark the bytes are UTF-16; without it each byte becomes the character of the same
    // number, 0 to 255.
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        // An odd size means that the last character lost half of its bytes.
        if (size % 2 != 0) return false;
        decoded.resize((size - 2) / 2);
        for (size_t i = 0; i < decoded.size(); ++i) {
            decoded[i] = wchar_t(data[2 + 2 * i] | (data[3 + 2 * i] << 8));
            if (decoded[i] == 0) return false;
        }
    } else {
        decoded.resize(size);
        for (size_t i = 0; i < size; ++i) {
            // Zero never belongs in a layout text. This also refuses UTF-16 text whose mark is
            // missing, as its plain letters have a zero byte each.
            if (data[i] == 0) return false;
            decoded[i] = wchar_t(data[i]);
        }
    }
    text = std::move(decoded);
    return true;
}

LayoutFileRead readLayoutFile(const std::wstring& path, std::wstring& text)
{
    std::vector<char> bytes;
    size_t size = 0;
    // A failed read is split in two, so that the caller can tell a file that is not there from one
    // that exists but could not be read.
    if (!tz2::readWholeFile(path, bytes, size))
        return tz2::fileExists(path) ? LayoutFileRead::Unreadable : LayoutFileRead::Missing;
    // The text is changed only when the result is Read. An empty file counts as read and gives an
    // empty text, which the parsers then refuse.
    return decodeLayoutBytes(bytes.data(), size, text) ? LayoutFileRead::Read : LayoutFileRead::Damaged;
}
