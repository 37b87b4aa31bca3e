// The desktop's colours: the 25 colour settings of config.ini and the four
// colours without a key, as one table of slots.
//
// ORVIDE_COLOR_SETTINGS lists the settings in the order config.ini reads and
// writes them: X(Slot, key, member, red, green, blue, help key, menu id,
// other id, variant, icon slot). Each setting is stored in group "graphics"
// as the three keys "color" + key + "r", "g" and "b", each a decimal byte;
// alpha is never stored (255 by default). The help key is the change-colour
// menu's hover help of the setting, the menu id the id of its cell there
// (-1: no cell); the other id is a second command id that runs the same
// colour command without a cell of its own (-1: none): the menu colours'
// 47 to 52, the extra colours' 100 to 102, the top bar's 7. The variant is
// what a colour chosen for it does (`ColorVariant`);
// the icon slot is the icons' colour slot the setting is the default of
// (`kNoIconSlot` for none). ORVIDE_COLORS_WITHOUT_KEY adds the icons' three
// extra colours and the top bar's working colour. `Slot` also names the
// colour command (`Tarvek::choose<Slot>Color`). Loading and saving walk the
// same rows.
#pragma once

#include "desktop/base/IconKind.h"
#include "fund/math/Color.h"

namespace tz2 {
class Ini;
}

// What a colour chosen for a setting does. Store: the setting takes it.
// Follow: the icons whose slot still shows the old setting take it too.
// Marked: only the marked icons' slot takes it; the setting stays. In the
// change-colour menu's icon mode a follow setting's variant is marked.
enum class ColorVariant { Store, Follow, Marked };

constexpr IconColorSlot kNoIconSlot = IconColorSlot::Count;

