/*
 * Loads, feeds, draws and stores one full-screen effect. Loading goes through loadEffectFile,
 * which installs a new device half only on success; without one, binding and drawing do nothing.
 * Input names and the output number are kept beside the resolved textures, so a reload can resolve
 * them again and render can look up each frame's targets. Parameters live in this object and are
 * passed along at draw time, so they outlast a released effect. The order when reading a stream is
 * load, inputs, output, parameters, because binding needs an effect and loading overwrites
 * parameters with defaults.
 */
#include "scene/graphic/postprocess/PostProcess.h"

#include "fund/debug/Assert.h"
#include "fund/io/file/File.h"
#include "fund/io/file/serialization/Stream.h"
#include "fund/object/ClassBuilder.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/SceneHost.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureManager.h"

#include <algorithm>
#include <memory>
#include <string>

namespace tz2 {
namespace {

// The format numbers of the stored layouts, newest first.
const int kLayoutWithFlags = 9999999;
// The markers stand where the oldest layout keeps its output number, so they have to stay values
// that no output number takes.
const int kLayoutWithTimer = 999999;
const int kLayoutWithOutput = 99999;
const int kNewestLayoutParams = PostProcess::ParameterSlots;
const int kOldestLayoutParams = 5;

// An empty name passes the loop and counts as a number. Signs and dots do not: "3" is a render
// target, while "-1" and "3.png" are picture files.
bool isRenderTargetName(const std::wstring& name)
{
    for (wchar_t c : name)
        if (c < L'0' || c > L'9') return false;
    return true;
}

// Render-target number `n`, or 0 when it names none.
int renderTargetOrFirst(int n) { return n < 0 || n >= SceneHost::RenderTargetCount ? 0 : n; }

} // namespace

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
    // One tag more than there are slots, for Param10, which has accessors but no storage.
    static Rtti tagParams[ParameterSlots + 1] = {
        {"PropPPParam0", nullptr}, {"PropPPParam1", nullptr}, {"PropPPParam2", nullptr}, {"PropPPParam3", nullptr},
        {"PropPPParam4", nullptr}, {"PropPPParam5", nullptr}, {"PropPPParam6", nullptr}, {"PropPPParam7", nullptr},
        {"PropPPParam8", nullptr}, {"PropPPParam9", nullptr}, {"PropPPParam10", nullptr}};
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

PostProcess::PostProcess()
{
    for (Vector4Float& param : m_Params) param = Vector4Float(0.0f, 0.0f, 0.0f, 0.0f);
    // Registered last, when the members are set up, because the renderer releases and reloads the
    // effect through this pointer.
    getSceneHost().addPostProcess(this);
}

PostProcess::~PostProcess()
{
    // The renderer keeps plain pointers to its effects and must never reach
    // a destroyed one.
    getSceneHost().removePostProcess(this);
}

bool PostProcess::isLoaded() const { return static_cast<bool>(m_pEffect); }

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
    // Static because a reference to it is returned, which has to outlive the call.
    static const Vector4Float none(0.0f, 0.0f, 0.0f, 0.0f);
    if (slot < 0 || slot >= ParameterSlots) {
        TZ2_FAIL("Error in PostProcess::getParam. No such parameter slot.");
        return none;
    }
    return m_Params[slot];
}

// A count that is too large is refused whole, not clamped: after 11 the old count stays. A later
// load of an effect with annotated slots overwrites the count set here.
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
    // Works on a copy, so m_Filename keeps the plain name and repeated reloads do not pile up
    // suffixes. With the render mode flag set, "blur" becomes "blur16" at colour depth 16 and
    // "blur32" at any other depth.
    Filename file = m_Filename;
    file.setDirectory(L"data/shaders", false);
    if (m_bRenderModeDependant)
        file.setName(file.getName() + (getSceneHost().getColorDepth() == 16 ? L"16" : L"32"), false);
    file.compose();
    std::wstring path = file.getFullPath();
    prependProgramFolder(path);
    return path;
}

// Replaces the value of every slot that has an annotated default; values meant to survive have to
// be set again afterwards, as loadObj does.
void PostProcess::load()
{
    if (!loadEffectFile(getEffectPath(), true)) TZ2_FAIL("Could not load post process!");
}

void PostProcess::reloadEffect()
{
    if (!loadEffectFile(getEffectPath(), false)) TZ2_FAIL("Could not load post process!");
    // The names are resolved afresh instead of binding the old texture pointers. The argument is
    // the member itself, so setInputTextures must not clear the names before it has read them.
    setInputTextures(m_InputTextureNames);
    setOutputTexture(m_iOutputTexture);
}

