// The effect tool: descriptions written to a temporary folder are turned into
// effect files by the built tool, which D3DX then loads; faulty descriptions
// are refused with the file and line of the fault.
#include "tools/ToolRun.h"
#include "tools/fxc/EffectTestKit.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

using effecttest::Com;

namespace {

using tooltest::fileExists;
using tooltest::narrow;
using tooltest::ToolRun;
using tooltest::writeText;

// Fixes the tool name, so the tests pass only the command line arguments.
ToolRun runTool(const std::wstring& arguments) { return tooltest::runTool(L"fxc", arguments); }

// Gives each test a work folder in which descriptions and the effects made from them lie side by
// side. No device is needed at this level; EffectToolOnDevice adds one.
class EffectTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tool's path is built from this variable. Stopping here gives a clear message instead
        // of a tool that cannot be started.
        ASSERT_FALSE(effecttest::folderFromEnvironment("ORVIDE_BUILD_DIR").empty()) << "ORVIDE_BUILD_DIR is not set";
        m_Folder = tz2test::makeTempFolder(L"fxc");
    }

    // Writes <name>.fxd, runs the tool on it; the effect is <name>.fx.
    ToolRun build(const std::wstring& name, const std::string& description)
    {
        // The tool gets the folder first and the description second, each in quotes so that spaces
        // in a path do not split it. The write is checked with EXPECT because ASSERT cannot be
        // used in a function that returns a value.
        std::wstring path = m_Folder + L"/" + name + L".fxd";
        EXPECT_TRUE(writeText(path, description));
        return runTool(L"\"" + m_Folder + L"\" \"" + path + L"\"");
    }
    std::wstring effectPath(const std::wstring& name) const { return m_Folder + L"/" + name + L".fx"; }

    std::wstring m_Folder;
};

// One description the tool must refuse. `line` counts from 1 within `description`, and `message`
// needs to be only a part of the reported text.
struct FaultCase {
    const char* name;
    const char* description;
    int line;
    const char* message;
};

const FaultCase faultCases[] = {
    {"unknown state", "technique T\npass P\n    ZEnable = false\n    ZEnabel = false\n", 4, "unknown state 'ZEnabel'"},
    {"unknown type", "float5 g_v\ntechnique T\npass P\n", 1, "unknown type 'float5'"},
    {"too few values", "float4 g_v = 1, 2, 3\ntechnique T\npass P\n", 1, "expected 4 values, found 3"},
    {"integer state given a fraction", "technique T\npass P\nCullMode = 1.5\n", 3, "expected an integer"},
    {"state outside a pass", "technique T\nZEnable = true\npass P\n", 2, "a state must be inside a pass"},
    {"string not closed", "string g_s = \"open\ntechnique T\npass P\n", 1, "string is not closed"},
    {"parameter declared twice", "float g_f\nint g_f\ntechnique T\npass P\n", 2, "parameter 'g_f' is declared twice"},
    {"parameter after a technique", "technique T\npass P\nfloat g_f\n", 3, "parameters must come before"},
    {"no technique", "float g_f\n\n", 2, "the effect has no technique"},
    {"empty file", "", 1, "the effect has no technique"},
    {"technique without pass", "technique T\n", 1, "technique 'T' has no pass"},
    {"annotation after a state", "technique T\npass P\nZEnable = true\nannotation int A = 1\n", 4,
     "an annotation must follow a parameter, technique or pass"},
    {"sampler index out of range", "technique T\npass P\nMinFilter[16] = 1\n", 3, "must be below 16"},
    {"render state with an index", "technique T\npass P\nZEnable[0] = true\n", 3, "takes no [index]"},
    {"reference to a missing parameter", "technique T\npass P\nTexture[0] = <g_tx>\n", 3, "unknown parameter 'g_tx'"},
    {"reference to a parameter that is no texture", "float4 g_v\ntechnique T\npass P\nTexture[0] = <g_v>\n", 4,
     "is no texture"},
    {"asm block without end", "technique T\npass P\nPixelShader = asm\nps_2_0\nmov oC0, c0\n", 3, "has no endasm"},
    {"assembler refuses a line",
     "technique T\npass P\nPixelShader = asm\n  ps_2_0\n  mov oC0, c0\n  bogus r0, r1\nendasm\n", 6,
     "shader assembly failed"},
    {"vertex code in the pixel shader", "technique T\npass P\nPixelShader = asm\nvs_2_0\nmov oPos, c0\nendasm\n", 3,
     "PixelShader needs a ps_ shader"},
    {"bind to a register of the wrong kind",
     "int g_i\ntechnique T\npass P\nPixelShader = asm\nbind g_i c0\nps_2_0\nmov oC0, c0\nendasm\n", 5,
     "needs an i# register"},
    {"bind to a missing parameter",
     "technique T\npass P\nPixelShader = asm\nbind g_v c0\nps_2_0\nmov oC0, c0\nendasm\n", 4,
     "unknown parameter 'g_v'"},
    {"binds sharing registers",
     "float4x4 g_m\nfloat4 g_v\ntechnique T\npass P\nVertexShader = asm\nbind g_m c0\nbind g_v c3\nvs_2_0\nmov oPos, "
     "c0\nendasm\n",
     7, "share a register"},
};

