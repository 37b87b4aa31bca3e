// A `Tarvek` without the desktop, for the tests of icons, groups and the
// camera: a view window of the test's own and a renderer (recording, or
// Direct3D 9 on the view), the scene's render blocks, sprite block and "bar"
// made by the test, the language group "icon" from a small table, a theme
// folder of the test's own and a frame rate the test sets. Members are
// reached through the accessors. It makes no helper window: that window's
// class is the program's own, and the tests of the program's start look for
// it on the display the tests share.
//
// The theme folder lies under the program folder's data/textures/themes,
// named after the process and a counter, and is removed with the object
// (only the files the test put there).
#pragma once

#include "desktop/base/SceneElements.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/object/Callback.h"
#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/SpriteBlock.h"
#include "support/RecordingRenderer.h"
#include "support/TarvekFixture.h"

#include <objbase.h>
#include <windows.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace tz2test {

// COM for the calling thread while the object lives.
class ComScope {
public:
    ComScope() : m_Result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope()
    {
        if (SUCCEEDED(m_Result)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT m_Result;
};

class HeadlessTarvek : public TestTarvek {
public:
    enum class RendererKind { Recording, Device };

    // The texts of the language group "icon" the icons read.
    static constexpr const char* kIconTexts = "icon\torigin\tOrigin\n"
                                              "icon\toriginht\tThe centre of your desktop\n"
                                              "icon\tjumper\tJump location \n"
                                              "icon\tusejumpiconsht\tDouble-click to fly there\n"
                                              "icon\ttext\tNote \n"
                                              "icon\ttrash\tRecycle bin\n"
                                              "icon\tcomputer\tComputer\n";

    // The texts of the icon context menu's group "iconprops", one per row.
    static constexpr const char* kIconMenuTexts = "iconprops\topen\tOpen\n"
                                                  "iconprops\twith\twith\n"
                                                  "iconprops\trename\tRename\n"
                                                  "iconprops\tcut\tCut\n"
                                                  "iconprops\tcopy\tCopy\n"
                                                  "iconprops\tdelete\tDelete\n"
                                                  "iconprops\tkeyshortcut\tKey\n"
                                                  "iconprops\tdelkeyshortcut\tx\n"
                                                  "iconprops\tunzip\tUnzip\n"
                                                  "iconprops\tsetjumploc\tSet location\n"
                                                  "iconprops\tcolor\tColour\n"
                                                  "iconprops\tsize\tSize\n"
                                                  "iconprops\tfadein\tFade in\n"
                                                  "iconprops\tfadeindelete\tx\n"
                                                  "iconprops\ttosamesize\tSame size\n"
                                                  "iconprops\tselectallsamesize\tSelect same size\n"
                                                  "iconprops\tinscreen\tin view\n"
                                                  "iconprops\tarrange\tArrange\n"
                                                  "iconprops\tsort\tSort\n"
                                                  "iconprops\trefresh\tRefresh\n"
                                                  "iconprops\temptytrash\tEmpty\n"
                                                  "iconprops\tproperties\tProperties\n";

    explicit HeadlessTarvek(RendererKind kind = RendererKind::Recording, int width = 1000, int height = 500)
        : m_Kind(kind), m_iRendererWidth(width), m_iRendererHeight(height)
    {}

    ~HeadlessTarvek() override
    {
        // The icons and blocks first, while the renderer and view live.
        m_Icons.items() = IconLists();
        m_Scene.elements().m_pDesktopBlock = nullptr;
        deleteRenderer();
        for (const std::wstring& file : m_ThemeFiles) DeleteFileW(file.c_str());
        if (!m_ThemeFolder.empty()) RemoveDirectoryW(m_ThemeFolder.c_str());
        if (m_View) DestroyWindow(m_View);
    }

    bool setUp()
    {
        initTestLogger();
        const int style = WS_POPUP | (m_Kind == RendererKind::Device && m_bViewShown ? WS_VISIBLE : 0);
        m_View = CreateWindowExW(0, L"STATIC", L"view", style, 0, 0, m_iRendererWidth, m_iRendererHeight, nullptr,
                                 nullptr, nullptr, nullptr);
        m_Hwnd = m_View;
        installSceneHost();
        if (!m_View || !createRenderer(m_iRendererWidth, m_iRendererHeight, false)) return false;
        m_Scene.elements().m_pDesktopBlock = new tz2::RenderBlock;
        m_Scene.elements().m_pScreenSpace1Block = new tz2::RenderBlock;
        m_Scene.elements().m_pScreenSpace2Block = new tz2::RenderBlock;
        m_Scene.elements().m_pBackSpaceBlock = new tz2::RenderBlock;
        m_Scene.elements().m_pScreenSpaceSpriteBlock = new tz2::SpriteBlock;
        m_Scene.elements().m_pBar = new tz2::Node;
        return loadTexts(kIconTexts) && makeThemeFolder();
    }

    // `setUp` for input posted to the helper window, the loop's flags set
    // and the input's handlers of `eventIds` listening on channel "normal".
    // The helper window stays hidden (posted input needs none shown, and
    // the tests beside this one keep the display's activation and pointer);
    // the client area lies far off the screen, away from the display's
    // cursor (a warp of the pointer, the middle drags, is only recorded:
    // TestMouseSystem).
    bool setUpPostedInput(std::initializer_list<int> eventIds)
    {
        m_iShowCommand = SW_HIDE;
        if (!setUp() || !createHelperWindow()) return false;
        setClientArea(20000, 20000, m_iRendererWidth, m_iRendererHeight);
        m_bInitialized = true;
        m_bRunning = true;
        addChannel(0, "normal");
        for (int id : eventIds)
            if (!addListener("normal", id, m_Input.listenerOf(id))) return false;
        return true;
    }

    // The language file from tab-separated rows.
    bool loadTexts(const std::string& rows)
    {
        const std::wstring file = makeTempFolder(L"lang") + L"/english.txt";
        return tz2::writeFile(file, rows.data(), rows.size()) && m_Lang.Load(tz2::Filename(file.c_str()));
    }

    // A file in the test's theme folder (its presence is what the picture
    // choice asks); `bytes` may give it a content of its own.
    void addThemeFile(const std::wstring& name, const std::string& bytes = "x")
    {
        const std::wstring file = m_ThemeFolder + L"/" + name;
        tz2::writeFile(file, bytes.data(), bytes.size());
        m_ThemeFiles.push_back(file);
    }
    const std::wstring& themeFolder() const { return m_ThemeFolder; }
    // "data/textures/themes/<theme>/<name>", as icons name their pictures.
    std::wstring themePath(const std::wstring& name) const
    {
        return L"data/textures/themes/" + m_Shell.settings().m_ThemeDirectory + L"/" + name;
    }

    // A new icon, owned by the icon list.
    Icon* makeIcon(const std::wstring& path, IconKind kind)
    {
        const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(m_Icons.iconHost(), path, kind);
        m_Icons.addIcon(owned);
        return owned.get();
    }

    // A new group of the application (not yet in the group list: `Group::create`
    // or the test puts it there).
    Group* makeGroup() { return new Group(m_Icons.groupHost()); }

    IconHost& iconHost() { return m_Icons.iconHost(); }
    GroupHost& groupHost() { return m_Icons.groupHost(); }
    SortOptions& sortOptions() { return m_Icons.sortOptions(); }
    HoverState& hover() { return m_Input.hover(); }
    SpaceState& spaces() { return m_Camera.spaces(); }
    HandlerNesting& nesting() { return m_Input.nesting(); }
    void setMonitors(std::vector<tz2::RectInt> monitors) { m_Camera.setMonitors(std::move(monitors)); }
    bool& animating() { return m_FrameFlags.m_bAnimating; }
    RecordingRenderer* recording() const { return dynamic_cast<RecordingRenderer*>(getRenderer()); }
    // The helper's client area on the virtual screen, as the window reports it.
    void setClientArea(int x, int y, int width, int height)
    {
        m_iClientX = x;
        m_iClientY = y;
        m_iClientWidth = width;
        m_iClientHeight = height;
    }

    // Before `setUp`: the device's view stays hidden, so that a test making
    // many of them takes no activation or pointer from the tests beside it.
    void hideView() { m_bViewShown = false; }

    // What the icons read as the frame timer's mean rate.
    double framesPerSecond = 60.0;
    // What the groups read as the pointer (normalized).
    tz2::Vector2Float pointer{0.0f, 0.0f};

protected:
    double getIconFramesPerSecond() const override { return framesPerSecond; }
    tz2::Vector2Float getPointerPosition() const override { return pointer; }
    tz2::Renderer* newRenderer(HWND view, int width, int height, bool flag) override
    {
        if (m_Kind == RendererKind::Device) return Tarvek::newRenderer(view, width, height, flag);
        return new RecordingRenderer(width, height);
    }

private:
    bool makeThemeFolder()
    {
        static int serial = 0;
        m_Shell.settings().m_ThemeDirectory =
            L"test" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++serial);
        const std::wstring themes = tz2::getProgramFolder() + L"/data/textures/themes";
        tz2::createDirectory(themes, true);
        m_ThemeFolder = themes + L"/" + m_Shell.settings().m_ThemeDirectory;
        return tz2::createDirectory(m_ThemeFolder, false);
    }

    RendererKind m_Kind;
    bool m_bViewShown = true;
    int m_iRendererWidth;
    int m_iRendererHeight;
    HWND m_View = nullptr;
    std::wstring m_ThemeFolder;
    std::vector<std::wstring> m_ThemeFiles;
};

} // namespace tz2test
