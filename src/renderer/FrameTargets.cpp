#include "renderer/FrameTargets.h"

#include "scene/graphic/postprocess/PostProcess.h"
#include "scene/renderop/RenderTargetOperations.h"

namespace tz2 {

namespace {

bool reads(const PostProcess& pass, int target)
{
    for (int slot = 0; slot < static_cast<int>(pass.getInputTextures().size()); ++slot)
        if (pass.getInputTarget(slot) == target) return true;
    return false;
}

} // namespace

void FrameTargets::reset(const std::vector<Object*>& entries)
{
    for (int target = 0; target < kCount; ++target) m_Texture[target] = target;
    m_iLeftOut = 0;
    m_bSwitchesTextures = false;
    for (Object* entry : entries) {
        const auto* pass = entry ? dynamic_cast<const PostProcess*>(entry) : nullptr;
        if (pass && (pass->getUseTextureSwitches() || pass->getUseTextureSwitchInput())) m_bSwitchesTextures = true;
    }
}

int FrameTargets::textureOf(int target) const { return target >= 0 && target < kCount ? m_Texture[target] : target; }

bool FrameTargets::leaveOut(const PostProcess& pass, const std::vector<Object*>& entries, size_t next)
{
    if (m_bSwitchesTextures) return false;
    const int source = pass.getPassThroughTarget();
    const int output = pass.getOutputTexture();
    if (source < 0 || output < 0 || output >= kCount || output == source) return false;
    if (!isLeftAlone(source, entries, next)) return false;
    m_Texture[output] = m_Texture[source];
    ++m_iLeftOut;
    return true;
}

void FrameTargets::claimOutput(const PostProcess& pass)
{
    const int output = pass.getOutputTexture();
    if (m_bSwitchesTextures || output < 0 || output >= kCount) return;
    const int texture = m_Texture[output];
    bool shared = false;
    for (int target = 0; target < kCount; ++target)
        if (target != output && m_Texture[target] == texture) shared = true;
    for (int slot = 0; slot < static_cast<int>(pass.getInputTextures().size()); ++slot) {
        const int input = pass.getInputTarget(slot);
        if (input >= 0 && m_Texture[input] == texture) shared = true;
    }
    if (!shared) return;
    for (int free = 0; free < kCount; ++free) {
        bool used = false;
        for (int target = 0; target < kCount; ++target) used = used || m_Texture[target] == free;
        if (used) continue;
        m_Texture[output] = free;
        return;
    }
}

bool FrameTargets::isLeftAlone(int target, const std::vector<Object*>& entries, size_t next)
{
    for (size_t i = next; i < entries.size(); ++i) {
        Object* entry = entries[i];
        if (!entry) continue;
        if (const auto* pass = dynamic_cast<const PostProcess*>(entry)) {
            if (reads(*pass, target)) return false;
            if (pass->getOutputTexture() == target && pass->isDrawnEveryFrame()) return true;
        } else if (const auto* into = dynamic_cast<const RenderToTexture*>(entry)) {
            if (into->getWhichTexture() == target) return false;
        } else if (const auto* intoTarget = dynamic_cast<const RenderToTextureWithRendertarget*>(entry)) {
            if (intoTarget->getWhichTexture() == target) return false;
        } else if (const auto* toBack = dynamic_cast<const RenderToBack*>(entry)) {
            if (toBack->getWhichTexture() == target) return false;
        }
    }
    return true;
}

} // namespace tz2