#define ORVIDE_COLOR_SETTINGS(X)                                                                                       \
    X(Background, "background", m_ColorBackground, 255, 255, 255, "backcolorht", 6, -1, ColorVariant::Store,           \
      kNoIconSlot)                                                                                                     \
    X(Disabled, "disabled", m_ColorDisabled, 255, 255, 255, "backbordercolorht", 99, -1, ColorVariant::Store,          \
      kNoIconSlot)                                                                                                     \
    X(Menu, "menu", m_ColorMenu, 178, 178, 178, "menucolorht", 19, 47, ColorVariant::Store, kNoIconSlot)               \
    X(MenuOver, "menuover", m_ColorMenuOver, 134, 134, 134, "menucoloroverht", 20, 48, ColorVariant::Store,            \
      kNoIconSlot)                                                                                                     \
    X(MenuMarked, "menumarked", m_ColorMenuMarked, 95, 95, 95, "menucolormarkedht", 21, 49, ColorVariant::Store,       \
      kNoIconSlot)                                                                                                     \
    X(MenuText, "menutext", m_ColorMenuText, 255, 255, 255, "menucolortextht", 23, 50, ColorVariant::Store,            \
      kNoIconSlot)                                                                                                     \
    X(MenuTextOver, "menutextover", m_ColorMenuTextOver, 255, 255, 255, "menucolortextoverht", 24, 51,                 \
      ColorVariant::Store, kNoIconSlot)                                                                                \
    X(MenuTextMarked, "menutextmarked", m_ColorMenuTextMarked, 255, 255, 255, "menucolortextmarkedht", 25, 52,         \
      ColorVariant::Store, kNoIconSlot)                                                                                \
    X(Icon, "icon", m_ColorIcon, 255, 255, 255, "iconcolorht", 1, -1, ColorVariant::Follow, IconColorSlot::Icon)       \
    X(IconOver, "iconover", m_ColorIconOver, 180, 180, 180, "iconcoloroverht", 2, -1, ColorVariant::Follow,            \
      IconColorSlot::IconOver)                                                                                         \
    X(IconMarked, "iconmarked", m_ColorIconMarked, 120, 120, 120, "iconcolormarkedht", 3, -1, ColorVariant::Follow,    \
      IconColorSlot::IconMarked)                                                                                       \
    X(IconText, "icontext", m_ColorIconText, 0, 0, 0, "icontextcolorht", 15, -1, ColorVariant::Follow,                 \
      IconColorSlot::IconText)                                                                                         \
    X(IconTextOver, "icontextover", m_ColorIconTextOver, 0, 0, 0, "icontextcoloroverht", 16, -1, ColorVariant::Follow, \
      IconColorSlot::IconTextOver)                                                                                     \
    X(IconTextMarked, "icontextmarked", m_ColorIconTextMarked, 0, 0, 0, "icontextcolormarkedht", 17, -1,               \
      ColorVariant::Follow, IconColorSlot::IconTextMarked)                                                             \
    X(IconHighlight, "hicon", m_ColorHIcon, 0, 0, 0, "iconhighlightht", 35, -1, ColorVariant::Follow,                  \
      IconColorSlot::HIcon)                                                                                            \
    X(IconHighlightOver, "hiconover", m_ColorHIconOver, 0, 0, 0, "iconhighlightoverht", 36, -1, ColorVariant::Follow,  \
      IconColorSlot::HIconOver)                                                                                        \
    X(IconHighlightMarked, "hiconmarked", m_ColorHIconMarked, 0, 0, 0, "iconhighlightmarkedht", 37, -1,                \
      ColorVariant::Follow, IconColorSlot::HIconMarked)                                                                \
    X(IconTextHighlight, "hicontext", m_ColorHIconText, 0, 0, 0, "iconhighlighttextht", 38, -1, ColorVariant::Follow,  \
      IconColorSlot::HIconText)                                                                                        \
    X(IconTextHighlightOver, "hicontextover", m_ColorHIconTextOver, 0, 0, 0, "iconhighlighttextoverht", 39, -1,        \
      ColorVariant::Follow, IconColorSlot::HIconTextOver)                                                              \
    X(IconTextHighlightMarked, "hicontextmarked", m_ColorHIconTextMarked, 0, 0, 0, "iconhighlighttextmarkedht", 40,    \
      -1, ColorVariant::Follow, IconColorSlot::HIconTextMarked)                                                        \
    X(Group, "group", m_ColorGroup, 160, 160, 160, "groupcolorht", 115, -1, ColorVariant::Store, kNoIconSlot)          \
    X(GroupOver, "groupover", m_ColorGroupOver, 120, 120, 120, "groupcoloroverht", 116, -1, ColorVariant::Store,       \
      kNoIconSlot)                                                                                                     \
    X(GroupMarked, "groupmarked", m_ColorGroupMarked, 80, 80, 80, "groupcolormarkedht", 117, -1, ColorVariant::Store,  \
      kNoIconSlot)                                                                                                     \
    X(Selection, "sel", m_ColorSel, 80, 80, 80, "selectioncolorht", 118, -1, ColorVariant::Store, kNoIconSlot)         \
    X(SelectionMarked, "selmarked", m_ColorSelMarked, 80, 80, 80, "selectioncolormarkedht", 119, -1,                   \
      ColorVariant::Store, kNoIconSlot)

// X(Slot, member, red, green, blue, menu id, other id, variant, icon slot)
#define ORVIDE_COLORS_WITHOUT_KEY(X)                                                                                 \
    X(IconExtra, m_ColorExtra, 255, 255, 255, -1, 100, ColorVariant::Follow, IconColorSlot::Extra)                   \
    X(IconExtraOver, m_ColorExtraOver, 255, 255, 255, -1, 101, ColorVariant::Follow, IconColorSlot::ExtraOver)       \
    X(IconExtraMarked, m_ColorExtraMarked, 255, 255, 255, -1, 102, ColorVariant::Follow, IconColorSlot::ExtraMarked) \
    X(TopBar, m_ColorTopBar, 150, 150, 150, -1, 7, ColorVariant::Store, kNoIconSlot)

enum class ColorSlot : int {
#define ORVIDE_COLOR_SLOT_KEYED(Slot, key, member, r, g, b, help, menuId, otherId, variant, iconSlot) Slot,
#define ORVIDE_COLOR_SLOT_UNKEYED(Slot, member, r, g, b, menuId, otherId, variant, iconSlot) Slot,
    ORVIDE_COLOR_SETTINGS(ORVIDE_COLOR_SLOT_KEYED) ORVIDE_COLORS_WITHOUT_KEY(ORVIDE_COLOR_SLOT_UNKEYED)
#undef ORVIDE_COLOR_SLOT_KEYED
#undef ORVIDE_COLOR_SLOT_UNKEYED
        Count
};

