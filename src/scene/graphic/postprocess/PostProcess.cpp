#include "scene/graphic/postprocess/PostProcess.h"

#include "app/EngineFunctions.h"
#include "fund/debug/Assert.h"
#include "fund/io/file/File.h"
#include "fund/io/file/serialization/Stream.h"
#include "fund/object/ClassBuilder.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "renderer/Renderer.h"
#include "renderer/rendererdx9/ComPtr.h"
#include "renderer/rendererdx9/RendererDx9.h"
#include "renderer/rendererdx9/TextureDx9.h"
#include "scene/graphic/SceneRenderer.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureManager.h"

#include <d3d9.h>
#include <d3dx9.h>

#include <algorithm>
#include <string>

namespace tz2 {
namespace {

// The format numbers of the stored layouts, newest first.
const int kLayoutWithFlags = 9999999;
const int kLayoutWithTimer = 999999;
const int kLayoutWithOutput = 99999;
const int kNewestLayoutParams = PostProcess::ParameterSlots;
const int kOldestLayoutParams = 5;

bool isRenderTargetName(const std::wstring& name)
{
    for (wchar_t c : name)
        if (c < L'0' || c > L'9') return false;
    return true;
}

int sceneRenderTargetCount()
{
    const Renderer* renderer = getSceneRenderer();
    return renderer ? renderer->getRenderTargetCount() : Renderer::kRenderTargetCount;
}

Texture* sceneRenderTarget(int index)
{
    const Renderer* renderer = getSceneRenderer();
    return renderer ? renderer->getRenderTarget(index) : nullptr;
}

// Render-target number `n`, or 0 when it names none.
int renderTargetOrFirst(int n)
{
    return n < 0 || n >= sceneRenderTargetCount() ? 0 : n;
}

IDirect3DDevice9* deviceOfSceneRenderer()
{
    auto* renderer = dynamic_cast<RendererDx9*>(getSceneRenderer());
    return renderer ? renderer->getDevice() : nullptr;
}

IDirect3DTexture9* deviceTextureOf(Texture* texture)
{
    auto* deviceTexture = dynamic_cast<TextureDx9*>(texture);
    return deviceTexture ? deviceTexture->getD3DTexture() : nullptr;
}

// The screen-quad vertex: transformed position (4 floats), texture
// coordinates 0 and 1 (2 floats each); 32 bytes.
const D3DVERTEXELEMENT9 kScreenQuadElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITIONT, 0},
    {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
    D3DDECL_END()};
const UINT kScreenQuadStride = 32;

} // namespace

// Everything the PostProcess keeps of the device: the effect with its
// handles, and the output surface (held with a reference, dropped with the
// effect before a device reset).
struct PostProcess::Effect {
    ComPtr<ID3DXEffect> effect;
    D3DXHANDLE technique = nullptr;
    D3DXHANDLE sourceHandles[SourceSlots] = {};
    D3DXHANDLE paramHandles[ParameterSlots] = {};
    ComPtr<IDirect3DSurface9> outputSurface;
    // The screen-quad declaration, made for the device it was first drawn
    // with (it holds a reference to that device).
    ComPtr<IDirect3DVertexDeclaration9> declaration;
    IDirect3DDevice9* declarationDevice = nullptr;
};

