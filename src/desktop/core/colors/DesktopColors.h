// The desktop's colours and their commands: the colour settings every part
// draws with, the colour dialog for one slot, the marked icons' own colours,
// the resets and the built-in scheme, in the settings' mode or (icon mode)
// the marked icons'.
//
// The part owns the colour scheme and hands it out by reference (the shell
// loads and saves it, the icons, menus, overlays and frame draw with it) and
// the change-colour menu's mode, which its commands follow. It gets at
// construction the icons it recolours and the language texts of its
// question (`ColorParts`), and `ColorCalls`, the few calls it makes into the
// rest of the desktop; it never sees the application. Main thread only.
#pragma once

#include "desktop/base/ColorScheme.h"
#include "desktop/base/IconKind.h"
#include "fund/math/Color.h"

#include <windows.h>

#include <commdlg.h>

#include <functional>
#include <string>

class Icon;
struct IconLists;

namespace tz2 {
class Lang;
}

// What the colour commands work on, borrowed from the desktop.
struct ColorParts {
    // The icons: a chosen default reaches those showing the old one, the
    // marked icons take their own colours.
    IconLists& items;
    // The built-in scheme's question ("info", "resetcolorsquest").
    tz2::Lang& lang;
};

// What the colour commands ask of the rest of the desktop, one slot each,
// filled by the application's constructor; an empty slot does nothing (an
// icon answers null, a window null). A test puts recording ones in.
struct ColorCalls {
    // Before the modal dialog: the system cursor shown and one frame
    // rendered without the scene's own.
    std::function<void()> beforeDialog;
    // The window the dialog belongs to.
    std::function<HWND()> dialogOwner;
    // The icon whose context menu is open, and the one the screen menu's
    // colour choice starts from.
    std::function<Icon*()> menuIcon;
    std::function<Icon*()> seedIcon;
    // The overlays shown steadily take the new colours.
    std::function<void()> recolorOverlays;
    // The shell's colour settings: read (the installed ones with true) and
    // written into config.ini.
    std::function<void(bool fromDefaults)> loadColors;
    std::function<void()> saveColors;
    // The yes/no question at the pointer; `action` is a `YesNoAction`.
    std::function<void(const std::wstring& text, int action)> askQuestion;
};

// Runs the colour dialog as ChooseColorW does.
using ColorDialog = std::function<BOOL(CHOOSECOLORW*)>;

class DesktopColors {
public:
    DesktopColors(const ColorParts& parts, ColorCalls calls);
    DesktopColors(const DesktopColors&) = delete;
    DesktopColors& operator=(const DesktopColors&) = delete;

    // The colour settings, handed out to the parts that draw with them.
    ColorScheme& scheme() { return m_Scheme; }
    const ColorScheme& scheme() const { return m_Scheme; }

    // The change-colour menu's mode: the marked icons' colours, not the
    // settings' (set by the menu's show).
    void setIconMode(bool on) { m_bIconMode = on; }
    bool isIconMode() const { return m_bIconMode; }

    // The system cursor shown, one frame rendered, then the colour dialog
    // (ChooseColorW unless `setColorDialog` put another) for the dialog
    // owner: true on OK with the colour (alpha 255); Cancel is silent, a
    // failure logged.
    bool runColorDialog(const tz2::ColorRGBAUChar& seed, tz2::ColorRGBAUChar& chosen);
    void setColorDialog(ColorDialog dialog) { m_ColorDialog = std::move(dialog); }

    // The colour dialog for one slot, seeded with the setting: OK stores the
    // chosen colour, and for the icons' default slots first gives it to
    // every icon still showing the old one. In icon mode an icon slot is
    // the marked icons' instead. The named commands forward to it.
    void chooseColor(ColorSlot slot);
#define DESKTOP_COLOR_COMMAND(Slot, ...) \
    void choose##Slot##Color() { chooseColor(ColorSlot::Slot); }
    ORVIDE_COLOR_SETTINGS(DESKTOP_COLOR_COMMAND)
    ORVIDE_COLORS_WITHOUT_KEY(DESKTOP_COLOR_COMMAND)
#undef DESKTOP_COLOR_COMMAND

    // The colour dialog seeded from the menu icon's slot; OK gives every
    // marked icon the colour there. Nothing without a menu icon.
    void chooseMarkedColor(IconColorSlot slot);
    // The same seeded from `seed`'s slot (nothing without one).
    void chooseMarkedColorFrom(const Icon* seed, IconColorSlot slot);
#define DESKTOP_MARKED_COLOR_COMMAND(Name, slot) \
    void chooseMarked##Name##Color() { chooseMarkedColor(IconColorSlot::slot); }
    ORVIDE_MARKED_ICON_COLORS(DESKTOP_MARKED_COLOR_COMMAND)
#undef DESKTOP_MARKED_COLOR_COMMAND
    // The marked icons' colours seeded from the screen menu's seed icon.
    void pickMarkedIconsColor();
    void pickMarkedIconsOverColor();
    void pickMarkedIconsMarkedColor();
    // Every marked icon takes the default icon, over and marked colours;
    // the label's and the highlight's stay as they are.
    void resetMarkedColors();

    // The colour command of id `id` in the change-colour menu's mode: a
    // cell's, the second ids of the menu colours (47 to 52), the top bar
    // (7) and the extra colours (100 to 102), the reset (4), or the
    // question of the built-in scheme (34, whose yes applies it and saves).
    // The overlays shown take the colours at once.
    void runColorCommand(int id);
    // General mode: the installed colour settings, saved; icon mode: every
    // icon, marked or not, takes the default colours (the settings stay).
    void resetColors();
    // The colours question's yes: in general mode the built-in scheme
    // (`ColorScheme::applyBuiltInScheme`), and every icon takes the default
    // colours; in icon mode only the marked icons take the defaults. The
    // caller saves.
    void applyDefaultColorScheme();

private:
    IconLists& m_Items;
    tz2::Lang& m_Lang;
    ColorCalls m_Calls;
    ColorScheme m_Scheme;
    bool m_bIconMode = false;
    ColorDialog m_ColorDialog = [](CHOOSECOLORW* choice) { return ChooseColorW(choice); };
};
