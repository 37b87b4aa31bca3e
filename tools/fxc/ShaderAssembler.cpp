/*
 * Produces shader byte code with an embedded constant table. assembleShader() first turns the
 * binds into ConstantLayout records and rejects register clashes, then lets D3DX assemble the
 * text, checks that the version token fits the wanted shader kind, and finally puts the table,
 * wrapped as a comment, between that token and the instructions. The table is built last because
 * its header and target string repeat the assembled version. Failures leave as DescriptionError,
 * with line numbers of the block converted to lines of the description.
 */
#include "ShaderAssembler.h"

#include <windows.h>
#include <d3dx9.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fxc {
namespace {

// Releases a D3DX buffer when it goes out of scope.
struct BufferHolder {
    // Stays null when D3DX hands back no buffer, and the destructor then does nothing. The holder
    // owns one reference, so it must not be copied: each copy would release the same buffer again.
    ID3DXBuffer* buffer = nullptr;
    ~BufferHolder()
    {
        if (buffer)
            buffer->Release();
    }
};

// The first line number the assembler's message names ("Line 4: ..." or
// "...(4): error ..." / "...(4,1): ..."), or 0.
int messageLine(const std::string& message)
{
    size_t pos = message.find("Line ");
    // This form takes precedence over a number in parentheses. atoi stops at the first non-digit
    // and yields 0 when no digits follow.
    if (pos != std::string::npos)
        return std::atoi(message.c_str() + pos + 5);
    pos = message.find('(');
    while (pos != std::string::npos) {
        size_t end = pos + 1;
        while (end < message.size() && message[end] >= '0' && message[end] <= '9')
            ++end;
        // Needs at least one digit and then ')' or ',': in "memory(x)(12,3): error" the first
        // parenthesis is passed over and the result is 12.
        if (end > pos + 1 && end < message.size() && (message[end] == ')' || message[end] == ','))
            return std::atoi(message.c_str() + pos + 1);
        pos = message.find('(', pos + 1);
    }
    return 0;
}

// Line breaks become spaces and trailing spaces go, so the text fits into a one-line error; a text
// of nothing but breaks and spaces comes back empty.
std::string oneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Little-endian byte area of the constant table; offsets are from its start.
class TableBytes {
public:
    uint32_t size() const { return static_cast<uint32_t>(m_Bytes.size()); }
    void u16(uint32_t value)
    {
        m_Bytes.push_back(static_cast<uint8_t>(value));
        m_Bytes.push_back(static_cast<uint8_t>(value >> 8));
    }
    void u32(uint32_t value)
    {
        u16(value & 0xffff);
        u16(value >> 16);
    }
    // Overwrites four bytes that are already in the table. It serves the string offsets, which are
    // known only after the fixed-size records have been written.
    void patch32(uint32_t offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_Bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
    // Strings are not padded, so whatever follows one may be unaligned. The table therefore writes
    // all its records first and the strings last.
    uint32_t text(const std::string& text)
    {
        uint32_t offset = size();
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        m_Bytes.push_back(0);
        return offset;
    }
    std::vector<uint32_t> words()
    {
        // The padding is appended to the table itself, so the copy below covers whole words.
        // Copying the bytes unchanged gives the right word values because Windows hosts are
        // little-endian.
        while (m_Bytes.size() % 4)
            m_Bytes.push_back(0);
        std::vector<uint32_t> words(m_Bytes.size() / 4);
        std::memcpy(words.data(), m_Bytes.data(), m_Bytes.size());
        return words;
    }

private:
    std::vector<uint8_t> m_Bytes;
};

// Both pointers borrow from the ShaderSource and EffectDescription passed to assembleShader(), so
// a layout must not outlive that call.
struct ConstantLayout {
    const ShaderBinding* binding;
    const Parameter* parameter;
    uint16_t registerSet;
    uint16_t registerCount;
};

// The 'CTAB' comment block: a D3DXSHADER_CONSTANTTABLE header, one
// D3DXSHADER_CONSTANTINFO and one D3DXSHADER_TYPEINFO per bound parameter,
// then the strings.
std::vector<uint32_t> constantTableComment(const std::vector<ConstantLayout>& constants, uint32_t version)
{
    const uint32_t headerSize = sizeof(D3DXSHADER_CONSTANTTABLE);
    const uint32_t infoSize = sizeof(D3DXSHADER_CONSTANTINFO);
    const uint32_t typeSize = sizeof(D3DXSHADER_TYPEINFO);
    const uint32_t count = static_cast<uint32_t>(constants.size());
    const uint32_t infoOffset = headerSize;
    // With two constants the info records start at 28, the type records at 28 + 2 * 20 = 68 and
    // the strings at 68 + 2 * 16 = 100.
    const uint32_t typeOffset = infoOffset + count * infoSize;

    TableBytes table;
    table.u32(headerSize);
    table.u32(0); // creator, patched below
    table.u32(version);
    table.u32(count);
    table.u32(infoOffset);
    table.u32(0); // flags
    table.u32(0); // target, patched below

    for (uint32_t i = 0; i < count; ++i) {
        table.u32(0); // name, patched below
        table.u16(constants[i].registerSet);
        table.u16(static_cast<uint32_t>(constants[i].binding->registerIndex));
        table.u16(constants[i].registerCount);
        table.u16(0);
        table.u32(typeOffset + i * typeSize);
        table.u32(0); // no default value
    }
    for (const ConstantLayout& constant : constants) {
        const Type& type = constant.parameter->type;
        uint32_t typeClass = type.rows > 1 ? D3DXPC_MATRIX_ROWS : type.columns > 1 ? D3DXPC_VECTOR : D3DXPC_SCALAR;
        uint32_t typeId = type.base == BaseType::Bool ? D3DXPT_BOOL : type.base == BaseType::Int ? D3DXPT_INT : D3DXPT_FLOAT;
        table.u16(typeClass);
        table.u16(typeId);
        table.u16(static_cast<uint32_t>(type.rows));
        table.u16(static_cast<uint32_t>(type.columns));
        table.u16(1); // elements
        table.u16(0); // struct members
        table.u32(0);
    }
    // The name offset is the first field of an info record, so the start of the record is the
    // place to patch.
    for (uint32_t i = 0; i < count; ++i)
        table.patch32(infoOffset + i * infoSize, table.text(constants[i].parameter->name));
    // Byte offsets 4 and 24 are the second and seventh header words, which were written as 0
    // above.
    table.patch32(4, table.text("Orvide effect tool"));
    char target[16];
    // The high half of the version selects the prefix and the two low bytes are major and minor:
    // 0xffff0200 gives ps_2_0.
    std::snprintf(target, sizeof(target), "%s_%u_%u", (version >> 16) == 0xffff ? "ps" : "vs",
                  (version >> 8) & 0xff, version & 0xff);
    table.patch32(24, table.text(target));

    std::vector<uint32_t> body = table.words();
    std::vector<uint32_t> comment;
    // The size field counts the words after this token, so the 'CTAB' mark adds one to the words
    // of the table.
    comment.push_back(D3DSIO_COMMENT | static_cast<uint32_t>((body.size() + 1) << D3DSI_COMMENTSIZE_SHIFT));
    comment.push_back(MAKEFOURCC('C', 'T', 'A', 'B'));
    comment.insert(comment.end(), body.begin(), body.end());
    return comment;
}

std::vector<ConstantLayout> layoutConstants(const ShaderSource& source, const EffectDescription& effect)
{
    std::vector<ConstantLayout> constants;
    for (const ShaderBinding& binding : source.bindings) {
        const Parameter* parameter = effect.findParameter(binding.parameter);
        ConstantLayout layout{&binding, parameter, 0, 1};
        layout.registerSet = binding.registerKind == 'c' ? D3DXRS_FLOAT4 : binding.registerKind == 'i' ? D3DXRS_INT4 : D3DXRS_BOOL;
        // A c or i register holds one row, so a float4x4 bound to c4 fills c4 to c7. A b bind
        // keeps the count of 1.
        if (binding.registerKind != 'b')
            layout.registerCount = static_cast<uint16_t>(parameter->type.rows);
        for (const ConstantLayout& other : constants) {
            // Two half-open ranges in the same register set overlap when each starts before the
            // other ends. With a float4x4 at c0, a bind to c3 clashes (3 < 0 + 4 and 0 < 3 + 1),
            // while c4 is free (4 < 4 fails). c0 and i0 never clash.
            bool overlap = other.registerSet == layout.registerSet
                           && binding.registerIndex < other.binding->registerIndex + other.registerCount
                           && other.binding->registerIndex < binding.registerIndex + layout.registerCount;
            if (overlap)
                throw DescriptionError(binding.line, "parameters '" + other.parameter->name + "' and '"
                                                         + parameter->name + "' share a register");
        }
        constants.push_back(layout);
    }
    return constants;
}

} // namespace

std::vector<uint32_t> assembleShader(const ShaderSource& source, const EffectDescription& effect, ShaderKind kind)
{
    std::vector<ConstantLayout> constants = layoutConstants(source, effect);

    BufferHolder code;
    BufferHolder errors;
    HRESULT hr = D3DXAssembleShader(source.text.c_str(), static_cast<UINT>(source.text.size()), nullptr, nullptr, 0,
                                    &code.buffer, &errors.buffer);
    if (FAILED(hr) || !code.buffer) {
        std::string message;
        if (errors.buffer && errors.buffer->GetBufferSize())
            message.assign(static_cast<const char*>(errors.buffer->GetBufferPointer()),
                           strnlen(static_cast<const char*>(errors.buffer->GetBufferPointer()),
                                   errors.buffer->GetBufferSize()));
        // Has to be read before the prefix is erased below, since the number is part of that
        // prefix.
        int line = messageLine(message);
        // The assembler counts lines from the start of the block; the
        // description line replaces its "Line N: " prefix.
        if (line > 0 && message.compare(0, 5, "Line ") == 0 && message.find(": ") != std::string::npos)
            message.erase(0, message.find(": ") + 2);
        char code_text[32];
        std::snprintf(code_text, sizeof(code_text), "0x%08lx", static_cast<unsigned long>(hr));
        throw DescriptionError(line > 0 ? source.firstLine + line - 1 : source.firstLine - 1,
                               "shader assembly failed: " + (message.empty() ? std::string(code_text) : oneLine(message)));
    }

    const uint32_t* words = static_cast<const uint32_t*>(code.buffer->GetBufferPointer());
    size_t count = code.buffer->GetBufferSize() / sizeof(uint32_t);
    uint32_t version = count ? words[0] : 0;
    // Pixel shader version tokens carry 0xffff in the high half, vertex shader tokens 0xfffe.
    bool isPixel = (version >> 16) == 0xffff;
    if ((kind == ShaderKind::Pixel) != isPixel)
        throw DescriptionError(source.firstLine - 1, kind == ShaderKind::Pixel ? "PixelShader needs a ps_ shader"
                                                                               : "VertexShader needs a vs_ shader");

    std::vector<uint32_t> result;
    result.push_back(version);
    std::vector<uint32_t> table = constantTableComment(constants, version);
    result.insert(result.end(), table.begin(), table.end());
    // The version is already in the result, so the copy starts at the second word.
    result.insert(result.end(), words + 1, words + count);
    return result;
}

} // namespace fxc
