// The desktop's colours and their commands: the colour dialog for one slot, stored in the setting, carried over to the icons that show the old one, or given to the marked icons; the resets and the built-in scheme.
#include "desktop/core/colors/DesktopColors.h"

#include "app/DialogCentring.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/interaction/YesNoQuestion.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/io/file/lang/Lang.h"

namespace {

bool sameRgb(const tz2::ColorRGBAUChar& a, const tz2::ColorRGBAUChar& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

COLORREF colorRef(const tz2::ColorRGBAUChar& color) { return RGB(color.r, color.g, color.b); }

} // namespace

DesktopColors::DesktopColors(const ColorParts& parts, ColorCalls calls)
    : m_Items(parts.items), m_Lang(parts.lang), m_Calls(std::move(calls))
{}

bool DesktopColors::runColorDialog(const tz2::ColorRGBAUChar& seed, tz2::ColorRGBAUChar& chosen)
{
    // The scene's own cursor is gone before the modal dialog opens.
    if (m_Calls.beforeDialog) m_Calls.beforeDialog();
    // Custom colours live only for this dialog.
    COLORREF custom[16] = {};
    for (COLORREF& each : custom) each = RGB(255, 255, 255);
    CHOOSECOLORW choice = {};
    choice.lStructSize = sizeof(choice);
    choice.hwndOwner = m_Calls.dialogOwner ? m_Calls.dialogOwner() : nullptr;
    choice.rgbResult = colorRef(seed);
    choice.lpCustColors = custom;
    // Centred on the work area, as the program's own dialogs are.
    choice.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK;
    choice.lpfnHook = &tz2::centringDialogHook;
    if (!m_ColorDialog || !m_ColorDialog(&choice)) {
        // Cancel is no error; a refused dialog is.
        if (const DWORD error = CommDlgExtendedError())
            tz2::getLogger().writeLine("The colour dialog failed (error " + std::to_string(error) + ").");
        return false;
    }
    chosen =
        tz2::ColorRGBAUChar(GetRValue(choice.rgbResult), GetGValue(choice.rgbResult), GetBValue(choice.rgbResult), 255);
    return true;
}

void DesktopColors::chooseColor(ColorSlot slot)
{
    const ColorSlotRow& row = colorSlotRows()[static_cast<int>(slot)];
    const ColorVariant variant = row.variantIn(m_bIconMode);
    if (variant == ColorVariant::Marked) {
        chooseMarkedColor(row.iconSlot);
        return;
    }
    tz2::ColorRGBAUChar& setting = m_Scheme.get(slot);
    tz2::ColorRGBAUChar chosen;
    if (!runColorDialog(setting, chosen)) return;
    if (variant == ColorVariant::Follow && row.hasIconSlot()) {
        // The icons still showing the old default take the new one.
        for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons)
            if (sameRgb(icon->getColor(row.iconSlot), setting)) icon->setColor(row.iconSlot, chosen);
    }
    setting = chosen;
}

void DesktopColors::runColorCommand(int id)
{
    if (id == ColorRowReset) {
        resetColors();
        if (m_Calls.recolorOverlays) m_Calls.recolorOverlays();
        return;
    }
    if (id == ColorRowSchemeQuestion) {
        m_Lang.selectGroup(L"info");
        if (m_Calls.askQuestion) m_Calls.askQuestion(m_Lang.getText(L"resetcolorsquest"), YesNoDefaultColors);
        return;
    }
    if (const ColorSlotRow* row = colorSlotRowOfCommandId(id)) chooseColor(row->slot);
    // The overlays colour themselves when they are shown or fade; one shown
    // steadily (the info panel under the change-colour menu, a held message,
    // the corner label) would keep the old colours until then.
    if (m_Calls.recolorOverlays) m_Calls.recolorOverlays();
}

void DesktopColors::chooseMarkedColor(IconColorSlot slot)
{
    chooseMarkedColorFrom(m_Calls.menuIcon ? m_Calls.menuIcon() : nullptr, slot);
}

void DesktopColors::chooseMarkedColorFrom(const Icon* seed, IconColorSlot slot)
{
    if (!seed) return;
    tz2::ColorRGBAUChar chosen;
    if (!runColorDialog(seed->getColor(slot), chosen)) return;
    for (Icon* icon : m_Items.m_MarkedIcons)
        if (icon) icon->setColor(slot, chosen);
}

void DesktopColors::pickMarkedIconsColor()
{
    chooseMarkedColorFrom(m_Calls.seedIcon ? m_Calls.seedIcon() : nullptr, IconColorSlot::Icon);
}

void DesktopColors::pickMarkedIconsOverColor()
{
    chooseMarkedColorFrom(m_Calls.seedIcon ? m_Calls.seedIcon() : nullptr, IconColorSlot::IconOver);
}

void DesktopColors::pickMarkedIconsMarkedColor()
{
    chooseMarkedColorFrom(m_Calls.seedIcon ? m_Calls.seedIcon() : nullptr, IconColorSlot::IconMarked);
}

void DesktopColors::resetMarkedColors()
{
    for (Icon* icon : m_Items.m_MarkedIcons) {
        if (!icon) continue;
        icon->setColor(IconColorSlot::Icon, m_Scheme.m_ColorIcon);
        icon->setColor(IconColorSlot::IconOver, m_Scheme.m_ColorIconOver);
        icon->setColor(IconColorSlot::IconMarked, m_Scheme.m_ColorIconMarked);
    }
}

void DesktopColors::applyDefaultColorScheme()
{
    if (m_bIconMode) {
        for (Icon* icon : m_Items.m_MarkedIcons)
            if (icon) icon->useDefaultColors();
        return;
    }
    m_Scheme.applyBuiltInScheme();
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) icon->useDefaultColors();
    if (m_Calls.recolorOverlays) m_Calls.recolorOverlays();
}

void DesktopColors::resetColors()
{
    if (m_bIconMode) {
        for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) icon->useDefaultColors();
        return;
    }
    if (m_Calls.loadColors) m_Calls.loadColors(true);
    if (m_Calls.saveColors) m_Calls.saveColors();
}
