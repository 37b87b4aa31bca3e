/*
 * Turns the text of an effect description into an EffectDescription, or throws a DescriptionError
 * with a line number at the first fault it meets. parseEffectDescription goes line by line:
 * tokenize cuts a line into tokens, a LineReader walks them, and the first word selects the parse
 * function. Position decides nesting, as a pass joins the latest technique and a state the latest
 * pass. The lines of an asm block are kept as text for the assembler, apart from its bind lines.
 * Names are resolved at the end by checkDescription, when all parameters are known.
 */
#include "EffectDescription.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

namespace fxc {

// Gives null for an unknown name. The pointer leads into the parameters vector and is valid until
// that vector changes; checkDescription uses it after the last parameter has been added.
const Parameter* EffectDescription::findParameter(const std::string& name) const
{
    for (const Parameter& parameter : parameters)
        if (parameter.name == name)
            return &parameter;
    return nullptr;
}

namespace {

// End is never put into a token list; LineReader::peek() hands it out once the tokens are used up.
enum class TokenKind { Identifier, Number, String, Symbol, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text; // identifier, number as written, decoded string, or the symbol
};

// The cast matters for bytes above 127: where char is signed they are negative, and the ctype
// functions are undefined for such values.
bool isIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// "0x1F", "-0x1F": hexadecimal; other numbers are decimal.
bool isHexNumber(const std::string& number)
{
    // Skips one sign, so "-0x1F" is examined from its second character. A bare "0x" counts as
    // hexadecimal too and is refused later, when strtoll stops at the x.
    size_t digits = (!number.empty() && (number[0] == '-' || number[0] == '+')) ? 1 : 0;
    return number.size() >= digits + 2 && number[digits] == '0'
           && (number[digits + 1] == 'x' || number[digits + 1] == 'X');
}

// Splits one description line into tokens; a comment ends the line.
std::vector<Token> tokenize(const std::string& line, int lineNumber)
{
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '#' || (c == '/' && i + 1 < line.size() && line[i + 1] == '/')) {
            // A single slash is no comment and ends up as an unexpected character. Comment signs
            // within quotes are not seen here, because the string branch consumes the whole
            // string.
            break;
        } else if (isIdentifierStart(c)) {
            size_t start = i;
            while (i < line.size() && isIdentifierChar(line[i]))
                ++i;
            tokens.push_back({TokenKind::Identifier, line.substr(start, i - start)});
        } else if (isDigit(c) || ((c == '-' || c == '+' || c == '.') && i + 1 < line.size()
                                  && (isDigit(line[i + 1]) || line[i + 1] == '.'))) {
            // A sign or a dot starts a number only if a digit or dot follows, so "-.5" is one
            // token while the sign in "- 5" is refused as an unexpected character.
            size_t start = i;
            ++i;
            // Three characters are enough to see a sign and "0x". It must be known early because e
            // is a digit in hexadecimal: "1e-5" is one number, but "0x1e-5" is split into "0x1e"
            // and "-5".
            bool hex = isHexNumber(line.substr(start, 3));
            while (i < line.size()) {
                char d = line[i];
                bool exponentSign = !hex && (d == '-' || d == '+') && (line[i - 1] == 'e' || line[i - 1] == 'E');
                // Letters are taken along on purpose of the later check: "12abc" stays one token
                // and is refused as a number, instead of passing as 12 followed by a name.
                if (!isIdentifierChar(d) && d != '.' && !exponentSign)
                    break;
                ++i;
            }
            tokens.push_back({TokenKind::Number, line.substr(start, i - start)});
        } else if (c == '"') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    // The length is tested first, so a backslash as the last character of the line
                    // is reported rather than read past. The escaped character is then added as it
                    // is, which keeps an escaped quote from closing the string.
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\'))
                        throw DescriptionError(lineNumber, "unknown escape in string (only \\\" and \\\\ are known)");
                    d = line[i++];
                }
                text += d;
            }
            // Only one line is visible here, so a string cannot continue on the next one.
            if (!closed)
                throw DescriptionError(lineNumber, "string is not closed");
            tokens.push_back({TokenKind::String, text});
        } else if (c != '\0' && std::strchr("=:[]<>,", c)) {
            // strchr also finds the zero that ends its list, so without the zero test in the
            // condition a zero byte would be taken for a symbol.
            tokens.push_back({TokenKind::Symbol, std::string(1, c)});
            ++i;
        } else {
            throw DescriptionError(lineNumber, std::string("unexpected character '") + c + "'");
        }
    }
    return tokens;
}