// Runs each row through the same file name, so the stale file is planted again before each build.
TEST_F(EffectTool, FaultyDescriptionsAreRefusedNamingFileAndLine)
{
    for (const FaultCase& row : faultCases) {
        SCOPED_TRACE(row.name);
        // A stale effect from an earlier good build must not survive.
        ASSERT_TRUE(writeText(effectPath(L"faulty"), "stale"));
        ToolRun run = build(L"faulty", row.description);
        // Exactly 1 is required, because ToolRun starts out as 0xffffffff: a tool that never ran
        // cannot pass for one that refused its input.
        EXPECT_EQ(run.exitCode, 1u);
        std::string where = narrow(m_Folder) + "/faulty.fxd(" + std::to_string(row.line) + "): error: ";
        EXPECT_NE(run.errors.find(where), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(row.message), std::string::npos) << run.errors;
        EXPECT_FALSE(fileExists(effectPath(L"faulty")));
    }
}

// The counterpart of the refusals: the smallest valid description, and two variations in encoding
// and line ends that must be accepted without a word.
TEST_F(EffectTool, GoodDescriptionsWriteAnEffectAndSayNothing)
{
    // In the second row the escape \xBF ends at the "t" of "technique" only because t is no hex
    // digit. A text starting with a letter from a to f would be swallowed into the escape.
    const struct {
        const char* name;
        std::string description;
    } cases[] = {
        {"plain", "technique T\npass P\n"},
        {"byte order mark and CRLF line ends", "\xEF\xBB\xBFtechnique T\r\npass P\r\n    ZEnable = false\r\n"},
        {"no line end at the end", "technique T\npass P"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Removing the previous row's effect makes the existence check below prove that this run
        // wrote it. The result is ignored, since the first row may have nothing to remove.
        _wremove(effectPath(L"good").c_str());
        ToolRun run = build(L"good", row.description);
        EXPECT_EQ(run.exitCode, 0u);
        // The string holds standard output and standard error together, so even a progress message
        // would fail here.
        EXPECT_EQ(run.errors, "");
        EXPECT_TRUE(fileExists(effectPath(L"good")));
    }
}

// Adds a Direct3D device, so that effects can be loaded by D3DX and examined as a program would
// see them.
class EffectToolOnDevice : public EffectTool {
protected:
    void SetUp() override
    {
        EffectTool::SetUp();
        // The pixel checks in BoundParametersReachTheShaders are worked out for a 64 x 64 back
        // buffer and must be recalculated if this size changes.
        ASSERT_TRUE(m_Device.create(64, 64));
    }

    // Builds and loads in one step. Failures are recorded without ending the test, and the result
    // may be empty, so callers assert on it before use.
    Com<ID3DXEffect> buildAndLoad(const std::wstring& name, const std::string& description)
    {
        ToolRun run = build(name, description);
        EXPECT_EQ(run.exitCode, 0u) << run.errors;
        // Starts as a failure, so the check below passes only if loadEffect really stored a
        // success.
        HRESULT hr = E_FAIL;
        Com<ID3DXEffect> effect = m_Device.loadEffect(effectPath(name), &hr);
        EXPECT_EQ(hr, D3D_OK);
        return effect;
    }

    // A member of the fixture outlives the local variables of a test body, so effects and textures
    // are released before the device is.
    effecttest::Device m_Device;
};

// Shared by the parameter and the annotation test. The values mix the accepted spellings:
// separated by commas or blanks, an exponent, a hex number, escaped quotes and both comment
// styles. An annotation belongs to the nearest parameter, technique or pass above it, so moving a
// line can change its owner.
const char* const typesDescription = R"(# every parameter type
bool g_bFlag : FLAG = true
int g_iCount = -7
float g_fScale : SCALE = 2.5
float2 g_vPair = 1 2
float3 g_vTriple = 1.5, -2, 3e2
float4 g_vQuad : QUAD = 0.25, 0.5, 0.75, 1    // trailing comment
float4x4 g_mMatrix = 1,2,3,4, 5,6,7,8, 9,10,11,12, 13,14,15,16
string g_sName = "say \"hi\" \\ bye"
annotation string UIName = "Name"
annotation int Order = 0x10
texture g_txColor : DIFFUSE
annotation bool Hidden = false
float4 g_vZero

technique First
annotation string Parameter0 = "g_vQuad"
annotation float4 Parameter0Def = 1, 2, 3, 4
annotation float Weight = 0.5
pass A
annotation string Comment = "first pass"
pass B
technique Second
pass Only
    ZEnable = true
)";

