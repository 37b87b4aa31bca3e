/*
 * Serialises a parsed effect into one byte vector in two stages. The first walks the parameters,
 * then the techniques with their passes and states, appends names, type definitions and values to
 * the data area, and keeps the offsets that come back. The second writes the structure block from
 * those records, because the object and shader counts near its start are final only after the last
 * state has been visited. Shader states are assembled during the first stage, so a
 * DescriptionError leaves before any output exists. An EffectBuilder accumulates into its members
 * and is good for a single build() call.
 */
#include "EffectWriter.h"

#include "ShaderAssembler.h"

#include <windows.h>
#include <d3dx9.h>

#include <cstring>
#include <string>

namespace fxc {
namespace {

const uint32_t effectTag = 0xfeff0901;
// Goes into each resource entry between the pass and the state index; the type definitions written
// here are not arrays, so there is no element to point at.
const uint32_t noElement = 0xffffffff;

// How a resource entry ties a state to its data.
const uint32_t usageShader = 0;    // the data is the state's shader byte code
const uint32_t usageReference = 1; // the data is the name of a parameter

// Byte buffer that emits little-endian words whatever the byte order of the host. A word adds four
// bytes and block() pads itself, so the size is a multiple of 4 after each call and offset() is an
// aligned position for the next item.
class Words {
public:
    uint32_t offset() const { return static_cast<uint32_t>(m_Bytes.size()); }
    void u32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_Bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void words(const std::vector<uint32_t>& values)
    {
        for (uint32_t value : values)
            u32(value);
    }
    // Length, bytes and zero padding to the next 4-byte boundary.
    void block(const void* data, uint32_t size)
    {
        // The stored length leaves out the padding: the name P0 arrives with its terminator as
        // size 3 and takes 4 + 3 + 1 = 8 bytes.
        u32(size);
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
        while (m_Bytes.size() % 4)
            m_Bytes.push_back(0);
    }
    const std::vector<uint8_t>& bytes() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};

// Only strings that have a value get an entry. The id is the one stored as the value in the data
// area, which is how the text is matched to its parameter or annotation.
struct ObjectData {
    uint32_t id;
    std::string text; // string objects; stored with the terminator
};

// The first three fields are zero-based positions: the technique, the pass within it and the state
// within that pass. They tie the data to its state, so the structure block must list states in the
// order in which they were numbered.
struct Resource {
    uint32_t technique, pass, state, usage;
    std::vector<uint8_t> data;
};

struct TypeCode {
    uint32_t type;
    uint32_t typeClass;
};

// Numeric types get their class from the dimensions: float4x4 has 4 rows and becomes a matrix,
// float4 has 1 row and 4 columns and becomes a vector, a plain float is a scalar. Rows are tested
// first because a matrix has more than one column too.
TypeCode typeCode(const Type& type)
{
    switch (type.base) {
    case BaseType::String:
        return {D3DXPT_STRING, D3DXPC_OBJECT};
    case BaseType::Texture:
        return {D3DXPT_TEXTURE, D3DXPC_OBJECT};
    default:
        break;
    }
    uint32_t id = type.base == BaseType::Bool ? D3DXPT_BOOL : type.base == BaseType::Int ? D3DXPT_INT : D3DXPT_FLOAT;
    uint32_t typeClass = type.rows > 1 ? D3DXPC_MATRIX_ROWS : type.columns > 1 ? D3DXPC_VECTOR : D3DXPC_SCALAR;
    return {id, typeClass};
}

class EffectBuilder {
public:
    explicit EffectBuilder(const EffectDescription& effect) : m_Effect(effect)
    {
        // Offset 0 holds a zero-length name, shared by everything unnamed.
        m_Data.u32(0);
    }