// Walks the tokens of one line.
class LineReader {
public:
    LineReader(std::vector<Token> tokens, int line) : m_Tokens(std::move(tokens)), m_iLine(line) {}

    int line() const { return m_iLine; }
    bool atEnd() const { return m_Pos >= m_Tokens.size(); }
    // Past the last token this gives a shared End token, so callers may look at kind and text
    // without asking atEnd(). The reference stays valid after next(), which moves the position and
    // leaves the tokens alone.
    const Token& peek() const
    {
        static const Token end;
        return atEnd() ? end : m_Tokens[m_Pos];
    }
    bool peekSymbol(const char* symbol) const { return peek().kind == TokenKind::Symbol && peek().text == symbol; }
    bool peekIdentifier(const char* word) const
    {
        return peek().kind == TokenKind::Identifier && peek().text == word;
    }
    // Returns a copy and stays put at the end of the line, so calling it too often does no harm.
    Token next()
    {
        Token token = peek();
        if (!atEnd())
            ++m_Pos;
        return token;
    }

    // The argument completes the message: identifier("a pass name") on the token 3 reports
    // "expected a pass name, found '3'".
    std::string identifier(const char* what)
    {
        if (peek().kind != TokenKind::Identifier)
            fail(std::string("expected ") + what + describeNext());
        return next().text;
    }
    void symbol(const char* symbol)
    {
        if (!peekSymbol(symbol))
            fail(std::string("expected '") + symbol + "'" + describeNext());
        next();
    }
    // Called when a construct is complete, so that leftover words become an error instead of being
    // dropped silently.
    void end()
    {
        if (!atEnd())
            fail("unexpected '" + peek().text + "' at the end of the line");
    }
    // Callers rely on this not returning: parseAnnotation, for one, dereferences its type pointer
    // right after the null check that fails here.
    [[noreturn]] void fail(const std::string& message) const { throw DescriptionError(m_iLine, message); }

    // Begins with a blank or a comma because it is appended directly to an "expected ..." message.
    std::string describeNext() const
    {
        if (atEnd())
            return " at the end of the line";
        return ", found '" + peek().text + "'";
    }

private:
    std::vector<Token> m_Tokens;
    size_t m_Pos = 0;
    int m_iLine;
};

struct TypeName {
    const char* name;
    Type type;
};

// A line that starts with one of these words is read as a parameter. The comparison is exact in
// case, so "texture" declares a parameter while "Texture" goes on to be looked up as a state.
const TypeName typeNames[] = {
    {"bool", {BaseType::Bool, 1, 1}},         {"int", {BaseType::Int, 1, 1}},
    {"float", {BaseType::Float, 1, 1}},       {"float2", {BaseType::Float, 1, 2}},
    {"float3", {BaseType::Float, 1, 3}},      {"float4", {BaseType::Float, 1, 4}},
    {"float4x4", {BaseType::Float, 4, 4}},    {"string", {BaseType::String, 1, 1}},
    {"texture", {BaseType::Texture, 1, 1}},
};

// The result points into the constant table and stays valid for good. Null is an ordinary answer
// here, since the main loop also uses this function to tell parameter lines from state lines.
const Type* findType(const std::string& name)
{
    for (const TypeName& entry : typeNames)
        if (name == entry.name)
            return &entry.type;
    return nullptr;
}

// Hexadecimal is asked first because e and f are digits there: "0x1F" is an integer, while "1e3"
// and "2f" are not.
bool isInteger(const std::string& number)
{
    return isHexNumber(number) || number.find_first_of(".eEfF") == std::string::npos;
}