// What D3DX should report for one parameter. A null `semantic` means that none may be present, and
// empty `floats` means that the value is not compared in the loop.
struct ParameterCase {
    const char* name;
    D3DXPARAMETER_CLASS typeClass;
    D3DXPARAMETER_TYPE type;
    UINT rows, columns;
    const char* semantic;
    std::vector<float> floats; // expected value, for float parameters
};

TEST_F(EffectToolOnDevice, ParametersKeepTypesSemanticsAndDefaults)
{
    Com<ID3DXEffect> effect = buildAndLoad(L"types", typesDescription);
    ASSERT_TRUE(effect);

    // The row count is compared with the effect's parameter count, so a parameter added to
    // typesDescription needs a row here as well. g_vTriple's 3e2 is expected as 300, and g_vZero,
    // which has no default in the description, as four zeros.
    const ParameterCase cases[] = {
        {"g_bFlag", D3DXPC_SCALAR, D3DXPT_BOOL, 1, 1, "FLAG", {}},
        {"g_iCount", D3DXPC_SCALAR, D3DXPT_INT, 1, 1, nullptr, {}},
        {"g_fScale", D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, "SCALE", {2.5f}},
        {"g_vPair", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 2, nullptr, {1, 2}},
        {"g_vTriple", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 3, nullptr, {1.5f, -2, 300}},
        {"g_vQuad", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, "QUAD", {0.25f, 0.5f, 0.75f, 1}},
        {"g_mMatrix",
         D3DXPC_MATRIX_ROWS,
         D3DXPT_FLOAT,
         4,
         4,
         nullptr,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"g_sName", D3DXPC_OBJECT, D3DXPT_STRING, 0, 0, nullptr, {}},
        {"g_txColor", D3DXPC_OBJECT, D3DXPT_TEXTURE, 0, 0, "DIFFUSE", {}},
        {"g_vZero", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, nullptr, {0, 0, 0, 0}},
    };
    D3DXEFFECT_DESC effectDesc;
    ASSERT_EQ(effect->GetDesc(&effectDesc), D3D_OK);
    EXPECT_EQ(effectDesc.Parameters, UINT(sizeof(cases) / sizeof(cases[0])));
    EXPECT_EQ(effectDesc.Techniques, 2u);

    for (const ParameterCase& row : cases) {
        SCOPED_TRACE(row.name);
        D3DXHANDLE parameter = effect->GetParameterByName(nullptr, row.name);
        ASSERT_NE(parameter, nullptr);
        D3DXPARAMETER_DESC desc;
        ASSERT_EQ(effect->GetParameterDesc(parameter, &desc), D3D_OK);
        EXPECT_EQ(desc.Class, row.typeClass);
        EXPECT_EQ(desc.Type, row.type);
        // Strings and textures have no meaningful shape, so the zeros in their rows are
        // placeholders and are not compared.
        if (row.typeClass != D3DXPC_OBJECT) {
            EXPECT_EQ(desc.Rows, row.rows);
            EXPECT_EQ(desc.Columns, row.columns);
        }
        if (row.semantic)
            EXPECT_STREQ(desc.Semantic, row.semantic);
        else
            EXPECT_EQ(desc.Semantic, nullptr);
        // GetValue takes a size in bytes: the matrix asks for 16 * 4 = 64 and comes back row by
        // row. Exact comparison works because each of these numbers has an exact float
        // representation.
        if (!row.floats.empty()) {
            std::vector<float> value(row.floats.size());
            ASSERT_EQ(effect->GetValue(parameter, value.data(), UINT(value.size() * sizeof(float))), D3D_OK);
            EXPECT_EQ(value, row.floats);
        }
    }

    // The bool, int and string defaults are read through their typed getters. The variables start
    // with values other than the expected ones, so a getter that stores nothing is noticed.
    BOOL flag = FALSE;
    INT count = 0;
    LPCSTR text = nullptr;
    EXPECT_EQ(effect->GetBool("g_bFlag", &flag), D3D_OK);
    EXPECT_TRUE(flag);
    EXPECT_EQ(effect->GetInt("g_iCount", &count), D3D_OK);
    EXPECT_EQ(count, -7);
    EXPECT_EQ(effect->GetString("g_sName", &text), D3D_OK);
    EXPECT_STREQ(text, "say \"hi\" \\ bye");
}

