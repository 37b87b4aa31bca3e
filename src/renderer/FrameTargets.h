// Which of the renderer's render-target textures each render target stands
// for while one render list is drawn, so that a full-screen pass that would
// copy its source's picture over unchanged can be left out.
//
// At the start of a list every target stands for its own texture. A pass
// whose effect says its parameters leave its source's picture as it is
// (`PostProcess::getPassThroughTarget`) is left out when that costs nothing
// of the picture: its output then stands for the texture of its source. That
// is safe only while nothing later in the list reads the source, or draws
// into it, before a pass writes it anew; the list is looked at ahead to make
// sure. A pass that is drawn and would write a texture that another target
// also stands for, or that it reads, writes a texture no target stands for
// instead, and its output stands for that one from then on. A list with a
// pass that switches textures by frame parity leaves every pass in.
//
// Plain bookkeeping over the list's entries; the renderer asks it for the
// texture of a target whenever it binds or draws one. Main thread only.
#pragma once

#include "scene/SceneHost.h"

#include <cstddef>
#include <vector>

namespace tz2 {

class Object;
class PostProcess;

class FrameTargets {
public:
    static constexpr int kCount = SceneHost::RenderTargetCount;

    // Every target its own texture; the count of passes left out 0.
    void reset(const std::vector<Object*>& entries);
    // The texture (render-target number) that `target` stands for; a number
    // outside 0 to 4 is answered as it is.
    int textureOf(int target) const;

    // Whether the pass, at `next - 1` in `entries`, may be left out; when it
    // may, its output stands for its source's texture from now on.
    bool leaveOut(const PostProcess& pass, const std::vector<Object*>& entries, size_t next);
    // Before the pass is drawn: gives its output a texture of its own when
    // the one it stands for is shared or read by the pass.
    void claimOutput(const PostProcess& pass);

    int getLeftOutCount() const { return m_iLeftOut; }

private:
    // Nothing from `next` on reads `target` or draws into it before a pass
    // drawn in every frame writes it.
    static bool isLeftAlone(int target, const std::vector<Object*>& entries, size_t next);

    int m_Texture[kCount] = {0, 1, 2, 3, 4};
    bool m_bSwitchesTextures = false;
    int m_iLeftOut = 0;
};

} // namespace tz2
