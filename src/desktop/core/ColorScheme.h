// The desktop's colours: the 25 colour settings of config.ini and the four
// colours without a key, as one table of slots.
//
// ORVIDE_COLOR_SETTINGS lists the settings in the order config.ini reads and
// writes them: X(Slot, key, member, red, green, blue, help key, follows).
// Each setting is stored in group "graphics" as the three keys "color" + key
// + "r", "g" and "b", each a decimal byte; alpha is never stored (255 by
// default). The help key is the change-colour menu's hover help of the
// setting; `follows` marks the defaults of the icons' colour slots, which a
// new colour carries over to the icons still showing the old one.
// ORVIDE_COLORS_WITHOUT_KEY adds the icons' three extra colours and the top
// bar's working colour. `Slot` also names the colour command
// (`Tarvek::choose<Slot>Color`). Loading and saving walk the same rows.
#pragma once

#include "fund/math/Color.h"

namespace tz2 {
class Ini;
}

#define ORVIDE_COLOR_SETTINGS(X)                                                                                      \
    X(Background, "background", m_ColorBackground, 255, 255, 255, "backcolorht", false)                               \
    X(Disabled, "disabled", m_ColorDisabled, 255, 255, 255, "backbordercolorht", false)                               \
    X(Menu, "menu", m_ColorMenu, 178, 178, 178, "menucolorht", false)                                                 \
    X(MenuOver, "menuover", m_ColorMenuOver, 134, 134, 134, "menucoloroverht", false)                                 \
    X(MenuMarked, "menumarked", m_ColorMenuMarked, 95, 95, 95, "menucolormarkedht", false)                            \
    X(MenuText, "menutext", m_ColorMenuText, 255, 255, 255, "menucolortextht", false)                                 \
    X(MenuTextOver, "menutextover", m_ColorMenuTextOver, 255, 255, 255, "menucolortextoverht", false)                 \
    X(MenuTextMarked, "menutextmarked", m_ColorMenuTextMarked, 255, 255, 255, "menucolortextmarkedht", false)         \
    X(Icon, "icon", m_ColorIcon, 255, 255, 255, "iconcolorht", true)                                                  \
    X(IconOver, "iconover", m_ColorIconOver, 180, 180, 180, "iconcoloroverht", true)                                  \
    X(IconMarked, "iconmarked", m_ColorIconMarked, 120, 120, 120, "iconcolormarkedht", true)                          \
    X(IconText, "icontext", m_ColorIconText, 0, 0, 0, "icontextcolorht", true)                                        \
    X(IconTextOver, "icontextover", m_ColorIconTextOver, 0, 0, 0, "icontextcoloroverht", true)                        \
    X(IconTextMarked, "icontextmarked", m_ColorIconTextMarked, 0, 0, 0, "icontextcolormarkedht", true)                \
    X(IconHighlight, "hicon", m_ColorHIcon, 0, 0, 0, "iconhighlightht", true)                                         \
    X(IconHighlightOver, "hiconover", m_ColorHIconOver, 0, 0, 0, "iconhighlightoverht", true)                         \
    X(IconHighlightMarked, "hiconmarked", m_ColorHIconMarked, 0, 0, 0, "iconhighlightmarkedht", true)                 \
    X(IconTextHighlight, "hicontext", m_ColorHIconText, 0, 0, 0, "iconhighlighttextht", true)                         \
    X(IconTextHighlightOver, "hicontextover", m_ColorHIconTextOver, 0, 0, 0, "iconhighlighttextoverht", true)         \
    X(IconTextHighlightMarked, "hicontextmarked", m_ColorHIconTextMarked, 0, 0, 0, "iconhighlighttextmarkedht", true) \
    X(Group, "group", m_ColorGroup, 160, 160, 160, "groupcolorht", false)                                             \
    X(GroupOver, "groupover", m_ColorGroupOver, 120, 120, 120, "groupcoloroverht", false)                             \
    X(GroupMarked, "groupmarked", m_ColorGroupMarked, 80, 80, 80, "groupcolormarkedht", false)                        \
    X(Selection, "sel", m_ColorSel, 80, 80, 80, "selectioncolorht", false)                                            \
    X(SelectionMarked, "selmarked", m_ColorSelMarked, 80, 80, 80, "selectioncolormarkedht", false)

// X(Slot, member, red, green, blue, follows)
#define ORVIDE_COLORS_WITHOUT_KEY(X)                            \
    X(IconExtra, m_ColorExtra, 255, 255, 255, true)             \
    X(IconExtraOver, m_ColorExtraOver, 255, 255, 255, true)     \
    X(IconExtraMarked, m_ColorExtraMarked, 255, 255, 255, true) \
    X(TopBar, m_ColorTopBar, 150, 150, 150, false)

enum class ColorSlot : int {
#define ORVIDE_COLOR_SLOT_KEYED(Slot, key, member, r, g, b, help, follows) Slot,
#define ORVIDE_COLOR_SLOT_UNKEYED(Slot, member, r, g, b, follows) Slot,
    ORVIDE_COLOR_SETTINGS(ORVIDE_COLOR_SLOT_KEYED) ORVIDE_COLORS_WITHOUT_KEY(ORVIDE_COLOR_SLOT_UNKEYED)
#undef ORVIDE_COLOR_SLOT_KEYED
#undef ORVIDE_COLOR_SLOT_UNKEYED
        Count
};

constexpr int kColorSlotCount = static_cast<int>(ColorSlot::Count);
constexpr int kColorSettingCount = 25;

struct ColorScheme {
#define ORVIDE_COLOR_MEMBER_KEYED(Slot, key, member, r, g, b, help, follows) tz2::ColorRGBAUChar member{r, g, b, 255};
#define ORVIDE_COLOR_MEMBER_UNKEYED(Slot, member, r, g, b, follows) tz2::ColorRGBAUChar member{r, g, b, 255};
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
};

// One row of the colour table.
struct ColorSlotRow {
    ColorSlot slot;
    const wchar_t* key;  // "icon" for the keys coloriconr, ...; null without a key
    const char* helpKey; // hover help of group "changecolor"; null without one
    bool followsIcons;
    tz2::ColorRGBAUChar ColorScheme::*member;
};

// Every slot in slot order: the 25 settings first (the ini order), then the
// four without a key.
const ColorSlotRow (&colorSlotRows())[kColorSlotCount];
