// A `Tarvek` for tests: made without init, with accessors to the member
// groups a test sets up or checks, a mouse that leaves the display's cursor
// where it is (TestMouseSystem), and the program's named folders
// "configappdata" and "configdata" registered once per test program in a
// temporary folder of its own ("root", the desktop folder, on request).
#pragma once

#include "app/DirectoryManager.h"
#include "app/ProgramEntry.h"
#include "app/input/MouseSystem.h"
#include "desktop/core/Tarvek.h"
#include "desktop/items/Icon.h"
#include "fund/image/Image.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/version/CommandLine.h"
#include "scene/texture/Texture.h"
#include "support/TestSupport.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tz2test {

// The mouse's system calls of a test's desktop: capture and the cursor's
// shape and display count go to Windows as the program makes them, but the
// display's one cursor stays where it is, and the places asked for are
// recorded. The tests beside this one share that cursor: the ones that put
// it over a window of theirs (OLE's drag loop, a real mouse's press and
// release) would find it gone.
class TestMouseSystem final : public tz2::input::MouseSystem {
public:
    void setCapture(void* window) override { tz2::input::standardMouseSystem().setCapture(window); }
    void releaseCapture() override { tz2::input::standardMouseSystem().releaseCapture(); }
    int showCursor(bool show) override { return tz2::input::standardMouseSystem().showCursor(show); }
    void* loadSystemCursor(int systemCursorId) override
    {
        return tz2::input::standardMouseSystem().loadSystemCursor(systemCursorId);
    }
    void setCursor(void* cursor) override { tz2::input::standardMouseSystem().setCursor(cursor); }
    void setCursorPosition(int x, int y) override { cursorPositions.emplace_back(x, y); }

    // Where the program asked to put the cursor, in screen pixels, in order.
    std::vector<std::pair<int, int>> cursorPositions;
};

// Made before the desktop that uses it, gone after it.
struct TestMouseSystemHolder {
    TestMouseSystem m_TestMouseSystem;
};

class TestTarvek : private TestMouseSystemHolder, public Tarvek {
public:
    explicit TestTarvek(const std::wstring& arguments = L"")
        : Tarvek(tz2::CommandLine(L"Orvide.exe " + arguments), tz2::StartupRecord{}, m_TestMouseSystem)
    {}

    // Where the desktop asked to put the system cursor (screen pixels, in
    // order); the display's cursor itself never moves.
    const std::vector<std::pair<int, int>>& requestedCursorPositions() const
    {
        return m_TestMouseSystem.cursorPositions;
    }

