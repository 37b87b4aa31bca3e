// The shell part alone, for its tests: a `DesktopShell` on a settings file,
// a language table and colours of its own, an empty icon list and top bar,
// the helper window the test names, and the centred messages it asks for
// recorded.
#pragma once

#include "desktop/base/ColorScheme.h"
#include "desktop/core/shell/DesktopShell.h"
#include "desktop/interaction/TopBarState.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconDrawing.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/ini/Ini.h"
#include "fund/io/file/lang/Lang.h"
#include "support/RecordingSceneHost.h"

#include <windows.h>

#include <string>
#include <vector>

namespace tz2test {

struct ShellDesk {
    explicit ShellDesk(bool perUser = true) : shell({config, lang, perUser, colors, items, drawing, topBar}, calls()) {}

    ShellCalls calls()
    {
        ShellCalls made;
        made.helperWindow = [this] { return helper; };
        made.showCentredMessage = [this](const std::wstring& text, float) { messages.push_back(text); };
        return made;
    }

    tz2::Ini config;
    tz2::Lang lang;
    ColorScheme colors;
    IconLists items;
    RecordingSceneHost sceneHost;
    IconDrawing drawing{sceneHost};
    TopBarState topBar;
    HWND helper = nullptr;
    // The texts of the centred messages asked for, in order.
    std::vector<std::wstring> messages;
    DesktopShell shell;
};

} // namespace tz2test
