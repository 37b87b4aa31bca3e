// Free functions over the one window application (`getApplication`): the
// renderer's size, fonts and render targets, the texture manager, the render
// lists and the search of the scene by name, for the desktop above the frame.
// Nothing below the frame calls them: the scene asks its host (SceneHost.h).
//
// Each answers its neutral value (0, false, null) while there is no
// application, renderer or texture manager. Main thread only.
#pragma once

#include "fund/math/Rect.h"

#include <string>

struct IDirect3DDevice9;
struct IDirect3DTexture9;

namespace tz2 {

class Filename;
class Object;
class PostProcess;
class Texture;
class WindowApplication;

// Marks the window's render lists for rebuilding; answers the application.
WindowApplication* invalidateRenderLists();

float getRendererWidth();
float getRendererHeight();
// The renderer's font index for the face, size and style, created when
// missing; -1 without a renderer.
int getRendererFont(const std::wstring& face, int size, bool italic);
bool selectRendererFont(int font);
// The renderer's text measurement in its current font.
int measureRendererText(const wchar_t* text, int length, RectInt& rect, int format);
// 5, the number of off-screen render targets.
int getRenderTargetCount();
// Render target 0 to 4, or null.
Texture* getRenderTarget(int index);
// The Direct3D texture of a Direct3D 9 texture; null for any other texture or
// one not created yet.
IDirect3DTexture9* getD3DTexture(Texture* texture);
// A new empty texture of the renderer's own kind (reference count 0).
Texture* createRendererTexture();
IDirect3DDevice9* getD3DDevice();
// The texture manager's texture for the file, made and loaded on first use.
Texture* loadTexture(const Filename& file, bool shellIcon = false);
// Adds the texture to the texture manager unless it is there already.
void registerTexture(Texture* texture);
void registerPostProcess(PostProcess* effect);
// Bits per pixel of the back buffer; 32 without an application.
int getColorDepth();
bool getFrameParity();
// The window handle the renderer draws into (an HWND), or null.
void* getMainWindowHandle();

// Breadth-first search from `root` for the first object whose name equals
// `name` exactly, the root first. Each object is visited once; only nodes
// are descended into, their links gathered in the order IgnoreNode record,
// Node record, "PropRenderingOperationSet", "PropRenderingOperationDraw",
// "Child". A NodeOnlyOnce is searched as if always on, and its once flag is
// left as it was. Null when none has the name (or the root is null).
Object* findObjectByName(Object* root, const std::wstring& name);

} // namespace tz2
