// Render states: small data objects, each carrying one Direct3D setting,
// that a scene links to its nodes under "PropRenderingOperationSet" or
// "PropRenderingOperationDraw" like the render operations. The render list
// collects them in walk order and the renderer applies those it knows; a
// state stays in force on the device until another entry changes it.
// Setters only store: the render list holds the objects themselves, so a
// changed field takes effect the next time the list is drawn.
//
// `Renderstate` is the common base of AlphaBlend, Blend, MinMagMip and
// RendererEnabled, for class tests only: it adds nothing and its record
// "Renderstate" has no factory, so it cannot be created by name.
// TextureStageState, Samplerstate and Viewport derive from Object directly.
#pragma once

#include "fund/object/Object.h"

namespace tz2 {

class Renderstate : public Object {
    TZ2_DECLARE_CLASS(Renderstate)
protected:
    Renderstate() = default;
};

// Makes sure the records of AlphaBlend, Blend, TextureStageState and
// Samplerstate are built with their factories (they are from static
// initialisation on, so this changes nothing); true when all four can be
// created by name. The application calls it during its init.
bool registerRenderStates();

} // namespace tz2