TZ2_DEFINE_CLASS(PostProcess, "PostProcess", Object)
void PostProcess::describeClass(ClassBuilder<PostProcess>& c)
{
    c.setFactory();
    static Rtti tagFilename("PropPPFilename", nullptr);
    static Rtti tagEnabled("PropPPEnabled", nullptr);
    static Rtti tagClear("PropPPClear", nullptr);
    static Rtti tagInputTextures("PropInputTextures", nullptr);
    static Rtti tagOutputTexture("PropOutputTexture", nullptr);
    static Rtti tagScaleX("PropScaleX", nullptr);
    static Rtti tagScaleY("PropScaleY", nullptr);
    static Rtti tagParams[ParameterSlots + 1] = {
        {"PropPPParam0", nullptr}, {"PropPPParam1", nullptr}, {"PropPPParam2", nullptr},
        {"PropPPParam3", nullptr}, {"PropPPParam4", nullptr}, {"PropPPParam5", nullptr},
        {"PropPPParam6", nullptr}, {"PropPPParam7", nullptr}, {"PropPPParam8", nullptr},
        {"PropPPParam9", nullptr}, {"PropPPParam10", nullptr}};
    static Rtti tagLoad("PropPPLoad", nullptr);
    static Rtti tagLoaded("PropPPIsLoad", nullptr);
    static Rtti tagNrParams("PropPPNrParams", nullptr);
    static Rtti tagUpdateTimer("PropPPUpdateTimer", nullptr);
    static Rtti tagUpdateTime("PropPPUpdateTime", nullptr);
    static Rtti tagRenderModeDependant("PropPPRenderModeDependant", nullptr);
    static Rtti tagUseTextureSwitches("PropPPUseTextureSwitches", nullptr);
    static Rtti tagUseTextureSwitchInput("PropPPUseTextureSwitchInput", nullptr);

    c.addProperty("Filename", tagFilename, &PostProcess::getFilename, &PostProcess::setFilename);
    c.addProperty("Enabled", tagEnabled, &PostProcess::isEnabled, &PostProcess::setEnabled);
    c.addProperty("Clear", tagClear, &PostProcess::isClear, &PostProcess::setClear);
    c.addProperty("InputTextures", tagInputTextures, &PostProcess::getInputTextures, &PostProcess::setInputTextures);
    c.addProperty("OutputTexture", tagOutputTexture, &PostProcess::getOutputTexture, &PostProcess::setOutputTexture);
    c.addProperty("ScaleX", tagScaleX, &PostProcess::getScaleX, &PostProcess::setScaleX);
    c.addProperty("ScaleY", tagScaleY, &PostProcess::getScaleY, &PostProcess::setScaleY);
    c.addProperty("Param0", tagParams[0], &PostProcess::getParam0, &PostProcess::setParam0);
    c.addProperty("Param1", tagParams[1], &PostProcess::getParam1, &PostProcess::setParam1);
    c.addProperty("Param2", tagParams[2], &PostProcess::getParam2, &PostProcess::setParam2);
    c.addProperty("Param3", tagParams[3], &PostProcess::getParam3, &PostProcess::setParam3);
    c.addProperty("Param4", tagParams[4], &PostProcess::getParam4, &PostProcess::setParam4);
    c.addProperty("Param5", tagParams[5], &PostProcess::getParam5, &PostProcess::setParam5);
    c.addProperty("Param6", tagParams[6], &PostProcess::getParam6, &PostProcess::setParam6);
    c.addProperty("Param7", tagParams[7], &PostProcess::getParam7, &PostProcess::setParam7);
    c.addProperty("Param8", tagParams[8], &PostProcess::getParam8, &PostProcess::setParam8);
    c.addProperty("Param9", tagParams[9], &PostProcess::getParam9, &PostProcess::setParam9);
    c.addProperty("Param10", tagParams[10], &PostProcess::getParam10, &PostProcess::setParam10);
    c.addAction("Load", tagLoad, nullptr, &PostProcess::load);
    c.addProperty("Loaded", tagLoaded, &PostProcess::isLoaded);
    c.addProperty("NrParams", tagNrParams, &PostProcess::getNrParams, &PostProcess::setNrParams);
    c.addProperty("UpdateTimer", tagUpdateTimer, &PostProcess::getUpdateTimer, &PostProcess::setUpdateTimer);
    c.addProperty("UpdateTime", tagUpdateTime, &PostProcess::getUpdateTime, &PostProcess::setUpdateTime);
    c.addProperty("RenderModeDependant", tagRenderModeDependant, &PostProcess::getRenderModeDependant,
                  &PostProcess::setRenderModeDependant);
    c.addProperty("UseTextureSwitches", tagUseTextureSwitches, &PostProcess::getUseTextureSwitches,
                  &PostProcess::setUseTextureSwitches);
    c.addProperty("UseTextureSwitchInput", tagUseTextureSwitchInput, &PostProcess::getUseTextureSwitchInput,
                  &PostProcess::setUseTextureSwitchInput);
}

