// The window part of the application.
//
// It makes no main window of its own: `attachToDesktop` finds the shell's
// desktop view (the "SHELLDLL_DefView" that hosts the desktop icons), hides
// the shell's icon list in it ("SysListView32" named "FolderView"), and the
// renderer draws into that view. Input arrives at the helper window, a
// frameless popup owned by the view and covering the work area, whose window
// procedure is `mainWindowProc` (WindowProc.h). The window owns the
// renderer, the texture manager, the render lists and the three cameras.
//
// The icon list is shown again by `restoreFolderView`: the desktop calls it
// when it quits, the window application when its start-up fails after the
// attach, and the destructor in any case, so the user's desktop icons never
// stay hidden.
//
// Under Wine, Direct3D output into the (child) desktop view never reaches the
// screen; there the renderer presents into the helper window instead, with
// the helper's rectangle of the back buffer as the source (`isRunningOnWine`).
//
// Main thread only.
#pragma once

#include "app/events/Manager.h"
#include "app/input/Keyboard.h"
#include "app/input/Mouse.h"
#include "app/input/MouseSystem.h"
#include "app/input/Pad.h"
#include "fund/math/Vector2.h"
#include "fund/object/Ptr.h"

#include <windows.h>

#include <memory>
#include <string>

namespace tz2 {

class Camera;
class Renderer;
class RenderingBlock;
class RenderingBlockManager;
class TextureManager;

class Window : public events::Manager, public input::Mouse, public input::Keyboard, public input::Pad {
public:
    // `instance` is the module instance from the start-up record; `title` is
    // also the stem of the helper window's class name (title + "helper").
    // The three resource numbers are kept only.
    Window(void* instance, const std::wstring& title, int resource1, int resource2, int resource3);
    // Deletes the texture manager and a renderer still held, destroys the
    // helper window (the view repaints), shows the folder view again and
    // releases cameras and render lists.
    ~Window() override;

    virtual Renderer* getRenderer() const;
    virtual int getX() const { return m_iX; }
    virtual int getY() const { return m_iY; }
    int getClientX() const override { return m_iClientX; }
    int getClientY() const override { return m_iClientY; }
    int getClientWidth() const override { return m_iClientWidth; }
    int getClientHeight() const override { return m_iClientHeight; }
    // The window application binds this to its quit.
    virtual void onClose() {}
    virtual int getWidth() const { return m_iWidth; }
    virtual int getHeight() const { return m_iHeight; }
    // The drop of files onto the helper window: one begin with the drop point
    // (client pixels), one call per path in index order, one end.
    virtual void onDropBegin(const Vector2Float& point) {}
    virtual void onDropFile(const std::wstring& path) {}
    virtual void onDropEnd() {}

    // Hooks of the desktop, called by the window procedure; empty here.
    // WM_CLIPBOARDUPDATE.
    virtual void onClipboardUpdate() {}
    // The tray callback message (0x8000) with a click or context-menu request.
    virtual void showTrayMenu(HWND window) {}
    // WM_COMMAND 32769, 32770 and 32771.
    virtual void onTrayShow() {}
    virtual void onTrayToggleStartup() {}
    virtual void onTrayExit() {}
    // The shell's "TaskbarCreated" broadcast: a new taskbar has no icons yet.
    virtual void onTaskbarCreated() {}
    // The private screenshot request (kScreenshotRequestMessage).
    virtual void onScreenshotRequest() {}

    // Mouse geometry.
    bool getRendererSize(int& width, int& height) const override;
    void* getCaptureWindow() const override { return m_HelperHwnd; }

    // Finds the desktop view and hides its icon list. A width or height of
    // -1, or fullscreen, becomes the screen's. False when no view was found.
    bool attachToDesktop(int style, int x, int y, int width, int height, int showCommand, bool fullscreen);
    // Registers the helper class and creates the helper window over the work
    // area; false when the window could not be created.
    bool createHelperWindow();
    // DragAcceptFiles on the attached view.
    void enableDragAndDrop(bool on);
    // Creates renderer, texture manager, render lists and cameras; answers
    // the renderer's init result (false without an attached view).
    bool createRenderer(int width, int height, bool flag);
    // Deletes the renderer (the desktop does so when it quits).
    void deleteRenderer();
    // Outer and client rectangles of the attached view from GetWindowInfo.
    void updateGeometry();
    // The helper window directly above the desktop host in z-order.
    void placeAboveDesktop();
    // After one of the program's dialogs or boxes ended: the activation it
    // handed to the desktop (its owner's window) comes back to the helper
    // window, which is placed above the desktop again. Nothing while the
    // active window is another of the program's own (a dialog still open) or
    // one of another program.
    void restoreAboveDesktop();
    // The same once the message queue gets to it (kRestoreAboveDesktopMessage),
    // for a dialog whose ending is not through yet.
    void restoreAboveDesktopSoon();
    // The helper window to the bottom of the z-order.
    void sendToBottom();
    void invalidateRenderLists();
    // Fires EventId::Command with the command's wParam.
    void onCommand(WPARAM command);
    // Destroys the helper window and lets the shell repaint the view.
    void destroyHelperWindow();
    // Shows the shell's icon list again when this window hid it.
    void restoreFolderView();
    // CheckMenuItem on the window's menu; the helper window has none.
    void checkMenuItem(int commandId, bool checked);