// Returns the low 32 bits, so signed and unsigned spellings share one form: -1 and 4294967295 both
// give 0xFFFFFFFF.
uint32_t parseInteger(const LineReader& reader, const std::string& number)
{
    if (!isInteger(number))
        reader.fail("expected an integer, found '" + number + "'");
    char* end = nullptr;
    errno = 0;
    // The base is fixed instead of detected, so a leading zero does not mean octal: "010" is ten.
    long long value = std::strtoll(number.c_str(), &end, isHexNumber(number) ? 16 : 10);
    if (*end != '\0')
        reader.fail("'" + number + "' is not a number");
    // Accepts everything from the smallest signed to the largest unsigned 32-bit value. errno
    // covers numbers too long even for 64 bits, which strtoll cuts off at its limits; that is why
    // it is cleared before the call.
    if (errno == ERANGE || value < INT32_MIN || value > UINT32_MAX)
        reader.fail("'" + number + "' does not fit into 32 bits");
    return static_cast<uint32_t>(value);
}

// Gives the bit pattern of the number as a single-precision float: "0.5" and "0.5f" both become
// 0x3F000000. The number must not be empty, which holds for tokens from tokenize.
uint32_t parseFloatBits(const LineReader& reader, const std::string& number)
{
    std::string text = number;
    bool hex = isHexNumber(text);
    // The suffix is dropped from decimal numbers only; the last F of "0x1F" is a digit.
    if (!hex && (text.back() == 'f' || text.back() == 'F'))
        text.pop_back();
    char* end = nullptr;
    errno = 0;
    // A hexadecimal number is read as an integer and then converted, so 0x10 means 16.0 and is not
    // taken as a ready bit pattern.
    double value = hex ? double(std::strtoll(text.c_str(), &end, 16)) : std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0')
        reader.fail("'" + number + "' is not a number");
    // Checked before the cast, since converting a double beyond the float range is undefined.
    // Values too small for a float, such as 1e-60, pass and become zero.
    if (errno == ERANGE || !std::isfinite(value) || std::fabs(value) > 3.4028234663852886e38)
        reader.fail("'" + number + "' is out of the range of a float");
    float single = static_cast<float>(value);
    uint32_t bits;
    // Copying the bytes gets at the bits without reading a float through an integer pointer, which
    // the aliasing rules forbid.
    std::memcpy(&bits, &single, sizeof(bits));
    return bits;
}

// One component of a bool, int or float value.
uint32_t parseComponent(LineReader& reader, BaseType base)
{
    const Token& token = reader.peek();
    if (base == BaseType::Bool) {
        if (token.kind == TokenKind::Identifier && (token.text == "true" || token.text == "false"))
            return reader.next().text == "true" ? 1u : 0u;
        // Compares the spelling and not the value, so "0x1" or "01" is refused for a bool.
        if (token.kind == TokenKind::Number && (token.text == "0" || token.text == "1"))
            return reader.next().text == "1" ? 1u : 0u;
        reader.fail("expected true or false" + reader.describeNext());
    }
    if (token.kind != TokenKind::Number)
        reader.fail("expected a number" + reader.describeNext());
    std::string number = reader.next().text;
    // Anything other than Int is read as a float here, so callers must have dealt with strings and
    // textures before.
    return base == BaseType::Int ? parseInteger(reader, number) : parseFloatBits(reader, number);
}