PostProcess::PostProcess() : m_pEffect(std::make_unique<Effect>())
{
    for (Vector4Float& param : m_Params) param = Vector4Float(0.0f, 0.0f, 0.0f, 0.0f);
    if (Renderer* renderer = getSceneRenderer()) renderer->addPostProcess(this);
}

PostProcess::~PostProcess()
{
    // The renderer keeps plain pointers to its effects and must never reach
    // a destroyed one.
    if (Renderer* renderer = getSceneRenderer()) renderer->removePostProcess(this);
}

bool PostProcess::isLoaded() const
{
    return static_cast<bool>(m_pEffect->effect);
}

void PostProcess::setParam(int slot, const Vector4Float& value)
{
    if (slot < 0 || slot >= ParameterSlots) {
        TZ2_FAIL("Error in PostProcess::setParam. No such parameter slot.");
        return;
    }
    m_Params[slot] = value;
}

const Vector4Float& PostProcess::getParam(int slot) const
{
    static const Vector4Float none(0.0f, 0.0f, 0.0f, 0.0f);
    if (slot < 0 || slot >= ParameterSlots) {
        TZ2_FAIL("Error in PostProcess::getParam. No such parameter slot.");
        return none;
    }
    return m_Params[slot];
}

void PostProcess::setNrParams(int count)
{
    if (count > ParameterSlots) {
        TZ2_FAIL("Error in PostProcess::setNrParams. There are only 10 parameter slots.");
        return;
    }
    m_iNrParams = count;
}

std::wstring PostProcess::getEffectPath() const
{
    Filename file = m_Filename;
    file.setDirectory(L"data/shaders", false);
    if (m_bRenderModeDependant) file.setName(file.getName() + (getColorDepth() == 16 ? L"16" : L"32"), false);
    file.compose();
    std::wstring path = file.getFullPath();
    prependProgramFolder(path);
    return path;
}

void PostProcess::load()
{
    if (!loadEffectFile(deviceOfSceneRenderer(), getEffectPath(), true)) TZ2_FAIL("Could not load post process!");
}

void PostProcess::reloadEffect()
{
    if (!loadEffectFile(deviceOfSceneRenderer(), getEffectPath(), false)) TZ2_FAIL("Could not load post process!");
    setInputTextures(m_InputTextureNames);
    setOutputTexture(m_iOutputTexture);
}

void PostProcess::releaseEffect()
{
    m_pEffect->effect.reset();
    m_pEffect->outputSurface.reset();
    m_pEffect->declaration.reset();
    m_pEffect->declarationDevice = nullptr;
}

bool PostProcess::loadEffectFile(IDirect3DDevice9* device, const std::wstring& path, bool applyDefaults)
{
    Effect& state = *m_pEffect;
    state.effect.reset();
    // Handles point into the effect they came from: none survives it.
    state.technique = nullptr;
    for (D3DXHANDLE& handle : state.sourceHandles) handle = nullptr;
    for (D3DXHANDLE& handle : state.paramHandles) handle = nullptr;
    if (!device) return false;

    ComPtr<ID3DXEffect> effect;
    if (FAILED(D3DXCreateEffectFromFileW(device, path.c_str(), nullptr, nullptr, 0, nullptr, effect.outParam(),
                                         nullptr)))
        return false;
    D3DXHANDLE technique = effect->GetTechniqueByName("PostProcess");
    D3DXTECHNIQUE_DESC description;
    if (!technique || FAILED(effect->GetTechniqueDesc(technique, &description))) return false;

    for (int slot = 0; slot < SourceSlots; ++slot) {
        const std::string name = "g_txSrcColor" + std::to_string(slot + 1);
        state.sourceHandles[slot] = effect->GetParameterByName(nullptr, name.c_str());
    }
    for (int slot = 0; slot < ParameterSlots; ++slot) {
        const std::string name = "Parameter" + std::to_string(slot);
        D3DXHANDLE annotation = effect->GetAnnotationByName(technique, name.c_str());
        LPCSTR parameterName = nullptr;
        if (annotation && SUCCEEDED(effect->GetString(annotation, &parameterName)) && parameterName) {
            state.paramHandles[slot] = effect->GetParameterByName(nullptr, parameterName);
            m_iNrParams = slot + 1;
        }
        if (!applyDefaults) continue;
        D3DXHANDLE defaults = effect->GetAnnotationByName(technique, (name + "Def").c_str());
        D3DXVECTOR4 value;
        if (defaults && SUCCEEDED(effect->GetVector(defaults, &value)))
            m_Params[slot] = Vector4Float(value.x, value.y, value.z, value.w);
    }
    if (FAILED(effect->SetTechnique(technique))) return false;

    state.technique = technique;
    state.effect = std::move(effect);
    if (applyDefaults) bindSourceTextures();
    return true;
}