// Checks both directions: each annotation is found on its owner, and neighbours without
// annotations have not inherited any.
TEST_F(EffectToolOnDevice, AnnotationsBelongToTheirParameterTechniqueOrPass)
{
    Com<ID3DXEffect> effect = buildAndLoad(L"annotations", typesDescription);
    ASSERT_TRUE(effect);
    D3DXHANDLE name = effect->GetParameterByName(nullptr, "g_sName");
    D3DXHANDLE color = effect->GetParameterByName(nullptr, "g_txColor");
    D3DXHANDLE first = effect->GetTechniqueByName("First");
    D3DXHANDLE second = effect->GetTechniqueByName("Second");
    ASSERT_TRUE(name && color && first && second);

    LPCSTR text = nullptr;
    INT order = 0;
    // Starts as TRUE because the expected value is false; the effect itself has to supply it.
    BOOL hidden = TRUE;
    FLOAT weight = 0;
    D3DXVECTOR4 def;
    EXPECT_EQ(effect->GetString(effect->GetAnnotationByName(name, "UIName"), &text), D3D_OK);
    EXPECT_STREQ(text, "Name");
    EXPECT_EQ(effect->GetInt(effect->GetAnnotationByName(name, "Order"), &order), D3D_OK);
    // The description writes this value as 0x10.
    EXPECT_EQ(order, 16);
    EXPECT_EQ(effect->GetBool(effect->GetAnnotationByName(color, "Hidden"), &hidden), D3D_OK);
    EXPECT_FALSE(hidden);
    EXPECT_EQ(effect->GetString(effect->GetAnnotationByName(first, "Parameter0"), &text), D3D_OK);
    EXPECT_STREQ(text, "g_vQuad");
    EXPECT_EQ(effect->GetVector(effect->GetAnnotationByName(first, "Parameter0Def"), &def), D3D_OK);
    EXPECT_EQ(def, D3DXVECTOR4(1, 2, 3, 4));
    EXPECT_EQ(effect->GetFloat(effect->GetAnnotationByName(first, "Weight"), &weight), D3D_OK);
    EXPECT_EQ(weight, 0.5f);
    // Second follows First directly in the description, so finding Parameter0 here would mean that
    // annotations carry over to the next technique.
    EXPECT_EQ(effect->GetAnnotationByName(second, "Parameter0"), nullptr);

    D3DXTECHNIQUE_DESC techniqueDesc;
    ASSERT_EQ(effect->GetTechniqueDesc(first, &techniqueDesc), D3D_OK);
    EXPECT_STREQ(techniqueDesc.Name, "First");
    EXPECT_EQ(techniqueDesc.Passes, 2u);
    EXPECT_EQ(techniqueDesc.Annotations, 3u);

    // Pass A is fetched by index and B by name, which checks the order of the passes as well as
    // their names.
    D3DXHANDLE passA = effect->GetPass(first, 0);
    D3DXHANDLE passB = effect->GetPassByName(first, "B");
    D3DXPASS_DESC passDesc;
    ASSERT_EQ(effect->GetPassDesc(passA, &passDesc), D3D_OK);
    EXPECT_STREQ(passDesc.Name, "A");
    EXPECT_EQ(passDesc.Annotations, 1u);
    EXPECT_EQ(effect->GetString(effect->GetAnnotationByName(passA, "Comment"), &text), D3D_OK);
    EXPECT_STREQ(text, "first pass");
    ASSERT_NE(passB, nullptr);
    ASSERT_EQ(effect->GetPassDesc(passB, &passDesc), D3D_OK);
    // B comes right after the annotated pass A and must not share its comment.
    EXPECT_EQ(passDesc.Annotations, 0u);
}