// The value after '=' for a parameter or an annotation of `type`.
Value parseValue(LineReader& reader, const Type& type)
{
    Value value;
    // Marks a value that was written out, as opposed to the zeros parseParameter fills in.
    value.isSet = true;
    if (type.base == BaseType::Texture)
        reader.fail("a texture takes no value");
    if (type.base == BaseType::String) {
        if (reader.peek().kind != TokenKind::String)
            reader.fail("expected a string in double quotes" + reader.describeNext());
        value.text = reader.next().text;
        // tokenize refuses a zero byte outside quotes but copies it within a string, so it has to
        // be caught here.
        if (value.text.find('\0') != std::string::npos)
            reader.fail("a string cannot hold a zero character");
        return value;
    }
    for (int i = 0; i < type.componentCount(); ++i) {
        // Commas between the numbers are optional: "1, 2 3" gives three values. A comma before the
        // first number or a doubled one fails as "expected a number".
        if (i > 0 && reader.peekSymbol(","))
            reader.next();
        // With three numbers for a float4 this is reached at i = 3 and reports "expected 4 values,
        // found 3".
        if (reader.atEnd())
            reader.fail("expected " + std::to_string(type.componentCount()) + " values, found "
                        + std::to_string(i));
        value.components.push_back(parseComponent(reader, type.base));
    }
    // A numeric value has to be the last thing on its line; a trailing comma is reported here as
    // well.
    if (!reader.atEnd())
        reader.fail("expected " + std::to_string(type.componentCount()) + " values, found more");
    return value;
}

// `annotation <type> <name> = <value>`, after the keyword.
Annotation parseAnnotation(LineReader& reader)
{
    Annotation annotation;
    annotation.line = reader.line();
    std::string typeName = reader.identifier("an annotation type");
    const Type* type = findType(typeName);
    if (!type)
        reader.fail("unknown type '" + typeName + "'");
    if (type->base == BaseType::Texture)
        reader.fail("an annotation cannot be a texture");
    annotation.type = *type;
    annotation.name = reader.identifier("an annotation name");
    reader.symbol("=");
    annotation.value = parseValue(reader, annotation.type);
    // Needed for strings in particular, where parseValue returns without looking at what follows
    // the closing quote.
    reader.end();
    return annotation;
}

// `<type> <name> [: <semantic>] [= <value>]`, with the type already read.
Parameter parseParameter(LineReader& reader, const Type& type)
{
    Parameter parameter;
    parameter.line = reader.line();
    parameter.type = type;
    parameter.name = reader.identifier("a parameter name");
    // The semantic has to come before the value; written the other way round, the colon is refused
    // as part of the value.
    if (reader.peekSymbol(":")) {
        reader.next();
        parameter.semantic = reader.identifier("a semantic");
    }
    if (reader.peekSymbol("=")) {
        reader.next();
        parameter.value = parseValue(reader, type);
    } else if (type.isNumeric()) {
        // A numeric parameter without a value still gets its full number of components. Zero bits
        // read as false, 0 or 0.0, so the base type makes no difference.
        parameter.value.components.assign(type.componentCount(), 0u);
    }
    reader.end();
    return parameter;
}

// A state either requires an index or forbids it, as its StateInfo says. Those without one report
// 0.
int parseIndex(LineReader& reader, const StateInfo& info)
{
    if (info.index == StateIndex::None) {
        if (reader.peekSymbol("["))
            reader.fail(std::string("state ") + info.name + " takes no [index]");
        return 0;
    }
    if (!reader.peekSymbol("["))
        reader.fail(std::string("state ") + info.name + " needs an [index]");
    reader.next();
    if (reader.peek().kind != TokenKind::Number)
        reader.fail("expected an index" + reader.describeNext());
    std::string number = reader.next().text;
    uint32_t index = parseInteger(reader, number);
    // Stage indices run from 0 to 7, those of other indexed states from 0 to 15. Negative input
    // needs no check of its own: -1 arrives as 4294967295 and fails the limit.
    uint32_t limit = info.index == StateIndex::Stage ? 8 : 16;
    if (index >= limit)
        reader.fail(std::string("index of ") + info.name + " must be below " + std::to_string(limit));
    reader.symbol("]");
    return static_cast<int>(index);
}

