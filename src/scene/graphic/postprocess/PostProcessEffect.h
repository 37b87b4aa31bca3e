// The device half of a PostProcess: one loaded effect file, the textures
// bound to its source slots and the drawing of its pass. The renderer makes
// it for its device (`SceneHost::createPostProcessEffect`) and implements it
// as its textures implement Texture; the PostProcess keeps everything else
// (properties, parameter values, inputs, stored layouts) and decides what is
// bound and drawn.
//
// An effect object is made for one load: it is loaded once and dropped when
// the PostProcess drops its effect. Main thread only.
#pragma once

#include "fund/math/Vector4Float.h"

#include <string>

// The renderer's device and the vertex buffer of its post-process quad reach
// `draw` from the renderer untouched; the scene never looks into them.
struct IDirect3DDevice9;
struct IDirect3DVertexBuffer9;

namespace tz2 {

class Texture;

class PostProcessEffect {
public:
    static constexpr int SourceSlots = 10;
    static constexpr int ParameterSlots = 10;

    // What the technique's annotations say of one parameter slot.
    struct ParameterSlot {
        // The string annotation "Parameter<i>" names a parameter (which the
        // effect may lack: the slot then passes nothing).
        bool isAnnotated = false;
        // The four-float annotation "Parameter<i>Def" holds `defaultValue`.
        bool hasDefault = false;
        Vector4Float defaultValue{0.0f, 0.0f, 0.0f, 0.0f};
        // The four-float annotations "Parameter<i>NeutralLow" and
        // "Parameter<i>NeutralHigh" (both, or neither counts): the values,
        // component by component, at which the slot leaves the picture as
        // it is.
        bool hasNeutralRange = false;
        Vector4Float neutralLow{0.0f, 0.0f, 0.0f, 0.0f};
        Vector4Float neutralHigh{0.0f, 0.0f, 0.0f, 0.0f};
    };

    PostProcessEffect() = default;
    PostProcessEffect(const PostProcessEffect&) = delete;
    PostProcessEffect& operator=(const PostProcessEffect&) = delete;
    virtual ~PostProcessEffect() = default;

    // Loads the compiled effect file at `path` (absolute) and makes its
    // technique "PostProcess" current; the source slots are the parameters
    // "g_txSrcColor1" to "g_txSrcColor10". `slots` receives the annotations
    // of slots 0 to 9 once the technique is found. False when the file does
    // not load, has no such technique or it cannot be made current.
    virtual bool load(const std::wstring& path, ParameterSlot (&slots)[ParameterSlots]) = 0;
    // The technique's int annotation "PassThrough": the source slot whose
    // picture the pass gives back unchanged while every slot with a neutral
    // range holds a value inside it; -1 when there is none (or nothing is
    // loaded).
    virtual int getPassThroughSource() const = 0;

    // Binds the device texture of `texture` (null: none) to source slot 0 to
    // 9; nothing for a slot the effect does not have.
    virtual void bindSource(int slot, Texture* texture) = 0;

    // Draws pass 0 of the technique over the quad: first level 0 of `output`
    // (a render target; null: the target stays) becomes the device's render
    // target 0 (not restored afterwards), then the annotated slots among the
    // first `count` get `params`, then the screen-quad declaration is set and
    // the strip of two triangles drawn between the effect's begin and end.
    virtual void draw(IDirect3DDevice9* device, IDirect3DVertexBuffer9* quad, Texture* output,
                      const Vector4Float* params, int count) = 0;
};

} // namespace tz2