// Begins a pass and reads the states back from the device. The description also covers a state
// name in lower case, indexed stage and sampler states, and a whole number given for the float
// state PointSize.
TEST_F(EffectToolOnDevice, PassStatesReachTheDevice)
{
    Com<ID3DXEffect> effect = buildAndLoad(L"states", R"(texture g_txA
technique T
pass P
    zenable = false
    CullMode = 1
    AlphaBlendEnable = true
    SrcBlend = 5
    TextureFactor = 0xff102030
    FogStart = 2.5
    PointSize = 3
    ColorOp[1] = 4
    AddressU[2] = 3
    MipMapLodBias[2] = -0.5
    Texture[3] = <g_txA>
    Texture[4] = null
)");
    ASSERT_TRUE(effect);
    // The 16 pixels fill the 4 x 4 texture. Their colour does not matter, as only the identity of
    // the texture is compared.
    Com<IDirect3DTexture9> texture = m_Device.makeTexture(4, 4, D3DFMT_A8R8G8B8, std::vector<uint32_t>(16, 0), false);
    ASSERT_TRUE(texture);
    // Set before BeginPass, which is when the pass hands the parameter's current texture to stage
    // 3.
    ASSERT_EQ(effect->SetTexture("g_txA", texture.get()), D3D_OK);
    IDirect3DDevice9* device = m_Device.get();
    // Stage 4 gets a texture beforehand so that the pass's "Texture[4] = null" has something to
    // clear; an untouched stage would be empty anyway.
    ASSERT_EQ(device->SetTexture(4, texture.get()), D3D_OK);

    UINT passes = 0;
    // With flags 0 the effect saves the device state and restores it in End, so the states have to
    // be read between BeginPass and End.
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
    ASSERT_EQ(passes, 1u);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);

    // Direct3D 9 passes float states as the raw bits in a DWORD. 2.5f is expected as 0x40200000,
    // and PointSize's 3 as 0x40400000 rather than the integer 3.
    auto floatBits = [](float value) {
        DWORD bits;
        std::memcpy(&bits, &value, sizeof(bits));
        return bits;
    };
    struct RenderStateCase {
        D3DRENDERSTATETYPE state;
        DWORD value;
    };
    // The numbers in the description are checked against the Direct3D names: 1 is D3DCULL_NONE and
    // 5 is D3DBLEND_SRCALPHA. Each value differs from the device's default, so a state that was
    // never applied shows up.
    const RenderStateCase renderStates[] = {
        {D3DRS_ZENABLE, FALSE},
        {D3DRS_CULLMODE, D3DCULL_NONE},
        {D3DRS_ALPHABLENDENABLE, TRUE},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_TEXTUREFACTOR, 0xff102030},
        {D3DRS_FOGSTART, floatBits(2.5f)},
        {D3DRS_POINTSIZE, floatBits(3.0f)},
    };
    for (const RenderStateCase& row : renderStates) {
        DWORD value = 0;
        device->GetRenderState(row.state, &value);
        EXPECT_EQ(value, row.value) << "render state " << row.state;
    }
    DWORD value = 0;
    device->GetTextureStageState(1, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, DWORD(D3DTOP_MODULATE));
    device->GetSamplerState(2, D3DSAMP_ADDRESSU, &value);
    EXPECT_EQ(value, DWORD(D3DTADDRESS_CLAMP));
    device->GetSamplerState(2, D3DSAMP_MIPMAPLODBIAS, &value);
    EXPECT_EQ(value, floatBits(-0.5f));

    // GetTexture adds a reference, which this Com releases. Its out() drops the first texture
    // before the second query stores its result.
    Com<IDirect3DBaseTexture9> bound;
    ASSERT_EQ(device->GetTexture(3, bound.out()), D3D_OK);
    EXPECT_EQ(bound.get(), static_cast<IDirect3DBaseTexture9*>(texture.get()));
    ASSERT_EQ(device->GetTexture(4, bound.out()), D3D_OK);
    EXPECT_EQ(bound.get(), nullptr);

    effect->EndPass();
    effect->End();
}