void PostProcess::bindSource(int slot, Texture* texture)
{
    Effect& state = *m_pEffect;
    if (!state.effect || slot < 0 || slot >= SourceSlots || !state.sourceHandles[slot]) return;
    state.effect->SetTexture(state.sourceHandles[slot], texture ? deviceTextureOf(texture) : nullptr);
}

void PostProcess::bindSourceTextures()
{
    for (int slot = 0; slot < SourceSlots && slot < static_cast<int>(m_InputTextures.size()); ++slot)
        bindSource(slot, m_InputTextures[slot]);
}

void PostProcess::setInputTextures(const std::vector<std::wstring>& names)
{
    m_InputTextureNames = names;
    m_InputTextures.clear();
    for (const std::wstring& name : names) {
        if (isRenderTargetName(name))
            m_InputTextures.push_back(sceneRenderTarget(renderTargetOrFirst(fromString<int>(name))));
        else
            {
            TextureManager* textures = getSceneTextureManager();
            m_InputTextures.push_back(textures ? textures->getTexture(Filename(name.c_str()), false) : nullptr);
        }
    }
    bindSourceTextures();
}

void PostProcess::setOutputTexture(int target)
{
    m_iOutputTexture = target;
    if (target == -1) return;
    m_iOutputTexture = renderTargetOrFirst(target);
    m_pEffect->outputSurface.reset();
    Texture* renderTarget = sceneRenderTarget(m_iOutputTexture);
    IDirect3DTexture9* texture = renderTarget ? deviceTextureOf(renderTarget) : nullptr;
    if (texture) texture->GetSurfaceLevel(0, m_pEffect->outputSurface.outParam());
}

int PostProcess::render(IDirect3DDevice9* device, IDirect3DVertexBuffer9* vertexBuffer, bool)
{
    Effect& state = *m_pEffect;
    if (!state.effect || !m_bEnabled || !device) return 0;
    if (m_bUpdateTimer && !m_UpdateInterval.takeTurn(m_fUpdateTime)) return 0;

    const bool paritySet = getFrameParity();
    // The switch numbers name no render target: as sources they are refused
    // (slot 0 keeps its texture); as output they fall back to target 0.
    int switchSource = -1;
    if (m_bUseTextureSwitches) {
        switchSource = paritySet ? SwitchTextureParityClear : SwitchTextureParitySet;
        setOutputTexture(paritySet ? SwitchTextureParitySet : SwitchTextureParityClear);
    } else if (m_bUseTextureSwitchInput) {
        switchSource = paritySet ? SwitchTextureParitySet : SwitchTextureParityClear;
    }
    if (switchSource >= 0 && switchSource < sceneRenderTargetCount()) bindSource(0, sceneRenderTarget(switchSource));

    if (m_iOutputTexture != -1 && state.outputSurface) device->SetRenderTarget(0, state.outputSurface.get());
    for (int slot = 0; slot < m_iNrParams && slot < ParameterSlots; ++slot) {
        if (!state.paramHandles[slot]) continue;
        const D3DXVECTOR4 value(m_Params[slot].x, m_Params[slot].y, m_Params[slot].z, m_Params[slot].w);
        state.effect->SetVector(state.paramHandles[slot], &value);
    }
    if (!state.declaration || state.declarationDevice != device) {
        state.declarationDevice = nullptr;
        if (FAILED(device->CreateVertexDeclaration(kScreenQuadElements, state.declaration.outParam()))) return 0;
        state.declarationDevice = device;
    }
    device->SetVertexDeclaration(state.declaration.get());
    UINT passes = 0;
    if (FAILED(state.effect->Begin(&passes, 0))) return 0;
    if (SUCCEEDED(state.effect->BeginPass(0))) {
        device->SetStreamSource(0, vertexBuffer, 0, kScreenQuadStride);
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        state.effect->EndPass();
    }
    state.effect->End();
    return 0;
}