// `<state>[<index>] = <value>` inside a pass; an asm block is read by the
// caller.
State parseState(LineReader& reader)
{
    State state;
    state.line = reader.line();
    std::string name = reader.identifier("a state");
    state.info = findState(name);
    if (!state.info)
        reader.fail("unknown state '" + name + "'");
    const StateInfo& info = *state.info;
    // The state has to be looked up first, because its info decides whether an index is expected
    // and how large it may be.
    state.index = parseIndex(reader, info);
    reader.symbol("=");

    bool isShaderState = info.value == StateValue::VertexShader || info.value == StateValue::PixelShader;
    // The words null and asm are handled before the general cases, so the branches further down
    // can treat whatever else a shader or texture state is given as an error.
    if (reader.peekIdentifier("null")) {
        reader.next();
        if (!isShaderState && info.value != StateValue::Texture)
            reader.fail(std::string("state ") + info.name + " cannot be null");
        state.kind = StateKind::Null;
    } else if (reader.peekIdentifier("asm")) {
        reader.next();
        if (!isShaderState)
            reader.fail(std::string("state ") + info.name + " takes no shader");
        // Only the kind is set here; parseEffectDescription sees it and collects the lines of the
        // block. The end() below makes sure that nothing follows "asm" on this line.
        state.kind = StateKind::Shader;
    } else if (reader.peekSymbol("<")) {
        reader.next();
        if (info.value != StateValue::Texture)
            reader.fail(std::string("state ") + info.name + " takes no parameter reference");
        state.kind = StateKind::TextureReference;
        // Just the name is stored. Whether such a parameter exists and is a texture is settled in
        // checkDescription.
        state.reference = reader.identifier("a texture parameter name");
        reader.symbol(">");
    } else if (isShaderState) {
        reader.fail(std::string("state ") + info.name + " takes an asm block or null");
    } else if (info.value == StateValue::Texture) {
        reader.fail("state Texture takes a <texture parameter> or null");
    } else {
        state.kind = StateKind::Number;
        const Token& token = reader.peek();
        // true and false are accepted for numeric states other than float ones and keep the type
        // Bool.
        if (token.kind == TokenKind::Identifier && (token.text == "true" || token.text == "false")) {
            if (info.value == StateValue::Float)
                reader.fail(std::string("state ") + info.name + " takes a number");
            state.numberType = BaseType::Bool;
            state.bits = parseComponent(reader, BaseType::Bool);
        } else if (token.kind == TokenKind::Number) {
            // The state decides how the digits are read: 1 becomes the bits of 1.0f for a float
            // state and the integer 1 otherwise, where "1.5" is refused by parseInteger.
            state.numberType = info.value == StateValue::Float ? BaseType::Float : BaseType::Int;
            state.bits = parseComponent(reader, state.numberType);
        } else {
            reader.fail(std::string("state ") + info.name + " takes a number" + reader.describeNext());
        }
    }
    reader.end();
    return state;
}

// `bind <parameter> <register>` inside an asm block.
ShaderBinding parseBinding(LineReader& reader)
{
    ShaderBinding binding;
    binding.line = reader.line();
    reader.next(); // "bind"
    binding.parameter = reader.identifier("a parameter name");
    std::string reg = reader.identifier("a register (c#, i# or b#)");
    reader.end();
    // One letter and one to three digits: "c12" gives kind c and index 12. The length limit also
    // keeps the number small enough for atoi.
    bool valid = reg.size() >= 2 && (reg[0] == 'c' || reg[0] == 'i' || reg[0] == 'b') && reg.size() <= 4;
    for (size_t i = 1; valid && i < reg.size(); ++i)
        valid = isDigit(reg[i]);
    if (!valid)
        reader.fail("expected a register (c#, i# or b#), found '" + reg + "'");
    binding.registerKind = reg[0];
    binding.registerIndex = std::atoi(reg.c_str() + 1);
    // This allows c0 to c255, i0 to i15 and b0 to b15.
    int limit = binding.registerKind == 'c' ? 256 : 16;
    if (binding.registerIndex >= limit)
        reader.fail("register " + reg + " does not exist");
    return binding;
}

// Gives an empty string for a line of blanks, so indented bind and endasm lines can be compared
// from their first character.
std::string trimmed(const std::string& line)
{
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos)
        return std::string();
    size_t end = line.find_last_not_of(" \t\r");
    return line.substr(start, end - start + 1);
}