void PostProcess::releaseEffect() { m_pEffect.reset(); }

bool PostProcess::loadEffectFile(const std::wstring& path, bool applyDefaults)
{
    // The old effect goes first, so a failed load leaves the object unloaded and not drawing with
    // the previous effect.
    m_pEffect.reset();
    std::unique_ptr<PostProcessEffect> effect = getSceneHost().createPostProcessEffect();
    if (!effect) return false;
    PostProcessEffect::ParameterSlot slots[ParameterSlots];
    const bool loaded = effect->load(path, slots);
    // What the annotations gave counts even when the technique then could
    // not be made current.
    for (int slot = 0; slot < ParameterSlots; ++slot) {
        // Slots are visited in ascending order, so the highest annotated one decides: with slots
        // 0, 1 and 3 annotated the count is 4. Without annotations the previous count stays.
        if (slots[slot].isAnnotated) m_iNrParams = slot + 1;
        if (applyDefaults && slots[slot].hasDefault) m_Params[slot] = slots[slot].defaultValue;
        // Kept for getPassThroughTarget, which compares the parameters with the neutral ranges.
        m_Slots[slot] = slots[slot];
    }
    if (!loaded) return false;
    m_pEffect = std::move(effect);
    // A reload skips this, since reloadEffect resolves the inputs again right after and binds
    // those.
    if (applyDefaults) bindSourceTextures();
    return true;
}

void PostProcess::bindSource(int slot, Texture* texture)
{
    // A binding made without an effect is dropped here, not queued; the textures in
    // m_InputTextures are bound by the next load instead.
    if (m_pEffect && slot >= 0 && slot < SourceSlots) m_pEffect->bindSource(slot, texture);
}

void PostProcess::bindSourceTextures()
{
    // Names past the last source slot stay in the list, and are stored with it, but are not bound.
    for (int slot = 0; slot < SourceSlots && slot < static_cast<int>(m_InputTextures.size()); ++slot)
        bindSource(slot, m_InputTextures[slot]);
}

void PostProcess::setInputTextures(const std::vector<std::wstring>& names)
{
    m_InputTextureNames = names;
    m_InputTextures.clear();
    SceneHost& host = getSceneHost();
    for (const std::wstring& name : names) {
        if (isRenderTargetName(name)) {
            // "3" gives render target 3, while "7" is out of range and gives target 0.
            m_InputTextures.push_back(host.getRenderTarget(renderTargetOrFirst(fromString<int>(name))));
        } else {
            TextureManager* textures = host.getTextureManager();
            // A null entry still takes its place, because the index in m_InputTextures is the
            // source slot.
            m_InputTextures.push_back(textures ? textures->getTexture(Filename(name.c_str()), false) : nullptr);
        }
    }
    bindSourceTextures();
}

void PostProcess::setOutputTexture(int target)
{
    m_iOutputTexture = target;
    // -1 has to leave before the range check, which would turn it into 0. Of the other numbers, 4
    // stays 4, while 5 and -2 become 0.
    if (target == -1) return;
    m_iOutputTexture = renderTargetOrFirst(target);
}

int PostProcess::getInputTarget(int slot) const
{
    if (slot < 0 || slot >= static_cast<int>(m_InputTextureNames.size())) return -1;
    const std::wstring& name = m_InputTextureNames[static_cast<size_t>(slot)];
    return isRenderTargetName(name) ? renderTargetOrFirst(fromString<int>(name)) : -1;
}

int PostProcess::getPassThroughTarget() const
{
    // Texture switches pick the source and output by frame parity, so the names alone would not
    // tell what is read. This test also guarantees that m_pEffect is set for the next line.
    if (!isDrawnEveryFrame() || m_bUseTextureSwitches || m_bUseTextureSwitchInput) return -1;
    const int source = m_pEffect->getPassThroughSource();
    if (source < 0) return -1;
    for (int slot = 0; slot < ParameterSlots; ++slot) {
        const PostProcessEffect::ParameterSlot& range = m_Slots[slot];
        // A slot without a neutral range has no say; if no slot has one, the pass-through source
        // alone decides.
        if (!range.hasNeutralRange) continue;
        const Vector4Float& value = m_Params[slot];
        // Both bounds are included and all four components have to fit. With a range of 0 to 0
        // only an exact 0 passes, and a NaN fails every comparison, so the pass is then drawn.
        const bool inside = range.neutralLow.x <= value.x && value.x <= range.neutralHigh.x &&
                            range.neutralLow.y <= value.y && value.y <= range.neutralHigh.y &&
                            range.neutralLow.z <= value.z && value.z <= range.neutralHigh.z &&
                            range.neutralLow.w <= value.w && value.w <= range.neutralHigh.w;
        if (!inside) return -1;
    }
    // Still -1 when the pass-through slot holds a picture file or has no name.
    return getInputTarget(source);
}