    std::vector<uint8_t> build()
    {
        std::vector<std::pair<uint32_t, uint32_t>> parameterRecords;
        std::vector<std::vector<std::pair<uint32_t, uint32_t>>> parameterAnnotations;
        for (const Parameter& parameter : m_Effect.parameters) {
            uint32_t typeOffset = typeDefinition(parameter.type, parameter.name, parameter.semantic);
            // If float4 g_vRect : ZOOMRECT is the first parameter, its names take bytes 4 to 15
            // and 16 to 31 of the data area, the type definition 32 to 59 and the four components
            // 60 to 75, so the record is {32, 60}.
            parameterRecords.push_back({typeOffset, value(parameter.type, parameter.value)});
            parameterAnnotations.push_back(annotations(parameter.annotations));
        }

        struct PassRecord {
            uint32_t name;
            std::vector<std::pair<uint32_t, uint32_t>> annotations;
            std::vector<uint32_t> states; // operation, index, type offset, value offset
        };
        struct TechniqueRecord {
            uint32_t name;
            std::vector<std::pair<uint32_t, uint32_t>> annotations;
            std::vector<PassRecord> passes;
        };
        std::vector<TechniqueRecord> techniques;
        for (size_t t = 0; t < m_Effect.techniques.size(); ++t) {
            const Technique& technique = m_Effect.techniques[t];
            TechniqueRecord record{name(technique.name), annotations(technique.annotations), {}};
            for (size_t p = 0; p < technique.passes.size(); ++p) {
                const Pass& pass = technique.passes[p];
                PassRecord passRecord{name(pass.name), annotations(pass.annotations), {}};
                for (size_t s = 0; s < pass.states.size(); ++s) {
                    const State& state = pass.states[s];
                    std::pair<uint32_t, uint32_t> offsets = stateValue(state, uint32_t(t), uint32_t(p), uint32_t(s));
                    // Each state adds four words to this flat list, which is why the state count
                    // written later is size() / 4.
                    passRecord.states.insert(passRecord.states.end(),
                                             {state.info->operation, uint32_t(state.index), offsets.first, offsets.second});
                }
                record.passes.push_back(passRecord);
            }
            techniques.push_back(record);
        }

        Words structure;
        structure.u32(uint32_t(m_Effect.parameters.size()));
        structure.u32(uint32_t(m_Effect.techniques.size()));
        // The compiler writes the technique count plus the number of shader
        // objects here; the loaders skip it.
        structure.u32(uint32_t(m_Effect.techniques.size()) + m_iShaderObjects);
        // The next free id equals the number of ids including the unused 0: with three objects,
        // ids 1 to 3 are taken and 4 is written.
        structure.u32(m_iNextObject);
        for (size_t i = 0; i < parameterRecords.size(); ++i) {
            structure.u32(parameterRecords[i].first);
            structure.u32(parameterRecords[i].second);
            structure.u32(0); // flags: not shared
            writeAnnotations(structure, parameterAnnotations[i]);
        }
        for (const TechniqueRecord& technique : techniques) {
            structure.u32(technique.name);
            // Techniques and passes put both of their counts ahead of the annotation records,
            // while a parameter's annotation count directly precedes its records; hence the two
            // separate write helpers.
            structure.u32(uint32_t(technique.annotations.size()));
            structure.u32(uint32_t(technique.passes.size()));
            writeAnnotationRecords(structure, technique.annotations);
            for (const PassRecord& pass : technique.passes) {
                structure.u32(pass.name);
                structure.u32(uint32_t(pass.annotations.size()));
                structure.u32(uint32_t(pass.states.size() / 4));
                writeAnnotationRecords(structure, pass.annotations);
                structure.words(pass.states);
            }
        }
        structure.u32(uint32_t(m_Strings.size()));
        structure.u32(uint32_t(m_Resources.size()));
        for (const ObjectData& object : m_Strings) {
            structure.u32(object.id);
            structure.block(object.text.c_str(), uint32_t(object.text.size() + 1));
        }
        for (const Resource& resource : m_Resources) {
            structure.u32(resource.technique);
            structure.u32(resource.pass);
            structure.u32(noElement);
            structure.u32(resource.state);
            structure.u32(resource.usage);
            structure.block(resource.data.data(), uint32_t(resource.data.size()));
        }

        Words file;
        file.u32(effectTag);
        // The size of the data area doubles as the offset of the structure block, since offsets
        // count from the byte after these two words. An effect without parameters and techniques
        // has a 4-byte data area, so 4 is written and the structure starts at byte 12 of the file.
        file.u32(m_Data.offset());
        std::vector<uint8_t> bytes = file.bytes();
        bytes.insert(bytes.end(), m_Data.bytes().begin(), m_Data.bytes().end());
        bytes.insert(bytes.end(), structure.bytes().begin(), structure.bytes().end());
        return bytes;
    }

private:
    // Returns the offset of the length word, not of the first character. A name that occurs twice
    // is stored twice; only the empty name is shared.
    uint32_t name(const std::string& text)
    {
        if (text.empty())
            return 0;
        uint32_t offset = m_Data.offset();
        m_Data.block(text.c_str(), uint32_t(text.size() + 1));
        return offset;
    }

    // The names live in the same data area as the definition, so they are appended first and the
    // definition's offset is taken afterwards. Taken any earlier, it would point at a name instead
    // of the type word.
    uint32_t typeDefinition(const Type& type, const std::string& typeName, const std::string& semantic)
    {
        uint32_t nameOffset = name(typeName);
        uint32_t semanticOffset = name(semantic);
        TypeCode code = typeCode(type);
        uint32_t offset = m_Data.offset();
        m_Data.u32(code.type);
        m_Data.u32(code.typeClass);
        m_Data.u32(nameOffset);
        m_Data.u32(semanticOffset);
        m_Data.u32(0); // not an array
        // A vector stores columns before rows, a matrix or scalar rows before columns, so float4
        // ends in 4, 1. Objects have no dimensions and stop after the fifth word.
        if (code.typeClass == D3DXPC_VECTOR) {
            m_Data.u32(uint32_t(type.columns));
            m_Data.u32(uint32_t(type.rows));
        } else if (code.typeClass != D3DXPC_OBJECT) {
            m_Data.u32(uint32_t(type.rows));
            m_Data.u32(uint32_t(type.columns));
        }
        return offset;
    }