    tz2::Ini& config() { return m_Config; }
    tz2::Lang& lang() { return m_Lang; }
    // The language init would have loaded.
    void setLanguageInUse(const std::wstring& name) { m_LanguageName = name; }
    // The shell side: settings, tray, start-up shortcut, update check.
    DesktopShell& shell() { return m_Shell; }
    DesktopSettings& settings() { return m_Shell.settings(); }
    ColorScheme& colors() { return m_Colors.scheme(); }
    // The colours part: the scheme, the change-colour menu's mode, the
    // colour commands and the colour dialog they run.
    DesktopColors& colorCommands() { return m_Colors; }
    LabelFont& labelFont() { return m_Shell.labelFont(); }
    LabelPainter& labelPainter() { return m_Icons.drawing().m_LabelPainter; }
    LabelAtlas& labelAtlas() { return m_Icons.drawing().m_LabelAtlas; }
    LabelQueue& pendingLabels() { return m_Icons.drawing().m_PendingLabels; }
    // While set, new icons leave their labels for later, as the listing's do.
    void setDeferringIconLabels(bool on) { m_Icons.drawing().m_bDeferIconLabels = on; }
    // What the run loop says after its first frame.
    void markFirstFramePresented() { m_bFirstFramePresented = true; }
    // The icon's place in the label atlas holds `text` drawn as labels are
    // (white, in the label font and format, the rows the text takes); false
    // without a place or when its page cannot be read.
    bool labelShows(const Icon& icon, const std::wstring& text)
    {
        tz2::Texture* page = icon.getLabelTexture();
        const tz2::RectInt& cell = icon.getLabelRect();
        const std::unique_ptr<tz2::Image> pixels = page ? page->getImage() : nullptr;
        if (!pixels || cell.right > pixels->getWidth() || cell.bottom > pixels->getHeight()) return false;
        const int rows = cell.bottom - cell.top;
        const std::unique_ptr<tz2::Image> expected = m_Icons.drawing().m_LabelPainter.paint(
            text, DT_EDITCONTROL | DT_WORDBREAK | DT_CENTER, RGB(255, 255, 255), m_Shell.labelFont().get(), 256, rows);
        if (!expected || cell.right - cell.left != 256) return false;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < 256; ++x) {
                const tz2::ColorRGBAUChar& p =
                    pixels->getPixels()[(cell.left + x) + (cell.top + y) * pixels->getWidth()];
                const tz2::ColorRGBAUChar& q = expected->getPixels()[x + y * 256];
                if (!(p == q)) return false;
            }
        return true;
    }
    IconIdCounter& iconIds() { return m_Layout.iconIds(); }
    WorkerThreads& workers() { return m_Frame.workers(); }
    IconLists& items() { return m_Icons.items(); }
    IconPlacement& placement() { return m_Icons.placement(); }
    // The marking: the marked icons with their queries, the pick, the
    // plates and the hotkey groups.
    DesktopSelection& selection() { return m_Selection; }
    // The icons and groups with their listing.
    DesktopIcons& icons() { return m_Icons; }
    const TrayIcon& trayIcon() const { return m_Shell.trayIcon(); }
    DesktopDialogs& dialogs() { return m_Shell.dialogs(); }
    // The camera with its views, moves, path and spaces.
    DesktopCamera& camera() { return m_Camera; }
    ViewState& views() { return m_Camera.views(); }
    // The layout snapshots with undo and redo, and the icon ids.
    DesktopLayout& layout() { return m_Layout; }
    DesktopOverlays& overlays() { return m_Frame.overlays(); }
    CornerLabel& cornerLabel() { return m_Frame.overlays().cornerLabel(); }
    // The file commands, the clipboards, the drops and the open-with
    // programs.
    DesktopFiles& files() { return m_Files; }
    bool pasteFromSystemClipboard() const { return m_Files.dragDrop().m_ClipboardChanges.changedElsewhere(); }
    DragDropState& dragDrop() { return m_Files.dragDrop(); }
    float edgeBand() const { return m_Camera.spaces().m_fEdgeBand; }
    float menuFadeTime() const { return m_Menus.context().m_fMenuFadeTime; }
    // The popup menus; `menus()[id].getRowRect(row, rect)` finds where a
    // shown row stands (font metrics differ between hosts).
    PopupMenus& menus() { return m_Menus.frames(); }
    PopupMenuHost& menuHost() { return m_Menus.host(); }
    // The menus part: the frames' named operations, the shows, the release.
    DesktopMenus& popupMenus() { return m_Menus; }
    // The menus' rows and the shows that fill menus from the other parts.
    MenuRows& menuRows() { return m_Menus.rows(); }
    AppClock& clock() { return m_Menus.context().m_Clock; }
    // The top bar, the frame's.
    TopBar& topBar() { return m_Frame.topBar(); }
    SceneElements& scene() { return m_Scene.elements(); }
    InteractionState& input() { return m_Input.state(); }
    const InteractionState& input() const { return m_Input.state(); }
    // The gestures part: the gesture menus' and the question's operations,
    // and their state.
    DesktopGestures& desktopGestures() { return m_Gestures; }
    GestureState& gestures() { return m_Gestures.state(); }
    // What the input handlers ask of the desktop.
    InputDesk& inputDesk() { return m_Input.desk(); }
    // The input part: its bound handlers.
    DesktopInput& inputPart() { return m_Input; }
    bool isAnimating() const { return m_FrameFlags.m_bAnimating; }
    // The two roots the window application's init would make.
    void makeRootNodes()
    {
        m_pRenderedRoot = tz2::makePtr<tz2::Node>();
        m_pRenderedRoot->setName(L"RenderedNode");
        m_pNotRenderedRoot = tz2::makePtr<tz2::Node>();
        m_pNotRenderedRoot->setName(L"NotRenderedNode");
    }
    DesktopEditor& sceneEditor() { return m_SceneEditor; }
    SceneEditor& editor() { return m_SceneEditor.editor(); }
    const PopupMenus& menus() const { return m_Menus.frames(); }
    const DesktopOverlays& overlays() const { return m_Frame.overlays(); }
    const DesktopLayout& layout() const { return m_Layout; }
    // The icon whose context menu is open.
    Icon*& menuIcon() { return m_Menus.context().m_pMenuIcon; }
    Icon* menuIcon() const { return m_Menus.context().m_pMenuIcon; }
    Icon*& seedIcon() { return m_Menus.context().m_pSeedIcon; }
    SettingsMenuState& settingsMenus() { return m_Menus.context().m_SettingsMenus; }
    const SettingsMenuState& settingsMenus() const { return m_Menus.context().m_SettingsMenus; }
    // The add menu's file types as last shown, row for row.
    const std::vector<FileType>& addMenuFileTypes() const { return m_Menus.context().m_AddMenuFileTypes; }
    const FileCommandState& fileCommands() const { return m_Files.fileCommands(); }
    SaveRetry& configSave() { return m_Shell.configSave(); }
    IconFrameState& iconFrame() { return m_Icons.frameValue(); }
    tz2::FrameSceneHost& sceneHost() { return m_SceneHost; }
    MouseRouter& mouse() { return m_Input.mouse(); }
    const MouseRouter& mouse() const { return m_Input.mouse(); }
    KeyHandler& keys() { return m_Input.keys(); }
    // The per-frame update, and its phases one at a time.
    FrameLoop& frameLoop() { return m_Frame; }
    // The loop's flags.
    bool& running() { return m_bRunning; }
    bool& initialized() { return m_bInitialized; }
    bool& picturesWaiting() { return m_FrameFlags.m_bPicturesWaiting; }
    bool systemCursorVisible() const { return m_Frame.isSystemCursorVisible(); }
    // Whether a sleeping loop's deadline timer is set.
    bool isDeadlineTimerSet() const { return m_Frame.deadlineTimer().isSet(); }
    // The helper window as the window would have made it.
    void setHelperWindow(HWND window) { m_HelperHwnd = window; }
    // Whether a colour was chosen in the open change-colour menu.
    bool& colorChosen() { return m_Menus.context().m_bColorChosen; }
    std::function<bool(std::wstring&)>& pictureChooser() { return m_Menus.rows().calls().choosePictureFile; }
    // What opens a target in the shell (the files part's), and what reopens
    // the add menu.
    void setShellOpener(DesktopFiles::ShellOpener opener) { m_Files.setShellOpener(std::move(opener)); }
    std::function<bool()>& reopenAddMenu() { return m_Menus.rows().calls().reopenAddMenu; }
    // Lists the desktop folder ("root") for the start-up and the resyncs
    // through `lister` in place of the system's listing.
    void setDesktopFolderLister(std::function<bool(const std::wstring&, std::vector<DesktopEntry>&)> lister)
    {
        m_Icons.calls().listDesktopFolder = [lister = std::move(lister)](std::vector<DesktopEntry>& entries) {
            std::wstring root;
            return tz2::getDirectoryManager().getPath(root, "root", true) && lister(root, entries);
        };
    }
    // The other seams: a test's dialogs, choosers and shell in place of the
    // system's.
    void setFontChooser(FontChooser chooser) { m_Shell.setFontChooser(chooser); }
    // The file commands' and the start-up shortcut's link maker.
    void setShellLinkFactory(ShellLinkFactory factory)
    {
        m_Files.setShellLinkFactory(factory);
        m_Shell.setShellLinkFactory(factory);
    }
    // The file operations of the desktop (file commands, replays and
    // renames); null: the shell's (made on first use, owned by the drawing
    // window, on the recycle bin the start-up bound or else one it binds).
    // The object stays the caller's and outlives its use.
    void setFileOperations(FileOperations* operations) { m_Files.setFileOperations(operations); }
    void setProgramChooser(ProgramChooser chooser) { m_Files.setProgramChooser(chooser); }
    void setShortcutTargetChooser(ShortcutTargetChooser chooser) { m_Files.setShortcutTargetChooser(chooser); }
    // File choosers in place of the scene editor's Save and Load dialogs.
    void setObjectFileChoosers(DesktopEditorHost::FileChooser save, DesktopEditorHost::FileChooser load)
    {
        m_SceneEditor.setFileChoosers(std::move(save), std::move(load));
    }
    // A test's commands receive what the key and button handlers ask of
    // other concerns (null: the desktop's own again); the object stays the
    // caller's.
    void setInputCommands(InputCommands* commands) { m_Input.commands().redirect(commands); }
    WindowsKeyRelay& windowsKeyRelay() { return m_Input.windowsKeyRelay(); }

    // Without a window: the client area and the renderer's back buffer as
    // the mouse sees them, both `width` x `height` pixels, so that
    // `setPosition` places the pointer at that renderer pixel.
    void setScreenSize(int width, int height)
    {
        m_iScreenWidth = width;
        m_iScreenHeight = height;
    }
    int getClientWidth() const override { return m_iScreenWidth > 0 ? m_iScreenWidth : Tarvek::getClientWidth(); }
    int getClientHeight() const override { return m_iScreenHeight > 0 ? m_iScreenHeight : Tarvek::getClientHeight(); }
    bool getRendererSize(int& width, int& height) const override
    {
        if (m_iScreenWidth <= 0) return Tarvek::getRendererSize(width, height);
        width = m_iScreenWidth;
        height = m_iScreenHeight;
        return true;
    }