int PostProcess::render(IDirect3DDevice9* device, IDirect3DVertexBuffer9* vertexBuffer, bool)
{
    if (!m_pEffect || !m_bEnabled || !device) return 0;
    // Tested after the checks above because a granted turn restarts the interval; an unloaded or
    // disabled effect would otherwise use up turns without drawing.
    if (m_bUpdateTimer && !m_UpdateInterval.takeTurn(m_fUpdateTime)) return 0;

    SceneHost& host = getSceneHost();
    // The render targets' textures of this frame.
    for (int slot = 0; slot < SourceSlots; ++slot) {
        // Looked up in every frame, since the texture behind a target number can differ from the
        // one setInputTextures bound. Picture files answer -1 and keep their binding.
        const int target = getInputTarget(slot);
        if (target >= 0) bindSource(slot, host.getFrameRenderTarget(target));
    }
    // Read once, so that source and output are chosen from the same parity.
    const bool paritySet = host.getFrameParity();
    // The switch numbers name no render target: as sources they are refused
    // (slot 0 keeps its texture); as output they fall back to target 0.
    int switchSource = -1;
    // If both switch flags are set, this one wins and the input-only flag has no effect.
    if (m_bUseTextureSwitches) {
        switchSource = paritySet ? SceneHost::SwitchTextureParityClear : SceneHost::SwitchTextureParitySet;
        setOutputTexture(paritySet ? SceneHost::SwitchTextureParitySet : SceneHost::SwitchTextureParityClear);
    } else if (m_bUseTextureSwitchInput) {
        switchSource = paritySet ? SceneHost::SwitchTextureParitySet : SceneHost::SwitchTextureParityClear;
    }
    if (switchSource >= 0 && switchSource < SceneHost::RenderTargetCount)
        bindSource(0, host.getRenderTarget(switchSource));

    Texture* output = m_iOutputTexture != -1 ? host.getFrameRenderTarget(m_iOutputTexture) : nullptr;
    // The count is capped at the size of m_Params, so the effect is never told of more parameters
    // than the array holds.
    m_pEffect->draw(device, vertexBuffer, output, m_Params, std::min(m_iNrParams, static_cast<int>(ParameterSlots)));
    return 0;
}

int PostProcess::getDiskSpace() const
{
    // The 190 bytes are the fixed-size fields: layout marker, update time, output, two scales and
    // name count at 4 each (24), six flags (6) and ten parameters of 16 bytes (160). Filename and
    // input names vary and are added separately.
    int size = Object::getDiskSpace() + m_Filename.getDiskSpace() + 190;
    for (const std::wstring& name : m_InputTextureNames) size += wstringDiskSpace(name);
    return size;
}

// Writes the newest layout whatever layout was read. The parameter count is not stored; the
// annotations give it again on loading. All ten slots are written, even those beyond that count.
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
    // An oldest-layout record with 2 here matches no marker, so 2 is the output number itself and
    // the scales follow directly. Fields a layout lacks keep their present values.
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
    // Read into a local array because load() below would overwrite m_Params with the effect's
    // defaults.
    Vector4Float params[ParameterSlots];
    for (int i = 0; i < paramCount; ++i) stream.readVector4Float(params[i]);
    if (layout == kLayoutWithFlags) {
        stream.readBool(m_bUseTextureSwitches);
        stream.readBool(m_bUseTextureSwitchInput);
        stream.readBool(m_bRenderModeDependant);
    }
    // A broken record stops before the effect, inputs, output and parameters are touched; the
    // simple fields read so far stay changed.
    if (stream.hasReadFailed()) return;

    // Has to come before the inputs, as bindSource does nothing without an effect. If it fails,
    // names, output and parameters are still taken over, so a later reload can use them.
    load();
    setInputTextures(names);
    setOutputTexture(output);
    // For the oldest layout this covers slots 0 to 4 only; slots 5 to 9 keep what load() left in
    // them.
    for (int i = 0; i < paramCount; ++i) m_Params[i] = params[i];
}

} // namespace tz2
