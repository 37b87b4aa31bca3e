// A full-screen effect pass as a scene object.
//
// A PostProcess loads a compiled D3DX effect from the program's folder
// "data/shaders", binds up to ten source textures (render targets of the
// renderer or picture files) and up to ten four-float parameters to it, and
// when the renderer executes it, draws the renderer's post-process quad
// through pass 0 of the effect's technique "PostProcess", into an optional
// output render target. Scenes link PostProcess objects under
// "PropRenderingOperationSet" or "PropRenderingOperationDraw"; the desktop
// writes "Param0" to "Param4" every frame.
//
// Effect file contract: a technique "PostProcess" (pass 0 is drawn); texture
// parameters "g_txSrcColor1" to "g_txSrcColor10" for source slots 0 to 9
// (each optional); on the technique, per slot i = 0..9, an optional string
// annotation "Parameter<i>" naming a four-float parameter and an optional
// four-float annotation "Parameter<i>Def" holding its default. The number of
// parameter slots passed is the highest annotated slot plus one.
//
// An effect that does not load is reported once, by the assertion "Could not
// load post process!" of the load; the object then stays unloaded and draws
// nothing, frame after frame. Render targets are numbered 0 to 4: an output
// number outside them (other than -1, no output) falls back to render target
// 0, an input name outside them to render target 0, and the frame-parity
// switch textures 80 and 81, which name no render target, are not bound as
// inputs (the slot keeps its texture).
//
// Every PostProcess registers with the renderer (through the scene host) when
// it is made, so that the renderer releases its effect before the device is
// reset and reloads it afterwards, and unregisters when it is destroyed. The
// effect itself, its bound textures and the drawing are the device half
// (PostProcessEffect), which the renderer makes for each load.
//
// Stored record after the Object's: filename, int32 9999999, updateTimer,
// updateTime, outputTexture, scaleX, scaleY, int32 n + n wide strings (the
// input names), clear, enabled, params[0..9] (4 floats each), then
// useTextureSwitches, useTextureSwitchInput, renderModeDependant. Reading also
// takes the three older layouts (see loadObj). No links. Main thread only.
#pragma once

#include "fund/io/file/Filename.h"
#include "fund/math/Vector4Float.h"
#include "fund/object/Object.h"
#include "scene/graphic/postprocess/DrawInterval.h"
#include "scene/graphic/postprocess/PostProcessEffect.h"

#include <memory>
#include <string>
#include <vector>

struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;

namespace tz2 {

class Texture;

class PostProcess : public Object {
    TZ2_DECLARE_CLASS(PostProcess)
public:
    static constexpr int ParameterSlots = PostProcessEffect::ParameterSlots;
    static constexpr int SourceSlots = PostProcessEffect::SourceSlots;

    PostProcess();
    ~PostProcess() override;

    int getDiskSpace() const override;
    void saveToStream(Stream& stream) const override;
    // Reads any of the four layouts, told apart by the int32 after the
    // filename: 9999999 all fields; 999999 without the last three flags;
    // 99999 also without updateTimer and updateTime; any other value is the
    // oldest layout, in which that value is outputTexture and only params[0]
    // to params[4] follow. Then loads the effect (its defaults first), binds
    // the read inputs and output and puts the read parameters over the
    // defaults.
    void loadObj(Serialization& serializer, Stream& stream) override;

    // Loads the effect and takes the parameter defaults of its annotations.
    void load();
    // After a device reset: loads the effect again keeping the parameter
    // values, then resolves the inputs and the output again.
    void reloadEffect();
    // Before a device reset: drops the effect and the output surface.
    void releaseEffect();
    bool isLoaded() const;

    // Draws the pass (nothing when unloaded or disabled, without a device, or
    // when the update interval has not passed), from and into the textures
    // the render targets stand for in this frame
    // (`SceneHost::getFrameRenderTarget`). With "UseTextureSwitches"
    // switch texture 81 is the source and 80 the output while the frame
    // parity is set, the other way round while it is clear; with
    // "UseTextureSwitchInput" 80 is the source while set, 81 while clear.
    // `firstOfRun` is not used. Answers 0.
    int render(IDirect3DDevice9* device, IDirect3DVertexBuffer9* vertexBuffer, bool firstOfRun);

    // Each name is a render-target number when it consists of digits only
    // (out of range, or empty: render target 0), else a picture file taken
    // from the texture manager.
    void setInputTextures(const std::vector<std::wstring>& names);
    const std::vector<std::wstring>& getInputTextures() const { return m_InputTextureNames; }
    // The textures the names resolved to, in slot order (not owned).
    const std::vector<Texture*>& getInputTextureObjects() const { return m_InputTextures; }
    // The render target that input slot names (as `setInputTextures` reads
    // the name), or -1 for a picture file or a slot without a name.
    int getInputTarget(int slot) const;
    // The render target whose picture this frame's pass would give back
    // unchanged, or -1: the effect's pass-through source (its annotation
    // "PassThrough") names a render target and every parameter slot with a
    // neutral range holds a value inside it, and the pass draws every frame
    // (loaded, enabled, without update timer or texture switches).
    int getPassThroughTarget() const;
    // Loaded, enabled, without update timer: the pass draws in every frame.
    bool isDrawnEveryFrame() const { return m_pEffect && m_bEnabled && !m_bUpdateTimer; }
    // -1 keeps the render target as it is; other numbers outside 0 to 4 mean 0.
    void setOutputTexture(int target);
    int getOutputTexture() const { return m_iOutputTexture; }

