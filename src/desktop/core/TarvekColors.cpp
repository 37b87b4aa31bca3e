// Tarvek's colour commands: the colour dialog for one colour slot, stored in the setting, carried over to the icons that show the old one, or given to the marked icons; the resets and the built-in scheme.
#include "desktop/core/Tarvek.h"

#include "app/DialogCentring.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/logger/Logger.h"

#include <commdlg.h>

namespace {

bool sameRgb(const tz2::ColorRGBAUChar& a, const tz2::ColorRGBAUChar& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

COLORREF colorRef(const tz2::ColorRGBAUChar& color) { return RGB(color.r, color.g, color.b); }

} // namespace

// The system cursor shown, one frame rendered, then the colour dialog
// (`m_Seams.m_ColorDialog`) for the application window: true on OK with the
// colour (alpha 255); Cancel is silent, a failure logged.
bool Tarvek::runColorDialog(const tz2::ColorRGBAUChar& seed, tz2::ColorRGBAUChar& chosen)
{
    // The scene's own cursor is gone before the modal dialog opens.
    setSystemCursorVisible(true);
    renderFrame();
    // Custom colours live only for this dialog.
    COLORREF custom[16] = {};
    for (COLORREF& each : custom) each = RGB(255, 255, 255);
    CHOOSECOLORW choice = {};
    choice.lStructSize = sizeof(choice);
    choice.hwndOwner = m_Shell.dialogOwner();
    choice.rgbResult = colorRef(seed);
    choice.lpCustColors = custom;
    // Centred on the work area, as the program's own dialogs are.
    choice.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK;
    choice.lpfnHook = &tz2::centringDialogHook;
    if (!m_Seams.m_ColorDialog(&choice)) {
        // Cancel is no error; a refused dialog is.
        if (const DWORD error = CommDlgExtendedError())
            tz2::getLogger().writeLine("The colour dialog failed (error " + std::to_string(error) + ").");
        return false;
    }
    chosen =
        tz2::ColorRGBAUChar(GetRValue(choice.rgbResult), GetGValue(choice.rgbResult), GetBValue(choice.rgbResult), 255);
    return true;
}

// The colour dialog for one slot, seeded with the setting: OK stores the
// chosen colour, and for the icons' default slots first gives it to
// every icon still showing the old one. In icon mode
// (`m_MenuContext.m_bColorMenuIconMode`) an icon slot is the marked icons' instead.
// The named commands forward to it.
void Tarvek::chooseColor(ColorSlot slot)
{
    const ColorSlotRow& row = colorSlotRows()[static_cast<int>(slot)];
    const ColorVariant variant = row.variantIn(m_MenuContext.m_bColorMenuIconMode);
    if (variant == ColorVariant::Marked) {
        chooseMarkedColor(row.iconSlot);
        return;
    }
    tz2::ColorRGBAUChar& setting = m_Colors.get(slot);
    tz2::ColorRGBAUChar chosen;
    if (!runColorDialog(setting, chosen)) return;
    if (variant == ColorVariant::Follow && row.hasIconSlot()) {
        // The icons still showing the old default take the new one.
        for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons)
            if (sameRgb(icon->getColor(row.iconSlot), setting)) icon->setColor(row.iconSlot, chosen);
    }
    setting = chosen;
}

// The colour command of id `id` in the change-colour menu's mode: a
// cell's, the second ids of the menu colours (47 to 52), the top bar
// (7) and the extra colours (100 to 102), the reset (4), or the
// question of the built-in scheme (34, whose yes applies it and saves).
void Tarvek::runColorCommand(int id)
{
    if (id == ColorRowReset) {
        resetColors();
        m_Frame.overlays().recolorOverlays();
        return;
    }
    if (id == ColorRowSchemeQuestion) {
        m_Lang.selectGroup(L"info");
        showYesNoQuestion(m_Lang.getText(L"resetcolorsquest"), YesNoDefaultColors);
        return;
    }
    if (const ColorSlotRow* row = colorSlotRowOfCommandId(id)) chooseColor(row->slot);
    m_Frame.overlays().recolorOverlays();
}

// The overlays colour themselves when they are shown or fade; one shown
// steadily (the info panel under the change-colour menu, a held message,
// the corner label) would keep the old colours until then.
// The colour dialog seeded from the menu icon's slot; OK gives every
// marked icon the colour there. Nothing without a menu icon.
void Tarvek::chooseMarkedColor(IconColorSlot slot) { chooseMarkedColorFrom(m_MenuContext.m_pMenuIcon, slot); }

void Tarvek::chooseMarkedColorFrom(const Icon* seed, IconColorSlot slot)
{
    if (!seed) return;
    tz2::ColorRGBAUChar chosen;
    if (!runColorDialog(seed->getColor(slot), chosen)) return;
    for (Icon* icon : m_Items.m_MarkedIcons)
        if (icon) icon->setColor(slot, chosen);
}

// Only the picture's three colours go back; the label's and the
// highlight's stay as they are.
void Tarvek::resetMarkedColors()
{
    for (Icon* icon : m_Items.m_MarkedIcons) {
        if (!icon) continue;
        icon->setColor(IconColorSlot::Icon, m_Colors.m_ColorIcon);
        icon->setColor(IconColorSlot::IconOver, m_Colors.m_ColorIconOver);
        icon->setColor(IconColorSlot::IconMarked, m_Colors.m_ColorIconMarked);
    }
}

// The colours question's yes: in general mode the built-in scheme
// (`ColorScheme::applyBuiltInScheme`), and every icon takes the default
// colours; in icon mode only the marked icons take the defaults. The
// caller saves.
void Tarvek::applyDefaultColorScheme()
{
    if (m_MenuContext.m_bColorMenuIconMode) {
        for (Icon* icon : m_Items.m_MarkedIcons)
            if (icon) icon->useDefaultColors();
        return;
    }
    m_Colors.applyBuiltInScheme();
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) icon->useDefaultColors();
    m_Frame.overlays().recolorOverlays();
}

// General mode: the installed colour settings, saved; icon mode: every
// icon, marked or not, takes the default colours (the settings stay).
void Tarvek::resetColors()
{
    if (m_MenuContext.m_bColorMenuIconMode) {
        for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) icon->useDefaultColors();
        return;
    }
    m_Shell.loadColors(true);
    m_Shell.saveColors();
}
