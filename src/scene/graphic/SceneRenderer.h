// Where the drawable nodes find the renderer they place, measure and
// register themselves with, and the texture manager that holds the picture
// files of post-process inputs: the window application's own.
//
// Tests (and tools that draw without a window) put a renderer and texture
// manager of their own in place with `setSceneRenderer`; both stay borrowed.
// Main thread only.
#pragma once

namespace tz2 {

class Renderer;
class TextureManager;

// The stand-ins if set, else the window application's renderer and texture
// manager; null when there is none.
Renderer* getSceneRenderer();
TextureManager* getSceneTextureManager();

// Makes `getSceneRenderer` and `getSceneTextureManager` answer these (null
// for both goes back to the window application's).
void setSceneRenderer(Renderer* renderer, TextureManager* textures);

} // namespace tz2