private:
    int m_iScreenWidth = 0;
    int m_iScreenHeight = 0;
};

// The folders behind "configappdata" and "configdata", registered on the
// first call; every later call answers the same two paths (with "/").
struct ProgramFolders {
    std::wstring user;      // "configappdata"
    std::wstring installed; // "configdata"
};

inline const ProgramFolders& programFolders()
{
    static const ProgramFolders folders = [] {
        ProgramFolders made;
        const std::wstring root = makeTempFolder(L"programfolders");
        made.user = root + L"/user/";
        made.installed = root + L"/installed/";
        CreateDirectoryW(made.user.c_str(), nullptr);
        CreateDirectoryW(made.installed.c_str(), nullptr);
        tz2::getDirectoryManager().addDirectory("configappdata", made.user);
        tz2::getDirectoryManager().addDirectory("configdata", made.installed);
        return made;
    }();
    return folders;
}

// The folder behind "root" (the desktop folder), registered on the first
// call, without a trailing "/"; for the tests that need a desktop folder
// (others check what happens while none is registered).
inline const std::wstring& desktopFolder()
{
    static const std::wstring folder = [] {
        const std::wstring made = makeTempFolder(L"desktopfolder") + L"/Desktop";
        CreateDirectoryW(made.c_str(), nullptr);
        tz2::getDirectoryManager().addDirectory("root", made);
        return made;
    }();
    return folder;
}

// Gives the program's logger a file of the test's own (workers log too).
inline std::wstring initTestLogger()
{
    const std::wstring file = makeTempFolder(L"log") + L"/logger.log";
    tz2::getLogger().init(tz2::Filename(file.c_str()));
    return file;
}

} // namespace tz2test