// Shared by the two shader tests. m4x4 reads four registers from c0 on, so g_mTransform occupies
// c0 to c3 and g_vOffset follows at c4. The int and bool parameters are bound but read by no
// instruction; they exercise the i and b registers, at indexes other than 0.
const char* const shaderDescription = R"(float4x4 g_mTransform = 0.5,0,0,0, 0,0.5,0,0, 0,0,1,0, 0,0,0,1
float4 g_vOffset = 0.5, 0, 0, 0
int g_iSteps = 3
bool g_bEnabled = true
float4 g_vColor = 0.25, 0.5, 1, 1

technique T
pass P
    ZEnable = false
    CullMode = 1
    VertexShader = asm
        bind g_mTransform c0
        bind g_vOffset c4
        bind g_iSteps i1
        bind g_bEnabled b2
        vs_2_0
        dcl_position v0
        m4x4 r0, v0, c0
        add oPos, r0, c4
    endasm
    PixelShader = asm
        bind g_vColor c0
        ps_2_0
        mov oC0, c0
    endasm
)";

// `index` is the first register in its set and `count` the number of registers taken: 4 for the
// matrix, 1 for each of the others.
struct ConstantCase {
    const char* name;
    D3DXREGISTER_SET set;
    UINT index, count;
};

// The constant tables the tool writes name each bound parameter with its
// register, for D3DX's effect and for anyone reading the byte code.
TEST_F(EffectToolOnDevice, ShadersCarryTheirBindingsInConstantTables)
{
    Com<ID3DXEffect> effect = buildAndLoad(L"tables", shaderDescription);
    ASSERT_TRUE(effect);
    // The description gives pointers to the byte code of both shaders, from which D3DX can extract
    // the constant tables without drawing.
    D3DXPASS_DESC pass;
    ASSERT_EQ(effect->GetPassDesc(effect->GetPass(effect->GetTechnique(0), 0), &pass), D3D_OK);

    struct ShaderCase {
        const DWORD* code;
        std::vector<ConstantCase> constants;
    };
    const ShaderCase shaders[] = {
        {pass.pVertexShaderFunction,
         {{"g_mTransform", D3DXRS_FLOAT4, 0, 4},
          {"g_vOffset", D3DXRS_FLOAT4, 4, 1},
          {"g_iSteps", D3DXRS_INT4, 1, 1},
          {"g_bEnabled", D3DXRS_BOOL, 2, 1}}},
        {pass.pPixelShaderFunction, {{"g_vColor", D3DXRS_FLOAT4, 0, 1}}},
    };
    for (const ShaderCase& shader : shaders) {
        ASSERT_NE(shader.code, nullptr);
        Com<ID3DXConstantTable> table;
        ASSERT_EQ(D3DXGetShaderConstantTable(shader.code, table.out()), D3D_OK);
        D3DXCONSTANTTABLE_DESC tableDesc;
        ASSERT_EQ(table->GetDesc(&tableDesc), D3D_OK);
        // Comparing the count as well rules out constants beyond the bound parameters listed here.
        EXPECT_EQ(tableDesc.Constants, UINT(shader.constants.size()));
        for (const ConstantCase& row : shader.constants) {
            SCOPED_TRACE(row.name);
            D3DXCONSTANT_DESC desc;
            // Goes in as the room available, one description, and comes back as the number found.
            UINT count = 1;
            D3DXHANDLE constant = table->GetConstantByName(nullptr, row.name);
            ASSERT_NE(constant, nullptr);
            ASSERT_EQ(table->GetConstantDesc(constant, &desc, &count), D3D_OK);
            EXPECT_EQ(desc.RegisterSet, row.set);
            EXPECT_EQ(desc.RegisterIndex, row.index);
            EXPECT_EQ(desc.RegisterCount, row.count);
        }
    }
}