    // Numeric values are stored in place; strings and textures as the id of
    // an object, strings with their text in the object list.
    uint32_t value(const Type& type, const Value& value)
    {
        uint32_t offset = m_Data.offset();
        if (type.isNumeric()) {
            // The words go out exactly as listed, so their number has to match the rows and
            // columns in the type definition.
            m_Data.words(value.components);
        } else {
            // A string or texture takes an id even when it has no text, so an id in the data area
            // need not have an entry in the string list.
            uint32_t id = newObject();
            m_Data.u32(id);
            if (type.base == BaseType::String && value.isSet)
                m_Strings.push_back({id, value.text});
        }
        return offset;
    }

    std::vector<std::pair<uint32_t, uint32_t>> annotations(const std::vector<Annotation>& list)
    {
        std::vector<std::pair<uint32_t, uint32_t>> records;
        for (const Annotation& annotation : list) {
            uint32_t typeOffset = typeDefinition(annotation.type, annotation.name, std::string());
            records.push_back({typeOffset, value(annotation.type, annotation.value)});
        }
        return records;
    }

    static void writeAnnotationRecords(Words& out, const std::vector<std::pair<uint32_t, uint32_t>>& records)
    {
        for (const auto& record : records) {
            out.u32(record.first);
            out.u32(record.second);
        }
    }
    static void writeAnnotations(Words& out, const std::vector<std::pair<uint32_t, uint32_t>>& records)
    {
        out.u32(uint32_t(records.size()));
        writeAnnotationRecords(out, records);
    }

    // Type and value of a state. A null shader or texture is the integer 0,
    // which the loaders take as "no object".
    std::pair<uint32_t, uint32_t> stateValue(const State& state, uint32_t technique, uint32_t pass, uint32_t index)
    {
        // Taken before the switch because each case appends its single value word first; the type
        // definition follows behind it.
        uint32_t valueOffset = m_Data.offset();
        Type type;
        switch (state.kind) {
        case StateKind::Number:
            type.base = state.numberType;
            m_Data.u32(state.bits);
            break;
        case StateKind::Null:
            type.base = BaseType::Int;
            m_Data.u32(0);
            break;
        case StateKind::TextureReference: {
            type.base = BaseType::Texture;
            // This id belongs to the state's own object and differs from the one the texture
            // parameter received in value(). The link between the two is the parameter name in the
            // resource.
            m_Data.u32(newObject());
            Resource resource{technique, pass, index, usageReference, {}};
            resource.data.assign(state.reference.begin(), state.reference.end());
            // The terminator counts towards the stored length; block() adds the padding when the
            // resource is written.
            resource.data.push_back(0);
            m_Resources.push_back(resource);
            break;
        }
        case StateKind::Shader: {
            bool pixel = state.info->value == StateValue::PixelShader;
            m_Data.u32(newObject());
            ++m_iShaderObjects;
            std::vector<uint32_t> code =
                assembleShader(state.shader, m_Effect, pixel ? ShaderKind::Pixel : ShaderKind::Vertex);
            Resource resource{technique, pass, index, usageShader, {}};
            resource.data.resize(code.size() * sizeof(uint32_t));
            std::memcpy(resource.data.data(), code.data(), resource.data.size());
            m_Resources.push_back(resource);
            // Written out here because BaseType has no shader member. The five words have the same
            // layout that typeDefinition() gives an object without name and semantic.
            uint32_t typeOffset = m_Data.offset();
            m_Data.u32(pixel ? D3DXPT_PIXELSHADER : D3DXPT_VERTEXSHADER);
            m_Data.u32(D3DXPC_OBJECT);
            m_Data.u32(0);
            m_Data.u32(0);
            m_Data.u32(0);
            return {typeOffset, valueOffset};
        }
        }
        return {typeDefinition(type, std::string(), std::string()), valueOffset};
    }

    uint32_t newObject() { return m_iNextObject++; }

    // Held by reference, so the description has to outlive the builder.
    const EffectDescription& m_Effect;
    Words m_Data;
    std::vector<ObjectData> m_Strings;
    std::vector<Resource> m_Resources;
    uint32_t m_iNextObject = 1; // object 0 is never handed out
    uint32_t m_iShaderObjects = 0;
};

} // namespace

std::vector<uint8_t> writeEffect(const EffectDescription& effect)
{
    return EffectBuilder(effect).build();
}

} // namespace fxc
