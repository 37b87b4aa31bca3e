// The shell part alone, for its tests: a `DesktopShell` on a settings file,
// a language table and colours of its own, an empty icon list,
// and none of the calls into the desktop (no windows: its dialogs have no
// owner).
#pragma once

#include "desktop/base/ColorScheme.h"
#include "desktop/core/shell/DesktopShell.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/ini/Ini.h"
#include "fund/io/file/lang/Lang.h"

namespace tz2test {

struct ShellDesk {
    explicit ShellDesk(bool perUser = true) : shell({config, lang, perUser, colors, items}, {}) {}

    tz2::Ini config;
    tz2::Lang lang;
    ColorScheme colors;
    IconLists items;
    DesktopShell shell;
};

} // namespace tz2test