    // Slot 0 to 9; any other slot is reported and ignored (reads give 0s).
    void setParam(int slot, const Vector4Float& value);
    const Vector4Float& getParam(int slot) const;
#define TZ2_POSTPROCESS_PARAM(i)                                         \
    void setParam##i(const Vector4Float& value) { m_Params[i] = value; } \
    const Vector4Float& getParam##i() const { return m_Params[i]; }
    TZ2_POSTPROCESS_PARAM(0)
    TZ2_POSTPROCESS_PARAM(1)
    TZ2_POSTPROCESS_PARAM(2)
    TZ2_POSTPROCESS_PARAM(3)
    TZ2_POSTPROCESS_PARAM(4)
    TZ2_POSTPROCESS_PARAM(5)
    TZ2_POSTPROCESS_PARAM(6)
    TZ2_POSTPROCESS_PARAM(7)
    TZ2_POSTPROCESS_PARAM(8)
    TZ2_POSTPROCESS_PARAM(9)
#undef TZ2_POSTPROCESS_PARAM
    // "Param10" reads (-1, -1, -1, -1) and ignores what is written.
    Vector4Float getParam10() const { return Vector4Float(-1.0f, -1.0f, -1.0f, -1.0f); }
    void setParam10(const Vector4Float&) {}

    // Only the name and extension are used; the folder is "data/shaders".
    const Filename& getFilename() const { return m_Filename; }
    void setFilename(const Filename& filename) { m_Filename = filename; }
    bool isEnabled() const { return m_bEnabled; }
    void setEnabled(bool enabled) { m_bEnabled = enabled; }
    bool isClear() const { return m_bClear; }
    void setClear(bool clear) { m_bClear = clear; }
    float getScaleX() const { return m_fScaleX; }
    void setScaleX(float scale) { m_fScaleX = scale; }
    float getScaleY() const { return m_fScaleY; }
    void setScaleY(float scale) { m_fScaleY = scale; }
    // Parameter slots handed to the effect; more than 10 is refused.
    int getNrParams() const { return m_iNrParams; }
    void setNrParams(int count);
    bool getUpdateTimer() const { return m_bUpdateTimer; }
    void setUpdateTimer(bool on) { m_bUpdateTimer = on; }
    // The update interval in milliseconds.
    float getUpdateTime() const { return m_fUpdateTime; }
    void setUpdateTime(float milliseconds) { m_fUpdateTime = milliseconds; }
    // Chooses <name>16 or <name>32 by the colour depth.
    bool getRenderModeDependant() const { return m_bRenderModeDependant; }
    void setRenderModeDependant(bool on) { m_bRenderModeDependant = on; }
    bool getUseTextureSwitches() const { return m_bUseTextureSwitches; }
    void setUseTextureSwitches(bool on) { m_bUseTextureSwitches = on; }
    bool getUseTextureSwitchInput() const { return m_bUseTextureSwitchInput; }
    void setUseTextureSwitchInput(bool on) { m_bUseTextureSwitchInput = on; }

    // The effect file's full path as load and reload use it.
    std::wstring getEffectPath() const;

private:
    // Loads the effect file through a new device half of the scene host's
    // renderer; false (no effect) on failure.
    bool loadEffectFile(const std::wstring& path, bool applyDefaults);
    void bindSourceTextures();
    // Binds one texture to a source slot when an effect is loaded.
    void bindSource(int slot, Texture* texture);

    bool m_bUseTextureSwitches = false;
    bool m_bUseTextureSwitchInput = false;
    bool m_bRenderModeDependant = false;
    bool m_bEnabled = true;
    Filename m_Filename;
    // Present while an effect is loaded.
    std::unique_ptr<PostProcessEffect> m_pEffect;
    Vector4Float m_Params[ParameterSlots];
    // The neutral ranges of the loaded effect's parameter slots.
    PostProcessEffect::ParameterSlot m_Slots[ParameterSlots];
    std::vector<Texture*> m_InputTextures;
    std::vector<std::wstring> m_InputTextureNames;
    int m_iOutputTexture = 1;
    float m_fScaleX = 1.0f;
    float m_fScaleY = 1.0f;
    bool m_bClear = false;
    int m_iNrParams = ParameterSlots;
    bool m_bUpdateTimer = false;
    float m_fUpdateTime = 0.0f;
    DrawInterval m_UpdateInterval;
};

} // namespace tz2
