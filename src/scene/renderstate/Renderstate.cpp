/*
 * Registers the common base without a factory and checks that four concrete state classes have
 * theirs.
 */
#include "scene/renderstate/Renderstate.h"

#include "fund/object/ClassBuilder.h"
#include "scene/renderstate/AlphaBlend.h"
#include "scene/renderstate/Blend.h"
#include "scene/renderstate/Samplerstate.h"
#include "scene/renderstate/TextureStageState.h"

namespace tz2 {

TZ2_DEFINE_CLASS(Renderstate, "Renderstate", Object)
void Renderstate::describeClass(ClassBuilder<Renderstate>&) {}

bool registerRenderStates()
{
    // Stops at the first class without a factory; MinMagMip and RendererEnabled are not checked.
    return AlphaBlend::classRtti().hasFactory() && Blend::classRtti().hasFactory() &&
           TextureStageState::classRtti().hasFactory() && Samplerstate::classRtti().hasFactory();
}

} // namespace tz2