// Bound parameters reach their registers when the pass begins, and the
// shaders draw with them: the transform halves the quad and the offset moves
// it into the right half; the pixel shader paints it g_vColor.
TEST_F(EffectToolOnDevice, BoundParametersReachTheShaders)
{
    Com<ID3DXEffect> effect = buildAndLoad(L"shaders", shaderDescription);
    ASSERT_TRUE(effect);
    // Differs from the default in the description, with red and blue exchanged, so a shader still
    // using the default would paint the wrong colour.
    const D3DXVECTOR4 color(1, 0.5f, 0.25f, 1);
    ASSERT_EQ(effect->SetVector("g_vColor", &color), D3D_OK);

    IDirect3DDevice9* device = m_Device.get();
    // The positions are POSITION and not POSITIONT, so they pass through the vertex shader under
    // test.
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        D3DDECL_END(),
    };
    Com<IDirect3DVertexDeclaration9> declaration;
    ASSERT_EQ(device->CreateVertexDeclaration(elements, declaration.out()), D3D_OK);
    // Corners in clip space covering the whole target, in strip order: top left, top right, bottom
    // left, bottom right.
    const float quad[4][4] = {{-1, 1, 0.5f, 1}, {1, 1, 0.5f, 1}, {-1, -1, 0.5f, 1}, {1, -1, 0.5f, 1}};

    Com<IDirect3DSurface9> backBuffer;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, backBuffer.out()), D3D_OK);
    // Only the colour is cleared. Depth can be left alone because the pass turns the depth test
    // off.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, effecttest::argb(255, 0, 0, 0), 1.0f, 0);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->SetVertexDeclaration(declaration.get());
    UINT passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);

    // Room for c0 to c4, the matrix and the offset. An integer register has four components, so
    // `steps` needs four ints even though g_iSteps fills just the first one.
    float registers[5][4];
    int steps[4] = {};
    BOOL enabled = FALSE;
    float pixelColor[4];
    // Read after BeginPass, which is when the effect loads the bound parameters into their
    // registers.
    device->GetVertexShaderConstantF(0, &registers[0][0], 5);
    device->GetVertexShaderConstantI(1, steps, 1);
    device->GetVertexShaderConstantB(2, &enabled, 1);
    device->GetPixelShaderConstantF(0, pixelColor, 1);
    EXPECT_EQ(registers[0][0], 0.5f);
    EXPECT_EQ(registers[1][1], 0.5f);
    EXPECT_EQ(registers[3][3], 1.0f);
    EXPECT_EQ(registers[4][0], 0.5f);
    EXPECT_EQ(steps[0], 3);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(D3DXVECTOR4(pixelColor), color);

    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0])), D3D_OK);
    effect->EndPass();
    effect->End();
    device->EndScene();

    std::vector<uint32_t> pixels = m_Device.readPixels(backBuffer.get());
    ASSERT_EQ(pixels.size(), 64u * 64u);
    // 0.5 * 255 is 127.5 and 0.25 * 255 is 63.75, hence 128 and 64. The tolerance of 1 used below
    // absorbs differences in rounding.
    const uint32_t painted = effecttest::argb(255, 255, 128, 64);
    const uint32_t clear = effecttest::argb(255, 0, 0, 0);
    // In clip space x becomes 0.5 * x + 0.5, from 0 to 1, and y becomes 0.5 * y, from -0.5 to 0.5.
    // On 64 pixels that is x from 32 to 64 and y from 16 to 48. The first two points lie inside;
    // the others lie left of, above and below the quad.
    const struct {
        int x, y;
        uint32_t expected;
    } checks[] = {{40, 32, painted}, {60, 20, painted}, {20, 32, clear}, {48, 4, clear}, {48, 60, clear}};
    // Alpha is left out because the back buffer is X8R8G8B8, whose top byte carries no defined
    // value.
    for (const auto& check : checks)
        EXPECT_TRUE(effecttest::pixelsClose(pixels[size_t(check.y) * 64 + size_t(check.x)], check.expected, 1, false))
            << "pixel (" << check.x << ", " << check.y << "): " << std::hex
            << pixels[size_t(check.y) * 64 + size_t(check.x)];
}

} // namespace