    HWND getHwnd() const { return m_Hwnd; }
    HWND getHelperHwnd() const { return m_HelperHwnd; }
    HWND getDesktopHost() const { return m_DesktopHost; }
    HWND getFolderView() const { return m_FolderView; }
    void* getInstanceHandle() const { return m_pInstance; }
    TextureManager* getTextureManager() const { return m_pTextureManager.get(); }
    Camera* getCamera() const;
    Camera* getCameraStatic() const;
    Camera* getCameraLight() const;
    RenderingBlock* getRenderingBlock() const;
    RenderingBlock* getLoadingBlock() const;
    bool isActive() const { return m_bActive; }
    void setActive(bool active) { m_bActive = active; }
    bool isFullscreen() const { return m_bFullscreen; }
    int getTaskbarEdge() const { return m_iTaskbarEdge; }
    int getHelperX() const { return m_iHelperX; }
    int getHelperY() const { return m_iHelperY; }
    int getHelperWidth() const { return m_iHelperWidth; }
    int getHelperHeight() const { return m_iHelperHeight; }
    bool isShowWindowsCursor() const { return m_bShowWindowsCursor; }
    bool isShowCursor() const { return m_bShowCursor; }
    bool isShowLoadingSprite() const { return m_bShowLoadingSprite; }
    bool isShowMenu() const { return m_bShowMenu; }
    bool isShowWindows() const { return m_bShowWindows; }
    bool hasClipboardListener() const { return m_bClipboardListener; }
    const std::wstring& getTitle() const { return m_Title; }

protected:
    // The same with the mouse's system calls going through `mouseSystem`
    // (tests observe them).
    Window(void* instance, const std::wstring& title, int resource1, int resource2, int resource3,
           input::MouseSystem& mouseSystem);

    // The renderer for the view; the Direct3D 9 one here. Tests put their own
    // renderer in its place.
    virtual Renderer* newRenderer(HWND view, int width, int height, bool flag);

    bool m_bClipboardListener = false;
    void* m_pInstance;
    HWND m_Hwnd = nullptr;
    HWND m_HelperHwnd = nullptr;
    HWND m_DesktopHost = nullptr;
    HWND m_FolderView = nullptr;
    bool m_bFolderViewHidden = false;
    std::wstring m_Title;
    int m_iResource1;
    int m_iResource2;
    int m_iResource3;
    int m_iStyle = 0;
    int m_iX = 0;
    int m_iY = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iClientX = 0;
    int m_iClientY = 0;
    int m_iClientWidth = 0;
    int m_iClientHeight = 0;
    int m_iShowCommand = SW_SHOW;
    PtrOf<Renderer> m_pRenderer;
    PtrOf<RenderingBlock> m_pRenderingBlock;
    PtrOf<RenderingBlock> m_pLoadingBlock;
    PtrOf<RenderingBlockManager> m_pRenderingBlockManager;
    PtrOf<TextureManager> m_pTextureManager;
    PtrOf<Camera> m_pCamera;
    PtrOf<Camera> m_pCameraLight;
    PtrOf<Camera> m_pCameraStatic;
    bool m_bFullscreen = false;
    bool m_bActive = false;
    int m_iTaskbarEdge = 0;
    int m_iHelperX = 0;
    int m_iHelperY = 0;
    int m_iHelperWidth = 0;
    int m_iHelperHeight = 0;
    bool m_bShowWindowsCursor = false;
    bool m_bShowCursor = false;
    bool m_bShowLoadingSprite = false;
    bool m_bShowMenu = false;
    bool m_bShowWindows = false;

private:
    void presentIntoHelperUnderWine();
};

// The desktop view that owns the helper window (null until attached).
HWND getDesktopViewHandle();

// True when the process runs under Wine (ntdll exports wine_get_version).
bool isRunningOnWine();

// The taskbar's window rectangle ("Shell_TrayWnd"); false when there is no
// such window, its rectangle cannot be read or it is empty.
bool measureTaskbar(RECT& out);

} // namespace tz2