constexpr int kColorSlotCount = static_cast<int>(ColorSlot::Count);
constexpr int kColorSettingCount = 25;

struct ColorScheme {
#define ORVIDE_COLOR_MEMBER_KEYED(Slot, key, member, r, g, b, help, menuId, otherId, variant, iconSlot) \
    tz2::ColorRGBAUChar member{r, g, b, 255};
#define ORVIDE_COLOR_MEMBER_UNKEYED(Slot, member, r, g, b, menuId, otherId, variant, iconSlot) \
    tz2::ColorRGBAUChar member{r, g, b, 255};
    ORVIDE_COLOR_SETTINGS(ORVIDE_COLOR_MEMBER_KEYED)
    ORVIDE_COLORS_WITHOUT_KEY(ORVIDE_COLOR_MEMBER_UNKEYED)
#undef ORVIDE_COLOR_MEMBER_KEYED
#undef ORVIDE_COLOR_MEMBER_UNKEYED

    tz2::ColorRGBAUChar& get(ColorSlot slot);
    const tz2::ColorRGBAUChar& get(ColorSlot slot) const;

    // Reads the 75 keys from group "graphics" of `config` (which becomes its
    // current group). A missing key, or one that holds no number, leaves its
    // channel as it was. False only when the group is missing.
    bool load(tz2::Ini& config);
    // Writes the 75 keys into group "graphics"; only keys that exist change
    // (none is added). False when the group is missing.
    bool save(tz2::Ini& config) const;

    // The built-in scheme (the colours question's yes): white icons with
    // grey over and marked pictures and black labels and highlights, a
    // white background, white menus with grey over and marked rows and
    // black texts, the top bar's working colour grey (150). Disabled, the
    // group and selection colours and the extra colours keep theirs.
    void applyBuiltInScheme();
};

// One row of the colour table.
struct ColorSlotRow {
    ColorSlot slot;
    const wchar_t* key;  // "icon" for the keys coloriconr, ...; null without a key
    const char* helpKey; // hover help of group "changecolor"; null without one
    int menuId;          // the change-colour menu's cell; -1 for none
    int otherId;         // a second command id without a cell; -1 for none
    ColorVariant variant;
    IconColorSlot iconSlot; // kNoIconSlot for none
    tz2::ColorRGBAUChar ColorScheme::*member;

    bool hasIconSlot() const { return iconSlot != kNoIconSlot; }
    // The variant in the change-colour menu's mode: in icon mode the
    // icons' slots are the marked icons' own.
    ColorVariant variantIn(bool iconMode) const
    {
        return iconMode && variant == ColorVariant::Follow ? ColorVariant::Marked : variant;
    }
};

// The change-colour menu's cell of the slot: its id there; -1 for a slot
// without a cell.
constexpr int changeColorCell(ColorSlot slot)
{
    switch (slot) {
#define ORVIDE_COLOR_CELL_KEYED(Slot, key, member, r, g, b, help, menuId, otherId, variant, iconSlot) \
    case ColorSlot::Slot:                                                                             \
        return menuId;
#define ORVIDE_COLOR_CELL_UNKEYED(Slot, member, r, g, b, menuId, otherId, variant, iconSlot) \
    case ColorSlot::Slot:                                                                    \
        return menuId;
        ORVIDE_COLOR_SETTINGS(ORVIDE_COLOR_CELL_KEYED)
        ORVIDE_COLORS_WITHOUT_KEY(ORVIDE_COLOR_CELL_UNKEYED)
#undef ORVIDE_COLOR_CELL_KEYED
#undef ORVIDE_COLOR_CELL_UNKEYED
    case ColorSlot::Count:
        break;
    }
    return -1;
}

// Every slot in slot order: the 25 settings first (the ini order), then the
// four without a key.
const ColorSlotRow (&colorSlotRows())[kColorSlotCount];
// The row whose colour command the id runs (its cell's id or its other
// id); null for none.
const ColorSlotRow* colorSlotRowOfCommandId(int id);