int PostProcess::getDiskSpace() const
{
    int size = Object::getDiskSpace() + m_Filename.getDiskSpace() + 190;
    for (const std::wstring& name : m_InputTextureNames) size += wstringDiskSpace(name);
    return size;
}

void PostProcess::saveToStream(Stream& stream) const
{
    Object::saveToStream(stream);
    stream.writeFilename(m_Filename);
    stream.writeInt(kLayoutWithFlags);
    stream.writeBool(m_bUpdateTimer);
    stream.writeFloat(m_fUpdateTime);
    stream.writeInt(m_iOutputTexture);
    stream.writeFloat(m_fScaleX);
    stream.writeFloat(m_fScaleY);
    stream.writeInt(static_cast<int>(m_InputTextureNames.size()));
    for (const std::wstring& name : m_InputTextureNames) stream.writeWString(name);
    stream.writeBool(m_bClear);
    stream.writeBool(m_bEnabled);
    for (const Vector4Float& param : m_Params) stream.writeVector4Float(param);
    stream.writeBool(m_bUseTextureSwitches);
    stream.writeBool(m_bUseTextureSwitchInput);
    stream.writeBool(m_bRenderModeDependant);
}

void PostProcess::loadObj(Serialization& serializer, Stream& stream)
{
    Object::loadObj(serializer, stream);
    stream.readFilename(m_Filename);
    int layout = 0;
    stream.readInt(layout);
    int output = m_iOutputTexture;
    if (layout == kLayoutWithFlags || layout == kLayoutWithTimer) {
        stream.readBool(m_bUpdateTimer);
        stream.readFloat(m_fUpdateTime);
    }
    if (layout == kLayoutWithFlags || layout == kLayoutWithTimer || layout == kLayoutWithOutput)
        stream.readInt(output);
    else
        output = layout;
    stream.readFloat(m_fScaleX);
    stream.readFloat(m_fScaleY);
    int nameCount = 0;
    stream.readInt(nameCount);
    std::vector<std::wstring> names;
    // A damaged count stops at the first name the data does not hold.
    for (int i = 0; i < nameCount && !stream.hasReadFailed(); ++i) {
        std::wstring name;
        if (stream.readWString(name)) names.push_back(name);
    }
    stream.readBool(m_bClear);
    stream.readBool(m_bEnabled);
    const bool isOldest = layout != kLayoutWithFlags && layout != kLayoutWithTimer && layout != kLayoutWithOutput;
    const int paramCount = isOldest ? kOldestLayoutParams : kNewestLayoutParams;
    Vector4Float params[ParameterSlots];
    for (int i = 0; i < paramCount; ++i) stream.readVector4Float(params[i]);
    if (layout == kLayoutWithFlags) {
        stream.readBool(m_bUseTextureSwitches);
        stream.readBool(m_bUseTextureSwitchInput);
        stream.readBool(m_bRenderModeDependant);
    }
    if (stream.hasReadFailed()) return;

    load();
    setInputTextures(names);
    setOutputTexture(output);
    for (int i = 0; i < paramCount; ++i) m_Params[i] = params[i];
}

} // namespace tz2
