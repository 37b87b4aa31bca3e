// The scene editor's wiring: what its host asks of the window the desktop runs in.
#include "desktop/core/Tarvek.h"

#include "res/ResourceIds.h"

EditorCalls Tarvek::editorCalls()
{
    EditorCalls calls;
    calls.renderedRoot = [this] { return getRenderedRoot(); };
    calls.notRenderedRoot = [this] { return getNotRenderedRoot(); };
    // The helper window takes the input in front of the scene; before it
    // exists, the view.
    calls.sceneWindow = [this] { return getHelperHwnd() ? getHelperHwnd() : getHwnd(); };
    calls.dialogInstance = [this] { return static_cast<HINSTANCE>(getInstanceHandle()); };
    calls.keepRunning = [this] { setKeepRunning(true); };
    calls.checkObjectTreeRow = [this](bool shown) { checkMenuItem(IDM_OBJECTTREE, shown); };
    calls.restoreAboveDesktop = [this] { restoreAboveDesktopSoon(); };
    calls.renderFrame = [this] { renderFrame(); };
    return calls;
}