// Empty lines are kept because a line's place in the result is its number less one: "a\n\nb" gives
// three lines. A final line break adds none, so "a\nb\n" gives two.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            if (start < text.size())
                lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Removes the carriage return of Windows line ends, which would otherwise be carried into the
    // shader text.
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    return lines;
}

// The error names the line of the second declaration. Names need to be unique per owner, so two
// passes may both have an annotation of the same name.
void checkUniqueAnnotations(const std::vector<Annotation>& annotations)
{
    std::set<std::string> names;
    for (const Annotation& annotation : annotations)
        if (!names.insert(annotation.name).second)
            throw DescriptionError(annotation.line, "annotation '" + annotation.name + "' is declared twice");
}

// Checks that need the whole description: names, references and bindings.
void checkDescription(const EffectDescription& effect, int lastLine)
{
    // This runs before any reference is resolved, so findParameter has a single possible match for
    // each name further down.
    std::set<std::string> names;
    for (const Parameter& parameter : effect.parameters) {
        if (!names.insert(parameter.name).second)
            throw DescriptionError(parameter.line, "parameter '" + parameter.name + "' is declared twice");
        checkUniqueAnnotations(parameter.annotations);
    }
    if (effect.techniques.empty())
        throw DescriptionError(lastLine, "the effect has no technique");

    std::set<std::string> techniqueNames;
    for (const Technique& technique : effect.techniques) {
        if (!techniqueNames.insert(technique.name).second)
            throw DescriptionError(technique.line, "technique '" + technique.name + "' is declared twice");
        checkUniqueAnnotations(technique.annotations);
        if (technique.passes.empty())
            throw DescriptionError(technique.line, "technique '" + technique.name + "' has no pass");
        // Created anew for each technique, so passes of different techniques may share a name.
        std::set<std::string> passNames;
        for (const Pass& pass : technique.passes) {
            if (!passNames.insert(pass.name).second)
                throw DescriptionError(pass.line, "pass '" + pass.name + "' is declared twice");
            checkUniqueAnnotations(pass.annotations);
            for (const State& state : pass.states) {
                if (state.kind == StateKind::TextureReference) {
                    const Parameter* target = effect.findParameter(state.reference);
                    if (!target)
                        throw DescriptionError(state.line, "unknown parameter '" + state.reference + "'");
                    if (target->type.base != BaseType::Texture)
                        throw DescriptionError(state.line, "parameter '" + state.reference + "' is no texture");
                }
                // Belongs to a single state: one parameter may be bound in both the vertex and the
                // pixel shader of a pass, but not twice in the same one.
                std::set<std::string> bound;
                for (const ShaderBinding& binding : state.shader.bindings) {
                    const Parameter* target = effect.findParameter(binding.parameter);
                    if (!target)
                        throw DescriptionError(binding.line, "unknown parameter '" + binding.parameter + "'");
                    // Base type and register letter must agree: a float4 goes into a c register,
                    // an int into i and a bool into b. Zero marks strings and textures, which have
                    // no register.
                    char expected = target->type.base == BaseType::Float ? 'c'
                                    : target->type.base == BaseType::Int ? 'i'
                                    : target->type.base == BaseType::Bool ? 'b' : 0;
                    if (!expected)
                        throw DescriptionError(binding.line,
                                               "parameter '" + binding.parameter + "' cannot go into a register");
                    if (binding.registerKind != expected)
                        throw DescriptionError(binding.line, "parameter '" + binding.parameter + "' needs "
                                                                 + (expected == 'i' ? "an i" : std::string("a ") + expected)
                                                                 + "# register");
                    if (!bound.insert(binding.parameter).second)
                        throw DescriptionError(binding.line, "parameter '" + binding.parameter + "' is bound twice");
                }
            }
        }
    }
}

} // namespace

EffectDescription parseEffectDescription(const std::string& text)
{
    EffectDescription effect;
    // The mark has to go, or tokenize would stumble over its first byte. It sits within the first
    // line, so line numbers do not shift.
    const bool hasByteOrderMark = text.compare(0, 3, "\xEF\xBB\xBF") == 0;
    std::vector<std::string> lines = splitLines(hasByteOrderMark ? text.substr(3) : text);
    // Where the next annotation line goes, or null if none may follow. It points into vectors that
    // can move when they grow, so each branch that adds a technique, pass or parameter must set it
    // again right after the push.
    std::vector<Annotation>* annotationOwner = nullptr;

    for (size_t i = 0; i < lines.size(); ++i) {
        int lineNumber = static_cast<int>(i) + 1;
        LineReader reader(tokenize(lines[i], lineNumber), lineNumber);
        if (reader.atEnd())
            continue;

        if (reader.peekIdentifier("technique")) {
            reader.next();
            Technique technique;
            technique.line = lineNumber;
            technique.name = reader.identifier("a technique name");
            reader.end();
            effect.techniques.push_back(technique);
            annotationOwner = &effect.techniques.back().annotations;
        } else if (reader.peekIdentifier("pass")) {
            reader.next();
            if (effect.techniques.empty())
                reader.fail("a pass must follow a technique");
            Pass pass;
            pass.line = lineNumber;
            pass.name = reader.identifier("a pass name");
            reader.end();
            effect.techniques.back().passes.push_back(pass);
            annotationOwner = &effect.techniques.back().passes.back().annotations;
        } else if (reader.peekIdentifier("annotation")) {
            reader.next();
            if (!annotationOwner)
                reader.fail("an annotation must follow a parameter, technique or pass");
            annotationOwner->push_back(parseAnnotation(reader));
        } else if (reader.peek().kind == TokenKind::Identifier && findType(reader.peek().text)) {
            // The type word is taken before the position check, but both failures still carry this
            // line's number.
            const Type type = *findType(reader.next().text);
            if (!effect.techniques.empty())
                reader.fail("parameters must come before the first technique");
            effect.parameters.push_back(parseParameter(reader, type));
            annotationOwner = &effect.parameters.back().annotations;
        } else if (reader.peek().kind == TokenKind::Identifier) {
            if (effect.techniques.empty() || effect.techniques.back().passes.empty()) {
                // Outside a pass, a known state name gets the message about its place, while any
                // other word is most likely a mistyped type and is reported as such.
                if (!findState(reader.peek().text))
                    reader.fail("unknown type '" + reader.peek().text + "'");
                reader.fail("a state must be inside a pass");
            }
            State state = parseState(reader);
            if (state.kind == StateKind::Shader) {
                // The block runs to `endasm`; each line keeps its place so the
                // assembler's line numbers map back onto the description.
                state.shader.firstLine = lineNumber + 1;
                bool closed = false;
                // Advances the outer index as well, so the block's lines are not parsed as
                // description lines. On endasm the index rests on that line and the outer loop
                // steps past it.
                for (++i; i < lines.size(); ++i) {
                    int asmLine = static_cast<int>(i) + 1;
                    std::string line = trimmed(lines[i]);
                    if (line == "endasm") {
                        closed = true;
                        break;
                    }
                    // The blank or tab is part of the test, so an instruction or label that merely
                    // begins with "bind" stays in the shader text.
                    if (line.compare(0, 5, "bind ") == 0 || line.compare(0, 5, "bind\t") == 0) {
                        LineReader bindReader(tokenize(line, asmLine), asmLine);
                        state.shader.bindings.push_back(parseBinding(bindReader));
                        line.clear();
                    } else {
                        line = lines[i];
                    }
                    state.shader.text += line + "\n";
                }
                // Reported at the line that opened the block, since the search has run to the end
                // of the text.
                if (!closed)
                    throw DescriptionError(lineNumber, "asm block has no endasm");
            }
            effect.techniques.back().passes.back().states.push_back(state);
            // An annotation directly after a state has no owner and is refused, instead of being
            // added to the pass above.
            annotationOwner = nullptr;
        } else {
            reader.fail("unexpected '" + reader.peek().text + "'");
        }
    }

    // An empty text has no lines, so 1 is passed to keep the report about the absent technique on
    // a valid line number.
    checkDescription(effect, lines.empty() ? 1 : static_cast<int>(lines.size()));
    return effect;
}

} // namespace fxc
